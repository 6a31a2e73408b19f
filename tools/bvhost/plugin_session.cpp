/*
 * Loads a plug-in module, finds its functions by name and initialises it, giving back a session
 * that is ready to use or null with a status. Start runs the steps in a fixed order: load, LookUp,
 * then Initialise, which calls through the pointers LookUp filled. The session owns the module and
 * the host services, and the destructor closes the plug-in while both still exist.
 */
#include "plugin_session.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <utility>

#include "elf_module.h"

namespace bvhost {
namespace {

// Eight characters without a terminating zero, so it is compared with memcmp over its size, not as
// a string.
constexpr char kEntryMagic[8] = {'B', 'R', 'E', 'V', 'A', 'N', 'T', 'A'};

template <typename Fn>
bool Find(const bv::EntryRecord* entry, const char* name, Fn* function, std::string* missing) {
  *function = reinterpret_cast<Fn>(entry->getProcAddress(name));
  // Keeps the first name recorded, so the message names one function even when several are
  // missing.
  if (*function == nullptr && missing->empty()) *missing = name;
  return *function != nullptr;
}

}  // namespace

std::string DefaultModulePath() {
  char path[PATH_MAX];
  // readlink adds no terminating zero; the string below is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "flic.bvp";
  std::string exe(path, static_cast<size_t>(length));
  size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/flic.bvp";
}

std::unique_ptr<PluginSession> PluginSession::Start(const HostSettings& settings, Status* status) {
  std::string error;
  std::unique_ptr<modloader::Module> module = modloader::Module::LoadFile(settings.modulePath, &error);
  if (!module) {
    *status = Status::Fail(kExitModule, "cannot load module: " + error);
    return nullptr;
  }
  std::unique_ptr<PluginSession> session(new PluginSession(std::move(module), settings));
  *status = session->LookUp(settings.modulePath);
  if (status->ok()) *status = session->Initialise(settings);
  // Dropping the session here unloads the module; ClosePlugin is called only if InitPlugin had
  // succeeded.
  if (!status->ok()) return nullptr;
  return session;
}

PluginSession::PluginSession(std::unique_ptr<modloader::Module> module, const HostSettings& settings)
    : module_(std::move(module)),
      services_(settings.interfaceVersion, settings.largestAllocation),
      interfaceVersion_(settings.interfaceVersion) {}

PluginSession::~PluginSession() {
  // Runs before the members are destroyed. module_ is declared first and so goes last, after
  // services_; moving it down would change that order.
  if (initialised_) functions_.ClosePlugin();
}

Status PluginSession::LookUp(const std::string& path) {
  entry_ = static_cast<const bv::EntryRecord*>(module_->Symbol("entry"));
  if (entry_ == nullptr) return Status::Fail(kExitModule, "cannot use module " + path + ": it has no 'entry' symbol");
  if (std::memcmp(entry_->magic, kEntryMagic, sizeof kEntryMagic) != 0 || entry_->getProcAddress == nullptr) {
    return Status::Fail(kExitModule, "cannot use module " + path + ": its entry record is not a Brevanta plug-in's");
  }
  std::string missing;
  PluginFunctions& f = functions_;
  // Joined with & and not &&, so each lookup runs and fills its pointer even when another has
  // failed.
  bool all = Find(entry_, "InitPlugin", &f.InitPlugin, &missing) & Find(entry_, "ClosePlugin", &f.ClosePlugin, &missing) &
             Find(entry_, "OpenAnim", &f.OpenAnim, &missing) & Find(entry_, "LoadFrame", &f.LoadFrame, &missing) &
             Find(entry_, "FreeFrame", &f.FreeFrame, &missing) &
             Find(entry_, "GetFrameDelay", &f.GetFrameDelay, &missing) &
             Find(entry_, "CloseAnim", &f.CloseAnim, &missing) &
             Find(entry_, "GetAnimFormat", &f.GetAnimFormat, &missing) &
             Find(entry_, "GetExtensions", &f.GetExtensions, &missing);
  if (!all) return Status::Fail(kExitModule, "cannot use module " + path + ": it has no function " + missing);
  return Status::Ok();
}

Status PluginSession::Initialise(const HostSettings& settings) {
  // The record is a member, not a local, so the pointer handed to InitPlugin stays valid for the
  // whole session. Words not set here are zero.
  auto* info = reinterpret_cast<bv::PluginInfo*>(pluginInfo_);
  info->setValue(bv::PluginInfo::kHostVersion, settings.hostVersion);
  info->setValue(bv::PluginInfo::kHostRevision, settings.hostRevision);
  if (functions_.InitPlugin(info, services_.hostInterface()) == 0) {
    return Status::Fail(kExitModule, "cannot use module " + settings.modulePath + ": InitPlugin failed");
  }
  // Set only after InitPlugin succeeds, since the destructor takes it as leave to call
  // ClosePlugin.
  initialised_ = true;
  return Status::Ok();
}

}  // namespace bvhost
