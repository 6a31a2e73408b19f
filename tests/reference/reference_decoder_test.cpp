// The reference decoder on files written byte by byte here, without the
// project's writer: each case states the frame it must give.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "reference_decoder.h"

namespace flicref {
namespace {

using Bytes = std::vector<uint8_t>;

void Add(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
Bytes Le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A subchunk: its size field is 6 + data unless given.
Bytes Sub(uint16_t type, const Bytes& data, int64_t size = -1) {
  Bytes out = Le32(size < 0 ? uint32_t(6 + data.size()) : uint32_t(size));
  Add(out, Le16(type));
  Add(out, data);
  return out;
}

Bytes Chunk(uint16_t type, const Bytes& body, int64_t size = -1) {
  Bytes out = Le32(size < 0 ? uint32_t(6 + body.size()) : uint32_t(size));
  Add(out, Le16(type));
  Add(out, body);
  return out;
}

// A frame chunk of these subchunks; the count is theirs unless given.
Bytes FrameChunk(std::initializer_list<Bytes> subchunks, int count = -1) {
  Bytes body = Le16(count < 0 ? uint32_t(subchunks.size()) : uint32_t(count));
  Add(body, Bytes(8, 0));
  for (const Bytes& s : subchunks) Add(body, s);
  return Chunk(0xF1FA, body);
}

Bytes File(uint32_t width, uint32_t height, std::initializer_list<Bytes> chunks, int frames = -1,
           uint16_t magic = 0xAF12) {
  Bytes out(128, 0);
  out[4] = uint8_t(magic);
  out[5] = uint8_t(magic >> 8);
  uint32_t count = frames < 0 ? uint32_t(chunks.size()) : uint32_t(frames);
  out[6] = uint8_t(count);
  out[7] = uint8_t(count >> 8);
  out[8] = uint8_t(width);
  out[9] = uint8_t(width >> 8);
  out[10] = uint8_t(height);
  out[11] = uint8_t(height >> 8);
  for (const Bytes& c : chunks) Add(out, c);
  return out;
}

constexpr uint16_t kColor256 = 4, kDeltaFlc = 7, kColor64 = 11, kDeltaFli = 12, kBlack = 13, kByteRun = 15,
                   kFliCopy = 16;

// Frame 0 of a 4 x 2 file holding one frame chunk of these subchunks.
ReferenceFrame Frame0(std::initializer_list<Bytes> subchunks, uint32_t width = 4, uint32_t height = 2) {
  std::vector<ReferenceFrame> frames = DecodeFrames(File(width, height, {FrameChunk(subchunks)}));
  EXPECT_EQ(frames.size(), 1u);
  return frames.empty() ? ReferenceFrame{} : frames[0];
}

// A marker in entry 255, to tell whether the walk got to a subchunk.
Bytes Marker() { return Sub(kColor256, {1, 0, 255, 1, 0x12, 0x34, 0x56}); }
bool Marked(const ReferenceFrame& f) { return f.palette[255] == 0x123456; }

TEST(ReferenceLayout, WhichFilesOpenAndWhichChunksAreFrames) {
  Bytes frame = FrameChunk({});
  EXPECT_FALSE(ReferenceDecoder(File(4, 2, {frame}, -1, 0x1234)).opens()) << "magic";
  Bytes headerCut = File(4, 2, {frame});
  headerCut.resize(19);
  EXPECT_FALSE(ReferenceDecoder(headerCut).opens()) << "header cut before the speed's end";
  EXPECT_FALSE(ReferenceDecoder(File(0, 2, {frame})).opens()) << "width 0";
  EXPECT_FALSE(ReferenceDecoder(File(4, 2, {}, 3)).opens()) << "frames promised, none held";
  ReferenceDecoder none(File(4, 2, {}, 0));
  EXPECT_TRUE(none.opens());
  EXPECT_EQ(none.frameCount(), 0u);

  Bytes prefix = Chunk(0xF100, Bytes(10, 7));
  EXPECT_EQ(ReferenceDecoder(File(4, 2, {prefix, frame, frame}, 2)).frameCount(), 2u);
  EXPECT_FALSE(ReferenceDecoder(File(4, 2, {Chunk(0xF100, {}, 500), frame}, 1)).opens()) << "prefix past the end";
  // A chunk of another type counts as a frame; a header count below the
  // chunks held limits them; a header the file cuts ends them, and so does
  // a chunk that reaches past the end.
  EXPECT_EQ(ReferenceDecoder(File(4, 2, {Chunk(0x1234, {1, 2}), frame, frame}, 2)).frameCount(), 2u);
  Bytes cutHeader = File(4, 2, {frame, frame});
  cutHeader.resize(cutHeader.size() - 14);
  EXPECT_EQ(ReferenceDecoder(cutHeader).frameCount(), 1u);
  EXPECT_EQ(ReferenceDecoder(File(4, 2, {Chunk(0xF1FA, Bytes(10, 0), 1000), frame}, 2)).frameCount(), 1u);
  EXPECT_EQ(ReferenceDecoder(File(4, 2, {frame, Chunk(0xF1FA, {}, 5), frame}, 3)).frameCount(), 1u) << "size 5";
}

TEST(ReferenceColours, PacketsSkipsAndCounts) {
  ReferenceFrame f = Frame0({Sub(kColor256, {2, 0, 1, 2, 1, 2, 3, 4, 5, 6, 3, 1, 7, 8, 9})});
  std::vector<uint32_t> expected(256, 0);
  expected[1] = 0x010203;
  expected[2] = 0x040506;
  expected[6] = 0x070809;
  EXPECT_EQ(f.palette, expected);

  Bytes all = {1, 0, 0, 0};
  for (int i = 0; i < 256; ++i) Add(all, {uint8_t(i), uint8_t(255 - i), 9});
  f = Frame0({Sub(kColor256, all)});
  EXPECT_EQ(f.palette[0], 0x00FF09u);
  EXPECT_EQ(f.palette[255], 0xFF0009u);

  // Six-bit components times 4, each kept to its byte.
  f = Frame0({Sub(kColor64, {1, 0, 0, 2, 63, 32, 1, 65, 64, 0xFF})});
  EXPECT_EQ(f.palette[0], 0xFC8004u);
  EXPECT_EQ(f.palette[1], 0x0400FCu);

  // Colours past entry 255 are not set and end the subchunk, not the walk.
  f = Frame0({Sub(kColor256, {1, 0, 255, 2, 1, 1, 1, 2, 2, 2}), Sub(kColor256, {1, 0, 0, 1, 5, 5, 5})});
  EXPECT_EQ(f.palette[255], 0x010101u);
  EXPECT_EQ(f.palette[0], 0x050505u);
}

TEST(ReferenceWalk, SizesAtOrBelowTheMinimumAndUnknownKinds) {
  // Each sized to apply nothing; the marker after it shows where the walk went on.
  struct Case {
    const char* name;
    Bytes subchunk;  // followed by padding and the marker
    size_t markerAt;  // bytes after the subchunk's start
  };
  const Case cases[] = {
      {"COLOR_256 of size 8", Sub(kColor256, {1, 0}, 8), 8},
      {"COLOR_64 of size 0", Sub(kColor64, {1, 0}, 0), 8},
      {"DELTA_FLC of size -1", Sub(kDeltaFlc, {1, 0}, 0xFFFFFFFF), 8},
      {"DELTA_FLI of size 10", Sub(kDeltaFli, {0, 0, 1, 0}, 10), 10},
      {"BYTE_RUN of size 6", Sub(kByteRun, {}, 6), 6},
      {"FLI_COPY of size 3", Sub(kFliCopy, {}, 3), 6},
      {"type 18 of size 30", Sub(18, Bytes(24, 0xEE)), 30},
      {"type 18 of size 3", Sub(18, {}, 3), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes subchunk = c.subchunk;
    subchunk.resize(c.markerAt, 0);
    ReferenceFrame f = Frame0({subchunk, Marker()});
    EXPECT_TRUE(Marked(f));
    EXPECT_EQ(f.indices, Bytes(8, 0));
  }
  // BLACK moves on 6 whatever its size says, and clears the canvas.
  ReferenceFrame f = Frame0({Sub(kFliCopy, Bytes(8, 3)), Sub(kBlack, {}, 20), Marker()});
  EXPECT_TRUE(Marked(f));
  EXPECT_EQ(f.indices, Bytes(8, 0));
  // A count below the subchunks held leaves the later ones out.
  std::vector<ReferenceFrame> frames = DecodeFrames(File(4, 2, {FrameChunk({Sub(kBlack, {}), Marker()}, 1)}));
  EXPECT_FALSE(Marked(frames.at(0)));
}

TEST(ReferencePictures, ByteRunFliCopyAndBlack) {
  // First byte of each line ignored; a run of count 0 uses its byte; runs
  // go on into the next row.
  ReferenceFrame f = Frame0({Sub(kByteRun, {0xAA, 0, 9, 3, 1, 0xFF, 2, 0x55, 0xFE, 7, 8})});
  EXPECT_EQ(f.indices, (Bytes{1, 1, 1, 2, 7, 8, 0, 0}));
  f = Frame0({Sub(kByteRun, {0, 6, 4, 0, 0xFF, 9})});
  EXPECT_EQ(f.indices, (Bytes{4, 4, 4, 4, 9, 4, 0, 0})) << "line 1's record overwrites what ran into it";
  f = Frame0({Sub(kFliCopy, Bytes(8, 1)), Sub(kFliCopy, {5, 6, 7})});
  EXPECT_EQ(f.indices, (Bytes{5, 6, 7, 1, 1, 1, 1, 1}));
  f = Frame0({Sub(kFliCopy, Bytes(20, 2))});
  EXPECT_EQ(f.indices, Bytes(8, 2)) << "a copy longer than the canvas";
  f = Frame0({Sub(kByteRun, {0, 4, 5, 0, 4, 5}), Sub(kBlack, {})});
  EXPECT_EQ(f.indices, Bytes(8, 0));
  f = Frame0({Sub(kBlack, {}), Sub(kByteRun, {0, 4, 5, 0, 4, 5})});
  EXPECT_EQ(f.indices, Bytes(8, 5));
}

TEST(ReferenceDeltas, DeltaFliPackets) {
  // Lines 1..1: skip 1, copy 0 bytes; skip 0, repeat 9 three times (253).
  ReferenceFrame f = Frame0({Sub(kDeltaFli, {1, 0, 1, 0, 2, 1, 0, 0, 253, 9})});
  EXPECT_EQ(f.indices, (Bytes{0, 0, 0, 0, 0, 9, 9, 9}));
  f = Frame0({Sub(kDeltaFli, {0, 0, 2, 0, 1, 2, 3, 1, 2, 3, 0})});
  EXPECT_EQ(f.indices, (Bytes{0, 0, 1, 2, 3, 0, 0, 0}));
}

TEST(ReferenceDeltas, DeltaFlcOpcodesAndExactColumns) {
  // Skip 3, one word: columns 3 and 4 (the exact column); then skip 1 and a
  // repeat of (a, b) three times from column 6.
  ReferenceFrame f = Frame0({Sub(kDeltaFlc, {1, 0, 2, 0, 3, 1, 0xA, 0xB, 1, 253, 1, 2})}, 12, 1);
  EXPECT_EQ(f.indices, (Bytes{0, 0, 0, 0xA, 0xB, 0, 1, 2, 1, 2, 1, 2}));
  // A skip of two lines, a 01 word, a last-pixel word, then a line of no packets.
  f = Frame0({Sub(kDeltaFlc, {1, 0, 0xFE, 0xFF, 0x00, 0x40, 7, 0x80, 0, 0})}, 2, 3);
  EXPECT_EQ(f.indices, (Bytes{0, 0, 0, 0, 0, 7}));
  // A line count of 0 reads no word.
  f = Frame0({Sub(kDeltaFlc, {0, 0, 0x80 | 0, 0x80, 1, 0})}, 2, 1);
  EXPECT_EQ(f.indices, (Bytes{0, 0}));
}

// A subchunk may read on past its size where the rules allow, and is then
// the frame's last; reads that must lie within its size end the line or the
// subchunk there, and the walk goes on. Each subchunk is followed by the
// marker, whose first bytes (13, 0, 0, 0, 4, 0) are what it reads past its
// size.
TEST(ReferenceWalk, ReadsPastASubchunksSize) {
  struct Case {
    const char* name;
    uint16_t type;
    Bytes data;  // all within the size
    Bytes indices;
    bool walkGoesOn;
  };
  const Case cases[] = {
      {"BYTE_RUN repeated value", kByteRun, {0, 4, 5, 0, 4}, {5, 5, 5, 5, 13, 13, 13, 13}, false},
      {"BYTE_RUN copied bytes", kByteRun, {0, 4, 5, 0, 0xFE}, {5, 5, 5, 5, 0, 0, 0, 0}, true},
      {"BYTE_RUN line's first byte", kByteRun, {0, 4, 5}, {5, 5, 5, 5, 0, 0, 0, 0}, false},
      {"BYTE_RUN count byte", kByteRun, {0, 4, 5, 0}, {5, 5, 5, 5, 0, 0, 0, 0}, true},
      {"DELTA_FLI count byte", kDeltaFli, {0, 0, 1, 0, 1, 1}, Bytes(8, 0), false},
      {"DELTA_FLI copied bytes", kDeltaFli, {0, 0, 1, 0, 1, 1, 2}, Bytes(8, 0), true},
      {"DELTA_FLI repeated byte", kDeltaFli, {0, 0, 1, 0, 1, 1, 0xFE}, {0, 13, 13, 0, 0, 0, 0, 0}, false},
      {"DELTA_FLI line's packet count", kDeltaFli, {0, 0, 2, 0, 0}, Bytes(8, 0), true},
      {"DELTA_FLC repeated word", kDeltaFlc, {1, 0, 1, 0, 0, 0xFF}, {13, 0, 0, 0, 0, 0, 0, 0}, false},
      {"DELTA_FLC packet's skip and count", kDeltaFlc, {1, 0, 1, 0, 0}, Bytes(8, 0), true},
      {"DELTA_FLC opcode word", kDeltaFlc, {2, 0, 0, 0}, Bytes(8, 0), true},
      {"COLOR_256 count byte", kColor256, {1, 0, 0}, Bytes(8, 0), false},
      {"COLOR_64 colours", kColor64, {1, 0, 0, 2, 1, 2, 3}, Bytes(8, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceFrame f = Frame0({Sub(c.type, c.data), Marker()});
    EXPECT_EQ(f.indices, c.indices);
    EXPECT_EQ(Marked(f), c.walkGoesOn);
    EXPECT_EQ(f.palette[0], 0u);
  }
}

TEST(ReferenceWalk, AFliCopyLongerThanTheBodyCopiesNothingAndEndsTheWalk) {
  ReferenceFrame f = Frame0({Sub(kFliCopy, {1, 2, 3, 4}, 6 + 100), Marker()});
  EXPECT_EQ(f.indices, Bytes(8, 0));
  EXPECT_FALSE(Marked(f));
}

// A body the end of the file cuts reads as zeros up to its stated length.
TEST(ReferenceCutBody, ZerosPastTheEndOfTheFile) {
  // COLOR_256 with 256 colours of which the file holds the first two.
  Bytes colours = {1, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  Bytes file = File(4, 2, {Chunk(0xF1FA, [&] {
                      Bytes body = Le16(1);
                      Add(body, Bytes(8, 0));
                      Add(body, Sub(kColor256, colours, 6 + 4 + 768));
                      return body;
                    }(), 6 + 10 + 6 + 4 + 768)});
  std::vector<ReferenceFrame> frames = DecodeFrames(file);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].palette[0], 0x010203u);
  EXPECT_EQ(frames[0].palette[1], 0x040506u);
  EXPECT_EQ(frames[0].palette[2], 0u);

  // BYTE_RUN claiming 2 GiB, of which the file holds one run: done at once.
  Bytes run = File(4, 2, {Chunk(0xF1FA, [&] {
                     Bytes body = Le16(2);
                     Add(body, Bytes(8, 0));
                     Add(body, Sub(kByteRun, {0, 4, 3}, 0x7FFFFF00));
                     return body;
                   }(), 0x7FFFFFF0)});
  frames = DecodeFrames(run);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].indices, (Bytes{3, 3, 3, 3, 0, 0, 0, 0}));
}

TEST(ReferenceFrames, CanvasAndPaletteAccumulateAndColoursLookUp) {
  Bytes file = File(4, 2, {FrameChunk({Sub(kFliCopy, {1, 2, 3, 4, 5, 6, 7, 8})}), Chunk(0x0001, {}),
                           FrameChunk({Sub(kColor256, {1, 0, 1, 1, 9, 9, 9})})});
  std::vector<ReferenceFrame> frames = DecodeFrames(file);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2].indices, frames[0].indices);
  EXPECT_EQ(frames[2].Colours()[0], 0x090909u);
  EXPECT_EQ(frames[2].Colours()[1], 0u);
}

}  // namespace
}  // namespace flicref
