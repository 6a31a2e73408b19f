// Where a symbol lies once the segments are mapped: its section's segment
// plus its value, or its value itself for an absolute symbol.
#pragma once

#include <cstdint>

#include "segment_map.h"
#include "symbol_table.h"

namespace modloader {

// False for a symbol with no address: undefined, or in a section that is not loaded.
bool SymbolAddress(const SymbolEntry& symbol, const SegmentMap& segments, uint32_t* address);

}  // namespace modloader
