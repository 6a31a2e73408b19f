#include "version_text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "plugin_session.h"

namespace bvhost {
namespace {

// The module's "$VER: ..." string, read from the file without loading it.
std::string ModuleVersion(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be read";
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = bytes.find("$VER: ");
  if (at == std::string::npos) return "holds no $VER string";
  size_t end = bytes.find('\0', at);
  // With the tag at 100 and the NUL at 120, this takes 14 characters from 106.
  return bytes.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
}

}  // namespace

// The module is loaded and initialised as a command would, so that a module
// that cannot be used is reported as such (exit 5).
Status PrintVersion(const Options& options) {
  HostSettings settings;
  settings.modulePath = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
  std::printf("bvhost %s\n", kBvhostVersion);
  Status status = Status::Ok();
  std::unique_ptr<PluginSession> session = PluginSession::Start(settings, &status);
  if (!status.ok()) return status;
  std::printf("module %s: %s\n", settings.modulePath.c_str(), ModuleVersion(settings.modulePath).c_str());
  return Status::Ok();
}

}  // namespace bvhost
