// bvhost: the reference host. Loads flic.bvp and drives it as Brevanta does.
#include <csignal>
#include <cstdio>

#include "commands.h"
#include "help_text.h"
#include "options.h"

namespace {

bvhost::Status Run(const bvhost::Options& options) {
  switch (options.command->id) {
    case bvhost::Command::kInfo: return bvhost::RunInfo(options);
    case bvhost::Command::kFrames: return bvhost::RunFrames(options);
    case bvhost::Command::kSheet: return bvhost::RunSheet(options);
    case bvhost::Command::kDump: return bvhost::RunDump(options);
    case bvhost::Command::kBench: return bvhost::RunBench(options);
  }
  return bvhost::Status::Fail(bvhost::kExitUsage, "unknown command");
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit fails with EFBIG instead of killing the
  // process, so the temporary file is still removed.
  std::signal(SIGXFSZ, SIG_IGN);

  bvhost::Options options;
  bvhost::Status status = bvhost::ParseCommandLine(argc, argv, &options);
  if (status.ok() && options.help) {
    if (options.command != nullptr) {
      bvhost::PrintCommandHelp(*options.command, stdout);
    } else {
      bvhost::PrintOverview(stdout);
    }
    return bvhost::kExitOk;
  }
  if (status.ok()) status = Run(options);
  if (!status.ok()) std::fprintf(stderr, "bvhost: %s\n", status.message().c_str());
  return status.code();
}
