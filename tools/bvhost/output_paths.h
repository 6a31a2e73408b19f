// Checks of output places, made before any frame is decoded.
#pragma once

#include <string>

#include "status.h"

namespace bvhost {

// An existing writable directory, or one created now (its parent must exist).
Status PrepareOutputDirectory(const std::string& directory);

// A file that can be written: its directory exists and is writable, and the
// path is not something other than a regular file.
Status CheckOutputFile(const std::string& path);

}  // namespace bvhost
