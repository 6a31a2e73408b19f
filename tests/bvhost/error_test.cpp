// Every failure: one line on standard error, its own exit code, and no
// partial or temporary file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

struct ErrorCase {
  const char* label;
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // a part of the one line on standard error
};

void ExpectFailure(const ErrorCase& c, const ScratchDir& scratch, const RunSettings& settings = RunSettings()) {
  std::set<std::string> before = scratch.Entries();
  RunResult result = RunBvhost(c.args, settings);
  EXPECT_EQ(result.exitCode, c.exitCode) << c.label << ": " << result.err;
  EXPECT_NE(result.err.find(c.message), std::string::npos) << c.label << ": " << result.err;
  EXPECT_EQ(result.err.rfind("bvhost: ", 0), 0u) << c.label << ": " << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.label << ": " << result.err;
  EXPECT_EQ(result.out, "") << c.label;
  EXPECT_EQ(scratch.Entries(), before) << c.label << " left files behind";
}

TEST(Errors, InputModuleAndUsage) {
  ScratchDir scratch;
  std::string hopper = Sample("hopper.fli");
  std::string text = scratch.Write("notes.txt", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'l', 'i', 'c', '\n'});
  std::string garbage = scratch.Write("garbage.bvp", std::vector<uint8_t>(64, 0x5A));
  std::string missing = scratch / "missing.fli";
  // Cut inside its first chunk header: no frame of it is in the file.
  std::string refused =
      scratch.Write("cut.flc", flicwriter::Truncate(SmallFlic(flicwriter::kFlcMagic, 2, 40, 8).Serialize(), 131));
  const ErrorCase cases[] = {
      {"missing file", {"info", missing}, 3, "cannot read " + missing + ": No such file or directory"},
      {"directory as input", {"frames", scratch.path(), scratch / "out"}, 3, "it is a directory"},
      {"text file", {"info", text}, 4, "not a FLIC file or damaged: " + text},
      {"refused file", {"sheet", refused, scratch / "s.png"}, 4, "not a FLIC file or damaged: " + refused},
      {"missing module", {"info", hopper, "--module", scratch / "none.bvp"}, 5,
       "cannot load module: cannot open module file '" + scratch / "none.bvp" + "': No such file or directory"},
      {"module not ELF", {"info", "--module", garbage, hopper}, 5, "cannot load module: " + garbage + ": "},
      {"no command", {}, 2, "no command given"},
      {"unknown command", {"play", hopper}, 2, "unknown command 'play'"},
      {"unknown option", {"info", hopper, "--fast"}, 2, "unknown option --fast"},
      {"option of another command", {"dump", hopper, "--columns", "3"}, 2, "--columns does not apply to dump"},
      {"operand missing", {"frames", hopper}, 2, "usage: bvhost frames [options] FILE OUTDIR"},
      {"negative first", {"frames", hopper, scratch / "out", "--first", "-1"}, 2, "--first: '-1' is not"},
      {"scale zero", {"sheet", hopper, scratch / "s.png", "--scale", "0"}, 2, "--scale: '0' is not"},
      {"bad list", {"dump", hopper, "--order", "1-x"}, 2, "--order: '1-x' is not"},
      {"bad host version", {"info", hopper, "--host-version", "10"}, 2, "MAJOR.MINOR"},
      {"value missing", {"bench", hopper, "--seconds"}, 2, "--seconds needs a value"},
      {"first past the end", {"frames", hopper, scratch / "out", "--first", "1"}, 2, "has 1 frames"},
  };
  for (const ErrorCase& c : cases) ExpectFailure(c, scratch);
}

TEST(Errors, UnwritableOutputs) {
  ScratchDir scratch;
  std::string hopper = Sample("hopper.fli");
  std::string file = scratch.Write("plain-file", {1, 2, 3});
  mkdir((scratch / "a-directory").c_str(), 0755);
  const ErrorCase cases[] = {
      {"OUTDIR is a file", {"frames", hopper, file}, 7, "cannot write to " + file + ": not a directory"},
      {"OUTDIR's parent missing", {"frames", hopper, scratch / "no/such"}, 7,
       "cannot write to " + scratch / "no/such" + ": No such file or directory"},
      {"sheet in a missing directory", {"sheet", hopper, scratch / "no/s.png"}, 7,
       "cannot write to " + scratch / "no" + ": No such file or directory"},
      {"sheet over a directory", {"sheet", hopper, scratch / "a-directory"}, 7, "not a regular file"},
  };
  for (const ErrorCase& c : cases) ExpectFailure(c, scratch);
}

// A write that fails part way (here at the file size limit) leaves neither
// the partial PNG nor the temporary file.
TEST(Errors, FailedWritesLeaveNoPartialPng) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunSettings limited;
  limited.fileSizeLimit = 100 * 1000;  // more than the file above, less than the sheet
  ExpectFailure({"sheet", {"sheet", demo, scratch / "s.png"}, 7, "cannot write " + scratch / "s.png" + ": File too large"},
                scratch, limited);

  limited.fileSizeLimit = 20 * 1000;  // a few frames fit, then one fails
  RunResult result = RunBvhost({"frames", demo, scratch / "out"}, limited);
  EXPECT_EQ(result.exitCode, 7) << result.err;
  EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
  std::set<std::string> written = scratch.Entries("out");
  EXPECT_LT(written.size(), 40u);
  for (const std::string& name : written) {
    EXPECT_EQ(name.find("/."), std::string::npos) << "temporary file left: " << name;
    EXPECT_EQ(ReadRgbPng(scratch / name).width, 160) << name << " is whole";
  }
}

// The plug-in refuses frame numbers past the last: dump names the index,
// after writing the frames before it.
TEST(Errors, UndeliveredFrameIsNamed) {
  ScratchDir scratch;
  RunResult result = RunBvhost({"dump", Sample("hopper.fli"), "--order", "0,1"});
  EXPECT_EQ(result.exitCode, 6);
  EXPECT_EQ(result.err, "bvhost: the plug-in did not deliver frame 1 of " + Sample("hopper.fli") + "\n");
  EXPECT_EQ(result.out.size(), 128u * 128 * 4) << "frame 0 was written";

  std::string empty = scratch.Write("empty.flc", SmallFlic(flicwriter::kFlcMagic, 0, 40, 8).Serialize());
  ExpectFailure({"no frames", {"sheet", empty, scratch / "s.png"}, 6, "has 0 frames"}, scratch);
}

TEST(Help, ExplainsEveryCommandAndOption) {
  RunResult overview = RunBvhost({"--help"});
  ASSERT_EQ(overview.exitCode, 0);
  for (const char* word : {"info FILE", "frames FILE OUTDIR", "sheet FILE OUT.png", "dump FILE", "bench FILE",
                           "--module PATH", "--host-version", "--interface-version", "Exit codes"}) {
    EXPECT_NE(overview.out.find(word), std::string::npos) << word;
  }
  const std::map<std::string, std::vector<std::string>> own = {
      {"info", {}},
      {"frames", {"--8bit", "--first N", "--count N"}},
      {"sheet", {"--columns N", "--scale K"}},
      {"dump", {"--8bit", "--order LIST"}},
      {"bench", {"--8bit", "--seconds S"}},
  };
  for (const auto& [command, options] : own) {
    RunResult page = RunBvhost({command, "--help"});
    EXPECT_EQ(page.exitCode, 0) << command;
    EXPECT_EQ(page.out.rfind("usage: bvhost " + command, 0), 0u) << page.out;
    for (const std::string& option : options) EXPECT_NE(page.out.find(option), std::string::npos) << command << option;
    EXPECT_NE(page.out.find("--module PATH"), std::string::npos) << command;
    EXPECT_EQ(RunBvhost({"help", command}).out, page.out) << command;
  }
}

}  // namespace
}  // namespace bvhosttest
