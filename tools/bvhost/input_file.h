// The animation file named on the command line, made something the plug-in
// can seek in. "-" is standard input. A pipe (cat a.fli | bvhost info -, or
// bvhost info <(cat a.fli)) is first copied into a file in TMPDIR that is
// removed at once, so that nothing is left whatever ends the process.
#pragma once

#include <string>

#include "status.h"

namespace bvhost {

// Replaces *path with one that opens the file, the copy for a pipe;
// kExitInputFile, saying how to give the file instead, when standard input
// is a terminal or a device, or when the copy fails.
Status PrepareInput(const std::string& command, std::string* path);

}  // namespace bvhost
