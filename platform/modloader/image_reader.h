// Bounded access to the bytes of an image: every read is checked against
// the image's size first, so corrupt offsets can never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace modloader {

class ImageReader {
 public:
  explicit ImageReader(const std::vector<uint8_t>& image) : image_(image) {}

  size_t size() const { return image_.size(); }

  // Offsets and sizes come from the file as 32-bit values (or products of
  // them); 64-bit arithmetic keeps their sum from wrapping.
  bool Contains(uint64_t offset, uint64_t length) const {
    return offset <= image_.size() && length <= image_.size() - offset;
  }

  template <typename Record>
  bool Read(uint64_t offset, Record* out) const {
    if (!Contains(offset, sizeof(Record))) return false;
    std::memcpy(out, image_.data() + offset, sizeof(Record));
    return true;
  }

  // Caller must have checked Contains(offset, length).
  const uint8_t* At(uint64_t offset) const { return image_.data() + offset; }

 private:
  const std::vector<uint8_t>& image_;
};

}  // namespace modloader
