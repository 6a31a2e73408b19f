// Truncated and bit-flipped images: whatever the bytes, loading must end in
// a module or an error, never a crash or a read past the image.
#include <gtest/gtest.h>

#include <random>

#include "elf_module.h"
#include "object_image.h"

namespace modloader_test {
namespace {

void ExpectModuleOrError(const std::vector<uint8_t>& bytes) {
  std::string error;
  auto module = Module::Load(bytes, &error);
  if (!module) {
    ASSERT_FALSE(error.empty());
  }
}

TEST(Robustness, EveryTruncationLoadsOrFails) {
  const ObjectImage image = ObjectImage::Fixture("sample");
  for (size_t length = 0; length < image.bytes.size(); ++length) {
    SCOPED_TRACE(length);
    ExpectModuleOrError(std::vector<uint8_t>(image.bytes.begin(), image.bytes.begin() + length));
  }
}

TEST(Robustness, RandomByteFlipsLoadOrFail) {
  const ObjectImage image = ObjectImage::Fixture("sample");
  std::mt19937 random(20230518);
  std::uniform_int_distribution<size_t> position(0, image.bytes.size() - 1);
  std::uniform_int_distribution<int> flips(1, 4);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint8_t> bytes = image.bytes;
    for (int i = flips(random); i > 0; --i) bytes[position(random)] = static_cast<uint8_t>(byte(random));
    SCOPED_TRACE(round);
    ExpectModuleOrError(bytes);
  }
}

}  // namespace
}  // namespace modloader_test
