// A string table section whose every name lookup is bounded by the
// section: a name must start inside it and end with a NUL inside it.
#pragma once

#include <cstdint>
#include <string>

#include "elf32.h"
#include "image_reader.h"

namespace modloader {

class StringTable {
 public:
  StringTable() = default;
  // The section must already be known to lie inside the image.
  StringTable(const ImageReader& image, const Elf32_Shdr& section)
      : text_(reinterpret_cast<const char*>(image.At(section.sh_offset))), size_(section.sh_size) {}

  bool Lookup(uint32_t offset, std::string* name) const;

 private:
  const char* text_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace modloader
