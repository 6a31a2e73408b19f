// Real and writer-made files against an independent decoder: every frame's
// index plane and palette match the golden hashes taken from ffmpeg.
#include <cctype>
#include <ostream>
#include <string>

#include "frame_fixture.h"
#include "golden.h"
#include "samples.h"

namespace flictest {
namespace {

struct GoldenSource {
  std::string name;
  bool writerMade;  // built with the golden data, else one of the samples
};

void PrintTo(const GoldenSource& source, std::ostream* out) { *out << source.name; }

std::vector<GoldenSource> Sources() {
  std::vector<GoldenSource> sources;
  for (const char* name : {"a.fli", "hopper.fli", "hopper_palette_chunk_second.fli", "crash-5762152299364352.fli"}) {
    sources.push_back({name, false});
  }
  for (const char* name : {"writer-all-kinds.flc", "writer-colors.fli", "writer-non-frame-chunks.flc",
                           "writer-empty-prefix.fli", "writer-short-last.flc", "writer-short-last.fli"}) {
    sources.push_back({name, true});
  }
  return sources;
}

uint64_t ColourHash(const std::vector<uint32_t>& pixels) { return golden::Fnv1a64(pixels.data(), pixels.size() * 4); }

std::vector<uint32_t> Expand(const Frame8& frame) {
  std::vector<uint32_t> pixels;
  pixels.reserve(frame.pixels.size());
  for (uint8_t index : frame.pixels) pixels.push_back(frame.palette[index]);
  return pixels;
}

// Every way the host may answer FRead and Seek, and each read answer with
// seeks past the end as on AROS (failing, or reading other bytes as far as
// the file's blocks reach on FFS); FGetC gives -1 at the end.
std::vector<testhost::HostAnswers> EveryReadAndSeekAnswer() {
  using testhost::ReadAnswer;
  using testhost::SeekAnswer;
  std::vector<testhost::HostAnswers> all;
  for (ReadAnswer read : {ReadAnswer::kByteCount, ReadAnswer::kBlocks, ReadAnswer::kZero, ReadAnswer::kMinusOne,
                          ReadAnswer::kGarbage}) {
    for (SeekAnswer seek : {SeekAnswer::kOldPosition, SeekAnswer::kZero, SeekAnswer::kMinusOne, SeekAnswer::kGarbage}) {
      all.push_back({read, seek, testhost::EndOfFileByte::kMinusOne});
    }
    for (testhost::SeekReach reach : {testhost::SeekReach::kWithinTheFile, testhost::SeekReach::kFileBlocks}) {
      all.push_back({read, SeekAnswer::kOldPosition, testhost::EndOfFileByte::kMinusOne, reach});
    }
  }
  return all;
}

class SampleTest : public FrameTest, public testing::WithParamInterface<GoldenSource> {
 protected:
  // Frames are played in order, as 8-bit and then, looping on, as 32-bit
  // frames, which must be the 8-bit ones looked up through their palettes.
  void ExpectGoldenFrames(const Bytes& bytes, const std::vector<golden::GoldenFrame>& expected) {
    bv::AnimHandle* anim = Open(bytes, GetParam().name);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(static_cast<size_t>(anim->frameCount), expected.size());
    std::vector<uint64_t> colourHashes;
    for (const golden::GoldenFrame& want : expected) {
      SCOPED_TRACE(testing::Message() << "frame " << want.frame);
      Frame8 frame = Fetch8(anim, want.frame);
      ASSERT_TRUE(frame.delivered);
      EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size()), want.indexHash);
      if (want.paletteHash) EXPECT_EQ(golden::PaletteHash(frame.palette.data()), *want.paletteHash);
      colourHashes.push_back(ColourHash(Expand(frame)));
    }
    for (const golden::GoldenFrame& want : expected) {
      Frame32 frame = Fetch32(anim, want.frame);
      ASSERT_TRUE(frame.delivered);
      EXPECT_EQ(ColourHash(frame.pixels), colourHashes[want.frame]) << "32-bit frame " << want.frame;
    }
    api->CloseAnim(anim);
  }
};

// The same frames whatever the host's FRead and Seek answer and wherever a
// seek past the end leaves the file.
TEST_P(SampleTest, EveryFrameMatchesTheIndependentDecoder) {
  const GoldenSource& source = GetParam();
  if (!source.writerMade) SKIP_WITHOUT_SAMPLES();
  std::string goldenPath = std::string(GOLDEN_DIR) + "/" + source.name + ".golden";
  std::vector<golden::GoldenFrame> expected = golden::LoadGolden(goldenPath);
  ASSERT_FALSE(expected.empty()) << goldenPath;
  std::string path = source.writerMade ? std::string(GOLDEN_FIXTURE_DIR) + "/" + source.name : Sample(source.name);
  Bytes bytes = ReadFileBytes(path);
  ASSERT_FALSE(bytes.empty()) << path;
  if (auto hash = golden::SourceHash(goldenPath)) {
    ASSERT_EQ(*hash, golden::Fnv1a64(bytes.data(), bytes.size())) << "not the file the golden data describes";
  }

  host.SetLogging(false);
  for (const testhost::HostAnswers& answers : EveryReadAndSeekAnswer()) {
    SCOPED_TRACE(testhost::Describe(answers));
    host.SetAnswers(answers);
    ExpectGoldenFrames(bytes, expected);
    if (HasFatalFailure()) return;
  }
}

// a.fli with frame 0's BYTE_RUN size field 2 bytes short (0x1492 at offset
// 922 made 0x1490): the value of its last run lies past the size and is
// read there, so every frame is still a.fli's.
TEST_F(FrameTest, AFliWithItsByteRunSizeTwoBytesShortPlaysAsAFli) {
  SKIP_WITHOUT_SAMPLES();
  std::string goldenPath = std::string(GOLDEN_DIR) + "/a.fli.golden";
  std::vector<golden::GoldenFrame> expected = golden::LoadGolden(goldenPath);
  Bytes bytes = ReadFileBytes(Sample("a.fli"));
  ASSERT_EQ(golden::SourceHash(goldenPath), golden::Fnv1a64(bytes.data(), bytes.size()));
  ASSERT_EQ(bytes.at(922), 0x92);
  ASSERT_EQ(bytes.at(923), 0x14);
  bytes[922] = 0x90;
  host.SetLogging(false);
  bv::AnimHandle* anim = Open(bytes, "a.fli");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(static_cast<size_t>(anim->frameCount), expected.size());
  for (const golden::GoldenFrame& want : expected) {
    Frame8 frame = Fetch8(anim, want.frame);
    ASSERT_TRUE(frame.delivered);
    EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size()), want.indexHash) << "frame " << want.frame;
    if (want.paletteHash) EXPECT_EQ(golden::PaletteHash(frame.palette.data()), *want.paletteHash);
  }
  api->CloseAnim(anim);
}

INSTANTIATE_TEST_SUITE_P(Files, SampleTest, testing::ValuesIn(Sources()),
                         [](const testing::TestParamInfo<GoldenSource>& info) {
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace flictest
