/*
 * Turns fuzzer bytes into an animation script and back again. ReadScript takes the header, then
 * each frame's header and its changes from one ByteSource, whose position carries over from record
 * to record. The counts are reduced to small ranges instead of being rejected, so no input is
 * invalid. WriteScript stores counts that those reductions leave as they are.
 */
#include "animation_script.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace flictruth {
namespace {

constexpr int kMaxFrames = 10;
constexpr int kMaxChanges = 4;

class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Fills a record of bytes; what the input no longer holds reads as 0.
  template <typename Record>
  Record Take() {
    static_assert(std::is_trivially_copyable<Record>::value, "a record of bytes");
    uint8_t bytes[sizeof(Record)] = {};
    // used_ never passes size_, so the subtraction cannot wrap; past the end n is 0 and the record
    // stays zero.
    size_t n = std::min(sizeof(Record), size_ - used_);
    std::memcpy(bytes, data_ + used_, n);
    used_ += n;
    Record record;
    std::memcpy(&record, bytes, sizeof(Record));
    return record;
  }
  size_t used() const { return used_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

template <typename Record>
void Put(Bytes& out, const Record& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), bytes, bytes + sizeof(Record));
}

int FrameCount(const ScriptHeader& header) { return 1 + header.frames % kMaxFrames; }
// Three bits hold 0 to 7, and the remainder folds 5, 6 and 7 to 0, 1 and 2.
int ChangeCount(const FrameHeader& header) { return (header.changes & 7) % (kMaxChanges + 1); }

}  // namespace

int AnimationScript::width() const {
  return has(kWide) ? 200 + 2 * header.width : 1 + header.width % 40;
}

int AnimationScript::height() const { return 1 + header.height % 24; }

AnimationScript ReadScript(const uint8_t* data, size_t size, size_t* used) {
  ByteSource in(data, size);
  AnimationScript script;
  script.header = in.Take<ScriptHeader>();
  script.frames.resize(static_cast<size_t>(FrameCount(script.header)));
  for (FrameScript& frame : script.frames) {
    frame.header = in.Take<FrameHeader>();
    frame.changes.resize(static_cast<size_t>(ChangeCount(frame.header)));
    for (Change& change : frame.changes) change = in.Take<Change>();
  }
  *used = in.used();
  return script;
}

Bytes WriteScript(const AnimationScript& script) {
  Bytes out;
  ScriptHeader header = script.header;
  // FrameCount adds the 1 back. A script without frames stores 0 and reads back as one frame of
  // zeros.
  header.frames = static_cast<uint8_t>(std::clamp<size_t>(script.frames.size(), 1, kMaxFrames) - 1);
  Put(out, header);
  for (const FrameScript& frame : script.frames) {
    FrameHeader frameHeader = frame.header;
    // The damage bits stay and the count comes from the vector; changes after the fourth are
    // dropped.
    frameHeader.changes = static_cast<uint8_t>((frame.header.changes & ~7u) |
                                               std::min<size_t>(frame.changes.size(), kMaxChanges));
    Put(out, frameHeader);
    for (size_t i = 0; i < (frameHeader.changes & 7u); ++i) Put(out, frame.changes[i]);
  }
  return out;
}

uint8_t CodingByte(PixelCoding pixels, PaletteCoding palette, uint8_t frameFlags) {
  // For example, kByteRun (2), kColor64Changes (1) and kPaletteLast (1) give 2 | 8 | 32 = 42.
  return static_cast<uint8_t>(static_cast<uint8_t>(pixels) | static_cast<uint8_t>(palette) << 3 | frameFlags << 5);
}

uint8_t DamageBits(Damage damage, int amount) {
  // amount must be 1 to 4 to fit two bits: kShort (2) with amount 3 gives 16 | 128 = 144.
  return static_cast<uint8_t>(static_cast<uint8_t>(damage) << 3 | (amount - 1) << 6);
}

}  // namespace flictruth
