// frames: one PNG per frame, RGB for 32-bit frames, indexed for 8-bit ones.
#include <cstdio>

#include "atomic_file.h"
#include "commands.h"
#include "frame_pixels.h"
#include "output_paths.h"
#include "png_encoding.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {
namespace {

std::string FramePath(const std::string& directory, int32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", static_cast<int>(index));
  return directory + "/" + name;
}

std::vector<uint8_t> Encode(const OpenAnimation& animation, const DeliveredFrame& frame, bool eightBit) {
  const AnimationInfo& info = animation.info();
  if (eightBit) return EncodeIndexedPng(info.width, info.height, frame.indices(), PaletteToWrite(frame));
  std::vector<uint8_t> rgb = ColoursToRgb(frame.colours(), animation.pixelCount());
  return EncodeRgbPng(info.width, info.height, rgb.data());
}

Status WriteFrame(OpenAnimation& animation, const Options& options, int32_t index) {
  const std::string& file = options.operands[0];
  DeliveredFrame frame = animation.Load(index, options.eightBit);
  if (!frame.delivered()) return FrameMissing(index, file);
  std::string path = FramePath(options.operands[1], index);
  std::vector<uint8_t> png = Encode(animation, frame, options.eightBit);
  if (png.empty()) return Status::Fail(kExitOutput, "cannot encode frame " + std::to_string(index) + " as " + path);
  return WriteFileAtomically(path, png);
}

}  // namespace

Status RunFrames(const Options& options) {
  const std::string& file = options.operands[0];
  Status status = CheckReadable(file);
  if (status.ok()) status = CheckOutputDirectory(options.operands[1]);
  Playback playback;
  if (status.ok()) status = StartPlayback(options, file, &playback);
  if (!status.ok()) return status;

  int32_t frames = playback.animation->info().frames;
  if (options.first > 0 && options.first >= frames) {
    return Status::Fail(kExitUsage, "--first " + std::to_string(options.first) + ": " + file + " has " +
                                        std::to_string(frames) + " frames");
  }
  status = MakeOutputDirectory(options.operands[1]);
  if (!status.ok()) return status;
  int32_t end = options.count < 0 || options.count > frames - options.first ? frames : options.first + options.count;
  ProgressBar progress("frames", end - options.first);
  for (int32_t index = options.first; index < end; ++index) {
    status = WriteFrame(*playback.animation, options, index);
    if (!status.ok()) return status;
    progress.Update(index + 1 - options.first);
  }
  return Status::Ok();
}

}  // namespace bvhost
