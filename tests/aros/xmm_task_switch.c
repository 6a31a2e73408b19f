/* Checks on AROS that a task's XMM registers survive task switches, which
   the plug-in's SSE2 loops rely on: two tasks of equal priority each hold
   their own values in xmm0-7, spin until the other has run (so the system
   switched away from them and back), and compare.

   Built with the AROS kit's i386 cross compiler and run on hosted AROS:
     i386-aros-gcc -O2 -msse2 -o xmm_task_switch xmm_task_switch.c
     printf '%s\n' 'SYS:xmm_task_switch' 'Echo "rc=$RC"' > script.txt
     run-aros --arch i386 --put xmm_task_switch:xmm_task_switch script.txt
   It prints one line and ends with 0 when no register changed. */
#include <proto/exec.h>
#include <proto/dos.h>
#include <dos/dostags.h>
#include <stdio.h>

static volatile ULONG counter[2];
static volatile int stop, childDone, childFailures;
static unsigned int patterns[2][8][4] __attribute__((aligned(16)));

/* Loads pattern p into xmm0-7, spins until the other task's counter moved by
   `need`, compares. Returns 1 ok, 0 changed, -1 no switch seen. */
static int HoldAndCheck(int p, ULONG need)
{
  int result;
  const void *pat = patterns[p];
  volatile ULONG *other = &counter[1 - p];
  ULONG start = *other;
  asm volatile(
      "movdqa 0(%1), %%xmm0\n\tmovdqa 16(%1), %%xmm1\n\tmovdqa 32(%1), %%xmm2\n\tmovdqa 48(%1), %%xmm3\n\t"
      "movdqa 64(%1), %%xmm4\n\tmovdqa 80(%1), %%xmm5\n\tmovdqa 96(%1), %%xmm6\n\tmovdqa 112(%1), %%xmm7\n\t"
      "movl $400000000, %%ecx\n\t"
      "1:\n\t"
      "movl (%2), %%eax\n\t"
      "subl %3, %%eax\n\t"
      "cmpl %4, %%eax\n\t"
      "jae 2f\n\t"
      "decl %%ecx\n\t"
      "jnz 1b\n\t"
      "movl $-1, %0\n\t"
      "jmp 4f\n\t"
      "2:\n\t"
      "pcmpeqd 0(%1), %%xmm0\n\tpcmpeqd 16(%1), %%xmm1\n\tpcmpeqd 32(%1), %%xmm2\n\tpcmpeqd 48(%1), %%xmm3\n\t"
      "pcmpeqd 64(%1), %%xmm4\n\tpcmpeqd 80(%1), %%xmm5\n\tpcmpeqd 96(%1), %%xmm6\n\tpcmpeqd 112(%1), %%xmm7\n\t"
      "pand %%xmm1, %%xmm0\n\tpand %%xmm2, %%xmm0\n\tpand %%xmm3, %%xmm0\n\tpand %%xmm4, %%xmm0\n\t"
      "pand %%xmm5, %%xmm0\n\tpand %%xmm6, %%xmm0\n\tpand %%xmm7, %%xmm0\n\t"
      "pmovmskb %%xmm0, %%eax\n\t"
      "xorl %0, %0\n\t"
      "cmpl $0xffff, %%eax\n\t"
      "jne 4f\n\t"
      "movl $1, %0\n\t"
      "4:"
      : "=&r"(result)
      : "r"(pat), "r"(other), "rm"(start), "rm"(need)
      : "eax", "ecx", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc");
  return result;
}

static void Child(void)
{
  while (!stop) {
    if (HoldAndCheck(1, 1) == 0) childFailures++;
    counter[1]++;
  }
  childDone = 1;
}

int main(void)
{
  int i, j, k, ok = 0, changed = 0, noSwitch = 0;
  for (i = 0; i < 2; i++)
    for (j = 0; j < 8; j++)
      for (k = 0; k < 4; k++) patterns[i][j][k] = 0x1000000u * (i + 1) + 0x10000u * j + k + 0x5a5a;
  if (!CreateNewProcTags(NP_Entry, (IPTR)Child, NP_Name, (IPTR)"xmmchild", NP_Output, 0, TAG_END)) {
    printf("no child\n");
    return 20;
  }
  for (i = 0; i < 200; i++) {
    int r = HoldAndCheck(0, 1);
    if (r == 1) ok++; else if (r == 0) changed++; else noSwitch++;
    counter[0]++;
  }
  stop = 1;
  while (!childDone) { counter[0]++; Delay(1); }
  printf("xmm kept across task switches: main %d ok, %d changed, %d without a switch; child failures %d, child rounds %lu\n",
         ok, changed, noSwitch, childFailures, (unsigned long)counter[1]);
  return changed == 0 && childFailures == 0 && ok > 0 ? 0 : 5;
}
