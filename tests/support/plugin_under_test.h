// The plug-in as the tests reach it: only through its `entry` record and
// GetProcAddress, as Brevanta does. In the 32-bit test build this is the real
// flic.bvp loaded by the module loader; in the native build, the same
// sources linked in and built with sanitizers.
#pragma once

#include <memory>
#include <string>

#include "anim_handle.h"
#include "entry_points.h"
#include "kernel_switch.h"
#include "work_meter.h"

namespace flictest {

class PluginUnderTest {
 public:
  PluginUnderTest();  // a freshly loaded module, or the linked-in plug-in
  ~PluginUnderTest();

  bool loaded() const { return entry_ != nullptr; }
  const std::string& error() const { return error_; }
  const bv::EntryRecord& entry() const { return *entry_; }
  void* Lookup(const char* name) const { return entry_->getProcAddress(name); }

  // The plug-in's globals, read for checks.
  int32_t bvver() const { return *bvver_; }
  int32_t bvrev() const { return *bvrev_; }
  bv::HostInterface* bvcl() const { return *bvcl_; }

  // The decoder's work so far, in a build that counts it; null otherwise.
  const bv::WorkCount* work() const { return work_; }

  // The frame loops InitPlugin chose (bv::DeliveryKernel).
  int32_t bvkernel() const { return *bvkernel_; }
  // The test-only kernel switch, in a build that has it; null otherwise.
  bv::KernelSwitch* kernelSwitch() const { return switch_; }

  // True when every instance starts with zero globals (a freshly loaded module).
  static bool FreshGlobals();

 private:
  struct Module;
  std::unique_ptr<Module> module_;
  std::string error_;
  const bv::EntryRecord* entry_ = nullptr;
  const int32_t* bvver_ = nullptr;
  const int32_t* bvrev_ = nullptr;
  bv::HostInterface* const* bvcl_ = nullptr;
  const bv::WorkCount* work_ = nullptr;
  const int32_t* bvkernel_ = nullptr;
  bv::KernelSwitch* switch_ = nullptr;
};

// The nine functions, looked up by name.
struct PluginApi {
  explicit PluginApi(const PluginUnderTest& plugin);

  bv::InitPluginFn InitPlugin;
  bv::ClosePluginFn ClosePlugin;
  bv::OpenAnimFn OpenAnim;
  bv::LoadFrameFn LoadFrame;
  bv::FreeFrameFn FreeFrame;
  bv::GetFrameDelayFn GetFrameDelay;
  bv::CloseAnimFn CloseAnim;
  bv::GetAnimFormatFn GetAnimFormat;
  bv::GetExtensionsFn GetExtensions;
};

}  // namespace flictest
