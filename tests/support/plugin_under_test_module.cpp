// 32-bit build: the real flic.bvp, loaded afresh for every instance.
#include "elf_module.h"
#include "plugin_under_test.h"

namespace flictest {

struct PluginUnderTest::Module {
  std::unique_ptr<modloader::Module> loaded;
};

PluginUnderTest::PluginUnderTest() : module_(new Module) {
  module_->loaded = modloader::Module::LoadFile(FLIC_MODULE_PATH, &error_);
  // entry_ is still null here, so loaded() returns false.
  if (!module_->loaded) return;
  auto symbol = [this](const char* name) { return module_->loaded->Symbol(name); };
  bvver_ = static_cast<const int32_t*>(symbol("bvver"));
  bvrev_ = static_cast<const int32_t*>(symbol("bvrev"));
  bvcl_ = static_cast<bv::HostInterface* const*>(symbol("bvcl"));
  entry_ = static_cast<const bv::EntryRecord*>(symbol("entry"));
  work_ = static_cast<const bv::WorkCount*>(symbol("bvwork"));  // metered modules only
  bvkernel_ = static_cast<const int32_t*>(symbol("bvkernel"));
  switch_ = static_cast<bv::KernelSwitch*>(symbol("bvkernelswitch"));  // switch modules only
  // bvwork and bvkernelswitch are left out of this check, because a module without them is still
  // usable.
  if (entry_ == nullptr || bvver_ == nullptr || bvrev_ == nullptr || bvcl_ == nullptr || bvkernel_ == nullptr) {
    error_ = "module lacks entry or its globals";
    // loaded() looks only at entry_, so it is cleared even when entry was found and just one of
    // the globals is missing.
    entry_ = nullptr;
  }
}

// Defined here, where Module is a complete type, as unique_ptr needs that to delete it.
PluginUnderTest::~PluginUnderTest() = default;

bool PluginUnderTest::FreshGlobals() { return true; }

}  // namespace flictest
