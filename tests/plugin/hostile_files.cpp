// Hostile and damaged files shared by the suites that play them: the
// generated cases of broken chunks, and the file with every subchunk kind
// that they cut and damage byte by byte.
#include "hostile_files.h"

#include <dirent.h>

#include <algorithm>
#include <climits>

namespace flictest {

using namespace flicwriter;

namespace {

// A frame chunk holding just these subchunks, on a canvas of the given size.
Bytes OneFrame(int width, int height, std::vector<Subchunk> subchunks) {
  // A second, sound frame follows the broken one, so playing on has to find its way out of the
  // damaged chunk.
  return Animation(width, height, {Frame(std::move(subchunks)), Frame({Black()})}).Serialize();
}

// Changes the declared size and leaves the data as it is, so the two disagree: FliCopy(Pattern(8))
// sized 6 + 1000 claims 1000 bytes of pixels and holds 8.
Subchunk Sized(Subchunk subchunk, int32_t size) {
  subchunk.sizeField = size;
  return subchunk;
}

// Forty copies of Packet{255, -128, {1, 2}} each skip 255 pixels and repeat a two-byte word 128
// times, 511 pixels a packet on a line of 3.
std::vector<Packet> ManyPackets(int n, Packet packet) { return std::vector<Packet>(n, packet); }

}  // namespace

// The cases built with OneFrame break a subchunk or its data, while those that call Animation
// directly break the frame chunk around it: its count, its size or its tail. Fields set by hand
// override what the content would give, so the rest of the file stays well formed.
std::vector<HostileCase> GeneratedHostileCases() {
  // As BYTE_RUN data, a count of 0x7F asks for 127 copies of the next byte, far more than a
  // 3-pixel line takes.
  Bytes bigRun(300, 0x7F);
  Chunk manySubchunks = Frame({FliCopy(Pattern(4))});
  manySubchunks.countField = 65535;
  Chunk cutHeader = Frame({FliCopy(Pattern(4))});
  cutHeader.countField = 3;
  // Five bytes where a subchunk header needs six: a size of 0x7FFFFFFF, then half of the type. The
  // count of 3 makes the walk go on to them after the one whole subchunk.
  cutHeader.trailing = {0xFF, 0xFF, 0xFF, 0x7F, 4};
  Chunk sizeBelowContent = Frame({FliCopy(Pattern(40)), Black()});
  // 25 bytes cover the chunk header, the rest of the frame header, the subchunk header and 3 of
  // the 40 pixels. A reader that steps by this size takes the pattern bytes from 0x43 on as the
  // next chunk's header.
  sizeBelowContent.sizeField = 6 + 10 + 6 + 3;  // the next chunk header lies inside the FLI_COPY
  Chunk pastTheFile = Frame({FliCopy(Pattern(8))});
  pastTheFile.sizeField = 16 << 20;  // a body the file does not hold

  return {
      {"a subchunk count of 65535", Animation(4, 4, {manySubchunks, manySubchunks}).Serialize()},
      {"subchunk sizes of INT_MAX",
       OneFrame(4, 4, {Sized(Color256({ColorPacket{0, {{1, 2, 3}}, std::nullopt}}), INT_MAX),
                       Sized(FliCopy(Pattern(8)), INT_MAX), Sized(DeltaFlcRaw({Line({})}), INT_MAX)})},
      {"a FLI_COPY whose size passes the body", OneFrame(4, 4, {Sized(FliCopy(Pattern(8)), 6 + 1000)})},
      {"a colour packet count of 65535",
       OneFrame(4, 4, {Subchunk{kColor256, {0xFF, 0xFF, 0, 0, 1, 2, 3}, std::nullopt}})},
      {"colours past entry 255", OneFrame(4, 4, {Color64({ColorPacket{255, std::vector<Rgb>(200), std::nullopt},
                                                          ColorPacket{255, std::vector<Rgb>(256), 0}})})},
      {"DELTA_FLI with 65535 lines from line 65535",
       OneFrame(4, 4, {DeltaFliRaw(65535, {FliLine{{Packet{0, 1, {1}}}}}, 65535)})},
      {"DELTA_FLI with 65535 lines from line 0 and little data",
       OneFrame(4, 4, {DeltaFliRaw(0, {FliLine{{Packet{0, 1, {1}}}, 255}}, 65535)})},
      {"DELTA_FLI runs past the canvas",
       OneFrame(3, 2, {DeltaFliRaw(1, {FliLine{{Packet{255, 127, Bytes(127, 9)}, Packet{255, -128, {8}}}}})})},
      {"DELTA_FLC with 65535 lines and line skips of 16384",
       OneFrame(4, 4, {DeltaFlcRaw({SkipLines(16384), SkipLines(16384), Line({}), LastPixel(1)}, 65535)})},
      {"DELTA_FLC packet count words of 16383 without packets",
       OneFrame(4, 4, {DeltaFlcRaw({Line({}, 0x3FFF), Line({}, 0x3FFF)}, 65535)})},
      {"DELTA_FLC runs past the canvas",
       OneFrame(3, 2, {DeltaFlcRaw({SkipLines(1), Line(ManyPackets(40, Packet{255, -128, {1, 2}})),
                                    Line({Packet{255, 127, Bytes(254, 3)}})})})},
      {"DELTA_FLC last-pixel words on an odd-width canvas",
       OneFrame(3, 3, {DeltaFlcRaw({LastPixel(1), Line({Packet{1, 1, {5, 6}}}), LastPixel(2), Line({}),
                                    LastPixel(3), Line({Packet{2, -1, {7, 8}}}), LastPixel(4), Line({})})})},
      {"BYTE_RUN runs past every line and the canvas", OneFrame(3, 2, {ByteRunRaw(bigRun)})},
      {"BYTE_RUN on a wide canvas with no data", OneFrame(4000, 3, {ByteRunRaw({})})},
      {"BYTE_RUN negative runs past the canvas", OneFrame(1, 1, {ByteRunRaw(Bytes(200, 0x80))})},
      {"FLI_COPY of 64 KiB onto one pixel", OneFrame(1, 1, {FliCopy(Bytes(65536, 5))})},
      {"a subchunk header cut by the body's end", Animation(4, 4, {cutHeader}).Serialize()},
      {"a chunk size below its content", Animation(8, 8, {sizeBelowContent, Frame({})}).Serialize()},
      {"a chunk size past the end of the file", Animation(4, 4, {Frame({}), pastTheFile}).Serialize()},
      {"a chunk buffer larger than the host gives",
       [] {
         Chunk huge = Frame({});
         // Claims 2147483647 bytes for a frame without subchunks. It is the file's only chunk, so
         // no sound frame comes before it.
         huge.sizeField = INT_MAX;
         return Animation(4, 4, {huge}).Serialize();
       }()},
      {"the widest and shortest canvas", OneFrame(65535, 1, {ByteRunRaw(bigRun), DeltaFliRaw(0, {FliLine{}})})},
  };
}

FlicFile AllKinds() {
  flicwriter::Animation animation;
  animation.width = 7;
  animation.height = 5;
  for (int f = 0; f < 3; ++f) {
    // The bases are 0, 40 and 80, so neighbouring frames differ in almost every pixel. The zero
    // set below moves along, to pixels 0, 3 and 6.
    Bytes plane = Pattern(35, static_cast<uint8_t>(f * 40));
    plane[f * 3] = 0;
    animation.frames.push_back(plane);
    Palette palette{};
    // Greys that get steeper with each frame; the mask drops what overflows 24 bits. Entry 100 is
    // 0x646464 in frame 0, and in frame 2 it is 300 * 0x010101 = 0x12D2D2C, cut to 0x2D2D2C.
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i * (f + 1) * 0x010101) & 0xFFFFFF;
    animation.palettes.push_back(palette);
  }
  FlicFile file = EncodeAnimation(animation);
  // Last, so that most cuts fall inside a body and the file still opens.
  file.chunks.push_back(Frame({Color64({ColorPacket{3, {{63, 1, 40}}, std::nullopt}}), FliCopy(Pattern(20)),
                               DeltaFliRaw(1, {FliLine{{Packet{2, -3, {9}}}}}), Black(),
                               ByteRun(7, 5, Pattern(35, 0x30)),
                               DeltaFlc(7, 5, Pattern(35, 0x30), Pattern(35, 0x31))}));
  // Counted before the prefix chunk goes in, because the prefix is no frame; the other order would
  // declare one frame too many. The prefix must end up as chunks[0], which the truncation test
  // skips when it works out where the chunks end.
  file.frameCountField = static_cast<uint16_t>(file.chunks.size());
  file.chunks.insert(file.chunks.begin(), PrefixChunk(Bytes(9, 1)));
  return file;
}

// A directory that cannot be opened gives an empty list, the same as one without matching files,
// so a caller that needs files has to check for that.
std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      // Copied at once, since the next readdir may overwrite the entry.
      std::string name = entry->d_name;
      // The match is case-sensitive, and a name needs something before the extension: "a.flc" is
      // taken, ".flc" is not.
      if (name.size() > 4 && (name.substr(name.size() - 4) == ".fli" || name.substr(name.size() - 4) == ".flc")) {
        names.push_back(name);
      }
    }
    closedir(dir);
  }
  // readdir promises no order; sorting makes runs visit the files in the same sequence.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace flictest
