#include "segment_memory.h"

#include <atomic>
#include <cstdint>
#include <sys/mman.h>

namespace {

const uintptr_t LOW_LIMIT = uintptr_t(1) << 31;

// Slots 4 GiB apart from 17 TiB up, clear of the sanitizer's shadow memory
// below and of the program, its heap and the libraries above.
const uintptr_t FIRST_SLOT = uintptr_t(0x110000000000);
const uintptr_t SLOT_SPACING = uintptr_t(1) << 32;
const size_t SLOT_COUNT = 16000;
const size_t LARGEST_SEGMENT = size_t(1) << 30;  // keeps neighbours 3 GiB apart

const int PROTECTION = PROT_READ | PROT_WRITE | PROT_EXEC;
const int FLAGS = MAP_PRIVATE | MAP_ANONYMOUS;

std::atomic<size_t> next_slot{0};

void *MapLow(size_t size)
{
    void *address = mmap(nullptr, size, PROTECTION, FLAGS | MAP_32BIT, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    if (reinterpret_cast<uintptr_t>(address) + size > LOW_LIMIT) {
        munmap(address, size);
        return nullptr;
    }
    return address;
}

// Takes the next free slot in turn; a slot still held by an earlier
// segment is passed over.
void *MapHigh(size_t size)
{
    if (size > LARGEST_SEGMENT)
        return nullptr;
    for (size_t tries = 0; tries < SLOT_COUNT; tries++) {
        size_t slot = next_slot.fetch_add(1) % SLOT_COUNT;
        void *wanted = reinterpret_cast<void *>(FIRST_SLOT + slot * SLOT_SPACING);
        void *address = mmap(wanted, size, PROTECTION, FLAGS | MAP_FIXED_NOREPLACE, -1, 0);
        if (address == wanted)
            return address;
        if (address != MAP_FAILED)
            munmap(address, size);
    }
    return nullptr;
}

}  // namespace

void *MapSegmentMemory(size_t size, Placement placement)
{
    return placement == Placement::Low ? MapLow(size) : MapHigh(size);
}

void UnmapSegmentMemory(void *address, size_t size)
{
    munmap(address, size);
}
