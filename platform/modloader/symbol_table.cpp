/*
 * Finds the image's symbol table and turns its raw records into SymbolEntry values.
 * ReadSymbolTable locates the one SHT_SYMTAB section, checks its layout and its linked string
 * table, then reads each entry and checks where it is placed. It relies on a section table that
 * has passed ReadSectionTable, since contents are read without a further bounds check. After a
 * failure the output may be partly filled.
 */
#include "symbol_table.h"

#include "error_text.h"
#include "string_table.h"

namespace modloader {

namespace {

// Index 0 stands for "none found", which works because section 0 is never considered; a non-zero
// index at a second match therefore means a duplicate.
bool FindSymbolSection(const SectionTable& sections, size_t* index, std::string* error) {
  *index = 0;
  for (size_t i = 1; i < sections.size(); ++i) {
    if (sections[i].sh_type != SHT_SYMTAB) continue;
    if (*index != 0) return Fail(error, "image has more than one symbol table");
    *index = i;
  }
  return true;
}

bool CheckSymbolSection(const SectionTable& sections, size_t index, std::string* error) {
  const Elf32_Shdr& table = sections[index];
  if (table.sh_entsize != sizeof(Elf32_Sym) || table.sh_size % sizeof(Elf32_Sym) != 0) {
    return Fail(error, "symbol table in " + sections.Describe(index) + " has entry size " +
                           std::to_string(table.sh_entsize) + " and size " + Hex(table.sh_size) +
                           ", expected whole entries of " + std::to_string(sizeof(Elf32_Sym)) + " bytes");
  }
  // The range test comes first, as sh_link is then used as an index. Requiring SHT_STRTAB also
  // ensures that the names have bytes in the file.
  if (table.sh_link >= sections.size() || sections[table.sh_link].sh_type != SHT_STRTAB) {
    return Fail(error, "symbol table in " + sections.Describe(index) + " links to section " +
                           std::to_string(table.sh_link) + ", which is not a string table");
  }
  return true;
}

// The reserved indices SHN_COMMON and SHN_ABS lie above SHN_LORESERVE, so they must be handled
// before the general refusal of that range. What remains is an ordinary index, compared with the
// section count before it is used.
bool CheckPlacement(const SectionTable& sections, const SymbolEntry& symbol, size_t index,
                    std::string* error) {
  const std::string what = "symbol " + std::to_string(index) + " '" + symbol.name + "'";
  const Elf32_Half section = symbol.section;
  if (section == SHN_UNDEF) {
    if (symbol.binding == STB_LOCAL) return true;  // refused if a relocation uses it
    return Fail(error, "undefined " + what + " (the loader resolves no external symbols)");
  }
  if (section == SHN_COMMON) return Fail(error, "COMMON " + what + " (the loader allocates no common storage)");
  if (section == SHN_ABS) return true;
  if (section >= SHN_LORESERVE) return Fail(error, what + " has unsupported section index " + Hex(section));
  if (section >= sections.size()) {
    return Fail(error, what + " names section " + std::to_string(section) + ", past the " +
                           std::to_string(sections.size()) + " sections of the image");
  }
  // A value equal to the size is accepted, so a label may mark the section's end: in a section of
  // size 0x20, 0x20 passes and 0x21 fails.
  if (symbol.value > sections[section].sh_size) {
    return Fail(error, what + " has value " + Hex(symbol.value) + ", outside " + sections.Describe(section) +
                           " of size " + Hex(sections[section].sh_size));
  }
  return true;
}

bool ReadEntries(const ImageReader& image, const SectionTable& sections, SymbolTable* symbols,
                 std::string* error) {
  const Elf32_Shdr& table = sections[symbols->section_index];
  const StringTable names(image, sections[table.sh_link]);
  // CheckSymbolSection has made sure the size is a whole number of entries, so the division drops
  // nothing.
  symbols->entries.resize(table.sh_size / sizeof(Elf32_Sym));
  for (size_t i = 0; i < symbols->entries.size(); ++i) {
    Elf32_Sym raw;
    image.Read(table.sh_offset + i * sizeof(Elf32_Sym), &raw);
    SymbolEntry& symbol = symbols->entries[i];
    if (!names.Lookup(raw.st_name, &symbol.name)) {
      return Fail(error, "name offset " + Hex(raw.st_name) + " of symbol " + std::to_string(i) +
                             " lies outside the string table");
    }
    symbol.binding = ELF32_ST_BIND(raw.st_info);
    symbol.section = raw.st_shndx;
    symbol.value = raw.st_value;
    // Entry 0 is ELF's reserved null symbol. It is kept so that relocation symbol indices match
    // positions in entries, but its placement is not checked.
    if (i != 0 && !CheckPlacement(sections, symbol, i, error)) return false;
  }
  return true;
}

}  // namespace

bool ReadSymbolTable(const ImageReader& image, const SectionTable& sections, SymbolTable* symbols,
                     std::string* error) {
  if (!FindSymbolSection(sections, &symbols->section_index, error)) return false;
  // An image without symbols is accepted here; a relocation table that gets applied would still be
  // refused for lacking one.
  if (symbols->section_index == 0) return true;
  return CheckSymbolSection(sections, symbols->section_index, error) &&
         ReadEntries(image, sections, symbols, error);
}

}  // namespace modloader
