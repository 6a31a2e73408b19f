// One chunk per frame step: chunks that are passed over whole, and a body
// that the file ends inside of.
#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::Black;
using flicwriter::FliCopy;
using flicwriter::RawChunk;

const Bytes kBefore = Pattern(kWidth * kHeight);

// A frame-chunk body of n bytes that would clear the canvas if applied.
Bytes BlackBody(size_t n) {
  Bytes body = flicwriter::Frame({Black(), Black()}).Body();
  body.resize(n, 0);
  return body;
}

Chunk CountZero() {
  Chunk chunk = flicwriter::Frame({Black()});
  chunk.countField = 0;
  chunk.trailing = Bytes(7, 0xFF);
  return chunk;
}

Chunk ShortFrame(size_t bodySize) { return RawChunk(flicwriter::kFrameType, BlackBody(bodySize)); }

// Chunk 1 stands between a picture and a change of it: its frame repeats
// frame 0, and the file ends up right after it, where chunk 2 is read.
TEST_F(FrameTest, ChunksPassedOverLeaveCanvasAndPaletteAndEndAtTheNextChunk) {
  struct PassCase {
    const char* name;
    Chunk chunk;
  };
  const std::vector<PassCase> cases = {
      {"a non-frame chunk of size 6", RawChunk(0x1234, {})},
      {"a non-frame chunk of size 7", RawChunk(0xF1FB, BlackBody(1))},
      {"a non-frame chunk of size 100", RawChunk(0x00FA, BlackBody(94))},
      {"a prefix chunk", flicwriter::PrefixChunk(BlackBody(40))},
      {"a frame chunk with an empty body", ShortFrame(0)},
      {"a frame chunk whose body is shorter than its preamble", ShortFrame(9)},
      {"a frame chunk with a count of 0 and subchunks after it", CountZero()},
  };
  Chunk picture = flicwriter::Frame({FliCopy(kBefore), PaletteMarker()});
  Chunk change = flicwriter::Frame({FliCopy(Pattern(4, 0x90))});
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    bv::AnimHandle* anim = Open(Animation(kWidth, kHeight, {picture, c.chunk, change, change}));
    ASSERT_NE(anim, nullptr);
    Frame8 first = Fetch8(anim, 0);
    Frame8 passed = Fetch8(anim, 1);
    EXPECT_EQ(host.Position(anim->file), static_cast<bv::Word>(128 + picture.Serialize().size() +
                                                                 c.chunk.Serialize().size()));
    Frame8 changed = Fetch8(anim, 2);
    api->CloseAnim(anim);

    EXPECT_EQ(passed.pixels, first.pixels);
    EXPECT_EQ(passed.palette, first.palette);
    EXPECT_EQ(changed.pixels, With(kBefore, 0, Pattern(4, 0x90)));
    EXPECT_EQ(changed.palette, PaletteWith({{255, kMarkerColour}}));
  }
}

// Frame chunk 1 loses its last 4 data bytes. They read as zeros, also when
// the chunk buffer last held frame 0's bytes there, so the frame is the same
// at every visit, whatever the host's read answers.
TEST_F(FrameTest, BodyCutByTheEndOfTheFileReadsAsZeros) {
  FlicFile file = Animation(kWidth, kHeight, {flicwriter::Frame({FliCopy(kBefore)}),
                                              flicwriter::Frame({FliCopy(Pattern(32, 0x90))})});
  Bytes bytes = file.Serialize();
  Bytes expected = Pattern(32, 0x90);
  std::fill(expected.end() - 4, expected.end(), 0);
  using testhost::ReadAnswer;
  for (ReadAnswer read : {ReadAnswer::kByteCount, ReadAnswer::kBlocks, ReadAnswer::kZero, ReadAnswer::kMinusOne,
                          ReadAnswer::kGarbage}) {
    testhost::HostAnswers answers;
    answers.read = read;
    SCOPED_TRACE(testhost::Describe(answers));
    host.SetAnswers(answers);
    bv::AnimHandle* anim = Open(flicwriter::Truncate(bytes, bytes.size() - 4));
    ASSERT_NE(anim, nullptr);
    for (int index : {1, 0, 1, 1}) {
      SCOPED_TRACE(index);
      Frame8 frame = Fetch8(anim, index);
      EXPECT_EQ(frame.pixels, index == 1 ? expected : kBefore);
    }
    api->CloseAnim(anim);
  }
}

}  // namespace
}  // namespace flictest
