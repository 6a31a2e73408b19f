#include "output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output_target.h"

namespace bvhost {
namespace {

Status CannotWrite(const std::string& path, const std::string& reason) {
  return Status::Fail(kExitOutput, "cannot write to " + path + ": " + reason);
}

// Why files can't be made in the directory; empty when they can.
std::string DirectoryProblem(const std::string& directory) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  // Making a file in a directory takes both write and search permission.
  if (access(directory.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::string();
}

std::string ParentOf(const std::string& path) {
  // Trailing slashes go first, so "a/b/" gives "a", not "a/b". "out" gives "." and "/out" gives
  // "/".
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat info;
  // Only ENOENT counts as missing. After another error, such as a denied search, DirectoryProblem
  // gets the path itself and reports the real reason.
  return stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Why an existing file may not be replaced; empty when it may. Only a file
// whose own mode lets no one write it is called write-protected (root may
// write it, but it is left as it is); one the user lacks the permission for
// gets the system's words, as cp gives them.
std::string WriteProtection(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::string();
  bool refused = access(path.c_str(), W_OK) != 0;
  if ((info.st_mode & 0222) != 0) return refused ? std::strerror(errno) : std::string();
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return std::string("it is write-protected (mode ") + mode + "), so it is left as it is";
}

}  // namespace

bool CanMakeFilesIn(const std::string& directory) { return DirectoryProblem(directory).empty(); }

Status CheckReplaceable(const std::string& path) {
  std::string problem = WriteProtection(path);
  return problem.empty() ? Status::Ok() : CannotWrite(path, problem);
}

Status CheckOutputDirectory(const std::string& directory) {
  std::string problem = DirectoryProblem(Exists(directory) ? directory : ParentOf(directory));
  return problem.empty() ? Status::Ok() : CannotWrite(directory, problem);
}

Status MakeOutputDirectory(const std::string& directory) {
  // EEXIST may also mean a plain file of that name, which the check below turns down.
  if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) return CannotWrite(directory, std::strerror(errno));
  std::string problem = DirectoryProblem(directory);
  return problem.empty() ? Status::Ok() : CannotWrite(directory, problem);
}

Status CheckOutputFile(const std::string& path, const std::string& input) {
  OutputTarget target = ResolveOutput(path);
  if (target.loop) return CannotWrite(path, std::strerror(ELOOP));
  if (target.directory) return CannotWrite(path, "it is a directory; give the name of a file to write");
  if (path.empty() || path.back() == '/') return CannotWrite(path, "not a file name");
  if (!input.empty() && SameFile(target.path, input)) {
    return CannotWrite(path, "it is " + input + ", the animation being read");
  }
  if (target.direct) {
    if (access(target.path.c_str(), W_OK) != 0) return CannotWrite(path, std::strerror(errno));
    return Status::Ok();
  }
  std::string problem = WriteProtection(target.path);
  if (!problem.empty()) return CannotWrite(path, problem);
  std::string directory = ParentOf(target.path);
  problem = DirectoryProblem(directory);
  if (problem.empty() || target.exists) return Status::Ok();  // an existing file then goes in place
  if (target.path == path) return CannotWrite(directory, problem);
  return CannotWrite(path, "it is a link to " + target.path + ", and " + directory + ": " + problem);
}

}  // namespace bvhost
