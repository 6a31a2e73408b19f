// stub_bench inside AROS: the entry stub's cost per call in exec memory
// (AllocMem, MEMF_EXECUTABLE), with its use count on a cache line of its own
// (the command's template) and, as before, in front of its code on the same
// line. Built with the AROS cross compiler by bench/aros-stub-cost.
#include <exec/memory.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include <stdio.h>
#include <string.h>

extern "C" const unsigned char entry_stub_template[], entry_stub_template_end[];
// The stub as it was (shared_line_stub.cpp).
extern "C" const unsigned char shared_line_stub[], shared_line_stub_end[];

typedef IPTR (*LoadSegFunction)(const char *, void *);

extern "C" __attribute__((noinline)) IPTR EmptyLoader(const char *name, void *)
{
    asm volatile("" ::"r"(name) : "memory");
    return 0;
}

static UQUAD Timestamp()
{
    ULONG low, high;
    asm volatile("rdtsc" : "=a"(low), "=d"(high));
    return (UQUAD(high) << 32) | low;
}

// A copy on a cache line of its own in a block of exec memory.
static LoadSegFunction Install(const unsigned char *begin, const unsigned char *end, IPTR code_offset, APTR &block)
{
    IPTR size = IPTR(end - begin);
    block = AllocMem(size + 128, MEMF_PUBLIC | MEMF_EXECUTABLE);
    if (!block)
        return nullptr;
    unsigned char *copy = reinterpret_cast<unsigned char *>((IPTR(block) + 63) & ~IPTR(63));
    memcpy(copy, begin, size);
    LoadSegFunction routing = &EmptyLoader;
    memcpy(copy, &routing, sizeof(routing));
    CacheClearU();
    return reinterpret_cast<LoadSegFunction>(copy + code_offset);
}

static UQUAD TicksPerCall(LoadSegFunction stub, long calls)
{
    UQUAD start = Timestamp();
    for (long i = 0; i < calls; i++)
        stub("name", nullptr);
    return (Timestamp() - start) / UQUAD(calls);
}

// Time stamp counter ticks in one second, against the system's clock.
static UQUAD TicksPerSecond()
{
    struct DateStamp before, after;
    DateStamp(&before);
    do
        DateStamp(&after);
    while (after.ds_Tick == before.ds_Tick);
    UQUAD start = Timestamp();
    Delay(50);
    return Timestamp() - start;
}

int main()
{
    const long calls = 2000000;
    APTR blocks[2];
    LoadSegFunction stubs[2] = {
        Install(entry_stub_template, entry_stub_template_end, 128, blocks[0]),
        Install(shared_line_stub, shared_line_stub_end, 20, blocks[1]),
    };
    if (!stubs[0] || !stubs[1])
        return 20;
    const char *names[2] = {"count on its own line", "count on the code's line"};
    UQUAD best[2] = {~0ULL, ~0ULL};
    for (int round = 0; round < 5; round++) {
        for (int i = 0; i < 2; i++) {
            UQUAD ticks = TicksPerCall(stubs[i], calls);
            best[i] = ticks < best[i] ? ticks : best[i];
        }
    }
    UQUAD rate = TicksPerSecond();
    printf("aros_stub_cost: best of 5 rounds of %ld calls, %llu TSC ticks a second\n", calls,
           (unsigned long long)rate);
    for (int i = 0; i < 2; i++)
        printf("  %-26s %5llu ticks, %7.2f ns per call\n", names[i], (unsigned long long)best[i],
               double(best[i]) * 1e9 / double(rate));
    for (int i = 0; i < 2; i++)
        FreeMem(blocks[i], IPTR(entry_stub_template_end - entry_stub_template) + 128);
    return 0;
}
