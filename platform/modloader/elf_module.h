// Loads an ELF32 i386 relocatable object the way the platform's module
// loader does: each allocated section becomes a segment of its own, the
// object's relocations are applied, and symbols are found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace modloader {

class SegmentMap;

class Module {
 public:
  // Loads an ELF32 i386 relocatable image; on failure returns null and sets *error.
  static std::unique_ptr<Module> Load(const std::vector<uint8_t>& image, std::string* error);
  static std::unique_ptr<Module> LoadFile(const std::string& path, std::string* error);  // error names the file when it can't be read
  void* Symbol(const std::string& name) const;  // address of a defined symbol, or null
  struct Segment { void* address; size_t size; };
  const std::vector<Segment>& segments() const;
  ~Module();  // unmaps everything

  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

 private:
  Module(std::unique_ptr<SegmentMap> segments, std::unordered_map<std::string, void*> symbols);

  std::unique_ptr<SegmentMap> segments_;
  std::unordered_map<std::string, void*> symbols_;
};

}  // namespace modloader
