// A frame buffer that LoadFrame returned, given back through FreeFrame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "entry_points.h"

namespace bvhost {

class DeliveredFrame {
 public:
  DeliveredFrame() = default;
  DeliveredFrame(void* pixels, const uint32_t* palette, bv::FreeFrameFn freeFrame)
      : pixels_(pixels), palette_(palette), freeFrame_(freeFrame) {}
  DeliveredFrame(DeliveredFrame&& other) noexcept { *this = static_cast<DeliveredFrame&&>(other); }
  DeliveredFrame& operator=(DeliveredFrame&& other) noexcept {
    if (this != &other) {
      Release();
      pixels_ = other.pixels_;
      palette_ = other.palette_;
      freeFrame_ = other.freeFrame_;
      other.pixels_ = nullptr;
    }
    return *this;
  }
  ~DeliveredFrame() { Release(); }

  bool delivered() const { return pixels_ != nullptr; }
  const uint8_t* indices() const { return static_cast<const uint8_t*>(pixels_); }    // 8-bit frames
  const uint32_t* colours() const { return static_cast<const uint32_t*>(pixels_); }  // 32-bit frames
  // The 256 entries FrameRequest.palette pointed to; null when not reported.
  // Valid until the next 8-bit load from the same animation.
  const uint32_t* palette() const { return palette_; }

 private:
  void Release() {
    if (pixels_ != nullptr) freeFrame_(pixels_);
    pixels_ = nullptr;
  }

  void* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  bv::FreeFrameFn freeFrame_ = nullptr;
};

}  // namespace bvhost
