// Chunks that reach past the end of the file. Whether the host's seek goes
// past the end (as lseek does), fails there and stays (as AmigaDOS's does),
// or goes as far as the file's blocks reach and reads other bytes there (as
// AROS's FFS handler does), such a chunk is the animation's last, nothing
// inside its body is read as a chunk header, and the body's missing bytes
// are zeros that no buffer holds.
#include <string>

#include "frame_fixture.h"
#include "golden.h"

namespace flictest {
namespace {

using namespace flicwriter;

constexpr int32_t kPastTheEnd = 0x00F00000;  // far more than any file here holds

void Put32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const Bytes& bytes, size_t at) {
  return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

// The offset of chunk n, counted from byte 128 (a prefix chunk counting as one).
size_t ChunkOffset(const Bytes& file, size_t n) {
  size_t at = kHeaderSize;
  for (size_t i = 0; i < n; ++i) at += Get32(file, at);
  return at;
}

using FileEndTest = FrameTest;

// a.fli with chunk 10 claiming 0x00F00000 bytes: 11 frames, the first 11 of
// a.fli, wherever a seek past the end leaves the file.
TEST_F(FileEndTest, SampleWithAChunkPastTheEndInTheMiddle) {
  SKIP_WITHOUT_SAMPLES();
  Bytes bytes = ReadFileBytes(Sample("a.fli"));
  ASSERT_FALSE(bytes.empty());
  Put32(bytes, ChunkOffset(bytes, 10), kPastTheEnd);
  host.SetLogging(false);
  Playback playback = ExpectSameWhereverSeeksReach(bytes);
  ASSERT_EQ(playback.frameCount, 11);
  std::vector<golden::GoldenFrame> expected = golden::LoadGolden(std::string(GOLDEN_DIR) + "/a.fli.golden");
  ASSERT_GE(expected.size(), 11u);
  for (size_t i = 0; i < playback.frames.size(); ++i) {
    const Frame8& frame = playback.frames[i];
    const golden::GoldenFrame& want = expected[i % 11];
    EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size()), want.indexHash) << "frame " << i;
    if (want.paletteHash) EXPECT_EQ(golden::PaletteHash(frame.palette.data()), *want.paletteHash) << "frame " << i;
  }
}

// a.fli cut short at lengths in and around FFS's block boundaries (512
// bytes, 72 blocks per header or extension block), 51,090 among them, where
// a seek past the end reads the rest of the last block and the boot block:
// as many frames as chunk headers the cut file holds whole, those before
// the cut a.fli's own, on every host.
TEST_F(FileEndTest, SampleCutShortPlaysItsWholeChunksWhereverSeeksReach) {
  SKIP_WITHOUT_SAMPLES();
  const Bytes whole = ReadFileBytes(Sample("a.fli"));
  ASSERT_FALSE(whole.empty());
  std::vector<golden::GoldenFrame> expected = golden::LoadGolden(std::string(GOLDEN_DIR) + "/a.fli.golden");
  host.SetLogging(false);
  for (size_t cut : {size_t{51090}, size_t{51200}, size_t{51201}, size_t{36864}, size_t{36865}, size_t{73727},
                     size_t{9000}, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    const size_t frames = whole.at(6) | whole.at(7) << 8;
    size_t headers = 0, wholeChunks = 0;
    for (size_t at = kHeaderSize; at + 6 <= cut && headers < frames; at += Get32(whole, at)) {
      ++headers;
      if (at + Get32(whole, at) <= cut) ++wholeChunks;
    }
    Playback playback = ExpectSameWhereverSeeksReach(Truncate(whole, cut));
    ASSERT_EQ(playback.frameCount, static_cast<int32_t>(headers));
    for (size_t i = 0; i < wholeChunks; ++i) {
      const Frame8& frame = playback.frames[i];
      EXPECT_EQ(golden::Fnv1a64(frame.pixels.data(), frame.pixels.size()), expected[i].indexHash) << "frame " << i;
    }
  }
}

// FLI and FLC, with and without a prefix chunk, a frame chunk or another
// chunk in the middle claiming far more than the file holds: the chunks
// before it and the part of it the file holds make the animation, played
// twice over the handle's own rewind.
TEST_F(FileEndTest, ChunkPastTheEndInTheMiddleIsTheLast) {
  for (bool isFlc : {false, true}) {
    for (bool prefix : {false, true}) {
      for (bool frameChunk : {true, false}) {
        SCOPED_TRACE(testing::Message() << (isFlc ? "FLC" : "FLI") << (prefix ? " with a prefix" : "")
                                        << (frameChunk ? ", frame chunk" : ", other chunk"));
        FlicFile file = Noise(12, isFlc);
        if (!frameChunk) file.chunks.insert(file.chunks.begin() + 4, RawChunk(0x1234, Bytes(30, 0xF1)));
        if (prefix) file.chunks.insert(file.chunks.begin(), PrefixChunk(Bytes(20, 7)));
        const Bytes whole = file.Serialize();
        Playback reference = PlayWithReach(whole, testhost::SeekReach::kPastTheEnd);
        Bytes damaged = whole;
        Put32(damaged, ChunkOffset(damaged, 4 + (prefix ? 1 : 0)), kPastTheEnd);
        Playback playback = ExpectSameWhereverSeeksReach(damaged);
        ASSERT_EQ(playback.frameCount, 5);
        for (size_t i = 0; i < playback.frames.size(); ++i) {
          EXPECT_EQ(playback.frames[i].pixels, reference.frames[i % 5].pixels) << "frame " << i;
          EXPECT_EQ(playback.frames[i].palette, reference.frames[i % 5].palette) << "frame " << i;
        }
      }
    }
  }
}

// A prefix chunk that passes the end of the file leaves no chunk in it.
TEST_F(FileEndTest, PrefixPastTheEndLeavesNoFrame) {
  FlicFile file = Noise(12);
  Chunk prefix = PrefixChunk(Bytes(20, 7));
  prefix.sizeField = kPastTheEnd;
  file.chunks.insert(file.chunks.begin(), prefix);
  Playback playback = ExpectSameWhereverSeeksReach(file.Serialize());
  EXPECT_FALSE(playback.opened);
}

Subchunk Cut(Subchunk subchunk, int32_t claimed) {
  subchunk.sizeField = claimed;
  return subchunk;
}

// A frame chunk claiming 64 KB whose last subchunk the end of the file cuts:
// the missing bytes are zeros, so the frame is the one of the file that
// holds those zeros. The chunk buffer holds what the file holds and a pad of
// 256 zeros.
TEST_F(FileEndTest, CutBodyReadsAsZeros) {
  const Bytes ramp = Pattern(200, 0x20);
  struct CutCase {
    const char* name;
    Subchunk last;
    size_t dropped;  // bytes of the subchunk that the file does not hold
  };
  const std::vector<CutCase> cases = {
      {"FLI_COPY longer than the canvas", Cut(FliCopy(Pattern(30)), 6 + 5000), 0},
      {"FLI_COPY cut in its data", FliCopy(Pattern(150)), 100},
      {"BYTE_RUN cut in a copied run", ByteRunRaw({0, 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 5},
      {"BYTE_RUN cut after a count byte", ByteRunRaw({0, 0x05, 9, 0x10, 7}), 1},
      {"DELTA_FLI cut in a packet", DeltaFliRaw(1, {FliLine{{Packet{2, 12, Bytes(12, 0x33)}}}}), 6},
      {"DELTA_FLC cut in a packet", DeltaFlcRaw({Line({Packet{1, 5, Bytes(10, 0x44)}})}), 4},
      {"DELTA_FLC copy of 127 words cut after its count",
       DeltaFlcRaw({Line({Packet{0, 127, Bytes(254, 0x44)}})}), 254},
      {"BYTE_RUN copy of 128 cut after its count", ByteRunRaw(With(Bytes(129, 0x55), 0, {0, 0x80})), 128},
      {"DELTA_FLC cut in a word", DeltaFlcRaw({SkipLines(2), Line({Packet{0, 1, {1, 2}}}), Line({})}, 3), 1},
      {"COLOR_256 cut in a packet", Color256({ColorPacket{0, std::vector<Rgb>(20, Rgb{9, 8, 7}), std::nullopt}}), 30},
      {"COLOR_64 cut in its count", Color64({ColorPacket{4, {{1, 2, 3}}, std::nullopt}}), 6},
      {"a subchunk header cut", Black(), 3},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chunk frame = Frame({ByteRun(20, 10, Bytes(200, 0x11)), FliCopy(ramp), RampColours(), c.last});
    const size_t body = frame.Body().size();
    frame.sizeField = 6 + 65536;
    FlicFile file = Animation(20, 10, {frame});
    const Bytes cut = Truncate(file.Serialize(), kHeaderSize + 6 + body - c.dropped);
    Bytes zeros = cut;
    zeros.resize(kHeaderSize + 6 + 65536, 0);

    host.ClearCalls();
    Playback playback = ExpectSameWhereverSeeksReach(cut);
    ASSERT_EQ(playback.frameCount, 1);
    EXPECT_EQ(host.CallsOf(testhost::Kind::Malloc).at(0).args[0], static_cast<bv::Word>(body - c.dropped + 256))
        << "the chunk buffer";
    EXPECT_TRUE(playback == PlayWithReach(zeros, testhost::SeekReach::kPastTheEnd));
  }
}

// A FLI_COPY that the end of the file cuts far more than the zero pad
// holds: the canvas gets the bytes the file holds and zeros for the rest,
// over a canvas that was not blank.
TEST_F(FileEndTest, CutFliCopyWritesZerosForAllTheFileDoesNotHold) {
  const int width = 64, height = 40;
  const size_t canvas = width * height;
  Bytes picture(canvas);
  for (size_t i = 0; i < canvas; ++i) picture[i] = static_cast<uint8_t>(1 + i % 200);
  const Bytes whole = Animation(width, height, {Frame({ByteRun(width, height, Bytes(canvas, 0x11))}),
                                                Frame({FliCopy(picture)})})
                          .Serialize();
  const size_t dataStart = whole.size() - canvas;
  ASSERT_EQ(Bytes(whole.begin() + dataStart, whole.end()), picture);
  for (size_t held : {size_t{0}, size_t{1}, size_t{100}, size_t{1000}, canvas - 300}) {
    SCOPED_TRACE(held);
    Bytes expected(canvas, 0);
    std::copy(picture.begin(), picture.begin() + held, expected.begin());
    bv::AnimHandle* anim = Open(Truncate(whole, dataStart + held));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(Fetch8(anim, 0).pixels, Bytes(canvas, 0x11));
    EXPECT_EQ(Fetch8(anim, 1).pixels, expected);
    api->CloseAnim(anim);
  }
}

// The last frame chunk of a writer-made FLI and FLC (BYTE_RUN and colours
// in the first, DELTA_FLI or DELTA_FLC and colour changes in the second)
// claiming 64 KB more than it holds, cut at every byte of its body: each
// frame is the one of the file that holds the zeros.
TEST_F(FileEndTest, EveryCutOfAFrameReadsTheRestAsZeros) {
  host.SetLogging(false);
  for (bool isFlc : {false, true}) {
    for (int frames : {1, 2}) {
      SCOPED_TRACE(testing::Message() << (isFlc ? "FLC" : "FLI") << ", frame " << frames - 1);
      FlicFile file = Noise(frames, isFlc);
      const size_t body = file.chunks.back().Body().size();
      file.chunks.back().sizeField = static_cast<int32_t>(6 + body + 65536);
      const Bytes whole = file.Serialize();
      const size_t bodyStart = whole.size() - body;
      for (size_t cut = bodyStart; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut - bodyStart);
        Bytes zeros = Truncate(whole, cut);
        zeros.resize(whole.size() + 65536, 0);
        Playback expected = PlayWithReach(zeros, testhost::SeekReach::kPastTheEnd);
        ASSERT_TRUE(expected == PlayWithReach(Truncate(whole, cut), testhost::SeekReach::kPastTheEnd));
        ASSERT_TRUE(expected == PlayWithReach(Truncate(whole, cut), testhost::SeekReach::kWithinTheFile));
        ASSERT_TRUE(expected == PlayWithReach(Truncate(whole, cut), testhost::SeekReach::kFileBlocks));
      }
    }
  }
}

// A 150-byte file whose frame chunk claims 10^9 bytes: a chunk buffer of
// its 16 bytes and the zero pad, and the zeros its BYTE_RUN would walk cost
// nothing.
TEST_F(FileEndTest, HugeClaimOfASmallFile) {
  Chunk frame = Frame({Cut(ByteRunRaw({}), 1000000000 - 16)});
  frame.sizeField = 1000000000;
  const Bytes file = Animation(320, 200, {frame}).Serialize();
  ASSERT_EQ(file.size(), 150u);
  for (testhost::SeekReach reach :
       {testhost::SeekReach::kPastTheEnd, testhost::SeekReach::kWithinTheFile, testhost::SeekReach::kFileBlocks}) {
    host.ClearCalls();
    Playback playback = PlayWithReach(file, reach);
    ASSERT_EQ(playback.frameCount, 1);
    ASSERT_EQ(host.CallsOf(testhost::Kind::Malloc).size(), 1 + playback.frames.size());
    EXPECT_EQ(host.CallsOf(testhost::Kind::Malloc)[0].args[0], 16 + 256) << "the chunk buffer";
    for (const Frame8& frame : playback.frames) EXPECT_EQ(frame.pixels, Bytes(320 * 200, 0));
  }
}

}  // namespace
}  // namespace flictest
