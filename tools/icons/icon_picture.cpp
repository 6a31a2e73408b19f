/*
 * Paints two fixed pictures into RGBA memory with plain loops. Each starts from a fully
 * transparent square and is built up in layers. A later shape replaces the pixels under it without
 * blending, so the order of the drawing calls decides what stays visible.
 */
#include "icon_picture.h"

#include <cstddef>

namespace icons {
namespace {

struct Colour {
  uint8_t r, g, b;
};

const Colour kOutline = {40, 40, 48};
const Colour kFolderBack = {200, 150, 50};
const Colour kFolderFront = {240, 195, 80};
const Colour kPaper = {250, 250, 245};
const Colour kFold = {200, 200, 195};
const Colour kText = {90, 100, 140};

Picture Blank() {
  Picture picture;
  picture.width = kIconSize;
  picture.height = kIconSize;
  picture.rgba.assign(static_cast<size_t>(kIconSize) * kIconSize * 4, 0);
  return picture;
}

// Drops points outside the picture, so callers need not clip; a painted pixel becomes fully
// opaque.
void Plot(Picture& picture, int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
  pixel[3] = 255;
}

// A filled rectangle from (left, top) to (right, bottom) inclusive, edged in the outline colour.
void Box(Picture& picture, int left, int top, int right, int bottom, Colour fill) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      bool edge = x == left || x == right || y == top || y == bottom;
      Plot(picture, x, y, edge ? kOutline : fill);
    }
  }
}

}  // namespace

Picture DrawerPicture() {
  Picture picture = Blank();
  Box(picture, 4, 8, 20, 14, kFolderBack);    // the tab
  // Paints over the tab's rows 12 to 14, so only its rows 8 to 11 still show.
  Box(picture, 4, 12, 43, 41, kFolderBack);   // the back
  Box(picture, 4, 18, 43, 41, kFolderFront);  // the front
  return picture;
}

Picture ProjectPicture() {
  Picture picture = Blank();
  const int left = 9, top = 3, right = 38, bottom = 44, fold = 10;
  Box(picture, left, top, right, bottom, kPaper);
  // The folded top right corner: cut away above the diagonal, the flap below it.
  for (int y = top; y <= top + fold; ++y) {
    // Moves one column right per row: 28 at row 3, 38 at row 13, where nothing is left to cut.
    int diagonal = right - fold + (y - top);
    for (int x = right - fold; x <= right; ++x) {
      if (x > diagonal) {
        // Clears only alpha and bypasses Plot's bounds check, so these coordinates must lie inside
        // the picture.
        picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] = 0;
      } else {
        bool edge = x == diagonal || x == right - fold || y == top + fold;
        Plot(picture, x, y, edge ? kOutline : kFold);
      }
    }
  }
  for (int line = 0; line < 8; ++line) {
    int y = top + 8 + line * 4;
    // The first line, at row 11, stops at column 25, short of the flap that starts at 28; the last
    // stops at 26, the others at 34.
    int end = line == 0 ? right - fold - 3 : (line == 7 ? right - 12 : right - 4);
    for (int x = left + 4; x <= end; ++x) Plot(picture, x, y, kText);
  }
  return picture;
}

}  // namespace icons
