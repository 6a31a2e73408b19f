// gif: the frames as one looping animated GIF, exactly as the plug-in
// delivers them in 8-bit form: each frame's indices with its own palette, the
// delay GetFrameDelay reports.
#include "commands.h"
#include "gif_encoding.h"
#include "output_file.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {

Status RunGif(const Options& options) {
  const std::string& file = options.operands[0];
  const std::string& out = options.operands[1];
  Status status = CheckReadable(file);
  if (status.ok()) status = CheckOutputTarget(out, "a GIF");
  Playback playback;
  std::vector<int32_t> frames;
  if (status.ok()) status = StartSelection(options, file, &playback, &frames);
  if (!status.ok()) return status;

  const AnimationInfo& info = playback.animation->info();
  if (info.width <= 0 || info.height <= 0) {
    return Status::Fail(kExitFrameMissing, "no picture to put in a GIF: the frames of " + file + " are " +
                                               std::to_string(info.width) + "x" + std::to_string(info.height));
  }
  WarnAboutLargeFrames(*playback.animation, frames.size());
  std::unique_ptr<GifEncoder> gif = GifEncoder::Start(info.width, info.height);
  if (!gif) return Status::Fail(kExitOutput, "cannot start a GIF for " + out);
  ProgressBar progress("gif", static_cast<long>(frames.size()), "frames encoded");
  for (size_t i = 0; i < frames.size(); ++i) {
    DeliveredFrame frame = playback.animation->Load(frames[i], true);
    if (!frame.delivered()) return FrameMissing(frames[i], file);
    if (!gif->AddFrame(frame.indices(), PaletteToWrite(frame), info.delayMs)) {
      return Status::Fail(kExitOutput, "cannot encode frame " + std::to_string(frames[i]) + " into " + out);
    }
    progress.Update(static_cast<long>(i + 1));
  }
  progress.Clear();
  std::vector<uint8_t> bytes = gif->Finish();
  if (bytes.empty()) return Status::Fail(kExitOutput, "cannot encode the GIF " + out);
  return WriteOutput(out, bytes);
}

}  // namespace bvhost
