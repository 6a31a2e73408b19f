#include "symbol_address.h"

namespace modloader {

bool SymbolAddress(const SymbolEntry& symbol, const SegmentMap& segments, uint32_t* address) {
  if (symbol.section == SHN_ABS) {
    *address = symbol.value;
    return true;
  }
  if (symbol.section == SHN_UNDEF || symbol.section >= SHN_LORESERVE) return false;
  const uint8_t* base = segments.Base(symbol.section);
  if (base == nullptr) return false;
  // The loader runs in a 32-bit process, so an address is a 32-bit value.
  *address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base)) + symbol.value;
  return true;
}

}  // namespace modloader
