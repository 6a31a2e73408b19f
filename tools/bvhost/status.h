// The outcome of a step: success, or an exit code with a one-line message.
#pragma once

#include <string>
#include <utility>

namespace bvhost {

// Distinct exit codes, one per kind of failure; --help lists them.
enum ExitCode {
  kExitOk = 0,
  kExitUsage = 2,         // unknown command or option, bad option value
  kExitInputFile = 3,     // the animation file is missing or unreadable
  kExitNotFlic = 4,       // the plug-in refuses the file
  kExitModule = 5,        // the module does not load or initialise
  kExitFrameMissing = 6,  // the plug-in does not deliver a frame
  kExitOutput = 7,        // an output file or directory cannot be written
};

class Status {
 public:
  static Status Ok() { return Status(kExitOk, std::string()); }
  static Status Fail(ExitCode code, std::string message) { return Status(code, std::move(message)); }

  bool ok() const { return code_ == kExitOk; }
  ExitCode code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status(ExitCode code, std::string message) : code_(code), message_(std::move(message)) {}

  ExitCode code_;
  std::string message_;
};

}  // namespace bvhost
