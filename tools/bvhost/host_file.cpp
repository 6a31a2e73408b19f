/*
 * Serves sequential reads and short seeks from a 64 KiB window over a file, and goes to pread when
 * the window runs out. The logical position is the window's file offset plus the cursor, so
 * seeking only moves these numbers and does no input. Reads use explicit offsets, so the
 * descriptor's own position plays no part.
 */
#include "host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bvhost {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// pread until `length` bytes or the end of the file; -1 on an error.
ssize_t ReadAt(int fd, uint8_t* into, size_t length, int64_t offset) {
  size_t done = 0;
  while (done < length) {
    ssize_t got = pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

std::unique_ptr<HostFile> HostFile::Open(const char* name) {
  if (name == nullptr) return nullptr;
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  // A directory opens successfully with O_RDONLY, so it has to be turned away here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<HostFile>(new HostFile(fd));
}

HostFile::HostFile(int fd) : fd_(fd), buffer_(kBufferSize) {}

HostFile::~HostFile() { close(fd_); }

int64_t HostFile::Seek(int64_t offset, int32_t mode) {
  int64_t previous = position();
  int64_t target = 0;
  if (mode == 1) {
    target = offset;
  } else if (mode == 0) {
    target = previous + offset;
  } else {
    return -1;
  }
  if (target < 0) return -1;
  // The window's end counts as inside: the cursor then equals fill_, and the next read refills
  // from there.
  if (target >= bufferStart_ && target <= bufferStart_ + static_cast<int64_t>(fill_)) {
    cursor_ = static_cast<size_t>(target - bufferStart_);
  } else {
    bufferStart_ = target;
    fill_ = cursor_ = 0;
  }
  return previous;
}

bool HostFile::Fill() {
  int64_t at = position();
  ssize_t got = ReadAt(fd_, buffer_.data(), buffer_.size(), at);
  bufferStart_ = at;
  cursor_ = 0;
  fill_ = got > 0 ? static_cast<size_t>(got) : 0;
  // Lets Read tell an error from the end of the file, since Fill returns false for both.
  failed_ = got < 0;
  return fill_ > 0;
}

int32_t HostFile::Read(void* buffer, int32_t length) {
  if (length <= 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  size_t wanted = static_cast<size_t>(length);
  // A request of the buffer's size or more skips the refill and is read directly below.
  if (buffered() == 0 && wanted < buffer_.size() && !Fill()) return failed_ ? -1 : 0;
  size_t take = std::min(buffered(), wanted);
  std::memcpy(out, buffer_.data() + cursor_, take);
  cursor_ += take;
  if (take == wanted) return static_cast<int32_t>(take);
  // The rest goes straight into the caller's memory rather than through the
  // buffer: one copy instead of two.
  ssize_t got = ReadAt(fd_, out + take, wanted - take, position());
  // Bytes already copied are reported as a short read; the error is left for a later call to meet.
  if (got < 0) return take > 0 ? static_cast<int32_t>(take) : -1;
  // position() still uses the old window here, so this line must precede the reset. With the
  // cursor at 65000 of 65536 and 70000 bytes wanted, 536 are copied, 69464 are read, and the new
  // start is 135000.
  bufferStart_ = position() + got;
  fill_ = cursor_ = 0;
  return static_cast<int32_t>(take + static_cast<size_t>(got));
}

int32_t HostFile::RefillAndGetC() {
  if (!Fill()) return -1;
  return buffer_[cursor_++];
}

}  // namespace bvhost
