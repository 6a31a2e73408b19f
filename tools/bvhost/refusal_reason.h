// Why the plug-in may have refused a file, worked out from the file itself:
// not a FLIC file (the magic), a header cut short, or the first frame chunk
// whose framing does not fit the file.
#pragma once

#include <string>

namespace bvhost {

// One sentence naming the path, e.g. "x.flc is damaged: frame chunk 1 of 3
// (at byte 128) gives its size as 2, less than its own 6-byte header".
std::string RefusalReason(const std::string& path);

}  // namespace bvhost
