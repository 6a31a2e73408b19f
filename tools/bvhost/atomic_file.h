// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which is renamed over it only when every byte is written. A
// symbolic link is followed and its target replaced; a device, a pipe or
// /dev/stdout is written in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

namespace bvhost {

// kExitOutput naming the path and the reason on failure; no temporary file is
// left behind.
Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace bvhost
