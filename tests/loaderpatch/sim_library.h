// A simulated library base: a header record at the base and the vector
// table below it, 8 bytes per vector, vector n at base - 8 * n.
#pragma once

#include "sim_types.h"

#include <atomic>
#include <memory>

struct LibraryHeader {
    Platform *platform;
    const char *name;
    std::atomic<int> open_count{0};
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
    void SetVector(int vector, APTR function);
    int OpenCount() const { return Header().open_count.load(); }

private:
    std::unique_ptr<uint64_t[]> memory_;
    Library *base_;
};

LibraryHeader &HeaderOf(Library *base);
Platform &PlatformOf(Library *base);

// Atomic access to one vector slot, as another task may change it.
APTR LoadVector(APTR *slot);
APTR ExchangeVector(APTR *slot, APTR function);
