// The pictures of the icons, drawn as 8-bit RGBA: a drawer (a folder with a
// tab) and a project (a page of text with a folded corner).
#pragma once

#include <cstdint>
#include <vector>

namespace icons {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row by row, 4 bytes a pixel, transparent where nothing is drawn
};

constexpr int kIconSize = 48;

Picture DrawerPicture();
Picture ProjectPicture();

}  // namespace icons
