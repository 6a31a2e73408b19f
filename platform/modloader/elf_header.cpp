/*
 * Fills the caller's header from offset 0 of the image and checks it field by field, stopping at
 * the first mismatch with a message. The single-byte identification fields come first, because the
 * wider fields can only be interpreted once class and byte order are known. After a false result
 * *header may hold rejected values.
 */
#include "elf_header.h"

#include <cstring>

#include "error_text.h"

namespace modloader {

bool ReadElfHeader(const ImageReader& image, Elf32_Ehdr* header, std::string* error) {
  if (!image.Read(0, header)) {
    return Fail(error, "image of " + std::to_string(image.size()) +
                           " bytes is too small for an ELF32 header");
  }
  const uint8_t* ident = header->e_ident;
  if (std::memcmp(ident, ELFMAG, sizeof ELFMAG) != 0) return Fail(error, "not an ELF image (bad magic)");
  if (ident[EI_CLASS] != ELFCLASS32) {
    // The byte is promoted to int, so the message shows a number and not a character.
    return Fail(error, "wrong ELF class " + std::to_string(ident[EI_CLASS]) + ", expected ELFCLASS32");
  }
  if (ident[EI_DATA] != ELFDATA2LSB) {
    return Fail(error, "wrong data encoding " + std::to_string(ident[EI_DATA]) +
                           ", expected little-endian (ELFDATA2LSB)");
  }
  // The version is stored twice, as an identification byte and as a 32-bit field; both must be
  // current.
  if (ident[EI_VERSION] != EV_CURRENT || header->e_version != EV_CURRENT) {
    return Fail(error, "unsupported ELF version");
  }
  if (header->e_type != ET_REL) {
    return Fail(error, "wrong object type " + std::to_string(header->e_type) +
                           ", expected a relocatable object (ET_REL)");
  }
  if (header->e_machine != EM_386) {
    return Fail(error, "wrong machine " + std::to_string(header->e_machine) + ", expected i386 (EM_386)");
  }
  return true;
}

}  // namespace modloader
