// make demo's script and make dist's archive, run as the Makefile runs them.
#include <gtest/gtest.h>

#include <sstream>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"

namespace bvhosttest {
namespace {

const std::string kRepo = REPO_DIR;
const std::string kBuild = BUILD_DIR;

// "NAME VERSION (DATE)" of the binary's $VER string, empty when it has none.
std::string VersionOf(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find("$VER: ");
  if (at == std::string::npos) return std::string();
  std::string ver = text.substr(at + 6, text.find('\0', at) - at - 6);
  size_t close = ver.find(')');
  return close == std::string::npos ? std::string() : ver.substr(0, close + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a "Field:   value" line.
std::string FieldValue(const std::string& line, const std::string& field) {
  if (line.rfind(field + ":", 0) != 0) return "<no " + field + " field>";
  size_t value = line.find_first_not_of(' ', field.size() + 1);
  return value == std::string::npos ? std::string() : line.substr(value);
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Demo, EndsWithThePathOfASheetOfTheDemo) {
  RunResult result = RunProgram({kRepo + "/scripts/demo", kBuild});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("format=FLC\nwidth=160\nheight=100\nframes=40\n"), std::string::npos) << result.out;
  std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.back().rfind("contact sheet: /", 0), 0u) << result.out;
  RgbPicture sheet = ReadRgbPng(lines.back().substr(std::string("contact sheet: ").size()));
  EXPECT_GT(sheet.width, 160 * 4);
  EXPECT_GT(sheet.height, 100 * 4);
}

TEST(Dist, ArchiveHoldsTheBinariesAndAReadmeThatStatesTheirVersions) {
  ScratchDir scratch;
  RunSettings settings;
  settings.environment.push_back("DIST_DIR=" + scratch / "dist");
  RunResult made = RunProgram({kRepo + "/scripts/dist", kBuild}, settings);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // LHA when an LHA writer is installed (scripts/install-deps brings one), else tar.
  bool lha = RunProgram({"/bin/sh", "-c", "command -v lha"}).exitCode == 0;
  std::string archive = scratch / (lha ? "dist/flic-1.2-aros.lha" : "dist/flic-1.2-aros.tar.gz");
  ASSERT_EQ(made.out, archive + "\n");

  std::string unpack = lha ? "lha xw=x '" + archive + "'" : "tar -C x -xzf '" + archive + "'";
  RunResult unpacked = RunProgram({"/bin/sh", "-c", "cd '" + scratch.path() + "' && mkdir x && " + unpack});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.out << unpacked.err;
  std::set<std::string> expected = {"x/flic", "x/flic/flic.bvp", "x/flic/flic.readme"};
  if (EXPECT_SEGLATCH) expected.insert("x/flic/Seglatch");
  ASSERT_EQ(scratch.Entries("x"), expected);

  std::vector<std::string> binaries = {"flic.bvp"};
  if (EXPECT_SEGLATCH) binaries.push_back("Seglatch");
  for (const std::string& binary : binaries) {
    EXPECT_TRUE(ReadBytes(scratch / ("x/flic/" + binary)) == ReadBytes(kBuild + "/" + binary)) << binary;
  }

  std::string readme = ReadText(scratch / "x/flic/flic.readme");
  EXPECT_EQ(readme, ReadText(scratch / "dist/flic-1.2-aros.readme"));
  std::vector<std::string> head = Lines(readme);
  ASSERT_GE(head.size(), 6u);
  const char* const named[] = {"Short", "Author", "Uploader"};
  for (int i = 0; i < 3; ++i) EXPECT_NE(FieldValue(head[i], named[i]), "") << head[i];
  EXPECT_NE(FieldValue(head[3], "Type").find('/'), std::string::npos) << head[3];
  EXPECT_EQ(FieldValue(head[4], "Version"), "1.2");
  EXPECT_EQ(FieldValue(head[5], "Architecture"), EXPECT_SEGLATCH ? "i386-aros; x86_64-aros" : "i386-aros");
  for (const char* section : {"Installation", "Known limits", "plug-in directory"}) {
    EXPECT_NE(readme.find(section), std::string::npos) << section;
  }
  if (EXPECT_SEGLATCH) {
    for (const char* words : {"into C:", "Run >NIL: Seglatch", "Ctrl-C", "Break"}) {
      EXPECT_NE(readme.find(words), std::string::npos) << words;
    }
  }
  for (const std::string& binary : binaries) {
    std::string version = VersionOf(scratch / ("x/flic/" + binary));
    if (version.empty()) {
      EXPECT_NE(binary, "flic.bvp") << "flic.bvp must carry its $VER string";
      continue;  // a binary without a $VER string states nothing to compare
    }
    EXPECT_NE(readme.find(version), std::string::npos) << binary << " is " << version << "; readme:\n" << readme;
  }
  EXPECT_EQ(VersionOf(kBuild + "/flic.bvp"), "flic.bvp 1.2 (18.05.23)");
}

}  // namespace
}  // namespace bvhosttest
