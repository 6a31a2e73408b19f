/*
 * Recognises "-" and, once fstat shows a regular file behind standard input, swaps in a path that
 * can be opened by name; otherwise the path is left unchanged and the Status says what was found.
 */
#include "standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bvhost {

bool IsStandardInput(const std::string& path) { return path == "-"; }

Status UseStandardInput(const std::string& command, std::string* path) {
  struct stat info;
  if (fstat(STDIN_FILENO, &info) != 0) {
    return Status::Fail(kExitInputFile, std::string("cannot read standard input: ") + std::strerror(errno));
  }
  if (S_ISREG(info.st_mode)) {
    *path = "/dev/stdin";
    return Status::Ok();
  }
  std::string fix = "; give the file's name, or redirect it: bvhost " + command + " - < FILE";
  // Asked before the mode tests below, which would call a terminal merely "not a regular file".
  if (isatty(STDIN_FILENO) == 1) return Status::Fail(kExitInputFile, "standard input is a terminal" + fix);
  const char* what = S_ISFIFO(info.st_mode) ? "a pipe" : S_ISSOCK(info.st_mode) ? "a socket" : "not a regular file";
  return Status::Fail(kExitInputFile, std::string("cannot read standard input: it is ") + what +
                                          ", and the plug-in seeks in its files" + fix);
}

}  // namespace bvhost
