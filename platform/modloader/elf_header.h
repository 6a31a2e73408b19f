// Reading and checking the ELF file header: only ELF32, little-endian,
// i386, relocatable objects are accepted, as the platform loader does.
#pragma once

#include <string>

#include "elf32.h"
#include "image_reader.h"

namespace modloader {

bool ReadElfHeader(const ImageReader& image, Elf32_Ehdr* header, std::string* error);

}  // namespace modloader
