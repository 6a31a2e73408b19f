// Runs of every short length at even and odd columns (DELTA_FLC packets
// start at the column itself): each writes exactly its own bytes, copies keep
// their order and a repeated word keeps its byte order, also where the
// canvas end cuts a run.
#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::DeltaFlcRaw;
using flicwriter::DeltaFliRaw;
using flicwriter::FliLine;
using flicwriter::Line;
using flicwriter::Packet;

constexpr int kRunWidth = 160;  // a row holds the longest run from any start column tried
constexpr int kRunHeight = 2;
const Bytes kBackground = Pattern(kRunWidth * kRunHeight, 0x20);

const int kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 66, 127};
const int kColumns[] = {0, 1, 2, 3, 5};

struct RunCase {
  std::string name;
  Subchunk delta;
  size_t at;       // first canvas byte written
  Bytes written;   // the bytes expected from there on
};

Bytes Repeated(const Bytes& unit, size_t bytes) {
  Bytes out;
  while (out.size() < bytes) out.push_back(unit[out.size() % unit.size()]);
  return out;
}

// Copies and repeats of `length` units at `column` of line 1.
std::vector<RunCase> CasesAt(int length, int column) {
  std::string where = " of " + std::to_string(length) + " at column " + std::to_string(column);
  size_t at = kRunWidth + column;
  uint8_t skip = static_cast<uint8_t>(column);
  Bytes bytes = Pattern(length, 0x80);
  Bytes words = Pattern(2 * length, 0x80);
  std::vector<RunCase> cases = {
      {"DELTA_FLI copy" + where, DeltaFliRaw(1, {FliLine{{Packet{skip, length, bytes}}}}), at, bytes},
      {"DELTA_FLI repeat" + where, DeltaFliRaw(1, {FliLine{{Packet{skip, -length, {0x99}}}}}), at,
       Bytes(length, 0x99)},
  };
  if (length <= 64) {
    cases.push_back({"DELTA_FLC copy" + where,
                     DeltaFlcRaw({Line({}), Line({Packet{skip, length, words}})}), at, words});
    cases.push_back({"DELTA_FLC repeat" + where,
                     DeltaFlcRaw({Line({}), Line({Packet{skip, -length, {0xA1, 0xB2}}})}), at,
                     Repeated({0xA1, 0xB2}, 2 * length)});
  }
  return cases;
}

void ExpectRun(FrameTest& test, const RunCase& c, Frame8 (FrameTest::*decode)(const FlicFile&, int)) {
  SCOPED_TRACE(c.name);
  Chunk frame = flicwriter::Frame({flicwriter::FliCopy(kBackground), c.delta});
  Frame8 delivered = (test.*decode)(Animation(kRunWidth, kRunHeight, {frame}), 0);
  ASSERT_TRUE(delivered.delivered);
  EXPECT_EQ(delivered.pixels, With(kBackground, c.at, c.written));
}

class ShortRunTest : public FrameTest {
 public:
  using FrameTest::Decode;
};

TEST_F(ShortRunTest, EveryLengthWritesExactlyItsBytes) {
  for (int length : kLengths) {
    for (int column : kColumns) {
      for (const RunCase& c : CasesAt(length, column)) ExpectRun(*this, c, &ShortRunTest::Decode);
    }
  }
}

// A repeated word cut at the canvas end after an odd number of bytes ends
// with the word's first byte.
TEST_F(ShortRunTest, RunsCutAtTheCanvasEnd) {
  size_t lastRow = kRunWidth;
  for (int left : {1, 2, 3, 4, 5, 7, 9}) {
    uint8_t skip = static_cast<uint8_t>(kRunWidth - left);
    size_t at = lastRow + skip;
    std::vector<RunCase> cases = {
        {"DELTA_FLC repeat, " + std::to_string(left) + " bytes left",
         DeltaFlcRaw({Line({}), Line({Packet{skip, -8, {0xA1, 0xB2}}})}), at, Repeated({0xA1, 0xB2}, left)},
        {"DELTA_FLC copy, " + std::to_string(left) + " bytes left",
         DeltaFlcRaw({Line({}), Line({Packet{skip, 8, Pattern(16, 0x80)}})}), at, Pattern(left, 0x80)},
        {"DELTA_FLI repeat, " + std::to_string(left) + " bytes left",
         DeltaFliRaw(1, {FliLine{{Packet{skip, -20, {0x99}}}}}), at, Bytes(left, 0x99)},
        {"DELTA_FLI copy, " + std::to_string(left) + " bytes left",
         DeltaFliRaw(1, {FliLine{{Packet{skip, 20, Pattern(20, 0x80)}}}}), at, Pattern(left, 0x80)},
    };
    for (const RunCase& c : cases) ExpectRun(*this, c, &ShortRunTest::Decode);
  }
}

}  // namespace
}  // namespace flictest
