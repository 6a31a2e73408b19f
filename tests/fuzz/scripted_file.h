// A script's animation written by the project's writer, each frame in the
// codings the script chooses, and what the plug-in must make of the file:
// where the script cuts it short, how many frames it then reports and which
// of them lie wholly before the cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "animation_script.h"
#include "scripted_pictures.h"

namespace flictruth {

struct ScriptedFile {
  Bytes bytes;             // the file as the host serves it
  bool opens = false;
  int32_t frameCount = 0;  // what the open must report
  // Frames 0 .. exactFrames - 1 lie wholly before the cut and must be
  // delivered exactly; a last frame whose chunk the cut shortens need not.
  int32_t exactFrames = 0;
  // Frames 0 .. truthFrames - 1 show the script's pictures; from the first
  // frame whose damage changes what it shows on, the expected frames are the
  // reference decoder's.
  int32_t truthFrames = 0;
  int32_t delay = 0;
  std::string format;
};

ScriptedFile WriteScripted(const AnimationScript& script, const std::vector<Picture>& pictures);

// One line for a failure report: geometry, file options and each frame's codings.
std::string Describe(const AnimationScript& script, const ScriptedFile& file);

}  // namespace flictruth
