// Images the loader must refuse: each case corrupts one field of a valid
// object (or is an object the platform would not load) and names a phrase
// the error has to contain.
#include <gtest/gtest.h>

#include <functional>

#include "elf_module.h"
#include "object_image.h"

namespace modloader_test {
namespace {

// One row of the refusal table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores. corrupt edits a freshly read image, and expected_error
// need only occur somewhere in the loader's message.
struct RefusalCase {
  const char* name;
  std::function<void(ObjectImage&)> corrupt;
  const char* expected_error;
};

// GoogleTest finds this function by argument lookup and prints the row's name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

// Makes symbol an absolute one at value and stores addend in place of its
// first relocation in .text.
void RelocateAgainstAbsolute(ObjectImage& o, const char* symbol, uint32_t value, int32_t addend) {
  // Relocations name their symbol by its index in .symtab, so the index is what the search below
  // compares.
  const size_t index = o.FindSymbol(symbol);
  o.EditSymbol(symbol, [&](Elf32_Sym& s) {
    // An absolute symbol's value does not depend on where a section is loaded, so the test knows
    // the sum of value and addend in advance. For example, 0xfffffff0 + 0x20 is 0x100000010, which
    // no longer fits in 32 bits.
    s.st_shndx = SHN_ABS;
    s.st_value = value;
  });
  const Elf32_Shdr rel_text = o.Section(o.FindSection(".rel.text"));
  for (uint64_t at = rel_text.sh_offset; at < rel_text.sh_offset + rel_text.sh_size; at += sizeof(Elf32_Rel)) {
    const Elf32_Rel rel = o.Get<Elf32_Rel>(at);
    if (ELF32_R_SYM(rel.r_info) == index) {
      // Elf32_Rel has no addend field: the addend is the four bytes already at the place to be
      // relocated. It therefore goes into the contents of .text, at r_offset from the start of the
      // section. The type of addend decides how many bytes Put writes, so it must stay 32 bits
      // wide.
      o.Put(o.Section(o.FindSection(".text")).sh_offset + rel.r_offset, addend);
      return;
    }
  }
  // Without a relocation the addend would have no place to go and the case would test something
  // else, so this is reported as a failure.
  ADD_FAILURE() << "no relocation against " << symbol;
}

// Each row should break one thing only, so that the phrase tells which check refused the image.
// Where several rows share a phrase, they reach the same kind of refusal by different values, such
// as a result above the address space and one below zero.
const RefusalCase kRefusals[] = {
    {"Truncated", [](ObjectImage& o) { o.bytes.resize(40); }, "too small"},
    {"BadMagic", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_ident[1] = 'X'; }); }, "bad magic"},
    {"Class64", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_ident[EI_CLASS] = 2; }); },
     "ELF class"},
    {"BigEndian", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_ident[EI_DATA] = 2; }); },
     "data encoding"},
    {"MachineX86_64", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_machine = 62; }); },
     "wrong machine"},
    {"Executable", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_type = 2; }); }, "ET_REL"},
    {"SectionHeaderSize", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_shentsize = 32; }); },
     "section header size"},
    {"SectionTablePastFile",
     [](ObjectImage& o) { o.EditHeader([&](Elf32_Ehdr& h) { h.e_shoff = o.bytes.size() - 8; }); },
     "section header table"},
    {"SectionCountPastFile", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_shnum = 0xffff; }); },
     "section header table"},
    {"NoSections", [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_shnum = 0; }); },
     "no section header table"},
    {"NameTableIndexPastTable",
     [](ObjectImage& o) { o.EditHeader([](Elf32_Ehdr& h) { h.e_shstrndx = h.e_shnum; }); },
     "section name table index"},
    {"NameTableNotStrings",
     [](ObjectImage& o) {
       // .text is a real section, so the index is within the table and only the section's type can
       // give it away.
       const auto text = static_cast<Elf32_Half>(o.FindSection(".text"));
       o.EditHeader([&](Elf32_Ehdr& h) { h.e_shstrndx = text; });
     },
     "section name table index"},
    {"SectionNameOutsideTable", [](ObjectImage& o) { o.EditSection(".text", [](Elf32_Shdr& s) { s.sh_name = 0xfff0; }); },
     "outside the section name table"},
    {"SectionPastFile",
     [](ObjectImage& o) { o.EditSection(".text", [&](Elf32_Shdr& s) { s.sh_offset = o.bytes.size(); }); },
     "outside the file"},
    {"SectionSizePastFile",
     [](ObjectImage& o) { o.EditSection(".data", [](Elf32_Shdr& s) { s.sh_size = 0xfffffff0; }); },
     "outside the file"},
    {"SymbolTablePastFile",
     [](ObjectImage& o) { o.EditSection(".symtab", [](Elf32_Shdr& s) { s.sh_offset = 0xffffff00; }); },
     "outside the file"},
    {"SymbolEntrySize", [](ObjectImage& o) { o.EditSection(".symtab", [](Elf32_Shdr& s) { s.sh_entsize = 12; }); },
     "entry size"},
    {"SymbolTableLinksToCode",
     [](ObjectImage& o) {
       // The link leads to an existing section that holds code, so a check of the index range
       // alone would accept it.
       const auto text = static_cast<Elf32_Word>(o.FindSection(".text"));
       o.EditSection(".symtab", [&](Elf32_Shdr& s) { s.sh_link = text; });
     },
     "not a string table"},
    {"SymbolNameOutsideStrings", [](ObjectImage& o) { o.EditSymbol("scale", [](Elf32_Sym& s) { s.st_name = 0x7fffffff; }); },
     "outside the string table"},
    {"SymbolSectionPastTable", [](ObjectImage& o) { o.EditSymbol("scale", [](Elf32_Sym& s) { s.st_shndx = 200; }); },
     "past the"},
    {"SymbolValueOutsideSection", [](ObjectImage& o) { o.EditSymbol("counter", [](Elf32_Sym& s) { s.st_value = 0x1000; }); },
     "outside section"},
    {"UndefinedGlobal", [](ObjectImage& o) { o.EditSymbol("greet", [](Elf32_Sym& s) { s.st_shndx = SHN_UNDEF; }); },
     "undefined symbol"},
    {"CommonSymbol", [](ObjectImage& o) { o.EditSymbol("counter", [](Elf32_Sym& s) { s.st_shndx = SHN_COMMON; }); },
     "COMMON symbol"},
    {"RelocationPastSectionEnd",
     [](ObjectImage& o) {
       // The four-byte field starts two bytes before the end of the section: its offset is inside,
       // but its last two bytes are not. A check of the offset alone would let it pass.
       const Elf32_Word size = o.Section(o.FindSection(".text")).sh_size;
       o.EditFirstRelocation(".rel.text", [&](Elf32_Rel& r) { r.r_offset = size - 2; });
     },
     "lies outside section"},
    {"RelocationSymbolIndexTooBig",
     [](ObjectImage& o) {
       // 0xffffff is the largest index that the 24 symbol bits of r_info can hold. The type is a
       // supported one, so the index alone is at fault.
       o.EditFirstRelocation(".rel.text", [](Elf32_Rel& r) { r.r_info = ELF32_R_INFO(0xffffff, R_386_32); });
     },
     "symbol index"},
    {"UnknownRelocationType",
     [](ObjectImage& o) {
       // The symbol index is kept, so the entry still names an existing symbol and only its type
       // is refused.
       o.EditFirstRelocation(".rel.text", [](Elf32_Rel& r) { r.r_info = ELF32_R_INFO(ELF32_R_SYM(r.r_info), 3); });
     },
     "unsupported relocation type 3"},
    {"RelocationTargetMissing", [](ObjectImage& o) { o.EditSection(".rel.text", [](Elf32_Shdr& s) { s.sh_info = 0xff; }); },
     "does not exist"},
    {"RelocationLinkNotSymbols",
     [](ObjectImage& o) {
       // .strtab exists, but it holds names and not symbols.
       const auto strtab = static_cast<Elf32_Word>(o.FindSection(".strtab"));
       o.EditSection(".rel.text", [&](Elf32_Shdr& s) { s.sh_link = strtab; });
     },
     "not the symbol table"},
    {"AbsoluteResultPastAddressSpace",
     [](ObjectImage& o) { RelocateAgainstAbsolute(o, "counter", 0xfffffff0, 0x20); },
     "outside the 32-bit address space"},
    {"AbsoluteResultBelowZero", [](ObjectImage& o) { RelocateAgainstAbsolute(o, "counter", 0x10, -0x20); },
     "outside the 32-bit address space"},
    {"PcRelativeTargetPastAddressSpace",
     [](ObjectImage& o) { RelocateAgainstAbsolute(o, "scale", 0xfffffff0, 0x20); },
     "outside the 32-bit address space"},
    {"RelocationEntrySize", [](ObjectImage& o) { o.EditSection(".rel.text", [](Elf32_Shdr& s) { s.sh_size -= 3; }); },
     "whole entries"},
};

class RefusedImage : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedImage, IsRefusedWithAClearError) {
  ObjectImage image = ObjectImage::Fixture("sample");
  // The image is read anew for each row, so no corruption carries over into the next case.
  GetParam().corrupt(image);
  std::string error;
  EXPECT_EQ(Module::Load(image.bytes, &error), nullptr);
  // Refusal alone is not enough: an image turned down for another reason lacks the phrase and
  // fails here.
  EXPECT_NE(error.find(GetParam().expected_error), std::string::npos) << "error: " << error;
}

// The last argument names each test after its row instead of its position, as in
// Corrupt/RefusedImage.IsRefusedWithAClearError/Truncated, so adding a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Corrupt, RefusedImage, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Objects that are well formed but use what the platform loader refuses.
TEST(RefusedObject, UndefinedReferencedSymbol) {
  std::string error;
  EXPECT_EQ(Module::Load(ObjectImage::Fixture("undefined_ref").bytes, &error), nullptr);
  EXPECT_NE(error.find("undefined symbol"), std::string::npos) << error;
  // The quoted name must be in the message too, so that a user can tell which symbol is missing.
  EXPECT_NE(error.find("'external_value'"), std::string::npos) << error;
}

TEST(RefusedObject, CommonSymbol) {
  std::string error;
  // Here the fixture itself brings the COMMON symbol, while the table's case turns a symbol that
  // had a section into one.
  EXPECT_EQ(Module::Load(ObjectImage::Fixture("common_symbol").bytes, &error), nullptr);
  EXPECT_NE(error.find("COMMON symbol"), std::string::npos) << error;
  EXPECT_NE(error.find("'shared_counter'"), std::string::npos) << error;
}

// Targets at the edges of the address space fit, and a call reaches one
// however far away it lies.
TEST(AcceptedObject, RelocationTargetsAtTheEdgesOfTheAddressSpace) {
  ObjectImage image = ObjectImage::Fixture("sample");
  // 0xfffffff0 + 0x0f is 0xffffffff, the highest address that fits.
  RelocateAgainstAbsolute(image, "counter", 0xfffffff0, 0x0f);
  // 0x4 - 4 is 0, the lowest result that fits. The module is only loaded and none of its code is
  // called, as both symbols now have made-up addresses.
  RelocateAgainstAbsolute(image, "scale", 0x4, -4);
  std::string error;
  EXPECT_NE(Module::Load(image.bytes, &error), nullptr) << error;
}

// A relocation may name an undefined local symbol only if nothing uses it;
// here one does, so the loader must still refuse it at relocation time.
TEST(RefusedObject, RelocationAgainstUndefinedLocal) {
  ObjectImage image = ObjectImage::Fixture("undefined_ref");
  // The symbol stays undefined and only its binding and type change, so a check for undefined
  // globals no longer covers it.
  image.EditSymbol("external_value", [](Elf32_Sym& s) { s.st_info = 0; });  // STB_LOCAL, STT_NOTYPE
  std::string error;
  EXPECT_EQ(Module::Load(image.bytes, &error), nullptr);
  // This phrase is longer than the "undefined symbol" expected of the unedited fixture, so it
  // tells the refusal during relocation from others.
  EXPECT_NE(error.find("refers to undefined symbol"), std::string::npos) << error;
}

}  // namespace
}  // namespace modloader_test
