// The section header table with every section's name, checked so that
// later stages can rely on it: each section with contents lies inside the
// image and each name lies inside the section name table.
#pragma once

#include <string>
#include <vector>

#include "elf32.h"
#include "image_reader.h"

namespace modloader {

struct SectionTable {
  std::vector<Elf32_Shdr> headers;
  std::vector<std::string> names;

  size_t size() const { return headers.size(); }
  const Elf32_Shdr& operator[](size_t index) const { return headers[index]; }
  // "section 3 (.text)", for error messages.
  std::string Describe(size_t index) const;
};

bool ReadSectionTable(const ImageReader& image, const Elf32_Ehdr& header, SectionTable* table,
                      std::string* error);

}  // namespace modloader
