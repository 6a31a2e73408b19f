/*
 * Prints bvhost's version and that of the module the options select, found by scanning the
 * module's bytes; when there is none to show, a phrase takes its place and the Status is still Ok.
 */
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

Status PrintVersion(const Options& options) {
  std::string module = options.modulePath.empty() ? DefaultModulePath() : options.modulePath;
  std::printf("bvhost %s\nmodule %s: %s\n", kBvhostVersion, module.c_str(), ModuleVersion(module).c_str());
  return Status::Ok();
}

}  // namespace bvhost
