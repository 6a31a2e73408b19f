// One animation opened through OpenAnim, its AnimInfo read back, frames
// fetched through LoadFrame; CloseAnim when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "delivered_frame.h"
#include "plugin_session.h"
#include "status.h"

namespace bvhost {

struct AnimationInfo {
  std::string format;  // what GetAnimFormat returns
  int32_t width = 0;
  int32_t height = 0;
  int32_t frames = 0;
  int32_t depth = -1;  // -1: not reported by the plug-in
  int32_t delayMs = 0;
};

class OpenAnimation {
 public:
  // Opens a file CheckReadable has passed through the plug-in (kExitNotFlic
  // when refused). The session must outlive it.
  static std::unique_ptr<OpenAnimation> Open(const PluginSession& session, const std::string& path, Status* status);
  ~OpenAnimation();
  OpenAnimation(const OpenAnimation&) = delete;
  OpenAnimation& operator=(const OpenAnimation&) = delete;

  const AnimationInfo& info() const { return info_; }
  size_t pixelCount() const { return static_cast<size_t>(info_.width) * static_cast<size_t>(info_.height); }

  // An empty frame when LoadFrame returns null.
  DeliveredFrame Load(int32_t index, bool eightBit);

 private:
  OpenAnimation(const PluginSession& session, bv::AnimHandle* handle);

  const PluginSession& session_;
  bv::AnimHandle* handle_;
  AnimationInfo info_;
};

// kExitInputFile with the reason when the file can't be opened for reading.
Status CheckReadable(const std::string& path);

}  // namespace bvhost
