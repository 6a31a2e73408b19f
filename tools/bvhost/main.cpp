// bvhost: the reference host. Loads flic.bvp and drives it as Brevanta does.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "command_line.h"
#include "input_file.h"
#include "interruption.h"
#include "version_text.h"

namespace {

bvhost::Status Run(bvhost::Options options) {
  bvhost::Status status = bvhost::PrepareInput(options.command, &options.input);
  return status.ok() ? options.run(options) : status;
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
