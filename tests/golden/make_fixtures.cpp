// Writes FLIC files made by the project's writer, each with the frames it
// is meant to show, so that an independent decoder can check the writer.
// Usage: make_fixtures OUTDIR
// For every fixture NAME it writes OUTDIR/NAME and OUTDIR/NAME.expected, the
// latter in the golden format (frame, index hash, palette hash).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "flicwriter.h"
#include "golden.h"
#include "usage.h"

using namespace flicwriter;

namespace {

struct Fixture {
  FlicFile file;
  std::vector<Bytes> planes;      // intended index plane after each chunk
  std::vector<Palette> palettes;  // intended palette after each chunk

  void Add(Chunk chunk, Bytes plane, Palette palette) {
    file.chunks.push_back(std::move(chunk));
    planes.push_back(std::move(plane));
    palettes.push_back(palette);
  }
};

Bytes Pattern(int width, int height, int seed) {
  Bytes plane(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[size_t(y) * width + x] = static_cast<uint8_t>((x / 7 + y / 3 + seed) * 37 ^ (y * seed));
  return plane;
}

Palette Ramp(int seed) {
  Palette p{};
  for (int i = 0; i < 256; ++i)
    p[i] = uint32_t((i * 3 + seed) & 0xFF) << 16 | uint32_t((255 - i + seed) & 0xFF) << 8 |
           uint32_t((i * 7) & 0xFF);
  return p;
}

// Changes a few scattered pixels, at odd and even columns, and a long run.
Bytes Touch(Bytes plane, int width, int height, int seed) {
  for (int y = seed % 3; y < height; y += 5) {
    for (int x = (y + seed) % 9; x < width; x += 29 + seed % 5) plane[size_t(y) * width + x] ^= 0x5A;
  }
  int y = (seed * 7) % height;
  for (int x = 3; x < width - 2; ++x) plane[size_t(y) * width + x] = static_cast<uint8_t>(seed);
  return plane;
}

// An FLC using every subchunk kind, DELTA_FLC packets at odd columns, skips
// longer than 255, line skips, fill packets, a 01 word, an unknown subchunk
// type, an empty frame chunk and the two orders of BYTE_RUN and BLACK.
Fixture AllKindsFlc() {
  const int w = 320, h = 24;
  Fixture f;
  f.file.magic = kFlcMagic;
  f.file.width = w;
  f.file.height = h;
  f.file.speed = 40;

  Palette pal = Ramp(0);
  Bytes a = Pattern(w, h, 1);
  f.Add(Frame({Color256FromPalette(pal), ByteRun(w, h, a)}), a, pal);

  Bytes b = Touch(a, w, h, 2);
  f.Add(Frame({DeltaFlc(w, h, a, b)}), b, pal);

  Bytes c = Touch(b, w, h, 3);
  std::vector<FlcItem> items = EncodeDeltaFlcItems(w, h, b, c);
  items.insert(items.begin(), Word(0x4000));
  f.Add(Frame({DeltaFlcRaw(items)}), c, pal);

  Palette pal2 = pal;
  for (int i : {1, 2, 6, 200, 201, 255}) pal2[i] = 0x123456u * (i + 1) & 0xFFFFFF;
  f.Add(Frame({Color256(PaletteChangePackets(pal, pal2, false))}), c, pal2);

  Bytes zero(size_t(w) * h, 0);
  f.Add(Frame({Black()}), zero, pal2);

  Bytes d = Pattern(w, h, 4);
  f.Add(Frame({FliCopy(d)}), d, pal2);

  Bytes e = Pattern(w, h, 5);
  f.Add(Frame({Black(), ByteRun(w, h, e)}), e, pal2);
  f.Add(Frame({ByteRun(w, h, d), Black()}), zero, pal2);
  f.Add(Frame({}), zero, pal2);

  Bytes g = zero;
  for (int x = 270; x < 300; ++x) g[5 * w + x] = 9;       // one long fill after a skip past 255
  for (int x = 1; x < 7; ++x) g[20 * w + x] = uint8_t(x);  // odd start column
  f.Add(Frame({Subchunk{18, Bytes(20, 0xEE), std::nullopt}, DeltaFlc(w, h, zero, g)}), g, pal2);
  return f;
}

// Changes a few palette entries, with gaps between them.
Palette Recolor(Palette p, int seed) {
  for (int i : {seed, seed + 1, 100 + seed, 255}) p[i] = (p[i] * 5 + 0x203040u * seed) & 0xFFFFFF;
  return p;
}

Animation Moving(int width, int height, int frames, bool isFlc) {
  Animation anim;
  anim.width = width;
  anim.height = height;
  anim.isFlc = isFlc;
  anim.speed = isFlc ? 40 : 5;
  Bytes plane = Pattern(width, height, 7);
  Palette palette = Ramp(0);
  for (int i = 0; i < frames; ++i) {
    anim.frames.push_back(plane);
    anim.palettes.push_back(palette);
    plane = Touch(plane, width, height, i + 2);
    if (i % 3 == 2) palette = Recolor(palette, i);
  }
  return anim;
}

// The intended frames of an encoded animation; COLOR_64 keeps the top 6
// bits of each component.
Fixture FromAnimation(const Animation& anim) {
  Fixture f;
  f.file = EncodeAnimation(anim);
  for (size_t i = 0; i < anim.frames.size(); ++i) {
    Palette p = anim.palettes[i];
    if (!anim.isFlc)
      for (uint32_t& entry : p) entry &= 0xFCFCFC;
    f.planes.push_back(anim.frames[i]);
    f.palettes.push_back(p);
  }
  return f;
}

// An FLI with COLOR_64 palette changes and DELTA_FLI frames.
Fixture ColorsFli() { return FromAnimation(Moving(320, 40, 8, false)); }

// A prefix chunk as painting programs write one before the frames: a
// settings block of subchunks.
Chunk SettingsPrefix() {
  Bytes body = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // one subchunk, 8 reserved bytes
  Bytes settings = Subchunk{3, Bytes(58, 0x11), std::nullopt}.Serialize();
  body.insert(body.end(), settings.begin(), settings.end());
  return PrefixChunk(body);
}

// An FLC that starts with a settings prefix, which is no frame, and holds
// another chunk that is not a frame chunk, whose frame repeats the one before.
Fixture NonFrameChunksFlc() {
  Fixture f = FromAnimation(Moving(64, 16, 4, true));
  f.file.chunks.insert(f.file.chunks.begin() + 2, RawChunk(0x1234, Bytes(12, 0x22)));
  f.planes.insert(f.planes.begin() + 2, f.planes[1]);
  f.palettes.insert(f.palettes.begin() + 2, f.palettes[1]);
  f.file.frameCountField = static_cast<uint16_t>(f.file.chunks.size());
  f.file.chunks.insert(f.file.chunks.begin(), SettingsPrefix());
  return f;
}

// An FLI whose prefix chunk is only its 6-byte header.
Fixture EmptyPrefixFli() {
  Fixture f = FromAnimation(Moving(48, 20, 5, false));
  f.file.frameCountField = static_cast<uint16_t>(f.file.chunks.size());
  f.file.chunks.insert(f.file.chunks.begin(), PrefixChunk());
  return f;
}

bool Write(const std::string& dir, const std::string& name, const Fixture& f) {
  Bytes bytes = f.file.Serialize();
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream expected(dir + "/" + name + ".expected");
  for (size_t i = 0; i < f.planes.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016llx %016llx\n", i,
                  (unsigned long long)golden::Fnv1a64(f.planes[i].data(), f.planes[i].size()),
                  (unsigned long long)golden::PaletteHash(f.palettes[i].data()));
    expected << line;
  }
  return out.good() && expected.good();
}

// The subchunk with its size field `by` bytes short of its data.
Subchunk Short(Subchunk s, int by) {
  s.sizeField = static_cast<int32_t>(kChunkHeaderSize + s.data.size()) - by;
  return s;
}

// Frames whose only subchunk has a size field 1, 2 or 3 bytes short: the
// whole picture (BYTE_RUN), a delta from the frame before and a palette
// change, each kind in turn; COLOR_256 and DELTA_FLC in an FLC, COLOR_64 and
// DELTA_FLI in an FLI. No intended frames: ffmpeg's frames are the golden
// data, which the plug-in must match.
FlicFile ShortLastSubchunks(bool isFlc) {
  const int w = 96, h = 20;
  FlicFile file;
  file.magic = isFlc ? kFlcMagic : kFliMagic;
  file.width = w;
  file.height = h;
  Palette pal = Ramp(0);
  if (!isFlc)
    for (uint32_t& entry : pal) entry &= 0xFCFCFC;
  Bytes plane = Pattern(w, h, 1);
  file.chunks.push_back(Frame({isFlc ? Color256FromPalette(pal) : Color64FromPalette(pal), ByteRun(w, h, plane)}));
  for (int by = 1; by <= 3; ++by) {
    plane = Pattern(w, h, 10 + by);
    file.chunks.push_back(Frame({Short(ByteRun(w, h, plane), by)}));
  }
  for (int by = 1; by <= 3; ++by) {
    Bytes next = Touch(plane, w, h, by + 4);
    file.chunks.push_back(Frame({Short(isFlc ? DeltaFlc(w, h, plane, next) : DeltaFli(w, h, plane, next), by)}));
    plane = next;
  }
  for (int by = 1; by <= 3; ++by) {
    Palette next = Recolor(pal, by * 20);
    file.chunks.push_back(Frame({Short(isFlc ? Color256(PaletteChangePackets(pal, next, false))
                                             : Color64(PaletteChangePackets(pal, next, true)),
                                       by)}));
    pal = next;
  }
  return file;
}

bool WriteFile(const std::string& dir, const std::string& name, const FlicFile& file) {
  Bytes bytes = file.Serialize();
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out.good();
}

// Frames that each rewrite the whole picture: BYTE_RUN, or FLI_COPY with
// the palette in the same frame.
Fixture WholePictures(bool copies) {
  const int w = 96, h = 20;
  Fixture f;
  f.file.width = w;
  f.file.height = h;
  for (int i = 0; i < 4; ++i) {
    Palette pal = Ramp(i * 11);
    Bytes plane = Pattern(w, h, 3 + i * 5);
    if (copies) {
      f.Add(Frame({Color256FromPalette(pal), FliCopy(plane)}), plane, pal);
    } else {
      f.Add(Frame({Color256FromPalette(pal), ByteRun(w, h, plane)}), plane, pal);
    }
  }
  return f;
}

// Files beyond the golden ones, for tools/scripts that look at more kinds
// of writer-made animation (shrunk-agreement); no golden data describes them.
bool WriteMore(const std::string& dir) {
  return Write(dir, "more-moving.flc", FromAnimation(Moving(320, 48, 6, true))) &&
         Write(dir, "more-moving.fli", FromAnimation(Moving(320, 48, 6, false))) &&
         Write(dir, "more-narrow.flc", FromAnimation(Moving(62, 17, 7, true))) &&
         Write(dir, "more-small.fli", FromAnimation(Moving(40, 10, 5, false))) &&
         Write(dir, "more-tall.flc", FromAnimation(Moving(24, 90, 4, true))) &&
         Write(dir, "more-tall.fli", FromAnimation(Moving(24, 90, 4, false))) &&
         Write(dir, "more-runs.flc", WholePictures(false)) &&
         Write(dir, "more-copies.flc", WholePictures(true));
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: make_fixtures OUTDIR [--more]\n"
      "Writes the FLIC writer's files whose frames the golden test compares into OUTDIR;\n"
      "--more also writes the extra animations that shrunk-agreement uses.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  bool more = argc == 3 && std::strcmp(argv[2], "--more") == 0;
  if ((argc != 2 && !more) || argv[1][0] == '-') {
    return cli::RefuseCommandLine(usage);
  }
  bool ok = Write(argv[1], "writer-all-kinds.flc", AllKindsFlc()) &&
            Write(argv[1], "writer-colors.fli", ColorsFli()) &&
            Write(argv[1], "writer-non-frame-chunks.flc", NonFrameChunksFlc()) &&
            Write(argv[1], "writer-empty-prefix.fli", EmptyPrefixFli()) &&
            WriteFile(argv[1], "writer-short-last.flc", ShortLastSubchunks(true)) &&
            WriteFile(argv[1], "writer-short-last.fli", ShortLastSubchunks(false)) && (!more || WriteMore(argv[1]));
  return ok ? 0 : 1;
}
