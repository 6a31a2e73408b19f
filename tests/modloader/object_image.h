// A relocatable object's bytes with typed access to its records, so tests
// can load a fixture as it is or corrupt one field of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "elf32.h"

namespace modloader_test {

using namespace modloader;

class ObjectImage {
 public:
  // Reads MODLOADER_FIXTURE_DIR/<name>.o; fails the test when it is missing.
  static ObjectImage Fixture(const std::string& name);

  std::vector<uint8_t> bytes;

  template <typename Record>
  Record Get(uint64_t offset) const {
    Record record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    return record;
  }
  template <typename Record>
  void Put(uint64_t offset, const Record& record) {
    std::memcpy(bytes.data() + offset, &record, sizeof record);
  }

  Elf32_Ehdr Header() const { return Get<Elf32_Ehdr>(0); }
  size_t SectionCount() const { return Header().e_shnum; }
  Elf32_Shdr Section(size_t index) const;
  std::string SectionName(size_t index) const;
  size_t FindSection(const std::string& name) const;  // fails the test when absent
  size_t FindSymbol(const std::string& name) const;   // index in .symtab

  template <typename Edit>
  void EditHeader(Edit edit) {
    Elf32_Ehdr header = Header();
    edit(header);
    Put(0, header);
  }
  template <typename Edit>
  void EditSection(const std::string& name, Edit edit) {
    const uint64_t offset = SectionOffset(FindSection(name));
    Elf32_Shdr section = Get<Elf32_Shdr>(offset);
    edit(section);
    Put(offset, section);
  }
  template <typename Edit>
  void EditSymbol(const std::string& name, Edit edit) {
    const uint64_t offset = Section(FindSection(".symtab")).sh_offset + FindSymbol(name) * sizeof(Elf32_Sym);
    Elf32_Sym symbol = Get<Elf32_Sym>(offset);
    edit(symbol);
    Put(offset, symbol);
  }
  template <typename Edit>
  void EditFirstRelocation(const std::string& rel_section, Edit edit) {
    const uint64_t offset = Section(FindSection(rel_section)).sh_offset;
    Elf32_Rel rel = Get<Elf32_Rel>(offset);
    edit(rel);
    Put(offset, rel);
  }

 private:
  uint64_t SectionOffset(size_t index) const { return Header().e_shoff + index * sizeof(Elf32_Shdr); }
};

}  // namespace modloader_test
