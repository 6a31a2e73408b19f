// Checks of output places, made before any frame is decoded.
#pragma once

#include <string>

#include "status.h"

namespace bvhost {

// Whether new files (the temporary one of a replacement) can be made there.
bool CanMakeFilesIn(const std::string& directory);

// An existing writable directory, or one that can be made: its parent exists
// and is writable.
Status CheckOutputDirectory(const std::string& directory);

// Makes the directory if it does not exist yet.
Status MakeOutputDirectory(const std::string& directory);

// An existing file that may be replaced: not write-protected. A file the
// user may not write ("Permission denied"), or one whose mode lets no one
// write it (which root could write: "write-protected"), is refused and left
// as it is.
Status CheckReplaceable(const std::string& path);

// A file that can be written: not a directory, not the input file (same
// device and inode), and either written in place (a device, a pipe,
// /dev/stdout) or replaced in a directory that exists and is writable; a
// symbolic link counts as its target, a loop of links is refused.
Status CheckOutputFile(const std::string& path, const std::string& input);

}  // namespace bvhost
