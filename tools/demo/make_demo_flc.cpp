// Writes the bundled demo animation: make_demo_flc OUT.flc
#include <cstdio>

#include "demo_animation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_flc OUT.flc\n");
    return 2;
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
