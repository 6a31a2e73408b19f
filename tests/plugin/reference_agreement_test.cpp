// The plug-in against the reference decoder (tests/reference), which decodes
// by the same rules a byte at a time and shares no code with it: every frame
// of every sample, golden fixture and hostile file, in both output forms.
#include <string>

#include "frame_fixture.h"
#include "golden.h"
#include "hostile_files.h"
#include "reference_decoder.h"
#include "samples.h"

namespace flictest {
namespace {

using flicref::ReferenceDecoder;

constexpr size_t kLargestColourFrame = size_t{64} << 20;

// Where two frames first differ, and how many pixels do.
template <typename Pixel>
testing::AssertionResult SamePixels(const std::vector<Pixel>& delivered, const std::vector<Pixel>& expected) {
  if (delivered == expected) return testing::AssertionSuccess();
  if (delivered.size() != expected.size()) return testing::AssertionFailure() << "the frame has another size";
  size_t first = 0, differing = 0;
  for (size_t i = delivered.size(); i-- > 0;) {
    if (delivered[i] != expected[i]) {
      first = i;
      ++differing;
    }
  }
  return testing::AssertionFailure() << differing << " pixels differ, the first at " << first << ": "
                                     << uint32_t{delivered[first]} << " instead of " << uint32_t{expected[first]};
}

class ReferenceAgreementTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    host.SetLogging(false);
  }

  // Opens the file on two handles and plays it in order on both, 8-bit frames
  // on one and 32-bit frames on the other; each frame must be the reference
  // decoder's. Stops at the first frame that differs.
  void ExpectAgrees(const Bytes& file) {
    ReferenceDecoder reference(file);
    bv::AnimHandle* eight = Open(file);
    bv::AnimHandle* colour = Open(file);
    EXPECT_EQ(eight != nullptr, reference.opens()) << "opened by one and refused by the other";
    if (eight != nullptr && reference.opens()) PlayBoth(eight, colour, reference);
    for (bv::AnimHandle* anim : {eight, colour}) {
      if (anim != nullptr) api->CloseAnim(anim);
    }
  }

  void ExpectAgrees(const std::string& path) {
    SCOPED_TRACE(path);
    Bytes file = ReadFileBytes(path);
    ASSERT_FALSE(file.empty()) << "cannot read " << path;
    ExpectAgrees(file);
  }

 private:
  void PlayBoth(bv::AnimHandle* eight, bv::AnimHandle* colour, ReferenceDecoder& reference) {
    ASSERT_EQ(static_cast<uint32_t>(eight->frameCount), reference.frameCount());
    for (int32_t i = 0; i < eight->frameCount; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i);
      const flicref::Picture& expected = reference.Next();
      Frame8 frame = Fetch8(eight, i);
      ASSERT_TRUE(frame.delivered);
      ASSERT_TRUE(SamePixels(frame.pixels, expected.pixels)) << "8-bit indices";
      ASSERT_TRUE(SamePixels(frame.palette, expected.palette)) << "palette";
      Frame32 colours = Fetch32(colour, i);
      if (!colours.delivered && expected.pixels.size() * 4 > kLargestColourFrame) continue;  // a host may refuse it
      ASSERT_TRUE(colours.delivered);
      ASSERT_TRUE(SamePixels(colours.pixels, flicref::ReferenceFrame{expected.pixels, expected.palette}.Colours()))
          << "32-bit colours";
    }
  }
};

TEST_F(ReferenceAgreementTest, SampleFiles) {
  SKIP_WITHOUT_SAMPLES();
  for (const std::string& name : FilesIn(SamplesDir())) ExpectAgrees(Sample(name));
  std::vector<std::string> malformed = FilesIn(Sample("malformed"));
  ASSERT_FALSE(malformed.empty());
  for (const std::string& name : malformed) ExpectAgrees(Sample("malformed/" + name));
}

// a.fli with frame 0's BYTE_RUN two bytes short (the overread case) and with
// chunk 10 claiming far more than the file holds.
TEST_F(ReferenceAgreementTest, SampleFilesDamaged) {
  SKIP_WITHOUT_SAMPLES();
  Bytes a = ReadFileBytes(Sample("a.fli"));
  ASSERT_GT(a.size(), 1000u);
  Bytes shortRun = a;
  shortRun[922] = 0x90;
  ExpectAgrees(shortRun);
  Bytes pastEnd = a;
  size_t offset = 128;
  for (int chunk = 0; chunk < 10; ++chunk) {
    offset += pastEnd[offset] | pastEnd[offset + 1] << 8 | pastEnd[offset + 2] << 16 | size_t{pastEnd[offset + 3]} << 24;
  }
  pastEnd[offset] = 0;
  pastEnd[offset + 1] = 0;
  pastEnd[offset + 2] = 0xF0;
  pastEnd[offset + 3] = 0;
  ExpectAgrees(pastEnd);
}

TEST_F(ReferenceAgreementTest, GoldenFixtures) {
  std::vector<std::string> names = FilesIn(GOLDEN_FIXTURE_DIR);
  ASSERT_GE(names.size(), 6u);
  for (const std::string& name : names) ExpectAgrees(std::string(GOLDEN_FIXTURE_DIR) + "/" + name);
}

TEST_F(ReferenceAgreementTest, GeneratedHostileChunks) {
  for (const HostileCase& c : GeneratedHostileCases()) {
    SCOPED_TRACE(c.name);
    ExpectAgrees(c.file);
  }
}

TEST_F(ReferenceAgreementTest, AmplificationAndHugeChunkFiles) {
  using flicwriter::AmplificationKind;
  for (AmplificationKind kind : {AmplificationKind::kByteRunFlood, AmplificationKind::kDeltaFlcFlood,
                                 AmplificationKind::kBlackFlood, AmplificationKind::kBlackAndPixels}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ExpectAgrees(flicwriter::AmplificationFile(kind, 256, 256));
  }
  for (int32_t size : {0x7FFFFFF0, 0x7FFFFFFF, 0x00F00000, 1000}) {
    SCOPED_TRACE(size);
    ExpectAgrees(flicwriter::HugeChunkFile(size));
  }
}

// The file with every subchunk kind cut at every length, and each of its
// bytes after the header damaged in turn.
TEST_F(ReferenceAgreementTest, EveryCutAndEveryDamagedByte) {
  const Bytes whole = AllKinds().Serialize();
  for (size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "cut at " << length);
    ExpectAgrees(flicwriter::Truncate(whole, length));
  }
  for (size_t at = 128; at < whole.size(); ++at) {
    for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int{value});
      Bytes damaged = whole;
      damaged[at] = value;
      ExpectAgrees(damaged);
    }
  }
}

// A file several times the host's read-ahead, cut all through it, and with
// each chunk in turn claiming far more than the file holds.
TEST_F(ReferenceAgreementTest, NoiseCutAndPastTheEnd) {
  const FlicFile noiseFile = Noise(16);
  const Bytes noise = noiseFile.Serialize();
  for (size_t length = 0; length <= noise.size(); length += 97) {
    SCOPED_TRACE(testing::Message() << "cut at " << length);
    ExpectAgrees(flicwriter::Truncate(noise, length));
  }
  for (size_t chunk = 0; chunk < noiseFile.chunks.size(); ++chunk) {
    SCOPED_TRACE(testing::Message() << "chunk " << chunk << " past the end");
    FlicFile damaged = noiseFile;
    damaged.chunks[chunk].sizeField = 0x00F00000;
    ExpectAgrees(damaged.Serialize());
  }
}

}  // namespace
}  // namespace flictest
