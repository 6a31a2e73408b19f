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
  std::istringstream lines(plain.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// make test's filter of CTest's output over a build folder of its own that
// lists `tests` (so the group sizes do not follow the real build's list).
RunResult RunTestProgress(const ScratchDir& scratch, const std::string& ctestOutput, const std::string& tests) {
  std::string input = scratch.Write("ctest.out", std::vector<uint8_t>(ctestOutput.begin(), ctestOutput.end()));
  scratch.Write("CTestTestfile.cmake", std::vector<uint8_t>(tests.begin(), tests.end()));
  return RunProgram(
      {"/bin/sh", "-c", "'" REPO_DIR "/scripts/test-progress' '" + scratch.path() + "' < '" + input + "'"});
}

const char kSixTests[] =
    "add_test(flicwriter_test true)\n"
    "add_test(flic_fuzz_files_30s true)\n"
    "add_test(flic_fuzz_animations_30s true)\n"
    "add_test(plugin_spine_tests_module true)\n"
    "add_test(plugin_frame_tests_module true)\n"
    "add_test(plugin_work_tests_module true)\n";

const char kRunOfSix[] =
    "Test project /somewhere\n"
    "      Start  4: flicwriter_test\n"
    "      Start 140: flic_fuzz_files_30s\n"
    "      Start 53: plugin_spine_tests_module\n"
    "  1/6 Test   #4: flicwriter_test ..................   Passed    0.10 sec\n"
    "  2/6 Test  #53: plugin_spine_tests_module ........   Passed    1.00 sec\n"
    "  3/6 Test #140: flic_fuzz_files_30s ..............***Failed   31.00 sec\n"
    "a frame differs\n"
    "\n"
    "83% tests passed, 1 tests failed out of 6\n";

// A line as each group starts and ends, failures in full, passed tests not listed.
TEST(DemoScript, TestProgressTellsEachGroupAndEveryFailure) {
  ScratchDir scratch;
  RunResult result = RunTestProgress(scratch, kRunOfSix, kSixTests);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "make: testing the FLIC writer\n"
            "make: fuzzing the plug-in for 30 s with each target, side by side (2 tests)\n"
            "make: testing the plug-in suites on the real flic.bvp (3 tests)\n"
            "make: the FLIC writer: passed\n"
            "  3/6 Test #140: flic_fuzz_files_30s ..............***Failed   31.00 sec\n"
            "a frame differs\n"
            "\n"
            "83% tests passed, 1 tests failed out of 6\n");
}

// A run of fewer tests than ctest lists (a suite's list lost on the way)
// says so and fails.
TEST(DemoScript, TestProgressFailsARunThatLostTests) {
  ScratchDir scratch;
  RunResult result =
      RunTestProgress(scratch, kRunOfSix, std::string(kSixTests) + "add_test(loaderpatch.Installer.Refuses true)\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("\nmake: only 6 of the 7 tests listed ran\n"), std::string::npos) << result.out;
}

// A build set up for AROS cross compilers that are not there stops at once
// and says where they come from.
TEST(DemoScript, MissingCrossCompilersStopTheSetUp) {
  ScratchDir scratch;
  RunSettings withoutThem;
  withoutThem.environment = {"PATH=/usr/bin:/bin"};
  RunResult setUp = RunProgram({"/usr/bin/cmake", "-S", REPO_DIR, "-B", scratch / "build",
                                "-DCMAKE_TOOLCHAIN_FILE=" REPO_DIR "/cmake/aros-cross.cmake"},
                               withoutThem);
  EXPECT_NE(setUp.exitCode, 0);
  EXPECT_NE(setUp.err.find("i386-aros-g++ is not found on PATH"), std::string::npos) << setUp.err;
  EXPECT_NE(setUp.err.find("`make aros` builds"), std::string::npos) << setUp.err;
}

// The tests that skipped themselves are all named, however much a suite
// printed before them, and samples_missing_skips is left out.
TEST(DemoScript, TestSkipsNamesEverySkipWithItsReason) {
  ScratchDir scratch;
  auto block = [](const std::string& test, const std::string& output) {
    return "1/3 Test: " + test + "\nCommand: \"x\"\nOutput:\n----------\n" + output +
           "<end of output>\nTest time =   0.01 sec\nTest Passed.\n";
  };
  auto skip = [](const std::string& name, const std::string& reason) {
    return "[ RUN      ] " + name + "\nfile.cpp:12: Skipped\n" + reason + "\n\n[  SKIPPED ] " + name + " (0 ms)\n";
  };
  std::string chatter;
  for (int i = 0; i < 200; ++i) chatter += "[ RUN      ] Long.Test" + std::to_string(i) + "\n[       OK ] Long.Test (0 ms)\n";
  std::string log = "Start testing: Jan 01 00:00 UTC\n" +
                    block("suite_a", chatter + skip("A.One", "no samples") + chatter + skip("A.Two", "needs SSE2")) +
                    block("suite_b", skip("B.Three", "no samples")) +
                    block("samples_missing_skips", skip("C.Four", "no samples")) + "End testing: Jan 01 00:00 UTC\n";
  std::string path = scratch.Write("LastTest.log", std::vector<uint8_t>(log.begin(), log.end()));
  RunResult result = RunProgram({REPO_DIR "/scripts/test-skips", path});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "make: 3 tests were skipped:\n"
            "make:   no samples: A.One (suite_a), B.Three (suite_b)\n"
            "make:   needs SSE2: A.Two (suite_a)\n");
}

}  // namespace
}  // namespace bvhosttest
