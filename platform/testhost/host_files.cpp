/*
 * Emulates the host's file calls over byte arrays that come from memory or from disk. Open takes a
 * whole file's bytes and issues a handle; Seek, Read and FGetC find the open file through Lookup
 * and move its position. The configured answers decide how results are reported and whether a seek
 * may pass the end. Uses and closes of unknown handles are recorded as well as refused.
 */
#include "host_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testhost {

namespace {

// Handles look like no small integer or count: 0x4C0DE010, 0x4C0DE020, ...
constexpr bv::Word kFirstHandle = 0x4C0DE000;
constexpr uint32_t kHandleStep = 0x10;
// The highest handle is 0x4C0DE000 + 0x3000000 * 0x10 = 0x7C0DE000.
constexpr uint32_t kHandleSerials = 0x3000000;  // keeps handles below 2^31

std::shared_ptr<const HostFiles::Bytes> ReadDiskFile(const std::string& name) {
  std::error_code error;
  // The overload taking an error code reports trouble as false instead of throwing; directories
  // are turned away here too.
  if (!std::filesystem::is_regular_file(name, error)) return nullptr;
  std::ifstream in(name, std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<const HostFiles::Bytes>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
}

}  // namespace

// Replaces an earlier file of that name. Handles already open share ownership of the old bytes and
// go on reading them.
void HostFiles::AddFile(const std::string& name, Bytes bytes) {
  memoryFiles_[name] = std::make_shared<const Bytes>(std::move(bytes));
}

// A disk file of the same name, hidden until now by the one in memory, can be opened afterwards.
void HostFiles::RemoveFile(const std::string& name) { memoryFiles_.erase(name); }

std::shared_ptr<const HostFiles::Bytes> HostFiles::Find(const std::string& name) const {
  auto found = memoryFiles_.find(name);
  if (found != memoryFiles_.end()) return found->second;
  return ReadDiskFile(name);
}

bv::HostFile HostFiles::NextHandle() {
  bv::HostFile handle;
  do {
    // Runs from 1 to kHandleSerials and then starts again at 1, so a closed handle is not reissued
    // until the serials come round. The loop skips handles still open from an earlier round.
    serial_ = serial_ % kHandleSerials + 1;
    handle = kFirstHandle + static_cast<bv::Word>(serial_ * kHandleStep);
  } while (open_.count(handle) != 0);
  return handle;
}

bv::HostFile HostFiles::Open(const char* name) {
  if (name == nullptr) return 0;
  std::shared_ptr<const Bytes> bytes = Find(name);
  if (!bytes) return 0;
  bv::HostFile handle = NextHandle();
  open_.emplace(handle, OpenFile{name, std::move(bytes), 0, 0});
  return handle;
}

HostFiles::OpenFile* HostFiles::Lookup(bv::HostFile handle) {
  // Repeated calls on one handle, such as a run of FGetC, skip the map search. The cached pointer
  // refers to the map's own entry, so Close must drop it when that entry goes.
  if (lastFile_ != nullptr && handle == lastHandle_) return lastFile_;
  auto found = open_.find(handle);
  if (found == open_.end()) {
    unknownUses_.push_back(handle);
    return nullptr;
  }
  lastHandle_ = handle;
  lastFile_ = &found->second;
  return lastFile_;
}

bool HostFiles::Close(bv::HostFile handle) {
  if (open_.erase(handle) == 0) {
    unknownCloses_.push_back(handle);
    return false;
  }
  if (handle == lastHandle_) lastFile_ = nullptr;
  return true;
}

// Under the AROS reach a failed seek gives up FGetC's buffer: the handle
// stands where the read-ahead had got to.
bv::Word HostFiles::FailSeek(OpenFile* file) const {
  if (answers_.reach == SeekReach::kWithinTheFile) {
    // Read moves the position without touching readAheadEnd, so the position may already be the
    // larger of the two; max keeps the handle from moving backwards.
    file->position = std::max(file->position, file->readAheadEnd);
    file->readAheadEnd = file->position;
  }
  return -1;
}

bv::Word HostFiles::Seek(bv::HostFile handle, bv::Word position, bv::Word mode) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return -1;
  bv::Word target = 0;
  if (mode == bv::dos::kFromStart) {
    target = position;
  } else if (mode == bv::dos::kFromCurrent) {
    // The sum is tested for overflow because position comes from the caller and may be any value.
    if (__builtin_add_overflow(file->position, position, &target)) return FailSeek(file);
  } else {
    return -1;
  }
  if (target < 0) return FailSeek(file);
  bool pastTheEnd = static_cast<uint64_t>(target) > file->bytes->size();
  // A target equal to the size is allowed under either reach. Where the reach permits going
  // further, the position may lie past the end, and Read and FGetC then find no bytes.
  if (pastTheEnd && answers_.reach == SeekReach::kWithinTheFile) return FailSeek(file);
  bv::Word previous = file->position;
  file->position = target;
  file->readAheadEnd = target;
  return SeekResult(answers_.seek, previous);
}

bv::Word HostFiles::Read(bv::HostFile handle, void* buffer, bv::Word length) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr || length < 0 || (buffer == nullptr && length > 0)) return -1;
  const Bytes& bytes = *file->bytes;
  size_t position = static_cast<size_t>(file->position);
  // The comparison comes first because the unsigned subtraction would wrap for a position past the
  // end. With 100 bytes, position 90 and length 20, count is 10.
  size_t count = position >= bytes.size() ? 0 : std::min(bytes.size() - position, static_cast<size_t>(length));
  if (count != 0) std::memcpy(buffer, bytes.data() + position, count);
  file->position += static_cast<bv::Word>(count);
  return ReadResult(answers_.read, static_cast<bv::Word>(count), length);
}

bv::Word HostFiles::FGetC(bv::HostFile handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return -1;
  const Bytes& bytes = *file->bytes;
  if (static_cast<size_t>(file->position) >= bytes.size()) return EndOfFileResult(answers_.endOfFile);
  // Models a buffer refill: readAheadEnd jumps ahead while the position advances a byte at a time.
  // Only a failed seek makes the difference visible.
  if (file->position >= file->readAheadEnd) {
    file->readAheadEnd = std::min(file->position + kReadAhead, static_cast<bv::Word>(bytes.size()));
  }
  return bytes[static_cast<size_t>(file->position++)];
}

// Searches the map directly rather than through Lookup, so asking about an unknown handle is not
// recorded as a use.
bv::Word HostFiles::Position(bv::HostFile handle) const {
  auto found = open_.find(handle);
  return found == open_.end() ? -1 : found->second.position;
}

std::vector<OpenHandle> HostFiles::OpenHandles() const {
  std::vector<OpenHandle> handles;
  for (const auto& entry : open_) handles.push_back(OpenHandle{entry.first, entry.second.name});
  // Sorted by handle so the result does not depend on the map's order.
  std::sort(handles.begin(), handles.end(),
            [](const OpenHandle& a, const OpenHandle& b) { return a.handle < b.handle; });
  return handles;
}

}  // namespace testhost
