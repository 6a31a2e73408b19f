#include "scripted_damage.h"

#include "scripted_pictures.h"

namespace flictruth {
namespace {

using flicwriter::Subchunk;

// Where the count that kCountUp and kCountDown move lies in the data: the
// line count of the deltas, the packet count of the colours.
int CountOffset(uint16_t type) {
  switch (type) {
    case flicwriter::kDeltaFlc:
    case flicwriter::kColor256:
    case flicwriter::kColor64: return 0;
    case flicwriter::kDeltaFli: return 2;
    default: return -1;
  }
}

void MoveCount(Subchunk& s, int by) {
  int at = CountOffset(s.type);
  if (at < 0 || s.data.size() < static_cast<size_t>(at) + 2) return;
  uint16_t count = static_cast<uint16_t>(s.data[at] | s.data[at + 1] << 8);
  count = static_cast<uint16_t>(count + by);
  s.data[at] = static_cast<uint8_t>(count);
  s.data[at + 1] = static_cast<uint8_t>(count >> 8);
}

// A FLI_COPY's padding is the canvas it goes on with, so that copying it
// changes nothing; other kinds never read theirs.
Bytes Padding(const Subchunk& s, int amount, const Bytes& canvas) {
  if (s.type != flicwriter::kFliCopy) return Noise(0x5A, static_cast<size_t>(amount));
  Bytes padding;
  for (size_t i = s.data.size(); padding.size() < static_cast<size_t>(amount); ++i) {
    padding.push_back(i < canvas.size() ? canvas[i] : 0);
  }
  return padding;
}

}  // namespace

void DamageLastSubchunk(std::vector<Subchunk>& subchunks, const FrameScript& frame, const Bytes& canvas) {
  if (subchunks.empty()) return;
  Subchunk& s = subchunks.back();
  const int amount = frame.damageAmount();
  const int natural = static_cast<int>(flicwriter::kChunkHeaderSize + s.data.size());
  switch (frame.damage()) {
    case Damage::kPadded: flicwriter::Append(s.data, Padding(s, amount, canvas)); break;
    case Damage::kShort: s.sizeField = natural - amount; break;
    case Damage::kPastBody: s.sizeField = natural + amount; break;
    case Damage::kCountUp: MoveCount(s, amount); break;
    case Damage::kCountDown: MoveCount(s, -amount); break;
    case Damage::kFirstShort: {
      // Its last bytes left out: what it reads in their place is the next header.
      Bytes& data = subchunks.front().data;
      data.resize(data.size() > static_cast<size_t>(amount) ? data.size() - amount : 0);
      break;
    }
    default: break;
  }
}

bool KeepsTheScriptsPicture(const std::vector<Subchunk>& subchunks, const FrameScript& frame) {
  if (subchunks.empty()) return true;
  switch (frame.damage()) {
    case Damage::kShort:
    case Damage::kCountDown:
    case Damage::kFirstShort: return false;
    case Damage::kPastBody: return subchunks.back().type != flicwriter::kFliCopy;
    default: return true;
  }
}

}  // namespace flictruth
