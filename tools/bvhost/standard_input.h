// "-" as the animation file: standard input, when it is a regular file the
// plug-in can seek in (bvhost info - < a.fli).
#pragma once

#include <string>

#include "status.h"

namespace bvhost {

bool IsStandardInput(const std::string& path);  // "-"

// Replaces "-" with a path that opens standard input's file again;
// kExitInputFile, saying how to give the file instead, when standard input
// is a pipe, a terminal or anything else that is not a regular file.
Status UseStandardInput(const std::string& command, std::string* path);

}  // namespace bvhost
