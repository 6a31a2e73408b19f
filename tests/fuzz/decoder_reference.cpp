/*
 * Compares what the plug-in made of a file with what the reference decoder makes of it. The open
 * result and geometry are checked first, against the layout alone; frames are decoded and compared
 * only if the plug-in opened the file. Frames are compared by digest, so no decoded picture has to
 * be kept.
 */
#include "decoder_reference.h"

#include <cstdio>
#include <utility>

#include "frame_digest.h"
#include "reference_decoder.h"

namespace flicfuzz {
namespace {

constexpr size_t kPaletteBytes = 256 * sizeof(uint32_t);
// The plug-in holds a body the end of the file cuts with this many zeros
// after the file's bytes.
constexpr size_t kChunkBufferSlack = 256;

// The third digest covers the pixels looked up in the palette, to match the plug-in's 32-bit
// output.
FrameReference Digests(const flicref::Picture& picture) {
  return FrameReference{DigestBytes(picture.pixels.data(), picture.pixels.size()),
                        DigestBytes(picture.palette.data(), kPaletteBytes),
                        DigestExpanded(picture.pixels.data(), picture.palette.data(), picture.pixels.size())};
}

void CheckOpen(const Reference& plugin, const flicref::FileLayout& layout, size_t size, size_t cap) {
  if (plugin.opens && !layout.opens) Fail("the plug-in opens a file the reference decoder refuses");
  if (!plugin.opens) {
    size_t canvas = static_cast<size_t>(layout.width) * layout.height;
    // A refusal is excused if either buffer exceeds the cap: the canvas at one byte per pixel, or
    // the file plus its slack. With a cap of 1000, a file of 800 bytes is excused, since 800 + 256
    // = 1056.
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

void CheckFrame(int32_t index, const FrameReference& got, const FrameReference& want) {
  // The first difference is the one named. Indices and palette come before colours because the
  // colours depend on both, so "32-bit colours" means that the other two matched.
  const char* what = got.indices != want.indices   ? "8-bit indices"
                     : got.palette != want.palette ? "palette"
                     : got.colours != want.colours ? "32-bit colours"
                                                   : nullptr;
  if (what == nullptr) return;
  std::fprintf(stderr, "flic_fuzz: frame %d, %s\n", index, what);
  Fail("a frame of the plug-in differs from the reference decoder's");
}

}  // namespace

std::vector<FrameReference> ReferenceDecoderFrames(const uint8_t* file, size_t size, size_t limit,
                                                   int32_t* frameCount) {
  flicref::ReferenceDecoder decoder(std::vector<uint8_t>(file, file + size));
  *frameCount = decoder.opens() ? static_cast<int32_t>(decoder.frameCount()) : -1;
  std::vector<FrameReference> frames;
  while (frames.size() < limit && frames.size() < decoder.frameCount()) frames.push_back(Digests(decoder.Next()));
  return frames;
}

void CheckWithReferenceDecoder(const Reference& plugin, const uint8_t* file, size_t size, size_t cap) {
  CheckOpen(plugin, flicref::ReadLayout(std::vector<uint8_t>(file, file + size)), size, cap);
  if (!plugin.opens) return;
  int32_t frameCount = 0;
  std::vector<FrameReference> frames = ReferenceDecoderFrames(file, size, plugin.frames.size(), &frameCount);
  // Indexing frames[i] needs at least as many decoder frames as plug-in frames; CheckOpen has
  // compared the frame counts before this point.
  for (size_t i = 0; i < plugin.frames.size(); ++i) CheckFrame(static_cast<int32_t>(i), plugin.frames[i], frames[i]);
}

}  // namespace flicfuzz
