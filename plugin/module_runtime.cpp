// The C library routines the compiler may call, for the module alone: it
// imports nothing. memcpy is safe for overlapping areas, like memmove.
#include <stddef.h>
#include <stdint.h>

namespace {

void CopyForward(uint8_t* d, const uint8_t* s, size_t n) {
#if defined(__i386__) || defined(__x86_64__)
  size_t words = n / 4;
  size_t rest = n % 4;
  asm volatile("rep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
  asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(rest) : : "memory");
#else
  while (n--) *d++ = *s++;
#endif
}

void CopyBackward(uint8_t* d, const uint8_t* s, size_t n) {
  while (n--) d[n] = s[n];
}

}  // namespace

extern "C" {

void* memmove(void* target, const void* source, size_t n) {
  uint8_t* d = static_cast<uint8_t*>(target);
  const uint8_t* s = static_cast<const uint8_t*>(source);
  if (d <= s || d >= s + n) {
    CopyForward(d, s, n);
  } else {
    CopyBackward(d, s, n);
  }
  return target;
}

void* memcpy(void* target, const void* source, size_t n) { return memmove(target, source, n); }

void* memset(void* target, int value, size_t n) {
  uint8_t* d = static_cast<uint8_t*>(target);
#if defined(__i386__) || defined(__x86_64__)
  // Four bytes per step, then the rest: processors without fast byte
  // strings store one byte per step with rep stosb.
  uint32_t pattern = static_cast<uint8_t>(value) * 0x01010101u;
  size_t words = n / 4;
  size_t rest = n % 4;
  asm volatile("rep stosl" : "+D"(d), "+c"(words) : "a"(pattern) : "memory");
  asm volatile("rep stosb" : "+D"(d), "+c"(rest) : "a"(pattern) : "memory");
#else
  while (n--) *d++ = static_cast<uint8_t>(value);
#endif
  return target;
}

int memcmp(const void* a, const void* b, size_t n) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (; n != 0; --n, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
  }
  return 0;
}

int strcmp(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

}
