// Native build: the plug-in's sources linked into the test binary.
#include "delivery_kernel.h"
#include "host_calls.h"
#include "plugin_under_test.h"

extern "C" const bv::EntryRecord entry;
// Defined only when the metered build is linked in.
extern "C" __attribute__((weak)) bv::WorkCount bvwork;
// Defined only when the build with the kernel switch is linked in.
extern "C" __attribute__((weak)) bv::KernelSwitch bvkernelswitch;

namespace flictest {

struct PluginUnderTest::Module {};

PluginUnderTest::PluginUnderTest()
    : entry_(&::entry), bvver_(&::bvver), bvrev_(&::bvrev), bvcl_(&::bvcl), work_(&::bvwork),
      bvkernel_(&::bvkernel), switch_(&::bvkernelswitch) {}

PluginUnderTest::~PluginUnderTest() = default;

// The linked-in globals keep what earlier tests wrote.
bool PluginUnderTest::FreshGlobals() { return false; }

}  // namespace flictest
