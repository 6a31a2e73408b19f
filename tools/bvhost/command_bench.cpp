// bench: looping playback through LoadFrame and FreeFrame, timed.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "commands.h"
#include "progress_bar.h"
#include "session_setup.h"

namespace bvhost {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes back when the system time is set, so the difference is never
// negative.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

Status RunBench(const Options& options) {
  const std::string& file = options.input;
  Playback playback;
  std::vector<int32_t> frames;
  Status status = StartSelection(options, file, &playback, &frames);
  if (!status.ok()) return status;
  playback.animation.reset();  // opened once to check the file; timed below

  // The clock is read again before status is looked at, so open_ms covers the Open call and
  // nothing after it.
  Clock::time_point openStart = Clock::now();
  playback.animation = OpenAnimation::Open(*playback.session, file, &status);
  double openSeconds = SecondsSince(openStart);
  if (!status.ok()) return status;

  // The bar counts hundredths of a second of playback.
  ProgressBar progress("bench: playing", std::lround(options.seconds * 100), "s", 100);
  long played = 0;
  double elapsed = 0;
  Clock::time_point start = Clock::now();
  // Time is checked between frames only, so the last frame is finished and the run ends slightly
  // past options.seconds. The list wraps: with three frames, next goes 0, 1, 2, 0. Drawing the bar
  // counts towards the time read after the following frame.
  for (size_t next = 0; elapsed < options.seconds; next = next + 1 < frames.size() ? next + 1 : 0) {
    DeliveredFrame frame = playback.animation->Load(frames[next], options.eightBit);
    if (!frame.delivered()) return FrameMissing(frames[next], file);
    ++played;
    elapsed = SecondsSince(start);
    progress.Update(static_cast<long>(elapsed * 100));
  }
  progress.Clear();
  // Divides by the time measured, not the time asked for, which the last frame overruns: 120
  // frames in 2.01 s give 59.7.
  double framesPerSecond = played / elapsed;
  std::printf("frames_per_second=%.1f\n", framesPerSecond);
  std::printf("megapixels_per_second=%.2f\n", framesPerSecond * playback.animation->pixelCount() / 1e6);
  std::printf("open_ms=%.3f\n", openSeconds * 1000.0);
  std::printf("frames_played=%ld\nseconds=%.3f\n", played, elapsed);
  return Status::Ok();
}

}  // namespace bvhost
