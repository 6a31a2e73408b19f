// Frame lists such as "0,5,3,0-9": numbers and ranges A-B (descending when
// A > B), separated by commas, in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

namespace bvhost {

// Usage error on a malformed list or one longer than a million frames.
Status ParseFrameList(const std::string& text, std::vector<int32_t>* frames);

}  // namespace bvhost
