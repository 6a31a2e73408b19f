/*
 * Lays out a grid of labelled cells and paints scaled frames into one RGB byte buffer. PlanSheet
 * settles every measure and refuses a sheet over the pixel limit, so it comes before a
 * ContactSheet allocates its buffer from that layout. Place then samples a frame into its cell and
 * has DrawNumber write the label below. All drawing ends in SetPixel, which checks no bounds:
 * cells must stay below columns * rows of the plan.
 */
#include "contact_sheet.h"

#include <cmath>
#include <string>

#include "digit_font.h"

namespace bvhost {
namespace {

constexpr int kGap = 4;                                  // around and between cells
constexpr int kLabelHeight = 2 + kGlyphHeight + 2;       // the number with a margin
// At three bytes a pixel this caps the buffer at 300 million bytes.
constexpr int64_t kLargestSheetPixels = 100 * 1000 * 1000;
constexpr uint32_t kBackground = 0x282828;
constexpr uint32_t kLabelColour = 0xD0D0D0;

// Reducing rounds up, so a partial last block still gets a pixel: 10 at 1/4 gives 3, sampled at 0,
// 4 and 8, all inside the frame.
int Scaled(int length, Scale scale) {
  return scale.up > 1 ? length * scale.up : (length + scale.down - 1) / scale.down;
}

// Solves columns * cellWidth = (frames / columns) * (cellHeight + label) for columns, leaving out
// the gaps. Ten cells of 100x89 with the 11-pixel label give sqrt(10) = 3.16, so 4 columns.
int SquareColumns(int frames, int cellWidth, int cellHeight) {
  double columns = std::ceil(std::sqrt(static_cast<double>(frames) * (cellHeight + kLabelHeight) / cellWidth));
  if (columns < 1) return 1;
  return columns > frames ? frames : static_cast<int>(columns);
}

}  // namespace

Status PlanSheet(int frameWidth, int frameHeight, int frames, int columns, Scale scale, SheetLayout* layout) {
  SheetLayout plan;
  plan.frameWidth = frameWidth;
  plan.frameHeight = frameHeight;
  plan.scale = scale;
  plan.cellWidth = Scaled(frameWidth, scale);
  plan.cellHeight = Scaled(frameHeight, scale);
  // Never more columns than frames, so no column stays empty.
  plan.columns = columns > 0 ? (columns < frames ? columns : frames) : SquareColumns(frames, plan.cellWidth, plan.cellHeight);
  plan.rows = (frames + plan.columns - 1) / plan.columns;
  // One gap leads and one follows each cell; 64 bits keep the product below from overflowing
  // before it is compared with the limit.
  int64_t width = kGap + static_cast<int64_t>(plan.columns) * (plan.cellWidth + kGap);
  int64_t height = kGap + static_cast<int64_t>(plan.rows) * (plan.cellHeight + kLabelHeight + kGap);
  if (width * height > kLargestSheetPixels) {
    // A single column has no fewer to go to.
    return Status::Fail(kExitUsage, "the sheet would be " + std::to_string(width) + "x" + std::to_string(height) +
                                        " pixels; make it smaller with --scale 1/K" +
                                        (plan.columns > 1 ? " or fewer --columns" : ""));
  }
  plan.width = static_cast<int>(width);
  plan.height = static_cast<int>(height);
  *layout = plan;
  return Status::Ok();
}

ContactSheet::ContactSheet(const SheetLayout& layout)
    : layout_(layout), rgb_(static_cast<size_t>(layout.width) * layout.height * 3) {
  Fill(kBackground);
}

void ContactSheet::Fill(uint32_t colour) {
  for (int y = 0; y < layout_.height; ++y) {
    for (int x = 0; x < layout_.width; ++x) SetPixel(x, y, colour);
  }
}

void ContactSheet::SetPixel(int x, int y, uint32_t colour) {
  uint8_t* at = &rgb_[(static_cast<size_t>(y) * layout_.width + x) * 3];
  at[0] = static_cast<uint8_t>(colour >> 16);
  at[1] = static_cast<uint8_t>(colour >> 8);
  at[2] = static_cast<uint8_t>(colour);
}

void ContactSheet::Place(int cell, int number, const uint32_t* colours) {
  int left = kGap + (cell % layout_.columns) * (layout_.cellWidth + kGap);
  int top = kGap + (cell / layout_.columns) * (layout_.cellHeight + kLabelHeight + kGap);
  const Scale& scale = layout_.scale;
  for (int y = 0; y < layout_.cellHeight; ++y) {
    // Enlarging repeats source rows, reducing skips them without averaging: at 3x rows 0 to 2 all
    // read source row 0, at 1/4 row 2 reads source row 8.
    int sourceY = scale.up > 1 ? y / scale.up : y * scale.down;
    const uint32_t* row = colours + static_cast<size_t>(sourceY) * layout_.frameWidth;
    for (int x = 0; x < layout_.cellWidth; ++x) {
      int sourceX = scale.up > 1 ? x / scale.up : x * scale.down;
      SetPixel(left + x, top + y, row[sourceX]);
    }
  }
  DrawNumber(number, left, top + layout_.cellHeight + 2, left + layout_.cellWidth);
}

// Centred under the cell; a number wider than the cell starts at its left
// edge and is cut at its right.
void ContactSheet::DrawNumber(int number, int left, int top, int right) {
  std::string digits = std::to_string(number);
  int width = NumberWidth(number);
  // A 17-pixel number in a 40-pixel cell starts 11 pixels in.
  int x = right - left > width ? left + (right - left - width) / 2 : left;
  for (char digit : digits) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      uint8_t bits = GlyphRow(digit - '0', row);
      for (int column = 0; column < kGlyphWidth; ++column) {
        int px = x + column;
        // 0x10 is bit 4, the leftmost pixel. The test against right keeps a long number out of the
        // next cell and, in the last column, from wrapping onto the next pixel row.
        if ((bits & (0x10 >> column)) != 0 && px < right) SetPixel(px, top + row, kLabelColour);
      }
    }
    x += kGlyphAdvance;
  }
}

}  // namespace bvhost
