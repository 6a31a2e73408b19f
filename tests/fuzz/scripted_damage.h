// The damage a script asks for on a frame chunk's last subchunk: data that
// end before its size, data that run past it (packets straddling its end),
// a size past the frame chunk's body, counts larger or smaller than the
// data hold; or the first subchunk's last bytes left out, so that it reads
// on into the next subchunk's header and what the walk does after a
// subchunk that read past its size shows. Some leave the frame as the script draws it; for the others the
// frames from there on are the reference decoder's.
#pragma once

#include <vector>

#include "animation_script.h"
#include "flic_file.h"

namespace flictruth {

// Damages the last of the frame's subchunks (or the first), if any; `canvas` is the frame's
// picture, of which a padded FLI_COPY takes its padding.
void DamageLastSubchunk(std::vector<flicwriter::Subchunk>& subchunks, const FrameScript& frame, const Bytes& canvas);

// Whether the frame still shows the script's picture after that damage:
// the decoder never reads the padding, a count larger than the data ends at
// the subchunk's own end, a size past the body ends the walk after the
// subchunk; only a FLI_COPY past the body copies nothing.
bool KeepsTheScriptsPicture(const std::vector<flicwriter::Subchunk>& subchunks, const FrameScript& frame);

}  // namespace flictruth
