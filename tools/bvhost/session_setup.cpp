#include "session_setup.h"

#include <cstdio>

#include "frames_held_note.h"
#include "output_file.h"

namespace bvhost {
namespace {

constexpr size_t kLargestViewedPixels = 64 * 1000 * 1000;

}  // namespace

// The session is stored in *playback before the animation is opened, because the animation keeps a
// reference to it. After a failed open *playback still holds the session, so callers must go by
// the status.
Status StartPlayback(const Options& options, const std::string& file, Playback* playback) {
  Status status = CheckReadable(file);
  if (!status.ok()) return status;
  HostSettings settings;
  settings.modulePath = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
  settings.hostVersion = options.hostVersion;
  settings.hostRevision = options.hostRevision;
  settings.interfaceVersion = options.interfaceVersion;
  // A limit of 0 keeps the default of SIZE_MAX, under which no request is too large.
  if (options.memoryLimit > 0) settings.largestAllocation = static_cast<size_t>(options.memoryLimit);
  playback->session = PluginSession::Start(settings, &status);
  // The hint about --module is added only when the default path was used; a user who gave a path
  // gets the plain message.
  if (status.code() == kExitModule && options.modulePath.empty()) {
    return Status::Fail(kExitModule, status.message() + "; give the module's path with --module PATH");
  }
  if (!status.ok()) return status;
  playback->animation = OpenAnimation::Open(*playback->session, file, &status);
  // A file cut short opens with the frames it holds.
  if (status.ok()) NoteFramesHeld(file, playback->animation->info().frames);
  return status;
}

Status StartSelection(const Options& options, const std::string& file, Playback* playback,
                      std::vector<int32_t>* frames) {
  Status status = StartPlayback(options, file, playback);
  if (!status.ok()) return status;
  return SelectFrames(options.selection, playback->animation->info().frames, file, frames);
}

// Input and output are checked before the module is loaded, so a bad path fails early.
// StartPlayback checks the input again, but testing it here reports an unreadable input ahead of
// any output problem.
Status StartPictureOutput(const Options& options, const std::string& what, const std::string& use,
                          Playback* playback, std::vector<int32_t>* frames) {
  const std::string& file = options.input;
  Status status = CheckReadable(file);
  if (status.ok()) status = CheckOutputTarget(options.output, what, file);
  if (status.ok()) status = StartSelection(options, file, playback, frames);
  if (!status.ok()) return status;
  const AnimationInfo& info = playback->animation->info();
  if (info.width > 0 && info.height > 0) return status;
  return Status::Fail(kExitFrameMissing, "no picture " + use + ": the frames of " + file + " are " +
                                             std::to_string(info.width) + "x" + std::to_string(info.height));
}

void WarnAboutLargeFrames(const OpenAnimation& animation, size_t count) {
  size_t pixels = animation.pixelCount();
  // The limit itself passes: 8000x8000 is exactly 64000000 pixels and gives no warning.
  if (pixels <= kLargestViewedPixels) return;
  const AnimationInfo& info = animation.info();
  std::fprintf(stderr,
               "bvhost: warning: each frame is %dx%d pixels (%zu megapixels), more than any screen shows at once; "
               "writing %zu of them takes long and much space\n",
               info.width, info.height, pixels / 1000000, count);
}

// Never returns null. The zeros are static, so they stay valid after the return, and they make
// every colour black; the note is printed once per process, not once per frame.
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
