/*
 * Maps anonymous memory that can be written and executed and that ends at or below 2 GiB, or gives
 * null.
 */
#include "low_memory.h"

#include <cstdint>
#include <sys/mman.h>

const uintptr_t LOW_LIMIT = uintptr_t(1) << 31;

void *MapLowMemory(size_t size)
{
    void *address = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    // The end counts too: a block at 0x7FFFF000 may have 0x1000 bytes, not 0x2000.
    if (reinterpret_cast<uintptr_t>(address) + size > LOW_LIMIT) {
        munmap(address, size);
        return nullptr;
    }
    return address;
}

void UnmapLowMemory(void *address, size_t size)
{
    munmap(address, size);
}
