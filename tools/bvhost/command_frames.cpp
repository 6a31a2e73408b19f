// frames: one PNG per frame, RGB for 32-bit frames, indexed for 8-bit ones.
#include "atomic_file.h"
#include "commands.h"
#include "frame_files.h"
#include "frame_pixels.h"
#include "output_paths.h"
#include "png_encoding.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {
namespace {

std::vector<uint8_t> Encode(const OpenAnimation& animation, const DeliveredFrame& frame, bool eightBit) {
  const AnimationInfo& info = animation.info();
  // The indexed PNG keeps the delivered indices and palette as they are; only 32-bit colours need
  // repacking into RGB bytes first.
  if (eightBit) return EncodeIndexedPng(info.width, info.height, frame.indices(), PaletteToWrite(frame));
  std::vector<uint8_t> rgb = ColoursToRgb(frame.colours(), animation.pixelCount());
  return EncodeRgbPng(info.width, info.height, rgb.data());
}

Status WriteFrame(OpenAnimation& animation, const Options& options, int32_t index) {
  const std::string& file = options.input;
  DeliveredFrame frame = animation.Load(index, options.eightBit);
  if (!frame.delivered()) return FrameMissing(index, file);
  std::string path = FramePath(options.output, index);
  std::vector<uint8_t> png = Encode(animation, frame, options.eightBit);
  // An empty result is how the encoders' failure shows here; it must stop before the write, or an
  // empty file would replace the target.
  if (png.empty()) return Status::Fail(kExitOutput, "cannot encode frame " + std::to_string(index) + " as " + path);
  return WriteFileAtomically(path, png);
}

}  // namespace

Status RunFrames(const Options& options) {
  const std::string& file = options.input;
  const std::string& directory = options.output;
  if (directory == "-") {
    return Status::Fail(kExitUsage, "frames writes one PNG file per frame into a folder, which standard output "
                                    "cannot be; name the folder (./- for one named -)");
  }
  // Each step runs only while status is still ok, and the folder is made last, so a bad input,
  // selection or target is refused before anything is created.
  Status status = CheckReadable(file);
  if (status.ok()) status = CheckOutputDirectory(directory);
  Playback playback;
  std::vector<int32_t> frames;
  if (status.ok()) status = StartSelection(options, file, &playback, &frames);
  // Every target is checked before the first is written, so one file that cannot be replaced does
  // not stop the run halfway through.
  for (size_t i = 0; status.ok() && i < frames.size(); ++i) status = CheckReplaceable(FramePath(directory, frames[i]));
  if (status.ok()) status = MakeOutputDirectory(directory);
  if (!status.ok()) return status;

  WarnAboutLargeFrames(*playback.animation, frames.size());
  NoteOtherFrameFiles(directory, frames);
  ProgressBar progress("frames", static_cast<long>(frames.size()), "frames written");
  for (size_t i = 0; i < frames.size(); ++i) {
    // The first failure ends the run; files already written stay. A frame listed twice has the
    // same path, so it is written again over itself.
    status = WriteFrame(*playback.animation, options, frames[i]);
    if (!status.ok()) return status;
    progress.Update(static_cast<long>(i + 1));
  }
  return Status::Ok();
}

}  // namespace bvhost
