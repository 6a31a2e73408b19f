/*
 * Builds the yardstick for one input by decoding it on a host made by ReferenceHost.
 * BuildReference opens one handle, limits the work through Reach, and DecodeInOrder records
 * digests in an 8-bit pass that a 32-bit pass is then checked against. If the open is refused, the
 * reach stays 0 and no frames are recorded, but the host is still finished.
 */
#include "reference.h"

#include <algorithm>

namespace flicfuzz {
namespace {

// Frames beyond reach are left out when a pass over them would deliver more
// pixels than this; smaller canvases reach every frame.
constexpr size_t kPixelsPerPass = size_t{4} << 20;

// A 320x200 canvas has 64000 pixels, so 4194304 / 64000 allows 65 frames. Huge canvases still get
// 2, unless the file has fewer.
int32_t Reach(const Animation& a) {
  size_t frames = std::max<size_t>(2, kPixelsPerPass / std::max<size_t>(a.pixelCount(), 1));
  return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(a.frameCount), frames));
}

void DecodeInOrder(HostUnderTest& host, HandleState& handle, Reference& reference) {
  for (int32_t i = 0; i < reference.reach; ++i) {
    Delivered frame = host.Request(handle, i, true, 0, true);
    if (!frame.delivered) Fail("an 8-bit frame of the reference was refused");
    reference.frames.push_back(FrameReference{frame.digest, frame.paletteDigest, frame.expanded});
  }
  // Unlike the 8-bit pass, this one tolerates a refused frame.
  for (int32_t i = 0; i < reference.reach; ++i) {
    Delivered frame = host.Request(handle, i, false);
    host.CheckPalette(handle);
    if (frame.delivered && frame.digest != reference.frames[i].colours) {
      Fail("a 32-bit frame is not its 8-bit frame looked up in the palette delivered with it");
    }
  }
}

}  // namespace

Reference BuildReference(const uint8_t* file, size_t size, size_t cap) {
  HostChoice choice = ReferenceHost(cap);
  HostUnderTest host(choice, file, size);
  Reference reference;
  HandleState handle;
  bool failureInjected = false;
  reference.opens = host.Open(handle, &failureInjected);
  if (reference.opens) {
    reference.animation = handle.animation;
    reference.reach = Reach(handle.animation);
    DecodeInOrder(host, handle, reference);
    host.Close(handle);
  }
  host.Finish();
  return reference;
}

}  // namespace flicfuzz
