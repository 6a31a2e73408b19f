// Why the plug-in refused a file, worked out from the file by the plug-in's
// own rules and from the memory request the host had to refuse: not a FLIC
// file (the magic), a header cut short, frames of no pixels, a prefix chunk
// or a first frame chunk that does not fit the file, or the canvas or chunk
// buffer the plug-in could not get.
#pragma once

#include <cstddef>
#include <string>

namespace bvhost {

// The memory request the host refused during the open; size 0: none.
struct RefusedRequest {
  size_t size = 0;
  bool zeroed = false;  // calloc rather than malloc
};

// One sentence naming the path, e.g. "x.flc is damaged: frame chunk 1 of 3
// (at byte 128) gives its size as 2, less than its own 6-byte header".
std::string RefusalReason(const std::string& path, const RefusedRequest& refused);

}  // namespace bvhost
