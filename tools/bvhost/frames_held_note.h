// The note on standard error for a file that opened with fewer frames than
// its header states: cut short, or larger than the host's 32-bit file
// offsets reach.
#pragma once

#include <cstdint>
#include <string>

namespace bvhost {

// Nothing when the plug-in opened every frame the header states.
void NoteFramesHeld(const std::string& path, int32_t opened);

}  // namespace bvhost
