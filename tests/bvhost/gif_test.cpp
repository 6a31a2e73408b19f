// gif: read back with giflib, every frame holds the indices and the palette
// that dump --8bit shows and the delay that info reports, and it loops.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "bvhost_runner.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

struct GifFrame {
  int left = -1, top = -1, width = 0, height = 0;
  std::string indices;
  std::string palette;  // 256 little-endian 0x00RRGGBB values, as dump writes them
  int delay = -1;       // hundredths of a second
};

struct GifAnimation {
  bool read = false;
  int width = 0, height = 0;
  bool globalColours = false;
  bool loopsForever = false;
  std::vector<GifFrame> frames;
};

bool IsLoopForever(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1) {
      return data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  return false;
}

GifFrame ReadFrame(GifFileType* gif, int index) {
  const SavedImage& image = gif->SavedImages[index];
  GifFrame frame;
  frame.left = image.ImageDesc.Left;
  frame.top = image.ImageDesc.Top;
  frame.width = image.ImageDesc.Width;
  frame.height = image.ImageDesc.Height;
  frame.indices.assign(reinterpret_cast<const char*>(image.RasterBits),
                       static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  if (const ColorMapObject* map = image.ImageDesc.ColorMap) {
    for (int i = 0; i < map->ColorCount; ++i) {
      const GifColorType& c = map->Colors[i];
      const char entry[4] = {static_cast<char>(c.Blue), static_cast<char>(c.Green), static_cast<char>(c.Red), 0};
      frame.palette.append(entry, 4);
    }
  }
  GraphicsControlBlock control;
  if (DGifSavedExtensionToGCB(gif, index, &control) == GIF_OK) frame.delay = control.DelayTime;
  return frame;
}

GifAnimation ReadGif(const std::string& path) {
  GifAnimation animation;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return animation;
  if (DGifSlurp(gif) == GIF_OK) {
    animation.read = true;
    animation.width = gif->SWidth;
    animation.height = gif->SHeight;
    animation.globalColours = gif->SColorMap != nullptr;
    animation.loopsForever = gif->ImageCount > 0 && IsLoopForever(gif->SavedImages[0]);
    for (int i = 0; i < gif->ImageCount; ++i) animation.frames.push_back(ReadFrame(gif, i));
  }
  DGifCloseFile(gif, &error);
  return animation;
}

int DelayMs(const std::string& file) {
  RunResult info = RunBvhost({"info", file});
  size_t at = info.out.find("delay_ms=");
  return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 9));
}

TEST(Gif, FramesPalettesAndDelaysAreWhatThePluginDelivers) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  std::string fli = scratch.Write("speed5.fli", SmallFlic(flicwriter::kFliMagic, 4, 5, 8).Serialize());
  std::string fast = scratch.Write("10ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 10, 8).Serialize());
  std::string slow = scratch.Write("35ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 35, 8).Serialize());
  std::string still = scratch.Write("0ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 0, 8).Serialize());
  const std::string kBrowsers = "browsers play GIF delays below 20 ms as 100 ms\n";
  const struct {
    std::string file;
    std::vector<std::string> options;
    int width, height, frames, delayMs, hundredths;
    std::string warning;
  } cases[] = {
      {demo, {}, 160, 100, 40, 60, 6, ""},  // the palette changes along the way
      {fli, {}, 24, 10, 4, 71, 7, ""},  // FLI speed 5: 70 ms plays as 71 to the eye
      {slow, {}, 24, 10, 2, 35, 4,
       "bvhost: warning: the GIF's delay is 40 ms, the animation's 35 ms: GIF counts hundredths of a second\n"},
      {fast, {}, 24, 10, 2, 10, 2, "bvhost: warning: the GIF's delay is 20 ms, the animation's 10 ms: " + kBrowsers},
      {still, {}, 24, 10, 2, 0, 2, "bvhost: warning: the GIF's delay is 20 ms, the animation's 0 ms: " + kBrowsers},
      {demo, {"--order", "21,0,20,39"}, 160, 100, 4, 60, 6, ""},  // FLI_COPY with a new palette, the first, BLACK, the last
  };
  for (const auto& c : cases) {
    std::string label = c.file + (c.options.empty() ? "" : " " + c.options[1]);
    std::string out = scratch / "out.gif";
    std::vector<std::string> args{"gif", c.file, out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult made = RunBvhost(args);
    ASSERT_EQ(made.exitCode, 0) << label << ": " << made.err;
    EXPECT_EQ(made.out, "") << label;
    EXPECT_EQ(made.err, c.warning) << label;
    std::vector<std::string> dumpArgs{"dump", "--8bit", c.file};
    dumpArgs.insert(dumpArgs.end(), c.options.begin(), c.options.end());
    RunResult dump = RunBvhost(dumpArgs);
    ASSERT_EQ(dump.exitCode, 0) << label << ": " << dump.err;
    EXPECT_EQ(DelayMs(c.file), c.delayMs) << label;

    GifAnimation gif = ReadGif(out);
    ASSERT_TRUE(gif.read) << label;
    EXPECT_EQ(gif.width, c.width) << label;
    EXPECT_EQ(gif.height, c.height) << label;
    EXPECT_FALSE(gif.globalColours) << label;
    EXPECT_TRUE(gif.loopsForever) << label;
    ASSERT_EQ(gif.frames.size(), static_cast<size_t>(c.frames)) << label;
    const size_t pixels = static_cast<size_t>(c.width) * c.height, stride = pixels + 1024;
    ASSERT_EQ(dump.out.size(), stride * c.frames) << label;
    for (int i = 0; i < c.frames; ++i) {
      const GifFrame& frame = gif.frames[i];
      EXPECT_EQ(frame.left, 0);
      EXPECT_EQ(frame.top, 0);
      EXPECT_EQ(frame.width, c.width);
      EXPECT_EQ(frame.height, c.height);
      EXPECT_TRUE(frame.indices == dump.out.substr(stride * i, pixels)) << label << " frame " << i;
      EXPECT_TRUE(frame.palette == dump.out.substr(stride * i + pixels, 1024)) << label << " palette " << i;
      EXPECT_EQ(frame.delay, c.hundredths) << label << " frame " << i;
    }
  }
}

// Devices and /dev/stdout are written in place; a link is written through,
// its target replaced in the target's folder, the link left as it is.
TEST(Gif, GoesInPlaceToDevicesAndThroughLinksToTheirTargets) {
  ScratchDir scratch;
  std::string small = scratch.Write("small.flc", SmallFlic(flicwriter::kFlcMagic, 3, 40, 8).Serialize());
  ASSERT_EQ(RunBvhost({"gif", small, scratch / "plain.gif"}).exitCode, 0);
  std::vector<uint8_t> gif = ReadBytes(scratch / "plain.gif");
  ASSERT_EQ(mkdir((scratch / "there").c_str(), 0755), 0);
  ASSERT_EQ(symlink("there/old.gif", (scratch / "to-old.gif").c_str()), 0);
  scratch.Write("there/old.gif", {1, 2, 3});
  ASSERT_EQ(symlink("there/new.gif", (scratch / "to-new.gif").c_str()), 0);
  const struct {
    const char* label;
    std::string command;  // bvhost gif FILE and the rest
    std::string written;  // the file that must hold the GIF, empty: none
  } cases[] = {
      {"/dev/null", "/dev/null", ""},
      {"/dev/stdout into a file", "/dev/stdout > '" + scratch / "stdout.gif" + "'", scratch / "stdout.gif"},
      {"a link to a file", "'" + scratch / "to-old.gif" + "'", scratch / "there/old.gif"},
      {"a link to a file not there yet", "'" + scratch / "to-new.gif" + "'", scratch / "there/new.gif"},
  };
  for (const auto& c : cases) {
    RunResult result = RunProgram({"/bin/sh", "-c", "exec '" BVHOST_PATH "' gif '" + small + "' " + c.command});
    EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
    EXPECT_EQ(result.out + result.err, "") << c.label;
    if (!c.written.empty()) {
      EXPECT_TRUE(ReadBytes(c.written) == gif) << c.label;
    }
  }
  struct stat link;
  EXPECT_TRUE(lstat((scratch / "to-old.gif").c_str(), &link) == 0 && S_ISLNK(link.st_mode)) << "the link was replaced";
  EXPECT_EQ(scratch.Entries(),
            (std::set<std::string>{"small.flc", "plain.gif", "stdout.gif", "to-old.gif", "to-new.gif", "there",
                                   "there/old.gif", "there/new.gif"}))
      << "a temporary file was left";
}

TEST(Gif, GoesToStandardOutputForADash) {
  ScratchDir scratch;
  std::string small = scratch.Write("small.flc", SmallFlic(flicwriter::kFlcMagic, 3, 40, 8).Serialize());
  ASSERT_EQ(RunBvhost({"gif", small, scratch / "file.gif"}).exitCode, 0);
  RunResult piped = RunBvhost({"gif", small, "-"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  std::vector<uint8_t> file = ReadBytes(scratch / "file.gif");
  EXPECT_TRUE(piped.out == std::string(file.begin(), file.end()));
  EXPECT_EQ(piped.out.compare(0, 6, "GIF89a"), 0);
}

}  // namespace
}  // namespace bvhosttest
