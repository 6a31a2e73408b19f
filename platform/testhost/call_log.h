// The ordered record of every service call the plug-in makes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host_records.h"

namespace testhost {

enum class Kind { Malloc, Calloc, Realloc, Free, Printf, Announce, Open, OpenTags, Close, Seek, Read, FGetC };
constexpr int kKindCount = static_cast<int>(Kind::FGetC) + 1;

const char* KindName(Kind kind);

// One call. `args` are the call's arguments in order, pointers as their
// values; `result` is what the host returned (the address for allocations).
struct Call {
  Kind kind;
  std::vector<bv::Word> args;
  bv::Word result = 0;
  std::string text;            // Open, OpenTags: name; Printf: format; Announce: format name
  std::string text2;           // Announce: extension list
  std::vector<uint32_t> tags;  // OpenTags: the list up to and including the end pair
};

class CallLog {
 public:
  // Counts the call always; stores it only while logging is on. Returns the
  // stored call, so the caller can add text and tags, or null.
  Call* Record(Kind kind, std::initializer_list<bv::Word> args, bv::Word result) {
    ++counts_[static_cast<int>(kind)];
    if (!enabled_) return nullptr;
    calls_.push_back(Call{kind, std::vector<bv::Word>(args), result, {}, {}, {}});
    return &calls_.back();
  }

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> Of(Kind kind) const;
  // Calls of this kind since the last Clear, logged or not.
  size_t Count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
  void Clear();

 private:
  bool enabled_ = true;
  std::vector<Call> calls_;
  std::array<size_t, kKindCount> counts_{};
};

}  // namespace testhost
