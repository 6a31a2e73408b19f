#include "segment_map.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "error_text.h"

namespace modloader {

namespace {

uint64_t PageSize() { return static_cast<uint64_t>(sysconf(_SC_PAGESIZE)); }

int ProtectionFor(const Elf32_Shdr& section) {
  int protection = PROT_READ;
  if (section.sh_flags & SHF_WRITE) protection |= PROT_WRITE;
  if (section.sh_flags & SHF_EXECINSTR) protection |= PROT_EXEC;
  return protection;
}

bool IsSegment(const Elf32_Shdr& section) {
  return (section.sh_flags & SHF_ALLOC) && section.sh_size != 0;
}

// The platform's loader starts a code hunk whose section asks for an
// alignment of 2 or more with a 5-byte jump (E9 rel32) to the code, which
// follows at the next aligned address: the hunk's first byte is not the code.
constexpr uint64_t kJumpSize = 5;

uint64_t LeadFor(const Elf32_Shdr& section) {
  if (!(section.sh_flags & SHF_EXECINSTR) || section.sh_addralign < 2) return 0;
  return (kJumpSize + section.sh_addralign - 1) / section.sh_addralign * section.sh_addralign;
}

void WriteJump(uint8_t* at, uint64_t lead) {
  const int32_t displacement = static_cast<int32_t>(lead - kJumpSize);
  at[0] = 0xE9;
  std::memcpy(at + 1, &displacement, sizeof(displacement));
}

}  // namespace

SegmentMap::~SegmentMap() {
  for (size_t i = 0; i < segments_.size(); ++i) munmap(mapped_starts_[i], mapped_lengths_[i]);
}

bool SegmentMap::Map(const ImageReader& image, const SectionTable& sections, std::string* error) {
  base_by_section_.assign(sections.size(), nullptr);
  for (size_t i = 1; i < sections.size(); ++i) {
    if (IsSegment(sections[i]) && !MapSection(image, sections, i, error)) return false;
  }
  return true;
}

// Mappings are page aligned, which satisfies any alignment up to a page; a
// code section sits after the hunk's jump.
bool SegmentMap::MapSection(const ImageReader& image, const SectionTable& sections, size_t index,
                            std::string* error) {
  const Elf32_Shdr& section = sections[index];
  const uint64_t page = PageSize();
  if (section.sh_addralign > page) {
    return Fail(error, sections.Describe(index) + " asks for alignment " + Hex(section.sh_addralign) +
                           ", more than a page");
  }
  const uint64_t lead = LeadFor(section);
  const uint64_t length = (uint64_t{section.sh_size} + lead + page - 1) / page * page;
  if (length > SIZE_MAX) return Fail(error, sections.Describe(index) + " is too large to map");
  void* address = mmap(nullptr, static_cast<size_t>(length), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) {
    return Fail(error, "cannot map " + sections.Describe(index) + " of size " + Hex(section.sh_size) + ": " +
                           std::strerror(errno));
  }
  uint8_t* base = static_cast<uint8_t*>(address) + lead;
  if (lead != 0) WriteJump(static_cast<uint8_t*>(address), lead);
  // Anonymous memory is already zero, which is all a NOBITS section needs.
  if (section.sh_type != SHT_NOBITS) std::memcpy(base, image.At(section.sh_offset), section.sh_size);
  base_by_section_[index] = base;
  segments_.push_back({base, section.sh_size});
  mapped_starts_.push_back(address);
  mapped_lengths_.push_back(static_cast<size_t>(length));
  protections_.push_back(ProtectionFor(section));
  return true;
}

bool SegmentMap::Protect(std::string* error) {
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (mprotect(mapped_starts_[i], mapped_lengths_[i], protections_[i]) != 0) {
      return Fail(error, "cannot set the access of segment " + std::to_string(i) + ": " + std::strerror(errno));
    }
  }
  return true;
}

uint8_t* SegmentMap::Base(size_t section) const {
  return section < base_by_section_.size() ? base_by_section_[section] : nullptr;
}

}  // namespace modloader
