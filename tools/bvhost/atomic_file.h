// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which is renamed over it only when every byte is written.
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
