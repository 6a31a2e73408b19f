// A read-only file as the host's file table serves it: a read buffer in
// front of pread, so that the plug-in's byte-at-a-time header reads and short
// seeks cost no system call; what a read wants beyond the buffered bytes goes
// straight into the caller's memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bvhost {

class HostFile {
 public:
  static std::unique_ptr<HostFile> Open(const char* name);  // null when it can't be read
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Mode 1 counts from the start, mode 0 from the current position. Returns
  // the previous position, or -1 (position unchanged) for another mode or a
  // position before the start.
  int64_t Seek(int64_t offset, int32_t mode);
  // Bytes read, fewer at the end of the file; -1 on a read error.
  int32_t Read(void* buffer, int32_t length);
  // The next byte as 0 to 255, or -1 at the end of the file.
  int32_t GetC() { return cursor_ < fill_ ? buffer_[cursor_++] : RefillAndGetC(); }

 private:
  explicit HostFile(int fd);
  bool Fill();  // refills the buffer at the current position; false at the end or on error
  int32_t RefillAndGetC();
  int64_t position() const { return bufferStart_ + static_cast<int64_t>(cursor_); }
  size_t buffered() const { return fill_ - cursor_; }

  int fd_;
  std::vector<uint8_t> buffer_;
  int64_t bufferStart_ = 0;  // file offset of buffer_[0]
  size_t fill_ = 0;          // valid bytes in buffer_
  size_t cursor_ = 0;        // next byte to hand out
  bool failed_ = false;      // the last read failed
};

}  // namespace bvhost
