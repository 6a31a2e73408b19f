// Hosts differ past the end of a file: one seeks there and FGetC answers -1,
// another (AmigaDOS) fails the seek and leaves the position where it was.
// A probe seeks to a position twice, once from byte 4 and once from byte 5,
// and reads a byte after each seek. The magic's two bytes differ (0x11 or
// 0x12, then 0xAF), so the two reads agree only when both seeks reached the
// position, and they give a byte only when the file holds one there. Held
// positions run from 0 to the length - 1: a binary search finds the length.
#include "file_length.h"

#include "flic_format.h"
#include "host_calls.h"

namespace bv {
namespace {

// Where the open has already read: the header up to the speed field.
const uint32_t kHeaderRead = 20;

Word ByteAfterSeek(HostFile file, uint32_t from, uint32_t position) {
  bvos_Seek(file, static_cast<Word>(from), dos::kFromStart);
  bvos_Seek(file, static_cast<Word>(position), dos::kFromStart);
  return bvos_FGetC(file);
}

bool Holds(HostFile file, uint32_t position) {
  Word first = ByteAfterSeek(file, flic::kMagicOffset, position);
  if (first < 0 || first > 255) return false;
  return ByteAfterSeek(file, flic::kMagicOffset + 1, position) == first;
}

}  // namespace

uint32_t FindFileLength(HostFile file) {
  uint32_t held = kHeaderRead;            // every position below is held
  uint32_t limit = flic::kLastPosition;   // taken as not held
  while (held < limit) {
    uint32_t middle = held + (limit - held) / 2;
    if (Holds(file, middle)) {
      held = middle + 1;
    } else {
      limit = middle;
    }
  }
  return held;
}

}  // namespace bv
