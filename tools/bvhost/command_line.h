// bvhost's command line: its commands, options, values and help, defined
// once, for parsing and for --help alike.
#pragma once

#include <string>

#include "options.h"
#include "status.h"

namespace bvhost {

// What the command line asks for beyond a command: help or the version.
struct Request {
  Options options;
  std::string help;  // the help page asked for; empty: none
  bool version = false;
};

// argv[1..]: the command, then its options and operands in any order; the
// host's options may also come before the command. A usage error is
// kExitUsage with one line.
Status ParseCommandLine(int argc, char** argv, Request* request);

}  // namespace bvhost
