// Byte and string routines. Fill and copy lower to memset and memcpy, which
// the module supplies itself (it links against nothing).
#pragma once

#include <stddef.h>

namespace bv {

inline void FillBytes(void* target, int value, size_t count) { __builtin_memset(target, value, count); }

// Safe for overlapping areas.
inline void CopyBytes(void* target, const void* source, size_t count) { __builtin_memmove(target, source, count); }

// Byte-for-byte equality: case counts and a prefix is no match.
inline bool StringsEqual(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

}  // namespace bv
