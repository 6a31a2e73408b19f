#include "session_setup.h"

#include <cstdio>

namespace bvhost {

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
