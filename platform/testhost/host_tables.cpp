// The slot functions: plain functions with the table's signatures that log
// each call and serve it from the current TestHost.
#include "host_tables.h"

#include <cstring>
#include <string>
#include <vector>

#include "test_host.h"

namespace testhost {

namespace {

using bv::Word;

// An address as it appears in the log, null being 0. The cast compiles only where Word is wide
// enough for a pointer.
Word W(const void* pointer) { return reinterpret_cast<Word>(pointer); }

// Fn is named at each use and is the signature the table expects. Passing the function as an Fn
// lets the compiler reject one whose parameters or result differ, which the cast alone would
// accept.
template <typename Fn>
Word Slot(Fn function) {
  return reinterpret_cast<Word>(function);
}

// An owned copy, so the log does not depend on the caller's string staying alive. Null and "" both
// give an empty text; the logged pointer argument tells them apart.
std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Copies the pairs up to and including the end pair; a list without an end
// is cut off after kMaxTagPairs.
constexpr int kMaxTagPairs = 64;
std::vector<uint32_t> CopyTags(const uint32_t* tags) {
  std::vector<uint32_t> copy;
  for (int pair = 0; tags != nullptr && pair < kMaxTagPairs; ++pair) {
    copy.push_back(tags[2 * pair]);
    // The value is read for the end pair too, so a list needs both words there. One tag and the
    // end pair give four words; a null list gives none.
    copy.push_back(tags[2 * pair + 1]);
    if (tags[2 * pair] == bv::dos::kTagEnd) break;
  }
  return copy;
}

// --- CrtTable -------------------------------------------------------------------

void* Malloc(size_t size) {
  // Like the other slots that serve a request, it acts first and logs afterwards, because the
  // entry includes the result. A refused allocation is therefore logged with result 0.
  TestHost& host = TestHost::Current();
  void* block = host.memory().Malloc(size);
  host.log().Record(Kind::Malloc, {static_cast<Word>(size)}, W(block));
  return block;
}

void* Calloc(size_t count, size_t size) {
  TestHost& host = TestHost::Current();
  void* block = host.memory().Calloc(count, size);
  // The two factors are logged as passed, not their product, so a request whose product overflows
  // can still be recognised.
  host.log().Record(Kind::Calloc, {static_cast<Word>(count), static_cast<Word>(size)}, W(block));
  return block;
}

void* Realloc(void* block, size_t size) {
  TestHost& host = TestHost::Current();
  void* moved = host.memory().Realloc(block, size);
  // The old block may be freed by now; only its address is logged and nothing is read through it.
  host.log().Record(Kind::Realloc, {W(block), static_cast<Word>(size)}, W(moved));
  return moved;
}

void Free(void* block) {
  TestHost& host = TestHost::Current();
  // The slot has no result to give back, so the false for an unknown block is dropped here and the
  // log shows 0 either way. HostMemory's unknownFrees keeps the evidence.
  host.memory().Free(block);
  host.log().Record(Kind::Free, {W(block)}, 0);
}

// Records the format only; the arguments are not interpreted.
Word Printf(const char* format, void* args) {
  TestHost& host = TestHost::Current();
  // The result is the length of the format itself, not of any expanded output: "%d" gives 2, and a
  // null format gives 0.
  Word length = format != nullptr ? static_cast<Word>(std::strlen(format)) : 0;
  if (Call* call = host.log().Record(Kind::Printf, {W(format), W(args)}, length)) call->text = Text(format);
  return length;
}

// --- SysTable -------------------------------------------------------------------

Word AnnounceFileType(bv::PluginInfo* info, Word one, const char* formatName, const void* none,
                      const char* extensions, Word zero1, Word zero2) {
  TestHost& host = TestHost::Current();
  // The answer is 1 whatever is passed. The texts are added only if Record hands back an entry,
  // which it need not do.
  Call* call = host.log().Record(Kind::Announce, {W(info), one, W(formatName), W(none), W(extensions), zero1, zero2}, 1);
  if (call != nullptr) {
    call->text = Text(formatName);
    call->text2 = Text(extensions);
  }
  return 1;
}

// --- DosTable -------------------------------------------------------------------

bv::HostFile Open(const char* name, Word mode) {
  TestHost& host = TestHost::Current();
  // The mode is logged but has no influence on how the file is opened; the same holds for the mode
  // and the tags in OpenTags.
  bv::HostFile file = host.files().Open(name);
  if (Call* call = host.log().Record(Kind::Open, {W(name), mode}, file)) call->text = Text(name);
  return file;
}

bv::HostFile OpenTags(const char* name, Word mode, const uint32_t* tags) {
  TestHost& host = TestHost::Current();
  bv::HostFile file = host.files().Open(name);
  if (Call* call = host.log().Record(Kind::OpenTags, {W(name), mode, W(tags)}, file)) {
    call->text = Text(name);
    call->tags = CopyTags(tags);
  }
  return file;
}

Word Close(bv::HostFile file) {
  TestHost& host = TestHost::Current();
  Word result = host.files().Close(file) ? 1 : 0;
  host.log().Record(Kind::Close, {file}, result);
  return result;
}

Word Seek(bv::HostFile file, Word position, Word mode) {
  TestHost& host = TestHost::Current();
  Word previous = host.files().Seek(file, position, mode);
  // Logs the very value the caller receives, so the entry shows the host's configured answer
  // rather than necessarily the true earlier position.
  host.log().Record(Kind::Seek, {file, position, mode}, previous);
  return previous;
}

Word Read(bv::HostFile file, void* buffer, Word length) {
  TestHost& host = TestHost::Current();
  Word count = host.files().Read(file, buffer, length);
  // The buffer is logged by address only; the bytes that were read do not appear in the entry.
  host.log().Record(Kind::Read, {file, W(buffer), length}, count);
  return count;
}

Word FGetC(bv::HostFile file) {
  TestHost& host = TestHost::Current();
  Word byte = host.files().FGetC(file);
  host.log().Record(Kind::FGetC, {file}, byte);
  return byte;
}

}  // namespace

// Writes just the slots named here and leaves the others as they were; in TestHost's tables those
// are zero. The caller's table must reach at least to the highest index used.
void FillCrtTable(Word* table) {
  table[bv::crt::kMalloc] = Slot<bv::crt::Malloc>(&Malloc);
  table[bv::crt::kCalloc] = Slot<bv::crt::Calloc>(&Calloc);
  table[bv::crt::kRealloc] = Slot<bv::crt::Realloc>(&Realloc);
  table[bv::crt::kFree] = Slot<bv::crt::Free>(&Free);
  table[bv::crt::kPrintf] = Slot<bv::crt::Printf>(&Printf);
}

void FillSysTable(Word* table) { table[bv::sys::kAnnounceFileType] = Slot<bv::sys::AnnounceFileType>(&AnnounceFileType); }

void FillDosTable(Word* table) {
  table[bv::dos::kOpen] = Slot<bv::dos::Open>(&Open);
  table[bv::dos::kClose] = Slot<bv::dos::Close>(&Close);
  table[bv::dos::kSeek] = Slot<bv::dos::Seek>(&Seek);
  table[bv::dos::kRead] = Slot<bv::dos::Read>(&Read);
  table[bv::dos::kFGetC] = Slot<bv::dos::FGetC>(&FGetC);
  table[bv::dos::kOpenTags] = Slot<bv::dos::OpenTags>(&OpenTags);
}

}  // namespace testhost
