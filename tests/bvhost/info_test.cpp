// info: the fields of samples and generated files, and of older hosts.
#include <gtest/gtest.h>

#include "bvhost_runner.h"
#include "scratch_dir.h"
#include "samples.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

struct InfoCase {
  const char* label;
  std::string file;  // a sample path, or a name in the scratch directory
  std::vector<std::string> options;
  // Compared with the whole of standard output, so a missing, extra or reordered field fails.
  std::string expected;
  std::string note = {};  // what goes to standard error
};

// Uses EXPECT throughout, so one failing case still lets the rest of a table run. An empty note
// demands that standard error stays silent.
void ExpectInfo(const InfoCase& c) {
  std::vector<std::string> args{"info", c.file};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult result = RunBvhost(args);
  EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
  EXPECT_EQ(result.out, c.expected) << c.label;
  EXPECT_EQ(result.err, c.note) << c.label;
}

TEST(Info, PrintsEveryFieldInOrder) {
  ScratchDir scratch;
  scratch.Write("demo.flc", Demo().file.Serialize());
  // Speed 7 is 7/70 s, exactly 100 ms. The stored depth 0 must be reported as 8.
  scratch.Write("speed7-depth0.fli", SmallFlic(flicwriter::kFliMagic, 3, 7, 0).Serialize());
  scratch.Write("depth16.flc", SmallFlic(flicwriter::kFlcMagic, 2, 33, 16).Serialize());
  flicwriter::FlicFile prefixed = SmallFlic(flicwriter::kFlcMagic, 3, 40, 8);
  prefixed.chunks.insert(prefixed.chunks.begin(), flicwriter::PrefixChunk(flicwriter::Bytes(40, 1)));
  // The header count is set to 3 while an extra chunk stands in front of the frames, so counting
  // that chunk as a frame would show up as a wrong number or a note.
  prefixed.frameCountField = 3;
  scratch.Write("prefixed.flc", prefixed.Serialize());
  flicwriter::FlicFile three = SmallFlic(flicwriter::kFlcMagic, 3, 40, 8);
  flicwriter::Bytes whole = three.Serialize();
  // Removes the whole last chunk and the final two bytes of the one before it, while the header
  // still states 3 frames.
  scratch.Write("cut.flc", flicwriter::Truncate(whole, whole.size() - three.chunks.back().Serialize().size() - 2));
  flicwriter::FlicFile overstated = SmallFlic(flicwriter::kFlcMagic, 1, 40, 8);
  // 65535 is the largest value a 16-bit count can hold. The expected result is 1, so the number
  // must come from the chunks present and not from the header.
  overstated.frameCountField = 65535;
  scratch.Write("overstated.flc", overstated.Serialize());
  const InfoCase cases[] = {
      {"demo", scratch / "demo.flc", {}, "format=FLC\nwidth=160\nheight=100\nframes=40\ndepth=8\ndelay_ms=60\n"},
      {"FLI speed 7, stored depth 0", scratch / "speed7-depth0.fli", {},
       "format=FLI\nwidth=24\nheight=10\nframes=3\ndepth=8\ndelay_ms=100\n"},
      {"stored depth 16", scratch / "depth16.flc", {},
       "format=FLC\nwidth=24\nheight=10\nframes=2\ndepth=16\ndelay_ms=33\n"},
      {"a prefix chunk is no frame", scratch / "prefixed.flc", {},
       "format=FLC\nwidth=24\nheight=10\nframes=3\ndepth=8\ndelay_ms=40\n"},
      {"a file cut short in frame 1 holds 2 frames", scratch / "cut.flc", {},
       "format=FLC\nwidth=24\nheight=10\nframes=2\ndepth=8\ndelay_ms=40\n",
       "bvhost: note: the header says 3 frames; the file holds 2\n"},
      {"a header that states 65535 frames of a file that holds 1", scratch / "overstated.flc", {},
       "format=FLC\nwidth=24\nheight=10\nframes=1\ndepth=8\ndelay_ms=40\n",
       "bvhost: note: the header says 65535 frames; the file holds 1\n"},
      {"interface 8 gets no depth", scratch / "depth16.flc", {"--interface-version", "8"},
       "format=FLC\nwidth=24\nheight=10\nframes=2\ndepth=unknown\ndelay_ms=33\n"},
  };
  for (const InfoCase& c : cases) ExpectInfo(c);
}

TEST(Info, OfTheSampleFiles) {
  SKIP_WITHOUT_SAMPLES();
  // Two samples named .fli are expected as FLC, so the format must follow from the content and not
  // the extension. Speed 5 gives 5000 / 70, cut to 71 ms.
  const InfoCase cases[] = {
      {"FLI sample, speed 5", Sample("a.fli"), {},
       "format=FLI\nwidth=320\nheight=200\nframes=384\ndepth=8\ndelay_ms=71\n"},
      {"FLC sample", Sample("hopper.fli"), {}, "format=FLC\nwidth=128\nheight=128\nframes=1\ndepth=8\ndelay_ms=40\n"},
      {"FLC sample, oversized chunk", Sample("crash-5762152299364352.fli"), {},
       "format=FLC\nwidth=128\nheight=61\nframes=1\ndepth=8\ndelay_ms=40\n"},
      {"interface 8 gets no depth", Sample("hopper.fli"), {"--interface-version", "8"},
       "format=FLC\nwidth=128\nheight=128\nframes=1\ndepth=unknown\ndelay_ms=40\n"},
      {"host 5.0, options after the file", Sample("a.fli"), {"--host-version=5.0"},
       "format=FLI\nwidth=320\nheight=200\nframes=384\ndepth=8\ndelay_ms=71\n"},
  };
  for (const InfoCase& c : cases) ExpectInfo(c);
}

TEST(Bench, PrintsRatesAndOpenTime) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  // The two rounds cover both spellings of the duration, "--seconds=0.2" and "--seconds 0.2", and
  // run the benchmark with and without --8bit.
  for (const char* form : {"--seconds=0.2", "--8bit"}) {
    std::vector<std::string> args{"bench", demo, form};
    if (std::string(form) == "--8bit") args.insert(args.end(), {"--seconds", "0.2"});
    RunResult result = RunBvhost(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    double fps = 0, mps = 0, openMs = -1, seconds = 0;
    long played = 0;
    // sscanf stops at the first literal that differs, so 5 conversions prove that all the fields
    // are there in this order.
    ASSERT_EQ(std::sscanf(result.out.c_str(),
                          "frames_per_second=%lf\nmegapixels_per_second=%lf\nopen_ms=%lf\nframes_played=%ld\n"
                          "seconds=%lf\n",
                          &fps, &mps, &openMs, &played, &seconds),
              5)
        << result.out;
    EXPECT_GT(played, 0);
    EXPECT_GE(seconds, 0.2);
    // The printed values are rounded, so the rate is only required to agree with frames / seconds
    // within 1%.
    EXPECT_NEAR(fps, played / seconds, fps * 0.01);
    // A demo frame has 16000 pixels, so 1000 frames per second make 16 megapixels per second. The
    // extra 0.01 absorbs rounding when the rate is small.
    EXPECT_NEAR(mps, fps * 160 * 100 / 1e6, mps * 0.01 + 0.01);
    EXPECT_GE(openMs, 0);
  }
}

// On a terminal the bar says what it counts and is gone before the results:
// the first result starts a clean line.
TEST(Bench, ProgressBarIsClearedBeforeTheResults) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  // With both streams on a terminal, the bar and the results are both looked for in result.err,
  // where their order can be compared.
  RunSettings terminal;
  terminal.stderrTerminal = true;
  terminal.stdoutTerminal = true;
  RunResult result = RunBvhost({"bench", demo, "--seconds", "0.3"}, terminal);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  size_t bar = result.err.find("bench: playing [");
  size_t results = result.err.find("frames_per_second=");
  // Both positions must be found before they are used: npos is the largest size_t and would make
  // the comparisons below meaningless.
  ASSERT_NE(bar, std::string::npos) << result.err;
  ASSERT_NE(results, std::string::npos) << result.err;
  EXPECT_NE(result.err.find("/0.30 s"), std::string::npos) << result.err;
  EXPECT_LT(bar, results);
  // The sequence is 4 characters long: a carriage return, then the escape code that erases to the
  // end of the line. Finding it at results - 4 means nothing was printed between the erasing and
  // the first result.
  EXPECT_EQ(result.err.rfind("\r\033[K", results), results - 4) << result.err;
}

}  // namespace
}  // namespace bvhosttest
