// frames and sheet: the PNGs decode to the demo's own pictures and palettes,
// which the tests know independently of the plug-in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

// The demo's frame size and frame count, from which most expected sizes and positions below are
// computed. They have to agree with what Demo() builds.
constexpr int kW = 160, kH = 100, kFrames = 40;

// Looks the pixel up in the frame and then in the palette of that same frame, because the palette
// changes during the animation. Nothing checks the ranges: frame must be 0 to 39, x 0 to 159 and y
// 0 to 99.
uint32_t DemoColour(int frame, int x, int y) {
  return Demo().palettes[frame][Demo().frames[frame][static_cast<size_t>(y) * kW + x]];
}

std::string FrameName(int index) {
  char name[32];
  // Padded with zeros to four digits, so 7 gives frame-0007.png. The buffer has room for any int:
  // six characters, at most eleven for the number, four for the suffix and the final zero.
  std::snprintf(name, sizeof name, "frame-%04d.png", index);
  return name;
}

// Pixels of the picture that differ from the frame, in a cell at (left, top)
// magnified by `up` or reduced by `down`.
size_t CellMismatches(const RgbPicture& picture, int frame, int left, int top, int up, int down) {
  size_t mismatches = 0;
  // A reduced cell is rounded up, so that a partly filled last column or row counts: with down 3
  // it is (160 + 2) / 3 = 54 wide and 34 high. With both factors 1 this branch gives the plain 160
  // x 100.
  int width = up > 1 ? kW * up : (kW + down - 1) / down;
  int height = up > 1 ? kH * up : (kH + down - 1) / down;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each cell pixel stands for one source pixel, without averaging. With up 2, cell x 5 comes
      // from source x 2; with down 3, the last cell x 53 comes from source x 159, still inside the
      // frame.
      int sx = up > 1 ? x / up : x * down, sy = up > 1 ? y / up : y * down;
      mismatches += picture.At(left + x, top + y) != DemoColour(frame, sx, sy);
    }
  }
  return mismatches;
}

TEST(Frames, RgbPngsHoldEachFramesColours) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunResult result = RunBvhost({"frames", demo, scratch / "out"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out + result.err, "") << "no progress bar when standard error is not a terminal";
  EXPECT_EQ(scratch.Entries("out").size(), static_cast<size_t>(kFrames));
  for (int frame = 0; frame < kFrames; ++frame) {
    RgbPicture picture = ReadRgbPng(scratch / ("out/" + FrameName(frame)));
    // ASSERT rather than EXPECT, because a PNG that does not decode has width 0 and At would then
    // read outside an empty vector.
    ASSERT_EQ(picture.width, kW) << frame;
    ASSERT_EQ(picture.height, kH) << frame;
    EXPECT_EQ(CellMismatches(picture, frame, 0, 0, 1, 1), 0u) << "frame " << frame;
  }
}

TEST(Frames, ProgressBarOnlyOnATerminal) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunSettings terminal;
  terminal.stderrTerminal = true;
  RunResult shown = RunBvhost({"frames", demo, scratch / "out", "--count", "3"}, terminal);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.err.find("] 3/3"), std::string::npos) << shown.err;
  // The same frames go into the same directory again, so this also shows that rewriting them draws
  // no warning.
  RunResult quiet = RunBvhost({"frames", demo, scratch / "out", "--count", "3"});
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST(Frames, EightBitPngsAreIndexedWithTheFramesPalette) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunResult result = RunBvhost({"frames", "--8bit", demo, scratch / "out", "--first", "18", "--count", "4"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::set<std::string> expected;
  // Files keep the number of their frame, so the first is frame-0018.png and not frame-0000.png.
  // Comparing sets also catches files that should not be there.
  for (int frame = 18; frame < 22; ++frame) expected.insert("out/" + FrameName(frame));
  EXPECT_EQ(scratch.Entries("out"), expected);
  for (int frame = 18; frame < 22; ++frame) {  // COLOR_64, BLACK, FLI_COPY with a new palette
    IndexedPicture picture = ReadIndexedPng(scratch / ("out/" + FrameName(frame)));
    ASSERT_TRUE(picture.indexed) << frame;
    EXPECT_TRUE(picture.indices == Demo().frames[frame]) << "frame " << frame;
    EXPECT_TRUE(picture.palette == std::vector<uint32_t>(Demo().palettes[frame].begin(), Demo().palettes[frame].end()))
        << "frame " << frame;
    // Decoded a second time as RGB, so that the decoder itself resolves the indices through PLTE.
    RgbPicture colours = ReadRgbPng(scratch / ("out/" + FrameName(frame)));
    EXPECT_EQ(CellMismatches(colours, frame, 0, 0, 1, 1), 0u) << "frame " << frame << " through its palette";
  }
}

// Cells of the sheet's layout: a 4-pixel gap around and between cells, and an
// 11-pixel band under each cell for its number.
TEST(Sheet, CellsHoldEveryFrameInOrderWithNumbers) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  // The column counts give both full and partly filled last rows: 40 frames make 5 rows of 8, 6
  // rows of 7 with 5 cells in the last, and 4 rows of 10. up and down restate the scale text as
  // whole factors.
  const struct {
    std::string scale;
    int up, down, columns;
  } cases[] = {{"1", 1, 1, 8}, {"2", 2, 1, 7}, {"1/3", 1, 3, 10}};
  for (const auto& c : cases) {
    std::string out = scratch / ("sheet-" + std::to_string(c.up) + "-" + std::to_string(c.down) + ".png");
    RunResult result = RunBvhost({"sheet", demo, out, "--scale", c.scale, "--columns", std::to_string(c.columns)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int cellW = c.up > 1 ? kW * c.up : (kW + c.down - 1) / c.down;
    int cellH = c.up > 1 ? kH * c.up : (kH + c.down - 1) / c.down;
    int rows = (kFrames + c.columns - 1) / c.columns;
    RgbPicture sheet = ReadRgbPng(out);
    // One gap comes first, then every column adds its cell and the gap after it: 4 + 8 * 164 =
    // 1316 at scale 1.
    ASSERT_EQ(sheet.width, 4 + c.columns * (cellW + 4)) << c.scale;
    ASSERT_EQ(sheet.height, 4 + rows * (cellH + 11 + 4)) << c.scale;
    // The corner lies in the outer gap, so it gives the background colour without the test having
    // to fix one.
    const uint32_t background = sheet.At(0, 0);
    for (int frame = 0; frame < kFrames; ++frame) {
      // Evaluated from left to right, as (frame % columns) * (cellW + 4). Frame 9 in 8 columns at
      // scale 1 has left 4 + 164 = 168 and top 4 + 115 = 119.
      int left = 4 + frame % c.columns * (cellW + 4), top = 4 + frame / c.columns * (cellH + 11 + 4);
      EXPECT_EQ(CellMismatches(sheet, frame, left, top, c.up, c.down), 0u) << "scale " << c.scale << " frame " << frame;
      size_t inked = 0;  // the number's pixels in the band under the cell
      for (int y = top + cellH; y < top + cellH + 11; ++y) {
        for (int x = left; x < left + cellW; ++x) inked += sheet.At(x, y) != background;
      }
      EXPECT_GT(inked, 5u) << "scale " << c.scale << " frame " << frame << " has a number";
      EXPECT_EQ(sheet.At(left - 1, top), background) << "gap before frame " << frame;
    }
  }
}

// The digits differ: frames 1 and 7 have different labels, 11 and 17 too.
TEST(Sheet, NumbersTellCellsApart) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  ASSERT_EQ(RunBvhost({"sheet", demo, scratch / "s.png", "--columns", "10"}).exitCode, 0);
  RgbPicture sheet = ReadRgbPng(scratch / "s.png");
  // Copies the band under a cell, row by row. The numbers hold for scale 1 and 10 columns: 160 + 4
  // = 164 across, 100 + 11 + 4 = 115 down, and 100 more to get below the picture. Frame 17 gives
  // left 1152 and top 219.
  auto label = [&](int frame) {
    std::vector<uint32_t> band;
    int left = 4 + frame % 10 * 164, top = 4 + frame / 10 * 115 + 100;
    for (int y = top; y < top + 11; ++y) {
      for (int x = left; x < left + 160; ++x) band.push_back(sheet.At(x, y));
    }
    return band;
  };
  EXPECT_NE(label(1), label(7));
  EXPECT_NE(label(11), label(17));
  // Frame numbers 1 and 11 end in the same digit, so a label that showed just the last digit would
  // fail here.
  EXPECT_NE(label(1), label(11));
}

TEST(Frames, OrderWritesTheListedFrames) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunResult result = RunBvhost({"frames", demo, scratch / "out", "--order", "39,0,20-21"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::set<std::string> expected;
  for (int frame : {39, 0, 20, 21}) expected.insert("out/" + FrameName(frame));
  EXPECT_EQ(scratch.Entries("out"), expected);
  for (int frame : {39, 0, 20, 21}) {
    EXPECT_EQ(CellMismatches(ReadRgbPng(scratch / ("out/" + FrameName(frame))), frame, 0, 0, 1, 1), 0u) << frame;
  }
}

// frame-*.png files of another run are left as they are, and the warning
// names them before anything is written; a rerun of the same frames is quiet.
TEST(Frames, OtherFrameFilesInOutdirAreNamedAndLeft) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  mkdir((scratch / "out").c_str(), 0755);
  // The single bytes are no pictures; they show later that neither file was rewritten. notes.txt
  // does not match frame-*.png, so the warning must not count it.
  scratch.Write("out/frame-0007.png", {1});
  scratch.Write("out/frame-0099.png", {2});
  scratch.Write("out/notes.txt", {3});
  RunResult result = RunBvhost({"frames", demo, scratch / "out", "--count", "3"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "bvhost: warning: " + scratch / "out" +
                            " already holds 2 frame-*.png files that this run does not write (frame-0007.png to "
                            "frame-0099.png); they are left as they are\n");
  EXPECT_EQ(ReadBytes(scratch / "out/frame-0007.png"), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadBytes(scratch / "out/frame-0099.png"), std::vector<uint8_t>{2});
  EXPECT_EQ(scratch.Entries("out").size(), 6u);

  RunResult again = RunBvhost({"frames", demo, scratch / "out", "--order", "0-2,7,99-99"});
  EXPECT_EQ(again.exitCode, 2) << "frame 99 is past the end";
  // Frame 7 is now among the frames to write, which leaves one foreign file, and the warning
  // changes to the singular.
  RunResult rerun = RunBvhost({"frames", demo, scratch / "out", "--order", "0-2,7"});
  EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
  EXPECT_NE(rerun.err.find("holds 1 frame-*.png file that this run does not write (frame-0099.png); it is left"),
            std::string::npos)
      << rerun.err;
}

// Frames above 64 megapixels: a warning before the first is written (here
// the write then fails at the file size limit, so the test stays short).
TEST(Frames, HugeFramesAreAnnouncedBeforeWriting) {
  ScratchDir scratch;
  flicwriter::FlicFile huge;
  // 8200 * 8200 is 67,240,000 pixels, above the limit whether a megapixel is taken as 1,000,000 or
  // as 1,048,576 pixels.
  huge.width = 8200;
  huge.height = 8200;
  huge.chunks = {flicwriter::Frame({}), flicwriter::Frame({})};
  std::string file = scratch.Write("huge.flc", huge.Serialize());
  RunSettings limited;
  limited.fileSizeLimit = 10000;
  RunResult result = RunBvhost({"frames", file, scratch / "out", "--8bit"}, limited);
  EXPECT_EQ(result.exitCode, 7) << result.err;
  // rfind from position 0 finds a prefix only, so the warning has to come before the message of
  // the failed write.
  EXPECT_EQ(result.err.rfind("bvhost: warning: each frame is 8200x8200 pixels (67 megapixels), more than any screen "
                             "shows at once; writing 2 of them takes long and much space\n",
                             0),
            0u)
      << result.err;

  RunResult small = RunBvhost({"frames", scratch.Write("demo.flc", Demo().file.Serialize()), scratch / "d"});
  EXPECT_EQ(small.err, "");
}

TEST(Sheet, OrderChoosesTheCellsAndDashIsStandardOutput) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunResult result = RunBvhost({"sheet", demo, scratch / "s.png", "--order", "5,3,39", "--columns", "3"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  RgbPicture sheet = ReadRgbPng(scratch / "s.png");
  ASSERT_EQ(sheet.width, 4 + 3 * (kW + 4));
  ASSERT_EQ(sheet.height, 4 + kH + 11 + 4);
  int cell = 0;
  // Cells follow the order given, not the frame numbers: frame 5 is at left 4, frame 3 at 168 and
  // frame 39 at 332.
  for (int frame : {5, 3, 39}) {
    EXPECT_EQ(CellMismatches(sheet, frame, 4 + cell * (kW + 4), 4, 1, 1), 0u) << "cell " << cell;
    ++cell;
  }

  RunResult piped = RunBvhost({"sheet", demo, "-", "--order", "5,3,39", "--columns", "3"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  std::vector<uint8_t> file = ReadBytes(scratch / "s.png");
  // Equal bytes also mean that nothing but the PNG may reach standard output.
  EXPECT_TRUE(piped.out == std::string(file.begin(), file.end()));
}

}  // namespace
}  // namespace bvhosttest
