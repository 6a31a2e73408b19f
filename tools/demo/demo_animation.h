// The bundled demo: a 160x100 FLC of two palette-cycling scenes with a
// bouncing ball, built so that its frame chunks use every subchunk kind
// (COLOR_256, COLOR_64, BYTE_RUN, DELTA_FLC, DELTA_FLI, BLACK, FLI_COPY).
#pragma once

#include <vector>

#include "flicwriter.h"

namespace demo {

struct DemoAnimation {
  int width = 0;
  int height = 0;
  std::vector<flicwriter::Bytes> frames;      // the index plane of each frame
  std::vector<flicwriter::Palette> palettes;  // the palette of each frame
  flicwriter::FlicFile file;
};

DemoAnimation MakeDemoAnimation();

}  // namespace demo
