// The writer-made files built here are byte for byte the ones whose frames
// the committed golden files hold, and those frames are the ones the writer
// was asked to encode where it was asked for any.
#include <gtest/gtest.h>

#include <cctype>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "golden.h"

namespace {

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::string GoldenPath(const std::string& name) { return std::string(GOLDEN_DIR) + "/" + name + ".golden"; }

// The golden file of `name` names the generated file's bytes and holds frames.
void ExpectGoldenOfGeneratedFile(const std::string& name) {
  std::vector<char> file = ReadFile(std::string(GOLDEN_FIXTURE_DIR) + "/" + name);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(golden::SourceHash(GoldenPath(name)), golden::Fnv1a64(file.data(), file.size()));
  EXPECT_FALSE(golden::LoadGolden(GoldenPath(name)).empty());
}

std::string TestName(const testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class WriterFixture : public testing::TestWithParam<const char*> {};

TEST_P(WriterFixture, GoldenDescribesTheGeneratedFile) {
  std::string name = GetParam();
  ExpectGoldenOfGeneratedFile(name);
  std::vector<golden::GoldenFrame> decoded = golden::LoadGolden(GoldenPath(name));
  std::vector<golden::GoldenFrame> intended =
      golden::LoadGolden(std::string(GOLDEN_FIXTURE_DIR) + "/" + name + ".expected");
  ASSERT_EQ(decoded.size(), intended.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    EXPECT_EQ(decoded[i].frame, int(i));
    EXPECT_EQ(decoded[i].indexHash, intended[i].indexHash) << "frame " << i;
    EXPECT_EQ(decoded[i].paletteHash, intended[i].paletteHash) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, WriterFixture,
                         testing::Values("writer-all-kinds.flc", "writer-colors.fli",
                                         "writer-non-frame-chunks.flc", "writer-empty-prefix.fli"),
                         TestName);

// Files with no intended frames: their golden data is what ffmpeg makes of
// them.
class DecoderOnlyFixture : public testing::TestWithParam<const char*> {};

TEST_P(DecoderOnlyFixture, GoldenDescribesTheGeneratedFile) { ExpectGoldenOfGeneratedFile(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Files, DecoderOnlyFixture, testing::Values("writer-short-last.flc", "writer-short-last.fli"),
                         TestName);

TEST(GoldenFile, RealSampleHasEveryFrame) {
  std::vector<golden::GoldenFrame> frames =
      golden::LoadGolden(std::string(GOLDEN_DIR) + "/a.fli.golden");
  ASSERT_EQ(frames.size(), 384u);
  EXPECT_EQ(frames.back().frame, 383);
  EXPECT_TRUE(frames.back().paletteHash.has_value());
}

}  // namespace
