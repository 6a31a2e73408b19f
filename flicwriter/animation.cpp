/*
 * Turns a list of full pictures into a FLIC file by comparing each frame with the one before it.
 * For every frame the palette is handled first and the pixels second, and either subchunk is left
 * out when nothing changed. isFlc picks the magic and the subchunk types together, so the two
 * formats do not mix.
 */
#include "animation.h"

#include "delta_flc.h"
#include "delta_fli.h"
#include "pixel_chunks.h"

namespace flicwriter {
namespace {

const Palette& PaletteOf(const Animation& a, size_t frame) {
  static const Palette kBlackPalette{};
  // The black palette is static because the function returns a reference. With two palettes, frame
  // 5 uses index 1.
  if (a.palettes.empty()) return kBlackPalette;
  return a.palettes[frame < a.palettes.size() ? frame : a.palettes.size() - 1];
}

Subchunk PaletteChange(const Animation& a, size_t frame) {
  const Palette& to = PaletteOf(a, frame);
  std::vector<ColorPacket> packets = frame == 0
                                         ? WholePalette(to, !a.isFlc)
                                         : PaletteChangePackets(PaletteOf(a, frame - 1), to, !a.isFlc);
  return a.isFlc ? Color256(packets) : Color64(packets);
}

bool PaletteChanged(const Animation& a, size_t frame) {
  // Frame 0 is tested first, which keeps frame - 1 from wrapping around.
  return frame == 0 || PaletteOf(a, frame) != PaletteOf(a, frame - 1);
}

Subchunk PixelChange(const Animation& a, size_t frame) {
  if (frame == 0) return ByteRun(a.width, a.height, a.frames[0]);
  const Bytes& prev = a.frames[frame - 1];
  const Bytes& cur = a.frames[frame];
  return a.isFlc ? DeltaFlc(a.width, a.height, prev, cur) : DeltaFli(a.width, a.height, prev, cur);
}

}  // namespace

FlicFile EncodeAnimation(const Animation& a) {
  FlicFile file;
  file.magic = a.isFlc ? kFlcMagic : kFliMagic;
  file.width = static_cast<uint16_t>(a.width);
  file.height = static_cast<uint16_t>(a.height);
  file.speed = a.speed;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    Chunk chunk;
    if (PaletteChanged(a, i)) chunk.subchunks.push_back(PaletteChange(a, i));
    if (i == 0 || a.frames[i] != a.frames[i - 1]) chunk.subchunks.push_back(PixelChange(a, i));
    // A frame that repeats the last one still adds a chunk, without subchunks, so chunks and
    // frames stay one to one.
    file.chunks.push_back(chunk);
  }
  return file;
}

}  // namespace flicwriter
