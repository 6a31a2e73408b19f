// The object's symbol table, read and checked: every name lies inside the
// string table, every section index is one the loader can place, and
// symbols the platform refuses (undefined globals, COMMON) are rejected.
#pragma once

#include <string>
#include <vector>

#include "elf32.h"
#include "image_reader.h"
#include "section_table.h"

namespace modloader {

struct SymbolEntry {
  std::string name;
  uint8_t binding = STB_LOCAL;
  Elf32_Half section = SHN_UNDEF;  // st_shndx
  Elf32_Addr value = 0;
};

struct SymbolTable {
  std::vector<SymbolEntry> entries;
  size_t section_index = 0;  // the SHT_SYMTAB section, 0 when the image has none
};

bool ReadSymbolTable(const ImageReader& image, const SectionTable& sections, SymbolTable* symbols,
                     std::string* error);

}  // namespace modloader
