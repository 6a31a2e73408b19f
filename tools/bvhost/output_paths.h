// Checks of output places, made before any frame is decoded.
#pragma once

#include <string>

#include "status.h"

namespace bvhost {

// An existing writable directory, or one that can be made: its parent exists
// and is writable.
Status CheckOutputDirectory(const std::string& directory);

// Makes the directory if it does not exist yet.
Status MakeOutputDirectory(const std::string& directory);

// A file that can be written: its directory exists and is writable, and the
// path is not something other than a regular file.
Status CheckOutputFile(const std::string& path);

}  // namespace bvhost
