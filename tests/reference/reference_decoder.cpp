#include "reference_decoder.h"

#include <utility>

#include "frame_chunk.h"

namespace flicref {
namespace {

constexpr uint16_t kFrameType = 0xF1FA;
constexpr uint32_t kPreamble = 10;  // the subchunk count and 8 bytes not interpreted

}  // namespace

std::vector<uint32_t> ReferenceFrame::Colours() const {
  std::vector<uint32_t> colours;
  colours.reserve(indices.size());
  for (uint8_t index : indices) colours.push_back(palette[index]);
  return colours;
}

ReferenceDecoder::ReferenceDecoder(std::vector<uint8_t> file)
    : file_(std::move(file)),
      layout_(ReadLayout(file_)),
      picture_(layout_.opens ? layout_.width : 0, layout_.opens ? layout_.height : 0) {}

// A chunk of another type, or a frame chunk too short for the subchunk
// count and its 8 bytes, leaves the picture as it was.
const Picture& ReferenceDecoder::Next() {
  const ChunkAt& chunk = layout_.chunks[next_++];
  if (chunk.type == kFrameType && chunk.size - 6 >= kPreamble) {
    ApplyFrameBody(Body{&file_, chunk.offset + 6, chunk.size - 6u}, picture_);
  }
  return picture_;
}

std::vector<ReferenceFrame> DecodeFrames(const std::vector<uint8_t>& file, size_t limit) {
  ReferenceDecoder decoder(file);
  std::vector<ReferenceFrame> frames;
  while (frames.size() < decoder.frameCount() && frames.size() < limit) {
    const Picture& picture = decoder.Next();
    frames.push_back(ReferenceFrame{picture.pixels, picture.palette});
  }
  return frames;
}

}  // namespace flicref
