// A test host of a given choice with the plug-in initialised on it, and the
// checks that need no reference frames: which opens and requests must be
// refused, how many rewinds a request costs, which record words the plug-in
// writes and whether each handle's palette copy keeps its last 8-bit frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host_choice.h"
#include "plugin_calls.h"
#include "test_host.h"

namespace flicfuzz {

// What OpenAnim reported, and the delay and format of the handle.
struct Animation {
  int32_t width = 0;
  int32_t height = 0;
  int32_t frameCount = 0;
  bv::Word depth = 0;  // only where the interface reports it
  int32_t delay = 0;
  std::string format;

  size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  bool SameAs(const Animation& other, bool withDepth) const;
};

struct HandleState {
  bv::AnimHandle* anim = nullptr;
  Animation animation;
  int32_t nextFrame = 0;              // where the requests so far must have left it
  const uint32_t* palette = nullptr;  // its palette copy, once an 8-bit request reported it
  uint64_t paletteDigest = 0;         // what that copy must show
};

struct Delivered {
  bool delivered = false;
  int32_t frame = 0;           // which frame the request must give
  uint64_t digest = 0;         // of the delivered bytes
  bool hasPalette = false;     // 8-bit, reported with its palette pointer
  uint64_t paletteDigest = 0;  // of that palette
  uint64_t expanded = 0;       // of the indices looked up in that palette, when asked for
};

class HostUnderTest {
 public:
  HostUnderTest(const HostChoice& choice, const uint8_t* file, size_t size);
  ~HostUnderTest();
  HostUnderTest(const HostUnderTest&) = delete;
  HostUnderTest& operator=(const HostUnderTest&) = delete;

  // False when the plug-in refused the file; `failureInjected` tells whether
  // the choice's failing allocation fell into this open.
  bool Open(HandleState& handle, bool* failureInjected);
  void Close(HandleState& handle);
  // `expand`: also digest an 8-bit frame's indices looked up in its palette.
  Delivered Request(HandleState& handle, int32_t index, bool eightBit, bv::Word otherFlags = 0, bool expand = false);
  void CheckPalette(const HandleState& handle) const;
  // Closes the plug-in and aborts when the host is left with anything open.
  void Finish();

 private:
  size_t Allocations() const;
  bool FailureFallsInto(size_t before, size_t after) const;
  void CheckFileOpens(size_t plain, size_t tagged, bool failureInjected) const;
  void CheckRequestWords(const testhost::FrameRequestBuffer& request, const HandleState& handle, bool eightBit) const;
  int32_t Advance(HandleState& handle, int32_t index, size_t rewinds) const;
  void TakePalette(HandleState& handle, const testhost::FrameRequestBuffer& request, const uint8_t* pixels,
                   bool expand, Delivered& out) const;

  HostChoice choice_;
  testhost::TestHost host_;
  CountingInterface interface_;
  size_t allocationsWhenArmed_ = 0;
};

}  // namespace flicfuzz
