// The loaded module as Brevanta holds it: the entry record checked, the nine
// functions looked up by name, InitPlugin called with bvhost's tables, and
// ClosePlugin called before the module is unloaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "entry_points.h"
#include "host_services.h"
#include "status.h"

namespace modloader {
class Module;
}

namespace bvhost {

struct HostSettings {
  std::string modulePath;
  int32_t hostVersion = 10;
  int32_t hostRevision = 0;
  int32_t interfaceVersion = 9;
  size_t largestAllocation = SIZE_MAX;  // larger single requests are refused
};

struct PluginFunctions {
  bv::InitPluginFn InitPlugin = nullptr;
  bv::ClosePluginFn ClosePlugin = nullptr;
  bv::OpenAnimFn OpenAnim = nullptr;
  bv::LoadFrameFn LoadFrame = nullptr;
  bv::FreeFrameFn FreeFrame = nullptr;
  bv::GetFrameDelayFn GetFrameDelay = nullptr;
  bv::CloseAnimFn CloseAnim = nullptr;
  bv::GetAnimFormatFn GetAnimFormat = nullptr;
  bv::GetExtensionsFn GetExtensions = nullptr;
};

class PluginSession {
 public:
  // Null with *status set (kExitModule) when the module can't be used.
  static std::unique_ptr<PluginSession> Start(const HostSettings& settings, Status* status);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  const PluginFunctions& functions() const { return functions_; }
  bool reportsDepth() const { return interfaceVersion_ > 8; }

 private:
  PluginSession(std::unique_ptr<modloader::Module> module, const HostSettings& settings);
  Status LookUp(const std::string& path);
  Status Initialise(const HostSettings& settings);

  std::unique_ptr<modloader::Module> module_;
  HostServices services_;
  int32_t interfaceVersion_;
  const bv::EntryRecord* entry_ = nullptr;
  PluginFunctions functions_;
  bool initialised_ = false;
  bv::Word pluginInfo_[32] = {};  // Brevanta's record is longer than the words the plug-in uses
};

// flic.bvp in the directory of the running executable.
std::string DefaultModulePath();

}  // namespace bvhost
