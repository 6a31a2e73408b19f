#include "output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace bvhost {
namespace {

constexpr int kMostLinks = 40;

// The text of a link, empty when the path is no link or cannot be read.
std::string LinkText(const std::string& path) {
  std::vector<char> text(4096);
  ssize_t length = readlink(path.c_str(), text.data(), text.size());
  if (length <= 0 || static_cast<size_t>(length) >= text.size()) return std::string();
  return std::string(text.data(), static_cast<size_t>(length));
}

// The names of open files: /dev/stdout and the like resolve through /proc to
// the file or pipe the process holds, which is written where it is.
bool NamesAnOpenFile(const std::string& path) {
  return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0 || path == "/dev/stdout" ||
         path == "/dev/stderr";
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

OutputTarget ResolveOutput(const std::string& path) {
  OutputTarget target;
  target.path = path;
  target.direct = NamesAnOpenFile(path);
  for (int i = 0; i < kMostLinks && !target.direct; ++i) {
    struct stat link;
    if (lstat(target.path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    std::string text = LinkText(target.path);
    if (text.empty()) break;
    std::string folder = DirectoryOf(target.path);
    target.path = text[0] == '/' || folder == "." ? text : folder + "/" + text;
    target.direct = NamesAnOpenFile(target.path);
  }
  struct stat info;
  target.loop = !target.direct && lstat(target.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  if (stat(target.path.c_str(), &info) == 0) {
    target.exists = true;
    target.directory = S_ISDIR(info.st_mode);
    if (!S_ISREG(info.st_mode) && !target.directory) target.direct = true;
  }
  return target;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace bvhost
