// Damaged and hostile files: each is opened or refused, and each frame is
// delivered or refused, in order and out of order, with no access outside a
// buffer (the sanitizer build reports those), no leak and no hang.
#include <cctype>
#include <climits>
#include <dirent.h>

#include <algorithm>
#include <string>

#include "frame_fixture.h"
#include "hostile_files.h"
#include "samples.h"

namespace flictest {
namespace {

using namespace flicwriter;

// Each test runs under several ways for the host to answer FRead, Seek and
// FGetC at the end of the file, together covering every one of them.
class HostileTest : public FrameTest, public testing::WithParamInterface<testhost::HostAnswers> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    host.SetLogging(false);  // counts only; some files make many calls
    host.SetAnswers(GetParam());
  }

  // Opens the bytes and, when that succeeds, asks for every frame in both
  // forms, then out of order, and closes. Returns whether the file opened.
  bool Exercise(const Bytes& bytes, const std::string& name = "hostile.flc") {
    bv::AnimHandle* anim = Open(bytes, name);
    if (anim == nullptr) return false;
    const int count = anim->frameCount;
    for (int i = 0; i < count; ++i) Fetch8(anim, i);
    for (int i = 0; i < count; ++i) Fetch32(anim, i);
    for (int index : {count - 1, 0, count / 2, -1, INT_MIN, count / 3, count - 1}) Fetch8(anim, index);
    EXPECT_FALSE(Fetch8(anim, count).delivered);
    EXPECT_FALSE(Fetch32(anim, INT_MAX).delivered);
    api->CloseAnim(anim);
    return true;
  }
};

TEST_P(HostileTest, MalformedSampleFiles) {
  SKIP_WITHOUT_SAMPLES();
  std::vector<std::string> names = FilesIn(Sample("malformed"));
  ASSERT_FALSE(names.empty());
  int opened = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string path = Sample("malformed/" + name);
    bv::AnimHandle* anim = api->OpenAnim(path.c_str(), animInfo.get());
    if (anim == nullptr) continue;
    ++opened;
    const int count = anim->frameCount;
    for (int i = 0; i < count; ++i) Fetch8(anim, i);
    for (int i = 0; i < count; ++i) Fetch32(anim, i);
    for (int index : {count - 1, 0, -1}) Fetch8(anim, index);
    EXPECT_FALSE(Fetch8(anim, count).delivered);
    api->CloseAnim(anim);
    EXPECT_TRUE(host.Clean()) << host.Report();
  }
  EXPECT_GT(opened, 0) << "no malformed file got as far as its frames";
}

TEST_P(HostileTest, GeneratedHostileChunks) {
  for (const HostileCase& c : GeneratedHostileCases()) {
    SCOPED_TRACE(c.name);
    Exercise(c.file);
    EXPECT_TRUE(host.Clean()) << host.Report();
  }
}

// Where each chunk's 6-byte header ends and where the chunk ends, from chunk
// 0 after the prefix.
struct ChunkEnds {
  std::vector<size_t> header, whole;
};

ChunkEnds EndsOf(const FlicFile& file) {
  ChunkEnds ends;
  size_t offset = 128 + file.chunks[0].Serialize().size();
  for (size_t i = 1; i < file.chunks.size(); ++i) {
    ends.header.push_back(offset + 6);
    offset += file.chunks[i].Serialize().size();
    ends.whole.push_back(offset);
  }
  return ends;
}

size_t HeldBy(const std::vector<size_t>& ends, size_t length) {
  return static_cast<size_t>(std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= length; }));
}

// Cut at every length, the file plays the chunks whose headers it holds, each
// frame of a chunk it holds whole as in the whole file; a cut in the file
// header or the first chunk header refuses it. A host answering 0 at the end
// may add one chunk made of those zeros, which is no frame chunk.
TEST_P(HostileTest, TruncatedAtEveryLengthPlaysTheFramesBeforeTheCut) {
  FlicFile file = AllKinds();
  Bytes whole = file.Serialize();
  ASSERT_TRUE(Exercise(whole));
  std::vector<Frame8> frames;
  bv::AnimHandle* anim = Open(whole, "whole.flc");
  ASSERT_NE(anim, nullptr);
  for (int i = 0; i < anim->frameCount; ++i) frames.push_back(Fetch8(anim, i));
  api->CloseAnim(anim);
  const ChunkEnds ends = EndsOf(file);
  ASSERT_EQ(frames.size(), ends.header.size());
  const bool zeroAtEnd = GetParam().endOfFile == testhost::EndOfFileByte::kZero;

  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    Bytes cut = Truncate(whole, length);
    size_t held = HeldBy(ends.header, length);
    size_t wholeChunks = HeldBy(ends.whole, length);
    anim = Open(cut, "cut.flc");
    if (length < 128 || (held == 0 && !zeroAtEnd)) EXPECT_EQ(anim, nullptr);
    if (anim == nullptr) continue;
    size_t count = static_cast<size_t>(anim->frameCount);
    if (zeroAtEnd) {
      EXPECT_LE(count, held + 1);
    } else {
      EXPECT_EQ(count, held);
    }
    for (size_t i = 0; i < count; ++i) {
      Frame8 frame = Fetch8(anim, static_cast<int32_t>(i));
      if (i >= wholeChunks) continue;
      EXPECT_EQ(frame.pixels, frames[i].pixels) << "frame " << i;
      EXPECT_EQ(frame.palette, frames[i].palette) << "frame " << i;
    }
    api->CloseAnim(anim);
    Exercise(cut);
  }
  EXPECT_TRUE(host.Clean()) << host.Report();
}

// Each byte after the header, in turn, replaced by 0xFF and by 0x80.
TEST_P(HostileTest, EveryByteOfTheChunksDamaged) {
  Bytes whole = AllKinds().Serialize();
  for (size_t at = 128; at < whole.size(); ++at) {
    for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x80}}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
      Bytes damaged = whole;
      damaged[at] = value;
      Exercise(damaged);
    }
  }
  EXPECT_TRUE(host.Clean()) << host.Report();
}

// Whether a seek past the end goes there or fails and stays, as on AROS,
// every hostile file plays the same frames: the malformed samples, the
// generated cases, the file with every subchunk kind cut at every length
// and damaged at every byte, and a file several times the host's
// read-ahead cut at lengths all through it and with each chunk in turn
// claiming far more than the file holds.
using SeekReachTest = FrameTest;

TEST_F(SeekReachTest, HostileFilesPlayTheSameWhereverASeekPastTheEndLeavesTheFile) {
  host.SetLogging(false);
  for (const HostileCase& c : GeneratedHostileCases()) {
    SCOPED_TRACE(c.name);
    ExpectSameWhereverSeeksReach(c.file);
  }
  const Bytes allKinds = AllKinds().Serialize();
  for (size_t length = 0; length <= allKinds.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "cut at " << length);
    ExpectSameWhereverSeeksReach(Truncate(allKinds, length));
  }
  for (size_t at = 128; at < allKinds.size(); ++at) {
    SCOPED_TRACE(testing::Message() << "byte " << at << " damaged");
    Bytes damaged = allKinds;
    damaged[at] = 0xFF;
    ExpectSameWhereverSeeksReach(damaged);
  }
  const FlicFile noiseFile = Noise(16);
  const Bytes noise = noiseFile.Serialize();
  for (size_t length = 0; length <= noise.size(); length += 97) {
    SCOPED_TRACE(testing::Message() << "noise cut at " << length);
    ExpectSameWhereverSeeksReach(Truncate(noise, length));
  }
  for (size_t chunk = 0; chunk < noiseFile.chunks.size(); ++chunk) {
    SCOPED_TRACE(testing::Message() << "noise chunk " << chunk << " past the end");
    FlicFile damaged = noiseFile;
    damaged.chunks[chunk].sizeField = 0x00F00000;
    ExpectSameWhereverSeeksReach(damaged.Serialize());
  }
  if (!SamplesPresent()) return;
  for (const std::string& name : FilesIn(Sample("malformed"))) {
    SCOPED_TRACE(name);
    ExpectSameWhereverSeeksReach(ReadFileBytes(Sample("malformed/" + name)));
  }
}

using testhost::EndOfFileByte;
using testhost::ReadAnswer;
using testhost::SeekAnswer;

INSTANTIATE_TEST_SUITE_P(
    HostAnswers, HostileTest,
    testing::Values(testhost::HostAnswers{ReadAnswer::kByteCount, SeekAnswer::kOldPosition, EndOfFileByte::kMinusOne},
                    testhost::HostAnswers{ReadAnswer::kBlocks, SeekAnswer::kZero, EndOfFileByte::kMinusOne},
                    testhost::HostAnswers{ReadAnswer::kZero, SeekAnswer::kMinusOne, EndOfFileByte::kMinusOne},
                    testhost::HostAnswers{ReadAnswer::kMinusOne, SeekAnswer::kGarbage, EndOfFileByte::kMinusOne},
                    testhost::HostAnswers{ReadAnswer::kGarbage, SeekAnswer::kOldPosition, EndOfFileByte::kZero},
                    testhost::HostAnswers{ReadAnswer::kBlocks, SeekAnswer::kMinusOne, EndOfFileByte::kZero}),
    [](const testing::TestParamInfo<testhost::HostAnswers>& info) {
      std::string name;
      for (char c : testhost::Describe(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace flictest
