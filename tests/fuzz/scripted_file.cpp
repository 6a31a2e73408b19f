/*
 * Turns a script and its finished pictures into the bytes of a FLIC file, together with the
 * results a reader of those bytes must report. Each picture is encoded against the one before it,
 * in the codings its script frame picks, then damaged if the script asks for it. The chunks are
 * serialised whole and only then cut, so the frame counts are worked out from the chunk places of
 * the uncut file. Nothing is decoded here: expectations follow from the pictures, the damage rules
 * and the cut.
 */
#include "scripted_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "flicwriter.h"
#include "scripted_damage.h"

namespace flictruth {
namespace {

using namespace flicwriter;

constexpr uint16_t kUnknownSubchunkType = 18;
constexpr uint16_t kForeignChunkType = 0x0012;
constexpr size_t kHeaderFieldsEnd = 20;   // magic to speed: a shorter file is no FLIC
constexpr size_t kCutNearStart = 8;       // cut offsets below 0x80 land this close to a place's start

// What one frame is encoded from. The pictures are borrowed, so they must outlive the call, and
// both must hold width x height indices. The seed drives the filler noise and its length, which
// keeps a script's file the same on each run.
struct FrameContext {
  int width, height;
  const Picture* previous;
  const Picture* current;
  uint32_t seed;
};

// DELTA_FLI for lines above the middle, then DELTA_FLC for the rest.
std::vector<Subchunk> SplitDeltas(const FrameContext& f) {
  // The canvas as it stands between the two deltas: new lines above the middle, old ones below.
  // The second delta must start from it, not from the previous picture. With height 5 the first
  // delta covers 2 lines; with height 1 it covers none and the second carries everything.
  Bytes middle = f.previous->indices;
  size_t upper = static_cast<size_t>(f.height / 2) * f.width;
  std::copy(f.current->indices.begin(), f.current->indices.begin() + upper, middle.begin());
  return {DeltaFli(f.width, f.height, f.previous->indices, middle),
          DeltaFlc(f.width, f.height, middle, f.current->indices)};
}

// FLI_COPY of the canvas up to its last changed pixel.
Subchunk PartialCopy(const FrameContext& f) {
  const Bytes& prev = f.previous->indices;
  const Bytes& cur = f.current->indices;
  // Scans back from the last pixel. If pixel 9 is the last to differ, 10 bytes are copied and the
  // rest of the canvas stays; if nothing differs, the copy is empty.
  size_t end = cur.size();
  while (end > 0 && prev[end - 1] == cur[end - 1]) --end;
  return FliCopy(Bytes(cur.begin(), cur.begin() + end));
}

std::vector<Subchunk> PixelSubchunks(PixelCoding coding, const FrameContext& f) {
  const Bytes& prev = f.previous->indices;
  const Bytes& cur = f.current->indices;
  // The canvas as BLACK leaves it, and so the base for a delta that follows one.
  Bytes blank(cur.size(), 0);
  switch (coding) {
    case PixelCoding::kDeltaFlc:
      // An unchanged picture gets no pixel subchunk at all in this coding; the other codings still
      // write theirs.
      if (prev == cur) return {};
      return {DeltaFlc(f.width, f.height, prev, cur)};
    case PixelCoding::kDeltaFli: return {DeltaFli(f.width, f.height, prev, cur)};
    case PixelCoding::kByteRun: return {ByteRun(f.width, f.height, cur)};
    case PixelCoding::kFliCopy: return {FliCopy(cur)};
    case PixelCoding::kFliCopyPart: return {PartialCopy(f)};
    case PixelCoding::kBlackThenDeltaFlc: return {Black(), DeltaFlc(f.width, f.height, blank, cur)};
    // The noise must be wiped by BLACK before the delta is applied. The delta leaves out pixels
    // that are 0, so noise would show there if BLACK were skipped.
    case PixelCoding::kOverdrawnThenBlack:
      return {FliCopy(Noise(f.seed, cur.size())), Black(), DeltaFli(f.width, f.height, blank, cur)};
    case PixelCoding::kSplitDeltas: return SplitDeltas(f);
  }
  return {};
}

std::vector<Subchunk> PaletteSubchunks(PaletteCoding coding, const Palette& from, const Palette& to) {
  // An unchanged palette is not written, even in the whole-palette codings.
  if (from == to) return {};
  switch (coding) {
    case PaletteCoding::kColor256Changes: return {Color256(PaletteChangePackets(from, to, false))};
    case PaletteCoding::kColor64Changes: return {Color64(PaletteChangePackets(from, to, true))};
    case PaletteCoding::kColor256Whole: return {Color256FromPalette(to)};
    case PaletteCoding::kColor64Whole: return {Color64FromPalette(to)};
  }
  return {};
}

// keepsPicture: whether the frame still shows the script's picture after
// the script's damage.
Chunk FrameChunk(const FrameScript& frame, const FrameContext& f, bool* keepsPicture) {
  *keepsPicture = true;
  // Only a frame that changes neither pixels nor palette can be replaced by a chunk that is no
  // frame, since the picture then stays right. It returns before the damage step, so the picture
  // counts as kept, and its chunk still takes a frame's place in the count.
  bool still = f.previous->indices == f.current->indices && f.previous->palette == f.current->palette;
  if (still && frame.has(kForeignChunk)) return RawChunk(kForeignChunkType, Noise(f.seed, f.seed % 23));
  std::vector<Subchunk> pixels = PixelSubchunks(frame.pixels(), f);
  std::vector<Subchunk> palette = PaletteSubchunks(frame.palette(), f.previous->palette, f.current->palette);
  std::vector<Subchunk> all;
  // Goes in front of the others, so when present it is the subchunk that first-subchunk damage
  // shortens. It is also the last one if the frame has no pixel or palette subchunk.
  if (frame.has(kUnknownSubchunk)) all.push_back(Subchunk{kUnknownSubchunkType, Noise(f.seed, f.seed % 11), {}});
  const std::vector<Subchunk>& first = frame.has(kPaletteLast) ? pixels : palette;
  const std::vector<Subchunk>& second = frame.has(kPaletteLast) ? palette : pixels;
  all.insert(all.end(), first.begin(), first.end());
  all.insert(all.end(), second.begin(), second.end());
  // Runs once the order is settled, because the last subchunk may be a palette or a pixel one. The
  // canvas passed is this frame's finished picture.
  DamageLastSubchunk(all, frame, f.current->indices);
  *keepsPicture = KeepsTheScriptsPicture(all, frame);
  return Frame(std::move(all));
}

// *truthFrames: how many frames from the first show the script's pictures.
FlicFile Encode(const AnimationScript& script, const std::vector<Picture>& pictures, int32_t* truthFrames) {
  FlicFile file;
  file.magic = script.has(kFlc) ? kFlcMagic : kFliMagic;
  file.width = static_cast<uint16_t>(script.width());
  file.height = static_cast<uint16_t>(script.height());
  file.speed = script.header.speed;
  // Counts the pictures alone; a prefix or trailing chunk is not included.
  file.frameCountField = static_cast<uint16_t>(pictures.size());
  if (script.has(kPrefix)) file.chunks.push_back(PrefixChunk(Noise(1, script.header.prefixLength)));
  // Stands in for the picture before the first. The pictures must not be empty, and the script
  // needs a frame for each of them.
  Picture blank{Bytes(pictures[0].indices.size(), 0), Palette{}};
  *truthFrames = static_cast<int32_t>(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    FrameContext context{script.width(), script.height(), i == 0 ? &blank : &pictures[i - 1], &pictures[i],
                         static_cast<uint32_t>(i * 7 + 3)};
    bool keepsPicture = true;
    file.chunks.push_back(FrameChunk(script.frames[i], context, &keepsPicture));
    // Only the first frame that loses its picture sets the limit, because later frames build on
    // it. With 6 frames and such damage in frames 2 and 4, the result is 2.
    if (!keepsPicture && *truthFrames > static_cast<int32_t>(i)) *truthFrames = static_cast<int32_t>(i);
  }
  if (script.has(kTrailingChunk)) {
    // Noise after the last picture: a reader that ran on into this chunk would show pixels that
    // belong to no frame.
    file.chunks.push_back(Frame({Black(), FliCopy(Noise(2, blank.indices.size()))}));
  }
  return file;
}

// The header, then each chunk, as places a cut can fall into.
size_t CutPlace(const ScriptHeader& header, const std::vector<ChunkPlace>& chunks) {
  std::vector<ChunkPlace> places = {ChunkPlace{0, kHeaderSize}};
  places.insert(places.end(), chunks.begin(), chunks.end());
  const ChunkPlace& place = places[header.cutChunk % places.size()];
  size_t length = place.end - place.start;
  // For a place 100 bytes long, offset 11 cuts 11 % 8 = 3 bytes in, and offset 0xC0 cuts 64 * 100
  // / 128 = 50 bytes in. The place must not be empty, as its length is a divisor.
  size_t offset = header.cutOffset < 0x80 ? header.cutOffset % std::min(length, kCutNearStart)
                                          : (header.cutOffset - 0x80u) * length / 0x80;
  return place.start + offset;
}

// The open counts the chunks whose header the file holds whole, from the
// first frame on; a frame is exact when its whole chunk is held.
void CountFrames(const std::vector<ChunkPlace>& frames, size_t cut, ScriptedFile& out) {
  for (const ChunkPlace& place : frames) {
    // The places are in file order, so the first header that does not fit ends the count. If the
    // cut falls in the second frame's data, two frames are reported and one is exact.
    if (cut < kHeaderFieldsEnd || place.start + kChunkHeaderSize > cut) break;
    ++out.frameCount;
    if (place.end <= cut) ++out.exactFrames;
  }
  out.opens = out.frameCount > 0;
}

int32_t Delay(const AnimationScript& script) {
  uint32_t speed = script.header.speed;
  // An FLI speed is in 1/70 second and is turned into whole milliseconds, rounded down: speed 5
  // gives 5000 / 70 = 71. An FLC speed is passed on as it is.
  return script.has(kFlc) ? static_cast<int32_t>(speed) : static_cast<int32_t>(speed * 1000 / 70);
}

}  // namespace

ScriptedFile WriteScripted(const AnimationScript& script, const std::vector<Picture>& pictures) {
  ScriptedFile out;
  FlicFile file = Encode(script, pictures, &out.truthFrames);
  std::vector<ChunkPlace> places = file.ChunkPlaces();
  out.bytes = file.Serialize();
  // The prefix and trailing chunks are cut places too, so a cut can leave no frame, or leave all
  // of them exact.
  size_t cut = script.has(kCutShort) ? CutPlace(script.header, places) : out.bytes.size();
  out.bytes.resize(cut);
  size_t first = script.has(kPrefix) ? 1 : 0;
  // Leaves out the prefix in front and the trailing chunk behind, so that only the pictures' own
  // chunks are counted.
  CountFrames(std::vector<ChunkPlace>(places.begin() + first, places.begin() + first + pictures.size()), cut, out);
  out.delay = Delay(script);
  out.format = script.has(kFlc) ? "FLC" : "FLI";
  return out;
}

std::string Describe(const AnimationScript& script, const ScriptedFile& file) {
  char line[160];
  std::snprintf(line, sizeof(line), "%s %dx%d, %zu frames%s%s, %zu bytes%s, %d reported, %d exact, %d as drawn; frames:",
                file.format.c_str(), script.width(), script.height(), script.frames.size(),
                script.has(kPrefix) ? ", prefix" : "", script.has(kTrailingChunk) ? ", trailing chunk" : "",
                file.bytes.size(), script.has(kCutShort) ? " (cut short)" : "", file.frameCount, file.exactFrames,
                file.truthFrames);
  std::string text = line;
  // These tables are indexed by the enumerators' values, so a change to an enum's order must be
  // repeated here. An empty damage text also leaves out the amount.
  static const char* const kPixels[] = {"DELTA_FLC", "DELTA_FLI", "BYTE_RUN", "FLI_COPY", "FLI_COPY part",
                                        "BLACK+DELTA_FLC", "FLI_COPY+BLACK+DELTA_FLI", "DELTA_FLI+DELTA_FLC"};
  static const char* const kPalettes[] = {"COLOR_256", "COLOR_64", "COLOR_256 whole", "COLOR_64 whole"};
  static const char* const kDamage[] = {"", ", padded", ", short", ", past the body", ", count up", ", count down",
                                        ", first short", ""};
  for (const FrameScript& frame : script.frames) {
    std::snprintf(line, sizeof(line), " [%s, %s, %zu changes%s", kPixels[static_cast<int>(frame.pixels())],
                  kPalettes[static_cast<int>(frame.palette())], frame.changes.size(),
                  kDamage[static_cast<int>(frame.damage())]);
    text += line;
    if (*kDamage[static_cast<int>(frame.damage())] != 0) text += " by " + std::to_string(frame.damageAmount());
    text += "]";
  }
  return text;
}

}  // namespace flictruth
