// Every subchunk kind at its end: the last packet (run, line record,
// colour packet, copy) ends well before the subchunk's size, exactly at it,
// one or two bytes short of it, or the size ends inside the packet's
// header, or the data end 1 to 3 bytes before it; the counts of lines and
// packets are also one more or one fewer than the data hold; the subchunk is
// followed by more subchunks, or is the last thing in the frame chunk's
// body. Each frame must be the reference decoder's.
//
// The decoder has two ways through a subchunk's data: a quick path for
// packets that lie whole within it (it takes one only while the longest
// packet of the kind would still fit) and a careful one for the last bytes.
// A last packet of the longest form (a BYTE_RUN copy of 128, a DELTA_FLI
// copy of 127 bytes, a DELTA_FLC copy of 127 words) that ends exactly at
// the size goes the quick way; one byte short, the careful way: the table
// meets both paths at their bounds.
#include <functional>
#include <string>

#include "frame_fixture.h"
#include "reference_decoder.h"

namespace flictest {
namespace {

using namespace flicwriter;

constexpr int kCanvasWidth = 300;
constexpr int kCanvasHeight = 3;

// A subchunk whose last packet is `lastPacket` bytes long.
struct Shaped {
  std::string name;
  Subchunk subchunk;
  int lastPacket;
};

Bytes Ramp(size_t n, uint8_t base) { return Pattern(n, base); }

// Forms of the last packet: the longest, a short copy, a repeat.
enum class Last { kLongest, kShortCopy, kRepeat };
const char* Name(Last last) {
  return last == Last::kLongest ? "longest" : last == Last::kShortCopy ? "short copy" : "repeat";
}

// Line 0 filled whole, line 1 from `lead` one-pixel runs on, then the last run.
Shaped ByteRunEndingIn(Last last, int lead) {
  Bytes data = {0, 0x80};
  Append(data, Ramp(128, 0x10));
  Append(data, {kCanvasWidth - 128, 0x21});
  data.push_back(0);
  for (int i = 0; i < lead; ++i) Append(data, {1, uint8_t(0x30 + i)});
  Bytes tail = last == Last::kLongest ? Bytes{0x80} : last == Last::kShortCopy ? Bytes{0xFD} : Bytes{5, 0x66};
  if (last == Last::kLongest) Append(tail, Ramp(128, 0x70));
  if (last == Last::kShortCopy) Append(tail, {0x61, 0x62, 0x63});
  Append(data, tail);
  return {"BYTE_RUN", ByteRunRaw(data), static_cast<int>(tail.size())};
}

Packet LastDeltaPacket(Last last, int unit) {
  if (last == Last::kLongest) return Packet{3, 127, Ramp(127 * unit, 0x70)};
  if (last == Last::kShortCopy) return Packet{3, 2, Ramp(2 * unit, 0x60)};
  return Packet{3, -3, Ramp(unit, 0x66)};
}

int PacketBytes(const Packet& p) { return 2 + static_cast<int>(p.data.size()); }

// Lines 1 and 2: line 2 holds `lead` one-byte packets, then the last one.
// counts: the line count and line 2's packet count moved by `countDelta`.
Shaped DeltaFliEndingIn(Last last, int lead, int countDelta, bool inLines) {
  std::vector<Packet> packets;
  for (int i = 0; i < lead; ++i) packets.push_back(Packet{1, 1, {uint8_t(0x30 + i)}});
  Packet final = LastDeltaPacket(last, 1);
  packets.push_back(final);
  FliLine line2{packets, std::nullopt};
  if (!inLines) line2.countByte = static_cast<uint8_t>(packets.size() + countDelta);
  std::vector<FliLine> lines = {FliLine{{Packet{5, -2, {0x44}}}, std::nullopt}, line2};
  uint16_t lineCount = static_cast<uint16_t>(2 + (inLines ? countDelta : 0));
  return {"DELTA_FLI", DeltaFliRaw(1, lines, lineCount), PacketBytes(final)};
}

// A skip to line 1, line 1 with `lead` one-word packets at odd columns, then the last one.
Shaped DeltaFlcEndingIn(Last last, int lead, int countDelta, bool inLines) {
  std::vector<Packet> packets;
  for (int i = 0; i < lead; ++i) packets.push_back(Packet{1, 1, {uint8_t(0x30 + i), 0x3F}});
  Packet final = LastDeltaPacket(last, 2);
  packets.push_back(final);
  std::optional<uint16_t> countWord;
  if (!inLines) countWord = static_cast<uint16_t>(packets.size() + countDelta);
  std::vector<FlcItem> items = {Line({Packet{1, -1, {0x55, 0x56}}}), Word(0x4000), LastPixel(0x77),
                                Line(packets, countWord)};
  uint16_t lineCount = static_cast<uint16_t>(2 + (inLines ? countDelta : 0));
  return {"DELTA_FLC", DeltaFlcRaw(items, lineCount), PacketBytes(final)};
}

// `lead` one-colour packets, then 256 colours (the longest) or 3.
Shaped ColoursEndingIn(Last last, int lead, int countDelta, bool sixBit) {
  std::vector<ColorPacket> packets;
  for (int i = 0; i < lead; ++i) packets.push_back(ColorPacket{1, {{uint8_t(i), 2, 3}}, std::nullopt});
  size_t colours = last == Last::kLongest ? 256 : 3;
  std::vector<Rgb> rgb;
  for (size_t i = 0; i < colours; ++i) rgb.push_back({uint8_t(i), uint8_t(0x41 + i), uint8_t(0x7F - i)});
  packets.push_back(ColorPacket{last == Last::kLongest ? uint8_t{0} : uint8_t{2}, rgb, std::nullopt});
  Subchunk s = sixBit ? Color64(packets) : Color256(packets);
  uint16_t count = static_cast<uint16_t>(packets.size() + countDelta);
  s.data[0] = static_cast<uint8_t>(count);
  s.data[1] = static_cast<uint8_t>(count >> 8);
  return {sixBit ? "COLOR_64" : "COLOR_256", s, 2 + static_cast<int>(colours) * 3};
}

Shaped FliCopyOf(size_t bytes) { return {"FLI_COPY", FliCopy(Ramp(bytes, 0x50)), static_cast<int>(bytes)}; }

class SubchunkBoundsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    host.SetLogging(false);
  }

  // The subchunk with its size field moved by each offset around its last
  // packet, or with 1 to 3 bytes of padding after its data within its size;
  // after a FLI_COPY of a pattern and followed by a colour marker and bytes
  // of noise, or alone at the end of the body.
  void ExpectEveryEndLikeTheReference(const Shaped& shaped) {
    const int natural = static_cast<int>(6 + shaped.subchunk.data.size());
    const int p = shaped.lastPacket;
    struct End {
      int delta;
      int padding;
    };
    std::vector<End> ends;
    for (int delta : {-p - 1, -p, -p + 1, -p + 2, -2, -1, 0, 1, 2, 3, 40}) ends.push_back({delta, 0});
    for (int padding : {1, 2, 3}) ends.push_back({0, padding});
    for (const End& end : ends) {
      for (bool alone : {false, true}) {
        SCOPED_TRACE(testing::Message() << shaped.name << ", size " << natural << (end.delta >= 0 ? "+" : "")
                                        << end.delta << ", padding " << end.padding
                                        << (alone ? ", last in the body" : ", subchunks after it"));
        Subchunk sized = shaped.subchunk;
        Append(sized.data, Bytes(static_cast<size_t>(end.padding), 0x05));
        sized.sizeField = natural + end.padding + end.delta;
        std::vector<Subchunk> subchunks = {FliCopy(Pattern(kCanvasWidth * kCanvasHeight, 0x80)), sized};
        if (!alone) {
          subchunks.push_back(PaletteMarker());
          subchunks.push_back(Subchunk{0x0042, Pattern(300, 0x01), std::nullopt});
        }
        Bytes file = Animation(kCanvasWidth, kCanvasHeight, {Frame(subchunks), Frame({})}).Serialize();
        ExpectLikeTheReference(file);
      }
    }
  }

 private:
  void ExpectLikeTheReference(const Bytes& file) {
    std::vector<flicref::ReferenceFrame> expected = flicref::DecodeFrames(file);
    bv::AnimHandle* anim = Open(file);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(static_cast<size_t>(anim->frameCount), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      Frame8 frame = Fetch8(anim, static_cast<int32_t>(i));
      EXPECT_EQ(frame.pixels, expected[i].indices) << "frame " << i;
      EXPECT_EQ(frame.palette, expected[i].palette) << "frame " << i;
    }
    api->CloseAnim(anim);
  }
};

TEST_F(SubchunkBoundsTest, ByteRun) {
  for (Last last : {Last::kLongest, Last::kShortCopy, Last::kRepeat}) {
    for (int lead : {0, 1, 70}) {
      SCOPED_TRACE(testing::Message() << Name(last) << ", " << lead << " runs before it");
      ExpectEveryEndLikeTheReference(ByteRunEndingIn(last, lead));
    }
  }
}

// Both delta codings over the same cases: which packet kind comes last, how
// many packets lead to it, and a line or packet count off by one either way.
void ForEveryDeltaEnd(const std::function<void(const Shaped&)>& expect,
                      Shaped (*endingIn)(Last, int, int, bool)) {
  for (Last last : {Last::kLongest, Last::kShortCopy, Last::kRepeat}) {
    for (int lead : {0, 1, 50}) {
      for (int countDelta : {-1, 0, 1}) {
        for (bool inLines : {true, false}) {
          if (countDelta == 0 && !inLines) continue;
          SCOPED_TRACE(testing::Message() << Name(last) << ", " << lead << " packets before it, "
                                          << (inLines ? "line" : "packet") << " count " << countDelta);
          expect(endingIn(last, lead, countDelta, inLines));
        }
      }
    }
  }
}

TEST_F(SubchunkBoundsTest, DeltaFli) {
  ForEveryDeltaEnd([this](const Shaped& shaped) { ExpectEveryEndLikeTheReference(shaped); }, DeltaFliEndingIn);
}

TEST_F(SubchunkBoundsTest, DeltaFlc) {
  ForEveryDeltaEnd([this](const Shaped& shaped) { ExpectEveryEndLikeTheReference(shaped); }, DeltaFlcEndingIn);
}

TEST_F(SubchunkBoundsTest, Colours) {
  for (bool sixBit : {false, true}) {
    for (Last last : {Last::kLongest, Last::kShortCopy}) {
      for (int lead : {0, 1, 3}) {
        for (int countDelta : {-1, 0, 1}) {
          SCOPED_TRACE(testing::Message() << Name(last) << ", " << lead << " packets before it, count " << countDelta);
          ExpectEveryEndLikeTheReference(ColoursEndingIn(last, lead, countDelta, sixBit));
        }
      }
    }
  }
}

TEST_F(SubchunkBoundsTest, FliCopy) {
  for (size_t bytes : {size_t{1}, size_t{50}, size_t{kCanvasWidth * kCanvasHeight}, size_t{1000}}) {
    ExpectEveryEndLikeTheReference(FliCopyOf(bytes));
  }
}

}  // namespace
}  // namespace flictest
