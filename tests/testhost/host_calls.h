// Calls into the test host through its tables, the way the plug-in does.
#pragma once

#include <cstdint>

#include "test_host.h"

namespace testhost_test {

using bv::Word;

// Wraps the host's table slots in typed calls. It keeps only a reference to the interface, so the
// TestHost must outlive it.
struct Services {
  // Inside the parentheses host is the parameter, not the member being initialized.
  explicit Services(testhost::TestHost& host) : host(*host.hostInterface()) {}

  // The slot's word is taken as an Fn without a check, so type and slot number must be given as a
  // matching pair.
  template <typename Fn>
  Fn Crt(int slot) const { return bv::TableSlot<Fn>(host.crtTable(), slot); }
  template <typename Fn>
  Fn Dos(int slot) const { return bv::TableSlot<Fn>(host.dosTable(), slot); }

  void* Malloc(size_t size) const { return Crt<bv::crt::Malloc>(bv::crt::kMalloc)(size); }
  void* Calloc(size_t count, size_t size) const { return Crt<bv::crt::Calloc>(bv::crt::kCalloc)(count, size); }
  void* Realloc(void* block, size_t size) const { return Crt<bv::crt::Realloc>(bv::crt::kRealloc)(block, size); }
  void Free(void* block) const { Crt<bv::crt::Free>(bv::crt::kFree)(block); }

  bv::HostFile Open(const char* name) const { return Dos<bv::dos::Open>(bv::dos::kOpen)(name, 0); }
  // The list is made of pairs of words and ends with a pair whose first word is 0.
  bv::HostFile OpenTags(const char* name, const uint32_t* tags) const {
    return Dos<bv::dos::OpenTags>(bv::dos::kOpenTags)(name, 0, tags);
  }
  Word Close(bv::HostFile file) const { return Dos<bv::dos::Close>(bv::dos::kClose)(file); }
  // By default returns the position before the move, or -1 on failure; SetAnswers can change that
  // result.
  Word Seek(bv::HostFile file, Word position, Word mode) const {
    return Dos<bv::dos::Seek>(bv::dos::kSeek)(file, position, mode);
  }
  Word Read(bv::HostFile file, void* buffer, Word length) const {
    return Dos<bv::dos::Read>(bv::dos::kRead)(file, buffer, length);
  }
  Word FGetC(bv::HostFile file) const { return Dos<bv::dos::FGetC>(bv::dos::kFGetC)(file); }

  const bv::HostInterface& host;
};

}  // namespace testhost_test
