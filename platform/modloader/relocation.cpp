/*
 * Patches the mapped sections in place with the addresses of the symbols they refer to.
 * ApplyRelocations walks the section headers, picks the REL tables whose target is allocated, and
 * hands each to ApplySection, which checks the table's shape and feeds its entries one by one to
 * ApplyOne. The segments must be mapped and still writable, so this has to run after
 * SegmentMap::Map and before Protect. The first failure stops the walk with a message in error,
 * and fields patched before it stay patched.
 */
#include "relocation.h"

#include <cstdint>
#include <cstring>

#include "error_text.h"
#include "symbol_address.h"

namespace modloader {

namespace {

// Holds references, so the three tables must outlive it. rel_section indexes the relocation table
// itself, target the section it patches.
struct RelocationContext {
  const SectionTable& sections;
  const SymbolTable& symbols;
  const SegmentMap& segments;
  size_t rel_section;
  size_t target;
};

std::string Where(const RelocationContext& context, size_t index) {
  return "relocation " + std::to_string(index) + " of " + context.sections.Describe(context.rel_section);
}

// Undefined local symbols pass the symbol table's own checks and are refused here, once a
// relocation uses one. The address is written only on success.
bool ResolveSymbol(const RelocationContext& context, size_t index, Elf32_Word symbol_index,
                   uint32_t* address, std::string* error) {
  const auto& entries = context.symbols.entries;
  if (symbol_index >= entries.size()) {
    return Fail(error, Where(context, index) + ": symbol index " + std::to_string(symbol_index) +
                           " lies outside the symbol table (" + std::to_string(entries.size()) + " symbols)");
  }
  const SymbolEntry& symbol = entries[symbol_index];
  if (SymbolAddress(symbol, context.segments, address)) return true;
  const std::string name = "symbol " + std::to_string(symbol_index) + " '" + symbol.name + "'";
  if (symbol.section == SHN_UNDEF) return Fail(error, Where(context, index) + " refers to undefined " + name);
  return Fail(error, Where(context, index) + " refers to " + name + " of " +
                         context.sections.Describe(symbol.section) + ", which is not loaded");
}

bool ApplyOne(const RelocationContext& context, size_t index, const Elf32_Rel& rel, std::string* error) {
  const uint8_t type = ELF32_R_TYPE(rel.r_info);
  // Returns before the offset and symbol are looked at, so a no-op entry may hold anything there.
  if (type == R_386_NONE) return true;
  if (type != R_386_32 && type != R_386_PC32) {
    return Fail(error, Where(context, index) + " has unsupported relocation type " + std::to_string(type));
  }
  const Elf32_Shdr& target = context.sections[context.target];
  // The sum is taken in 64 bits so an offset near 4 GiB cannot wrap to a small one. In a 16-byte
  // section offset 12 is the last accepted: 12 + 4 is not above 16, 13 + 4 is.
  if (uint64_t{rel.r_offset} + sizeof(uint32_t) > target.sh_size) {
    return Fail(error, Where(context, index) + ": offset " + Hex(rel.r_offset) + " lies outside " +
                           context.sections.Describe(context.target) + " of size " + Hex(target.sh_size));
  }
  uint32_t symbol_address;
  if (!ResolveSymbol(context, index, ELF32_R_SYM(rel.r_info), &symbol_address, error)) return false;
  // Base is not null here: ApplyRelocations skips targets without SHF_ALLOC, and the bounds check
  // above rules out an empty section, the other kind that gets no mapping.
  uint8_t* place = context.segments.Base(context.target) + rel.r_offset;
  int32_t addend;
  // The field may lie at any alignment, hence memcpy. The addend is overwritten below, so applying
  // the same entry twice would add the symbol address twice.
  std::memcpy(&addend, place, sizeof addend);
  // S + A must be an address; a PC-relative field then reaches it from
  // anywhere, as i386 addresses wrap around at 4 GiB.
  const int64_t target_address = int64_t{symbol_address} + addend;
  if (target_address < 0 || target_address > int64_t{UINT32_MAX}) {
    return Fail(error, Where(context, index) + ": symbol at " + Hex(symbol_address) + " plus addend " +
                           std::to_string(addend) + " lies outside the 32-bit address space");
  }
  uint32_t value = static_cast<uint32_t>(target_address);
  // Unsigned wrap-around gives the right distance backwards too. With S = 0x2000, A = -4 and P =
  // 0x1001 the field becomes 0x1FFC - 0x1001 = 0xFFB; a call counts from the field's end, 0x1005,
  // and so reaches 0x2000.
  if (type == R_386_PC32) value -= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(place));
  std::memcpy(place, &value, sizeof value);
  return true;
}

bool CheckRelSection(const RelocationContext& context, std::string* error) {
  const Elf32_Shdr& rel = context.sections[context.rel_section];
  const std::string what = "relocation table in " + context.sections.Describe(context.rel_section);
  if (rel.sh_entsize != sizeof(Elf32_Rel) || rel.sh_size % sizeof(Elf32_Rel) != 0) {
    return Fail(error, what + " has entry size " + std::to_string(rel.sh_entsize) + " and size " +
                           Hex(rel.sh_size) + ", expected whole entries of " +
                           std::to_string(sizeof(Elf32_Rel)) + " bytes");
  }
  // Index 0 means the image has no symbol table; without that test a table whose sh_link is 0
  // would match it.
  if (context.symbols.section_index == 0 || rel.sh_link != context.symbols.section_index) {
    return Fail(error, what + " links to section " + std::to_string(rel.sh_link) +
                           ", which is not the symbol table");
  }
  return true;
}

bool ApplySection(const ImageReader& image, const RelocationContext& context, std::string* error) {
  if (!CheckRelSection(context, error)) return false;
  const Elf32_Shdr& rel_section = context.sections[context.rel_section];
  for (size_t i = 0; i < rel_section.sh_size / sizeof(Elf32_Rel); ++i) {
    Elf32_Rel rel;
    // The read stays in bounds because ReadSectionTable has already checked that the section's
    // contents lie inside the image.
    image.Read(rel_section.sh_offset + i * sizeof(Elf32_Rel), &rel);
    if (!ApplyOne(context, i, rel, error)) return false;
  }
  return true;
}

// Must run before sh_info is used as an index into the section table.
bool CheckTargetExists(const SectionTable& sections, size_t rel_section, std::string* error) {
  const Elf32_Word target = sections[rel_section].sh_info;
  if (target != 0 && target < sections.size()) return true;
  return Fail(error, "relocation table in " + sections.Describe(rel_section) + " patches section " +
                         std::to_string(target) + ", which does not exist");
}

}  // namespace

bool ApplyRelocations(const ImageReader& image, const SectionTable& sections, const SymbolTable& symbols,
                      const SegmentMap& segments, std::string* error) {
  for (size_t i = 1; i < sections.size(); ++i) {
    const Elf32_Word type = sections[i].sh_type;
    if (type != SHT_REL && type != SHT_RELA) continue;
    if (!CheckTargetExists(sections, i, error)) return false;
    // Relocations of sections that are not loaded (debugging information) do not matter.
    if ((sections[sections[i].sh_info].sh_flags & SHF_ALLOC) == 0) continue;
    // Tested after the SHF_ALLOC check, so a RELA table for an unloaded section is skipped rather
    // than refused.
    if (type == SHT_RELA) {
      return Fail(error, "relocation table in " + sections.Describe(i) + " has explicit addends (SHT_RELA), "
                         "which i386 objects do not use");
    }
    const RelocationContext context{sections, symbols, segments, i, sections[i].sh_info};
    if (!ApplySection(image, context, error)) return false;
  }
  return true;
}

}  // namespace modloader
