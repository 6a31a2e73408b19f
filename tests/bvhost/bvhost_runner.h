// Runs build/bvhost (or another program) as a child process and collects its
// exit code, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace bvhosttest {

struct RunResult {
  int exitCode = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

struct RunSettings {
  long fileSizeLimit = -1;                     // RLIMIT_FSIZE in bytes, -1: unlimited
  std::vector<std::string> environment;        // extra NAME=VALUE entries
  bool stderrTerminal = false;                 // standard error on a pseudo-terminal
  bool stdoutTerminal = false;                 // standard output on it too (with stderrTerminal); err gets both
  bool stdinTerminal = false;                  // standard input from it (with stderrTerminal); else /dev/null
  std::string stdoutPath;                      // standard output into this file (e.g. /dev/full); out is empty
  int interruptAfterMs = -1;                   // Ctrl-C (SIGINT to its process group) after this long
};

RunResult RunProgram(const std::vector<std::string>& argv, const RunSettings& settings = RunSettings());

// bvhost from the build directory with these arguments.
RunResult RunBvhost(const std::vector<std::string>& args, const RunSettings& settings = RunSettings());

}  // namespace bvhosttest
