// What Ctrl-C (SIGINT) or SIGTERM must not leave behind: a progress line
// without its end, or a temporary output file half written. The process
// then ends by the signal, as it would have.
#pragma once

namespace bvhost {

void CleanUpOnInterrupt();  // once, at the start

void NoteProgressLine(bool open);
void NoteTemporaryFile(const char* path);  // null: none any more

}  // namespace bvhost
