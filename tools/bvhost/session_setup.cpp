#include "session_setup.h"

#include <cstdio>

namespace bvhost {
namespace {

constexpr size_t kLargestViewedPixels = 64 * 1000 * 1000;

}  // namespace

Status StartPlayback(const Options& options, const std::string& file, Playback* playback) {
  Status status = CheckReadable(file);
  if (!status.ok()) return status;
  HostSettings settings;
  settings.modulePath = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
  settings.hostVersion = options.hostVersion;
  settings.hostRevision = options.hostRevision;
  settings.interfaceVersion = options.interfaceVersion;
  playback->session = PluginSession::Start(settings, &status);
  if (!status.ok()) return status;
  playback->animation = OpenAnimation::Open(*playback->session, file, &status);
  return status;
}

Status StartSelection(const Options& options, const std::string& file, Playback* playback,
                      std::vector<int32_t>* frames) {
  Status status = StartPlayback(options, file, playback);
  if (!status.ok()) return status;
  return SelectFrames(options.selection, playback->animation->info().frames, file, frames);
}

void WarnAboutLargeFrames(const OpenAnimation& animation, size_t count) {
  size_t pixels = animation.pixelCount();
  if (pixels <= kLargestViewedPixels) return;
  const AnimationInfo& info = animation.info();
  std::fprintf(stderr,
               "bvhost: warning: each frame is %dx%d pixels (%zu megapixels), more than any screen shows at once; "
               "writing %zu of them takes long and much space\n",
               info.width, info.height, pixels / 1000000, count);
}

const uint32_t* PaletteToWrite(const DeliveredFrame& frame) {
  static const uint32_t kZeros[256] = {};
  static bool noted = false;
  if (frame.palette() != nullptr) return frame.palette();
  if (!noted) {
    std::fprintf(stderr, "bvhost: note: the plug-in reported no palette (interface version 8 or less); "
                         "writing zeros\n");
    noted = true;
  }
  return kZeros;
}

Status FrameMissing(int32_t index, const std::string& file) {
  return Status::Fail(kExitFrameMissing, "the plug-in did not deliver frame " + std::to_string(index) + " of " + file);
}

}  // namespace bvhost
