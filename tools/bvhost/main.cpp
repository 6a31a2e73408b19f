// bvhost: the reference host. Loads flic.bvp and drives it as Brevanta does.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "command_line.h"
#include "input_file.h"
#include "interruption.h"
#include "version_text.h"

namespace {

// Where standard input or a pipe is read through another path, messages
// name what the user gave: "standard input", or the pipe's own name.
bvhost::Status NameAsGiven(bvhost::Status status, const std::string& given, const std::string& used) {
  if (status.ok() || given == used || used.empty()) return status;
  std::string message = status.message();
  const std::string name = given == "-" ? "standard input" : given;
  for (size_t at = message.find(used); at != std::string::npos; at = message.find(used, at + name.size())) {
    message.replace(at, used.size(), name);
  }
  return bvhost::Status::Fail(status.code(), message);
}

bvhost::Status Run(bvhost::Options options) {
  const std::string given = options.input;
  bvhost::Status status = bvhost::PrepareInput(options.command, &options.input);
  return NameAsGiven(status.ok() ? options.run(options) : status, given, options.input);
}

// Whatever a command printed must have reached standard output.
bvhost::Status FlushStandardOutput(bvhost::Status status) {
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed || !status.ok()) return status;
  return bvhost::Status::Fail(bvhost::kExitOutput,
                              std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit fails with EFBIG instead of killing the
  // process, so the temporary file is still removed.
  std::signal(SIGXFSZ, SIG_IGN);
  bvhost::CleanUpOnInterrupt();

  bvhost::Request request;
  bvhost::Status status = bvhost::ParseCommandLine(argc, argv, &request);
  if (status.ok()) {
    if (!request.help.empty()) {
      std::fputs(request.help.c_str(), stdout);
    } else if (request.version) {
      status = bvhost::PrintVersion(request.options);
    } else {
      status = Run(request.options);
    }
  }
  status = FlushStandardOutput(status);
  if (!status.ok()) std::fprintf(stderr, "bvhost: %s\n", status.message().c_str());
  return status.code();
}
