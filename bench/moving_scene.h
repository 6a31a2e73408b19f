// Benchmark animations: a static backdrop with shapes moving across it and a
// band of palette entries that cycles every frame, as FLC with DELTA_FLC
// frames, the way a typical short animation is made.
#pragma once

#include "flicwriter.h"

namespace flicbench {

flicwriter::Animation MovingScene(int width, int height, int frames);

}  // namespace flicbench
