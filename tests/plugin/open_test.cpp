// OpenAnim, CloseAnim, GetFrameDelay and GetAnimFormat: the header, the open
// values, the chunk scan, the AnimInfo words and the release order.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "plugin_fixture.h"
#include "samples.h"
#include "flic_format.h"

namespace flictest {
namespace {

using flicwriter::Bytes;
using flicwriter::FlicFile;
using flicwriter::Truncate;
using testhost::Kind;
using AI = bv::AnimInfo;

FlicFile SmallFile(uint16_t magic = flicwriter::kFlcMagic, uint32_t speed = 40) {
  FlicFile file;
  file.magic = magic;
  file.width = 4;
  file.height = 3;
  file.speed = speed;
  file.chunks = {flicwriter::Frame({flicwriter::Black()})};
  return file;
}

flicwriter::Chunk FrameWithBody(size_t bodySize) {
  flicwriter::Chunk chunk = flicwriter::Frame({});
  chunk.trailing = Bytes(bodySize - flicwriter::kFramePreambleSize, 0);
  return chunk;
}

// The open's acquisitions and releases, in order, with blocks named by the
// allocation that made them.
std::vector<std::string> ResourceTrace(const testhost::TestHost& host) {
  std::vector<std::string> trace;
  std::map<bv::Word, std::string> names;
  int callocs = 0;
  for (const testhost::Call& call : host.calls()) {
    switch (call.kind) {
      case Kind::Calloc:
        names[call.result] = ++callocs == 1 ? "handle" : "pixels";
        trace.push_back("alloc " + names[call.result]);
        break;
      case Kind::Malloc:
        names[call.result] = "chunkBuf";
        trace.push_back("alloc chunkBuf");
        break;
      case Kind::Open:
      case Kind::OpenTags: trace.push_back("open"); break;
      case Kind::Close: trace.push_back("close"); break;
      case Kind::Free: trace.push_back("free " + names[call.args[0]]); break;
      default: break;
    }
  }
  return trace;
}

// FGetC calls of the open's search for the file length: those after the
// header's 16 and before the chunk walk's first seek, to byte 128 (the
// second seek of a probe goes there too, after one to byte 4 or 5; a read
// from byte 128 down would be taken as the walk's).
size_t LengthProbeReads(const testhost::TestHost& host) {
  const std::vector<testhost::Call>& calls = host.calls();
  size_t reads = 0, headerReads = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const testhost::Call& call = calls[i];
    bool afterProbeSeek = i > 0 && calls[i - 1].kind == Kind::Seek && (calls[i - 1].args[1] == 4 || calls[i - 1].args[1] == 5);
    if (call.kind == Kind::Seek && call.args[1] == 128 && call.args[2] == bv::dos::kFromStart && !afterProbeSeek) break;
    if (call.kind != Kind::FGetC) continue;
    if (headerReads < 16) {
      ++headerReads;
    } else {
      ++reads;
    }
  }
  return reads;
}

// FGetC calls outside the length search.
size_t FieldReads(const testhost::TestHost& host) { return host.Count(Kind::FGetC) - LengthProbeReads(host); }

using OpenTest = PluginTest;

TEST_F(OpenTest, FliAndFlcFormatsAndDelays) {
  Init();
  struct Case { uint16_t magic; uint32_t speed; const char* format; int32_t delay; };
  const Case cases[] = {
      {flicwriter::kFliMagic, 5, "FLI", 71},   {flicwriter::kFliMagic, 1, "FLI", 14},
      {flicwriter::kFliMagic, 7, "FLI", 100},  {flicwriter::kFliMagic, 70, "FLI", 1000},
      {flicwriter::kFliMagic, 0, "FLI", 0},    {flicwriter::kFlcMagic, 40, "FLC", 40},
      {flicwriter::kFlcMagic, 0xFFFFFFFFu, "FLC", -1},
      // The product 1000 x speed wraps as a signed 32-bit value.
      {flicwriter::kFliMagic, 0xFFFFFFFFu, "FLI", -14},
      {flicwriter::kFliMagic, 0x7FFFFFFFu, "FLI", static_cast<int32_t>(0x7FFFFFFFu * 1000u) / 70},
      {flicwriter::kFliMagic, 4294968u, "FLI", static_cast<int32_t>(4294968u * 1000u) / 70},
  };
  for (const Case& c : cases) {
    bv::AnimHandle* anim = Open(SmallFile(c.magic, c.speed));
    ASSERT_NE(anim, nullptr);
    EXPECT_STREQ(api->GetAnimFormat(anim), c.format);
    EXPECT_EQ(api->GetFrameDelay(anim), c.delay) << "speed " << c.speed;
    api->CloseAnim(anim);
  }
}

TEST_F(OpenTest, ReportsGeometryInAnimInfoAndStandsAtTheFirstChunk) {
  Init();
  animInfo.Preset(AI::kCleared4, 77);
  animInfo.Preset(AI::kCleared5, 78);
  FlicFile file = SmallFile();
  file.width = 320;
  file.height = 200;
  file.depth = 0;
  file.chunks.push_back(flicwriter::Frame({}));
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(animInfo[AI::kWidth], 320);
  EXPECT_EQ(animInfo[AI::kHeight], 200);
  EXPECT_EQ(animInfo[AI::kFrameCount], 2);
  EXPECT_EQ(animInfo[AI::kCleared4], 0);
  EXPECT_EQ(animInfo[AI::kCleared5], 0);
  EXPECT_EQ(animInfo[AI::kDepth], 8) << "a stored depth of 0 stands for 8";
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5, 10}), animInfo.ChangedWords());
  EXPECT_EQ(host.Position(anim->file), 128);
  EXPECT_EQ(anim->nextFrame, 0);
  api->CloseAnim(anim);
}

TEST_F(OpenTest, DepthIsWrittenOnlyForInterfaceVersionsAboveEight) {
  struct Case { int32_t interfaceVersion; uint16_t depth; bool written; };
  for (Case c : {Case{8, 16, false}, {-1, 16, false}, {9, 16, true}, {9, 24, true}, {12, 0, true}}) {
    host.SetInterfaceVersion(c.interfaceVersion);
    Init();
    animInfo = testhost::AnimInfoBuffer();
    FlicFile file = SmallFile();
    file.depth = c.depth;
    bv::AnimHandle* anim = Open(file);
    ASSERT_NE(anim, nullptr);
    if (c.written) {
      EXPECT_EQ(animInfo[AI::kDepth], c.depth == 0 ? 8 : c.depth);
    } else {
      EXPECT_EQ(animInfo[AI::kDepth], testhost::kFillWord) << "version " << c.interfaceVersion;
    }
    api->CloseAnim(anim);
  }
}

TEST_F(OpenTest, OpenValuesAndTagListFollowTheHostVersion) {
  struct Case { int32_t bvver; bv::Word first, second; std::vector<uint32_t> tags; };  // no tags: plain open
  const Case cases[] = {
      {5, 0x111, 0x222, {}},
      {-3, 0x111, 0x222, {}},
      {6, 0x111, 0x222, {1, 0x111, 0, 0}},
      {9, 0x111, 0x222, {1, 0x111, 0, 0}},
      {6, 0, 0x222, {}},
      {10, 0x111, 0x222, {1, 0x111, 6, 0x222, 0, 0}},
      {10, 0, 0x222, {6, 0x222, 0, 0}},
      {11, 0x111, 0, {1, 0x111, 0, 0}},
      {10, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Init(c.bvver, 0);
    host.ClearCalls();
    animInfo = testhost::AnimInfoBuffer();
    animInfo.Preset(AI::kFirstOpenValue, c.first);
    animInfo.Preset(AI::kSecondOpenValue, c.second);
    bv::AnimHandle* anim = Open(SmallFile());
    ASSERT_NE(anim, nullptr);
    if (c.tags.empty()) {
      ASSERT_EQ(host.Count(Kind::OpenTags), 0u) << "bvver " << c.bvver;
      auto opens = host.CallsOf(Kind::Open);
      ASSERT_EQ(opens.size(), 1u);
      EXPECT_EQ(opens[0].text, "anim.flc");
      EXPECT_EQ(opens[0].args[1], 0) << "mode";
    } else {
      auto opens = host.CallsOf(Kind::OpenTags);
      ASSERT_EQ(opens.size(), 1u) << "bvver " << c.bvver;
      EXPECT_EQ(opens[0].args[1], 0) << "mode";
      EXPECT_EQ(opens[0].tags, c.tags) << "bvver " << c.bvver;
    }
    api->CloseAnim(anim);
  }
}

TEST_F(OpenTest, BadMagicIsRefusedAndReleased) {
  Init();
  for (uint16_t magic : {0x0000, 0xAF10, 0xAF13, 0x11AF, 0x12AF}) {
    host.ClearCalls();
    animInfo = testhost::AnimInfoBuffer();
    EXPECT_EQ(Open(SmallFile(magic)), nullptr) << std::hex << magic;
    EXPECT_EQ(ResourceTrace(host), (std::vector<std::string>{"alloc handle", "open", "close", "free handle"}));
    EXPECT_TRUE(animInfo.ChangedWords().empty());
  }
}

TEST_F(OpenTest, ScanFindsTheLargestFrameBodyAmongTheFirstFrameCountChunks) {
  Init();
  FlicFile file = SmallFile();
  file.chunks = {FrameWithBody(100), flicwriter::RawChunk(0x1234, Bytes(5000, 0)), FrameWithBody(900),
                 FrameWithBody(200), FrameWithBody(3000)};
  file.frameCountField = 4;  // the 3000-byte chunk lies past the animation
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr);
  auto mallocs = host.CallsOf(Kind::Malloc);
  ASSERT_EQ(mallocs.size(), 1u);
  EXPECT_EQ(mallocs[0].args[0], 900);
  EXPECT_EQ(animInfo[AI::kFrameCount], 4);
  EXPECT_EQ(host.Position(anim->file), 128);
  api->CloseAnim(anim);
}

TEST_F(OpenTest, ZeroFramesOpenWithoutReadingAChunkAndAMinimalChunkBuffer) {
  Init();
  FlicFile file = SmallFile();
  file.frameCountField = 0;
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(animInfo[AI::kFrameCount], 0);
  EXPECT_EQ(host.Count(Kind::FGetC), 16u) << "only the header fields";
  auto mallocs = host.CallsOf(Kind::Malloc);
  ASSERT_EQ(mallocs.size(), 1u);
  EXPECT_EQ(mallocs[0].args[0], 10);
  api->CloseAnim(anim);
}

TEST_F(OpenTest, DamagedFilesAreRefusedAndReleased) {
  Init();
  FlicFile zeroWidth = SmallFile();
  zeroWidth.width = 0;
  FlicFile zeroHeight = SmallFile();
  zeroHeight.height = 0;
  FlicFile shortChunk = SmallFile();
  shortChunk.chunks[0].sizeField = 5;
  FlicFile negativeChunk = SmallFile();
  negativeChunk.chunks[0].sizeField = -100;
  Bytes cutInChunkHeader = flicwriter::Truncate(SmallFile().Serialize(), 131);
  Bytes cutInHeader = flicwriter::Truncate(SmallFile().Serialize(), 18);
  struct Case { const char* what; Bytes bytes; };
  const Case cases[] = {{"width 0", zeroWidth.Serialize()},       {"height 0", zeroHeight.Serialize()},
                        {"chunk size 5", shortChunk.Serialize()}, {"chunk size -100", negativeChunk.Serialize()},
                        {"cut in the first chunk header", cutInChunkHeader},
                        {"cut in the file header", cutInHeader}};
  for (const Case& c : cases) {
    host.ClearCalls();
    animInfo = testhost::AnimInfoBuffer();
    EXPECT_EQ(Open(c.bytes), nullptr) << c.what;
    EXPECT_EQ(ResourceTrace(host), (std::vector<std::string>{"alloc handle", "open", "close", "free handle"}))
        << c.what;
    EXPECT_TRUE(animInfo.ChangedWords().empty()) << c.what;
  }
}

// Three frame chunks with bodies of 40, 30 and 20 bytes.
FlicFile ThreeFrames() {
  FlicFile file = SmallFile();
  file.chunks = {FrameWithBody(40), FrameWithBody(30), FrameWithBody(20)};
  return file;
}

size_t ChunkOffset(const FlicFile& file, size_t chunk) {
  size_t offset = 128;
  for (size_t i = 0; i < chunk; ++i) offset += file.chunks[i].Serialize().size();
  return offset;
}

// The scan stops at a chunk header that the file does not hold whole or whose
// size is below 6; the animation is the chunks before it, and a last chunk
// whose body is cut short counts.
TEST_F(OpenTest, FileCutShortOpensWithTheChunksItHolds) {
  Init();
  const FlicFile file = ThreeFrames();
  const Bytes whole = file.Serialize();
  FlicFile moreCounted = file;
  moreCounted.frameCountField = 7;
  FlicFile sizeFive = file;
  sizeFive.chunks[1].sizeField = 5;
  FlicFile sizeNegative = file;
  sizeNegative.chunks[2].sizeField = -6;
  struct Case { const char* what; Bytes bytes; int32_t frames; bv::Word chunkBuf; };
  const Case cases[] = {
      {"a header counting 7 chunks", moreCounted.Serialize(), 3, 40},
      {"cut inside chunk 2's header", flicwriter::Truncate(whole, ChunkOffset(file, 2) + 5), 2, 40},
      {"cut right after chunk 2's header", flicwriter::Truncate(whole, ChunkOffset(file, 2) + 6), 3, 40},
      {"cut inside chunk 1's body", flicwriter::Truncate(whole, ChunkOffset(file, 1) + 20), 2, 40},
      {"cut inside chunk 0's body", flicwriter::Truncate(whole, 140), 1, 40},
      {"chunk 1's size is 5", sizeFive.Serialize(), 1, 40},
      {"chunk 2's size is -6", sizeNegative.Serialize(), 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.ClearCalls();
    bv::AnimHandle* anim = Open(c.bytes);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(animInfo[AI::kFrameCount], c.frames);
    EXPECT_EQ(anim->frameCount, c.frames);
    EXPECT_EQ(host.CallsOf(Kind::Malloc).at(0).args[0], c.chunkBuf);
    EXPECT_EQ(host.Position(anim->file), 128);
    api->CloseAnim(anim);
  }
}

// A host whose FGetC answers 0 at the end of the file, not -1: a cut file
// still opens after a few header reads, or is refused, however many chunks
// its header counts.
TEST_F(OpenTest, HostAnsweringZeroAtTheEndStillOpensBoundedly) {
  Init();
  host.SetAnswers({testhost::ReadAnswer::kByteCount, testhost::SeekAnswer::kOldPosition,
                   testhost::EndOfFileByte::kZero});
  FlicFile file = ThreeFrames();
  file.frameCountField = 65535;
  const Bytes whole = file.Serialize();
  for (size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    host.ClearCalls();
    bv::AnimHandle* anim = Open(flicwriter::Truncate(whole, length));
    EXPECT_LE(FieldReads(host), 16u + 6 * 6) << "the header, a prefix check and at most 5 chunk headers";
    EXPECT_LE(LengthProbeReads(host), 62u) << "31 probes of two reads";
    if (anim == nullptr) continue;
    EXPECT_LE(anim->frameCount, 4);
    api->CloseAnim(anim);
  }
}

// A prefix chunk (0xF100, size 6 or more) at byte 128 is no frame: the
// animation's chunk 0 is the one after it, where the open leaves the file.
TEST_F(OpenTest, PrefixChunkAtByte128IsPassedOver) {
  Init();
  struct Case { const char* what; Bytes body; std::optional<int32_t> size; bool opens; };
  const Case cases[] = {
      {"an empty prefix", {}, std::nullopt, true},
      {"a settings block larger than any frame", Bytes(200, 0x11), std::nullopt, true},
      {"a prefix reaching past the end of the file", Bytes(10, 0x11), 5000, false},
      {"a prefix reaching past any file", Bytes(10, 0x11), 0x7FFFFFF0, false},
      {"0xF100 with a size below 6 is no prefix", {}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlicFile file = ThreeFrames();
    flicwriter::Chunk prefix = flicwriter::PrefixChunk(c.body);
    prefix.sizeField = c.size;
    file.chunks.insert(file.chunks.begin(), prefix);
    file.frameCountField = 3;
    host.ClearCalls();
    animInfo = testhost::AnimInfoBuffer();
    bv::AnimHandle* anim = Open(file);
    ASSERT_EQ(anim != nullptr, c.opens);
    if (anim == nullptr) {
      EXPECT_TRUE(animInfo.ChangedWords().empty());
      continue;
    }
    EXPECT_EQ(animInfo[AI::kFrameCount], 3);
    EXPECT_EQ(host.CallsOf(Kind::Malloc).at(0).args[0], 40) << "the prefix is no frame chunk";
    EXPECT_EQ(host.Position(anim->file), static_cast<bv::Word>(128 + 6 + c.body.size()));
    api->CloseAnim(anim);
  }
}

// Chunk sizes near 2^31 reach past the last position a 32-bit seek can name:
// the chunk is the file's last, and neither build seeks over it.
TEST_F(OpenTest, ChunkReachingPastAnyFileIsTheLast) {
  Init();
  flicwriter::Chunk huge = flicwriter::RawChunk(0x1234, Bytes(10, 0x22));
  huge.sizeField = 0x7FFFFFF0;
  FlicFile hugeNonFrame = ThreeFrames();
  hugeNonFrame.chunks.insert(hugeNonFrame.chunks.begin() + 1, huge);
  host.ClearCalls();
  bv::AnimHandle* anim = Open(hugeNonFrame);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(animInfo[AI::kFrameCount], 2);
  EXPECT_EQ(FieldReads(host), 16u + 6 * 3) << "the header, the prefix check, chunks 0 and 1";
  Frame8 first = Fetch8(anim, 0);
  EXPECT_EQ(Fetch8(anim, 1).pixels, first.pixels) << "the huge chunk is no frame chunk";
  EXPECT_EQ(anim->nextFrame, 0) << "rewound after it";
  EXPECT_EQ(Fetch8(anim, 0).pixels, first.pixels);
  api->CloseAnim(anim);

  // A frame chunk of that size gets a chunk buffer for what the file holds
  // of it and a pad of zeros.
  host.ClearCalls();
  const Bytes hugeFrame = flicwriter::HugeChunkFile();
  anim = Open(hugeFrame);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(host.CallsOf(Kind::Malloc).at(0).args[0], static_cast<bv::Word>(hugeFrame.size() - 128 - 6 + 256));
  EXPECT_EQ(FieldReads(host), 16u + 6 * 2) << "the header, the prefix check, chunk 0";
  EXPECT_EQ(animInfo[AI::kFrameCount], 1);
  EXPECT_TRUE(Fetch8(anim, 0).delivered);
  api->CloseAnim(anim);
}

// The first position past what the FFS handler's seek reaches for a file of
// this size: its header block and each extension block address 72 blocks
// of 512 bytes (a 102,400-byte file reaches 110,592 there).
uint32_t PastTheBlockReach(size_t size) {
  size_t tables = std::max<size_t>(1, ((size + 511) / 512 + 71) / 72);
  return static_cast<uint32_t>(tables * 72 * 512 + 1);
}

// The open finds how many bytes the file holds whatever the host's seeks
// answer and wherever a seek past the end leaves the file, in 31 or 32
// probes of one or two reads and one read after them. Where a seek past the
// end reads bytes that are not the file's (FFS), reads from a seek below
// what the probes found, 4096 at a time, find the end instead. A host whose
// FGetC answers 0 at the end shows no end when its seeks go past it, and one
// byte more (or where its seeks stop) when they stop at it.
TEST_F(OpenTest, FileLengthFoundWhereverASeekPastTheEndLeavesTheFile) {
  Init();
  const Bytes whole = SmallFile().Serialize();
  std::vector<Bytes> files = {Truncate(whole, whole.size() - 1), whole};
  for (size_t extra : {1u, 999u, 36700u, 70000u}) {
    Bytes longer = whole;
    longer.resize(whole.size() + extra, 0xAF);
    files.push_back(longer);
  }
  using testhost::SeekReach;
  for (SeekReach reach : {SeekReach::kPastTheEnd, SeekReach::kWithinTheFile, SeekReach::kFileBlocks}) {
    for (testhost::SeekAnswer seek : {testhost::SeekAnswer::kOldPosition, testhost::SeekAnswer::kMinusOne}) {
      for (testhost::EndOfFileByte end : {testhost::EndOfFileByte::kMinusOne, testhost::EndOfFileByte::kZero}) {
        testhost::HostAnswers answers{testhost::ReadAnswer::kByteCount, seek, end, reach};
        host.SetAnswers(answers);
        for (const Bytes& bytes : files) {
          SCOPED_TRACE(testing::Message() << testhost::Describe(answers) << ", " << bytes.size() << " bytes");
          host.ClearCalls();
          bv::AnimHandle* anim = Open(bytes);
          ASSERT_NE(anim, nullptr);
          uint32_t expected = static_cast<uint32_t>(bytes.size());
          if (end == testhost::EndOfFileByte::kZero) {
            expected = reach == SeekReach::kPastTheEnd     ? bv::flic::kLastPosition
                       : reach == SeekReach::kFileBlocks ? PastTheBlockReach(bytes.size())
                                                         : expected + 1;
          }
          EXPECT_EQ(anim->fileLength, expected);
          EXPECT_GE(LengthProbeReads(host), 31u);
          if (end == testhost::EndOfFileByte::kMinusOne) {
            // Reads from below the probes' finding down to the end.
            size_t readAcross = reach == SeekReach::kFileBlocks ? PastTheBlockReach(bytes.size()) - expected + 4096 : 0;
            EXPECT_LE(LengthProbeReads(host), 32u * 2 + 1 + readAcross + 3 * (readAcross / 4096 + 1));
          }
          api->CloseAnim(anim);
        }
      }
    }
  }
}

// The open costs one header read and one seek per chunk on top of the
// length search's fixed 31 probes.
TEST_F(OpenTest, OpenCostIsLinearInTheChunks) {
  Init();
  for (size_t chunks : {10u, 1000u, 10000u}) {
    SCOPED_TRACE(chunks);
    FlicFile file = SmallFile();
    file.chunks.assign(chunks, flicwriter::Frame({}));
    host.ClearCalls();
    bv::AnimHandle* anim = Open(file);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(FieldReads(host), 16 + 6 + 6 * chunks) << "the header, the prefix check and every chunk header";
    EXPECT_LE(host.Count(Kind::Seek), 31 * 4 + 3 + chunks) << "the probes, two rewinds, the prefix check, a seek a chunk";
    api->CloseAnim(anim);
  }
}

TEST_F(OpenTest, EveryFailedAllocationIsReleasedInOrder) {
  Init();
  const std::vector<std::string> expected[] = {
      {"alloc handle"},
      {"alloc handle", "open", "alloc chunkBuf", "close", "free handle"},
      {"alloc handle", "open", "alloc chunkBuf", "alloc pixels", "close", "free chunkBuf", "free handle"},
  };
  for (size_t n = 1; n <= 3; ++n) {
    host.ClearCalls();
    animInfo = testhost::AnimInfoBuffer();
    host.FailAllocation(n);
    EXPECT_EQ(Open(SmallFile()), nullptr) << "allocation " << n;
    EXPECT_EQ(ResourceTrace(host), expected[n - 1]) << "allocation " << n;
    EXPECT_TRUE(animInfo.ChangedWords().empty());
  }
}

TEST_F(OpenTest, MissingFileFreesTheHandle) {
  Init();
  EXPECT_EQ(api->OpenAnim("no/such/file.flc", animInfo.get()), nullptr);
  EXPECT_EQ(ResourceTrace(host), (std::vector<std::string>{"alloc handle", "open", "free handle"}));
  EXPECT_TRUE(animInfo.ChangedWords().empty());
}

TEST_F(OpenTest, CloseReleasesFileCanvasChunkBufferHandle) {
  Init();
  bv::AnimHandle* anim = Open(SmallFile());
  ASSERT_NE(anim, nullptr);
  api->CloseAnim(anim);
  EXPECT_EQ(ResourceTrace(host), (std::vector<std::string>{"alloc handle", "open", "alloc chunkBuf", "alloc pixels",
                                                           "close", "free pixels", "free chunkBuf", "free handle"}));
}

TEST_F(OpenTest, SampleFilesOpenWithTheirGeometry) {
  SKIP_WITHOUT_SAMPLES();
  Init();
  struct Case { const char* name; int width, height, frames; const char* format; int delay; };
  const Case cases[] = {{"a.fli", 320, 200, 384, "FLI", 71},
                        {"hopper.fli", 128, 128, 1, "FLC", 40},
                        {"hopper_palette_chunk_second.fli", 128, 128, 1, "FLC", 40},
                        {"crash-5762152299364352.fli", 128, 61, 1, "FLC", 40}};
  for (const Case& c : cases) {
    animInfo = testhost::AnimInfoBuffer();
    bv::AnimHandle* anim = api->OpenAnim(Sample(c.name).c_str(), animInfo.get());
    ASSERT_NE(anim, nullptr) << c.name;
    EXPECT_EQ(animInfo[AI::kWidth], c.width) << c.name;
    EXPECT_EQ(animInfo[AI::kHeight], c.height) << c.name;
    EXPECT_EQ(animInfo[AI::kFrameCount], c.frames) << c.name;
    EXPECT_EQ(animInfo[AI::kDepth], 8) << c.name;
    EXPECT_STREQ(api->GetAnimFormat(anim), c.format);
    EXPECT_EQ(api->GetFrameDelay(anim), c.delay) << c.name;
    api->CloseAnim(anim);
  }
}

}  // namespace
}  // namespace flictest
