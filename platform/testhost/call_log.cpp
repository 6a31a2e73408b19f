/*
 * Names the call kinds, and filters and resets the recorded calls.
 */
#include "call_log.h"

namespace testhost {

const char* KindName(Kind kind) {
  // Must keep the order of Kind, whose value is the index.
  static const char* const kNames[kKindCount] = {"Malloc", "Calloc", "Realloc", "Free",  "Printf", "Announce",
                                                 "Open",   "OpenTags", "Close", "Seek", "Read",   "FGetC"};
  return kNames[static_cast<int>(kind)];
}

std::vector<Call> CallLog::Of(Kind kind) const {
  std::vector<Call> matching;
  for (const Call& call : calls_) {
    if (call.kind == kind) matching.push_back(call);
  }
  return matching;
}

// Destroys the stored calls, so pointers returned by Record become invalid; whether logging is on
// stays unchanged.
void CallLog::Clear() {
  calls_.clear();
  counts_.fill(0);
}

}  // namespace testhost
