/*
 * Lays out a library in one zeroed block of 8-byte words, the vectors below the base and the
 * header at it. Vectors are read and swapped atomically, so one task can fetch a slot while
 * another changes it.
 */
#include "sim_library.h"

#include <new>

SimLibrary::SimLibrary(Platform *platform, const char *name, int highest_vector)
{
    // With 25 as the highest vector, 26 words lie below the base, and vector 25 is at base - 200,
    // the block's second word.
    size_t vector_words = size_t(highest_vector) + 1;
    size_t header_words = (sizeof(LibraryHeader) + 7) / 8;
    memory_.reset(new uint64_t[vector_words + header_words]());
    base_ = reinterpret_cast<Library *>(memory_.get() + vector_words);
    new (static_cast<void *>(base_)) LibraryHeader{platform, name};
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
