// Brevanta's records as the test hands them to the plug-in: a larger block of
// words preset to a fill pattern, so a test sees exactly which words the
// plug-in wrote, including any past the record's end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host_records.h"

namespace testhost {

constexpr bv::Word kFillWord = 0x5A5A5A5A;

template <typename Record, size_t N = 32>
class RecordBuffer {
  static_assert(N >= Record::kWordCount, "buffer must hold the whole record");

 public:
  explicit RecordBuffer(bv::Word fill = kFillWord) {
    words_.fill(fill);
    baseline_ = words_;
  }

  Record* get() { return reinterpret_cast<Record*>(words_.data()); }
  bv::Word operator[](size_t index) const { return words_.at(index); }
  // A value the host supplies; it does not count as written by the plug-in.
  void Preset(size_t index, bv::Word value) { words_.at(index) = baseline_.at(index) = value; }
  // Indices of the words that differ from the fill and the presets.
  std::vector<int> ChangedWords() const {
    std::vector<int> changed;
    for (size_t i = 0; i < N; ++i) {
      if (words_[i] != baseline_[i]) changed.push_back(static_cast<int>(i));
    }
    return changed;
  }

 private:
  std::array<bv::Word, N> words_;
  std::array<bv::Word, N> baseline_;
};

using PluginInfoBuffer = RecordBuffer<bv::PluginInfo>;
using AnimInfoBuffer = RecordBuffer<bv::AnimInfo>;
using FrameRequestBuffer = RecordBuffer<bv::FrameRequest>;

// A PluginInfo as the host fills it before InitPlugin: words 3 and 4.
inline PluginInfoBuffer MakePluginInfo(int32_t version, int32_t revision) {
  PluginInfoBuffer info;
  info.Preset(bv::PluginInfo::kHostVersion, version);
  info.Preset(bv::PluginInfo::kHostRevision, revision);
  return info;
}

}  // namespace testhost
