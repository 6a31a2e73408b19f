/*
 * Drives the plug-in through one simulated host and checks each call by what it did to that host.
 * Each operation notes the host's counters before the call and compares them afterwards with what
 * the host choice and the handle's history allow, and a mismatch goes to Fail. HandleState carries
 * the expectations from one call to the next: the frame the decoder should stand at and the
 * palette it last reported. The order is construction, Open, any number of requests and palette
 * checks, Close for each handle, then Finish.
 */
#include "host_under_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frame_digest.h"

namespace flicfuzz {
namespace {

const char kFileName[] = "fuzz.flc";
constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);

using testhost::Kind;

// The comparison depends on order, so the expected words must be listed in the order ChangedWords
// returns them. A word left unwritten fails just like an extra one.
bool Changed(const std::vector<int>& words, std::initializer_list<int> expected) {
  return words != std::vector<int>(expected);
}

void CheckOpenWords(const testhost::AnimInfoBuffer& info, bool reportsDepth) {
  using bv::AnimInfo;
  std::vector<int> changed = info.ChangedWords();
  bool unexpected =
      reportsDepth ? Changed(changed, {AnimInfo::kWidth, AnimInfo::kHeight, AnimInfo::kFrameCount, AnimInfo::kCleared4,
                                       AnimInfo::kCleared5, AnimInfo::kDepth})
                   : Changed(changed, {AnimInfo::kWidth, AnimInfo::kHeight, AnimInfo::kFrameCount, AnimInfo::kCleared4,
                                       AnimInfo::kCleared5});
  if (unexpected) Fail("OpenAnim wrote other AnimInfo words than its geometry (and depth for a newer interface)");
  if (info[bv::AnimInfo::kCleared4] != 0 || info[bv::AnimInfo::kCleared5] != 0) Fail("AnimInfo words 4 and 5 are not 0");
}

}  // namespace

// With `withDepth` false, an animation opened through interface 8, whose depth stays 0, can still
// match one opened through interface 9.
bool Animation::SameAs(const Animation& other, bool withDepth) const {
  return width == other.width && height == other.height && frameCount == other.frameCount &&
         (!withDepth || depth == other.depth) && delay == other.delay && format == other.format;
}

HostUnderTest::HostUnderTest(const HostChoice& choice, const uint8_t* file, size_t size)
    : choice_(choice), interface_(host_) {
  host_.SetLogging(false);
  host_.AddFile(kFileName, testhost::HostFiles::Bytes(file, file + size));
  host_.memory().SetAllocationLimit(choice.allocationCap);
  testhost::HostAnswers answers;
  answers.reach = choice.reach;
  host_.SetAnswers(answers);
  interface_.SetInterfaceVersion(choice.interfaceVersion);

  testhost::PluginInfoBuffer info = testhost::MakePluginInfo(choice.version, choice.revision);
  if (Plugin().InitPlugin(info.get(), interface_.get()) != 1) Fail("InitPlugin refused the host");
  // A 5.2 host must see no announcement, a 5.3 host exactly one.
  if ((host_.Count(Kind::Announce) == 1) != choice.announcesFileType()) {
    Fail("the file type was announced to a host before 5.3, or not to one from 5.3 on");
  }
  // Armed only after InitPlugin, so the chosen failure cannot hit initialisation. The count taken
  // next is the zero point for FailureFallsInto.
  host_.FailAllocation(choice.failingAllocation);
  allocationsWhenArmed_ = Allocations();
}

HostUnderTest::~HostUnderTest() = default;

size_t HostUnderTest::Allocations() const { return host_.Count(Kind::Malloc) + host_.Count(Kind::Calloc); }

// Tells whether the failing call lies in the half-open range (before, after], counted from arming.
// With 12 calls at arming and failure 3, a step that goes from 14 to 16 calls gives 2 < 3 <= 4, so
// it contains the failure. Consecutive steps share no call, so at most one of them is blamed.
bool HostUnderTest::FailureFallsInto(size_t before, size_t after) const {
  size_t failing = choice_.failingAllocation;
  return failing != 0 && before - allocationsWhenArmed_ < failing && failing <= after - allocationsWhenArmed_;
}

bool HostUnderTest::Open(HandleState& handle, bool* failureInjected) {
  testhost::AnimInfoBuffer info;
  info.Preset(bv::AnimInfo::kFirstOpenValue, choice_.firstOpenValue);
  info.Preset(bv::AnimInfo::kSecondOpenValue, choice_.secondOpenValue);
  size_t allocations = Allocations();
  size_t plain = host_.Count(Kind::Open);
  size_t tagged = host_.Count(Kind::OpenTags);
  size_t liveBlocks = host_.memory().liveCount();
  // Discards whatever the handle held without closing it, so an open handle must go through Close
  // first.
  handle = HandleState{};
  handle.anim = Plugin().OpenAnim(kFileName, info.get());
  *failureInjected = FailureFallsInto(allocations, Allocations());
  // Runs before the null check, so refused opens are held to the same file-open rules.
  CheckFileOpens(host_.Count(Kind::Open) - plain, host_.Count(Kind::OpenTags) - tagged, *failureInjected);
  if (handle.anim == nullptr) {
    if (!info.ChangedWords().empty()) Fail("a refused open wrote AnimInfo");
    if (host_.memory().liveCount() != liveBlocks) Fail("a refused open kept memory");
    return false;
  }
  CheckOpenWords(info, choice_.reportsDepth());
  Animation& a = handle.animation;
  a.width = static_cast<int32_t>(info[bv::AnimInfo::kWidth]);
  a.height = static_cast<int32_t>(info[bv::AnimInfo::kHeight]);
  a.frameCount = static_cast<int32_t>(info[bv::AnimInfo::kFrameCount]);
  // Interface 8 gets no depth, so the word is not read and 0 stands in for it.
  a.depth = choice_.reportsDepth() ? info[bv::AnimInfo::kDepth] : 0;
  a.delay = Plugin().GetFrameDelay(handle.anim);
  a.format = Plugin().GetAnimFormat(handle.anim);
  return true;
}

// Only a failed allocation of the handle may keep OpenAnim from opening the file.
void HostUnderTest::CheckFileOpens(size_t plain, size_t tagged, bool failureInjected) const {
  if (plain + tagged > 1) Fail("OpenAnim opened the file more than once");
  if (plain + tagged == 0 && !failureInjected) Fail("OpenAnim did not open the file");
  // For example, a second open value alone means a plain Open on version 6 but OpenTags on version
  // 10.
  if (plain + tagged == 1 && (tagged == 1) != choice_.opensWithTags()) {
    Fail("the open values did not decide between Open and OpenTags as the host version says");
  }
}

// Clearing `anim` makes a second Close do nothing. The palette fields stay as they were until Open
// resets the state.
void HostUnderTest::Close(HandleState& handle) {
  if (handle.anim != nullptr) Plugin().CloseAnim(handle.anim);
  handle.anim = nullptr;
}

void HostUnderTest::CheckRequestWords(const testhost::FrameRequestBuffer& request, const HandleState& handle,
                                      bool eightBit) const {
  std::vector<int> changed = request.ChangedWords();
  if (!choice_.reportsDepth()) {
    if (!changed.empty()) Fail("a FrameRequest of an old interface was written");
    return;
  }
  bool unexpected = eightBit ? Changed(changed, {bv::FrameRequest::kPalette, bv::FrameRequest::kDepth})
                             : Changed(changed, {bv::FrameRequest::kDepth});
  if (unexpected) Fail("LoadFrame wrote other FrameRequest words than depth (and the palette for 8 bits)");
  if (request[bv::FrameRequest::kDepth] != handle.animation.depth) Fail("FrameRequest.depth is not the open's depth");
}

Delivered HostUnderTest::Request(HandleState& handle, int32_t index, bool eightBit, bv::Word otherFlags,
                                 bool expand) {
  const Animation& a = handle.animation;
  // One byte per pixel for 8 bits, four otherwise: a 13 x 7 frame takes 91 or 364 bytes.
  size_t bytes = a.pixelCount() * (eightBit ? 1 : 4);
  testhost::FrameRequestBuffer request;
  request.Preset(bv::FrameRequest::kFlags, (eightBit ? bv::FrameRequest::kEightBit : 0) | otherFlags);
  size_t allocations = Allocations();
  // The rewind counter belongs to the class, not to this host, so only the difference across the
  // call counts.
  size_t rewinds = CountingInterface::rewinds();
  void* pixels = Plugin().LoadFrame(handle.anim, index, request.get());
  bool failureInjected = FailureFallsInto(allocations, Allocations());
  rewinds = CountingInterface::rewinds() - rewinds;

  Delivered out;
  if (pixels == nullptr) {
    bool granted = bytes <= choice_.allocationCap && !failureInjected;
    // A negative index is no ground for refusal, since it asks for frame 0. A buffer of exactly
    // the cap still counts as granted.
    if (index < a.frameCount && a.frameCount > 0 && granted) Fail("a frame was refused although its buffer was granted");
    if (rewinds != 0) Fail("a refused request rewound the handle");
    if (!request.ChangedWords().empty()) Fail("a refused request wrote the FrameRequest");
    return out;
  }
  // The test for no frames is needed for negative indices: -1 >= 0 is false.
  if (index >= a.frameCount || a.frameCount == 0) Fail("a frame out of range was delivered");
  if (failureInjected) Fail("a frame was delivered although an allocation failed");
  out.delivered = true;
  // Reached only for delivered frames, so a refused request leaves the expected position
  // unchanged.
  out.frame = Advance(handle, index, rewinds);
  CheckRequestWords(request, handle, eightBit);
  out.digest = DigestBytes(pixels, bytes);
  if (eightBit && choice_.reportsDepth()) TakePalette(handle, request, static_cast<uint8_t*>(pixels), expand, out);
  Plugin().FreeFrame(pixels);
  return out;
}

// LoadFrame rewinds for an earlier frame (any negative index included) and
// after the last one. Returns the frame that the request delivers.
int32_t HostUnderTest::Advance(HandleState& handle, int32_t index, size_t rewinds) const {
  int32_t frame = std::max(index, 0);
  bool last = frame + 1 == handle.animation.frameCount;
  // Uses the raw index, so -1 costs a rewind even at frame 0. With five frames and frame 3 next,
  // index 1 owes one rewind and leaves 2 next; index 4 owes one for being last and leaves 0. In a
  // single-frame animation index 0 owes one and -1 owes two.
  size_t due = (handle.nextFrame > index ? 1 : 0) + (last ? 1 : 0);
  handle.nextFrame = last ? 0 : frame + 1;
  if (rewinds != due) {
    std::fprintf(stderr, "flic_fuzz: frame %d: %zu rewinds, %zu due\n", frame, rewinds, due);
    Fail("a request rewound the handle more or less often than its place in the animation asks");
  }
  return frame;
}

void HostUnderTest::TakePalette(HandleState& handle, const testhost::FrameRequestBuffer& request,
                                const uint8_t* pixels, bool expand, Delivered& out) const {
  const auto* palette = reinterpret_cast<const uint32_t*>(request[bv::FrameRequest::kPalette]);
  if (palette == nullptr) Fail("an 8-bit frame came without its palette");
  // The address must stay the same for the handle's life, because CheckPalette reads through the
  // stored pointer later.
  if (handle.palette != nullptr && handle.palette != palette) Fail("the palette pointer of a handle moved");
  out.hasPalette = true;
  out.paletteDigest = DigestBytes(palette, kPaletteBytes);
  if (expand) out.expanded = DigestExpanded(pixels, palette, handle.animation.pixelCount());
  handle.palette = palette;
  // Each 8-bit delivery sets a new baseline; 32-bit requests do not come here and must leave the
  // copy alone.
  handle.paletteDigest = out.paletteDigest;
}

// Rereads the palette in place, so it also notices a change caused by a request on another handle.
// Before the first reported palette there is nothing to compare.
void HostUnderTest::CheckPalette(const HandleState& handle) const {
  if (handle.palette == nullptr) return;
  if (DigestBytes(handle.palette, kPaletteBytes) != handle.paletteDigest) {
    Fail("a palette copy changed without an 8-bit request on its handle");
  }
}

// Must be called explicitly, as the destructor makes no such check. ClosePlugin comes first so
// that what it releases is not reported as left over.
void HostUnderTest::Finish() {
  Plugin().ClosePlugin();
  if (!host_.Clean()) {
    std::fprintf(stderr, "flic_fuzz: the host is not clean:\n%s", host_.Report().c_str());
    std::abort();
  }
}

}  // namespace flicfuzz
