// Frame delivery: moving the cursor to the requested frame, the two output
// forms, and what a request writes into the FrameRequest.
#include <climits>
#include <cstdint>
#include <cstring>

#include "frame_fixture.h"

namespace flictest {
namespace {

using flicwriter::Color256;
using flicwriter::ColorPacket;
using flicwriter::FliCopy;
using testhost::FrameRequestBuffer;
using testhost::Kind;

// Byte and colour values further down depend on this staying small: a frame copies 4 + i bytes, at
// most 11 here, which keeps it below the 16 values CanvasByte sets aside per frame.
constexpr int kFrames = 8;

// No two frames share a value and none is 0, the blank canvas: frame 2 holds 33 to 38, frame 7
// holds 113 to 123.
uint8_t CanvasByte(int frame, int i) { return static_cast<uint8_t>(frame * 16 + i + 1); }
// Multiplying by at most 8 never carries from one component into the next: frame 2 gives 0x030609,
// frame 7 gives 0x081018.
uint32_t Colour(int frame) { return 0x010203u * static_cast<uint32_t>(frame + 1); }

// Chunk i copies 4 + i bytes to the canvas and sets palette entry i, so
// every frame differs from every other, canvas and palette alike.
FlicFile Steps() {
  std::vector<Chunk> chunks;
  for (int i = 0; i < kFrames; ++i) {
    // Each copy is one byte longer than the one before, so it covers everything earlier chunks
    // wrote. The canvas thus shows only the last chunk decoded, while the palette gathers an entry
    // from each and shows a chunk that was skipped.
    Bytes bytes(4 + i);
    for (int k = 0; k < 4 + i; ++k) bytes[k] = CanvasByte(i, k);
    uint32_t c = Colour(i);
    chunks.push_back(flicwriter::Frame(
        {FliCopy(bytes), Color256({ColorPacket{uint8_t(i), {{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}},
                                               std::nullopt}})}));
  }
  FlicFile file = Animation(kWidth, kHeight, chunks);
  // Differs from the 8 and 32 bits of the two output forms, so a depth reported from the output
  // form rather than from the file would show.
  file.depth = 16;
  return file;
}

// The model of the canvas needs only the frame itself, because its copy overwrites all the shorter
// ones before it.
Bytes StepCanvas(int frame) {
  Bytes canvas(kWidth * kHeight, 0);
  for (int k = 0; k < 4 + frame; ++k) canvas[k] = CanvasByte(frame, k);
  return canvas;
}

// Entries add up from frame 0 on: frame 2 has entries 0, 1 and 2 set and the other 253 zero.
std::vector<uint32_t> StepPalette(int frame) {
  std::vector<uint32_t> palette(256, 0);
  for (int i = 0; i <= frame; ++i) palette[i] = Colour(i);
  return palette;
}

// Looks each canvas byte up in the frame's own palette. For frame 2 the six copied bytes, 33 to
// 38, meet unset entries and give 0, and the blank rest takes entry 0, 0x010203.
std::vector<uint32_t> StepColours(int frame) {
  std::vector<uint32_t> pixels;
  for (uint8_t index : StepCanvas(frame)) pixels.push_back(StepPalette(frame)[index]);
  return pixels;
}

// A request as Brevanta fills it: only the flags word is the host's.
FrameRequestBuffer Request(bool eightBit) {
  FrameRequestBuffer request;
  // Preset words do not count as changed, so ChangedWords later lists only what LoadFrame wrote.
  request.Preset(bv::FrameRequest::kFlags, eightBit ? bv::FrameRequest::kEightBit : 0);
  return request;
}

// Opens a fresh Steps animation for each test, with the cursor before frame 0. A test that closes
// the handle itself must set anim to null.
class DeliveryTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // code would go on to open a file on a fixture that is not ready.
    if (HasFatalFailure()) return;
    anim = Open(Steps());
    ASSERT_NE(anim, nullptr);
  }
  void TearDown() override {
    // The handle goes before the base class takes down the fixture it was opened on.
    if (anim != nullptr) api->CloseAnim(anim);
    FrameTest::TearDown();
  }

  // Fetches the frame and checks it against the model; returns the chunk
  // reads and rewinds the request cost.
  std::pair<size_t, size_t> Expect8(int index, int shows) {
    // The rewind counter runs on through the whole test, so the cost of one request is the
    // difference between two readings.
    size_t rewinds = Rewinds();
    Frame8 frame;
    size_t reads = CountDuring(Kind::Read, [&] { frame = Fetch8(anim, index); });
    EXPECT_EQ(frame.pixels, StepCanvas(shows));
    EXPECT_EQ(frame.palette, StepPalette(shows));
    return {reads, Rewinds() - rewinds};
  }

  // Everything a request can move or redraw in the handle: cursor, file position, canvas and both
  // palettes. Two equal snapshots around a refused request show that it left no trace.
  struct Snapshot {
    int32_t nextFrame;
    bv::Word position;
    Bytes canvas;
    std::vector<uint32_t> palette, framePalette;
    bool operator==(const Snapshot& o) const {
      return nextFrame == o.nextFrame && position == o.position && canvas == o.canvas && palette == o.palette &&
             framePalette == o.framePalette;
    }
  };
  Snapshot Take() const {
    return Snapshot{anim->nextFrame, host.Position(anim->file),
                    Bytes(anim->pixels, anim->pixels + kWidth * kHeight),
                    std::vector<uint32_t>(anim->palette, anim->palette + 256),
                    std::vector<uint32_t>(anim->framePalette, anim->framePalette + 256)};
  }

  bv::AnimHandle* anim = nullptr;
};

TEST_F(DeliveryTest, LoopingPlaybackDecodesOneChunkPerFrame) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int index = 0; index < kFrames; ++index) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << ", frame " << index);
      auto cost = Expect8(index, index);
      EXPECT_EQ(cost.first, 1u);
      EXPECT_EQ(cost.second, index == kFrames - 1 ? 1u : 0u);  // only the self-rewind
    }
    // The request for the last frame has already rewound the handle, which is why frame 0 of the
    // second pass costs one read and no rewind of its own.
    EXPECT_EQ(anim->nextFrame, 0);
    EXPECT_EQ(host.Position(anim->file), 128);
  }
}

TEST_F(DeliveryTest, RepeatedAndEarlierFramesRewindLaterOnesDecodeOnward) {
  // The reads and rewinds are those of the second request alone, made with the cursor just past
  // frame from.
  struct JumpCase {
    int from, to;
    size_t reads, rewinds;
  };
  // After frame 3 the cursor stands at 4, so asking for 3 again rewinds and reads chunks 0 to 3:
  // four reads. From 2 to 5 it reads only 3, 4 and 5. The case ending at the last frame reads 2 to
  // 7, and its one rewind is the handle's own.
  const std::vector<JumpCase> cases = {
      {3, 3, 4, 1}, {5, 3, 4, 1}, {2, 5, 3, 0}, {0, 6, 6, 0}, {1, kFrames - 1, 6, 1}, {6, 0, 1, 1},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " then " << c.to);
    Expect8(c.from, c.from);
    auto cost = Expect8(c.to, c.to);
    EXPECT_EQ(cost.first, c.reads);
    EXPECT_EQ(cost.second, c.rewinds);
    Expect8(kFrames - 1, kFrames - 1);  // back to the start for the next case
  }
}

// A rewind clears every palette entry, the last one too: frame 0 sets none,
// frame 1 all 256, so frame 0 after a rewind (asked for again, or after the
// self-rewind past the last frame) has an all-zero palette.
TEST_F(FrameTest, RewindClearsAllTheEntriesOfThePalette) {
  FlicFile file = Animation(kWidth, kHeight, {flicwriter::Frame({FliCopy(Pattern(kWidth * kHeight))}),
                                              flicwriter::Frame({RampColours()}), flicwriter::Frame({})});
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr);
  // The first order rewinds because frame 0 lies behind the cursor. The second passes the last
  // frame, whose empty chunk keeps the full palette until the self-rewind.
  for (std::vector<int> order : {std::vector<int>{0, 1, 0}, std::vector<int>{0, 1, 2, 0}}) {
    std::vector<uint32_t> palette;
    // Only the palette of the final fetch, frame 0, survives the loop.
    for (int index : order) palette = Fetch8(anim, index).palette;
    EXPECT_EQ(palette, std::vector<uint32_t>(256, 0)) << "frame 0 after frame " << order[order.size() - 2];
  }
  api->CloseAnim(anim);
}

TEST_F(DeliveryTest, NegativeIndexRewindsAndGivesFrameZero) {
  for (int index : {-1, INT_MIN}) {
    // Puts the cursor at 4, so that the canvas and palette hold later frames' data which the
    // rewind must remove.
    Expect8(3, 3);
    auto cost = Expect8(index, 0);
    EXPECT_EQ(cost.first, 1u);
    EXPECT_EQ(cost.second, 1u);
    EXPECT_EQ(anim->nextFrame, 1);
  }
}

TEST_F(DeliveryTest, OutputFormFollowsFlagBitTwoOnly) {
  struct FlagCase {
    bv::Word flags;
    bool eightBit;
  };
  // ~2 sets every bit except the deciding one and -1 sets them all, so neither the other bits nor
  // the sign may sway the choice.
  for (FlagCase c : {FlagCase{0, false}, {1, false}, {4, false}, {~bv::Word{2}, false}, {2, true}, {3, true},
                     {6, true}, {-1, true}}) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    FrameRequestBuffer request;
    request.Preset(bv::FrameRequest::kFlags, c.flags);
    host.ClearCalls();
    void* frame = api->LoadFrame(anim, 2, request.get());
    ASSERT_NE(frame, nullptr);
    // The frame itself is the only allocation of a request; reading the chunks takes no further
    // memory.
    ASSERT_EQ(host.CallsOf(Kind::Malloc).size(), 1u);
    EXPECT_EQ(host.CallsOf(Kind::Malloc)[0].args[0], kWidth * kHeight * (c.eightBit ? 1 : 4));
    if (c.eightBit) {
      EXPECT_EQ(Bytes(static_cast<uint8_t*>(frame), static_cast<uint8_t*>(frame) + kWidth * kHeight),
                StepCanvas(2));
    } else {
      auto* pixels = static_cast<uint32_t*>(frame);
      EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + kWidth * kHeight), StepColours(2));
    }
    api->FreeFrame(frame);
    // Ends on the self-rewind, so every case starts from the same cursor.
    Expect8(kFrames - 1, kFrames - 1);
  }
}

TEST_F(DeliveryTest, EightBitFramesShareOnePalettePointerThatHoldsTheLastOnesPalette) {
  FrameRequestBuffer first = Request(true), second = Request(true), third = Request(false);
  void* a = api->LoadFrame(anim, 2, first.get());
  void* b = api->LoadFrame(anim, kFrames - 1, second.get());
  auto* palette = reinterpret_cast<const uint32_t*>(first[bv::FrameRequest::kPalette]);
  EXPECT_EQ(palette, anim->framePalette);
  // Both requests got the same address, so the palette of frame 2 is gone once the last frame is
  // loaded; a caller who needs it must copy it first.
  EXPECT_EQ(second[bv::FrameRequest::kPalette], first[bv::FrameRequest::kPalette]);
  // The last frame rewound the handle, clearing the working palette, yet the
  // palette handed out is that frame's.
  EXPECT_EQ(anim->nextFrame, 0);
  EXPECT_EQ(std::vector<uint32_t>(anim->palette, anim->palette + 256), std::vector<uint32_t>(256, 0));
  EXPECT_EQ(std::vector<uint32_t>(palette, palette + 256), StepPalette(kFrames - 1));
  // A 32-bit frame leaves it alone.
  void* c = api->LoadFrame(anim, 4, third.get());
  EXPECT_EQ(std::vector<uint32_t>(palette, palette + 256), StepPalette(kFrames - 1));
  // Frames belong to the caller: held together, freed after the close.
  api->CloseAnim(anim);
  // Keeps TearDown from closing the handle a second time. The palette pointer leads into the
  // handle, so it may not be read from here on either.
  anim = nullptr;
  // Frame 2 starts with 2 * 16 + 1 = 33, unchanged by the two later requests and the close.
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(a), static_cast<uint8_t*>(a) + 4), Bytes({33, 34, 35, 36}));
  for (void* frame : {a, b, c}) api->FreeFrame(frame);
}

TEST_F(DeliveryTest, InterfaceVersionDecidesWhichRequestWordsAreWritten) {
  struct VersionCase {
    int32_t version;
    bool reports;
  };
  for (VersionCase c : {VersionCase{8, false}, {0, false}, {-1, false}, {9, true}, {10, true}}) {
    // The handle was opened before this, so the version has to be looked at when the frame is
    // requested, not remembered from the opening.
    host.SetInterfaceVersion(c.version);
    for (bool eightBit : {false, true}) {
      SCOPED_TRACE(testing::Message() << "interface " << c.version << (eightBit ? ", 8-bit" : ", 32-bit"));
      FrameRequestBuffer request = Request(eightBit);
      api->FreeFrame(api->LoadFrame(anim, 1, request.get()));
      std::vector<int> expected;
      // The depth word is reported for both forms, the palette word only for 8-bit frames, since
      // 32-bit pixels already carry their colours.
      if (c.reports) expected = eightBit ? std::vector<int>{8, 10} : std::vector<int>{10};
      EXPECT_EQ(request.ChangedWords(), expected);
      if (c.reports) EXPECT_EQ(request[bv::FrameRequest::kDepth], 16);
      if (c.reports && eightBit) {
        EXPECT_EQ(request[bv::FrameRequest::kPalette], reinterpret_cast<bv::Word>(anim->framePalette));
      }
    }
  }
}

TEST_F(DeliveryTest, FailedFrameAllocationChangesNothing) {
  Expect8(2, 2);
  for (bool eightBit : {false, true}) {
    SCOPED_TRACE(eightBit ? "8-bit" : "32-bit");
    Snapshot before = Take();
    FrameRequestBuffer request = Request(eightBit);
    // Hits the frame's own allocation, the only one a request makes.
    host.FailAllocation(1);
    size_t reads = CountDuring(Kind::Read, [&] { EXPECT_EQ(api->LoadFrame(anim, 5, request.get()), nullptr); });
    // The frame must be allocated before the first chunk is read; otherwise a failure would leave
    // the cursor moved on.
    EXPECT_EQ(reads, 0u);
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(request.ChangedWords().empty());
  }
  auto cost = Expect8(3, 3);  // as if the failed requests had not been made
  EXPECT_EQ(cost.first, 1u);
  EXPECT_EQ(cost.second, 0u);
}

TEST_F(DeliveryTest, IndexAtOrPastTheFrameCountGivesNullAndChangesNothing) {
  Expect8(2, 2);
  Snapshot before = Take();
  // An index past the end neither wraps round to the start nor stops at the last frame, unlike a
  // negative one, which counts as 0.
  for (int index : {kFrames, kFrames + 1, INT_MAX}) {
    SCOPED_TRACE(index);
    FrameRequestBuffer request = Request(true);
    size_t allocations = CountDuring(Kind::Malloc, [&] { EXPECT_EQ(api->LoadFrame(anim, index, request.get()), nullptr); });
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(request.ChangedWords().empty());
  }
}

TEST_F(FrameTest, WithNoFramesEveryIndexGivesNull) {
  FlicFile file = Animation(kWidth, kHeight, {flicwriter::Frame({FliCopy(Pattern(4))})});
  // The file still holds a frame chunk, but the header's count decides.
  file.frameCountField = 0;
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr);
  // Negative indexes would otherwise mean frame 0, so the empty animation must be caught for them
  // as well.
  for (int index : {0, 1, -1, INT_MIN}) {
    SCOPED_TRACE(index);
    FrameRequestBuffer request = Request(true);
    bv::Word position = host.Position(anim->file);
    void* frame = api->LoadFrame(anim, index, request.get());
    EXPECT_EQ(frame, nullptr);
    if (frame != nullptr) api->FreeFrame(frame);
    EXPECT_EQ(anim->nextFrame, 0);
    EXPECT_EQ(host.Position(anim->file), position);
    EXPECT_TRUE(request.ChangedWords().empty());
  }
  api->CloseAnim(anim);
}

// A prefix chunk at byte 128 is no frame: frame 0 is the chunk after it, and
// every rewind, the self-rewind after the last frame too, goes back there.
TEST_F(FrameTest, PrefixChunkAtTheStartIsPassedOverByEveryRewind) {
  const Bytes picture = Pattern(32);
  const Bytes changed = With(picture, 0, Pattern(4, 0x90));
  for (size_t prefixBody : {0, 74}) {
    SCOPED_TRACE(testing::Message() << "prefix body of " << prefixBody);
    FlicFile file = Animation(kWidth, kHeight, {flicwriter::PrefixChunk(Bytes(prefixBody, 0x77)),
                                                flicwriter::Frame({FliCopy(picture), PaletteMarker()}),
                                                flicwriter::Frame({FliCopy(Pattern(4, 0x90))})});
    // Three chunks but two frames: frame 1 has to be the last one for the self-rewind to come
    // after it.
    file.frameCountField = 2;
    // The header's 128 bytes, the prefix chunk's own 6-byte header and its body: 134 for the empty
    // body, 208 for 74 bytes.
    const bv::Word firstChunk = static_cast<bv::Word>(128 + 6 + prefixBody);
    bv::AnimHandle* anim = Open(file);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(host.Position(anim->file), firstChunk);
    // Covers both ways back: the self-rewind after each frame 1, and the rewind on request when 0
    // is asked for twice running.
    for (int index : {0, 1, 0, 0, 1}) {
      SCOPED_TRACE(index);
      Frame8 frame = Fetch8(anim, index);
      EXPECT_EQ(frame.pixels, index == 0 ? picture : changed);
      EXPECT_EQ(frame.palette, PaletteWith({{255, kMarkerColour}}));
    }
    EXPECT_EQ(anim->nextFrame, 0) << "rewound itself after the last frame";
    EXPECT_EQ(host.Position(anim->file), firstChunk);
    api->CloseAnim(anim);
  }
}

// 65535 x 16385 is a 1 GiB canvas, which both builds can hold, but a 32-bit
// frame of it does not fit a 32-bit size: refused before any allocation.
TEST_F(FrameTest, FrameTooLargeForTheSizeTypeIsRefusedBeforeAllocating) {
  // The canvas alone needs 1 GiB, so the test memory's limit has to be lifted for the file to open
  // at all.
  host.memory().SetAllocationLimit(SIZE_MAX);
  // The canvas has 1,073,790,975 pixels. Four bytes each make 4,295,163,900, which is 196,604 more
  // than 2^32, so a 32-bit product would wrap to a small size that an allocation could satisfy.
  FlicFile file = Animation(65535, 16385, {flicwriter::Frame({})});
  bv::AnimHandle* anim = Open(file);
  ASSERT_NE(anim, nullptr) << "the 1 GiB canvas could not be allocated";
  FrameRequestBuffer request = Request(false);
  size_t allocations = CountDuring(Kind::Malloc, [&] { EXPECT_EQ(api->LoadFrame(anim, 0, request.get()), nullptr); });
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(anim->nextFrame, 0);
  EXPECT_TRUE(request.ChangedWords().empty());
  api->CloseAnim(anim);
}

}  // namespace
}  // namespace flictest
