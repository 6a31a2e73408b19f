// The plug-in's functions, found through `entry` as Brevanta finds them, and
// the host interface the plug-in is given: the test host's, with its seek
// slot passed through a counter of rewinds (seeks from the start to the first
// chunk), so the fuzzer sees what a request cost, not only what it gave.
#pragma once

#include <cstddef>

#include "entry_points.h"
#include "test_host.h"

namespace flicfuzz {

[[noreturn]] void Fail(const char* what);

struct Api {
  Api();
  bv::InitPluginFn InitPlugin;
  bv::ClosePluginFn ClosePlugin;
  bv::OpenAnimFn OpenAnim;
  bv::LoadFrameFn LoadFrame;
  bv::FreeFrameFn FreeFrame;
  bv::GetFrameDelayFn GetFrameDelay;
  bv::GetAnimFormatFn GetAnimFormat;
  bv::CloseAnimFn CloseAnim;
};

const Api& Plugin();

class CountingInterface {
 public:
  explicit CountingInterface(testhost::TestHost& host);
  ~CountingInterface();
  CountingInterface(const CountingInterface&) = delete;
  CountingInterface& operator=(const CountingInterface&) = delete;

  bv::HostInterface* get() { return &interface_; }
  void SetInterfaceVersion(int32_t version) { interface_.words[bv::HostInterface::kInterfaceVersion] = version; }
  static size_t rewinds();

 private:
  bv::HostInterface interface_;
  bv::Word dos_[testhost::TestHost::kDosSlots];
};

}  // namespace flicfuzz
