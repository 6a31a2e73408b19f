/*
 * Fills the function tables that the plug-in calls for memory, files and its file-type
 * announcement. The table entries are plain functions without an object argument, so open files,
 * the allocation limit and the last refusal live at file scope and are shared by all HostServices
 * objects; two alive at once would disturb each other. A file handle is the address of a HostFile,
 * checked against the set of open files before use. The constructor installs the functions, and
 * the destructor deletes files that are still open.
 */
#include "host_services.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "block_cache.h"
#include "host_file.h"

namespace bvhost {
namespace {

using FileWord = bv::HostFile;  // the handle word the plug-in holds
using bv::Word;

std::string announcedFormatText;
std::string announcedExtensionText;
std::set<HostFile*> openFiles;
// Must be cleared whenever its file is deleted, because FileOf accepts it without consulting
// openFiles.
HostFile* lastFile = nullptr;  // the file last looked up, served without a lookup
size_t largestGrant = SIZE_MAX;  // a larger single request is refused
RefusedRequest refusedRequest;   // the last request refused

template <typename Fn>
Word Slot(Fn function) {
  // Callers name the slot's function type explicitly, so a function with a different signature
  // fails to compile instead of being cast silently.
  return reinterpret_cast<Word>(function);
}

// The plug-in reads its headers a byte at a time: the handle it used last is
// one comparison away, any other is checked against the open files.
HostFile* FileOf(FileWord handle) {
  auto* file = reinterpret_cast<HostFile*>(handle);
  if (file != nullptr && file == lastFile) return file;
  // The handle has only been compared as an address so far; it is dereferenced only after it has
  // been found here.
  if (openFiles.count(file) == 0) return nullptr;
  lastFile = file;
  return file;
}

// --- CrtTable -------------------------------------------------------------------

// A null block for a non-empty request is noted, so that a refused open can
// name the memory it lacked.
void* Noted(void* block, size_t size, bool zeroed) {
  // A null result for zero bytes is not treated as a refusal. A later refusal overwrites an
  // earlier one.
  if (block == nullptr && size != 0) refusedRequest = RefusedRequest{size, zeroed};
  return block;
}

void* Malloc(size_t size) { return Noted(size <= largestGrant ? CacheMalloc(size) : nullptr, size, false); }
void* Calloc(size_t count, size_t size) {
  // A product that would overflow becomes SIZE_MAX instead of wrapping: with a 32-bit size_t,
  // 65536 x 65536 would otherwise come out as 0 and pass the limit.
  size_t bytes = size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
  return Noted(bytes <= largestGrant ? CacheCalloc(count, size) : nullptr, bytes, true);
}
void* Realloc(void* block, size_t size) {
  return Noted(size <= largestGrant ? CacheRealloc(block, size) : nullptr, size, false);
}
void Free(void* block) { CacheFree(block); }

// The plug-in prints nothing; a format that arrives is shown as it stands.
Word Printf(const char* format, void*) {
  if (format == nullptr) return 0;
  std::fputs(format, stderr);
  return static_cast<Word>(std::strlen(format));
}

// --- SysTable -------------------------------------------------------------------

Word AnnounceFileType(bv::PluginInfo*, Word, const char* formatName, const void*, const char* extensions, Word,
                      Word) {
  // The text is copied, so it does not depend on how long the plug-in keeps its strings; null
  // becomes empty.
  announcedFormatText = formatName != nullptr ? formatName : "";
  announcedExtensionText = extensions != nullptr ? extensions : "";
  return 1;
}

// --- DosTable -------------------------------------------------------------------

FileWord Open(const char* name, Word) {
  std::unique_ptr<HostFile> file = HostFile::Open(name);
  if (!file) return 0;
  openFiles.insert(file.get());
  // Ownership passes to openFiles; Close or the HostServices destructor deletes the file.
  return reinterpret_cast<FileWord>(file.release());
}

// The tag list is ignored, so this behaves as a plain open.
FileWord OpenTags(const char* name, Word mode, const uint32_t*) { return Open(name, mode); }

Word Close(FileWord handle) {
  HostFile* file = FileOf(handle);
  if (file == nullptr) return 0;
  openFiles.erase(file);
  // Without this, a second Close with the same handle would pass FileOf's quick comparison and
  // reach freed memory.
  if (lastFile == file) lastFile = nullptr;
  delete file;
  return 1;
}

Word Seek(FileWord handle, Word position, Word mode) {
  HostFile* file = FileOf(handle);
  if (file == nullptr) return -1;
  int64_t previous = file->Seek(position, static_cast<int32_t>(mode));
  return previous > INT32_MAX ? -1 : static_cast<Word>(previous);
}

Word Read(FileWord handle, void* buffer, Word length) {
  HostFile* file = FileOf(handle);
  // A length of 0 gives 0 even for an unknown handle; a negative length, or an unknown handle with
  // bytes wanted, gives -1.
  return file != nullptr && length > 0 ? file->Read(buffer, static_cast<int32_t>(length)) : (length == 0 ? 0 : -1);
}

Word FGetC(FileWord handle) {
  HostFile* file = FileOf(handle);
  return file != nullptr ? file->GetC() : -1;
}

}  // namespace

HostServices::HostServices(int32_t interfaceVersion, size_t largestAllocation) {
  largestGrant = largestAllocation;
  // Drops a refusal left over from an earlier instance.
  refusedRequest = RefusedRequest();
  // Slots not assigned here keep the zero from their initialisers.
  crt_[bv::crt::kMalloc] = Slot<bv::crt::Malloc>(&Malloc);
  crt_[bv::crt::kCalloc] = Slot<bv::crt::Calloc>(&Calloc);
  crt_[bv::crt::kRealloc] = Slot<bv::crt::Realloc>(&Realloc);
  crt_[bv::crt::kFree] = Slot<bv::crt::Free>(&Free);
  crt_[bv::crt::kPrintf] = Slot<bv::crt::Printf>(&Printf);
  sys_[bv::sys::kAnnounceFileType] = Slot<bv::sys::AnnounceFileType>(&AnnounceFileType);
  dos_[bv::dos::kOpen] = Slot<bv::dos::Open>(&Open);
  dos_[bv::dos::kClose] = Slot<bv::dos::Close>(&Close);
  dos_[bv::dos::kSeek] = Slot<bv::dos::Seek>(&Seek);
  dos_[bv::dos::kRead] = Slot<bv::dos::Read>(&Read);
  dos_[bv::dos::kFGetC] = Slot<bv::dos::FGetC>(&FGetC);
  dos_[bv::dos::kOpenTags] = Slot<bv::dos::OpenTags>(&OpenTags);

  interface_.words[bv::HostInterface::kInterfaceVersion] = interfaceVersion;
  // The interface holds the addresses of this object's own arrays, so the plug-in may use it only
  // while the object lives; that is also why copying is ruled out.
  interface_.words[bv::HostInterface::kCrtTable] = reinterpret_cast<Word>(crt_);
  interface_.words[bv::HostInterface::kSysTable] = reinterpret_cast<Word>(sys_);
  interface_.words[bv::HostInterface::kDosTable] = reinterpret_cast<Word>(dos_);
}

HostServices::~HostServices() {
  for (HostFile* file : openFiles) delete file;
  openFiles.clear();
  lastFile = nullptr;
  CacheRelease();
}

RefusedRequest HostServices::TakeRefusedRequest() {
  // Copied before the reset, so each refusal is handed out once.
  RefusedRequest request = refusedRequest;
  refusedRequest = RefusedRequest();
  return request;
}

const std::string& HostServices::announcedFormat() { return announcedFormatText; }
const std::string& HostServices::announcedExtensions() { return announcedExtensionText; }

}  // namespace bvhost
