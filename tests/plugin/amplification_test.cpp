// The files built to cost a careless decoder far more than their size, on
// the module as shipped. Each BYTE_RUN or DELTA_FLC of the floods holds too
// little data for its counts, so the first one reads on through the rest of
// the body and ends the walk: the frame is the one of that subchunk alone.
// The BLACK files end with a BLACK, so their frames come out all zero.
// (plugin_work_tests counts what they cost.)
#include <algorithm>

#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::AmplificationFile;
using flicwriter::AmplificationKind;

// The same file with the frame's subchunk count set to 1.
Bytes FirstSubchunkOnly(Bytes file) {
  const size_t countAt = flicwriter::kHeaderSize + flicwriter::kChunkHeaderSize;
  file.at(countAt) = 1;
  file.at(countAt + 1) = 0;
  return file;
}

class AmplificationTest : public FrameTest {
 protected:
  Frame8 Frame0(const Bytes& file) {
    bv::AnimHandle* anim = Open(file);
    EXPECT_NE(anim, nullptr);
    if (anim == nullptr) return Frame8{};
    Frame8 frame = Fetch8(anim, 0);
    api->CloseAnim(anim);
    return frame;
  }
};

TEST_F(AmplificationTest, AmplificationFilesDecodeAsTheInOrderWalkDoes) {
  host.SetLogging(false);
  struct AmplificationCase {
    const char* name;
    AmplificationKind kind;
    bool endsBlack;
  };
  const AmplificationCase cases[] = {
      {"BYTE_RUN flood", AmplificationKind::kByteRunFlood, false},
      {"DELTA_FLC flood", AmplificationKind::kDeltaFlcFlood, false},
      {"BLACK flood", AmplificationKind::kBlackFlood, true},
      {"BLACK alternating with one-pixel writes", AmplificationKind::kBlackAndPixels, true},
  };
  for (const AmplificationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = AmplificationFile(c.kind);
    Bytes expected(1024 * 1024, 0);
    if (!c.endsBlack) {
      Frame8 first = Frame0(FirstSubchunkOnly(file));
      ASSERT_TRUE(first.delivered);
      expected = first.pixels;
      EXPECT_NE(std::count(expected.begin(), expected.end(), 0), 1024 * 1024) << "the first subchunk draws";
    }
    Frame8 frame = Frame0(file);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels, expected);
  }
}

}  // namespace
}  // namespace flictest
