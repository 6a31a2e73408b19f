// The walk over a frame chunk's subchunks: how far each subchunk moves it,
// how many subchunks it visits, and where it stops.
#include <climits>

#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::Black;
using flicwriter::Color256;
using flicwriter::ColorPacket;
using flicwriter::FliCopy;

const Bytes kBefore = Pattern(kWidth * kHeight);

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct AdvanceCase {
  uint16_t type;
  int32_t sizeField;
  Bytes data;         // what stands between this header and the next one
  bool clearsCanvas;  // BLACK
  std::map<int, uint32_t> colours = {};  // set by this subchunk itself
};

// Each probe stands between a FLI_COPY and the palette marker; the marker
// is applied only when the walk meets its header where the probe's advance
// puts it. Data that would decode into something visible shows a probe that
// was applied although its size says not to.
TEST_F(FrameTest, EachSubchunkAdvancesByItsSizeOrItsMinimum) {
  using namespace flicwriter;
  const std::vector<AdvanceCase> cases = {
      {kColor256, 8, {1, 0}, false},
      {kColor256, 0, {1, 0}, false},
      {kColor256, -1, {1, 0}, false},
      {kColor64, 8, {1, 0}, false},
      {kColor64, 5, {1, 0}, false},
      {kDeltaFlc, 8, {1, 0}, false},
      {kDeltaFlc, INT_MIN, {1, 0}, false},
      {kDeltaFli, 10, {0, 0, 1, 0}, false},
      {kDeltaFli, 9, {0, 0, 1, 0}, false},
      {kByteRun, 6, {}, false},
      {kByteRun, 2, {}, false},
      {kFliCopy, 6, {}, false},
      {kFliCopy, -100, {}, false},
      {kBlack, 20, {}, true},
      {kBlack, 0, {}, true},
      {kBlack, -6, {}, true},
      {18, 30, Bytes(24, 0x0F), false},
      {18, 3, {}, false},
      {18, INT_MIN, {}, false},
      {0, 6, {}, false},
      {0xFFFF, 12, Pattern(6), false},
      // Applied: the advance is the size even past the subchunk's own data.
      {kColor256, 18, {1, 0, 0, 1, 1, 2, 3, 0, 0, 0, 0, 0}, false, {{0, 0x010203}}},
      {kDeltaFli, 11, {0, 0, 0, 0, 0}, false},
      {kByteRun, 6 + 4 * 3 + 5, {0, 8, 1, 0, 8, 2, 0, 8, 3, 0, 8, 4, 0, 0, 0, 0, 0}, false},
  };
  for (const AdvanceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", size field " << c.sizeField);
    Subchunk probe{c.type, c.data, c.sizeField};
    Frame8 frame = DecodeSubchunks({FliCopy(kBefore), probe, PaletteMarker()});
    ASSERT_TRUE(frame.delivered);
    std::map<int, uint32_t> colours = c.colours;
    colours[255] = kMarkerColour;
    EXPECT_EQ(frame.palette, PaletteWith(colours));
    Bytes expected = c.clearsCanvas ? Bytes(kBefore.size(), 0) : kBefore;
    if (c.type == kByteRun && c.sizeField > 6) expected = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                                           3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    EXPECT_EQ(frame.pixels, expected);
  }
}

struct ReadPastCase {
  const char* name;
  Subchunk probe;
  size_t at;                             // where the probe writes
  Bytes written;                         // what it writes there
  std::map<int, uint32_t> colours = {};  // what it sets
};

// The data of a subchunk of this type whose size field ends after `own`
// and whose counts go on to read `after` too.
Subchunk Reading(uint16_t type, Bytes own, const Bytes& after) {
  int32_t size = static_cast<int32_t>(flicwriter::kChunkHeaderSize + own.size());
  own.insert(own.end(), after.begin(), after.end());
  return Subchunk{type, own, size};
}

// The counts at a subchunk's start, a colour packet's skip and count, a
// DELTA_FLI packet's count byte, a BYTE_RUN line record's first byte and
// the value of a repeat run are read even past the size field, within the
// body; the subchunk is then the last one applied, as in FFmpeg.
TEST_F(FrameTest, ASubchunkThatReadsPastItsSizeIsTheFramesLast) {
  using namespace flicwriter;
  const std::vector<ReadPastCase> cases = {
      {"BYTE_RUN, the value of the last run", Reading(kByteRun, {0, 8, 1, 0, 8, 2, 0, 8, 3, 0, 8}, {4}), 0,
       {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4}},
      {"BYTE_RUN, the first bytes of the lines after", Reading(kByteRun, {0, 8, 1, 0, 8, 2}, {0, 8, 3, 0, 8, 4}),
       0, Bytes(8, 1) + Bytes(8, 2)},
      {"DELTA_FLI, the value of a repeat", Reading(kDeltaFli, {1, 0, 1, 0, 1, 2, 0xFD}, {9}), kWidth + 2,
       {9, 9, 9}},
      {"DELTA_FLI, a count byte", Reading(kDeltaFli, {1, 0, 1, 0, 1, 2}, {0xFD, 9}), kWidth + 2, {9, 9, 9}},
      {"DELTA_FLC, the word of a repeat", Reading(kDeltaFlc, {1, 0, 1, 0, 1, 0xFE}, {9, 8}), 1, {9, 8, 9, 8}},
      {"DELTA_FLC, half the word of a repeat", Reading(kDeltaFlc, {1, 0, 1, 0, 1, 0xFE, 9}, {8}), 1, {9, 8, 9, 8}},
      // The colours after the count byte lie past the size: they are not taken.
      {"COLOR_256, a count byte", Reading(kColor256, {1, 0, 3}, {1, 1, 2, 3}), 0, {}},
      {"COLOR_64, a count byte", Reading(kColor64, {1, 0, 3}, {1, 1, 2, 3}), 0, {}},
  };
  for (const ReadPastCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame8 frame = DecodeSubchunks({FliCopy(kBefore), c.probe, PaletteMarker()});
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, With(kBefore, c.at, c.written));
    EXPECT_EQ(frame.palette, PaletteWith(c.colours));
  }
}

// Everything else is read only within the size field: a BYTE_RUN run's
// count byte, a DELTA_FLI line's packet count, a packet's skip (and a
// DELTA_FLC packet's count byte), an opcode word, copied bytes and colours
// past it end the subchunk (or the BYTE_RUN or DELTA_FLI line), and the walk
// goes on where the size field says, here at the palette marker.
TEST_F(FrameTest, ASubchunkReadsItsCountsAndCopiesOnlyWithinItsSize) {
  using namespace flicwriter;
  const Bytes marker = PaletteMarker().Serialize();
  const std::vector<ReadPastCase> cases = {
      {"BYTE_RUN, a count byte", Reading(kByteRun, {0, 8, 1, 0, 8, 2, 0, 8, 3, 0}, marker), 0,
       Bytes(8, 1) + Bytes(8, 2) + Bytes(8, 3)},
      {"BYTE_RUN, copied bytes", Reading(kByteRun, {0, 8, 1, 0, 8, 2, 0, 8, 3, 0, 0xF8, 1, 2, 3}, marker), 0,
       Bytes(8, 1) + Bytes(8, 2) + Bytes(8, 3)},
      {"DELTA_FLI, a line's packet count", Reading(kDeltaFli, {1, 0, 2, 0, 1, 2, 0xFD, 9}, marker), kWidth + 2,
       {9, 9, 9}},
      {"DELTA_FLI, a packet's skip", Reading(kDeltaFli, {1, 0, 1, 0, 2, 2, 0xFD, 9}, marker), kWidth + 2,
       {9, 9, 9}},
      {"DELTA_FLI, copied bytes", Reading(kDeltaFli, {1, 0, 1, 0, 1, 2, 3, 9}, marker), 0, {}},
      {"DELTA_FLC, an opcode word", Reading(kDeltaFlc, {2, 0, 1, 0, 1, 0xFE, 9, 8}, marker), 1, {9, 8, 9, 8}},
      {"DELTA_FLC, a packet's count byte", Reading(kDeltaFlc, {1, 0, 1, 0, 1}, marker), 0, {}},
      {"DELTA_FLC, copied words", Reading(kDeltaFlc, {1, 0, 1, 0, 1, 2, 9, 8, 7}, marker), 0, {}},
      {"COLOR_256, colours", Reading(kColor256, {2, 0, 3, 1, 1, 2, 3, 0, 2, 4}, marker), 0, {}, {{3, 0x010203}}},
      {"COLOR_64, colours", Reading(kColor64, {1, 0, 3, 1, 1, 2}, marker), 0, {}},
  };
  for (const ReadPastCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chunk chunk = flicwriter::Frame({FliCopy(kBefore), c.probe});
    chunk.countField = 3;
    Frame8 frame = DecodeChunk(chunk);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, With(kBefore, c.at, c.written));
    std::map<int, uint32_t> colours = c.colours;
    colours[255] = kMarkerColour;
    EXPECT_EQ(frame.palette, PaletteWith(colours));
  }
}

// FLI_COPY copies as many bytes as its size says and never reads on.
TEST_F(FrameTest, AFliCopyReadsOnlyWhatItsSizeSays) {
  Chunk chunk = flicwriter::Frame({FliCopy(kBefore), Reading(flicwriter::kFliCopy, Pattern(5, 0x80),
                                                             PaletteMarker().Serialize())});
  chunk.countField = 3;
  Frame8 frame = DecodeChunk(chunk);
  EXPECT_EQ(frame.pixels, With(kBefore, 0, Pattern(5, 0x80)));
  EXPECT_EQ(frame.palette, PaletteWith({{255, kMarkerColour}}));
}

// Probes whose size field ends where a BLACK header stands, inside the data
// that the probe goes on to read: the walk's headers show a BLACK after the
// probe, yet applied in order the probe reads past its size and the BLACK
// is never reached.
std::vector<ReadPastCase> BlackInsideCases() {
  using namespace flicwriter;
  const Bytes black = Black().Serialize();  // 06 00 00 00 0D 00
  return {
      // 06, 00 and 00 are the first bytes of lines 1 to 3, which end there.
      {"BYTE_RUN", Reading(kByteRun, {0, 8, 1}, black), 0, Bytes(8, 1)},
      // 06 00 is the word of the repeat.
      {"DELTA_FLC", Reading(kDeltaFlc, {1, 0, 1, 0, 1, 0xFE}, black), 1, {6, 0, 6, 0}},
      // 06 is the packet's count byte; its colours lie past the size.
      {"COLOR_256", Reading(kColor256, {1, 0, 3}, black), 0, {}},
  };
}

// Frames of subchunks and then the probe, counted up to the BLACK inside it.
Chunk WithBlackInside(std::vector<Subchunk> subchunks, const Subchunk& probe) {
  subchunks.push_back(probe);
  Chunk chunk = flicwriter::Frame(subchunks);
  chunk.countField = static_cast<uint16_t>(subchunks.size() + 1);
  return chunk;
}

// What the BLACK would have wiped stays drawn, and what was passed over on
// the way towards it is drawn from the last BLACK reached.
TEST_F(FrameTest, ASubchunkReadingPastItsSizeBeforeABlackEndsTheWalk) {
  using namespace flicwriter;
  const Subchunk colour = Color256({ColorPacket{1, {{2, 2, 2}}, std::nullopt}});
  const Subchunk copy = FliCopy(Pattern(3, 0x90));
  const Bytes copied = With(Bytes(kBefore.size(), 0), 0, Pattern(3, 0x90));
  for (const ReadPastCase& c : BlackInsideCases()) {
    struct BlackCase {
      const char* name;
      std::vector<Subchunk> before;
      Bytes base;  // the canvas the probe draws on
    };
    const std::vector<BlackCase> cases = {
        {"no BLACK before it", {FliCopy(kBefore), colour}, kBefore},
        {"a BLACK before it", {FliCopy(kBefore), Black(), colour, copy}, copied},
        {"two BLACKs before it", {copy, Black(), FliCopy(kBefore), colour, Black(), copy}, copied},
    };
    for (const BlackCase& b : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << b.name);
      Frame8 frame = DecodeChunk(WithBlackInside(b.before, c.probe));
      ASSERT_TRUE(frame.delivered);
      EXPECT_EQ(frame.pixels, With(b.base, c.at, c.written));
      std::map<int, uint32_t> colours = c.colours;
      colours[1] = 0x020202;
      EXPECT_EQ(frame.palette, PaletteWith(colours));
    }
  }
}

TEST_F(FrameTest, BlackLeavesThePaletteAlone) {
  Frame8 frame = DecodeSubchunks({RampColours(), FliCopy(kBefore), Black()});
  EXPECT_EQ(frame.palette, RampPalette());
  EXPECT_EQ(frame.pixels, Bytes(kBefore.size(), 0));
}

// Colours set before a BLACK stay; of the canvas only what follows the last
// BLACK stays drawn.
TEST_F(FrameTest, OnlyWhatFollowsTheLastBlackStaysDrawn) {
  Subchunk firstColour = Color256({ColorPacket{0, {{1, 1, 1}}, std::nullopt}});
  Subchunk secondColour = Color256({ColorPacket{1, {{2, 2, 2}}, std::nullopt}});
  Frame8 frame = DecodeSubchunks({FliCopy(kBefore), firstColour, Black(), FliCopy(Pattern(6, 0x80)), Black(),
                                  secondColour, FliCopy(Pattern(2, 0x90)), Black(), FliCopy(Pattern(3, 0xA0)),
                                  flicwriter::ByteRunRaw({0, 2, 7})});
  EXPECT_EQ(frame.pixels, With(Bytes(kBefore.size(), 0), 0, {7, 7, 0xA2}));
  EXPECT_EQ(frame.palette, PaletteWith({{0, 0x010101}, {1, 0x020202}}));
}

TEST_F(FrameTest, TheCountDecidesHowManySubchunksAreWalked) {
  struct CountCase {
    const char* name;
    Chunk chunk;
    Bytes expected;
  };
  auto counted = [](std::vector<Subchunk> subchunks, uint16_t count, Bytes trailing = {}) {
    Chunk chunk = flicwriter::Frame(std::move(subchunks));
    chunk.countField = count;
    chunk.trailing = std::move(trailing);
    return chunk;
  };
  Subchunk pastBody{18, {}, 1000};
  const std::vector<CountCase> cases = {
      {"a count smaller than the subchunks present ignores the later ones",
       counted({FliCopy(kBefore), Black()}, 1), kBefore},
      {"a count of 0 changes nothing", counted({FliCopy(kBefore)}, 0), Bytes(kBefore.size(), 0)},
      {"a count larger than the subchunks present ends at the body's end",
       counted({FliCopy(kBefore)}, 65535), kBefore},
      {"a subchunk header cut by the body's end ends the walk",
       counted({FliCopy(kBefore)}, 2, {13, 0, 0}), kBefore},
      {"an advance past the body's end ends the walk", counted({FliCopy(kBefore), pastBody, Black()}, 3),
       kBefore},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame8 frame = DecodeChunk(c.chunk);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, c.expected);
  }
}

TEST_F(FrameTest, SubchunksApplyInTheOrderTheyStand) {
  Frame8 frame = DecodeSubchunks({FliCopy(kBefore), Color256({ColorPacket{0, {{1, 1, 1}}, std::nullopt}}),
                                  FliCopy(Pattern(4, 0x80)), Color256({ColorPacket{0, {{2, 2, 2}}, std::nullopt}})});
  EXPECT_EQ(frame.pixels, With(kBefore, 0, Pattern(4, 0x80)));
  EXPECT_EQ(frame.palette, PaletteWith({{0, 0x020202}}));
}

}  // namespace
}  // namespace flictest
