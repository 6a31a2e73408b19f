// Writes the truth target's seed corpus into a directory: scripts that
// together have the writer write every subchunk kind it can (each pixel and
// palette coding, in FLI and FLC files), a prefix chunk, a chunk after the
// counted frames, foreign chunks and subchunks, wide canvases and files cut
// short inside a chunk header, at a chunk's end and inside a body, and each
// pixel coding with each kind of damage to the frames' last subchunks (a
// pixel subchunk in some frames, a palette subchunk in others).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "animation_script.h"
#include "usage.h"

namespace {

using namespace flictruth;

Change Make(ChangeKind kind, int x, int y, int w, int h, int value) {
  return Change{static_cast<uint8_t>(kind), static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(w),
                static_cast<uint8_t>(h), static_cast<uint8_t>(value)};
}

// Byte values that ask for the whole of an axis of `size`.
int Whole(int size) { return size <= 256 ? size - 1 : 255; }

struct Canvas {
  uint8_t widthByte, heightByte;
  int width, height;
};

// Five frames: a noisy picture with a whole palette; a rectangle, a pixel in
// an odd column and a few colours; a still frame; colours alone; a blank
// canvas with new lines and the last pixel of a line.
std::vector<FrameScript> Frames(const Canvas& c, uint8_t coding) {
  auto frame = [coding](std::vector<Change> changes, uint8_t flags = 0) {
    return FrameScript{FrameHeader{static_cast<uint8_t>(coding | flags << 5), 0}, std::move(changes)};
  };
  return {
      frame({Make(ChangeKind::kNoise, 0, 0, Whole(c.width), Whole(c.height), 1),
             Make(ChangeKind::kFill, 0, 0, c.width / 2, 0, 9), Make(ChangeKind::kColours, 0, 0, 255, 0, 5)}),
      frame({Make(ChangeKind::kFill, 1, 1, 4, 2, 200), Make(ChangeKind::kPixel, 3, c.height - 1, 0, 0, 77),
             Make(ChangeKind::kColours, 7, 0, 2, 0, 9)},
            kPaletteLast),
      frame({}, kForeignChunk),
      frame({Make(ChangeKind::kColours, 200, 0, 30, 0, 11)}, kUnknownSubchunk),
      frame({Make(ChangeKind::kWhole, 0, 0, 0, 0, 0), Make(ChangeKind::kLines, 0, c.height / 2, 0, 1, 3),
             Make(ChangeKind::kPixel, Whole(c.width), 0, 0, 0, 250), Make(ChangeKind::kPixel, 5, 0, 0, 0, 6)}),
  };
}

AnimationScript Script(uint8_t flags, const Canvas& c, uint8_t coding, uint8_t speed = 5) {
  AnimationScript script;
  script.header = ScriptHeader{flags, c.widthByte, c.heightByte, 0, speed, 0, 0, 0};
  script.frames = Frames(c, coding);
  return script;
}

const char* const kPixelNames[] = {"delta_flc", "delta_fli", "byte_run", "fli_copy", "fli_copy_part",
                                   "black_delta_flc", "overdrawn_black", "split_deltas"};

std::vector<std::pair<std::string, AnimationScript>> Seeds() {
  const Canvas small{12, 6, 13, 7};       // odd width: last-pixel words
  const Canvas wide{60, 3, 320, 4};       // skips past 255, long runs
  std::vector<std::pair<std::string, AnimationScript>> seeds;
  for (int p = 0; p < 8; ++p) {
    for (bool flc : {true, false}) {
      auto palette = static_cast<PaletteCoding>((p + (flc ? 0 : 1)) % 4);
      seeds.emplace_back(std::string(kPixelNames[p]) + (flc ? ".flc" : ".fli"),
                         Script(flc ? kFlc : 0, small, CodingByte(static_cast<PixelCoding>(p), palette)));
    }
  }
  uint8_t mixed = CodingByte(PixelCoding::kDeltaFlc, PaletteCoding::kColor256Whole);
  AnimationScript prefixed = Script(kFlc | kPrefix | kTrailingChunk, small, mixed);
  prefixed.header.prefixLength = 40;
  seeds.emplace_back("prefix_and_trailing.flc", prefixed);
  seeds.emplace_back("wide_delta_flc.flc", Script(kFlc | kWide, wide, mixed, 40));
  seeds.emplace_back("wide_byte_run.fli",
                     Script(kWide, wide, CodingByte(PixelCoding::kByteRun, PaletteCoding::kColor64Whole), 70));
  const char* const damageNames[] = {"", "padded", "short", "past_body", "count_up", "count_down", "first_short"};
  for (int p = 0; p < 8; ++p) {
    for (int d = 1; d <= 6; ++d) {
      bool flc = (p + d) % 2 == 0;
      auto palette = static_cast<PaletteCoding>((p + d) % 4);
      AnimationScript script = Script(flc ? kFlc : 0, small, CodingByte(static_cast<PixelCoding>(p), palette));
      for (size_t f = 0; f < script.frames.size(); ++f) {
        script.frames[f].header.changes = DamageBits(static_cast<Damage>(d), 1 + static_cast<int>((f + p) % 4));
      }
      seeds.emplace_back(std::string(kPixelNames[p]) + "_" + damageNames[d] + (flc ? ".flc" : ".fli"), script);
    }
  }
  // The decoder's quick path takes a packet only while the longest one would
  // fit; at a subchunk's end it meets only the longest. A line of 320 ends in
  // noise that the coding writes as its longest packet, the frame's last,
  // then the size is cut short by 1 or 2 bytes: the packet straddles the end.
  struct Longest { PixelCoding coding; uint8_t x, w; const char* name; };
  const Longest longest[] = {{PixelCoding::kByteRun, 154, 127, "byte_run"},    // a literal of 128
                             {PixelCoding::kDeltaFli, 155, 126, "delta_fli"},  // a copy of 127 bytes
                             {PixelCoding::kDeltaFlc, 53, 253, "delta_flc"}};  // a copy of 127 words
  for (const Longest& l : longest) {
    for (int amount : {1, 2}) {
      AnimationScript script = Script(kFlc | kWide, wide, CodingByte(l.coding, PaletteCoding::kColor256Changes));
      script.frames = {
          FrameScript{FrameHeader{CodingByte(l.coding, PaletteCoding::kColor256Changes), 0},
                      {Make(ChangeKind::kWhole, 0, 0, 0, 0, 9)}},
          FrameScript{FrameHeader{CodingByte(l.coding, PaletteCoding::kColor256Changes),
                                  DamageBits(Damage::kShort, amount)},
                      {Make(ChangeKind::kNoise, l.x, 3, l.w, 0, 17)}},
      };
      seeds.emplace_back(std::string("longest_") + l.name + "_short_" + std::to_string(amount) + ".flc", script);
    }
  }
  struct Cut { const char* name; uint8_t place, offset; };
  // Places: 0 the file header, then the chunks (here frames 0 to 4).
  const Cut cuts[] = {{"cut_in_header_of_frame_2", 3, 3}, {"cut_at_end_of_frame_1", 3, 0},
                      {"cut_in_body_of_frame_3", 4, 0xC0}, {"cut_in_file_header", 0, 0x90}};
  for (const Cut& cut : cuts) {
    AnimationScript script = Script(kFlc | kCutShort, small, mixed);
    script.header.cutChunk = cut.place;
    script.header.cutOffset = cut.offset;
    seeds.emplace_back(std::string(cut.name) + ".flc", script);
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: make_truth_seeds DIRECTORY\n"
      "Writes the animations fuzz target's seed scripts into DIRECTORY.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  if (argc != 2 || argv[1][0] == '-') {
    return cli::RefuseCommandLine(usage);
  }
  for (const auto& seed : Seeds()) {
    std::string path = std::string(argv[1]) + "/" + seed.first;
    Bytes bytes = WriteScript(seed.second);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
