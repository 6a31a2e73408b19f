#include "elf_loader.h"
#include "test_objects.h"

#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

struct AllocatedSection {
    uint64_t size;
    bool zero_filled;
    uint64_t offset;
};

std::vector<AllocatedSection> AllocatedSections(const std::vector<uint8_t> &object)
{
    Elf64_Ehdr header;
    std::memcpy(&header, object.data(), sizeof(header));
    std::vector<AllocatedSection> sections;
    for (unsigned i = 0; i < header.e_shnum; i++) {
        Elf64_Shdr section;
        std::memcpy(&section, object.data() + header.e_shoff + i * sizeof(section), sizeof(section));
        if ((section.sh_flags & SHF_ALLOC) && section.sh_size != 0)
            sections.push_back({section.sh_size, section.sh_type == SHT_NOBITS, section.sh_offset});
    }
    return sections;
}

TEST(ElfLoader, LoadsOneSegmentPerAllocatedSectionBelow2GiB)
{
    std::vector<uint8_t> object = SeglatchObject();
    std::vector<AllocatedSection> expected = AllocatedSections(object);
    LoadedImage image;
    std::string error;
    SegList segments = LoadElfObject(object, image, error);
    ASSERT_NE(segments, 0u) << error;

    size_t count = 0;
    for (SegList link = segments; link; link = *reinterpret_cast<uint64_t *>(link), count++) {
        ASSERT_LT(count, expected.size());
        const uint8_t *contents = reinterpret_cast<const uint8_t *>(link + 8);
        EXPECT_LT(link + 8 + expected[count].size, uint64_t(1) << 31);
        EXPECT_EQ(*reinterpret_cast<uint64_t *>(link - 8), 16 + expected[count].size) << "size word";
        if (count > 0 && !expected[count].zero_filled) {  // the first holds relocated code
            EXPECT_EQ(0, std::memcmp(contents, object.data() + expected[count].offset, expected[count].size));
        }
    }
    EXPECT_EQ(count, expected.size());
    EXPECT_EQ(image.symbols.at("SeglatchEntry"), ProgramEntryAddress(segments));
    UnloadSegments(segments);
}

struct Refusal {
    const char *what;
    void (*edit)(std::vector<uint8_t> &);
    const char *error;
};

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
                             std::string name = info.param.what;
                             for (char &c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
