// info: the animation's fields as AnimInfo and the plug-in report them.
#include <cstdio>

#include "commands.h"
#include "session_setup.h"

namespace bvhost {

Status RunInfo(const Options& options) {
  const std::string& file = options.input;
  Playback playback;
  Status status = StartPlayback(options, file, &playback);
  if (!status.ok()) return status;
  const AnimationInfo& info = playback.animation->info();
  std::printf("format=%s\nwidth=%d\nheight=%d\nframes=%d\n", info.format.c_str(), info.width, info.height, info.frames);
  // A negative depth stands for one that was not reported. The line is printed either way, so the
  // output has the same six keys in the same order for every animation.
  if (info.depth >= 0) {
    std::printf("depth=%d\n", info.depth);
  } else {
    std::printf("depth=unknown\n");
  }
  std::printf("delay_ms=%d\n", info.delayMs);
  return Status::Ok();
}

}  // namespace bvhost
