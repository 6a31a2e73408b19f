#include "decoder_reference.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "frame_digest.h"
#include "reference_decoder.h"

namespace flicfuzz {
namespace {

constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);
// The plug-in holds a body the end of the file cuts with this many zeros
// after the file's bytes.
constexpr size_t kChunkBufferSlack = 256;

void CheckOpen(const Reference& plugin, const flicref::FileLayout& layout, size_t size, size_t cap) {
  if (plugin.opens && !layout.opens) Fail("the plug-in opens a file the reference decoder refuses");
  if (!plugin.opens) {
    size_t canvas = static_cast<size_t>(layout.width) * layout.height;
    bool overCap = canvas > cap || size + kChunkBufferSlack > cap;
    if (layout.opens && !overCap) Fail("the plug-in refuses a file the reference decoder opens");
    return;
  }
  const Animation& a = plugin.animation;
  if (a.width != static_cast<int32_t>(layout.width) || a.height != static_cast<int32_t>(layout.height) ||
      a.frameCount != static_cast<int32_t>(layout.chunks.size())) {
    Fail("the plug-in reports another geometry or frame count than the reference decoder");
  }
}

void CheckFrame(int32_t index, const FrameReference& got, const flicref::Picture& want) {
  const char* what = nullptr;
  if (got.indices != DigestBytes(want.pixels.data(), want.pixels.size())) {
    what = "8-bit indices";
  } else if (got.palette != DigestBytes(want.palette.data(), kPaletteBytes)) {
    what = "palette";
  } else if (got.colours != DigestExpanded(want.pixels.data(), want.palette.data(), want.pixels.size())) {
    what = "32-bit colours";
  }
  if (what == nullptr) return;
  std::fprintf(stderr, "flic_fuzz: frame %d, %s\n", index, what);
  Fail("a frame of the plug-in differs from the reference decoder's");
}

}  // namespace

void CheckWithReferenceDecoder(const Reference& plugin, const uint8_t* file, size_t size, size_t cap) {
  std::vector<uint8_t> bytes(file, file + size);
  CheckOpen(plugin, flicref::ReadLayout(bytes), size, cap);
  if (!plugin.opens) return;
  flicref::ReferenceDecoder decoder(std::move(bytes));
  for (size_t i = 0; i < plugin.frames.size(); ++i) CheckFrame(static_cast<int32_t>(i), plugin.frames[i], decoder.Next());
}

}  // namespace flicfuzz
