// Hosts differ past the end of a file: one seeks there and FGetC answers -1,
// another (AmigaDOS) fails the seek and leaves the position where it was,
// and a third (AROS's FFS handler) seeks a little past the end, as far as
// the file's blocks reach, and reads bytes there that are not the file's.
//
// A probe seeks to a position twice, once from byte 4 and once from byte 5,
// and reads a byte after each seek. The magic's two bytes differ (0x11 or
// 0x12, then 0xAF), so the two reads agree only when both seeks reached the
// position. On the first two kinds of host they give a byte only when the
// file holds one there, and a binary search over the probes finds the
// length. On the third, bytes past the end answer like the file's, so the
// search may end too far out; what it found holds only when reading across
// it meets the end there. Otherwise the end is found by reading: from a
// position within the file, FGetC gives the file's bytes and then -1 on
// every host, while from past the end it goes on giving bytes.
#include "file_length.h"

#include "flic_format.h"
#include "host_calls.h"

namespace bv {
namespace {

// Where the open has already read: the header up to the speed field.
const uint32_t kHeaderRead = 20;
// Bytes read from one seek while looking for the end: the handler's own
// read-ahead, so that each costs it one read.
const uint32_t kWindow = 4096;

bool IsByte(Word value) { return value >= 0 && value <= 255; }

Word ByteAfterSeek(HostFile file, uint32_t from, uint32_t position) {
  bvos_Seek(file, static_cast<Word>(from), dos::kFromStart);
  bvos_Seek(file, static_cast<Word>(position), dos::kFromStart);
  return bvos_FGetC(file);
}

bool Holds(HostFile file, uint32_t position) {
  Word first = ByteAfterSeek(file, flic::kMagicOffset, position);
  if (!IsByte(first)) return false;
  return ByteAfterSeek(file, flic::kMagicOffset + 1, position) == first;
}

// The first position the probes take as not held, every one below it held.
uint32_t SearchBySeeks(HostFile file) {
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

// Whether the file ends at `length`: a seek reaches its last byte, and
// reading on from there meets the end.
bool EndsAt(HostFile file, uint32_t length) {
  return Holds(file, length - 1) && !IsByte(bvos_FGetC(file));
}

// Reads from `start` towards `stop`; the position where FGetC first gives
// no byte, or stop.
uint32_t FirstEndRead(HostFile file, uint32_t start, uint32_t stop) {
  bvos_Seek(file, static_cast<Word>(start), dos::kFromStart);
  for (uint32_t position = start; position < stop; ++position) {
    if (!IsByte(bvos_FGetC(file))) return position;
  }
  return stop;
}

// The search found bytes up to `found` and no end there. Windows below it
// are read from the top down, each from a seek to its start: the window
// that holds the end starts within the file and meets it. An end met
// elsewhere (reading past the end that stops) is taken only when reading
// across it confirms it. A host whose FGetC shows no end keeps `found`.
uint32_t EndByReading(HostFile file, uint32_t found) {
  uint32_t top = found;
  while (top > kHeaderRead) {
    uint32_t start = top - kHeaderRead > kWindow ? top - kWindow : kHeaderRead;
    uint32_t end = FirstEndRead(file, start, top);
    if (end < top && EndsAt(file, end)) return end;
    top = start;
  }
  return found;
}

}  // namespace

uint32_t FindFileLength(HostFile file) {
  uint32_t found = SearchBySeeks(file);
  if (found == flic::kLastPosition || EndsAt(file, found)) return found;
  return EndByReading(file, found);
}

}  // namespace bv
