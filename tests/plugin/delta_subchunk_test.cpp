// DELTA_FLI (byte packets on a band of lines) and DELTA_FLC (word packets on
// chosen lines, with line-skip, last-pixel and unused opcode words).
#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::DeltaFlc;
using flicwriter::DeltaFlcRaw;
using flicwriter::DeltaFli;
using flicwriter::DeltaFliRaw;
using flicwriter::FliLine;
using flicwriter::LastPixel;
using flicwriter::Line;
using flicwriter::Packet;
using flicwriter::SkipLines;
using flicwriter::Word;

// Applies delta subchunks to this 8 x 4 picture and compares the whole canvas, so a stray write
// anywhere fails a case. The tables give a name, the subchunks and the expected canvas, mostly
// this picture with a few bytes replaced at an offset from At. Hand-built records pin down single
// packets and opcodes, also with line counts that do not match the records, while the writer's own
// encoders are checked by rebuilding Changed. The last test makes sure that a delta stopped at the
// canvas height does not keep the next subchunk from being applied.
const Bytes kBefore = Pattern(kWidth * kHeight);

// A picture with changes at odd and even columns, runs and a changed last
// pixel, as the writer's encoders meet them.
Bytes Changed() {
  Bytes plane = kBefore;
  for (size_t i : {1, 2, 3, 7, 9, 10, 11, 12, 13, 14, 23, 24, 31}) plane[i] = 0xEE;
  return plane;
}

size_t At(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }

// 262,144 line skips of 16,384 lines, 2^32 in all, then a line of packets.
std::vector<flicwriter::FlcItem> WrappingSkips() {
  // A 32-bit line counter that simply adds these up is back at 0 after the last skip, and the
  // packet below would then write 1, 2 at the start of the canvas.
  std::vector<flicwriter::FlcItem> items(262144, SkipLines(16384));
  items.push_back(Line({Packet{0, 1, {1, 2}}}));
  return items;
}

TEST_F(FrameTest, DeltaFliLines) {
  // A positive count copies that many bytes and a negative one repeats a single byte, so count
  // byte 253 is -3. Output is cut at offset 32, not at the end of a row: a copy of 5 at At(6, 3),
  // offset 30, keeps two bytes, and a fill of 100 at offset 31 keeps one. Where the stated line
  // count is 4 but one record follows, the line that was there stays applied.
  ExpectCanvases({
      {"only the band from the first line on changes; a packet count of 0 leaves its line",
       {DeltaFliRaw(1, {FliLine{{Packet{2, 2, {0xA, 0xB}}}}, FliLine{}})}, With(kBefore, At(2, 1), {0xA, 0xB})},
      {"skips add up along the line",
       {DeltaFliRaw(0, {FliLine{{Packet{2, 1, {1}}, Packet{3, 1, {2}}}}})},
       With(With(kBefore, At(2, 0), {1}), At(6, 0), {2})},
      {"a copy count of 0 uses up only the packet's two bytes",
       {DeltaFliRaw(0, {FliLine{{Packet{1, 0, {}}, Packet{2, 1, {9}}}}})}, With(kBefore, At(3, 0), {9})},
      {"count byte 253 writes its one byte 3 times", {DeltaFliRaw(2, {FliLine{{Packet{1, -3, {7}}}}})},
       With(kBefore, At(1, 2), {7, 7, 7})},
      {"a column past the row's end lies in the next row", {DeltaFliRaw(0, {FliLine{{Packet{10, 1, {5}}}}})},
       With(kBefore, At(2, 1), {5})},
      {"the writer's encoding rebuilds the picture", {DeltaFli(kWidth, kHeight, kBefore, Changed())}, Changed()},
      {"a band starting at the canvas height changes nothing", {DeltaFliRaw(4, {FliLine{{Packet{0, 1, {5}}}}})},
       kBefore},
      {"a band reaching past the height stops at the last line",
       {DeltaFliRaw(3, {FliLine{{Packet{0, 1, {5}}}}, FliLine{{Packet{0, 1, {6}}}}})},
       With(kBefore, At(0, 3), {5})},
      {"a copy past the canvas end is cut there", {DeltaFliRaw(3, {FliLine{{Packet{6, 5, {1, 2, 3, 4, 5}}}}})},
       With(kBefore, At(6, 3), {1, 2})},
      {"a fill past the canvas end is cut there", {DeltaFliRaw(3, {FliLine{{Packet{7, -100, {4}}}}})},
       With(kBefore, At(7, 3), {4})},
      {"line records missing from the body end the subchunk",
       {DeltaFliRaw(0, {FliLine{{Packet{0, 1, {5}}}}}, 4)}, With(kBefore, 0, {5})},
  });
}

TEST_F(FrameTest, DeltaFlcOpcodes) {
  // Counts are in words of two bytes here: skip 3 and one word fill columns 3 and 4 and leave the
  // column at 5, so a skip of 1 leads to 6 and the 0x45 between them is the old pixel. The
  // last-pixel byte is written before the line's packets, which is why a packet over columns 6 and
  // 7 wins over the 9. Skips, last-pixel words and unused words do not use up the line count; a
  // packet count does, even when it is 0.
  ExpectCanvases({
      {"skip 3 and one word write columns 3 and 4; a next skip of 1 writes at column 6",
       {DeltaFlcRaw({Line({Packet{3, 1, {0xA, 0xB}}, Packet{1, 1, {0xC, 0xD}}})})},
       With(kBefore, At(3, 0), {0xA, 0xB, 0x45, 0xC, 0xD})},
      {"count byte 253 writes a, b three times", {DeltaFlcRaw({Line({Packet{0, -3, {0xA, 0xB}}})})},
       With(kBefore, 0, {0xA, 0xB, 0xA, 0xB, 0xA, 0xB})},
      {"a repeated word starts at an odd column too", {DeltaFlcRaw({Line({Packet{1, -2, {0xA, 0xB}}})})},
       With(kBefore, 1, {0xA, 0xB, 0xA, 0xB})},
      {"a line skip of two moves the packets to line 2; only the packet count counts as a line",
       {DeltaFlcRaw({SkipLines(2), Line({Packet{0, 1, {0xA, 0xB}}})})}, With(kBefore, At(0, 2), {0xA, 0xB})},
      {"consecutive lines", {DeltaFlcRaw({Line({Packet{0, 1, {1, 2}}}), Line({Packet{6, 1, {3, 4}}})})},
       With(With(kBefore, At(0, 0), {1, 2}), At(6, 1), {3, 4})},
      {"a last-pixel word and a packet count of 0 change the line's last pixel only",
       {DeltaFlcRaw({LastPixel(9), Line({})})}, With(kBefore, At(7, 0), {9})},
      {"after a line skip of two the last-pixel word is for line 2",
       {DeltaFlcRaw({SkipLines(2), LastPixel(9), Line({})})}, With(kBefore, At(7, 2), {9})},
      {"the line's packets may write over its last pixel",
       {DeltaFlcRaw({LastPixel(9), Line({Packet{6, 1, {0xA, 0xB}}})})}, With(kBefore, At(6, 0), {0xA, 0xB})},
      {"a word with top bits 01 is used up and is no line",
       {DeltaFlcRaw({Word(0x4000), Word(0x7FFF), Line({Packet{0, 1, {0xA, 0xB}}})})},
       With(kBefore, 0, {0xA, 0xB})},
      {"a line count of 0 reads no word, as other decoders do",
       {DeltaFlcRaw({LastPixel(9), Line({Packet{0, 1, {0xA, 0xB}}})}, 0)}, kBefore},
      {"words after the last counted line are not read",
       {DeltaFlcRaw({Line({Packet{0, 1, {0xA, 0xB}}}), LastPixel(9), Line({Packet{0, 1, {1, 1}}})}, 1)},
       With(kBefore, 0, {0xA, 0xB})},
      {"a column past the row's end lies in the next row", {DeltaFlcRaw({Line({Packet{7, 1, {0xA, 0xB}}})})},
       With(kBefore, 7, {0xA, 0xB})},
      {"the writer's encoding rebuilds the picture", {DeltaFlc(kWidth, kHeight, kBefore, Changed())}, Changed()},
  });
}

TEST_F(FrameTest, DeltaFlcAtTheCanvasLimits) {
  ExpectCanvases({
      {"a line at the canvas height ends the subchunk, its last-pixel word ignored",
       {DeltaFlcRaw({SkipLines(4), LastPixel(9), Line({Packet{0, 1, {1, 2}}})})}, kBefore},
      {"the largest line skip", {DeltaFlcRaw({SkipLines(16384), LastPixel(9), Line({Packet{0, 1, {1, 2}}})})},
       kBefore},
      {"line skips that add up past the height",
       {DeltaFlcRaw({SkipLines(3), Line({Packet{0, 1, {1, 2}}}), LastPixel(9), Line({Packet{0, 1, {3, 4}}})})},
       With(kBefore, At(0, 3), {1, 2})},
      {"line skips adding up to 2^32 stay past the height, not back at line 0",
       {DeltaFlcRaw(WrappingSkips(), 1)}, kBefore},
      {"a copy past the canvas end is cut there",
       {DeltaFlcRaw({SkipLines(3), Line({Packet{6, 3, {1, 2, 3, 4, 5, 6}}})})}, With(kBefore, At(6, 3), {1, 2})},
      {"a repeat past the canvas end is cut there, mid-word too",
       {DeltaFlcRaw({SkipLines(3), Line({Packet{7, -128, {1, 2}}})})}, With(kBefore, At(7, 3), {1})},
      {"lines missing from the body end the subchunk",
       {DeltaFlcRaw({Line({Packet{0, 1, {1, 2}}})}, 4)}, With(kBefore, 0, {1, 2})},
      {"a packet whose words pass the body's end ends the subchunk",
       {DeltaFlcRaw({Line({Packet{0, 1, {1, 2}}, Packet{0, 100, {3, 4}}})})}, With(kBefore, 0, {1, 2})},
  });
}

// The subchunk that stops at a limit does not stop the walk.
TEST_F(FrameTest, DeltaSubchunkEndedAtTheHeightLeavesTheWalkGoing) {
  for (Subchunk delta : {DeltaFliRaw(4, {FliLine{{Packet{0, 1, {5}}}}}),
                         DeltaFlcRaw({SkipLines(4), Line({Packet{0, 1, {1, 2}}})})}) {
    Frame8 frame = DecodeSubchunks({delta, PaletteMarker()});
    // The marker entry can only come from the second subchunk, so it shows that the walk found and
    // applied it.
    EXPECT_EQ(frame.palette, PaletteWith({{255, kMarkerColour}}));
  }
}

}  // namespace
}  // namespace flictest
