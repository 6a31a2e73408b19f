// The files built to cost a careless decoder far more than their size, on
// the module as shipped: each of their subchunks holds too little data to
// draw anything (the first BYTE_RUN reads on through line records' first
// bytes and ends the walk), and the BLACK files end with a BLACK, so every
// frame comes out all zero. (plugin_work_tests counts what they cost.)
#include <algorithm>

#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::AmplificationFile;
using flicwriter::AmplificationKind;

TEST_F(FrameTest, AmplificationFilesDecodeToAnEmptyCanvas) {
  host.SetLogging(false);
  struct AmplificationCase {
    const char* name;
    AmplificationKind kind;
  };
  const AmplificationCase cases[] = {
      {"BYTE_RUN flood", AmplificationKind::kByteRunFlood},
      {"DELTA_FLC flood", AmplificationKind::kDeltaFlcFlood},
      {"BLACK flood", AmplificationKind::kBlackFlood},
      {"BLACK alternating with one-pixel writes", AmplificationKind::kBlackAndPixels},
  };
  for (const AmplificationCase& c : cases) {
    SCOPED_TRACE(c.name);
    bv::AnimHandle* anim = Open(AmplificationFile(c.kind));
    ASSERT_NE(anim, nullptr);
    Frame8 frame = Fetch8(anim, 0);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(frame.pixels.size(), 1024u * 1024u);
    EXPECT_EQ(std::count(frame.pixels.begin(), frame.pixels.end(), 0), 1024 * 1024) << "pixels left zero";
    api->CloseAnim(anim);
  }
}

}  // namespace
}  // namespace flictest
