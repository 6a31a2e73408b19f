// Loading a valid object: its code runs from the mapped segments, with data,
// zero-filled data, calls and pointer tables relocated.
#include <gtest/gtest.h>

#include <cstring>

#include "elf_module.h"
#include "object_image.h"

namespace modloader_test {
namespace {

using IntFunction = int (*)(int);
using IntPairFunction = int (*)(int, int);
using TextFunction = const char* (*)();

// Each test gets a fixture object of its own and so a fresh load, which lets tests change counter
// and scratch without affecting one another.
class SampleModule : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = ObjectImage::Fixture("sample");
    std::string error;
    module_ = Module::Load(image_.bytes, &error);
    // A fatal failure here keeps the test body from running, so the tests can use module_ without
    // checking it.
    ASSERT_NE(module_, nullptr) << error;
  }

  template <typename Pointer>
  Pointer Get(const std::string& name) const {
    void* address = module_->Symbol(name);
    // ASSERT macros need a function returning void, so a missing symbol is reported here and the
    // caller still receives a null pointer.
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Pointer>(address);
  }

  ObjectImage image_;
  std::unique_ptr<Module> module_;
};

TEST_F(SampleModule, CallsThroughRelocatedCallsAndData) {
  EXPECT_EQ(*Get<int*>("counter"), 5);
  EXPECT_EQ(Get<IntFunction>("scale_then_bump")(4), 17);  // bump(scale(4)) = 5 + 12
  // Reading the variable from outside shows that the relocated code changed the same memory that
  // Symbol reports.
  EXPECT_EQ(*Get<int*>("counter"), 17);
}

TEST_F(SampleModule, ZeroFillsUninitialisedData) {
  const int* scratch = Get<int*>("scratch");
  // The whole array is checked before store writes to it; the store then hits its last element,
  // index 63.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(scratch[i], 0) << i;
  EXPECT_EQ(Get<IntPairFunction>("store")(63, 7), 14);
  EXPECT_EQ(scratch[63], 14);
}

TEST_F(SampleModule, PointerTableHoldsLoadedAddresses) {
  const auto* ops = Get<const IntFunction*>("ops");
  // Relocation has to fill each table entry with the loaded address of its function, the very one
  // that Symbol returns.
  EXPECT_EQ(reinterpret_cast<void*>(ops[0]), module_->Symbol("scale"));
  EXPECT_EQ(reinterpret_cast<void*>(ops[1]), module_->Symbol("bump"));
  EXPECT_EQ(Get<IntPairFunction>("call_op")(0, 5), 15);
  const char* text = Get<TextFunction>("greet")();
  // The pointers are compared as well as the text, so an equal string at another address would not
  // pass.
  EXPECT_EQ(static_cast<const void*>(text), module_->Symbol("greeting"));
  EXPECT_STREQ(text, "hello");
}

TEST_F(SampleModule, FindsOnlyDefinedGlobalSymbols) {
  EXPECT_EQ(module_->Symbol("hidden"), nullptr);  // static
  // A prefix of "scale" must not match: names are compared whole.
  EXPECT_EQ(module_->Symbol("scal"), nullptr);
  EXPECT_EQ(module_->Symbol(""), nullptr);
}

TEST_F(SampleModule, EverySizedAllocatedSectionIsASegmentInOrder) {
  std::vector<size_t> expected_sizes;
  // Entry 0 of an ELF section table is the reserved null section.
  for (size_t i = 1; i < image_.SectionCount(); ++i) {
    const Elf32_Shdr section = image_.Section(i);
    // Zero-filled sections count too: they have a size and the SHF_ALLOC flag although they take
    // no bytes in the file.
    if ((section.sh_flags & SHF_ALLOC) && section.sh_size != 0) expected_sizes.push_back(section.sh_size);
  }
  std::vector<size_t> sizes;
  for (const Module::Segment& segment : module_->segments()) sizes.push_back(segment.size);
  EXPECT_EQ(sizes, expected_sizes);

  const auto& segments = module_->segments();
  const auto contains = [&](void* address) {
    for (const auto& segment : segments) {
      const auto* base = static_cast<const uint8_t*>(segment.address);
      // The end is exclusive, so an address just past a segment does not belong to it.
      if (address >= base && address < base + segment.size) return true;
    }
    return false;
  };
  EXPECT_TRUE(contains(module_->Symbol("counter")));
  EXPECT_TRUE(contains(module_->Symbol("scratch")));
}

TEST_F(SampleModule, SecondLoadHasItsOwnData) {
  std::string error;
  auto other = Module::Load(image_.bytes, &error);
  ASSERT_NE(other, nullptr) << error;
  // The first module's counter goes from 5 to 15 while the other's stays 5, which would fail if
  // two loads shared writable data.
  Get<IntFunction>("bump")(10);
  EXPECT_EQ(*static_cast<int*>(other->Symbol("counter")), 5);
  EXPECT_EQ(*Get<int*>("counter"), 15);
}

// Code padded so that no branch crosses a 32-byte boundary is only right
// when its section starts at such a boundary: every segment keeps at least
// the alignment its section asks for.
TEST(ModuleAlignment, SegmentsKeepTheirSectionsAlignment) {
  ObjectImage image = ObjectImage::Fixture("aligned_code");
  // Without such an alignment in the fixture, the checks below would hold too easily to prove
  // anything.
  ASSERT_GE(image.Section(image.FindSection(".text")).sh_addralign, 32u);
  std::string error;
  auto module = Module::Load(image.bytes, &error);
  ASSERT_NE(module, nullptr) << error;

  std::vector<uint32_t> alignments;
  for (size_t i = 1; i < image.SectionCount(); ++i) {
    const Elf32_Shdr section = image.Section(i);
    if ((section.sh_flags & SHF_ALLOC) && section.sh_size != 0) alignments.push_back(section.sh_addralign);
  }
  const auto& segments = module->segments();
  ASSERT_EQ(segments.size(), alignments.size());
  // Segments are paired with sections by position, so both lists must leave out the same sections
  // and keep file order.
  for (size_t i = 0; i < segments.size(); ++i) {
    // ELF uses both 0 and 1 for no alignment; mapping 0 to 1 also avoids a division by zero below.
    const uint32_t alignment = alignments[i] > 1 ? alignments[i] : 1;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(segments[i].address) % alignment, 0u) << "segment " << i;
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(module->Symbol("sum_table")) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(module->Symbol("table")) % 32, 0u);
  // Calling the function shows that the aligned code still runs correctly after relocation.
  EXPECT_EQ(reinterpret_cast<int (*)()>(module->Symbol("sum_table"))(), 36);
}

// As on the platform, a code hunk starts with a jump (E9 rel32) to its code,
// which follows at the section's alignment: the hunk's first byte is not
// the code's.
TEST(ModuleAlignment, CodeHunkStartsWithAJumpToTheCode) {
  ObjectImage image = ObjectImage::Fixture("aligned_code");
  std::string error;
  auto module = Module::Load(image.bytes, &error);
  ASSERT_NE(module, nullptr) << error;
  const size_t text = image.FindSection(".text");
  // Counts the sized, allocated sections before .text, which gives the index of its segment: with
  // two of them, .text is segment 2.
  size_t segment = 0;
  for (size_t i = 1; i < text; ++i) {
    if ((image.Section(i).sh_flags & SHF_ALLOC) && image.Section(i).sh_size != 0) ++segment;
  }
  const auto* code = static_cast<const uint8_t*>(module->segments().at(segment).address);
  // The segment's address is that of the code, and the hunk begins one alignment unit before it.
  const uint8_t* hunk = code - image.Section(text).sh_addralign;
  int32_t displacement = 0;
  // The displacement follows the one-byte opcode, so it may be unaligned and is copied out.
  std::memcpy(&displacement, hunk + 1, sizeof(displacement));
  EXPECT_EQ(hunk[0], 0xE9);
  // A rel32 jump counts from the end of its five bytes: with an alignment of 32 the displacement
  // must be 27, as 5 + 27 = 32.
  EXPECT_EQ(hunk + 5 + displacement, code);
}

TEST(ModuleLoadFile, LoadsAFixtureFromDisk) {
  std::string error;
  auto module = Module::LoadFile(std::string(MODLOADER_FIXTURE_DIR) + "/sample.o", &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(reinterpret_cast<IntFunction>(module->Symbol("scale"))(7), 21);
}

TEST(ModuleLoadFile, ErrorsNameTheFile) {
  std::string error;
  const std::string missing = std::string(MODLOADER_FIXTURE_DIR) + "/no-such-module.o";
  EXPECT_EQ(Module::LoadFile(missing, &error), nullptr);
  EXPECT_NE(error.find(missing), std::string::npos) << error;

  // Unlike the missing file, a directory exists; on Linux it can even be opened for reading, and
  // only the read fails.
  const std::string source = std::string(MODLOADER_FIXTURE_DIR) + "/../CMakeFiles";  // a directory
  // Cleared so that the last check sees only what the second load reports.
  error.clear();
  EXPECT_EQ(Module::LoadFile(source, &error), nullptr);
  EXPECT_NE(error.find(source), std::string::npos) << error;
}

}  // namespace
}  // namespace modloader_test
