// gif: the frames as one looping animated GIF, exactly as the plug-in
// delivers them in 8-bit form: each frame's indices with its own palette, the
// delay GetFrameDelay reports, as far as GIF's hundredths of a second and
// browsers allow.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "gif_encoding.h"
#include "output_file.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {
namespace {

// One line when the GIF plays visibly faster or slower than the animation:
// its delay differs by a tenth or more.
void WarnAboutDelay(int32_t delayMs) {
  int hundredths = GifDelayHundredths(delayMs);
  int64_t difference = std::llabs(int64_t{hundredths} * 10 - delayMs);
  if (difference * 10 < delayMs) return;
  std::fprintf(stderr, "bvhost: warning: the GIF's delay is %d ms, the animation's %d ms: %s\n", hundredths * 10,
               delayMs,
               hundredths == kShortestGifDelay && delayMs < 15
                   ? "browsers play GIF delays below 20 ms as 100 ms"
                   : "GIF counts hundredths of a second");
}

}  // namespace

Status RunGif(const Options& options) {
  const std::string& file = options.input;
  const std::string& out = options.output;
  Playback playback;
  std::vector<int32_t> frames;
  Status status = StartPictureOutput(options, "a GIF", "to put in a GIF", &playback, &frames);
  if (!status.ok()) return status;
  const AnimationInfo& info = playback.animation->info();
  WarnAboutLargeFrames(*playback.animation, frames.size());
  WarnAboutDelay(info.delayMs);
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
