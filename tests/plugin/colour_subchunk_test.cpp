// COLOR_256 and COLOR_64: packets of skip, count and colour triples.
#include <string>

#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::Color256;
using flicwriter::Color64;
using flicwriter::ColorPacket;
using flicwriter::Rgb;

// Decodes palette subchunks over a ramp palette and compares the whole palette afterwards, so an
// entry that should have stayed alone counts as much as one that was set. The table pairs a
// subchunk with the entries it must change, and Entry turns a colour triple into the packed form
// in which palettes are compared. The last test puts a second subchunk behind one that runs into
// the palette's end. The triples built here differ for every index up to 255, where green wraps to
// 0.
std::vector<Rgb> Colours(size_t n) {
  std::vector<Rgb> colours(n);
  for (size_t i = 0; i < n; ++i) colours[i] = Rgb{uint8_t(i), uint8_t(i + 1), uint8_t(255 - i)};
  return colours;
}

// Packs red into bits 16 to 23, green into 8 to 15 and blue into the low byte: {1, 2, 3} gives
// 0x010203.
uint32_t Entry(const Rgb& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

struct ColourCase {
  std::string name;
  Subchunk colours;            // applied over the ramp palette
  std::map<int, uint32_t> set;  // the entries that differ from the ramp afterwards
};

// Every case starts from a palette of distinct entries, so an entry written
// by mistake shows.
TEST_F(FrameTest, ColourSubchunksSetExactlyTheirEntries) {
  // Also read by the COLOR_64 case below, whose 256 colours are the same list.
  std::vector<Rgb> all = Colours(256);
  std::map<int, uint32_t> allEntries;
  for (int i = 0; i < 256; ++i) allEntries[i] = Entry(all[i]);

  Subchunk sizeBelowData = Color256({ColorPacket{0, {{1, 2, 3}}, std::nullopt}});
  // The packet needs 7 body bytes: a 2-byte packet count, skip, count and one triple. After the
  // 6-byte header a size of 9 leaves 3, so the triple lies outside and no entry may change.
  sizeBelowData.sizeField = 9;  // above the threshold, but shorter than its data

  // A skip counts on from the entry after the last one written: in the second case entries 1 and 2
  // leave the index at 3, and a skip of 3 leads to 6. In the skip case 201 + 100 is 301, which an
  // index kept in a byte would turn into entry 45.
  const std::vector<ColourCase> cases = {
      {"COLOR_256 count byte 0 sets all 256 entries from 768 bytes",
       Color256({ColorPacket{0, all, std::nullopt}}), allEntries},
      {"COLOR_256 packets (skip 1, count 2) and (skip 3, count 1) set entries 1, 2 and 6",
       Color256({ColorPacket{1, {{1, 2, 3}, {4, 5, 6}}, std::nullopt}, ColorPacket{3, {{7, 8, 9}}, std::nullopt}}),
       {{1, 0x010203}, {2, 0x040506}, {6, 0x070809}}},
      {"COLOR_256 components are whole bytes", Color256({ColorPacket{0, {{0xFF, 0x80, 0x01}}, std::nullopt}}),
       {{0, 0xFF8001}}},
      {"COLOR_64 63, 32, 1 give 252, 128, 4", Color64({ColorPacket{0, {{63, 32, 1}}, std::nullopt}}),
       {{0, 0xFC8004}}},
      {"COLOR_64 components above 63 stay in their own byte",
       Color64({ColorPacket{4, {{255, 64, 129}, {65, 200, 0}}, std::nullopt}}),
       {{4, 0xFC0004}, {5, 0x042000}}},
      {"COLOR_64 count byte 0 sets all 256 entries", Color64({ColorPacket{0, Colours(256), std::nullopt}}),
       [&] {
         std::map<int, uint32_t> m;
         for (int i = 0; i < 256; ++i) {
           const Rgb& c = all[i];
           // The mask comes before the shift, so a product above 255 cannot spill into the
           // neighbouring component. Entry 100 is (100, 101, 155) and gives 400, 404 and 620, cut
           // to 0x90, 0x94 and 0x6C.
           m[i] = uint32_t(c.r * 4 & 0xFF) << 16 | uint32_t(c.g * 4 & 0xFF) << 8 | (c.b * 4 & 0xFF);
         }
         return m;
       }()},
      {"the running index reaching 256 ends the subchunk; it does not wrap to 0",
       Color256({ColorPacket{254, Colours(4), std::nullopt}, ColorPacket{0, {{9, 9, 9}}, std::nullopt}}),
       {{254, Entry(Colours(4)[0])}, {255, Entry(Colours(4)[1])}}},
      {"a skip past entry 255 writes nothing",
       Color256({ColorPacket{200, {{1, 1, 1}}, std::nullopt}, ColorPacket{100, {{2, 2, 2}}, std::nullopt}}),
       {{200, 0x010101}}},
      {"a packet whose colours pass the body's end ends the subchunk",
       // packet 2 claims 10 colours and holds 2 bytes
       Subchunk{flicwriter::kColor256, {2, 0, 3, 1, 1, 1, 1, 5, 10, 2, 2}, std::nullopt}, {{3, 0x010101}}},
      {"a size field shorter than the colour data ends the subchunk there", sizeBelowData, {}},
  };

  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame8 frame = DecodeSubchunks({RampColours(), c.colours});
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.palette, PaletteWith(c.set, RampPalette()));
    // Colour subchunks draw nothing, so the canvas must still be all zero.
    EXPECT_EQ(frame.pixels, Bytes(kWidth * kHeight, 0));
  }
}

// The subchunk that meets the palette's end stops; the walk goes on.
TEST_F(FrameTest, ColourSubchunkEndedAtEntry256LeavesTheWalkGoing) {
  // Two of the three colours fall past entry 255 and are dropped. The second subchunk counts from
  // 0 again, so its skip of 7 means entry 7.
  Frame8 frame = DecodeSubchunks({Color256({ColorPacket{255, Colours(3), std::nullopt}}),
                                  Color256({ColorPacket{7, {{7, 7, 7}}, std::nullopt}})});
  EXPECT_EQ(frame.palette, PaletteWith({{255, Entry(Colours(3)[0])}, {7, 0x070707}}));
}

// A packet running past entry 255 writes nothing beyond the palette: the
// palette copy of the 8-bit frame before it, which the handle keeps right
// after the working palette, stays that frame's through a 32-bit frame.
TEST_F(FrameTest, ColoursPastEntry255WriteNothingBeyondThePalette) {
  for (bool sixBit : {false, true}) {
    SCOPED_TRACE(sixBit ? "COLOR_64" : "COLOR_256");
    std::vector<ColorPacket> packets = {ColorPacket{254, Colours(4), std::nullopt}};
    Subchunk pastTheEnd = sixBit ? Color64(packets) : Color256(packets);
    FlicFile file = Animation(kWidth, kHeight, {flicwriter::Frame({RampColours()}), flicwriter::Frame({pastTheEnd})});
    bv::AnimHandle* anim = Open(file);
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(Fetch8(anim, 0).delivered);
    ASSERT_TRUE(Fetch32(anim, 1).delivered);
    EXPECT_EQ(std::vector<uint32_t>(anim->framePalette, anim->framePalette + 256), RampPalette());
    api->CloseAnim(anim);
  }
}

}  // namespace
}  // namespace flictest
