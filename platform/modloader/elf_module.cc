/*
 * Turns an object image into a runnable Module: parse the header and tables, map the sections,
 * relocate them, then collect the exported names into a map for lookup. LoadFile only reads the
 * bytes through a stream and passes them to Load. Failures come back as null with a message in
 * *error, so error must not be null.
 */
#include "elf_module.h"

#include <fstream>
#include <iterator>

#include "elf_header.h"
#include "image_reader.h"
#include "relocation.h"
#include "section_table.h"
#include "segment_map.h"
#include "symbol_address.h"
#include "symbol_table.h"

namespace modloader {

// Addresses are handled as uint32_t throughout, which holds a pointer only in a 32-bit process.
static_assert(sizeof(void*) == 4, "the module loader places i386 code and must run in a 32-bit process");

namespace {

// Local and unnamed symbols stay out of the lookup map.
bool IsExported(const SymbolEntry& symbol) {
  return (symbol.binding == STB_GLOBAL || symbol.binding == STB_WEAK) && !symbol.name.empty();
}

std::unordered_map<std::string, void*> ExportedSymbols(const SymbolTable& symbols, const SegmentMap& segments) {
  std::unordered_map<std::string, void*> exported;
  for (const SymbolEntry& symbol : symbols.entries) {
    uint32_t address;
    // address is set only when SymbolAddress succeeds; symbols it cannot place are skipped without
    // an error.
    if (IsExported(symbol) && SymbolAddress(symbol, segments, &address)) {
      // emplace keeps the first entry when a name occurs twice.
      exported.emplace(symbol.name, reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
    }
  }
  return exported;
}

}  // namespace

Module::Module(std::unique_ptr<SegmentMap> segments, std::unordered_map<std::string, void*> symbols)
    : segments_(std::move(segments)), symbols_(std::move(symbols)) {}

// Defined here because the header only forward-declares SegmentMap, and unique_ptr needs the full
// type to delete it.
Module::~Module() = default;

std::unique_ptr<Module> Module::Load(const std::vector<uint8_t>& image, std::string* error) {
  const ImageReader reader(image);
  Elf32_Ehdr header;
  SectionTable sections;
  SymbolTable symbols;
  auto segments = std::make_unique<SegmentMap>();
  // The order matters: each step uses results of earlier ones, and relocation needs the mapped
  // addresses. The chain stops at the first failure, whose message stays in *error, and segments
  // is released on return.
  if (!ReadElfHeader(reader, &header, error) || !ReadSectionTable(reader, header, &sections, error) ||
      !ReadSymbolTable(reader, sections, &symbols, error) || !segments->Map(reader, sections, error) ||
      !ApplyRelocations(reader, sections, symbols, *segments, error) || !segments->Protect(error)) {
    return nullptr;
  }
  auto exported = ExportedSymbols(symbols, *segments);
  return std::unique_ptr<Module>(new Module(std::move(segments), std::move(exported)));
}

std::unique_ptr<Module> Module::LoadFile(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open module file '" + path + "'";
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    *error = "cannot read module file '" + path + "'";
    return nullptr;
  }
  auto module = Load(image, error);
  // Puts the path before Load's message, as in "a.o: not an ELF image (bad magic)".
  if (!module) *error = path + ": " + *error;
  return module;
}

void* Module::Symbol(const std::string& name) const {
  auto found = symbols_.find(name);
  return found == symbols_.end() ? nullptr : found->second;
}

const std::vector<Module::Segment>& Module::segments() const { return segments_->segments(); }

}  // namespace modloader
