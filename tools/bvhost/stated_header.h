// What a file's FLIC header states, read apart from the plug-in: the fields
// the plug-in reads from bytes 4 to 19, and how many bytes the file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvhost {

struct StatedHeader {
  std::vector<uint8_t> bytes;  // the first up to 128 bytes
  uint64_t fileSize = 0;
  uint32_t magic = 0, frames = 0, width = 0, height = 0;

  // Reads at most 128 bytes; fields the file does not hold whole stay 0.
  static StatedHeader Read(const std::string& path);
  // Whether the file holds every field the plug-in reads (through byte 19).
  bool fieldsWhole() const { return bytes.size() >= kFieldsEnd; }

  static constexpr size_t kSize = 128;
  static constexpr size_t kFieldsEnd = 20;
};

}  // namespace bvhost
