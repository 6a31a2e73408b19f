// CPUID, asked only after the EFLAGS.ID test: an i386 or an early i486 has
// no CPUID, and executing it there faults.
#include "cpu_features.h"

namespace bv {
namespace {

bool CpuIdPresent() {
#if defined(__i386__)
  const uint32_t kEflagsId = 1u << 21;
  uint32_t original, changed;
  asm volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl %2, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl"  // the flags as they were
      : "=&r"(original), "=&r"(changed)
      : "i"(kEflagsId)
      : "cc");
  return ((original ^ changed) & kEflagsId) != 0;
#elif defined(__x86_64__)
  return true;  // every x86-64 processor has it
#else
  return false;
#endif
}

#if defined(__i386__) || defined(__x86_64__)
void CpuIdLeaf(uint32_t leaf, uint32_t* eax, uint32_t* edx) {
  uint32_t ebx, ecx;
  asm volatile("cpuid" : "=a"(*eax), "=b"(ebx), "=c"(ecx), "=d"(*edx) : "a"(leaf), "c"(0));
}
#endif

}  // namespace

CpuId ProbeCpuId() {
  CpuId id = {false, 0};
  if (!CpuIdPresent()) return id;
  id.present = true;
#if defined(__i386__) || defined(__x86_64__)
  uint32_t highestLeaf, unused;
  CpuIdLeaf(0, &highestLeaf, &unused);
  if (highestLeaf >= 1) {
    uint32_t signature;
    CpuIdLeaf(1, &signature, &id.leaf1Edx);
  }
#endif
  return id;
}

}  // namespace bv
