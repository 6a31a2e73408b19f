// Which frames a command takes: a list such as "0,5,3,0-9" (numbers and
// ranges A-B, descending when A > B, separated by commas, in the order
// given), or --first/--count, or every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

namespace bvhost {

struct FrameSelection {
  std::string order;  // empty: not given
  int32_t first = 0;
  int32_t count = -1;  // -1: up to the last frame
};

// Usage error on a malformed list or one longer than a million frames;
// frames may be null to check the list only.
Status ParseFrameList(const std::string& text, std::vector<int32_t>* frames);

// The frame numbers to take from `file`, which has `frames` frames. A file
// of 0 frames fails (kExitFrameMissing) whatever is asked; a request for a
// frame past the last is a usage error naming the frame count.
Status SelectFrames(const FrameSelection& selection, int32_t frames, const std::string& file,
                    std::vector<int32_t>* chosen);

}  // namespace bvhost
