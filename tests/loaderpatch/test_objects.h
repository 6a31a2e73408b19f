// Files the tests load or route: the built objects and variants of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> ReadHostFile(const std::string &path);
std::vector<uint8_t> SeglatchObject();
std::vector<uint8_t> VortanObject();
// A program built for the small code model, with 32-bit absolute relocations.
std::vector<uint8_t> Absolute32Object();

const uint8_t ELFOSABI_NONE_VALUE = 0;
const uint8_t ELFOSABI_AROS_VALUE = 15;

// A loadable program: the emulator object with the given identification.
std::vector<uint8_t> ProgramFile(uint8_t osabi, uint8_t abi_version);
// Just the identification of a 32-bit ELF file, padded to 64 bytes.
std::vector<uint8_t> Elf32Header(uint8_t osabi, uint8_t abi_version);
std::vector<uint8_t> TextFile(const std::string &text);

// Edits of an object for the loader's refusals.
void SetSymbolSection(std::vector<uint8_t> &object, const std::string &symbol, uint16_t section_index);
void SetFirstRelocationType(std::vector<uint8_t> &object, uint32_t type);
