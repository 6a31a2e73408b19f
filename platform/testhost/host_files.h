// The host's file table: in-memory files and real files on disk, opened
// read-only, with the seek/read semantics the plug-in relies on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host_records.h"
#include "host_results.h"

namespace testhost {

struct OpenHandle {
  bv::HostFile handle;
  std::string name;
};

class HostFiles {
 public:
  using Bytes = std::vector<uint8_t>;

  // An in-memory file; it hides a disk file of the same name. Handles open
  // on an earlier file of that name keep their contents.
  void AddFile(const std::string& name, Bytes bytes);
  void RemoveFile(const std::string& name);

  // A distinctive non-zero handle, unique per open; 0 if there is no such file.
  bv::HostFile Open(const char* name);
  // False for a handle that is not open (recorded).
  bool Close(bv::HostFile handle);
  // How Read, Seek and FGetC answer from now on; the default is described
  // at each.
  void SetAnswers(const HostAnswers& answers) { answers_ = answers; }
  const HostAnswers& answers() const { return answers_; }

  // mode 1 from the start, 0 from the current position. Returns the previous
  // position, or -1 for an unknown handle, another mode or a target outside
  // 0..max Word, which leave the position as it was (see SeekReach for the
  // AROS reach). Past the end is allowed unless the reach says otherwise.
  bv::Word Seek(bv::HostFile handle, bv::Word position, bv::Word mode);
  // Bytes read (0 at the end; past the end under the FFS reach, every byte
  // asked for), or -1 for an unknown handle, a negative length or a null
  // buffer with a positive length.
  bv::Word Read(bv::HostFile handle, void* buffer, bv::Word length);
  // The next byte 0..255, or -1 at the end or for an unknown handle (past
  // the end under the FFS reach, bytes that are not the file's).
  bv::Word FGetC(bv::HostFile handle);

  bool IsOpen(bv::HostFile handle) const { return open_.count(handle) != 0; }
  bv::Word Position(bv::HostFile handle) const;  // -1 for a handle not open
  std::vector<OpenHandle> OpenHandles() const;   // in handle order
  const std::vector<bv::HostFile>& unknownCloses() const { return unknownCloses_; }
  // Seeks, reads and FGetC calls on handles that are not open.
  const std::vector<bv::HostFile>& unknownUses() const { return unknownUses_; }

 private:
  struct OpenFile {
    std::string name;
    std::shared_ptr<const Bytes> bytes;
    bv::Word position;
    bv::Word readAheadEnd;  // of FGetC's buffer under the AROS and FFS reaches; at most position when empty
  };

  std::shared_ptr<const Bytes> Find(const std::string& name) const;
  bv::HostFile NextHandle();
  OpenFile* Lookup(bv::HostFile handle);
  bv::Word FailSeek(OpenFile* file) const;
  bool ReadsPastTheEnd(const OpenFile& file) const;
  bv::Word ByteAfterTheEnd(OpenFile* file);

  std::unordered_map<std::string, std::shared_ptr<const Bytes>> memoryFiles_;
  std::unordered_map<bv::HostFile, OpenFile> open_;
  std::vector<bv::HostFile> unknownCloses_;
  std::vector<bv::HostFile> unknownUses_;
  uint32_t serial_ = 0;
  HostAnswers answers_;
  // Lookups for FGetC are hot; the last one is kept (map nodes are stable).
  bv::HostFile lastHandle_ = 0;
  OpenFile* lastFile_ = nullptr;
};

}  // namespace testhost
