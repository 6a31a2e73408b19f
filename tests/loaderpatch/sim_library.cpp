#include "sim_library.h"

#include <cstddef>
#include <new>

static_assert(offsetof(LibraryHeader, flags) == 32 && offsetof(LibraryHeader, negative_size) == 34 &&
                  offsetof(LibraryHeader, sum) == 56,
              "the words programs touch lie where struct Library has them");

SimLibrary::SimLibrary(Platform *platform, const char *name, int highest_vector)
{
    size_t vector_words = size_t(highest_vector) + 1;
    size_t header_words = (sizeof(LibraryHeader) + 7) / 8;
    memory_.reset(new uint64_t[vector_words + header_words]());
    base_ = reinterpret_cast<Library *>(memory_.get() + vector_words);
    LibraryHeader *header = new (static_cast<void *>(base_)) LibraryHeader;
    header->platform = platform;
    header->name = name;
    header->negative_size = uint16_t(8 * vector_words);
}

LibraryHeader &SimLibrary::Header() const
{
    return HeaderOf(base_);
}

APTR *SimLibrary::Slot(int vector) const
{
    return reinterpret_cast<APTR *>(reinterpret_cast<char *>(base_) - 8 * vector);
}

APTR SimLibrary::Vector(int vector) const
{
    return LoadVector(Slot(vector));
}

void SimLibrary::SetVector(int vector, APTR function)
{
    ExchangeVector(Slot(vector), function);
    Header().sum = VectorSum(base_);
}

uint32_t VectorSum(Library *base)
{
    LibraryHeader &header = HeaderOf(base);
    const uint32_t *word = reinterpret_cast<const uint32_t *>(reinterpret_cast<char *>(base) - header.negative_size);
    uint32_t sum = 0;
    for (; word < reinterpret_cast<const uint32_t *>(base); word++)
        sum += __atomic_load_n(word, __ATOMIC_RELAXED);
    return sum;
}

LibraryHeader &HeaderOf(Library *base)
{
    return *reinterpret_cast<LibraryHeader *>(base);
}

Platform &PlatformOf(Library *base)
{
    return *HeaderOf(base).platform;
}

APTR LoadVector(APTR *slot)
{
    return __atomic_load_n(slot, __ATOMIC_SEQ_CST);
}

APTR ExchangeVector(APTR *slot, APTR function)
{
    return __atomic_exchange_n(slot, function, __ATOMIC_SEQ_CST);
}

void StoreVector(APTR *slot, APTR function)
{
    __atomic_store_n(slot, function, __ATOMIC_SEQ_CST);
}
