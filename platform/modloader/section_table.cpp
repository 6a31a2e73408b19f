/*
 * Loads the section headers and their names from the image and validates them for the stages that
 * follow. ReadSectionTable runs three steps in a fixed order: copy the headers, check that each
 * section's contents lie in the file, then read the names. The last step reads through the name
 * section's offset and size, so it depends on the check before it.
 */
#include "section_table.h"

#include "error_text.h"
#include "string_table.h"

namespace modloader {

namespace {

// A NOBITS section has a size but no bytes in the file, so its offset and size must not be held
// against the file's length.
bool HasFileContents(const Elf32_Shdr& section) {
  return section.sh_type != SHT_NULL && section.sh_type != SHT_NOBITS;
}

bool ReadHeaders(const ImageReader& image, const Elf32_Ehdr& header, SectionTable* table,
                 std::string* error) {
  if (header.e_shentsize != sizeof(Elf32_Shdr)) {
    return Fail(error, "section header size " + std::to_string(header.e_shentsize) + ", expected " +
                           std::to_string(sizeof(Elf32_Shdr)));
  }
  if (header.e_shnum == 0) return Fail(error, "image has no section header table");
  const uint64_t table_size = uint64_t{header.e_shnum} * sizeof(Elf32_Shdr);
  // Checked before the resize and the reads below. Ten headers of 40 bytes at offset 0x200 need a
  // file of at least 512 + 400 = 912 bytes.
  if (!image.Contains(header.e_shoff, table_size)) {
    return Fail(error, "section header table at " + Hex(header.e_shoff) + " with " +
                           std::to_string(header.e_shnum) + " entries lies outside the file (" +
                           std::to_string(image.size()) + " bytes)");
  }
  table->headers.resize(header.e_shnum);
  for (size_t i = 0; i < table->headers.size(); ++i) {
    image.Read(header.e_shoff + i * sizeof(Elf32_Shdr), &table->headers[i]);
  }
  return true;
}

bool CheckContentsInFile(const ImageReader& image, const SectionTable& table, std::string* error) {
  for (size_t i = 1; i < table.size(); ++i) {
    const Elf32_Shdr& section = table[i];
    if (HasFileContents(section) && !image.Contains(section.sh_offset, section.sh_size)) {
      // Names are not read yet, so the message gives the bare number instead of using Describe.
      return Fail(error, "section " + std::to_string(i) + " at " + Hex(section.sh_offset) + " of size " +
                             Hex(section.sh_size) + " lies outside the file (" +
                             std::to_string(image.size()) + " bytes)");
    }
  }
  return true;
}

bool ReadNames(const ImageReader& image, const Elf32_Ehdr& header, SectionTable* table,
               std::string* error) {
  // Sized before the early return, so names has one entry per header even when the image carries
  // none.
  table->names.assign(table->size(), std::string());
  if (header.e_shstrndx == SHN_UNDEF) return true;  // the image carries no section names
  // The type test also rules out NOBITS, so the table's bytes are known to lie in the image, as
  // StringTable requires.
  if (header.e_shstrndx >= table->size() || (*table)[header.e_shstrndx].sh_type != SHT_STRTAB) {
    return Fail(error, "section name table index " + std::to_string(header.e_shstrndx) +
                           " does not name a string table");
  }
  const StringTable names(image, (*table)[header.e_shstrndx]);
  for (size_t i = 1; i < table->size(); ++i) {
    if (!names.Lookup((*table)[i].sh_name, &table->names[i])) {
      return Fail(error, "name offset " + Hex((*table)[i].sh_name) + " of section " + std::to_string(i) +
                             " lies outside the section name table");
    }
  }
  return true;
}

}  // namespace

std::string SectionTable::Describe(size_t index) const {
  std::string text = "section " + std::to_string(index);
  // Also works before the names are read, or for an index past the table: the text is then just
  // the number.
  if (index < names.size() && !names[index].empty()) text += " (" + names[index] + ")";
  return text;
}

bool ReadSectionTable(const ImageReader& image, const Elf32_Ehdr& header, SectionTable* table,
                      std::string* error) {
  return ReadHeaders(image, header, table, error) && CheckContentsInFile(image, *table, error) &&
         ReadNames(image, header, table, error);
}

}  // namespace modloader
