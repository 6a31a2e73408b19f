// Applies the object's REL relocations to the loaded segments. Only the two
// types the platform supports are accepted: R_386_32 (S + A) and
// R_386_PC32 (S + A - P), the addend A being the signed value stored in
// place; one whose S + A lies outside the 32-bit address space is refused
// rather than truncated.
#pragma once

#include <string>

#include "image_reader.h"
#include "section_table.h"
#include "segment_map.h"
#include "symbol_table.h"

namespace modloader {

bool ApplyRelocations(const ImageReader& image, const SectionTable& sections, const SymbolTable& symbols,
                      const SegmentMap& segments, std::string* error);

}  // namespace modloader
