// The bytes the writer lays out for headers, chunks and subchunks, with
// default and overridden size and count fields.
#include <gtest/gtest.h>

#include "flicwriter.h"

using namespace flicwriter;

namespace {

// Little-endian read; the caller ensures four bytes at `at`. The top byte is cast before its shift
// because a promoted int would overflow for values from 0x80.
uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The expected size is the 128-byte file header, a 22-byte frame and a prefix chunk of 6 header
// bytes plus 4 of body. Hence the frame lies at 128 to 150, its subchunk at 144, and the prefix
// chunk at 150 to 160.
TEST(FlicLayout, HeaderFieldsAndChunkFraming) {
  FlicFile file;
  file.magic = kFliMagic;
  file.width = 320;
  file.height = 200;
  file.depth = 0;
  file.speed = 5;
  file.chunks = {Frame({Black()}), PrefixChunk(Bytes(4, 0xAB))};
  Bytes b = file.Serialize();

  ASSERT_EQ(b.size(), 128u + 22 + 10);
  EXPECT_EQ(U32(b, 0), b.size());
  EXPECT_EQ(U16(b, 4), kFliMagic);
  EXPECT_EQ(U16(b, 6), 2);  // frame count: one per chunk
  EXPECT_EQ(U16(b, 8), 320);
  EXPECT_EQ(U16(b, 10), 200);
  EXPECT_EQ(U16(b, 12), 0);
  EXPECT_EQ(U32(b, 16), 5u);
  EXPECT_EQ(U32(b, 128), 22u);  // 6 header + 10 preamble + 6 BLACK
  EXPECT_EQ(U16(b, 132), kFrameType);
  EXPECT_EQ(U16(b, 134), 1);  // subchunk count
  EXPECT_EQ(U32(b, 144), 6u);
  EXPECT_EQ(U16(b, 148), kBlack);
  EXPECT_EQ(U32(b, 150), 10u);
  EXPECT_EQ(U16(b, 154), kPrefixType);
  EXPECT_EQ(b[156], 0xAB);
  std::vector<ChunkPlace> places = file.ChunkPlaces();
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].start, 128u);
  EXPECT_EQ(places[0].end, 150u);
  EXPECT_EQ(places[1].start, 150u);
  EXPECT_EQ(places[1].end, b.size());
}

// Overrides change only the stored numbers; the layout still follows the real bytes. A size of -5
// is therefore stored as 0xFFFFFFFB, while the next subchunk still starts 6 bytes later, at 150.
TEST(FlicLayout, OverriddenFieldsAreWrittenAsGiven) {
  Subchunk lying = Black();
  lying.sizeField = -5;
  Chunk frame = Frame({lying, FliCopy({1, 2, 3})});
  frame.countField = 0xFFFF;
  frame.trailing = {9, 9};
  frame.sizeField = 3;
  FlicFile file;
  file.chunks = {frame, RawChunk(kFrameType, {7})};
  file.frameCountField = 9;
  file.fileSizeField = 1;
  Bytes b = file.Serialize();

  EXPECT_EQ(U32(b, 0), 1u);
  EXPECT_EQ(U16(b, 6), 9);
  EXPECT_EQ(U32(b, 128), 3u);
  EXPECT_EQ(U16(b, 134), 0xFFFF);
  EXPECT_EQ(U32(b, 144), 0xFFFFFFFBu);
  EXPECT_EQ(U32(b, 150), 9u);  // FLI_COPY keeps its own default size
  // File header, chunk header, preamble, BLACK, FLI_COPY (6 + 3) and the trailing bytes add up to
  // 161, so the last trailing 9 is at 160.
  size_t next = 128 + 6 + 10 + 6 + 9 + 2;
  EXPECT_EQ(b[next - 1], 9);
  EXPECT_EQ(U32(b, next), 7u);  // raw frame body of one byte
  EXPECT_EQ(b[next + 6], 7);
  std::vector<ChunkPlace> places = file.ChunkPlaces();  // where the bytes lie, whatever the size fields say
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].end, next);
  EXPECT_EQ(places[1].start, next);
  EXPECT_EQ(places[1].end, b.size());
  EXPECT_EQ(Truncate(b, 130).size(), 130u);
  // Truncate only shortens: a length beyond the end leaves the size as it is.
  EXPECT_EQ(Truncate(b, 100000).size(), b.size());
}

TEST(FlicLayout, ColorPacketsCountAndComponents) {
  Palette p{};
  p[0] = 0x102030;
  p[255] = 0xFFFFFF;
  Bytes whole = Color256FromPalette(p).data;
  // Two bytes of packet count, then skip and colour count, then 256 entries of three bytes.
  ASSERT_EQ(whole.size(), 2u + 2 + 768);
  EXPECT_EQ(U16(whole, 0), 1);
  EXPECT_EQ(whole[3], 0);  // 256 colours as count byte 0
  EXPECT_EQ((Bytes{whole[4], whole[5], whole[6]}), (Bytes{0x10, 0x20, 0x30}));
  // COLOR_64 stores six bits per component, so 255 becomes 63.
  EXPECT_EQ(Color64FromPalette(p).data[4 + 255 * 3], 63);

  Palette q = p;
  // Entries 1, 2 and 6 differ, which makes two packets. The first covers 1 and 2 and leaves the
  // position at 3, so the second skips 3 to reach 6. Its header is at byte 10, after the count
  // word, the first packet's header and six colour bytes.
  q[1] = q[2] = q[6] = 0x010203;
  Bytes change = Color256(PaletteChangePackets(p, q, false)).data;
  ASSERT_EQ(change.size(), 2u + 2 + 6 + 2 + 3);
  EXPECT_EQ(U16(change, 0), 2);
  EXPECT_EQ((Bytes{change[2], change[3]}), (Bytes{1, 2}));    // skip 1, two colours
  EXPECT_EQ((Bytes{change[10], change[11]}), (Bytes{3, 1}));  // skip 3 from index 3
}

// The leading count is 2 because only the Line items count, not the skip, last-pixel or plain
// words. Packet counts are written as given and not derived from the data: -3 becomes 0xFD before
// just two bytes. The second Line has no packets but stores the overriding count 0x3FFF, and a
// second argument to DeltaFlcRaw replaces the line count itself.
TEST(FlicLayout, DeltaFlcOpcodeWords) {
  Subchunk sub = DeltaFlcRaw({SkipLines(2), LastPixel(0x7F), Word(0x4000),
                              Line({Packet{3, 1, {0xA, 0xB}}, Packet{1, -3, {0xC, 0xD}}}),
                              Line({}, 0x3FFF)});
  EXPECT_EQ(sub.type, kDeltaFlc);
  EXPECT_EQ(sub.data, (Bytes{2, 0, 0xFE, 0xFF, 0x7F, 0x80, 0x00, 0x40, 2, 0, 3, 1, 0xA, 0xB, 1,
                             0xFD, 0xC, 0xD, 0xFF, 0x3F}));
  EXPECT_EQ(U16(DeltaFlcRaw({Line({})}, 7).data, 0), 7);
}

// The first line, 5, and the line count, 2, are words, while the packet count of each line is one
// byte. The negative count 0xFD is followed by a single byte to repeat. The last record is only
// its overridden count, 200, with no packets behind it.
TEST(FlicLayout, DeltaFliLineRecords) {
  Subchunk sub = DeltaFliRaw(5, {FliLine{{Packet{2, 2, {8, 9}}, Packet{0, -3, {4}}}, {}},
                                 FliLine{{}, 200}});
  EXPECT_EQ(sub.type, kDeltaFli);
  EXPECT_EQ(sub.data, (Bytes{5, 0, 2, 0, 2, 2, 2, 8, 9, 0, 0xFD, 4, 200}));
}

}  // namespace
