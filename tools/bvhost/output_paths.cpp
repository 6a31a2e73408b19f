#include "output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bvhost {
namespace {

Status CannotWrite(const std::string& path, const std::string& reason) {
  return Status::Fail(kExitOutput, "cannot write to " + path + ": " + reason);
}

Status WritableDirectory(const std::string& directory) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return CannotWrite(directory, std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return CannotWrite(directory, "not a directory");
  if (access(directory.c_str(), W_OK | X_OK) != 0) return CannotWrite(directory, std::strerror(errno));
  return Status::Ok();
}

}  // namespace

Status PrepareOutputDirectory(const std::string& directory) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0 && errno == ENOENT) {
    if (mkdir(directory.c_str(), 0777) != 0) return CannotWrite(directory, std::strerror(errno));
  }
  return WritableDirectory(directory);
}

Status CheckOutputFile(const std::string& path) {
  if (path.empty() || path.back() == '/') return CannotWrite(path, "not a file name");
  size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  Status status = WritableDirectory(directory);
  if (!status.ok()) return status;
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return CannotWrite(path, "not a regular file");
  return Status::Ok();
}

}  // namespace bvhost
