// The work of decoding a frame stays within a small multiple of the frame's
// body size plus its canvas size, on files built to cost a careless decoder
// far more. The metered builds count every read and write through the
// cursor types, so the bound is a count of byte operations, not a time.
#include <optional>
#include <string>
#include <vector>

#include "frame_fixture.h"

namespace flictest {
namespace {

using namespace flicwriter;

// What a sound frame may cost per byte of body and canvas: a run of 127
// bytes (BYTE_RUN) or 127 words (DELTA_FLC) from two or four bytes of data
// counts 66 units per data byte with its calls, and 2.5 more where the walk
// has first decoded it without drawing (passed over towards a BLACK that a
// subchunk reading past its size then keeps the walk from reaching); the
// walk reads each subchunk header up to three times (8 units per 6 bytes
// each time), a subchunk's reads past its own size end the walk, and the
// canvas may be cleared once.
constexpr uint64_t kWorkPerByte = 72;

uint64_t Bound(uint32_t body, uint64_t canvas) { return kWorkPerByte * (body + canvas); }

uint32_t Le32(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The body size of each chunk from the first one on, frame by frame; the
// files here have sound chunk framing.
std::vector<uint32_t> ChunkBodies(const Bytes& file) {
  std::vector<uint32_t> bodies;
  for (size_t at = kHeaderSize; at + kChunkHeaderSize <= file.size();) {
    uint32_t size = Le32(file, at);
    if (size < kChunkHeaderSize) break;
    bodies.push_back(size - kChunkHeaderSize);
    at += size;
  }
  return bodies;
}

// Two one-pixel writes at opposite ends of the canvas before each BLACK: a
// clear of the span written since the last one would cost the whole canvas
// every time. A pixel drawn after the last BLACK ends the frame.
Bytes BlackAfterBothEnds(uint16_t width, uint16_t height) {
  std::vector<Subchunk> subchunks;
  Subchunk lastPixel = DeltaFlcRaw({SkipLines(height - 1), LastPixel(0x33), Line({})}, 1);
  for (int i = 0; i < 9000; ++i) {
    subchunks.push_back(FliCopy({0x11}));
    subchunks.push_back(lastPixel);
    subchunks.push_back(Black());
  }
  subchunks.push_back(FliCopy({0x11}));
  return Animation(width, height, {Frame(subchunks)}).Serialize();
}

// Whole-canvas BYTE_RUNs of the longest runs before a BLACK, which the walk
// never reaches: the last BYTE_RUN's size field ends at the value of its
// last run, where the BLACK's header stands. So the walk decodes every
// BYTE_RUN without drawing on the way towards the BLACK, and then draws
// them all.
Bytes RunsThenReadPastBeforeBlack(uint16_t width, uint16_t height) {
  Bytes plane(static_cast<size_t>(width) * height, 0x2A);
  std::vector<Subchunk> subchunks(400, ByteRun(width, height, plane));
  plane.assign(plane.size(), 6);  // 06 starts a BLACK header
  Subchunk last = ByteRun(width, height, plane);
  last.sizeField = static_cast<int32_t>(kChunkHeaderSize + last.data.size()) - 1;
  Bytes black = Black().Serialize();
  last.data.insert(last.data.end(), black.begin() + 1, black.end());
  subchunks.push_back(last);
  Chunk frame = Frame(subchunks);
  frame.countField = static_cast<uint16_t>(subchunks.size() + 1);
  return Animation(width, height, {frame}).Serialize();
}

// A sound animation: BYTE_RUN, then DELTA_FLC frames and palette changes.
Bytes MovingBars(int width, int height) {
  flicwriter::Animation animation;
  animation.width = width;
  animation.height = height;
  for (int f = 0; f < 4; ++f) {
    Bytes plane(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>((i % width + f * 3) / 8);
    animation.frames.push_back(plane);
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i * (f + 1) * 0x010203) & 0xFFFFFF;
    animation.palettes.push_back(palette);
  }
  return EncodeAnimation(animation).Serialize();
}

class WorkBoundTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(plugin.work(), nullptr) << "this build does not count the decoder's work";
    host.SetLogging(false);
  }

  uint64_t Work() const { return plugin.work()->read + plugin.work()->written; }
};

TEST_F(WorkBoundTest, EveryFrameCostsAtMostAMultipleOfItsBodyAndCanvas) {
  struct WorkCase {
    std::string name;
    Bytes file;
  };
  const std::vector<WorkCase> cases = {
      {"20,000 BYTE_RUN subchunks of size 7", AmplificationFile(AmplificationKind::kByteRunFlood)},
      {"16,000 DELTA_FLC subchunks of size 9", AmplificationFile(AmplificationKind::kDeltaFlcFlood)},
      {"43,665 BLACK subchunks", AmplificationFile(AmplificationKind::kBlackFlood)},
      {"BLACK alternating with one-pixel writes", AmplificationFile(AmplificationKind::kBlackAndPixels)},
      {"BLACK after one-pixel writes at both canvas ends", BlackAfterBothEnds(1024, 1024)},
      {"BYTE_RUN flood on a one-pixel-wide canvas", AmplificationFile(AmplificationKind::kByteRunFlood, 1, 65535)},
      {"BYTE_RUNs drawn once the walk ends before the last BLACK", RunsThenReadPastBeforeBlack(1024, 16)},
      {"a sound animation", MovingBars(320, 200)},
  };
  for (const WorkCase& c : cases) {
    SCOPED_TRACE(c.name);
    bv::AnimHandle* anim = Open(c.file);
    ASSERT_NE(anim, nullptr);
    const uint64_t canvas = static_cast<uint64_t>(anim->width) * anim->height;
    const std::vector<uint32_t> bodies = ChunkBodies(c.file);
    ASSERT_EQ(bodies.size(), static_cast<size_t>(anim->frameCount));
    for (size_t i = 0; i < bodies.size(); ++i) {
      uint64_t before = Work();
      EXPECT_TRUE(Fetch8(anim, static_cast<int32_t>(i)).delivered);
      uint64_t work = Work() - before;
      EXPECT_LE(work, Bound(bodies[i], canvas)) << "frame " << i << ": body " << bodies[i] << ", canvas " << canvas;
    }
    api->CloseAnim(anim);
  }
}

// A body cut short by the end of the file claims zeros it does not hold:
// a frame costs what the file holds of the body and the canvas, plus the
// walk over zero subchunk headers up to the subchunk count, however many
// bytes the chunk claims.
TEST_F(WorkBoundTest, ACutBodyCostsWhatTheFileHoldsOfIt) {
  static constexpr int32_t kClaimed = 1000000000;
  constexpr uint64_t kZeroHeaders = 65535 * 16;  // two walks, a size and a type each
  auto claiming = [](std::vector<Subchunk> subchunks, std::optional<uint16_t> count = std::nullopt) {
    subchunks.back().sizeField = kClaimed - 100;  // the last one runs into the zeros (BLACK: 6 bytes on)
    Chunk frame = Frame(std::move(subchunks));
    frame.countField = count;
    frame.sizeField = kClaimed;
    return Animation(320, 200, {frame}).Serialize();
  };
  struct WorkCase {
    std::string name;
    Bytes file;
  };
  const std::vector<WorkCase> cases = {
      {"BYTE_RUN", claiming({ByteRunRaw({})})},
      {"BYTE_RUN cut in a line", claiming({ByteRunRaw({0, 3, 1, 0x80})})},
      {"FLI_COPY", claiming({FliCopy({1, 2, 3})})},
      {"DELTA_FLI of 65535 lines", claiming({DeltaFliRaw(0, {}, 65535)})},
      {"DELTA_FLC of 65535 lines", claiming({DeltaFlcRaw({Line({}, 0x3FFF)}, 65535)})},
      {"COLOR_256 of 65535 packets", claiming({Subchunk{kColor256, {0xFF, 0xFF, 0, 0, 1}, std::nullopt}})},
      {"65535 subchunks, the last ones zeros", claiming({FliCopy({1}), Black()}, 65535)},
  };
  for (const WorkCase& c : cases) {
    SCOPED_TRACE(c.name);
    bv::AnimHandle* anim = Open(c.file);
    ASSERT_NE(anim, nullptr);
    const uint32_t held = static_cast<uint32_t>(c.file.size() - kHeaderSize - kChunkHeaderSize);
    EXPECT_EQ(anim->chunkBufSize, held + 256) << "what the file holds of the body and a pad of zeros";
    uint64_t before = Work();
    EXPECT_TRUE(Fetch8(anim, 0).delivered);
    EXPECT_LE(Work() - before, Bound(held, 320 * 200) + kZeroHeaders);
    api->CloseAnim(anim);
  }
}

}  // namespace
}  // namespace flictest
