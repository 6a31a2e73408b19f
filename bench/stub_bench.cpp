// The entry stub's cost per call, with its use count on a cache line of its
// own (the command's template) and, as before, right in front of its code:
// every call writes the count twice, and a write to a line that holds code
// the CPU is running makes it throw away what it has fetched. Both stubs
// route to the same empty loader; the rounds alternate between them.
//   stub_bench [--calls N] [--rounds R]
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" const unsigned char entry_stub_template[], entry_stub_template_end[];
// The stub as it was (shared_line_stub.cpp).
extern "C" const unsigned char shared_line_stub[], shared_line_stub_end[];

namespace {

typedef uintptr_t (*LoadSegFunction)(const char *, void *);

extern "C" __attribute__((noinline)) uintptr_t EmptyLoader(const char *name, void *)
{
    asm volatile("" ::"r"(name) : "memory");
    return 0;
}

struct Layout {
    const char *name;
    const unsigned char *begin, *end;
    size_t code_offset;
};

// A copy in executable memory of its own, starting on a page.
LoadSegFunction Install(const Layout &layout, void *&memory)
{
    size_t size = size_t(layout.end - layout.begin);
    memory = mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        perror("mmap");
        exit(1);
    }
    memcpy(memory, layout.begin, size);
    LoadSegFunction routing = &EmptyLoader;
    memcpy(memory, &routing, sizeof(routing));
    return reinterpret_cast<LoadSegFunction>(static_cast<unsigned char *>(memory) + layout.code_offset);
}

double NanosecondsPerCall(LoadSegFunction stub, long calls)
{
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; i++)
        stub("name", nullptr);
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(calls);
}

double NanosecondsPerDirectCall(long calls)
{
    LoadSegFunction volatile loader = &EmptyLoader;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; i++)
        loader("name", nullptr);
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(calls);
}

}  // namespace

int main(int argc, char **argv)
{
    long calls = 10000000;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--calls")
            calls = atol(argv[i + 1]);
        else if (option == "--rounds")
            rounds = atoi(argv[i + 1]);
    }
    const Layout layouts[] = {
        {"count on its own line", entry_stub_template, entry_stub_template_end, 128},
        {"count on the code's line", shared_line_stub, shared_line_stub_end, 20},
    };
    LoadSegFunction stubs[2];
    void *memory[2];
    for (int i = 0; i < 2; i++)
        stubs[i] = Install(layouts[i], memory[i]);
    double best[3] = {1e9, 1e9, 1e9};
    for (int round = 0; round < rounds; round++) {
        for (int i = 0; i < 2; i++) {
            double ns = NanosecondsPerCall(stubs[i], calls);
            best[i] = ns < best[i] ? ns : best[i];
        }
        double direct = NanosecondsPerDirectCall(calls);
        best[2] = direct < best[2] ? direct : best[2];
    }
    printf("stub_bench: best of %d rounds of %ld calls, ns per call\n", rounds, calls);
    for (int i = 0; i < 2; i++)
        printf("  %-26s %7.2f\n", layouts[i].name, best[i]);
    printf("  %-26s %7.2f\n", "empty loader called directly", best[2]);
    for (int i = 0; i < 2; i++)
        munmap(memory[i], 4096);
    return 0;
}
