// The memory-bound reference for 32-bit playback: allocate a frame-sized
// block through the reference host's allocator, fill it with memset and free
// it, in a loop, in a 32-bit process like bvhost. Prints the rate.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "block_cache.h"
#include "usage.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: fill_baseline BYTES [SECONDS]\n"
      "Fills a block of BYTES through bvhost's allocator for SECONDS (default 2) and prints the rate.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  if (argc < 2) {
    return cli::RefuseCommandLine(usage);
  }
  size_t bytes = std::strtoul(argv[1], nullptr, 10);
  double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
  if (bytes == 0 || seconds <= 0) {
    std::fprintf(stderr, "fill_baseline: BYTES and SECONDS must be above 0\n");
    return 2;
  }
  long fills = 0;
  double elapsed = 0;
  Clock::time_point start = Clock::now();
  while (elapsed < seconds) {
    void* block = bvhost::CacheMalloc(bytes);
    if (block == nullptr) return 1;
    std::memset(block, fills & 0xFF, bytes);
    asm volatile("" : : "r"(block) : "memory");  // the fill must happen
    bvhost::CacheFree(block);
    ++fills;
    elapsed = SecondsSince(start);
  }
  std::printf("fills_per_second=%.1f\n", fills / elapsed);
  return 0;
}
