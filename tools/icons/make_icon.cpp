// Writes an AROS icon file (a PNG icon with its attributes):
//   make_icon drawer  OUT.info               the icon of a drawer
//   make_icon project OUT.info DEFAULT_TOOL  the icon of a file DEFAULT_TOOL opens
#include <cstdio>
#include <cstring>
#include <string>

#include "icon_attributes.h"
#include "png_icon.h"
#include "usage.h"

namespace {

// Where a drawer's window opens, and how large, on a 640x480 screen or larger.
const icons::DrawerWindow kDrawerWindow = {80, 60, 360, 180};
const uint32_t kProjectStackSize = 8192;

const char kUsage[] =
    "usage: make_icon drawer OUT.info\n"
    "       make_icon project OUT.info DEFAULT_TOOL\n"
    "Writes an AROS PNG icon: a drawer's, or that of a file DEFAULT_TOOL opens.\n";

int Usage() {
  return cli::RefuseCommandLine(kUsage);
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::FILE* out = std::fopen(path, "wb");
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) std::remove(path);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(kUsage);
  std::vector<uint8_t> icon;
  if (argc == 3 && std::strcmp(argv[1], "drawer") == 0) {
    icon = icons::EncodePngIcon(icons::DrawerPicture(), icons::DrawerAttributes(kDrawerWindow));
  } else if (argc == 4 && std::strcmp(argv[1], "project") == 0 && argv[3][0] != '\0') {
    icon = icons::EncodePngIcon(icons::ProjectPicture(), icons::ProjectAttributes(argv[3], kProjectStackSize));
  } else {
    return Usage();
  }
  if (icon.empty() || !WriteFile(argv[2], icon)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
