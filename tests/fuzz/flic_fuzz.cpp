// libFuzzer target: the input is a FLIC file held in the test host's memory,
// and its final bytes also choose a host and an order of requests.
//
// Each input is decoded twice. First on a plain host, every frame in order
// (see reference.h), each of which must equal the reference decoder's frame
// (decoder_reference.h). Then on the host the input chooses, through two handles
// at once, in an order with repeats, backward jumps, the last frame and
// indices out of range; every frame must equal the reference in the form
// asked for. Besides sanitizer reports, the target aborts on a leak or bad
// free, on a refusal without cause, on a frame delivered where it must be
// refused, on a request that rewinds more or less often than due, and on
// record words written that the host's interface version does not allow.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "decoder_reference.h"
#include "fetch_plan.h"
#include "host_choice.h"
#include "host_under_test.h"
#include "reference.h"

namespace flicfuzz {
namespace {

// Requests stop once the frames delivered would pass this many bytes; the
// first few always run. Refused requests cost nothing.
constexpr size_t kDeliveredBytesPerInput = size_t{64} << 20;
constexpr size_t kAlwaysRun = 4;

std::vector<Fetch> WithinBudget(std::vector<Fetch> plan, const Animation& a, size_t cap) {
  size_t spent = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    size_t bytes = a.pixelCount() * (plan[i].eightBit ? 1 : 4);
    if (plan[i].index < a.frameCount && bytes <= cap) spent += bytes;
    if (i >= kAlwaysRun && spent > kDeliveredBytesPerInput) {
      plan.resize(i);
      break;
    }
  }
  return plan;
}

void OpenLikeReference(HostUnderTest& host, HandleState& handle, const Reference& reference, const HostChoice& choice) {
  bool failureInjected = false;
  bool opened = host.Open(handle, &failureInjected);
  if (failureInjected) {
    if (opened) Fail("an open went on after one of its allocations failed");
    opened = host.Open(handle, &failureInjected);  // the one failure is spent
  }
  if (opened != reference.opens) Fail("the file opens on one host and not on the other");
  if (opened && !handle.animation.SameAs(reference.animation, choice.reportsDepth())) {
    Fail("two opens of one file report different animations");
  }
}

void CompareWithReference(const Delivered& frame, const Fetch& fetch, const Reference& reference) {
  if (static_cast<size_t>(frame.frame) >= reference.frames.size()) Fail("a frame beyond the reference was requested");
  const FrameReference& expected = reference.frames[frame.frame];
  const char* fault = nullptr;
  if (!fetch.eightBit && frame.digest != expected.colours) fault = "a 32-bit frame differs from the reference";
  if (fetch.eightBit && frame.digest != expected.indices) fault = "an 8-bit frame differs from the reference";
  if (fetch.eightBit && frame.hasPalette && frame.paletteDigest != expected.palette) {
    fault = "the palette of an 8-bit frame differs from the reference";
  }
  if (fault == nullptr) return;
  std::fprintf(stderr, "flic_fuzz: handle %d, index %d, %s output\n", fetch.handle, fetch.index,
               fetch.eightBit ? "8-bit" : "32-bit");
  Fail(fault);
}

void PlayAgainstReference(const HostChoice& choice, const Reference& reference, FuzzedDataProvider& control,
                          const uint8_t* data, size_t size) {
  HostUnderTest host(choice, data, size);
  HandleState handles[2];
  for (HandleState& handle : handles) OpenLikeReference(host, handle, reference, choice);
  if (reference.opens) {
    const Animation& a = reference.animation;
    std::vector<Fetch> plan = PlanFetches(control, a.frameCount, reference.reach);
    for (const Fetch& fetch : WithinBudget(std::move(plan), a, choice.allocationCap)) {
      Delivered frame = host.Request(handles[fetch.handle], fetch.index, fetch.eightBit, fetch.otherFlags);
      if (frame.delivered) CompareWithReference(frame, fetch, reference);
      for (const HandleState& handle : handles) host.CheckPalette(handle);
    }
  }
  for (HandleState& handle : handles) host.Close(handle);
  host.Finish();
}

}  // namespace
}  // namespace flicfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider control(data, size);
  flicfuzz::HostChoice choice = flicfuzz::ChooseHost(control);
  flicfuzz::Reference reference = flicfuzz::BuildReference(data, size, choice.allocationCap);
  flicfuzz::CheckWithReferenceDecoder(reference, data, size, choice.allocationCap);
  flicfuzz::PlayAgainstReference(choice, reference, control, data, size);
  return 0;
}
