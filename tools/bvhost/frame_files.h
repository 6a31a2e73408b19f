// The PNG files of `frames`: OUTDIR/frame-NNNN.png, numbered by frame index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvhost {

std::string FramePath(const std::string& directory, int32_t index);

// frames leaves other frame-*.png files in OUTDIR (those of an earlier run
// on another animation, say) as they are, and says so on standard error
// before it writes, so that the mix is never silent.
void NoteOtherFrameFiles(const std::string& directory, const std::vector<int32_t>& frames);

}  // namespace bvhost
