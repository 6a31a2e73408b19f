/*
 * Reads built object files from the host and derives variants of them in memory, so the files on
 * disk stay as built. The two editing functions walk the 64-bit section headers, copy one record
 * out, change a field and write it back to the same place, which leaves sizes and offsets as they
 * were. They throw when they find nothing to edit, so a test cannot go on with an unchanged object
 * by mistake.
 */
#include "test_objects.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<uint8_t> ReadHostFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> SeglatchObject()
{
    return ReadHostFile(SEGLATCH_OBJECT);
}

std::vector<uint8_t> VortanObject()
{
    return ReadHostFile(VORTAN_OBJECT);
}

std::vector<uint8_t> Absolute32Object()
{
    return ReadHostFile(ABSOLUTE_32_OBJECT);
}

std::vector<uint8_t> ProgramFile(uint8_t osabi, uint8_t abi_version)
{
    std::vector<uint8_t> file = VortanObject();
    file[EI_OSABI] = osabi;
    file[EI_ABIVERSION] = abi_version;
    return file;
}

std::vector<uint8_t> Elf32Header(uint8_t osabi, uint8_t abi_version)
{
    // Only the identification is filled in; the remaining header fields stay zero, so there are no
    // sections to load.
    std::vector<uint8_t> file(64, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', ELFCLASS32, ELFDATA2LSB, EV_CURRENT, osabi, abi_version};
    std::memcpy(file.data(), ident, sizeof(ident));
    return file;
}

std::vector<uint8_t> TextFile(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

template <typename T>
static T Read(const std::vector<uint8_t> &bytes, uint64_t offset)
{
    T value;
    // Copying avoids an unaligned access, as offset need not suit T. The caller must make sure
    // that sizeof(T) bytes follow it.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

static std::vector<Elf64_Shdr> Sections(const std::vector<uint8_t> &object)
{
    Elf64_Ehdr header = Read<Elf64_Ehdr>(object, 0);
    std::vector<Elf64_Shdr> sections;
    for (unsigned i = 0; i < header.e_shnum; i++)
        sections.push_back(Read<Elf64_Shdr>(object, header.e_shoff + i * sizeof(Elf64_Shdr)));
    return sections;
}

void SetSymbolSection(std::vector<uint8_t> &object, const std::string &symbol, uint16_t section_index)
{
    std::vector<Elf64_Shdr> sections = Sections(object);
    for (const Elf64_Shdr &table : sections) {
        if (table.sh_type != SHT_SYMTAB)
            continue;
        // A symbol table's sh_link is the index of its string table, and st_name is an offset into
        // that.
        const Elf64_Shdr &names = sections[table.sh_link];
        for (uint64_t at = table.sh_offset; at < table.sh_offset + table.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym entry = Read<Elf64_Sym>(object, at);
            if (symbol == reinterpret_cast<const char *>(object.data() + names.sh_offset + entry.st_name)) {
                entry.st_shndx = section_index;
                std::memcpy(object.data() + at, &entry, sizeof(entry));
                return;
            }
        }
    }
    throw std::runtime_error("no symbol " + symbol);
}

void SetFirstRelocationType(std::vector<uint8_t> &object, uint32_t type)
{
    for (const Elf64_Shdr &section : Sections(object)) {
        // An empty table has no first entry to read.
        if (section.sh_type != SHT_RELA || section.sh_size == 0)
            continue;
        Elf64_Rela entry = Read<Elf64_Rela>(object, section.sh_offset);
        // The symbol half of r_info is kept, so the relocation still names the same symbol and
        // only its type changes.
        entry.r_info = ELF64_R_INFO(ELF64_R_SYM(entry.r_info), type);
        std::memcpy(object.data() + section.sh_offset, &entry, sizeof(entry));
        return;
    }
    throw std::runtime_error("no relocation");
}
