// Damaged and hostile files: each is opened or refused, and each frame is
// delivered or refused, in order and out of order, with no access outside a
// buffer (the sanitizer build reports those), no leak and no hang.
#include <cctype>
#include <climits>
#include <dirent.h>

#include <algorithm>
#include <string>

#include "frame_fixture.h"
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

std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && (name.substr(name.size() - 4) == ".fli" || name.substr(name.size() - 4) == ".flc")) {
        names.push_back(name);
      }
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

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

// A frame chunk holding just these subchunks, on a canvas of the given size.
Bytes OneFrame(int width, int height, std::vector<Subchunk> subchunks) {
  return Animation(width, height, {Frame(std::move(subchunks)), Frame({Black()})}).Serialize();
}

Subchunk Sized(Subchunk subchunk, int32_t size) {
  subchunk.sizeField = size;
  return subchunk;
}

std::vector<Packet> ManyPackets(int n, Packet packet) { return std::vector<Packet>(n, packet); }

struct HostileCase {
  const char* name;
  Bytes file;
};

std::vector<HostileCase> GeneratedHostileCases() {
  Bytes bigRun(300, 0x7F);
  Chunk manySubchunks = Frame({FliCopy(Pattern(4))});
  manySubchunks.countField = 65535;
  Chunk cutHeader = Frame({FliCopy(Pattern(4))});
  cutHeader.countField = 3;
  cutHeader.trailing = {0xFF, 0xFF, 0xFF, 0x7F, 4};
  Chunk sizeBelowContent = Frame({FliCopy(Pattern(40)), Black()});
  sizeBelowContent.sizeField = 6 + 10 + 6 + 3;  // the next chunk header lies inside the FLI_COPY
  Chunk pastTheFile = Frame({FliCopy(Pattern(8))});
  pastTheFile.sizeField = 16 << 20;  // a body the file does not hold

  return {
      {"a subchunk count of 65535", Animation(4, 4, {manySubchunks, manySubchunks}).Serialize()},
      {"subchunk sizes of INT_MAX",
       OneFrame(4, 4, {Sized(Color256({ColorPacket{0, {{1, 2, 3}}, std::nullopt}}), INT_MAX),
                       Sized(FliCopy(Pattern(8)), INT_MAX), Sized(DeltaFlcRaw({Line({})}), INT_MAX)})},
      {"a FLI_COPY whose size passes the body", OneFrame(4, 4, {Sized(FliCopy(Pattern(8)), 6 + 1000)})},
      {"a colour packet count of 65535",
       OneFrame(4, 4, {Subchunk{kColor256, {0xFF, 0xFF, 0, 0, 1, 2, 3}, std::nullopt}})},
      {"colours past entry 255", OneFrame(4, 4, {Color64({ColorPacket{255, std::vector<Rgb>(200), std::nullopt},
                                                          ColorPacket{255, std::vector<Rgb>(256), 0}})})},
      {"DELTA_FLI with 65535 lines from line 65535",
       OneFrame(4, 4, {DeltaFliRaw(65535, {FliLine{{Packet{0, 1, {1}}}}}, 65535)})},
      {"DELTA_FLI with 65535 lines from line 0 and little data",
       OneFrame(4, 4, {DeltaFliRaw(0, {FliLine{{Packet{0, 1, {1}}}, 255}}, 65535)})},
      {"DELTA_FLI runs past the canvas",
       OneFrame(3, 2, {DeltaFliRaw(1, {FliLine{{Packet{255, 127, Bytes(127, 9)}, Packet{255, -128, {8}}}}})})},
      {"DELTA_FLC with 65535 lines and line skips of 16384",
       OneFrame(4, 4, {DeltaFlcRaw({SkipLines(16384), SkipLines(16384), Line({}), LastPixel(1)}, 65535)})},
      {"DELTA_FLC packet count words of 16383 without packets",
       OneFrame(4, 4, {DeltaFlcRaw({Line({}, 0x3FFF), Line({}, 0x3FFF)}, 65535)})},
      {"DELTA_FLC runs past the canvas",
       OneFrame(3, 2, {DeltaFlcRaw({SkipLines(1), Line(ManyPackets(40, Packet{255, -128, {1, 2}})),
                                    Line({Packet{255, 127, Bytes(254, 3)}})})})},
      {"DELTA_FLC last-pixel words on an odd-width canvas",
       OneFrame(3, 3, {DeltaFlcRaw({LastPixel(1), Line({Packet{1, 1, {5, 6}}}), LastPixel(2), Line({}),
                                    LastPixel(3), Line({Packet{2, -1, {7, 8}}}), LastPixel(4), Line({})})})},
      {"BYTE_RUN runs past every line and the canvas", OneFrame(3, 2, {ByteRunRaw(bigRun)})},
      {"BYTE_RUN on a wide canvas with no data", OneFrame(4000, 3, {ByteRunRaw({})})},
      {"BYTE_RUN negative runs past the canvas", OneFrame(1, 1, {ByteRunRaw(Bytes(200, 0x80))})},
      {"FLI_COPY of 64 KiB onto one pixel", OneFrame(1, 1, {FliCopy(Bytes(65536, 5))})},
      {"a subchunk header cut by the body's end", Animation(4, 4, {cutHeader}).Serialize()},
      {"a chunk size below its content", Animation(8, 8, {sizeBelowContent, Frame({})}).Serialize()},
      {"a chunk size past the end of the file", Animation(4, 4, {Frame({}), pastTheFile}).Serialize()},
      {"a chunk buffer larger than the host gives",
       [] {
         Chunk huge = Frame({});
         huge.sizeField = INT_MAX;
         return Animation(4, 4, {huge}).Serialize();
       }()},
      {"the widest and shortest canvas", OneFrame(65535, 1, {ByteRunRaw(bigRun), DeltaFliRaw(0, {FliLine{}})})},
  };
}

TEST_P(HostileTest, GeneratedHostileChunks) {
  for (const HostileCase& c : GeneratedHostileCases()) {
    SCOPED_TRACE(c.name);
    Exercise(c.file);
    EXPECT_TRUE(host.Clean()) << host.Report();
  }
}

// A file with every subchunk kind, cut at every length: opened or refused,
// every frame delivered or refused.
FlicFile AllKinds() {
  flicwriter::Animation animation;
  animation.width = 7;
  animation.height = 5;
  for (int f = 0; f < 3; ++f) {
    Bytes plane = Pattern(35, static_cast<uint8_t>(f * 40));
    plane[f * 3] = 0;
    animation.frames.push_back(plane);
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i * (f + 1) * 0x010101) & 0xFFFFFF;
    animation.palettes.push_back(palette);
  }
  FlicFile file = EncodeAnimation(animation);
  // Last, so that most cuts fall inside a body and the file still opens.
  file.chunks.push_back(Frame({Color64({ColorPacket{3, {{63, 1, 40}}, std::nullopt}}), FliCopy(Pattern(20)),
                               DeltaFliRaw(1, {FliLine{{Packet{2, -3, {9}}}}}), Black(),
                               ByteRun(7, 5, Pattern(35, 0x30)),
                               DeltaFlc(7, 5, Pattern(35, 0x30), Pattern(35, 0x31))}));
  file.frameCountField = static_cast<uint16_t>(file.chunks.size());
  file.chunks.insert(file.chunks.begin(), PrefixChunk(Bytes(9, 1)));
  return file;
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
