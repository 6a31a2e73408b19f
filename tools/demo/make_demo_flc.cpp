// Writes the bundled demo animation: make_demo_flc OUT.flc
#include <cstdio>
#include <cstring>

#include "demo_animation.h"
#include "usage.h"

namespace {

const char kUsage[] =
    "usage: make_demo_flc OUT.flc\n"
    "Writes the demo animation, made with the project's FLIC writer, to OUT.flc.\n";

}  // namespace

int main(int argc, char** argv) {
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(kUsage);
  // A name that starts with '-' is taken for an option, not written.
  if (argc != 2 || argv[1][0] == '-') {
    return cli::RefuseCommandLine(kUsage);
  }
  flicwriter::Bytes bytes = demo::MakeDemoAnimation().file.Serialize();
  std::FILE* out = std::fopen(argv[1], "wb");
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "make_demo_flc: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
