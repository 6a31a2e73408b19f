/*
 * Turns the bytes of an object file into a linked list of mapped, relocated segments, and walks or
 * frees such a list. LoadElfObject makes one ObjectLoader per load, whose steps build on each
 * other: the headers give the section table, mapping gives sections their addresses, symbols take
 * their values from those addresses, and relocations write the values into the mapped contents.
 * The first step to fail ends the load, and what was mapped by then is unmapped. A list is the
 * address of a link field, with the size word 4 bytes before it.
 */
#include "elf_loader.h"

#include "elf_relocation.h"

#include <cstring>
#include <elf.h>

namespace {

const size_t SIZE_WORD = 4;
const size_t SEGMENT_HEADER = SIZE_WORD + 8;  // size word, then the link field
const size_t CODE_JUMP = 13;                   // movabs $code,%r11; jmp *%r11
const uint64_t PAGE = 4096;  // segments start at the start of their mapping

// Needs a non-zero align: 25 with align 16 gives 40 / 16 * 16 = 32.
uint64_t RoundUp(uint64_t value, uint64_t align)
{
    return (value + align - 1) / align * align;
}

// movabs $target,%r11; jmp *%r11
void WriteCodeJump(uint8_t *at, uintptr_t target)
{
    const uint8_t movabs_r11[] = {0x49, 0xBB}, jmp_r11[] = {0x41, 0xFF, 0xE3};
    std::memcpy(at, movabs_r11, 2);
    std::memcpy(at + 2, &target, 8);
    std::memcpy(at + 10, jmp_r11, 3);
}

// Subtracting the offset from the size, after checking that it is not larger, avoids a sum that
// could wrap for a huge offset. On failure value is left as it was.
template <typename T>
bool ReadAt(const std::vector<uint8_t> &file, uint64_t offset, T &value)
{
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return true;
}

class ObjectLoader {
public:
    ObjectLoader(const std::vector<uint8_t> &file, LoadedImage &image, std::string &error, Placement placement)
        : file_(file), image_(image), error_(error), placement_(placement) {}

    SegList Load()
    {
        // The order matters: symbols need the section addresses, and relocations need the symbols.
        // On failure first_ holds the segments linked so far, or 0, which UnloadSegments accepts.
        if (!ReadHeader() || !ReadSections() || !MapSegments() || !ResolveSymbols() || !Relocate()) {
            UnloadSegments(first_);
            return 0;
        }
        image_.segments = first_;
        return first_;
    }

private:
    bool Fail(const std::string &reason)
    {
        error_ = reason;
        return false;
    }

    bool ReadHeader()
    {
        if (!ReadAt(file_, 0, header_) || std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0)
            return Fail("not an ELF file");
        if (header_.e_ident[EI_CLASS] != ELFCLASS64 || header_.e_ident[EI_DATA] != ELFDATA2LSB)
            return Fail("not a 64-bit little-endian ELF file");
        if (header_.e_type != ET_REL || header_.e_machine != EM_X86_64)
            return Fail("not an x86-64 relocatable object");
        // ReadSections steps through the table by sizeof(Elf64_Shdr), so entries of another size
        // would be misread.
        if (header_.e_shentsize != sizeof(Elf64_Shdr))
            return Fail("unexpected section header size");
        return true;
    }

    bool ReadSections()
    {
        sections_.resize(header_.e_shnum);
        for (size_t i = 0; i < sections_.size(); i++) {
            if (!ReadAt(file_, header_.e_shoff + i * sizeof(Elf64_Shdr), sections_[i]))
                return Fail("section header outside the file");
        }
        addresses_.assign(sections_.size(), 0);
        return true;
    }

    // Address 0 marks a section that was not mapped. The bounds test also turns away reserved
    // section numbers, which name no entry in the table.
    bool Loaded(size_t index) const
    {
        return index < addresses_.size() && addresses_[index] != 0;
    }

    bool MapSegments()
    {
        uint8_t *previous_link = nullptr;
        for (size_t i = 0; i < sections_.size(); i++) {
            const Elf64_Shdr &section = sections_[i];
            if (!(section.sh_flags & SHF_ALLOC) || section.sh_size == 0)
                continue;
            // Set before the section is mapped, so the first code section itself already gets its
            // jump and alignment.
            if (section.sh_flags & SHF_EXECINSTR)
                code_seen_ = true;
            uint8_t *link = nullptr;
            uint8_t *contents = MapSegment(section, link);
            if (!contents)
                return false;
            SegList value = reinterpret_cast<uintptr_t>(link);
            // A link holds the address of the next link field, not of the next segment's start.
            // The last link is not written here, so the end of the list relies on new segment
            // memory being zero.
            if (previous_link)
                std::memcpy(previous_link, &value, 8);
            else
                first_ = value;
            previous_link = link;
            addresses_[i] = reinterpret_cast<uintptr_t>(contents);
        }
        if (!first_)
            return Fail("no allocated section");
        return true;
    }

    // The segment as the platform lays it out: size word and link at the
    // start of the mapping, the contents after them, or after the jump for
    // code; from the first code section on, contents keep their alignment.
    uint8_t *MapSegment(const Elf64_Shdr &section, uint8_t *&link_field)
    {
        uint64_t align = section.sh_addralign < 1 ? 1 : section.sh_addralign;
        // A power of two shares no bit with the number below it, while 24 & 23 leaves 16. Offsets
        // are rounded relative to the mapping's start, so they align real addresses up to a page
        // and no further.
        if (align > PAGE || (align & (align - 1)) != 0) {
            Fail("unsupported section alignment");
            return nullptr;
        }
        // A NOBITS section takes no room in the file, so its offset is not checked and nothing is
        // copied for it.
        bool has_bytes = section.sh_type != SHT_NOBITS;
        if (has_bytes && (section.sh_offset > file_.size() || file_.size() - section.sh_offset < section.sh_size)) {
            Fail("section contents outside the file");
            return nullptr;
        }
        // Code with alignment 16 starts at 12 + 13 = 25, rounded up to 32. Later data with
        // alignment 16 goes to 16, but before the first code section it would stay at 12. Code
        // with alignment 1 gets no jump and starts at 12 itself.
        bool aligned = code_seen_ && align >= 2, code = section.sh_flags & SHF_EXECINSTR;
        uint64_t start = SEGMENT_HEADER + (aligned && code ? CODE_JUMP : 0);
        uint64_t offset = aligned ? RoundUp(start, align) : start;
        uint64_t total = offset + section.sh_size;
        uint8_t *segment = static_cast<uint8_t *>(MapSegmentMemory(total, placement_));
        if (!segment) {
            Fail("no memory for a segment");
            return nullptr;
        }
        // The size counts the header and padding too, because UnloadSegments unmaps from the size
        // word onwards.
        uint32_t size_word = uint32_t(total);
        std::memcpy(segment, &size_word, SIZE_WORD);
        link_field = segment + SIZE_WORD;
        uint8_t *contents = segment + offset;
        if (aligned && code)
            WriteCodeJump(segment + SEGMENT_HEADER, reinterpret_cast<uintptr_t>(contents));
        if (has_bytes)
            std::memcpy(contents, file_.data() + section.sh_offset, section.sh_size);
        return contents;
    }

    bool ResolveSymbols()
    {
        for (size_t i = 0; i < sections_.size(); i++) {
            if (sections_[i].sh_type == SHT_SYMTAB && !ResolveSymbolTable(i))
                return false;
        }
        return true;
    }

    std::string Name(size_t strtab, uint32_t offset) const
    {
        const Elf64_Shdr &table = sections_[strtab];
        if (offset >= table.sh_size || table.sh_offset + table.sh_size > file_.size())
            return "";
        const char *start = reinterpret_cast<const char *>(file_.data() + table.sh_offset + offset);
        // The length limit stops a name without a terminator at the end of the table.
        return std::string(start, strnlen(start, table.sh_size - offset));
    }

    bool ResolveSymbolTable(size_t index)
    {
        const Elf64_Shdr &table = sections_[index];
        SymbolValues &values = symbol_values_[index];
        size_t count = table.sh_size / sizeof(Elf64_Sym);
        values.address.assign(count, 0);
        values.resolved.assign(count, false);
        values.resolved[0] = count > 0;
        // Entry 0 is ELF's null symbol, which is marked undefined and would otherwise be refused
        // below.
        for (size_t i = 1; i < count; i++) {
            Elf64_Sym symbol;
            if (!ReadAt(file_, table.sh_offset + i * sizeof(Elf64_Sym), symbol))
                return Fail("symbol outside the file");
            std::string name = table.sh_link < sections_.size() ? Name(table.sh_link, symbol.st_name) : "";
            // Refused even when no relocation uses the symbol, since nothing here could supply its
            // address.
            if (symbol.st_shndx == SHN_UNDEF)
                return Fail("undefined symbol " + name);
            if (symbol.st_shndx == SHN_COMMON)
                return Fail("COMMON symbol " + name);
            // An absolute symbol's value is final; in an object file other values are offsets into
            // their section.
            if (symbol.st_shndx == SHN_ABS)
                values.address[i] = symbol.st_value;
            else if (Loaded(symbol.st_shndx))
                values.address[i] = addresses_[symbol.st_shndx] + symbol.st_value;
            else
                continue;  // in a section that is not loaded; refused if used
            values.resolved[i] = true;
            // Section symbols stay out of the map but can still be relocated against. If a name
            // occurs twice, the later symbol replaces the earlier one.
            if (!name.empty() && ELF64_ST_TYPE(symbol.st_info) != STT_SECTION)
                image_.symbols[name] = values.address[i];
        }
        return true;
    }

    bool Relocate()
    {
        for (size_t i = 0; i < sections_.size(); i++) {
            const Elf64_Shdr &section = sections_[i];
            // REL entries keep the addend in the bytes to be patched, while the code below takes
            // it from the entry.
            if (section.sh_type == SHT_REL)
                return Fail("REL relocations are not applied, only RELA");
            // Relocations for sections that were not mapped, such as debug data, are skipped
            // because there is no memory to patch.
            if (section.sh_type == SHT_RELA && Loaded(section.sh_info) && !RelocateSection(section))
                return false;
        }
        return true;
    }

    bool RelocateSection(const Elf64_Shdr &relocations)
    {
        // sh_link is the section number of the symbol table, the same key ResolveSymbolTable
        // stored it under. The caller has already checked sh_info through Loaded.
        auto table = symbol_values_.find(relocations.sh_link);
        if (table == symbol_values_.end())
            return Fail("relocations without a symbol table");
        const Elf64_Shdr &target = sections_[relocations.sh_info];
        size_t count = relocations.sh_size / sizeof(Elf64_Rela);
        for (size_t i = 0; i < count; i++) {
            Elf64_Rela entry;
            if (!ReadAt(file_, relocations.sh_offset + i * sizeof(Elf64_Rela), entry))
                return Fail("relocation outside the file");
            uint32_t type = ELF64_R_TYPE(entry.r_info);
            uint32_t symbol = ELF64_R_SYM(entry.r_info);
            int width = RelocationWidth(type);
            if (width == 0)
                return Fail("unknown relocation type " + std::to_string(type));
            // The whole field must lie inside the section: a 4-byte field in 10 bytes may start at
            // 6 at the latest.
            if (entry.r_offset > target.sh_size || target.sh_size - entry.r_offset < uint64_t(width))
                return Fail("relocation outside its section");
            const SymbolValues &values = table->second;
            if (symbol >= values.resolved.size() || !values.resolved[symbol])
                return Fail("relocation against a symbol that is not loaded");
            uint8_t *place = reinterpret_cast<uint8_t *>(addresses_[relocations.sh_info] + entry.r_offset);
            // ApplyRelocation receives error_ itself, so a failure there returns without going
            // through Fail.
            if (!ApplyRelocation(type, place, values.address[symbol], entry.r_addend, error_))
                return false;
        }
        return true;
    }

    // The file, image and error belong to the caller and must outlive the loader.
    const std::vector<uint8_t> &file_;
    LoadedImage &image_;
    std::string &error_;
    const Placement placement_;
    Elf64_Ehdr header_{};
    std::vector<Elf64_Shdr> sections_;
    std::vector<uintptr_t> addresses_;  // contents of each loaded section
    // The two vectors share the symbol's index. A separate flag is needed because 0 can be a
    // proper address, as for an absolute symbol.
    struct SymbolValues {
        std::vector<uintptr_t> address;
        std::vector<bool> resolved;
    };
    // Keyed by the symbol table's section number.
    std::map<size_t, SymbolValues> symbol_values_;
    // Head of the list, owned by the loader until Load returns it.
    SegList first_ = 0;
    bool code_seen_ = false;
};

}  // namespace

SegList LoadElfObject(const std::vector<uint8_t> &file, LoadedImage &image, std::string &error,
                      Placement placement)
{
    return ObjectLoader(file, image, error, placement).Load();
}

void UnloadSegments(SegList segments)
{
    while (segments) {
        void *segment = reinterpret_cast<void *>(SegmentStart(segments));
        // Size and next link are read first because both lie in the memory about to be unmapped.
        uint32_t size = SegmentSize(segments);
        segments = NextSegment(segments);
        UnmapSegmentMemory(segment, size);
    }
}

SegList NextSegment(SegList segments)
{
    SegList next;
    // Copied bytewise because the link lies 4 bytes into its segment, off its natural alignment.
    std::memcpy(&next, reinterpret_cast<const void *>(segments), 8);
    return next;
}

// A null list has no start, so callers must test for 0 first.
uintptr_t SegmentStart(SegList segments)
{
    return segments - SIZE_WORD;
}

uint32_t SegmentSize(SegList segments)
{
    uint32_t size;
    std::memcpy(&size, reinterpret_cast<const void *>(SegmentStart(segments)), SIZE_WORD);
    return size;
}
