#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "interruption.h"
#include "output_paths.h"
#include "output_target.h"

namespace bvhost {
namespace {

Status Failed(const std::string& path, int error) {
  return Status::Fail(kExitOutput, "cannot write " + path + ": " + std::strerror(error));
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// A replaced file keeps its owner, as far as the process may give it, and
// its mode; a new one gets what the umask leaves of 0666, as fopen's do.
bool TakeOver(int fd, const std::string& target) {
  struct stat old;
  if (stat(target.c_str(), &old) != 0) {
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  // Where the process may not give the file away it keeps the group, or
  // becomes the caller's, then without set-id bits; the mode is set after,
  // as chown clears them.
  mode_t mode = old.st_mode & 07777;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return fchmod(fd, mode) == 0;
}

// A device, a pipe or /dev/stdout: written where it is, as no rename can
// replace it.
Status WriteInPlace(const std::string& path, const std::string& target, const std::vector<uint8_t>& bytes) {
  int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Failed(path, errno);
  bool written = WriteAll(fd, bytes);
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? Status::Ok() : Failed(path, error);
}

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  OutputTarget resolved = ResolveOutput(path);
  if (resolved.direct) return WriteInPlace(path, resolved.path, bytes);
  // A link is written through: its target is replaced, in the target's folder.
  const std::string& target = resolved.path;
  if (resolved.loop) return Failed(path, ELOOP);
  Status replaceable = CheckReplaceable(target);
  if (!replaceable.ok()) return replaceable;
  // A file the user may write in a folder they may not: written in place,
  // as cp does, which is not atomic.
  if (resolved.exists && !CanMakeFilesIn(DirectoryOf(target))) return WriteInPlace(path, target, bytes);
  std::string temporary = DirectoryOf(target) + "/." + BaseOf(target) + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return Failed(path, errno);
  NoteTemporaryFile(temporary.c_str());
  bool written = WriteAll(fd, bytes) && TakeOver(fd, target);
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) unlink(temporary.c_str());
  NoteTemporaryFile(nullptr);
  if (!written) return Failed(path, error);
  return Status::Ok();
}

}  // namespace bvhost
