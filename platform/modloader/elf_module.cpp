/*
 * Builds a Module from an ELF image in memory or in a file read with C stdio. Load runs the
 * parsing, mapping and relocation steps in sequence and gathers the exported addresses; the Module
 * then owns the mapped segments those addresses point into. Each failure gives null and a message
 * through error, which must not be null.
 */
#include "elf_module.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "elf_header.h"
#include "image_reader.h"
#include "relocation.h"
#include "section_table.h"
#include "segment_map.h"
#include "symbol_address.h"
#include "symbol_table.h"

namespace modloader {

// The loaded code shares this process's address space, and its addresses are kept in 32 bits.
static_assert(sizeof(void*) == 4, "the module loader places i386 code and must run in a 32-bit process");

namespace {

// Weak symbols count as exported just like global ones; local and nameless ones do not.
bool IsExported(const SymbolEntry& symbol) {
  return (symbol.binding == STB_GLOBAL || symbol.binding == STB_WEAK) && !symbol.name.empty();
}

std::unordered_map<std::string, void*> ExportedSymbols(const SymbolTable& symbols, const SegmentMap& segments) {
  std::unordered_map<std::string, void*> exported;
  for (const SymbolEntry& symbol : symbols.entries) {
    uint32_t address;
    if (IsExported(symbol) && SymbolAddress(symbol, segments, &address)) {
      // With duplicate names the earlier symbol table entry wins, whatever its binding.
      exported.emplace(symbol.name, reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
    }
  }
  return exported;
}

// Appends the file to *bytes, so the caller passes an empty vector. An empty file succeeds here
// and is left for Load to reject; after a read error the part already read stays in *bytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = "cannot open module file '" + path + "': " + std::strerror(errno);
    return false;
  }
  uint8_t buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + count);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may overwrite errno.
  const int read_errno = errno;
  std::fclose(file);
  if (failed) *error = "cannot read module file '" + path + "': " + std::strerror(read_errno);
  return !failed;
}

}  // namespace

// The map holds plain pointers into the segments, so both are kept together for the life of the
// Module.
Module::Module(std::unique_ptr<SegmentMap> segments, std::unordered_map<std::string, void*> symbols)
    : segments_(std::move(segments)), symbols_(std::move(symbols)) {}

Module::~Module() = default;

std::unique_ptr<Module> Module::Load(const std::vector<uint8_t>& image, std::string* error) {
  const ImageReader reader(image);
  Elf32_Ehdr header;
  SectionTable sections;
  SymbolTable symbols;
  auto segments = std::make_unique<SegmentMap>();
  // Evaluated left to right up to the first failure. Symbols need the section table, relocations
  // need symbols and mapped segments, and Protect comes after the relocations have been written.
  if (!ReadElfHeader(reader, &header, error) || !ReadSectionTable(reader, header, &sections, error) ||
      !ReadSymbolTable(reader, sections, &symbols, error) || !segments->Map(reader, sections, error) ||
      !ApplyRelocations(reader, sections, symbols, *segments, error) || !segments->Protect(error)) {
    return nullptr;
  }
  auto exported = ExportedSymbols(symbols, *segments);
  // The constructor is private, so make_unique cannot be used here.
  return std::unique_ptr<Module>(new Module(std::move(segments), std::move(exported)));
}

std::unique_ptr<Module> Module::LoadFile(const std::string& path, std::string* error) {
  std::vector<uint8_t> image;
  if (!ReadWholeFile(path, &image, error)) return nullptr;
  auto module = Load(image, error);
  // Only errors from Load get this prefix; ReadWholeFile already names the path in its own.
  if (!module) *error = path + ": " + *error;
  return module;
}

// The address is usable only while this Module exists, since its destructor unmaps the segments.
void* Module::Symbol(const std::string& name) const {
  auto found = symbols_.find(name);
  return found == symbols_.end() ? nullptr : found->second;
}

const std::vector<Module::Segment>& Module::segments() const { return segments_->segments(); }

}  // namespace modloader
