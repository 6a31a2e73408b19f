// libFuzzer target: the input is a FLIC file held in the test host's memory.
// The plug-in opens it and delivers frames in a mixed order, in both output
// forms. Besides sanitizer reports, it aborts on a leak or bad free, on a
// frame it should have refused, and on a frame that decodes differently the
// second time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "anim_handle.h"
#include "entry_points.h"
#include "fetch_plan.h"
#include "record_buffers.h"
#include "test_host.h"

extern "C" const bv::EntryRecord entry;

namespace {

// The host refuses larger blocks: enough for every path (a canvas of a
// megapixel), and no input makes the process allocate gigabytes or spend
// seconds on a frame.
constexpr size_t kLargestBlock = size_t{1} << 20;
constexpr int32_t kHostVersion = 10;
constexpr int32_t kHostRevision = 0;
constexpr int32_t kInterfaceVersion = 9;
constexpr int32_t kRedecodedFrame = 3;
const char kFileName[] = "fuzz.flc";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "flic_fuzz: %s\n", what);
  std::abort();
}

template <typename Fn>
Fn Find(const char* name) {
  void* function = entry.getProcAddress(name);
  if (function == nullptr) Fail("a plug-in function is missing");
  return reinterpret_cast<Fn>(function);
}

struct Api {
  bv::InitPluginFn InitPlugin = Find<bv::InitPluginFn>("InitPlugin");
  bv::ClosePluginFn ClosePlugin = Find<bv::ClosePluginFn>("ClosePlugin");
  bv::OpenAnimFn OpenAnim = Find<bv::OpenAnimFn>("OpenAnim");
  bv::LoadFrameFn LoadFrame = Find<bv::LoadFrameFn>("LoadFrame");
  bv::FreeFrameFn FreeFrame = Find<bv::FreeFrameFn>("FreeFrame");
  bv::GetFrameDelayFn GetFrameDelay = Find<bv::GetFrameDelayFn>("GetFrameDelay");
  bv::GetAnimFormatFn GetAnimFormat = Find<bv::GetAnimFormatFn>("GetAnimFormat");
  bv::CloseAnimFn CloseAnim = Find<bv::CloseAnimFn>("CloseAnim");
};

const Api& Plugin() {
  static const Api api;
  return api;
}

struct Delivered {
  void* pixels = nullptr;
  const uint32_t* palette = nullptr;  // 8-bit frames only
};

Delivered Load(bv::AnimHandle* anim, int32_t index, bool eightBit) {
  testhost::FrameRequestBuffer request(0);
  if (eightBit) request.Preset(bv::FrameRequest::kFlags, bv::FrameRequest::kEightBit);
  Delivered frame;
  frame.pixels = Plugin().LoadFrame(anim, index, request.get());
  frame.palette = reinterpret_cast<const uint32_t*>(request[bv::FrameRequest::kPalette]);
  return frame;
}

void RunPlan(bv::AnimHandle* anim, const std::vector<flicfuzz::Fetch>& plan) {
  for (const flicfuzz::Fetch& fetch : plan) {
    void* pixels = Load(anim, fetch.index, fetch.eightBit).pixels;
    if (pixels == nullptr) continue;
    if (fetch.mustRefuse) Fail("a frame out of range was delivered");
    Plugin().FreeFrame(pixels);
  }
}

// The frame as 8-bit indices, then again in 32 bits, which rewinds and decodes
// it afresh: each colour must be the 8-bit frame's palette entry.
void CheckRedecodeAgrees(bv::AnimHandle* anim, int32_t index, size_t pixelCount) {
  Delivered indices = Load(anim, index, true);
  if (indices.pixels == nullptr) return;
  if (indices.palette == nullptr) Fail("an 8-bit frame came without its palette");
  std::vector<uint8_t> eightBit(static_cast<uint8_t*>(indices.pixels),
                                static_cast<uint8_t*>(indices.pixels) + pixelCount);
  std::vector<uint32_t> palette(indices.palette, indices.palette + bv::kPaletteSize);
  Plugin().FreeFrame(indices.pixels);

  auto* colours = static_cast<uint32_t*>(Load(anim, index, false).pixels);
  if (colours == nullptr) return;  // too large for the cap in 32 bits
  for (size_t i = 0; i < pixelCount; ++i) {
    if (colours[i] != palette[eightBit[i]]) Fail("a frame decoded twice gave two pictures");
  }
  Plugin().FreeFrame(colours);
}

void PlayAnimation(bv::AnimHandle* anim, const bv::AnimInfo& info, const uint8_t* data, size_t size) {
  Plugin().GetFrameDelay(anim);
  Plugin().GetAnimFormat(anim);
  auto frameCount = static_cast<int32_t>(info.words[bv::AnimInfo::kFrameCount]);
  RunPlan(anim, flicfuzz::PlanFetches(data, size, frameCount));
  if (frameCount > 0) {
    size_t pixelCount = static_cast<size_t>(info.words[bv::AnimInfo::kWidth]) *
                        static_cast<size_t>(info.words[bv::AnimInfo::kHeight]);
    CheckRedecodeAgrees(anim, frameCount - 1 < kRedecodedFrame ? frameCount - 1 : kRedecodedFrame, pixelCount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testhost::TestHost host;
  host.SetLogging(false);
  host.SetInterfaceVersion(kInterfaceVersion);
  host.AddFile(kFileName, testhost::HostFiles::Bytes(data, data + size));
  host.memory().SetAllocationLimit(kLargestBlock);

  testhost::PluginInfoBuffer pluginInfo = testhost::MakePluginInfo(kHostVersion, kHostRevision);
  if (Plugin().InitPlugin(pluginInfo.get(), host.hostInterface()) != 1) Fail("InitPlugin refused the host");
  testhost::AnimInfoBuffer animInfo(0);
  if (bv::AnimHandle* anim = Plugin().OpenAnim(kFileName, animInfo.get())) {
    PlayAnimation(anim, *animInfo.get(), data, size);
    Plugin().CloseAnim(anim);
  }
  Plugin().ClosePlugin();

  if (!host.Clean()) {
    std::fprintf(stderr, "flic_fuzz: the host is not clean:\n%s", host.Report().c_str());
    std::abort();
  }
  return 0;
}
