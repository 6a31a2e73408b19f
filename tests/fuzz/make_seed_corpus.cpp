// Writes the fuzzer's seed corpus into a directory: small FLI and FLC files
// made by the project's writer, together holding every subchunk kind, prefix
// and foreign chunks, odd and short size fields, tiny canvases, a truncated
// file and chunk sizes near 2^31. With --amplification also the four 256 KB
// files of tiny subchunks on a 1024 x 1024 canvas, and the first 4 KB of
// each: single frames that cost seconds in a decoder whose work is not
// bounded by the bytes of the frame.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flicwriter.h"
#include "usage.h"

namespace {

using namespace flicwriter;

Palette Ramp(int shift) {
  Palette palette{};
  for (uint32_t i = 0; i < palette.size(); ++i) {
    uint32_t v = (i + shift) & 0xFF;
    palette[i] = (v << 16) | ((255 - v) << 8) | (v / 2);
  }
  return palette;
}

// Frames of a small bar that moves one pixel right per frame.
Animation MovingBar(int width, int height, int frames, bool isFlc) {
  Animation a;
  a.width = width;
  a.height = height;
  a.isFlc = isFlc;
  for (int f = 0; f < frames; ++f) {
    Bytes plane(static_cast<size_t>(width) * height, 1);
    for (int y = 1; y < height; ++y) {
      for (int x = f; x < f + 3 && x < width; ++x) plane[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(7 + f);
    }
    a.frames.push_back(plane);
    a.palettes.push_back(Ramp(f % 2 == 0 ? 0 : 5));
  }
  return a;
}

ColorPacket Colours(uint8_t skip, std::vector<Rgb> colours) {
  ColorPacket packet;
  packet.skip = skip;
  packet.colors = std::move(colours);
  return packet;
}

FliLine LineOf(std::vector<Packet> packets, std::optional<uint8_t> countByte = std::nullopt) {
  FliLine line;
  line.packets = std::move(packets);
  line.countByte = countByte;
  return line;
}

FlicFile FileOf(uint16_t magic, int width, int height, std::vector<Chunk> chunks) {
  FlicFile file;
  file.magic = magic;
  file.width = static_cast<uint16_t>(width);
  file.height = static_cast<uint16_t>(height);
  file.chunks = std::move(chunks);
  return file;
}

FlicFile PictureKinds() {
  Bytes copy(12, 0x21);
  Chunk runThenBlack = Frame({ByteRun(4, 3, Bytes(12, 5)), Black()});
  Chunk blackThenRun = Frame({Black(), ByteRunRaw({0, 2, 9, 0xFE, 1, 2, 0, 0x7F, 3})});
  return FileOf(kFlcMagic, 4, 3, {Frame({FliCopy(copy)}), runThenBlack, blackThenRun});
}

// Size fields short of the data: a BYTE_RUN whose size ends where a BLACK
// header stands, inside the bytes it goes on to read, after drawing that a
// walk which passes over what precedes the last BLACK must still show; and
// a DELTA_FLC whose repeated word lies past its size.
FlicFile ReadPastSizes() {
  Subchunk runs = ByteRunRaw({0, 4, 3});
  Bytes black = Black().Serialize();
  runs.data.insert(runs.data.end(), black.begin(), black.end());
  runs.sizeField = 6 + 3;
  Chunk blackInside = Frame({FliCopy(Bytes(8, 2)), Black(), FliCopy(Bytes(3, 4)), runs});
  blackInside.countField = 5;
  Subchunk repeat = DeltaFlcRaw({Line({Packet{1, -2, {7, 8}}})});
  repeat.sizeField = static_cast<int32_t>(6 + repeat.data.size()) - 1;
  return FileOf(kFlcMagic, 4, 2, {blackInside, Frame({repeat})});
}

FlicFile DeltaFlcOpcodes() {
  std::vector<FlcItem> items = {
      SkipLines(1),
      LastPixel(9),
      Word(0x4000),
      Line({Packet{3, 1, {4, 5}}, Packet{1, -3, {6, 7}}}),
      Line({}),
      Line({Packet{0, 2, {1, 2, 3, 4}}}, 5),
  };
  return FileOf(kFlcMagic, 9, 5, {Frame({DeltaFlcRaw(items)}), Frame({DeltaFlcRaw(items, 40)})});
}

FlicFile DeltaFliLines() {
  std::vector<FliLine> lines = {
      LineOf({Packet{1, 2, {8, 9}}, Packet{0, -3, {4}}}),
      LineOf({Packet{0, 0, {}}}),
      LineOf({Packet{2, 127, Bytes(127, 3)}}, 1),
  };
  return FileOf(kFliMagic, 8, 4, {Frame({DeltaFliRaw(1, lines)}), Frame({DeltaFliRaw(3, lines, 9)})});
}

FlicFile ColourPackets() {
  std::vector<ColorPacket> packets = {
      Colours(1, {{63, 32, 1}, {64, 200, 255}}),
      Colours(3, {{10, 20, 30}}),
      Colours(250, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}}),
  };
  return FileOf(kFliMagic, 2, 2, {Frame({Color64(packets), Color256(packets)}), Frame({Color256(WholePalette(Ramp(3), false))})});
}

FlicFile OddSizes() {
  Subchunk tinyColour = Color256({Colours(0, {{1, 2, 3}})});
  tinyColour.sizeField = 8;
  Subchunk blackSized = Black();
  blackSized.sizeField = 20;
  Subchunk unknown{18, Bytes(24, 0xAA), std::nullopt};
  Subchunk shortUnknown{18, {}, 3};
  Subchunk overlong = FliCopy(Bytes(6, 1));
  overlong.sizeField = 4000;
  Chunk fewer = Frame({Black(), FliCopy(Bytes(6, 2))});
  fewer.countField = 1;
  Chunk many = Frame({ByteRun(3, 3, Bytes(9, 4))});
  many.countField = 0xFFFF;
  Chunk undersized = Frame({Black()});
  undersized.sizeField = 3;
  return FileOf(kFlcMagic, 3, 3,
                {Frame({tinyColour, blackSized, ByteRun(3, 3, Bytes(9, 6))}), Frame({unknown, shortUnknown, overlong}),
                 fewer, many, undersized});
}

// Frames that change only a few pixels and colours, so each shows what the
// frames before it left on the canvas and in the palette.
FlicFile DeltasOnly() {
  Subchunk first = DeltaFlcRaw({Line({Packet{1, 1, {3, 4}}})});
  Subchunk second = DeltaFlcRaw({SkipLines(2), Line({Packet{2, -2, {9, 8}}})});
  Subchunk recolour = Color256({Colours(3, {{1, 2, 3}})});
  return FileOf(kFlcMagic, 6, 4, {Frame({Color256(WholePalette(Ramp(1), false)), first}), Frame({second, recolour})});
}

FlicFile PrefixAndForeignChunks() {
  Animation bar = MovingBar(5, 3, 3, true);
  FlicFile file = EncodeAnimation(bar);
  file.chunks.insert(file.chunks.begin(), PrefixChunk(Bytes(16, 0)));
  file.chunks.insert(file.chunks.begin() + 2, RawChunk(0x0012, Bytes(10, 0x55)));
  return file;
}

// A frame whose subchunks claim sizes near 2^31, before one that fits.
FlicFile HugeSubchunks() {
  Subchunk largest = ByteRun(4, 2, Bytes(8, 3));
  largest.sizeField = 0x7FFFFFF0;
  Subchunk negative = FliCopy(Bytes(8, 4));
  negative.sizeField = INT32_MIN;
  return FileOf(kFlcMagic, 4, 2, {Frame({largest, Black()}), Frame({negative, Black()}), Frame({FliCopy(Bytes(8, 5))})});
}

using Seed = std::pair<std::string, Bytes>;

std::vector<Seed> HugeChunks() {
  std::vector<Seed> seeds;
  for (int32_t size : {0x7FFFFFF0, 0x7FFFFFFF, INT32_MIN, INT32_MIN + 5}) {
    char name[40];
    std::snprintf(name, sizeof(name), "huge_chunk_%08x.flc", static_cast<unsigned>(size));
    seeds.emplace_back(name, HugeChunkFile(size));
  }
  seeds.emplace_back("huge_subchunks.flc", HugeSubchunks().Serialize());
  return seeds;
}

// The fuzz target reads its host and its requests from the input's last
// bytes, backwards. These ask for host 10.0 with interface 9, a 32 MB cap, no
// failing allocation and no open values, then for twelve more requests of the
// last frame in both forms on both handles: each file's frame is decoded
// twenty times or so. After the last chunk the FLIC file ignores them; in a
// cut-short file they are a few more bytes of its last chunk.
constexpr uint8_t kLastFrameRequests[] = {0x80, 0x81, 0x82, 0x83};
constexpr int kRepeats = 3;
constexpr uint8_t kGenerousHost[] = {12, 0, 0, 0x40, 0, 31, 0};
constexpr size_t kGenerousHostLength = sizeof(kLastFrameRequests) * kRepeats + sizeof(kGenerousHost);

Bytes WithGenerousHost(Bytes file) {
  for (uint8_t request : kLastFrameRequests) {
    for (int i = 0; i < kRepeats; ++i) PutU8(file, request);
  }
  for (uint8_t control : kGenerousHost) PutU8(file, control);
  return file;
}

struct Kind {
  const char* name;
  AmplificationKind kind;
};

constexpr Kind kAmplificationKinds[] = {
    {"byte_run", AmplificationKind::kByteRunFlood},
    {"delta_flc", AmplificationKind::kDeltaFlcFlood},
    {"black", AmplificationKind::kBlackFlood},
    {"black_and_pixels", AmplificationKind::kBlackAndPixels},
};

// The whole files: longer than the fuzzer mutates, so run-fuzz runs them
// once each, where a frame that costs seconds runs past the time limit.
std::vector<Seed> Amplification() {
  std::vector<Seed> seeds;
  for (const Kind& k : kAmplificationKinds) {
    seeds.emplace_back(std::string("amplification_") + k.name + ".flc", WithGenerousHost(AmplificationFile(k.kind)));
  }
  return seeds;
}

// What the fuzzer mutates of each kind: the first 4 KB (run-fuzz's -max_len)
// on a 64 x 64 canvas, hundreds of tiny subchunks in a chunk that claims
// 256 KB; cheap once each subchunk reads only its own data.
std::vector<Seed> AmplificationHeads() {
  constexpr size_t kFuzzedLength = 4096;
  std::vector<Seed> seeds;
  for (const Kind& k : kAmplificationKinds) {
    Bytes head = Truncate(AmplificationFile(k.kind, 64, 64), kFuzzedLength - kGenerousHostLength);
    seeds.emplace_back(std::string("amplification_") + k.name + "_head.flc", WithGenerousHost(std::move(head)));
  }
  return seeds;
}

std::vector<Seed> Seeds(bool amplification) {
  Bytes movingFlc = EncodeAnimation(MovingBar(7, 5, 4, true)).Serialize();
  std::vector<Seed> seeds = {
      {"moving_bar.fli", EncodeAnimation(MovingBar(6, 4, 4, false)).Serialize()},
      {"moving_bar.flc", movingFlc},
      {"single_pixel.flc", EncodeAnimation(MovingBar(1, 1, 2, true)).Serialize()},
      {"picture_kinds.flc", PictureKinds().Serialize()},
      {"delta_flc_opcodes.flc", DeltaFlcOpcodes().Serialize()},
      {"delta_fli_lines.fli", DeltaFliLines().Serialize()},
      {"colour_packets.fli", ColourPackets().Serialize()},
      {"odd_sizes.flc", OddSizes().Serialize()},
      {"read_past_sizes.flc", ReadPastSizes().Serialize()},
      {"deltas_only.flc", DeltasOnly().Serialize()},
      {"prefix_and_foreign.flc", PrefixAndForeignChunks().Serialize()},
      {"no_frames.flc", FileOf(kFlcMagic, 4, 4, {}).Serialize()},
      {"truncated.flc", Truncate(movingFlc, movingFlc.size() - 9)},
  };
  for (Seed& seed : HugeChunks()) seeds.push_back(std::move(seed));
  if (amplification) {
    for (Seed& seed : Amplification()) seeds.push_back(std::move(seed));
    for (Seed& seed : AmplificationHeads()) seeds.push_back(std::move(seed));
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: make_seed_corpus [--amplification] DIRECTORY\n"
      "Writes the fuzzer's seed files into DIRECTORY; --amplification adds the heads of the amplification files.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  bool amplification = argc == 3 && std::strcmp(argv[1], "--amplification") == 0;
  if ((argc != 2 && !amplification) || argv[argc - 1][0] == '-') {
    return cli::RefuseCommandLine(usage);
  }
  for (const auto& seed : Seeds(amplification)) {
    std::string path = std::string(argv[argc - 1]) + "/" + seed.first;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.second.data()), static_cast<std::streamsize>(seed.second.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
