// The walk over a frame chunk's subchunks: the count at body offset 0, the
// first subchunk header at offset 10, each subchunk applied in turn and the
// walk moved on by its advance.
#include "frame_chunk.h"

#include "subchunk_decoders.h"

namespace flicref {
namespace {

enum : uint16_t {
  kColor256 = 4,
  kDeltaFlc = 7,
  kColor64 = 11,
  kDeltaFli = 12,
  kBlack = 13,
  kByteRun = 15,
  kFliCopy = 16,
};

constexpr uint64_t kHeader = 6;
constexpr uint64_t kFirstSubchunk = 10;

// At or below this size a subchunk applies nothing and the walk moves on by
// this much; the size is compared as a signed value.
int64_t MinimumSize(uint16_t type) {
  if (type == kColor256 || type == kColor64 || type == kDeltaFlc) return 8;
  if (type == kDeltaFli) return 10;
  return 6;
}

uint64_t Advance(uint16_t type, int32_t size) {
  if (type == kBlack) return kHeader;
  int64_t minimum = MinimumSize(type);
  return static_cast<uint64_t>(size <= minimum ? minimum : size);
}

void Apply(uint16_t type, int32_t size, BodyReader& data, Picture& picture) {
  if (type == kBlack) return DecodeBlack(picture);
  if (size <= MinimumSize(type)) return;
  switch (type) {
    case kColor256: return DecodeColor256(data, picture);
    case kColor64: return DecodeColor64(data, picture);
    case kDeltaFli: return DecodeDeltaFli(data, picture);
    case kDeltaFlc: return DecodeDeltaFlc(data, picture);
    case kByteRun: return DecodeByteRun(data, picture);
    case kFliCopy: return DecodeFliCopy(data, picture, static_cast<uint64_t>(size) - kHeader);
    default: return;  // other kinds are passed over
  }
}

}  // namespace

// A subchunk that read past its own data is the frame's last; so is one
// whose advance reaches past the body. A header that does not fit the body
// ends the walk. One that lies past the end of the file is zeros, as is all
// after it: subchunks of type 0, passed over, so the walk ends there too.
void ApplyFrameBody(const Body& body, Picture& picture) {
  BodyReader preamble(body, 0, 2);
  uint32_t count = preamble.Word();
  uint64_t position = kFirstSubchunk;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t left = body.length - position;
    if (left < kHeader || body.PastFile(position)) return;
    BodyReader header(body, position, kHeader);
    int32_t size = header.Long();
    uint16_t type = header.Word();
    uint64_t advance = Advance(type, size);
    uint64_t own = (advance < left ? advance : left) - kHeader;
    BodyReader data(body, position + kHeader, own);
    Apply(type, size, data, picture);
    if (data.ReadPastOwn() || advance > left) return;
    position += advance;
  }
}

}  // namespace flicref
