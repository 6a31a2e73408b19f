// The command-line answers every program of the build gives alike: its usage
// on --help or -h, and the usage with exit status 2 for a bad command line.
#pragma once

#include <cstdio>
#include <cstring>

namespace cli {

// True when the only argument asks for help.
inline bool AsksForHelp(int argc, char** argv) {
  return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

// Writes the usage to standard output; the exit status, 1 when it could not be written.
inline int ShowUsage(const char* usage) {
  std::fputs(usage, stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Writes the usage to standard error; the exit status of a bad command line.
inline int RefuseCommandLine(const char* usage) {
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace cli
