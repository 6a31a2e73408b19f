// The loaded segments: one private anonymous mapping per allocated section
// of non-zero size, in section order; a code section's mapping starts with
// the jump the platform's loader puts there, the section follows it. The mappings are writable until
// Protect() gives each the access its section flags ask for; they are
// unmapped when the map is destroyed.
#pragma once

#include <string>
#include <vector>

#include "elf_module.h"
#include "image_reader.h"
#include "section_table.h"

namespace modloader {

class SegmentMap {
 public:
  SegmentMap() = default;
  ~SegmentMap();
  SegmentMap(const SegmentMap&) = delete;
  SegmentMap& operator=(const SegmentMap&) = delete;

  bool Map(const ImageReader& image, const SectionTable& sections, std::string* error);
  bool Protect(std::string* error);

  // Where a section was loaded, or null when it is not a segment.
  uint8_t* Base(size_t section) const;
  const std::vector<Module::Segment>& segments() const { return segments_; }

 private:
  bool MapSection(const ImageReader& image, const SectionTable& sections, size_t index, std::string* error);

  std::vector<uint8_t*> base_by_section_;
  std::vector<Module::Segment> segments_;  // where each section's contents lie
  std::vector<void*> mapped_starts_;
  std::vector<size_t> mapped_lengths_;
  std::vector<int> protections_;
};

}  // namespace modloader
