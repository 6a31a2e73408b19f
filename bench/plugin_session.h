// One open animation in the plug-in, served by a test host with logging off:
// the plug-in's functions looked up through its entry record, as Brevanta
// does, InitPlugin on construction and CloseAnim/ClosePlugin on destruction.
#pragma once

#include <cstdint>

#include "entry_points.h"
#include "record_buffers.h"
#include "test_host.h"

namespace flicbench {

class PluginSession {
 public:
  explicit PluginSession(const testhost::HostFiles::Bytes& file);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  bool opened() const { return anim_ != nullptr; }
  int32_t width() const { return static_cast<int32_t>(animInfo_[bv::AnimInfo::kWidth]); }
  int32_t height() const { return static_cast<int32_t>(animInfo_[bv::AnimInfo::kHeight]); }
  int32_t frameCount() const { return static_cast<int32_t>(animInfo_[bv::AnimInfo::kFrameCount]); }

  // The frame buffer, or null; *palette receives the palette of an 8-bit frame.
  void* Load(int32_t index, bool eightBit, const uint32_t** palette = nullptr);
  void Free(void* frame) { freeFrame_(frame); }

 private:
  testhost::TestHost host_;
  testhost::PluginInfoBuffer pluginInfo_;
  testhost::AnimInfoBuffer animInfo_{0};
  bv::ClosePluginFn closePlugin_;
  bv::LoadFrameFn loadFrame_;
  bv::FreeFrameFn freeFrame_;
  bv::CloseAnimFn closeAnim_;
  bv::AnimHandle* anim_ = nullptr;
};

}  // namespace flicbench
