// Loads an ELF64 x86-64 relocatable object the way the platform loads a
// program: one segment per allocated section of non-zero size, in section
// order, each a 4-byte size word, an 8-byte link to the next segment's link
// (packed, so links lie 4 bytes off an 8-byte boundary) and then the
// contents. A code segment's contents begin with a 13-byte jump
// (movabs $code,%r11; jmp *%r11) to the section's code, placed at its
// alignment after the jump; from the first code segment on, other sections
// are placed at their alignment too. The segment list points to the first
// link field.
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

// The segment after segments, 0 at the end; links need not be aligned.
SegList NextSegment(SegList segments);

// Where the first segment starts (its size word), and its size from there.
uintptr_t SegmentStart(SegList segments);
uint32_t SegmentSize(SegList segments);

// The first segment's contents: where a program is entered (for a program
// whose first section is code, the jump to that code).
inline uintptr_t ProgramEntryAddress(SegList segments)
{
    return segments + 8;
}
