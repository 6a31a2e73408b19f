// The ELF32 records and constants the loader needs, declared by their
// standard names. Kept in our namespace so they never clash with <elf.h>.
#pragma once

#include <cstdint>

namespace modloader {

using Elf32_Addr = uint32_t;
using Elf32_Off = uint32_t;
using Elf32_Half = uint16_t;
using Elf32_Word = uint32_t;
using Elf32_Sword = int32_t;

// Size of e_ident; the EI_ constants below are byte positions within it.
constexpr int EI_NIDENT = 16;
constexpr int EI_CLASS = 4;
constexpr int EI_DATA = 5;
constexpr int EI_VERSION = 6;

constexpr uint8_t ELFMAG[4] = {0x7f, 'E', 'L', 'F'};
constexpr uint8_t ELFCLASS32 = 1;
constexpr uint8_t ELFDATA2LSB = 1;
constexpr uint8_t EV_CURRENT = 1;

constexpr Elf32_Half ET_REL = 1;
constexpr Elf32_Half EM_386 = 3;

struct Elf32_Ehdr {
  uint8_t e_ident[EI_NIDENT];
  Elf32_Half e_type;
  Elf32_Half e_machine;
  Elf32_Word e_version;
  Elf32_Addr e_entry;
  Elf32_Off e_phoff;
  Elf32_Off e_shoff;
  Elf32_Word e_flags;
  Elf32_Half e_ehsize;
  Elf32_Half e_phentsize;
  Elf32_Half e_phnum;
  Elf32_Half e_shentsize;
  Elf32_Half e_shnum;
  Elf32_Half e_shstrndx;
};

// Indexes from SHN_LORESERVE up are markers, not entries of the section table, so they must be
// sorted out before a table lookup. SHN_UNDEF marks a symbol that the object only refers to.
constexpr Elf32_Half SHN_UNDEF = 0;
constexpr Elf32_Half SHN_LORESERVE = 0xff00;
constexpr Elf32_Half SHN_ABS = 0xfff1;
constexpr Elf32_Half SHN_COMMON = 0xfff2;

constexpr Elf32_Word SHT_NULL = 0;
constexpr Elf32_Word SHT_SYMTAB = 2;
constexpr Elf32_Word SHT_STRTAB = 3;
constexpr Elf32_Word SHT_RELA = 4;
// Takes up memory but no bytes in the file, so sh_size does not describe file data here.
constexpr Elf32_Word SHT_NOBITS = 8;
constexpr Elf32_Word SHT_REL = 9;

constexpr Elf32_Word SHF_WRITE = 0x1;
constexpr Elf32_Word SHF_ALLOC = 0x2;
constexpr Elf32_Word SHF_EXECINSTR = 0x4;

// The meaning of sh_link and sh_info depends on sh_type. For SHT_REL, sh_link is the symbol table
// and sh_info the section to patch; for SHT_SYMTAB, sh_link is the string table.
struct Elf32_Shdr {
  Elf32_Word sh_name;
  Elf32_Word sh_type;
  Elf32_Word sh_flags;
  Elf32_Addr sh_addr;
  Elf32_Off sh_offset;
  Elf32_Word sh_size;
  Elf32_Word sh_link;
  Elf32_Word sh_info;
  Elf32_Word sh_addralign;
  Elf32_Word sh_entsize;
};

constexpr uint8_t STB_LOCAL = 0;
constexpr uint8_t STB_GLOBAL = 1;
constexpr uint8_t STB_WEAK = 2;

// In a relocatable object st_value is an offset into section st_shndx, not an address; for
// SHN_COMMON it holds the required alignment.
struct Elf32_Sym {
  Elf32_Word st_name;
  Elf32_Addr st_value;
  Elf32_Word st_size;
  uint8_t st_info;
  uint8_t st_other;
  Elf32_Half st_shndx;
};

// Binding sits in the high four bits, type in the low four: 0x12 gives binding 1 (STB_GLOBAL) and
// type 2.
constexpr uint8_t ELF32_ST_BIND(uint8_t info) { return info >> 4; }
constexpr uint8_t ELF32_ST_TYPE(uint8_t info) { return info & 0xf; }

constexpr uint8_t R_386_NONE = 0;
constexpr uint8_t R_386_32 = 1;
// Symbol plus addend minus the address of the patched word: 0x2000 - 4 - 0x1000 = 0xFFC.
constexpr uint8_t R_386_PC32 = 2;

// Has no addend field: the addend is the value already stored at r_offset, so applying an entry
// twice would give a wrong result.
struct Elf32_Rel {
  Elf32_Addr r_offset;
  Elf32_Word r_info;
};

// The symbol index takes the upper 24 bits and the type the lowest 8: 0x501 is symbol 5, type 1
// (R_386_32).
constexpr Elf32_Word ELF32_R_SYM(Elf32_Word info) { return info >> 8; }
constexpr uint8_t ELF32_R_TYPE(Elf32_Word info) { return info & 0xff; }
// Symbol indexes above 0xFFFFFF lose their top bits in the shift.
constexpr Elf32_Word ELF32_R_INFO(Elf32_Word sym, uint8_t type) { return (sym << 8) | type; }

// The records mirror the file's bytes, so padding added by a compiler would shift the fields;
// these checks stop the build instead.
static_assert(sizeof(Elf32_Ehdr) == 52, "ELF32 file header layout");
static_assert(sizeof(Elf32_Shdr) == 40, "ELF32 section header layout");
static_assert(sizeof(Elf32_Sym) == 16, "ELF32 symbol layout");
static_assert(sizeof(Elf32_Rel) == 8, "ELF32 relocation layout");

}  // namespace modloader
