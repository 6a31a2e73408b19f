// The relocation kinds the platform applies to loaded segments.
#pragma once

#include <cstdint>
#include <string>

// Writes S + A (or S + A - P) of the given kind at place; false with a
// reason for an unknown kind or a value that does not fit.
bool ApplyRelocation(uint32_t type, uint8_t *place, uint64_t symbol, int64_t addend, std::string &error);

// Bytes the relocation kind writes, 0 for an unknown kind.
int RelocationWidth(uint32_t type);
