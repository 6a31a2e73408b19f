// A contact sheet: frames in cells, row by row, each with its number below.
#pragma once

#include <cstdint>
#include <vector>

#include "options.h"
#include "status.h"

namespace bvhost {

struct SheetLayout {
  int frameWidth = 0;
  int frameHeight = 0;
  Scale scale;
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;   // the scaled frame
  int cellHeight = 0;
  int width = 0;       // the whole sheet
  int height = 0;
};

// columns 0 picks a roughly square sheet. A usage error when the sheet would
// be too large to hold.
Status PlanSheet(int frameWidth, int frameHeight, int frames, int columns, Scale scale, SheetLayout* layout);

class ContactSheet {
 public:
  explicit ContactSheet(const SheetLayout& layout);

  // Draws a frame (frameWidth x frameHeight colours 0x00RRGGBB) into cell
  // `cell`, counted row by row, with its frame number below.
  void Place(int cell, int number, const uint32_t* colours);

  const std::vector<uint8_t>& rgb() const { return rgb_; }
  int width() const { return layout_.width; }
  int height() const { return layout_.height; }

 private:
  void Fill(uint32_t colour);
  void SetPixel(int x, int y, uint32_t colour);
  void DrawNumber(int number, int left, int top, int right);

  SheetLayout layout_;
  std::vector<uint8_t> rgb_;
};

}  // namespace bvhost
