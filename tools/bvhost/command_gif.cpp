// gif: the frames as one looping animated GIF, exactly as the plug-in
// delivers them in 8-bit form, with the delay GetFrameDelay reports, as far
// as GIF's hundredths of a second and browsers allow. A first pass over the
// frames gathers the colours for the global table; the second writes them.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "gif_animation.h"
#include "output_file.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {
namespace {

// One line when the GIF plays visibly faster or slower than the animation:
// its delay differs by a tenth or more. A single frame has no delay to see.
void WarnAboutDelay(int32_t delayMs, size_t frames) {
  if (frames < 2) return;
  int hundredths = GifDelayHundredths(delayMs);
  int64_t difference = std::llabs(int64_t{hundredths} * 10 - delayMs);
  if (difference * 10 < delayMs) return;
  std::fprintf(stderr, "bvhost: warning: the GIF's delay is %d ms, the animation's %d ms: %s\n", hundredths * 10,
               delayMs,
               hundredths == kShortestGifDelay && delayMs < 15
                   ? "browsers play GIF delays below 20 ms as 100 ms"
                   : "GIF counts hundredths of a second");
}

// The colours of every frame when they fit in one table; otherwise those of
// the frames, from the first, whose colours still fit.
Status GatherColours(OpenAnimation& animation, const std::vector<int32_t>& frames, const std::string& file,
                     GifColourTable* table) {
  ProgressBar progress("gif", static_cast<long>(frames.size()), "frames read for their colours");
  for (size_t i = 0; i < frames.size(); ++i) {
    DeliveredFrame frame = animation.Load(frames[i], true);
    if (!frame.delivered()) return FrameMissing(frames[i], file);
    table->AddAll(PaletteToWrite(frame), IndicesUsed(frame.indices(), animation.pixelCount()));
    progress.Update(static_cast<long>(i + 1));
  }
  return Status::Ok();
}

Status Encode(OpenAnimation& animation, const std::vector<int32_t>& frames, const Options& options,
              GifAnimation* gif) {
  const std::string& out = options.output;
  const int delay = GifDelayHundredths(animation.info().delayMs);
  ProgressBar progress("gif", static_cast<long>(frames.size()), "frames encoded");
  for (size_t i = 0; i < frames.size(); ++i) {
    DeliveredFrame frame = animation.Load(frames[i], true);
    if (!frame.delivered()) return FrameMissing(frames[i], options.input);
    if (!gif->AddFrame(frame.indices(), PaletteToWrite(frame), delay)) {
      return Status::Fail(kExitOutput, "cannot encode frame " + std::to_string(frames[i]) + " into " + out);
    }
    progress.Update(static_cast<long>(i + 1));
  }
  return Status::Ok();
}

}  // namespace

Status RunGif(const Options& options) {
  const std::string& out = options.output;
  Playback playback;
  std::vector<int32_t> frames;
  Status status = StartPictureOutput(options, "a GIF", "to put in a GIF", &playback, &frames);
  if (!status.ok()) return status;
  OpenAnimation& animation = *playback.animation;
  WarnAboutLargeFrames(animation, frames.size());
  WarnAboutDelay(animation.info().delayMs, frames.size());
  GifColourTable colours;
  status = GatherColours(animation, frames, options.input, &colours);
  if (!status.ok()) return status;
  std::unique_ptr<GifAnimation> gif = GifAnimation::Start(animation.info().width, animation.info().height, colours);
  if (!gif) return Status::Fail(kExitOutput, "cannot start a GIF for " + out);
  status = Encode(animation, frames, options, gif.get());
  if (!status.ok()) return status;
  std::vector<uint8_t> bytes = gif->Finish();
  if (bytes.empty()) return Status::Fail(kExitOutput, "cannot encode the GIF " + out);
  return WriteOutput(out, bytes);
}

}  // namespace bvhost
