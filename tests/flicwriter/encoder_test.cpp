// Encoders on small planes whose encoding can be stated by hand. Whole
// animations are checked against an independent decoder by
// tests/golden/make-golden.
#include <gtest/gtest.h>

#include "flicwriter.h"

using namespace flicwriter;

namespace {

// Each line starts with its packet count. A positive size byte repeats one pixel and a negative
// one copies, so 0xFE (-2) is followed by two literal pixels. With zero width each of the three
// lines still gets its count byte, 0.
TEST(ByteRunEncoder, FillsRepeatsAndCopiesTheRestPerLine) {
  Bytes plane{5, 5, 5, 5, 1, 2,   // fill 4, copy 2
              7, 7, 7, 7, 7, 7};  // one fill for the whole line
  EXPECT_EQ(ByteRun(6, 2, plane).data, (Bytes{2, 4, 5, 0xFE, 1, 2, 1, 6, 7}));
  EXPECT_EQ(ByteRun(0, 3, {}).data, (Bytes{0, 0, 0}));
}

// A size byte is signed and holds at most 127, so 300 equal pixels become 127 + 127 + 46 in three
// packets.
TEST(ByteRunEncoder, SplitsLongRuns) {
  Bytes line(300, 3);
  Bytes data = ByteRun(300, 1, line).data;
  EXPECT_EQ(data, (Bytes{3, 127, 3, 127, 3, 46, 3}));
}

// Skip counts pixels but count is in two-pixel words: columns 3 and 4 make one word after a skip
// of 3.
TEST(DeltaFlcEncoder, PacketStartsAtTheChangedColumn) {
  Bytes prev(8, 0), cur(8, 0);
  cur[3] = 1;
  cur[4] = 2;
  std::vector<FlcItem> items = EncodeDeltaFlcItems(8, 1, prev, cur);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].packets.size(), 1u);
  EXPECT_EQ(items[0].packets[0].skip, 3);
  EXPECT_EQ(items[0].packets[0].count, 1);
  EXPECT_EQ(items[0].packets[0].data, (Bytes{1, 2}));
}

TEST(DeltaFlcEncoder, SkipsUnchangedLinesAndUsesLastPixelWordOnOddWidth) {
  const int w = 5;
  Bytes prev(w * 4, 0), cur = prev;
  for (int x = 0; x < w; ++x) cur[2 * w + x] = uint8_t(x + 1);  // all of line 2
  Subchunk sub = DeltaFlc(w, 4, prev, cur);
  // 1 line; skip 2; last pixel 5; line: skip 0, copy 2 words 1 2 3 4
  EXPECT_EQ(sub.data, (Bytes{1, 0, 0xFE, 0xFF, 5, 0x80, 1, 0, 0, 2, 1, 2, 3, 4}));
}

// Column 6 is the last of seven, so a word starting there would run past the line. The packet
// starts at column 5 instead and rewrites its unchanged 0 along with the 9.
TEST(DeltaFlcEncoder, OddSpanGrowsBackwardAtTheLineEnd) {
  const int w = 7;
  Bytes prev(w, 0), cur(w, 0);
  cur[w - 1] = 9;
  std::vector<FlcItem> items = EncodeDeltaFlcItems(w, 1, prev, cur);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].packets.size(), 1u);
  EXPECT_EQ(items[0].packets[0].skip, 5);
  EXPECT_EQ(items[0].packets[0].data, (Bytes{0, 9}));
}

TEST(DeltaFliEncoder, BandFromFirstToLastChangedLine) {
  const int w = 4;
  Bytes prev(w * 5, 0), cur = prev;
  cur[1 * w + 2] = 6;
  cur[3 * w + 0] = 8;
  EXPECT_EQ(DeltaFli(w, 5, prev, cur).data,
            (Bytes{1, 0, 3, 0, 1, 2, 1, 6, 0, 1, 0, 1, 8}));
  EXPECT_EQ(DeltaFli(w, 5, prev, prev).data, (Bytes{0, 0, 0, 0}));
}

TEST(EncodeAnimation, PicksSubchunksByVariantAndChange) {
  Animation anim;
  anim.width = 4;
  anim.height = 2;
  Bytes a(8, 1), b = a;
  b[5] = 2;
  anim.frames = {a, a, b};
  Palette p{};
  p[1] = 0x00FF00;
  // One palette for three frames: the later frames have no entry and get no colour subchunk.
  anim.palettes = {p};
  auto types = [](const Chunk& c) {
    std::vector<uint16_t> t;
    for (const Subchunk& s : c.subchunks) t.push_back(s.type);
    return t;
  };

  FlicFile flc = EncodeAnimation(anim);
  ASSERT_EQ(flc.chunks.size(), 3u);
  EXPECT_EQ(flc.magic, kFlcMagic);
  EXPECT_EQ(types(flc.chunks[0]), (std::vector<uint16_t>{kColor256, kByteRun}));
  // An unchanged frame keeps its chunk, empty, so chunks still match frames one to one.
  EXPECT_TRUE(flc.chunks[1].subchunks.empty());
  EXPECT_EQ(types(flc.chunks[2]), (std::vector<uint16_t>{kDeltaFlc}));

  anim.isFlc = false;
  anim.palettes.push_back(p);
  // The blank palette drops the green of entry 1, so the last frame changes both colours and
  // pixels; the colour subchunk comes first.
  anim.palettes.push_back(Palette{});
  FlicFile fli = EncodeAnimation(anim);
  EXPECT_EQ(fli.magic, kFliMagic);
  EXPECT_EQ(types(fli.chunks[0]), (std::vector<uint16_t>{kColor64, kByteRun}));
  EXPECT_EQ(types(fli.chunks[2]), (std::vector<uint16_t>{kColor64, kDeltaFli}));
}

}  // namespace
