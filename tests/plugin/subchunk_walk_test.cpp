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

// Each probe's counts ask for more than its size holds; an unknown subchunk
// follows whose header and data would decode into something visible if the
// probe read on into them, and the palette marker after it shows that the
// walk still moves on by the sizes.
TEST_F(FrameTest, EachSubchunkReadsOnlyItsOwnData) {
  using namespace flicwriter;
  struct OwnDataCase {
    const char* name;
    Subchunk probe;
    Bytes pixels;
    std::map<int, uint32_t> colours = {};
  };
  const std::vector<OwnDataCase> cases = {
      {"BYTE_RUN with one line record of four", Subchunk{kByteRun, {0, 8, 7}, std::nullopt},
       With(kBefore, 0, Bytes(kWidth, 7))},
      {"DELTA_FLI with one line record of four", Subchunk{kDeltaFli, {0, 0, 4, 0, 1, 0, 2, 9, 9}, std::nullopt},
       With(kBefore, 0, {9, 9})},
      {"DELTA_FLC with one line of two", Subchunk{kDeltaFlc, {2, 0, 1, 0, 0, 1, 9, 8}, std::nullopt},
       With(kBefore, 0, {9, 8})},
      {"COLOR_256 with one packet of two", Subchunk{kColor256, {2, 0, 0, 1, 1, 2, 3}, std::nullopt}, kBefore,
       {{0, 0x010203}}},
      {"COLOR_64 with one packet of two", Subchunk{kColor64, {2, 0, 0, 1, 1, 2, 3}, std::nullopt}, kBefore,
       {{0, 0x04080C}}},
  };
  const Subchunk follower{18, Bytes(250, 3), 256};  // header 00 01 00 00 12 00
  for (const OwnDataCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame8 frame = DecodeSubchunks({FliCopy(kBefore), c.probe, follower, PaletteMarker()});
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, c.pixels);
    std::map<int, uint32_t> colours = c.colours;
    colours[255] = kMarkerColour;
    EXPECT_EQ(frame.palette, PaletteWith(colours));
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
