#include "lzw_codes.h"

#include <array>
#include <memory>

namespace bvhost {
namespace {

constexpr int kLargestBits = 12;
constexpr int kCodes = 1 << kLargestBits;
constexpr int kBlockBytes = 255;
constexpr int kWindow = 256;  // codes over which a full table's gain is judged

// The table's strings, each a known code followed by one pixel, by hashing.
class StringTable {
 public:
  StringTable() { slots_.fill(kEmpty); }
  // The code of `prefix` followed by `pixel`, or -1.
  int Find(int prefix, uint8_t pixel) const {
    uint32_t key = Key(prefix, pixel);
    for (uint32_t at = Hash(key);; at = (at + 1) & kMask) {
      if (slots_[at] == kEmpty) return -1;
      if ((slots_[at] >> 12) == key) return static_cast<int>(slots_[at] & (kCodes - 1));
    }
  }
  void Add(int prefix, uint8_t pixel, int code) {
    uint32_t key = Key(prefix, pixel);
    uint32_t at = Hash(key);
    while (slots_[at] != kEmpty) at = (at + 1) & kMask;
    slots_[at] = (key << 12) | static_cast<uint32_t>(code);
  }

 private:
  static constexpr uint32_t kSlots = 1 << 14;  // four times the codes: short probes
  static constexpr uint32_t kMask = kSlots - 1;
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static uint32_t Key(int prefix, uint8_t pixel) { return (static_cast<uint32_t>(prefix) << 8) | pixel; }
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> (32 - 14); }
  std::array<uint32_t, kSlots> slots_;
};

// Codes of growing width, least significant bit first, into sub-blocks.
class CodeWriter {
 public:
  void Put(int code, int bits) {
    pending_ |= static_cast<uint32_t>(code) << pendingBits_;
    pendingBits_ += bits;
    while (pendingBits_ >= 8) {
      Byte(static_cast<uint8_t>(pending_));
      pending_ >>= 8;
      pendingBits_ -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (pendingBits_ > 0) Byte(static_cast<uint8_t>(pending_));
    return std::move(out_);
  }

 private:
  void Byte(uint8_t byte) {
    if (blockAt_ == SIZE_MAX || out_[blockAt_] == kBlockBytes) {
      blockAt_ = out_.size();
      out_.push_back(0);
    }
    ++out_[blockAt_];
    out_.push_back(byte);
  }
  std::vector<uint8_t> out_;
  size_t blockAt_ = SIZE_MAX;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

}  // namespace

std::vector<uint8_t> LzwKeepingFullTable(const uint8_t* pixels, size_t count, int codeSize, bool clearWhenWorse) {
  const int clear = 1 << codeSize;
  const int end = clear + 1;
  int next = end + 1;
  int bits = codeSize + 1;
  std::unique_ptr<StringTable> table(new StringTable);  // 64 KB: not on the stack
  CodeWriter out;
  out.Put(clear, bits);
  size_t tableStart = 0, windowStart = 0;
  int windowCodes = 0;
  double fillRate = 0;
  int prefix = count > 0 ? pixels[0] : -1;
  for (size_t i = 1; i < count; ++i) {
    int code = table->Find(prefix, pixels[i]);
    if (code >= 0) {
      prefix = code;
      continue;
    }
    out.Put(prefix, bits);
    if (next < kCodes) {
      table->Add(prefix, pixels[i], next++);
      // The decoder widens its codes once the table holds the code that
      // needs one bit more.
      if (next > (1 << bits) && bits < kLargestBits) ++bits;
      if (next == kCodes) {
        windowStart = i;
        windowCodes = 0;
        fillRate = static_cast<double>(i - tableStart) / (kCodes - end - 1);
      }
    } else if (clearWhenWorse && ++windowCodes == kWindow) {
      double rate = static_cast<double>(i - windowStart) / kWindow;
      if (rate < fillRate) {
        out.Put(clear, bits);
        table.reset(new StringTable);
        next = end + 1;
        bits = codeSize + 1;
        tableStart = i;
      }
      windowStart = i;
      windowCodes = 0;
    }
    prefix = pixels[i];
  }
  if (prefix >= 0) {
    out.Put(prefix, bits);
    if (next >= (1 << bits) && bits < kLargestBits) ++bits;  // as the decoder counts the last code
  }
  out.Put(end, bits);
  return out.Finish();
}

}  // namespace bvhost
