/*
 * Serves an in-memory animation file to the plug-in and fetches its frames. The constructor fills
 * the host, then runs InitPlugin and OpenAnim, and what they leave in anim_ and animInfo_ serves
 * every later call. Load passes anim_ on unchecked, so callers test opened() first.
 */
#include "plugin_session.h"

extern "C" const bv::EntryRecord entry;

namespace flicbench {
namespace {

constexpr int32_t kHostVersion = 10;
constexpr int32_t kInterfaceVersion = 9;
const char kFileName[] = "bench.flc";

template <typename Fn>
Fn Find(const char* name) {
  // The cast checks nothing: Fn must match the signature of the function called `name`.
  return reinterpret_cast<Fn>(entry.getProcAddress(name));
}

}  // namespace

PluginSession::PluginSession(const testhost::HostFiles::Bytes& file)
    : pluginInfo_(testhost::MakePluginInfo(kHostVersion, 0)),
      closePlugin_(Find<bv::ClosePluginFn>("ClosePlugin")),
      loadFrame_(Find<bv::LoadFrameFn>("LoadFrame")),
      freeFrame_(Find<bv::FreeFrameFn>("FreeFrame")),
      closeAnim_(Find<bv::CloseAnimFn>("CloseAnim")) {
  host_.SetLogging(false);
  host_.SetInterfaceVersion(kInterfaceVersion);
  host_.AddFile(kFileName, file);
  // Any result but 1 leaves anim_ null, so opened() is false and the destructor skips CloseAnim.
  if (Find<bv::InitPluginFn>("InitPlugin")(pluginInfo_.get(), host_.hostInterface()) != 1) return;
  anim_ = Find<bv::OpenAnimFn>("OpenAnim")(kFileName, animInfo_.get());
}

PluginSession::~PluginSession() {
  if (anim_ != nullptr) closeAnim_(anim_);
  closePlugin_();
}

void* PluginSession::Load(int32_t index, bool eightBit, const uint32_t** palette) {
  testhost::FrameRequestBuffer request(0);
  if (eightBit) request.Preset(bv::FrameRequest::kFlags, bv::FrameRequest::kEightBit);
  void* frame = loadFrame_(anim_, index, request.get());
  // The pointer is copied out here because request is gone after the return.
  if (palette != nullptr) *palette = reinterpret_cast<const uint32_t*>(request[bv::FrameRequest::kPalette]);
  return frame;
}

}  // namespace flicbench
