/*
 * Loads a fixture and finds its sections and symbols by name. Every lookup reads the headers from
 * the bytes again, so it sees earlier edits: once a test has damaged the name table or its index,
 * later lookups by name go through the damaged data.
 */
#include "object_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace modloader_test {

ObjectImage ObjectImage::Fixture(const std::string& name) {
  const std::string path = std::string(MODLOADER_FIXTURE_DIR) + "/" + name + ".o";
  std::ifstream file(path, std::ios::binary);
  // A missing file is recorded as a failure, but the function still returns an image, with no
  // bytes.
  EXPECT_TRUE(file) << "missing fixture " << path;
  ObjectImage image;
  image.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return image;
}

Elf32_Shdr ObjectImage::Section(size_t index) const { return Get<Elf32_Shdr>(SectionOffset(index)); }

std::string ObjectImage::SectionName(size_t index) const {
  const Elf32_Shdr names = Section(Header().e_shstrndx);
  return reinterpret_cast<const char*>(bytes.data() + names.sh_offset + Section(index).sh_name);
}

size_t ObjectImage::FindSection(const std::string& name) const {
  for (size_t i = 1; i < SectionCount(); ++i) {
    if (SectionName(i) == name) return i;
  }
  ADD_FAILURE() << "fixture has no section " << name;
  // Index 0 is the reserved null section, so a caller that carries on edits the wrong record in a
  // test that has already failed.
  return 0;
}

size_t ObjectImage::FindSymbol(const std::string& name) const {
  const Elf32_Shdr symtab = Section(FindSection(".symtab"));
  const Elf32_Shdr strtab = Section(symtab.sh_link);
  // Symbol 0 is the reserved null entry; the first match wins.
  for (size_t i = 1; i < symtab.sh_size / sizeof(Elf32_Sym); ++i) {
    const auto symbol = Get<Elf32_Sym>(symtab.sh_offset + i * sizeof(Elf32_Sym));
    if (name == reinterpret_cast<const char*>(bytes.data() + strtab.sh_offset + symbol.st_name)) return i;
  }
  ADD_FAILURE() << "fixture has no symbol " << name;
  return 0;
}

}  // namespace modloader_test
