// BYTE_RUN, FLI_COPY and BLACK: the subchunks that rewrite the picture from
// its first byte on.
#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::Black;
using flicwriter::ByteRun;
using flicwriter::ByteRunRaw;
using flicwriter::FliCopy;

// The canvas is 8 by 4, so this is 32 bytes. Expected canvases build on it wherever a subchunk
// leaves bytes untouched, which shows a stray write or clear.
const Bytes kBefore = Pattern(kWidth * kHeight);
// Shares no byte value with kBefore, so a picture that was never drawn cannot pass for this one.
const Bytes kOther = Pattern(kWidth * kHeight, 0xA0);

// Joins the rows end to end without checking or padding them, so their lengths must add up to the
// whole canvas.
Bytes Rows(std::vector<Bytes> rows) {
  Bytes plane;
  for (const Bytes& row : rows) plane.insert(plane.end(), row.begin(), row.end());
  return plane;
}

Bytes Row(uint8_t value) { return Bytes(kWidth, value); }

// A line record: the ignored first byte, then one fill run over the row.
Bytes FillRecord(uint8_t value) { return {0, kWidth, value}; }

// The same joining for encoded data, where the parts are records of differing lengths.
Bytes Concat(std::vector<Bytes> parts) { return Rows(std::move(parts)); }

// A line record has no end mark: it ends once its runs have produced at least a row's width. With
// a count of 0, the runs 2, 0 and 6 still make 8.
TEST_F(FrameTest, ByteRunLineRecords) {
  // As a signed count 0x80 is -128, the longest copy. After three filled rows only 8 bytes of
  // canvas remain, so just 0x10 to 0x17 land.
  Bytes literal128 = Concat({{0, 0x80}, Pattern(128, 0x10)});
  // A record starts at its own row even if the one before ran over: 12 bytes of 0x11 reach column
  // 3 of row 1, then 0xFE (-2) copies two bytes from column 0 and six of 0x44 fill the rest.
  ExpectCanvases({
      {"the first byte of a line record has no effect, whatever its value",
       {ByteRunRaw({0, 8, 1, 255, 8, 2, 1, 8, 3, 128, 8, 4})},
       Rows({Row(1), Row(2), Row(3), Row(4)})},
      {"a run count of 0 uses up one data byte and writes nothing",
       {ByteRunRaw(Concat({{0, 2, 5, 0, 0x77, 6, 5}, FillRecord(6), FillRecord(7), FillRecord(8)}))},
       Rows({Row(5), Row(6), Row(7), Row(8)})},
      {"a negative count copies that many bytes",
       {ByteRunRaw(Concat({{0, 0xF8, 1, 2, 3, 4, 5, 6, 7, 8}, FillRecord(6), FillRecord(7), FillRecord(8)}))},
       Rows({{1, 2, 3, 4, 5, 6, 7, 8}, Row(6), Row(7), Row(8)})},
      {"a run past the line's end goes on into the next row, and the next record follows it",
       {ByteRunRaw({0, 12, 0x11,                    // row 0 and 4 bytes of row 1
                    0, 0xFE, 0x22, 0x33, 6, 0x44,  // row 1 over them
                    0, 16, 0x55,                    // rows 2 and 3
                    0, 0xFC, 1, 2, 3, 4, 4, 9})},  // row 3 over them
       Rows({Row(0x11), {0x22, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}, Row(0x55), {1, 2, 3, 4, 9, 9, 9, 9}})},
      {"the writer's encoding rebuilds the picture", {ByteRun(kWidth, kHeight, kOther)}, kOther},
      {"a fill past the canvas end is cut there",
       {ByteRunRaw(Concat({FillRecord(1), FillRecord(2), FillRecord(3), {0, 100, 7}}))},
       Rows({Row(1), Row(2), Row(3), Row(7)})},
      {"a copy past the canvas end is cut there",
       {ByteRunRaw(Concat({FillRecord(1), FillRecord(2), FillRecord(3), literal128}))},
       Rows({Row(1), Row(2), Row(3), Pattern(8, 0x10)})},
      {"lines whose records the body lacks are left as they were", {ByteRunRaw(FillRecord(9))},
       With(kBefore, 0, Row(9))},
  });
}

TEST_F(FrameTest, FliCopyAndBlack) {
  Subchunk pastBody = FliCopy(Pattern(4, 0x90));
  // The size counts the 6 header bytes, so this claims 100 data bytes where 4 stand. The copy is
  // dropped whole, not trimmed to those 4.
  pastBody.sizeField = 6 + 100;
  ExpectCanvases({
      {"FLI_COPY of n bytes replaces the first n and leaves the rest", {FliCopy(Pattern(5, 0x90))},
       With(kBefore, 0, Pattern(5, 0x90))},
      {"FLI_COPY longer than the canvas is cut at its end", {FliCopy(Pattern(40, 0x90))}, Pattern(32, 0x90)},
      {"FLI_COPY whose data would pass the body copies nothing", {pastBody}, kBefore},
      {"BLACK clears the whole canvas", {Black()}, Bytes(kWidth * kHeight, 0)},
      {"BYTE_RUN then BLACK leaves the canvas all 0", {ByteRun(kWidth, kHeight, kOther), Black()},
       Bytes(kWidth * kHeight, 0)},
      {"BLACK then BYTE_RUN leaves the BYTE_RUN picture", {Black(), ByteRun(kWidth, kHeight, kOther)}, kOther},
  });
}

}  // namespace
}  // namespace flictest
