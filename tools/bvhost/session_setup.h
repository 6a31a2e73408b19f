// What every command does first: start the plug-in session and open the
// animation, with the command line's host settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "open_animation.h"
#include "options.h"
#include "plugin_session.h"
#include "status.h"

namespace bvhost {

struct Playback {
  std::unique_ptr<PluginSession> session;
  std::unique_ptr<OpenAnimation> animation;  // closed before the session ends

  ~Playback() { animation.reset(); }
};

Status StartPlayback(const Options& options, const std::string& file, Playback* playback);

// StartPlayback, then the frame numbers the command line selects: refused
// up front for a file of 0 frames or a request past the last frame.
Status StartSelection(const Options& options, const std::string& file, Playback* playback,
                      std::vector<int32_t>* frames);

// A warning on standard error, before `count` frames are written, when each
// is larger than any screen shows at once.
void WarnAboutLargeFrames(const OpenAnimation& animation, size_t count);

// The palette to write with an 8-bit frame: the one the plug-in reported, or
// zeros (with a note on standard error, once) when it reported none.
const uint32_t* PaletteToWrite(const DeliveredFrame& frame);

// The message for a frame the plug-in did not deliver.
Status FrameMissing(int32_t index, const std::string& file);

}  // namespace bvhost
