#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bvhost {
namespace {

Status CannotRead(const std::string& what, const std::string& reason) {
  return Status::Fail(kExitInputFile, "cannot read " + what + ": " + reason);
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// Copies everything `from` gives into a new file in TMPDIR, removed from its
// folder before the first byte is copied; the copy's descriptor, or -1.
int Spool(int from, const std::string& what, Status* status) {
  std::string name = TemporaryFolder() + "/bvhost-input-XXXXXX";
  int fd = mkstemp(&name[0]);
  if (fd < 0) {
    *status = CannotRead(what, "no file for its copy in TMPDIR (" + TemporaryFolder() + "): " + std::strerror(errno));
    return -1;
  }
  unlink(name.c_str());
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    if (got < 0 || write(fd, buffer.data(), static_cast<size_t>(got)) != got) {
      *status = CannotRead(what, std::string(got < 0 ? "" : "while copying it to TMPDIR: ") + std::strerror(errno));
      close(fd);
      return -1;
    }
  }
  *status = Status::Ok();
  return fd;
}

// The descriptor a path such as /dev/fd/63 names, or -1.
int NamedDescriptor(const std::string& path) {
  const std::string prefix = "/dev/fd/";
  if (path == "/dev/stdin") return STDIN_FILENO;
  if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size()) return -1;
  char* end = nullptr;
  long fd = std::strtol(path.c_str() + prefix.size(), &end, 10);
  return *end == '\0' ? static_cast<int>(fd) : -1;
}

bool IsPipe(const struct stat& info) { return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode); }

// The copy takes the pipe's descriptor where the path names one, so that the
// path the user gave now opens the copy.
Status SpoolPipe(const std::string& what, int from, std::string* path) {
  Status status = Status::Ok();
  int copy = Spool(from, what, &status);
  if (copy < 0) return status;
  int named = NamedDescriptor(*path);
  if (named >= 0 && dup2(copy, named) == named) {
    close(copy);
  } else {
    *path = "/dev/fd/" + std::to_string(copy);
  }
  return Status::Ok();
}

Status UseStandardInput(const std::string& command, std::string* path) {
  struct stat info;
  if (fstat(STDIN_FILENO, &info) != 0) return CannotRead("standard input", std::strerror(errno));
  *path = "/dev/stdin";
  if (S_ISREG(info.st_mode)) return Status::Ok();
  if (IsPipe(info)) return SpoolPipe("standard input", STDIN_FILENO, path);
  std::string fix = "; give the file's name, or redirect it: bvhost " + command + " - < FILE";
  if (isatty(STDIN_FILENO) == 1) return Status::Fail(kExitInputFile, "standard input is a terminal" + fix);
  // Already redirected, from a device such as /dev/null: only a file will do.
  return Status::Fail(kExitInputFile, "cannot read standard input: it is a device, not a file or a pipe, and the "
                                      "plug-in reads animation files; give the file's name");
}

}  // namespace

Status PrepareInput(const std::string& command, std::string* path) {
  if (*path == "-") return UseStandardInput(command, path);
  struct stat info;
  if (stat(path->c_str(), &info) != 0 || !IsPipe(info)) return Status::Ok();
  int from = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return CannotRead(*path, std::strerror(errno));
  Status status = SpoolPipe(*path, from, path);
  close(from);
  return status;
}

}  // namespace bvhost
