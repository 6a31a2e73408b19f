// dump: the bytes on standard output are those the plug-in delivers through
// the test host, frame by frame in the order asked for.
#include <gtest/gtest.h>

#include <numeric>

#include "bvhost_runner.h"
#include "plugin_fixture.h"
#include "samples.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

// One file and the frame list given to dump's --order; the frames expected from that list stand
// beside it in the test's table, written out by hand rather than parsed from the text.
struct DumpCase {
  const char* label;
  std::string file;
  std::string order;  // empty: every frame
};

class DumpTest : public flictest::PluginTest {
 protected:
  // What the native build of the plug-in delivers through the test host, in
  // dump's form.
  std::string Expected(const std::string& path, const std::vector<int32_t>& order, bool eightBit) {
    // The counter gives each opened animation a name of its own within a test: anim0, anim1 and so
    // on.
    bv::AnimHandle* anim = Open(ReadBytes(path), "anim" + std::to_string(opened_++));
    EXPECT_NE(anim, nullptr) << path;
    std::string bytes;
    for (int32_t index : order) {
      if (eightBit) {
        flictest::Frame8 frame = Fetch8(anim, index);
        // An 8-bit frame is its indices followed by its palette at 4 bytes an entry; a 32-bit
        // frame is the pixels alone, 4 bytes each. Nothing separates the frames.
        bytes.append(frame.pixels.begin(), frame.pixels.end());
        bytes.append(reinterpret_cast<const char*>(frame.palette.data()), frame.palette.size() * 4);
      } else {
        flictest::Frame32 frame = Fetch32(anim, index);
        bytes.append(reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size() * 4);
      }
    }
    api->CloseAnim(anim);
    return bytes;
  }

  static std::vector<int32_t> AllFrames(int32_t count) {
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    return order;
  }

  int opened_ = 0;
};

TEST_F(DumpTest, BytesEqualWhatThePluginDelivers) {
  Init();
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  // Spells out "0-20,383,3,3,100-90": 21 frames going up, then 383, then 3 twice, then 11 going
  // down, 35 in all. Jumps, a repeat and a backward range make the plug-in deliver frames out of
  // sequence.
  std::vector<int32_t> aOrder = AllFrames(21);
  for (int32_t i : {383, 3, 3}) aOrder.push_back(i);
  for (int32_t i = 100; i >= 90; --i) aOrder.push_back(i);
  const struct {
    DumpCase c;
    std::vector<int32_t> frames;
  } cases[] = {
      {{"a.fli, reordered and repeated", Sample("a.fli"), "0-20,383,3,3,100-90"}, aOrder},
      {{"hopper", Sample("hopper.fli"), ""}, {0}},
      {{"palette chunk second", Sample("hopper_palette_chunk_second.fli"), ""}, {0}},
      {{"chunk larger than the file", Sample("crash-5762152299364352.fli"), ""}, {0}},
      {{"demo, every subchunk kind", demo, ""}, AllFrames(40)},
      {{"demo, backwards", demo, "39-0"}, [] {
         std::vector<int32_t> down = AllFrames(40);
         std::reverse(down.begin(), down.end());
         return down;
       }()},
  };
  for (const auto& entry : cases) {
    // The demo is made by the test itself, so its cases run even where the sample files are
    // absent.
    if (entry.c.file != demo && !flictest::SamplesPresent()) continue;  // skipped below
    for (bool eightBit : {false, true}) {
      std::vector<std::string> args{"dump", entry.c.file};
      if (!entry.c.order.empty()) args.insert(args.end(), {"--order", entry.c.order});
      if (eightBit) args.push_back("--8bit");
      RunResult result = RunBvhost(args);
      EXPECT_EQ(result.exitCode, 0) << entry.c.label << ": " << result.err;
      EXPECT_EQ(result.err, "") << entry.c.label;
      std::string expected = Expected(entry.c.file, entry.frames, eightBit);
      EXPECT_EQ(result.out.size(), expected.size()) << entry.c.label << (eightBit ? " 8-bit" : " 32-bit");
      // Compared inside EXPECT_TRUE so that a mismatch does not print whole frames of binary data;
      // the size check above gives the readable hint.
      EXPECT_TRUE(result.out == expected) << entry.c.label << (eightBit ? " 8-bit" : " 32-bit");
    }
  }
  SKIP_WITHOUT_SAMPLES();  // after the demo's cases
}

// The two output forms agree: each 32-bit value is the palette entry of the
// 8-bit index at the same place.
TEST(Dump, EightBitFormExpandsToTheColourForm) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunResult colours = RunBvhost({"dump", demo});
  RunResult indexed = RunBvhost({"dump", "--8bit", demo});
  ASSERT_EQ(colours.exitCode, 0);
  ASSERT_EQ(indexed.exitCode, 0);
  // 16000 pixels a frame: the colour form takes 64000 bytes a frame and the 8-bit form 16000 +
  // 1024 = 17024. The two size assertions must hold before the loop, which computes its pointers
  // from these strides.
  const size_t pixels = 160 * 100;
  ASSERT_EQ(colours.out.size(), 40 * pixels * 4);
  ASSERT_EQ(indexed.out.size(), 40 * (pixels + 1024));
  for (size_t frame = 0; frame < 40; ++frame) {
    const auto* index = reinterpret_cast<const uint8_t*>(indexed.out.data() + frame * (pixels + 1024));
    const auto* palette = reinterpret_cast<const uint32_t*>(index + pixels);
    const auto* colour = reinterpret_cast<const uint32_t*>(colours.out.data() + frame * pixels * 4);
    size_t mismatches = 0;
    for (size_t p = 0; p < pixels; ++p) mismatches += colour[p] != palette[index[p]];
    EXPECT_EQ(mismatches, 0u) << "frame " << frame;
    // The loop above only shows that the two outputs agree with each other. This ties the first
    // pixel of each frame to the colour the demo was made with, so an error common to both forms
    // shows too.
    EXPECT_EQ(palette[index[0]], Demo().palettes[frame][Demo().frames[frame][0]]) << "frame " << frame;
  }
}

// Hosts before interface 9 get no palette pointer: the indices still come,
// the palette is written as zeros, and standard error says so.
TEST(Dump, OldInterfaceWritesZeroPalettes) {
  ScratchDir scratch;
  std::string small = scratch.Write("small.flc", SmallFlic(flicwriter::kFlcMagic, 1, 40, 8).Serialize());
  RunResult now = RunBvhost({"dump", "--8bit", small});
  RunResult old = RunBvhost({"dump", "--8bit", "--interface-version", "8", small});
  ASSERT_EQ(old.exitCode, 0) << old.err;
  // One frame of 24x10 pixels: 240 index bytes and a 1024-byte palette. The palette keeps its
  // place even when it is not known, so the layout is the same for both interface versions.
  ASSERT_EQ(old.out.size(), 24u * 10 + 1024);
  EXPECT_EQ(old.out.substr(0, 24 * 10), now.out.substr(0, 24 * 10));
  EXPECT_EQ(old.out.substr(24 * 10), std::string(1024, '\0'));
  // The same file gives a palette that is not all zeros under the default interface, so the zeros
  // above come from the old interface and not from the file.
  EXPECT_NE(now.out.substr(24 * 10), std::string(1024, '\0'));
  EXPECT_NE(old.err.find("no palette"), std::string::npos) << old.err;
}

}  // namespace
}  // namespace bvhosttest
