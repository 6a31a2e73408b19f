// Brevanta's records and service tables, as the plug-in sees them.
//
// Every record is a sequence of pointer-sized signed words (32 bits on the
// target, 64 bits in the native test build). The plug-in touches only the
// words named here; each record type names its word indices and offers typed
// accessors, so no logic works with raw offsets.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bv {

using Word = intptr_t;
using HostFile = Word;         // opaque host file handle; 0 means failure
using PaletteEntry = uint32_t; // 0x00RRGGBB

struct PluginInfo;

// --- Service tables: arrays of function pointers, by slot -------------------

namespace crt {
enum Slot { kMalloc = 0, kCalloc = 1, kRealloc = 2, kFree = 3, kPrintf = 17 };
using Malloc = void* (*)(size_t size);
using Calloc = void* (*)(size_t count, size_t size);
using Realloc = void* (*)(void* block, size_t size);
using Free = void (*)(void* block);
using Printf = Word (*)(const char* format, void* args);
}  // namespace crt

namespace sys {
enum Slot { kAnnounceFileType = 19 };
using AnnounceFileType = Word (*)(PluginInfo* info, Word one, const char* formatName,
                                  const void* none, const char* extensions, Word zero1,
                                  Word zero2);
}  // namespace sys

namespace dos {
enum Slot { kOpen = 0, kClose = 1, kSeek = 2, kRead = 3, kFGetC = 5, kOpenTags = 32 };
enum SeekMode { kFromCurrent = 0, kFromStart = 1 };
enum OpenTag : uint32_t { kTagEnd = 0, kTagFirstValue = 1, kTagSecondValue = 6 };
using Open = HostFile (*)(const char* name, Word mode);
using OpenTags = HostFile (*)(const char* name, Word mode, const uint32_t* tags);
using Close = Word (*)(HostFile file);
using Seek = Word (*)(HostFile file, Word position, Word mode);
using Read = Word (*)(HostFile file, void* buffer, Word length);
using FGetC = Word (*)(HostFile file);
}  // namespace dos

// Slot n of a table, as the function type the caller expects there.
template <typename Fn>
inline Fn TableSlot(const Word* table, int slot) {
  return reinterpret_cast<Fn>(table[slot]);
}

// --- HostInterface ------------------------------------------------------------

struct HostInterface {
  enum WordIndex { kInterfaceVersion = 0, kCrtTable = 2, kSysTable = 3, kDosTable = 4, kWordCount = 5 };
  Word words[kWordCount];

  int32_t interfaceVersion() const { return static_cast<int32_t>(words[kInterfaceVersion]); }
  // Newer hosts receive depth and palette pointers in their records.
  bool reportsDepth() const { return interfaceVersion() > 8; }
  const Word* crtTable() const { return reinterpret_cast<const Word*>(words[kCrtTable]); }
  const Word* sysTable() const { return reinterpret_cast<const Word*>(words[kSysTable]); }
  const Word* dosTable() const { return reinterpret_cast<const Word*>(words[kDosTable]); }
};

// --- PluginInfo -----------------------------------------------------------------

struct PluginInfo {
  enum WordIndex {
    kFlags = 0,
    kVersion = 1,
    kRevision = 2,
    kHostVersion = 3,
    kHostRevision = 4,
    kName = 5,
    kModuleName = 6,
    kAuthor = 7,
    kDescription = 8,
    kTerms = 9,
    kUrl = 10,
    kDate = 11,
    kReserved12 = 12,
    kReserved13 = 13,
    kWordCount = 14
  };
  Word words[kWordCount];

  int32_t hostVersion() const { return static_cast<int32_t>(words[kHostVersion]); }
  int32_t hostRevision() const { return static_cast<int32_t>(words[kHostRevision]); }
  void setValue(WordIndex index, Word value) { words[index] = value; }
  void setText(WordIndex index, const char* text) { words[index] = reinterpret_cast<Word>(text); }
  const char* text(WordIndex index) const { return reinterpret_cast<const char*>(words[index]); }
};

// --- AnimInfo -------------------------------------------------------------------

struct AnimInfo {
  enum WordIndex {
    kWidth = 0,
    kHeight = 1,
    kFrameCount = 3,
    kCleared4 = 4,
    kCleared5 = 5,
    kFirstOpenValue = 6,
    kDepth = 10,
    kSecondOpenValue = 12,
    kWordCount = 13
  };
  Word words[kWordCount];

  Word firstOpenValue() const { return words[kFirstOpenValue]; }
  Word secondOpenValue() const { return words[kSecondOpenValue]; }
  void set(WordIndex index, Word value) { words[index] = value; }
};

// --- FrameRequest ---------------------------------------------------------------

struct FrameRequest {
  enum WordIndex { kFlags = 7, kPalette = 8, kDepth = 10, kWordCount = 11 };
  enum Flag : Word { kEightBit = 2 };
  Word words[kWordCount];

  bool wantsEightBit() const { return (words[kFlags] & kEightBit) != 0; }
  void setPalette(const PaletteEntry* palette) { words[kPalette] = reinterpret_cast<Word>(palette); }
  void setDepth(int32_t depth) { words[kDepth] = depth; }
};

}  // namespace bv
