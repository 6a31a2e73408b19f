// Writes the FLIC files that the plug-in test inside AROS plays, beside the
// samples and the writer's golden files: the hostile files, prefixed and
// cut-short files (a.fli cut at many lengths), files with a chunk whose size
// points past the end of the file, far or a little, and a file larger than
// the AROS host's memory cap.
// Usage: make_aros_files SAMPLES_DIR OUTDIR
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "flicwriter.h"
#include "usage.h"

using namespace flicwriter;

namespace {

constexpr int32_t kPastTheEnd = 0x00F00000;  // far beyond any of these files

bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Plane(int width, int height, int seed) {
  Bytes plane(size_t(width) * height);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>((i / 3 + i * seed) ^ (seed * 29));
  return plane;
}

Palette Colours(int seed) {
  Palette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = uint32_t(i * 0x010203 + seed * 0x050001) & 0xFFFFFF;
  return palette;
}

// Twelve frames, each a whole picture (FLI_COPY in an FLI, BYTE_RUN in an
// FLC), a palette change every fourth frame; optionally a prefix chunk first.
FlicFile PictureAnimation(bool flc, bool prefix, int width = 64, int height = 40, int frames = 12) {
  FlicFile file;
  file.magic = flc ? kFlcMagic : kFliMagic;
  file.width = static_cast<uint16_t>(width);
  file.height = static_cast<uint16_t>(height);
  file.speed = flc ? 40 : 5;
  if (prefix) file.chunks.push_back(PrefixChunk(Bytes(20, 0x5A)));
  for (int i = 0; i < frames; ++i) {
    std::vector<Subchunk> subchunks;
    if (i % 4 == 0) subchunks.push_back(flc ? Color256FromPalette(Colours(i)) : Color64FromPalette(Colours(i)));
    Bytes plane = Plane(width, height, i + 1);
    subchunks.push_back(flc ? ByteRun(width, height, plane) : FliCopy(plane));
    file.chunks.push_back(Frame(std::move(subchunks)));
  }
  return file;
}

// The same animation with chunk `chunk` (counted from the first after the
// header, prefix included) claiming far more bytes than the file holds.
Bytes PastTheEnd(bool flc, bool prefix, size_t chunk) {
  FlicFile file = PictureAnimation(flc, prefix);
  file.chunks[chunk].sizeField = kPastTheEnd;
  return file.Serialize();
}

uint32_t Le32(const Bytes& file, size_t at) {
  return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24;
}

// Where chunk `chunk` (counted from the first after the header) starts; the
// file's size when the file ends before it.
size_t ChunkStart(const Bytes& file, int chunk) {
  size_t at = kHeaderSize;
  for (int i = 0; i < chunk && at + 4 <= file.size(); ++i) at += Le32(file, at);
  return at + 4 <= file.size() ? at : file.size();
}

// a.fli with the size field of chunk `chunk` set past the end.
Bytes PatchChunkSize(Bytes file, int chunk, uint32_t size) {
  size_t at = ChunkStart(file, chunk);
  if (at == file.size()) return {};
  for (int b = 0; b < 4; ++b) file[at + b] = static_cast<uint8_t>(size >> (8 * b));
  return file;
}

// The file with chunk `chunk` claiming `beyond` bytes more than the file
// holds from its start: on an FFS volume those bytes lie within what the
// file's blocks reach, where a seek past the end succeeds.
Bytes ClaimBeyondTheEnd(const Bytes& file, int chunk, uint32_t beyond) {
  size_t at = ChunkStart(file, chunk);
  if (at == file.size()) return {};
  return PatchChunkSize(file, chunk, static_cast<uint32_t>(file.size() - at + beyond));
}

// Lengths a.fli is cut to: within the first chunks, below and above a
// read-ahead's 4096 bytes, at and around FFS's block and block-table
// boundaries (512 bytes, 72 blocks per header or extension block: 36,864
// and 73,728 bytes), 51,090 (where a plug-in that trusts a seek past the end
// on FFS finds one frame too many), at a multiple of 4096 below the end of
// the second block table (53,249) and a byte short of the whole file.
constexpr size_t kCuts[] = {300, 4000, 4200, 9000, 36864, 36865, 51090, 51200, 51201, 53249, 73727, 73729, 102179};

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: make_aros_files SAMPLES_DIR OUTDIR\n"
      "Writes the FLIC files the tests inside AROS play into OUTDIR (some are made from SAMPLES_DIR's a.fli).\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
    return cli::RefuseCommandLine(usage);
  }
  const std::string samples = argv[1], out = std::string(argv[2]) + "/";
  bool ok = true;
  ok &= Write(out + "amp-byte-run.flc", AmplificationFile(AmplificationKind::kByteRunFlood));
  ok &= Write(out + "amp-delta-flc.flc", AmplificationFile(AmplificationKind::kDeltaFlcFlood));
  ok &= Write(out + "amp-black.flc", AmplificationFile(AmplificationKind::kBlackFlood));
  ok &= Write(out + "amp-black-pixels.flc", AmplificationFile(AmplificationKind::kBlackAndPixels));
  ok &= Write(out + "huge-chunk.flc", HugeChunkFile());
  ok &= Write(out + "prefixed.fli", PictureAnimation(false, true).Serialize());
  ok &= Write(out + "prefixed.flc", PictureAnimation(true, true).Serialize());
  Bytes flc = PictureAnimation(true, false).Serialize();
  ok &= Write(out + "cut-in-last.flc", Truncate(flc, flc.size() - 100));
  ok &= Write(out + "cut-in-header.flc", Truncate(flc, 100));
  ok &= Write(out + "cut-mid.flc", Truncate(flc, flc.size() / 2));
  ok &= Write(out + "past-end-mid.fli", PastTheEnd(false, false, 5));
  ok &= Write(out + "past-end-mid.flc", PastTheEnd(true, false, 5));
  ok &= Write(out + "past-end-mid-prefixed.fli", PastTheEnd(false, true, 5));
  ok &= Write(out + "past-end-mid-prefixed.flc", PastTheEnd(true, true, 5));
  ok &= Write(out + "past-end-last.flc", PastTheEnd(true, false, 11));
  // 40 pictures of 320 x 200: 2.5 MB, more than the 1 MiB the host grants.
  ok &= Write(out + "larger-than-cap.fli", PictureAnimation(false, false, 320, 200, 40).Serialize());
  Bytes a = Read(samples + "/a.fli");
  if (!a.empty()) {
    ok &= Write(out + "a-chunk10-past-end.fli", PatchChunkSize(a, 10, kPastTheEnd));
    ok &= Write(out + "a-last-claims-more.fli", ClaimBeyondTheEnd(a, 383, 1000));
    ok &= Write(out + "a-chunk100-claims-more.fli", ClaimBeyondTheEnd(a, 100, 3000));
    for (size_t cut : kCuts) ok &= Write(out + "a-cut-" + std::to_string(cut) + ".fli", Truncate(a, cut));
  }
  ok &= Write(out + "claims-more-mid.flc", ClaimBeyondTheEnd(flc, 5, 1500));
  if (!ok) std::fprintf(stderr, "make_aros_files: cannot write into %s\n", argv[2]);
  return ok ? 0 : 1;
}
