// Loads an ELF64 x86-64 relocatable object the way the platform loads a
// program: one segment per allocated section of non-zero size, in section
// order, each a size word, an 8-byte link to the next segment's link and
// then the contents. The segment list points to the first link field.
#pragma once

#include "segment_memory.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef uintptr_t SegList;

struct LoadedImage {
    SegList segments = 0;
    std::map<std::string, uintptr_t> symbols;  // named symbols, by address
};

// Null segment list and a reason in error when the object is refused.
SegList LoadElfObject(const std::vector<uint8_t> &file, LoadedImage &image, std::string &error,
                      Placement placement = Placement::High);

void UnloadSegments(SegList segments);

// The first segment's contents: where a program is entered.
inline uintptr_t ProgramEntryAddress(SegList segments)
{
    return segments + 8;
}
