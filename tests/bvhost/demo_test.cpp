// make demo's script ends with what it made and where, and its sheet is the
// README's picture; plain make and make help list the targets.
#include <gtest/gtest.h>

#include <sstream>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"

namespace bvhosttest {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DemoScript, EndsWithWhatItMadeAndWhere) {
  ScratchDir scratch;
  RunSettings settings;
  settings.environment.push_back("DEMO_DIR=" + scratch / "demo");
  RunResult result = RunProgram({REPO_DIR "/scripts/demo", BUILD_DIR}, settings);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> lines = Lines(result.out);
  ASSERT_GE(lines.size(), 4u) << result.out;
  std::string dir = scratch / "demo";
  const std::vector<std::string> ending = {
      "Made in " + dir + ":",
      "demo animation: " + dir + "/demo.flc",
      "animated GIF (open it in a web browser): " + dir + "/demo.gif",
      "contact sheet: " + dir + "/demo-sheet.png",
  };
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), ending) << result.out;
  EXPECT_EQ(scratch.Entries("demo"), (std::set<std::string>{"demo/demo-sheet.png", "demo/demo.flc", "demo/demo.gif"}));

  // The README shows this very sheet, and says why frame 20 is black: it is
  // the demo's BLACK subchunk.
  RgbPicture made = ReadRgbPng(dir + "/demo-sheet.png");
  RgbPicture shown = ReadRgbPng(REPO_DIR "/docs/demo-sheet.png");
  ASSERT_GT(made.width, 0);
  EXPECT_EQ(shown.width, made.width) << "docs/demo-sheet.png is not the sheet scripts/demo makes: copy it over";
  EXPECT_EQ(shown.height, made.height);
  EXPECT_TRUE(shown.rgb == made.rgb) << "docs/demo-sheet.png is not the sheet scripts/demo makes: copy it over";
  const int columns = (made.width - 4) / 164, left = 4 + 20 % columns * 164, top = 4 + 20 / columns * 115;
  size_t lit = 0;
  for (int y = top; y < top + 100; ++y) {
    for (int x = left; x < left + 160; ++x) lit += made.At(x, y) != 0;
  }
  EXPECT_EQ(lit, 0u) << "frame 20's cell is black";
}

TEST(DemoScript, PlainMakeListsTheTargets) {
  RunResult plain = RunProgram({"/usr/bin/make", "-s", "-C", REPO_DIR});
  RunResult help = RunProgram({"/usr/bin/make", "-s", "-C", REPO_DIR, "help"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, help.out);
  for (const char* target : {"make demo ", "make test ", "make dist ", "make deps ", "make clean ", "make help "}) {
    EXPECT_NE(plain.out.find(target), std::string::npos) << target << " in:\n" << plain.out;
  }
  EXPECT_EQ(plain.out.find("Entering directory"), std::string::npos);
}

}  // namespace
}  // namespace bvhosttest
