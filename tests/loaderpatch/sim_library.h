// A simulated library base: a header record at the base and the vector
// table below it, 8 bytes per vector, vector n at base - 8 * n.
#pragma once

#include "sim_types.h"

#include <atomic>
#include <memory>

const uint8_t LIBF_CHANGED = 1U << 1;
const uint8_t LIBF_SUMUSED = 1U << 2;

// The record at the base. Its first words are the simulator's own; the
// flags, the size of the vector table and the checksum lie where struct
// Library has them on 64-bit x86 AROS, as programs mark a library changed
// there.
struct LibraryHeader {
    Platform *platform;
    const char *name;
    std::atomic<int> open_count{0};
    uint8_t unused_[12];
    uint8_t flags = LIBF_SUMUSED;  // lib_Flags
    uint8_t pad_ = 0;
    uint16_t negative_size = 0;    // lib_NegSize: bytes of vectors below the base
    uint8_t unused2_[20];
    uint32_t sum = 0;              // lib_Sum
};

class SimLibrary {
public:
    SimLibrary(Platform *platform, const char *name, int highest_vector);
    SimLibrary(const SimLibrary &) = delete;
    SimLibrary &operator=(const SimLibrary &) = delete;

    Library *Base() const { return base_; }
    LibraryHeader &Header() const;
    APTR *Slot(int vector) const;
    APTR Vector(int vector) const;
    // Sets a vector as the library's own set-up would, with the checksum
    // made to match.
    void SetVector(int vector, APTR function);
    int OpenCount() const { return Header().open_count.load(); }

private:
    std::unique_ptr<uint64_t[]> memory_;
    Library *base_;
};

LibraryHeader &HeaderOf(Library *base);
Platform &PlatformOf(Library *base);

// The checksum exec keeps of a library: the 32-bit words of its vectors
// added up.
uint32_t VectorSum(Library *base);

// Atomic access to one vector slot, as another task may change it.
APTR LoadVector(APTR *slot);
APTR ExchangeVector(APTR *slot, APTR function);
void StoreVector(APTR *slot, APTR function);
