// An output file named on the command line: written whole through a
// temporary file, or, for "-", to standard output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

namespace bvhost {

bool IsStandardOutput(const std::string& path);  // "-"

// Before any frame is decoded: the file can be written and is not the input
// file, or standard output is not a terminal (`what` names the binary data,
// e.g. "a PNG").
Status CheckOutputTarget(const std::string& path, const std::string& what, const std::string& input);
Status CheckBinaryStandardOutput(const std::string& what);

Status WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes);

// The failure of a write to standard output, with errno's reason.
Status StandardOutputFailed();

}  // namespace bvhost
