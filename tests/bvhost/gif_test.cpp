// gif: decoded by Pillow, every frame shows what dump --8bit delivers for the
// delay that info reports; read with giflib, the file is built small.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "bvhost_runner.h"
#include "samples.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

// One frame as shown on screen: RGB pixels and how long they stay.
struct ShownFrame {
  std::string rgb;
  int durationMs = 0;
};

// Decoded by Pillow, which shares no code with giflib or bvhost.
std::vector<ShownFrame> DecodeIndependently(const std::string& gif, size_t pixels, std::string* error) {
  RunResult decoded = RunProgram({"/usr/bin/python3", REPO_DIR "/tests/bvhost/decode_gif.py", gif});
  std::vector<ShownFrame> frames;
  // On failure the list stays empty and the decoder's error text goes out through error, so the
  // caller can tell a failed run and print why.
  if (decoded.exitCode != 0) {
    *error = decoded.err;
    return frames;
  }
  const std::string& out = decoded.out;
  // The output is a row of records without a header: 4 bytes of duration, then 3 bytes for each
  // pixel. With 24 x 10 pixels a record is 4 + 720 = 724 bytes. The bound asks for a whole record,
  // so a cut one at the end is dropped and shows up later as missing frames.
  for (size_t at = 0; at + 4 + pixels * 3 <= out.size(); at += 4 + pixels * 3) {
    ShownFrame frame;
    // Copied rather than read through an int pointer, because a record may start at an address
    // that is not aligned for int. The bytes are taken in this machine's own order.
    std::memcpy(&frame.durationMs, out.data() + at, 4);
    frame.rgb = out.substr(at + 4, pixels * 3);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// What dump --8bit delivered, frame by frame, as RGB.
std::vector<std::string> PluginFramesAsRgb(const std::string& dump, size_t pixels) {
  std::vector<std::string> frames;
  // Each frame is one index byte per pixel followed by its own palette of 256 entries of 4 bytes.
  // For 160 x 100 pixels that is 16000 + 1024 = 17024 bytes. A wrong pixel count would shift every
  // later frame.
  const size_t stride = pixels + 1024;
  for (size_t at = 0; at + stride <= dump.size(); at += stride) {
    // The palette lies behind the indices of the same frame, so frames with different palettes
    // each get their own colours.
    const auto* palette = reinterpret_cast<const uint8_t*>(dump.data() + at + pixels);
    std::string rgb(pixels * 3, '\0');
    for (size_t i = 0; i < pixels; ++i) {
      // The cast to uint8_t matters where char is signed: index 200 would otherwise become -56 and
      // read in front of the palette.
      const uint8_t* entry = palette + 4 * static_cast<uint8_t>(dump[at + i]);  // 0x00RRGGBB, little-endian
      rgb[3 * i] = static_cast<char>(entry[2]);
      rgb[3 * i + 1] = static_cast<char>(entry[1]);
      rgb[3 * i + 2] = static_cast<char>(entry[0]);
    }
    frames.push_back(std::move(rgb));
  }
  return frames;
}

struct GifLayout {
  // Stays false unless giflib read the whole file. The other fields mean something only when this
  // is true, so tests assert it first.
  bool read = false;
  int globalColours = 0;  // entries; 0: none
  bool loopsForever = false;
  int images = 0;
  int wholeScreenImages = 0, transparentImages = 0, localTables = 0, largestLocalTable = 0;
};

// The loop count takes two neighbouring blocks: the application's name, then 3 bytes holding 1 and
// a 16-bit count, low byte first. Bytes 1, 0, 0 mean forever, while 1, 5, 0 give a finite count
// and return false. The loop ends one block early so that a pair is there to read.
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

// How the file is built, read with giflib.
GifLayout ReadLayout(const std::string& path) {
  GifLayout layout;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // A file that cannot be opened gives the default layout, with read still false.
  if (gif == nullptr) return layout;
  if (DGifSlurp(gif) == GIF_OK) {
    layout.read = true;
    layout.globalColours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    // giflib hangs the extensions that precede an image on that image, so a loop extension at the
    // start of the file is found with the first one. The count is tested first because a GIF
    // without images has no SavedImages[0].
    layout.loopsForever = gif->ImageCount > 0 && IsLoopForever(gif->SavedImages[0]);
    layout.images = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
      // The comparison adds 1 or 0. Only the size is compared, as an image as large as the screen
      // has to start at its corner.
      layout.wholeScreenImages += desc.Width == gif->SWidth && desc.Height == gif->SHeight;
      // ColorMap is null for an image that uses the global table.
      if (desc.ColorMap) {
        ++layout.localTables;
        layout.largestLocalTable = std::max(layout.largestLocalTable, desc.ColorMap->ColorCount);
      }
      GraphicsControlBlock control;
      // This call fails for an image without a graphics control block. Such an image counts as not
      // transparent, and its disposal is not checked.
      if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
        layout.transparentImages += control.TransparentColor != NO_TRANSPARENT_COLOR;
        // Images that hold only the changed part rely on the earlier picture staying on screen, so
        // any other disposal would spoil the frames after it.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT) << path << " image " << i;
      }
    }
  }
  // Closing also frees the saved images and colour maps, so whatever the layout needs has been
  // copied out as plain numbers by now.
  DGifCloseFile(gif, &error);
  return layout;
}

int DelayMs(const std::string& file) {
  RunResult info = RunBvhost({"info", file});
  // The 9 below is the length of "delay_ms=". std::stoi stops at the first character after the
  // digits. Without the field the result is -1, which matches no expected delay.
  size_t at = info.out.find("delay_ms=");
  return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 9));
}

// Every frame the plug-in delivers is on screen, in order, for the GIF's
// delay: an image that stays for n delays stands for n equal frames.
void ExpectShowsThePluginsFrames(const std::string& file, const std::vector<std::string>& options, int width,
                                 int height, int hundredths, const std::string& label) {
  ScratchDir scratch;
  std::string out = scratch / "out.gif";
  std::vector<std::string> args{"gif", file, out}, dumpArgs{"dump", "--8bit", file};
  args.insert(args.end(), options.begin(), options.end());
  // Both commands get the same options, so the dump has the same choice and order of frames as the
  // GIF.
  dumpArgs.insert(dumpArgs.end(), options.begin(), options.end());
  RunResult made = RunBvhost(args);
  ASSERT_EQ(made.exitCode, 0) << label << ": " << made.err;
  RunResult dump = RunBvhost(dumpArgs);
  ASSERT_EQ(dump.exitCode, 0) << label << ": " << dump.err;
  // Both readers cut their input by this count, so width and height must be the animation's real
  // size.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<std::string> expected = PluginFramesAsRgb(dump.out, pixels);
  std::string error;
  std::vector<ShownFrame> shown = DecodeIndependently(out, pixels, &error);
  ASSERT_FALSE(shown.empty()) << label << ": " << error;
  size_t frame = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    // An image has to last a whole number of delays. With hundredths = 6 one delay is 60 ms, so
    // 180 ms stands for three frames and 90 ms fails. hundredths must not be 0, as it is divided
    // by.
    ASSERT_EQ(shown[i].durationMs % (hundredths * 10), 0) << label << " image " << i << " lasts " << shown[i].durationMs;
    // frame runs on across the images while n counts the delays of this one. An image of three
    // delays is thus compared with three dumped frames in a row.
    for (int n = shown[i].durationMs / (hundredths * 10); n > 0; --n, ++frame) {
      ASSERT_LT(frame, expected.size()) << label << ": the GIF shows more frames than the plug-in delivers";
      // Compared inside ASSERT_TRUE so that a failure prints the frame number and not two whole
      // pictures of raw bytes.
      ASSERT_TRUE(shown[i].rgb == expected[frame]) << label << ": frame " << frame << " differs (image " << i << ")";
    }
  }
  // The loop catches a GIF with too many frames; this catches one that ends early.
  EXPECT_EQ(frame, expected.size()) << label << ": frames shown";
}

TEST(Gif, EveryFrameAndDelayDecodesAsThePluginDeliversIt) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  std::string fli = scratch.Write("speed5.fli", SmallFlic(flicwriter::kFliMagic, 4, 5, 8).Serialize());
  std::string fast = scratch.Write("10ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 10, 8).Serialize());
  std::string slow = scratch.Write("35ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 35, 8).Serialize());
  // delayMs is what info reports and hundredths what the GIF must hold: 35 ms becomes 4
  // hundredths, 71 ms becomes 7, and 10 ms is raised to 2.
  const struct {
    std::string file;
    std::vector<std::string> options;
    int width, height, delayMs, hundredths;
  } cases[] = {
      {demo, {}, 160, 100, 60, 6},                           // the palette changes along the way
      {demo, {"--order", "21,0,20,39,39,39,0"}, 160, 100, 60, 6},  // new palettes, and a frame held three times
      {fli, {}, 24, 10, 71, 7},                              // FLI speed 5: 70 ms plays as 71 to the eye
      {slow, {}, 24, 10, 35, 4},
      {fast, {}, 24, 10, 10, 2},
  };
  for (const auto& c : cases) {
    // Where options are given they are a name and its value, so options[1] is the frame order,
    // which tells the two demo cases apart.
    std::string label = c.file + (c.options.empty() ? "" : " " + c.options[1]);
    EXPECT_EQ(DelayMs(c.file), c.delayMs) << label;
    ExpectShowsThePluginsFrames(c.file, c.options, c.width, c.height, c.hundredths, label);
  }
}

TEST(Gif, SamplesDecodeAsThePluginDeliversThem) {
  SKIP_WITHOUT_SAMPLES();
  ExpectShowsThePluginsFrames(Sample("a.fli"), {}, 320, 200, 7, "a.fli");
  ExpectShowsThePluginsFrames(Sample("crash-5762152299364352.fli"), {}, 128, 61, 4, "one frame, chunk past the end");
}

TEST(Gif, WarnsAboutADelayOnlyWhereFramesFollowEachOther) {
  ScratchDir scratch;
  std::string fast = scratch.Write("10ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 10, 8).Serialize());
  std::string slow = scratch.Write("35ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 35, 8).Serialize());
  std::string still = scratch.Write("0ms.flc", SmallFlic(flicwriter::kFlcMagic, 2, 0, 8).Serialize());
  // The tail shared by the two cases whose delay is raised to 20 ms. The 35 ms case has a
  // different reason, rounding to hundredths, and gets a different text.
  const std::string kBrowsers = "browsers play GIF delays below 20 ms as 100 ms\n";
  const struct {
    std::string file;
    std::vector<std::string> options;
    std::string warning;
  } cases[] = {
      {slow, {}, "bvhost: warning: the GIF's delay is 40 ms, the animation's 35 ms: GIF counts hundredths of a second\n"},
      {fast, {}, "bvhost: warning: the GIF's delay is 20 ms, the animation's 10 ms: " + kBrowsers},
      {still, {}, "bvhost: warning: the GIF's delay is 20 ms, the animation's 0 ms: " + kBrowsers},
      {fast, {"--count", "1"}, ""},  // one frame: no delay to see
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"gif", c.file, scratch / "out.gif"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult made = RunBvhost(args);
    EXPECT_EQ(made.exitCode, 0) << c.file << ": " << made.err;
    // The whole of stderr is compared, so an empty warning means that nothing at all may be
    // printed, and one warning may not be followed by another.
    EXPECT_EQ(made.err, c.warning) << c.file << (c.options.empty() ? "" : " --count 1");
  }
}

// Only what changed is written, with transparency where it helps, one
// global table, and small tables where few colours are used.
TEST(Gif, WritesWhatChangedWithTablesNoLargerThanTheColours) {
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  ASSERT_EQ(RunBvhost({"gif", demo, scratch / "demo.gif"}).exitCode, 0);
  GifLayout layout = ReadLayout(scratch / "demo.gif");
  ASSERT_TRUE(layout.read);
  EXPECT_TRUE(layout.loopsForever);
  EXPECT_GT(layout.globalColours, 0);
  EXPECT_EQ(layout.images, 40);
  EXPECT_GT(layout.transparentImages, 0);

  // A bar moving along: after the first image, only the columns it left and entered.
  std::string bar = scratch.Write("bar.flc", SmallFlic(flicwriter::kFlcMagic, 4, 40, 8).Serialize());
  ASSERT_EQ(RunBvhost({"gif", bar, scratch / "bar.gif"}).exitCode, 0);
  layout = ReadLayout(scratch / "bar.gif");
  ASSERT_TRUE(layout.read);
  EXPECT_EQ(layout.images, 4);
  // The first image has to fill the screen. A count above 1 would mean that a later image was
  // written whole although only some columns changed.
  EXPECT_EQ(layout.wholeScreenImages, 1);

  // A bar in two colours, the same frame held: a 2-entry table, one image.
  ASSERT_EQ(RunBvhost({"gif", bar, scratch / "one.gif", "--order", "0,0,0"}).exitCode, 0);
  layout = ReadLayout(scratch / "one.gif");
  ASSERT_TRUE(layout.read);
  // GIF tables have a power of two as their size, so this bound lets tables of 2 and 4 entries
  // pass.
  EXPECT_LE(layout.globalColours, 4);
  EXPECT_EQ(layout.images, 1) << "a frame held three times is one image of three delays";
  EXPECT_EQ(layout.localTables, 0);
}

// As small as gifsicle -O3 makes the same GIF, within 5 %.
TEST(Gif, IsAsSmallAsGifsicleMakesIt) {
  ScratchDir scratch;
  std::vector<std::string> files{scratch.Write("demo.flc", Demo().file.Serialize())};
  // Without the samples the test still runs on the demo instead of being skipped.
  if (flictest::SamplesPresent()) files.push_back(Sample("a.fli"));
  for (const std::string& file : files) {
    ASSERT_EQ(RunBvhost({"gif", file, scratch / "ours.gif"}).exitCode, 0) << file;
    // gifsicle gets the GIF just written, not the animation, so both files show the same pictures
    // and differ only in how they are packed.
    RunResult gifsicle = RunProgram({"/usr/bin/gifsicle", "-O3", scratch / "ours.gif", "-o", scratch / "theirs.gif"});
    ASSERT_EQ(gifsicle.exitCode, 0) << "gifsicle (Debian's gifsicle; scripts/install-deps installs it): " << gifsicle.err;
    double ours = static_cast<double>(ReadBytes(scratch / "ours.gif").size());
    double theirs = static_cast<double>(ReadBytes(scratch / "theirs.gif").size());
    // If gifsicle reaches 10000 bytes, up to 10500 pass.
    EXPECT_LE(ours, theirs * 1.05) << file;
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
  // A link can be made before its target exists. This one gets its target from the next line,
  // while to-new.gif points at nothing until bvhost writes through it.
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
    // exec puts bvhost in the shell's place, so the exit code is its own. The shell is needed for
    // the redirection in the /dev/stdout case, and the single quotes keep blanks in paths
    // together.
    RunResult result = RunProgram({"/bin/sh", "-c", "exec '" BVHOST_PATH "' gif '" + small + "' " + c.command});
    EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
    // In the /dev/stdout case the GIF goes to the redirected file, so anything caught here would
    // be a stray message.
    EXPECT_EQ(result.out + result.err, "") << c.label;
    if (!c.written.empty()) {
      EXPECT_TRUE(ReadBytes(c.written) == gif) << c.label;
    }
  }
  struct stat link;
  // lstat looks at the link itself, where stat would follow it to the target. It is called first
  // because link holds nothing to test if it fails.
  EXPECT_TRUE(lstat((scratch / "to-old.gif").c_str(), &link) == 0 && S_ISLNK(link.st_mode)) << "the link was replaced";
  // The set has to match exactly, in the folder of the links and in that of their targets, so a
  // leftover in either one fails.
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
  // Two empty results would also compare equal above; the signature rules that out.
  EXPECT_EQ(piped.out.compare(0, 6, "GIF89a"), 0);
}

}  // namespace
}  // namespace bvhosttest
