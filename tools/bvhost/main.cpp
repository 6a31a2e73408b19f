// bvhost: the reference host. Loads flic.bvp and drives it as Brevanta does.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "help_text.h"
#include "options.h"
#include "standard_input.h"
#include "version_text.h"

namespace {

bvhost::Status Run(bvhost::Options options) {
  std::string& file = options.operands[0];
  if (bvhost::IsStandardInput(file)) {
    bvhost::Status status = bvhost::UseStandardInput(options.command->name, &file);
    if (!status.ok()) return status;
  }
  switch (options.command->id) {
    case bvhost::Command::kInfo: return bvhost::RunInfo(options);
    case bvhost::Command::kFrames: return bvhost::RunFrames(options);
    case bvhost::Command::kSheet: return bvhost::RunSheet(options);
    case bvhost::Command::kGif: return bvhost::RunGif(options);
    case bvhost::Command::kDump: return bvhost::RunDump(options);
    case bvhost::Command::kBench: return bvhost::RunBench(options);
  }
  return bvhost::Status::Fail(bvhost::kExitUsage, "unknown command");
}

bvhost::Status Help(const bvhost::Options& options) {
  if (options.command != nullptr) {
    bvhost::PrintCommandHelp(*options.command, stdout);
  } else {
    bvhost::PrintOverview(stdout);
  }
  return bvhost::Status::Ok();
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

  bvhost::Options options;
  bvhost::Status status = bvhost::ParseCommandLine(argc, argv, &options);
  if (status.ok()) {
    if (options.help) {
      status = Help(options);
    } else if (options.version) {
      status = bvhost::PrintVersion(options);
    } else {
      status = Run(options);
    }
  }
  status = FlushStandardOutput(status);
  if (!status.ok()) std::fprintf(stderr, "bvhost: %s\n", status.message().c_str());
  return status.code();
}
