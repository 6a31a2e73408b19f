/*
 * Loads ELF objects from the test helpers into this process and checks the addresses, bytes and
 * symbols that result, or the reason given for a refusal. The expected segments come from the
 * object's own section headers, so the layout test compares the loader with the file and not with
 * fixed sizes. The refusal cases each edit a new object and look for a piece of the error text. A
 * load gives 0 on failure; a list that was loaded is unloaded after the checks that read its
 * memory.
 */
#include "elf_loader.h"
#include "test_objects.h"

#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

struct AllocatedSection {
    uint64_t size;
};

// Keeps the order of the section header table, and the layout test relies on it: the segment at
// position n is compared with entry n of this list.
std::vector<AllocatedSection> AllocatedSections(const std::vector<uint8_t> &object)
{
    Elf64_Ehdr header;
    std::memcpy(&header, object.data(), sizeof(header));
    std::vector<AllocatedSection> sections;
    for (unsigned i = 0; i < header.e_shnum; i++) {
        Elf64_Shdr section;
        // Copied out because the byte vector promises no alignment for a header at e_shoff.
        std::memcpy(&section, object.data() + header.e_shoff + i * sizeof(section), sizeof(section));
        // An empty section gets no entry, so the loader must make no segment for it either.
        if ((section.sh_flags & SHF_ALLOC) && section.sh_size != 0)
            sections.push_back({section.sh_size});
    }
    return sections;
}

const uint64_t GiB = uint64_t(1) << 30;

uint64_t Distance(uint64_t a, uint64_t b)
{
    // The addresses are unsigned, so the smaller must be taken from the larger: 3 - 5 would wrap
    // to a huge distance and pass the check.
    return a > b ? a - b : b - a;
}

// As the platform lays a program out: packed segment headers, so the links
// lie 4 bytes off an 8-byte boundary, and the entry a jump to the code.
TEST(ElfLoader, LoadsOneSegmentPerAllocatedSectionAbove4GiBFarApart)
{
    std::vector<uint8_t> object = SeglatchObject();
    std::vector<AllocatedSection> expected = AllocatedSections(object);
    LoadedImage image, other_image;
    std::string error;
    SegList segments = LoadElfObject(object, image, error);
    ASSERT_NE(segments, 0u) << error;
    // A second load of the same object stays live, so that segments of different loads are
    // compared with each other too.
    SegList other = LoadElfObject(object, other_image, error);
    ASSERT_NE(other, 0u) << error;

    std::vector<uint64_t> placed;
    for (SegList link = other; link; link = NextSegment(link))
        placed.push_back(link);
    size_t count = 0;
    for (SegList link = segments; link; link = NextSegment(link), count++) {
        // Stops the test before expected[count] would be read past its end.
        ASSERT_LT(count, expected.size());
        EXPECT_GT(link, 4 * GiB);
        EXPECT_EQ(link % 8, 4u) << "segment " << count;
        for (uint64_t earlier : placed)
            EXPECT_GT(Distance(link, earlier), 2 * GiB) << "segment " << count;
        placed.push_back(link);
        uint32_t size;
        // The size word is the 4 bytes just before the link. A section of 100 bytes needs a value
        // of at least 112 there.
        std::memcpy(&size, reinterpret_cast<const void *>(link - 4), 4);
        EXPECT_GE(size, 12 + expected[count].size) << "size word";
    }
    EXPECT_EQ(count, expected.size());

    uintptr_t code = image.symbols.at("SeglatchEntry");
    EXPECT_EQ(code % 16, 0u) << "code keeps its alignment after the jump";
    // Two opcode bytes, eight bytes for the address and three for the jump make 13; the zeros at
    // index 2 to 9 are filled with the address of SeglatchEntry.
    uint8_t jump[13] = {0x49, 0xBB, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 0xFF, 0xE3};
    std::memcpy(jump + 2, &code, 8);
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const void *>(ProgramEntryAddress(segments)), jump, 13))
        << "the entry is movabs $SeglatchEntry,%r11; jmp *%r11";
    const char *version = reinterpret_cast<const char *>(image.symbols.at("seglatch_version_string"));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(version).rfind("$VER: Seglatch ", 0), 0u) << "read-only data copied in place";
    UnloadSegments(segments);
    UnloadSegments(other);
}

// 32-bit absolute addresses resolve below 2 GiB only; placed high, the
// object is refused rather than loaded with truncated addresses.
TEST(ElfLoader, Absolute32BitRelocationsLoadOnlyLow)
{
    std::vector<uint8_t> object = Absolute32Object();
    LoadedImage image;
    std::string error;
    SegList low = LoadElfObject(object, image, error, Placement::Low);
    ASSERT_NE(low, 0u) << error;
    EXPECT_LT(image.symbols.at("Entry"), 2 * GiB);
    UnloadSegments(low);

    // The same object just loaded low, so only the placement can be the cause of this refusal.
    EXPECT_EQ(LoadElfObject(object, image, error, Placement::High), 0u);
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_NE(error.find("R_X86_64_32"), std::string::npos) << error;
}

// The edit is a plain function pointer, which the lambdas in the table can become only as long as
// they capture nothing.
struct Refusal {
    const char *what;
    void (*edit)(std::vector<uint8_t> &);
    const char *error;
};

// Setting the byte at EI_NIDENT changes the low byte of e_type, the field right after the 16
// identification bytes. R_X86_64_GOTPCREL has the value 9, hence the number in the expected text.
const Refusal REFUSALS[] = {
    {"undefined symbol", [](std::vector<uint8_t> &o) { SetSymbolSection(o, "vortan_record", SHN_UNDEF); },
     "undefined symbol vortan_record"},
    {"COMMON symbol", [](std::vector<uint8_t> &o) { SetSymbolSection(o, "vortan_record", SHN_COMMON); },
     "COMMON symbol vortan_record"},
    {"unknown relocation", [](std::vector<uint8_t> &o) { SetFirstRelocationType(o, R_X86_64_GOTPCREL); },
     "unknown relocation type 9"},
    {"executable instead of object", [](std::vector<uint8_t> &o) { o[EI_NIDENT] = ET_EXEC; },
     "not an x86-64 relocatable object"},
    {"32-bit class", [](std::vector<uint8_t> &o) { o[EI_CLASS] = ELFCLASS32; }, "not a 64-bit"},
    {"no ELF", [](std::vector<uint8_t> &o) { o.assign(100, 'x'); }, "not an ELF file"},
};

class ElfLoaderRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ElfLoaderRefuses, WithAReason)
{
    std::vector<uint8_t> object = VortanObject();
    GetParam().edit(object);
    LoadedImage image;
    std::string error;
    EXPECT_EQ(LoadElfObject(object, image, error), 0u);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Objects, ElfLoaderRefuses, ::testing::ValuesIn(REFUSALS),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "32-bit class" becomes "32_bit_class".
                             std::string name = info.param.what;
                             for (char &c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
