// reference_frames FILE: the reference decoder's frames of a FLIC file as
// CRC-32s, for the tests that compare the plug-in's frames on AROS with
// them. Prints "refused", or "width=W height=H frames=N" and then a line per
// frame: "frame I C32 C8 C8Z", the CRC-32 of the 32-bit frame (little-endian
// colours), of the 8-bit frame's indices followed by its palette, and of the
// indices followed by 1024 zero bytes (a host given no palette pointer).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "reference_decoder.h"

namespace {

class Crc32 {
 public:
  void Add(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      crc_ ^= data[i];
      for (int bit = 0; bit < 8; ++bit) crc_ = (crc_ >> 1) ^ (0xEDB88320u & (0u - (crc_ & 1)));
    }
  }
  void AddWord(uint32_t value) {
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Add(bytes, 4);
  }
  uint32_t value() const { return ~crc_; }

 private:
  uint32_t crc_ = 0xFFFFFFFFu;
};

void PrintFrame(uint32_t index, const flicref::Picture& picture) {
  Crc32 colours, indices, bare;
  for (uint8_t pixel : picture.pixels) colours.AddWord(picture.palette[pixel]);
  indices.Add(picture.pixels.data(), picture.pixels.size());
  bare = indices;
  for (uint32_t entry : picture.palette) {
    indices.AddWord(entry);
    bare.AddWord(0);
  }
  std::printf("frame %u %08x %08x %08x\n", index, colours.value(), indices.value(), bare.value());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reference_frames FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "reference_frames: cannot read %s\n", argv[1]);
    return 3;
  }
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  flicref::ReferenceDecoder decoder(std::move(file));
  if (!decoder.opens()) {
    std::printf("refused\n");
    return 0;
  }
  std::printf("width=%u height=%u frames=%u\n", decoder.width(), decoder.height(), decoder.frameCount());
  for (uint32_t i = 0; i < decoder.frameCount(); ++i) PrintFrame(i, decoder.Next());
  return 0;
}
