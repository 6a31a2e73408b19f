// A HostInterface that serves the plug-in through the test host's tables but
// refuses any block above a cap, as a host short of memory would. The fuzzer
// must not allocate gigabytes for a header that claims a huge canvas.
#pragma once

#include <array>
#include <cstddef>

#include "test_host.h"

namespace flicfuzz {

class CappedInterface {
 public:
  // One at a time: the slot functions reach the host's own slots through it.
  CappedInterface(testhost::TestHost& host, size_t largestBlock);
  ~CappedInterface();
  CappedInterface(const CappedInterface&) = delete;
  CappedInterface& operator=(const CappedInterface&) = delete;

  bv::HostInterface* get() { return &interface_; }

 private:
  bv::HostInterface interface_;
  std::array<bv::Word, testhost::TestHost::kCrtSlots> crt_;
};

}  // namespace flicfuzz
