// SSE2 forms of the frame loops. There is no gather in SSE2: each group of
// four pixels takes its indices in one 32-bit load, looks the four colours
// up one by one straight into XMM registers and writes them with one 16-byte
// store, a quarter of the scalar loop's stores. The loop is written in
// assembly because the compiler, short of registers on i386, spills the
// pointers inside it.
//
// The functions realign the stack on entry, so a caller's stack aligned to
// only 4 bytes is fine; the loops themselves use only unaligned loads and
// stores, except the streaming stores, which the code aligns first.
//
// The XMM registers hold values only within one call, and the code assumes
// that the system keeps them per task across task switches. AROS on i386
// does: its task context carries the FXSAVE area, and the system turns SSE
// on only together with saving it; hosted AROS switches tasks in signal
// handlers whose saved host context holds the XMM registers.
// tests/aros/xmm_task_switch.c checks it on hosted i386 AROS.
#include "byte_routines.h"
#include "pixel_kernels.h"

#if defined(__i386__) || defined(__x86_64__)

#define BV_SSE2 __attribute__((target("sse2"), force_align_arg_pointer))

// Four pixels: indices at in + IN, colours to out + OUT through X0 to X3.
#define BV_FOUR(IN, OUT, STORE, X0, X1, X2, X3)  \
  "mov " IN "(%[in]), %k[word]\n\t"              \
  "movzbl %b[word], %k[idx]\n\t"                 \
  "movd (%[pal],%[idx],4), %%" X0 "\n\t"         \
  "movzbl %h[word], %k[idx]\n\t"                 \
  "movd (%[pal],%[idx],4), %%" X1 "\n\t"         \
  "shr $16, %k[word]\n\t"                        \
  "movzbl %b[word], %k[idx]\n\t"                 \
  "movd (%[pal],%[idx],4), %%" X2 "\n\t"         \
  "movzbl %h[word], %k[idx]\n\t"                 \
  "movd (%[pal],%[idx],4), %%" X3 "\n\t"         \
  "punpckldq %%" X1 ", %%" X0 "\n\t"             \
  "punpckldq %%" X3 ", %%" X2 "\n\t"             \
  "punpcklqdq %%" X2 ", %%" X0 "\n\t"            \
  STORE " %%" X0 ", " OUT "(%[out])\n\t"

// Sixteen pixels per step from in up to end; in and out are advanced.
#define BV_EXPAND_SIXTEENS(STORE)                                                         \
  asm volatile("1:\n\t" BV_FOUR("0", "0", STORE, "xmm0", "xmm1", "xmm2", "xmm3")          \
                   BV_FOUR("4", "16", STORE, "xmm4", "xmm5", "xmm6", "xmm7")              \
                   BV_FOUR("8", "32", STORE, "xmm0", "xmm1", "xmm2", "xmm3")              \
                   BV_FOUR("12", "48", STORE, "xmm4", "xmm5", "xmm6", "xmm7")             \
               "add $16, %[in]\n\t"                                                       \
               "add $64, %[out]\n\t"                                                      \
               "cmp %[end], %[in]\n\t"                                                    \
               "jne 1b"                                                                   \
               : [in] "+r"(indices), [out] "+r"(out), [word] "=&Q"(word), [idx] "=&Q"(idx) \
               : [pal] "r"(palette), [end] "rm"(end)                                      \
               : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc")

namespace bv {
namespace {

const size_t kStreamAlign = 16;

bool AlignedTo(const void* p, size_t alignment) { return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0; }

}  // namespace

BV_SSE2 void ExpandColoursSse2(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count) {
  const uint8_t* end = indices + (count & ~size_t{15});
  uintptr_t word, idx;
  if (indices != end) BV_EXPAND_SIXTEENS("movdqu");
  ExpandColoursScalar(indices, palette, out, count & 15);
}

BV_SSE2 void ExpandColoursStreaming(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out,
                                    size_t count) {
  if (!AlignedTo(out, sizeof(PaletteEntry))) {
    ExpandColoursSse2(indices, palette, out, count);
    return;
  }
  size_t head = (kStreamAlign - (reinterpret_cast<uintptr_t>(out) & (kStreamAlign - 1))) / sizeof(PaletteEntry) % 4;
  if (head > count) head = count;
  ExpandColoursScalar(indices, palette, out, head);
  indices += head;
  out += head;
  count -= head;
  const uint8_t* end = indices + (count & ~size_t{15});
  uintptr_t word, idx;
  if (indices != end) BV_EXPAND_SIXTEENS("movntdq");
  ExpandColoursScalar(indices, palette, out, count & 15);
  asm volatile("sfence" ::: "memory");
}

BV_SSE2 void CopyBytesStreaming(uint8_t* target, const uint8_t* source, size_t count) {
  size_t head = (kStreamAlign - (reinterpret_cast<uintptr_t>(target) & (kStreamAlign - 1))) % kStreamAlign;
  if (head > count) head = count;
  CopyBytes(target, source, head);
  target += head;
  source += head;
  count -= head;
  const uint8_t* end = source + (count & ~size_t{31});
  if (source != end) {
    asm volatile(
        "1:\n\t"
        "movdqu (%[src]), %%xmm0\n\t"
        "movdqu 16(%[src]), %%xmm1\n\t"
        "movntdq %%xmm0, (%[dst])\n\t"
        "movntdq %%xmm1, 16(%[dst])\n\t"
        "add $32, %[src]\n\t"
        "add $32, %[dst]\n\t"
        "cmp %[end], %[src]\n\t"
        "jne 1b"
        : [src] "+r"(source), [dst] "+r"(target)
        : [end] "rm"(end)
        : "xmm0", "xmm1", "memory", "cc");
  }
  CopyBytes(target, source, count & 31);
  asm volatile("sfence" ::: "memory");
}

}  // namespace bv

#else  // no SSE2 on this machine: the scalar forms stand in

namespace bv {

void ExpandColoursSse2(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count) {
  ExpandColoursScalar(indices, palette, out, count);
}
void ExpandColoursStreaming(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count) {
  ExpandColoursScalar(indices, palette, out, count);
}
void CopyBytesStreaming(uint8_t* target, const uint8_t* source, size_t count) { CopyBytes(target, source, count); }

}  // namespace bv

#endif
