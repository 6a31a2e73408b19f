// Every failure: one line on standard error, its own exit code, and no
// partial or temporary file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "bvhost_runner.h"
#include "png_reading.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

// One command line that must fail. message is matched as a substring, so a row may give just the
// telling part. label is a borrowed pointer used in failure texts; the string behind it must live
// until ExpectFailure returns.
struct ErrorCase {
  const char* label;
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // a part of the one line on standard error
};

// Runs bvhost once and holds the result against the case. The directory is listed before and
// after, so a file that appears or vanishes fails the test. Changed contents do not show in the
// listing, which is why UnwritableOutputs compares the input's bytes itself.
void ExpectFailure(const ErrorCase& c, const ScratchDir& scratch, const RunSettings& settings = RunSettings()) {
  std::set<std::string> before = scratch.Entries();
  RunResult result = RunBvhost(c.args, settings);
  EXPECT_EQ(result.exitCode, c.exitCode) << c.label << ": " << result.err;
  EXPECT_NE(result.err.find(c.message), std::string::npos) << c.label << ": " << result.err;
  // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
  EXPECT_EQ(result.err.rfind("bvhost: ", 0), 0u) << c.label << ": " << result.err;
  // Exactly one newline: a message broken over two lines fails, and so does one without its line
  // end.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.label << ": " << result.err;
  EXPECT_EQ(result.out, "") << c.label;
  EXPECT_EQ(scratch.Entries(), before) << c.label << " left files behind";
}

// A 3-frame FLC in the scratch directory.
std::string SmallFile(const ScratchDir& scratch) {
  return scratch.Write("small.flc", SmallFlic(flicwriter::kFlcMagic, 3, 40, 8).Serialize());
}

// Three exit codes are told apart here: 2 for a command line that is wrong, 3 for an input that
// cannot be read, 5 for a module that cannot be loaded. The cases share one scratch directory,
// which works because ExpectFailure requires each run to leave its listing as it was.
TEST(Errors, InputModuleAndUsage) {
  ScratchDir scratch;
  std::string small = SmallFile(scratch);
  // An ELF file starts with the byte 0x7F, so 64 bytes of 0x5A exist and can be read but are no
  // module.
  std::string garbage = scratch.Write("garbage.bvp", std::vector<uint8_t>(64, 0x5A));
  std::string missing = scratch / "missing.fli";
  // The help a message points to depends on how far the command line was understood: after a known
  // command it is that command's page, as in "see bvhost info --help", otherwise the general "see
  // bvhost --help".
  const ErrorCase cases[] = {
      {"missing file", {"info", missing}, 3, "cannot read " + missing + ": No such file or directory"},
      {"directory as input", {"frames", scratch.path(), scratch / "out"}, 3, "it is a directory"},
      {"missing module", {"info", small, "--module", scratch / "none.bvp"}, 5,
       "cannot load module: cannot open module file '" + scratch / "none.bvp" + "': No such file or directory"},
      {"module not ELF", {"info", "--module", garbage, small}, 5, "cannot load module: " + garbage + ": "},
      {"no command", {}, 2, "no command given (see bvhost --help)"},
      {"unknown command", {"play", small}, 2, "unknown command 'play' (see bvhost --help)"},
      {"unknown option", {"info", small, "--fast"}, 2, "bvhost: info takes no option --fast (see bvhost info --help)"},
      {"unknown short option", {"sheet", small, scratch / "s.png", "-x"}, 2,
       "bvhost: sheet takes no option -x (see bvhost sheet --help)"},
      {"unknown option, no command", {"--fast"}, 2, "bvhost: unknown option --fast (see bvhost --help)"},
      {"option of another command", {"dump", small, "--columns", "3"}, 2,
       "bvhost: dump takes no option --columns (see bvhost dump --help)"},
      {"command option before the command", {"--8bit", "dump", small}, 2, "unknown option --8bit"},
      {"operand missing", {"frames", small}, 2, "OUTDIR is required (see bvhost frames --help)"},
      {"operand too many", {"gif", small, scratch / "a.gif", "extra"}, 2,
       "bvhost: one operand too many: extra (see bvhost gif --help)"},
      {"negative first", {"frames", small, scratch / "out", "--first", "-1"}, 2,
       "--first: '-1' is not from 0 to 65535"},
      {"count zero", {"dump", small, "--count", "0"}, 2, "--count: '0' is not from 1 to 65536"},
      {"columns not a number", {"sheet", small, scratch / "s.png", "--columns", "1.5"}, 2,
       "--columns: '1.5' is not an integer"},
      {"limit not an integer", {"info", small, "--memory-limit", "1e6"}, 2, "--memory-limit: '1e6' is not an integer"},
      {"interface not a number", {"info", small, "--interface-version", "abc"}, 2,
       "bvhost: --interface-version: 'abc' is not an integer (see bvhost info --help)"},
      {"scale zero", {"sheet", small, scratch / "s.png", "--scale", "0"}, 2, "--scale: '0' is not"},
      {"bad list", {"dump", small, "--order", "1-x"}, 2, "--order: '1-x' is not"},
      {"order with first", {"gif", small, scratch / "a.gif", "--order", "1", "--first", "0"}, 2,
       "bvhost: --order and --first do not go together (see bvhost gif --help)"},
      {"bad host version", {"info", small, "--host-version", "10"}, 2, "MAJOR.MINOR"},
      {"seconds zero", {"bench", small, "--seconds", "0"}, 2, "--seconds: '0' is not a number of seconds above 0"},
      {"value missing", {"bench", small, "--seconds"}, 2, "bvhost: --seconds needs a value (see bvhost bench --help)"},
      {"help on two commands", {"help", "info", "gif"}, 2, "help takes one command name"},
      {"help on an unknown command", {"help", "play"}, 2, "unknown command 'play'"},
      {"--help on an unknown command", {"--help", "play"}, 2, "unknown command 'play'"},
  };
  for (const ErrorCase& c : cases) ExpectFailure(c, scratch);
}

// A sheet too large says what makes it smaller: fewer columns only where
// there is more than one.
TEST(Errors, TooLargeSheetSaysWhatMakesItSmaller) {
  // At --scale 64 one 400x300 frame becomes 25600x19200, which is 491,520,000 pixels. With --count
  // 1 the sheet has a single column, so only the scale can help; with both frames the columns can
  // be reduced as well, and the hint says so.
  ScratchDir scratch;
  flicwriter::Animation animation;
  animation.width = 400;
  animation.height = 300;
  animation.isFlc = true;
  animation.speed = 40;
  for (int f = 0; f < 2; ++f) {
    // One byte for each pixel, a palette index: frame 0 is filled with 1 and frame 1 with 2. A
    // palette is added with each frame, so the two lists stay equally long.
    animation.frames.push_back(flicwriter::Bytes(400 * 300, static_cast<uint8_t>(f + 1)));
    animation.palettes.push_back(flicwriter::Palette{});
  }
  std::string file = scratch.Write("big.flc", flicwriter::EncodeAnimation(animation).Serialize());
  RunResult one = RunBvhost({"sheet", file, scratch / "one.png", "--count", "1", "--scale", "64"});
  EXPECT_EQ(one.exitCode, 2);
  // The newline directly after 1/K matters: without it the longer hint, which goes on with "or
  // fewer --columns", would match here too.
  EXPECT_NE(one.err.find("pixels; make it smaller with --scale 1/K\n"), std::string::npos) << one.err;
  RunResult two = RunBvhost({"sheet", file, scratch / "two.png", "--scale", "64"});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_NE(two.err.find("pixels; make it smaller with --scale 1/K or fewer --columns\n"), std::string::npos)
      << two.err;
}

// Files the plug-in refuses whatever it does with files cut short inside
// their frames: bvhost says what is wrong with each.
TEST(Errors, RefusedFilesSayWhy) {
  // Each file is made from a sound 3-frame one or from a few bytes, with one thing wrong, so that
  // the message can be traced to it. They are readable files, hence exit code 4 and not 3, and the
  // byte positions in the messages count from the start of the file.
  ScratchDir scratch;
  flicwriter::Bytes whole = SmallFlic(flicwriter::kFlcMagic, 3, 40, 8).Serialize();
  flicwriter::Bytes tinyChunk = whole;
  // The header takes 128 bytes, so the first chunk starts at byte 128. A size of 2 cannot be
  // right, as the chunk's own header already takes 6.
  tinyChunk[128] = 2;  // the first chunk's size, 32-bit little-endian
  tinyChunk[129] = tinyChunk[130] = tinyChunk[131] = 0;
  // Bytes 4 and 5 are 'a' (0x61) and a space (0x20). Read as a little-endian word they give the
  // 0x2061 the message quotes.
  std::string text = scratch.Write("notes.txt", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'l', 'i', 'c', '\n'});
  // Three bytes end before the type word at bytes 4 and 5, so there is no value to quote and the
  // message gives the length instead.
  std::string tiny = scratch.Write("tiny.flc", {0x10, 0, 0});
  std::string header = scratch.Write("header.flc", flicwriter::Truncate(whole, 60));
  std::string chunk = scratch.Write("chunk.flc", tinyChunk);
  // Just the header, which still promises 3 frames. What headWith puts after it starts at byte
  // 128.
  const flicwriter::Bytes head = flicwriter::Truncate(whole, 128);
  // The head of the 3-frame file with `bytes` after it, and header words changed.
  auto headWith = [&](const std::string& name, flicwriter::Bytes bytes, std::vector<std::pair<int, int>> words = {}) {
    // A fresh copy on each call, so words changed for one file do not carry over to the next.
    flicwriter::Bytes file = head;
    for (auto [at, value] : words) {
      // Words are stored low byte first: {6, 1} writes 1 and 0 to bytes 6 and 7, the frame count,
      // and {8, 0} clears the width.
      file[at] = static_cast<uint8_t>(value);
      file[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    file.insert(file.end(), bytes.begin(), bytes.end());
    return scratch.Write(name, file);
  };
  auto chunkHeader = [](uint32_t size, uint16_t type) {
    // The 32-bit size and 16-bit type, low byte first: type 0xF1FA is stored as FA F1. The size is
    // written as given and not checked against the bytes that follow, which is what lets the cases
    // below give false sizes.
    return flicwriter::Bytes{uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24),
                             uint8_t(type), uint8_t(type >> 8)};
  };
  auto prefix = [&](uint32_t size) {
    // Always 16 bytes long, whatever size it claims. A claim of 16 is therefore a complete prefix
    // chunk, 1000 is one cut short, and 0x7FFFFFF0 points far beyond the file.
    flicwriter::Bytes bytes = chunkHeader(size, 0xF100);
    bytes.resize(16);
    return bytes;
  };
  // A frame chunk with all its 2,000,006 bytes present, so nothing is cut short. The buffer the
  // message speaks of holds the 2,000,000 bytes after the 6-byte header, more than the
  // --memory-limit of 1000000 in its case.
  flicwriter::Bytes bigFrame = chunkHeader(6 + 2000000, 0xF1FA);
  bigFrame.resize(6 + 2000000);
  // Twelve bytes are enough for the type, width and height, yet the file must be refused for its
  // incomplete header and not go on to the frames.
  std::string fields = scratch.Write("fields.flc", flicwriter::Truncate(whole, 12));
  std::string noWidth = headWith("no-width.flc", {}, {{8, 0}});
  flicwriter::Bytes hugeBytes = whole;
  // Width and height are the words at bytes 8 and 10. 65535 times 65535 is 4,294,836,225, which
  // still fits an unsigned 32-bit number but not a signed one; the message must give it in full.
  hugeBytes[8] = hugeBytes[9] = hugeBytes[10] = hugeBytes[11] = 0xFF;  // 65535x65535
  std::string huge = scratch.Write("huge.flc", hugeBytes);
  // The frame count is set to 1 to agree with the single chunk that follows.
  std::string big = headWith("big-chunk.flc", bigFrame, {{6, 1}});
  std::string bare = headWith("bare.flc", {});
  // Three bytes are not even a whole size field, so the message speaks of the chunk's header and
  // gives no size.
  std::string cutHeader = headWith("cut-chunk-header.flc", {0x40, 0, 0});
  // As a signed 32-bit number this size is -1. The message shows it unsigned, as 4294967295.
  std::string negative = headWith("negative.flc", chunkHeader(0xFFFFFFFF, 0xF1FA));
  // The prefix fills bytes 128 to 143, so the missing frame chunk is reported at byte 144.
  std::string onlyPrefix = headWith("only-prefix.flc", prefix(16));
  std::string cutPrefix = headWith("cut-prefix.flc", prefix(1000));
  // 0x7FFFFFF0 is 2147483632. Added to the start at byte 128 it passes 2147483647, the largest
  // signed 32-bit offset, so a sum kept in 32 bits would turn negative.
  std::string farPrefix = headWith("far-prefix.flc", prefix(0x7FFFFFF0));
  const ErrorCase cases[] = {
      {"text file", {"info", text}, 4,
       text + " is not a FLIC file: bytes 4 and 5 hold 0x2061, where FLI files have 0xAF11 and FLC files 0xAF12"},
      {"three bytes", {"sheet", tiny, scratch / "s.png"}, 4, tiny + " is not a FLIC file: it holds only 3 bytes"},
      {"header cut short", {"info", header}, 4, header + " is damaged: the header is cut short, 60 of its 128 bytes"},
      {"first chunk's size below its header", {"dump", chunk}, 4,
       chunk + " is damaged: the chunk of frame 0 of 3 (at byte 128) gives its size as 2, less than its own 6-byte header"},
      {"header fields cut short", {"info", fields}, 4, fields + " is damaged: the header is cut short, 12 of its 128"},
      {"no width", {"gif", noWidth, scratch / "a.gif"}, 4,
       noWidth + " is damaged: the header gives its frames a width of 0 and a height of 10, and an animation without pixels"},
      {"canvas larger than the host gives", {"info", huge}, 4,
       huge + " is refused: the plug-in could not get the 4294836225 bytes (4096 MiB) of its 65535x65535 canvas"},
      {"chunk buffer larger than the host gives", {"frames", big, scratch / "out", "--memory-limit", "1000000"}, 4,
       big + " is refused: the plug-in could not get the 2000000 bytes (2 MiB) of its chunk buffer"},
      {"no chunk after the header", {"info", bare}, 4,
       bare + " is damaged: the file ends before the chunk of frame 0 of 3 (at byte 128)"},
      {"chunk header cut short", {"info", cutHeader}, 4,
       cutHeader + " is damaged: the chunk of frame 0 of 3 (at byte 128) is cut short inside its 6-byte header"},
      {"chunk size negative", {"info", negative}, 4,
       negative + " is damaged: the chunk of frame 0 of 3 (at byte 128) gives its size as 4294967295, more than the 2 GiB"},
      {"nothing after a prefix", {"info", onlyPrefix}, 4,
       onlyPrefix + " is damaged: the file ends after its prefix chunk (at byte 128), before the chunk of frame 0 of 3 "
                    "(at byte 144)"},
      {"prefix cut short", {"dump", cutPrefix}, 4,
       cutPrefix + " is damaged: its prefix chunk (at byte 128) is cut short: its size is 1000 bytes, the file "
                   "holds 16 of them, and no frame chunk follows"},
      {"prefix past any file", {"info", farPrefix}, 4,
       farPrefix + " is damaged: its prefix chunk (at byte 128) gives its size as 2147483632, reaching past the "
                   "end of any file"},
  };
  for (const ErrorCase& c : cases) ExpectFailure(c, scratch);
}

// "-" reads standard input when it is a file; a pipe or a device gets told how.
TEST(Errors, DashReadsStandardInputWhenItIsAFile) {
  ScratchDir scratch;
  std::string small = SmallFile(scratch);
  RunResult direct = RunBvhost({"info", small});
  // The shell opens the file as standard input, in place of the /dev/null RunProgram gives it.
  // With exec bvhost replaces the shell, so the exit code is its own. The output must equal that
  // of the run by name.
  RunResult redirected = RunProgram({"/bin/sh", "-c", "exec '" BVHOST_PATH "' info - < '" + small + "'"});
  EXPECT_EQ(redirected.exitCode, 0) << redirected.err;
  EXPECT_EQ(redirected.out, direct.out);
  const std::string fix = "give the file's name, or redirect it: bvhost info - < FILE\n";
  const struct {
    const char* input;
    std::string err;
  } refused[] = {
      {"</dev/null", "bvhost: cannot read standard input: it is a device, not a file or a pipe, and the plug-in "
                     "reads animation files; give the file's name\n"},
  };
  RunSettings terminal;
  // Both flags are needed, since the terminal that serves as input is the one opened for standard
  // error. A terminal normally turns each newline into a carriage return and a newline, so the
  // text below is searched for, not compared whole.
  terminal.stderrTerminal = terminal.stdinTerminal = true;
  RunResult typed = RunBvhost({"info", "-"}, terminal);
  EXPECT_EQ(typed.exitCode, 3) << typed.err;
  EXPECT_NE(typed.err.find("bvhost: standard input is a terminal; give the file's name, or redirect it: "
                           "bvhost info - < FILE"), std::string::npos) << typed.err;
  for (const auto& c : refused) {
    std::string input = c.input;
    size_t at = input.find("%s");
    if (at != std::string::npos) input.replace(at, 2, small);
    std::string command = input.back() == '|' ? input + " '" BVHOST_PATH "' info -"
                                              : "exec '" BVHOST_PATH "' info - " + input;
    RunResult result = RunProgram({"/bin/sh", "-c", command});
    EXPECT_EQ(result.exitCode, 3) << c.input;
    EXPECT_EQ(result.err, c.err) << c.input;
    EXPECT_EQ(result.out, "") << c.input;
  }
  // Standard input is named so, not by the path it is read through.
  RunResult piped = RunProgram({"/bin/sh", "-c", "printf 'gag-file' | exec '" BVHOST_PATH "' info -"});
  // Code 4, not 3: the pipe was read and its content refused. Bytes 4 and 5 of gag-file are 'f'
  // (0x66) and 'i' (0x69), which give 0x6966.
  EXPECT_EQ(piped.exitCode, 4);
  EXPECT_EQ(piped.err, "bvhost: standard input is not a FLIC file: bytes 4 and 5 hold 0x6966, where FLI files "
                       "have 0xAF11 and FLC files 0xAF12\n");
  // frames writes a folder of files: standard output cannot take them.
  RunResult dash = RunBvhost({"frames", small, "-"});
  // A wrong command line, hence 2, and not the 7 of an output that fails to be written.
  EXPECT_EQ(dash.exitCode, 2);
  EXPECT_NE(dash.err.find("which standard output cannot be"), std::string::npos) << dash.err;
}

// Outputs that cannot be written end with code 7. Where the target itself is refused, the message
// reads "cannot write to" and the reason; /dev/full can be opened and fails at the write, so its
// message is "cannot write" with the system's own error.
TEST(Errors, UnwritableOutputs) {
  ScratchDir scratch;
  std::string small = SmallFile(scratch);
  std::string file = scratch.Write("plain-file", {1, 2, 3});
  mkdir((scratch / "a-directory").c_str(), 0755);
  const ErrorCase cases[] = {
      {"OUTDIR is a file", {"frames", small, file}, 7, "cannot write to " + file + ": not a directory"},
      {"OUTDIR's parent missing", {"frames", small, scratch / "no/such"}, 7,
       "cannot write to " + scratch / "no/such" + ": No such file or directory"},
      {"sheet in a missing directory", {"sheet", small, scratch / "no/s.png"}, 7,
       "cannot write to " + scratch / "no" + ": No such file or directory"},
      {"sheet over a directory", {"sheet", small, scratch / "a-directory"}, 7,
       "cannot write to " + scratch / "a-directory" + ": it is a directory; give the name of a file to write"},
      {"gif over a directory", {"gif", small, scratch / "a-directory"}, 7, "it is a directory"},
      {"gif over its input", {"gif", small, small}, 7,
       "cannot write to " + small + ": it is " + small + ", the animation being read"},
      {"sheet through a link to its input", {"sheet", small, scratch / "to-input.png"}, 7,
       "cannot write to " + scratch / "to-input.png" + ": it is " + small + ", the animation being read"},
      {"a device that takes nothing", {"gif", small, "/dev/full"}, 7, "cannot write /dev/full: No space left on device"},
  };
  // The table above holds only the link's path, so it is enough to make the link before the loop.
  // Its name differs from the input's, so comparing the two paths as text would not show that they
  // are the same file.
  ASSERT_EQ(symlink(small.c_str(), (scratch / "to-input.png").c_str()), 0);
  // Taken before the runs, since two of the cases name the input as the output, directly and
  // through the link.
  std::vector<uint8_t> input = ReadBytes(small);
  for (const ErrorCase& c : cases) ExpectFailure(c, scratch);
  EXPECT_TRUE(ReadBytes(small) == input) << "the input was changed";
}

// Whatever the command, output that does not reach standard output fails.
TEST(Errors, FailedWriteToStandardOutputIsExit7) {
  // /dev/full accepts being opened and fails each write for lack of space. Short texts such as
  // --version can stay in a buffer until the last flush, so a failure there has to reach the exit
  // code too.
  ScratchDir scratch;
  std::string small = SmallFile(scratch);
  RunSettings full;
  full.stdoutPath = "/dev/full";
  const std::vector<std::string> commands[] = {
      {"info", small},      {"dump", small},          {"sheet", small, "-"}, {"gif", small, "-"},
      {"bench", small, "--seconds", "0.05"}, {"--help"}, {"frames", "--help"}, {"--version"},
  };
  for (const auto& args : commands) {
    RunResult result = RunBvhost(args, full);
    EXPECT_EQ(result.exitCode, 7) << args[0] << ": " << result.err;
    // Compared whole: the same single line for each command, with nothing before it and no second
    // report.
    EXPECT_EQ(result.err, "bvhost: cannot write to standard output: No space left on device\n") << args[0];
  }
}

// A frame past the last is refused before anything is decoded or written,
// the same way by every command that takes frames.
TEST(Errors, RequestPastTheEndIsRefusedUpFront) {
  // With 3 frames the last one is 2. The order list has its bad entry in the middle, so a command
  // that checked each frame as it came to it would already have delivered frame 0. In the last
  // request frames 1 to 3 are asked for, since 1 + 3 - 1 is 3.
  ScratchDir scratch;
  std::string small = SmallFile(scratch);
  const std::vector<std::string> commands[] = {
      {"frames", small, scratch / "out"}, {"sheet", small, scratch / "s.png"}, {"gif", small, scratch / "a.gif"},
      {"dump", small}, {"bench", small}};
  const struct {
    std::vector<std::string> options;
    std::string request;
  } requests[] = {
      {{"--order", "0,3,1"}, "--order: frame 3 is past the end"},
      {{"--first", "3"}, "--first 3 is past the end"},
      {{"--first", "1", "--count", "3"}, "--count 3 from frame 1 (up to frame 3) is past the end"},
  };
  for (const auto& command : commands) {
    for (const auto& r : requests) {
      std::vector<std::string> args = command;
      args.insert(args.end(), r.options.begin(), r.options.end());
      // Kept in a variable because the case stores only a pointer to the text, which must stay
      // valid during the call.
      std::string label = command[0] + " " + r.options[0];
      // Each of the 5 commands meets each of the 3 requests, 15 runs in all, and must end its line
      // with the same count and range of frames.
      ExpectFailure({label.c_str(), args, 2, r.request + ": " + small + " has 3 frames (0 to 2)"}, scratch);
    }
  }
}

// A file of 0 frames: every command that takes frames refuses it alike;
// info describes it.
TEST(Errors, ZeroFramesAlikeForEveryCommand) {
  // The file itself is well formed, so its code is 6, apart from the 4 of a damaged file. The last
  // command asks for frame 0, which is past the end as well; having no frames takes precedence
  // over that, so it also ends with 6 and not 2.
  ScratchDir scratch;
  std::string empty = scratch.Write("empty.flc", SmallFlic(flicwriter::kFlcMagic, 0, 40, 8).Serialize());
  const std::vector<std::string> commands[] = {
      {"frames", empty, scratch / "out"}, {"sheet", empty, scratch / "s.png"}, {"gif", empty, scratch / "a.gif"},
      {"dump", empty}, {"bench", empty}, {"dump", empty, "--order", "0"}};
  for (const auto& args : commands) {
    ExpectFailure({args[0].c_str(), args, 6, "no frame to deliver: " + empty + " has 0 frames"}, scratch);
  }
  RunResult info = RunBvhost({"info", empty});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  // The newlines on both sides make this match a whole line, not part of a longer name or number.
  EXPECT_NE(info.out.find("\nframes=0\n"), std::string::npos) << info.out;
}

// A write that fails part way (here at the file size limit) leaves neither
// the partial PNG nor the temporary file.
TEST(Errors, FailedWritesLeaveNoPartialPng) {
  // Writing past RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process. Code 7 with "File
  // too large" can therefore only be seen if that signal does not kill bvhost; otherwise
  // RunProgram would report -1.
  ScratchDir scratch;
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  RunSettings limited;
  limited.fileSizeLimit = 100 * 1000;  // more than the file above, less than the sheet
  ExpectFailure({"sheet", {"sheet", demo, scratch / "s.png"}, 7, "cannot write " + scratch / "s.png" + ": File too large"},
                scratch, limited);

  // The limit holds for each file, not for their sum, so frames whose PNG stays within 20,000
  // bytes are written in full before a larger one fails.
  limited.fileSizeLimit = 20 * 1000;  // a few frames fit, then one fails
  RunResult result = RunBvhost({"frames", demo, scratch / "out"}, limited);
  EXPECT_EQ(result.exitCode, 7) << result.err;
  EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
  std::set<std::string> written = scratch.Entries("out");
  EXPECT_LT(written.size(), 40u);
  // Finished frames may stay. A name with "/." in it is a file in the folder that starts with a
  // dot, which counts as a temporary one; the others must be readable pictures of the full width.
  for (const std::string& name : written) {
    EXPECT_EQ(name.find("/."), std::string::npos) << "temporary file left: " << name;
    EXPECT_EQ(ReadRgbPng(scratch / name).width, 160) << name << " is whole";
  }
}

// The names listed under `heading` in a help page: the first word of each
// line indented by two, up to the next blank line; of "-h,--help" the long one.
std::vector<std::string> Listed(const std::string& page, const std::string& heading) {
  // Stays empty when the page lacks the heading, so callers have to check that they got something.
  std::vector<std::string> names;
  size_t at = page.find("\n" + heading + ":\n");
  if (at == std::string::npos) return names;
  // The 3 skips the newline before the heading and the colon and newline after it, so the text
  // starts with the first entry.
  std::istringstream lines(page.substr(at + heading.size() + 3));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    // A third space marks the wrapped rest of a description, not a new name.
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    // For a line with nothing after the name, find gives npos and substr simply takes the rest of
    // the line.
    std::string name = line.substr(2, line.find(' ', 2) - 2);
    // From "-h,--help" this keeps "--help". Without a comma rfind gives npos, and npos + 1 wraps
    // to 0, so the whole name is kept.
    names.push_back(name.substr(name.rfind(',') + 1));
  }
  return names;
}

// The help pages come from the parser's own definition: every command the
// overview lists has a page, every option a page lists is taken by the
// parser, the host's options are on every page, and no line is wider than 80
// columns.
TEST(Help, PagesListWhatTheParserTakes) {
  RunResult overview = RunBvhost({"--help"});
  ASSERT_EQ(overview.exitCode, 0);
  EXPECT_EQ(RunBvhost({"-h"}).out, overview.out);
  EXPECT_EQ(RunBvhost({"help"}).out, overview.out);
  std::vector<std::string> commands = Listed(overview.out, "Commands");
  std::vector<std::string> hostOptions = Listed(overview.out, "Host options");
  // Lower bounds guard the loops below: had Listed found nothing, they would pass without checking
  // a single page.
  ASSERT_GE(commands.size(), 6u) << overview.out;
  ASSERT_GE(hostOptions.size(), 5u) << overview.out;  // --module ... --version
  auto expectNarrow = [](const std::string& page, const std::string& label) {
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << label << ": " << line;
  };
  expectNarrow(overview.out, "--help");
  for (const std::string& command : commands) {
    // help is listed among the commands but takes a command name, not the [OPTIONS] FILE that the
    // usage line below asks for.
    if (command == "help") continue;
    RunResult page = RunBvhost({command, "--help"});
    EXPECT_EQ(page.exitCode, 0) << command;
    EXPECT_NE(page.out.find("usage: bvhost " + command + " [OPTIONS] FILE"), std::string::npos) << page.out;
    // The ways of asking, help before the command or after it, long or short, must give the same
    // text to the byte.
    EXPECT_EQ(RunBvhost({"help", command}).out, page.out) << command;
    EXPECT_EQ(RunBvhost({"--help", command}).out, page.out) << command;
    EXPECT_EQ(RunBvhost({"-h", command}).out, page.out) << command;
    // bvhost's own words only: no CLI11 type tags or lists of exclusions.
    for (const char* word : {":INT", ":FLOAT", " TEXT", " INT", "Excludes", " in ["}) {
      EXPECT_EQ(page.out.find(word), std::string::npos) << command << ": " << word;
    }
    EXPECT_EQ(RunBvhost({command, "-h"}).out, page.out) << command;
    expectNarrow(page.out, command);
    // Compared as lists, so the order of the host's options must match the overview too.
    EXPECT_EQ(Listed(page.out, "Host options"), hostOptions) << command;
    std::vector<std::string> options = Listed(page.out, "Options");
    ASSERT_FALSE(options.empty()) << page.out;
    options.insert(options.end(), hostOptions.begin(), hostOptions.end());
    for (const std::string& option : options) {
      RunResult given = RunBvhost({command, option});
      EXPECT_EQ(given.err.find("not expected"), std::string::npos) << command << " " << option << ": " << given.err;
    }
  }
}

// Every program the build makes explains itself on --help and -h and writes
// no file of that name.
TEST(Help, EveryProgramOfTheBuildAnswersHelp) {
  std::vector<std::string> programs;
  // HELP_PROGRAMS is one string with commas between the programs' paths, so a path must not
  // contain a comma itself.
  std::istringstream list(HELP_PROGRAMS);
  for (std::string program; std::getline(list, program, ',');) programs.push_back(program);
  ASSERT_GE(programs.size(), 3u);
  for (const std::string& program : programs) {
    for (const char* flag : {"--help", "-h"}) {
      ScratchDir scratch;
      // The program runs inside an empty directory of its own for each flag, so one that took the
      // flag for an output name would leave a file there. exec makes the exit code the program's.
      RunResult result = RunProgram({"/bin/sh", "-c", "cd '" + scratch.path() + "' && exec '" + program + "' " + flag});
      EXPECT_EQ(result.exitCode, 0) << program << " " << flag << ": " << result.err;
      EXPECT_NE(result.out.find("usage"), std::string::npos) << program << " " << flag << ": " << result.out;
      EXPECT_TRUE(scratch.Entries().empty()) << program << " " << flag << " wrote a file";
    }
  }
}

// The first line is bvhost's own version, the second the path of the module and what the module
// says of itself.
TEST(Help, VersionNamesBvhostAndTheModule) {
  for (const char* flag : {"--version", "-V"}) {
    RunResult result = RunBvhost({flag});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "bvhost 1.2\nmodule " BUILD_DIR "/flic.bvp: flic.bvp 1.2 (18.05.23) [AROS]\n");
  }
  ScratchDir scratch;
  // A copy under another name tells the two sources apart: the path printed follows --module,
  // while "flic.bvp 1.2" still comes from the module's contents.
  std::string copy = scratch.Write("other.bvp", ReadBytes(BUILD_DIR "/flic.bvp"));
  RunResult named = RunBvhost({"--module", copy, "-V"});
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out, "bvhost 1.2\nmodule " + copy + ": flic.bvp 1.2 (18.05.23) [AROS]\n");
  std::string garbage = scratch.Write("garbage.bvp", {'n', 'o', 't', ' ', 'E', 'L', 'F'});
  // One module that does not exist and one that is no ELF file.
  for (const std::string& module : {scratch / "none.bvp", garbage}) {
    RunResult failed = RunBvhost({"--module", module, "--version"});
    EXPECT_EQ(failed.exitCode, 5) << module;
    // bvhost's own version must still be printed when the module fails to load; the error goes to
    // standard error and code 5 reports it.
    EXPECT_EQ(failed.out, "bvhost 1.2\n") << module;
    EXPECT_NE(failed.err.find("bvhost: cannot load module: "), std::string::npos) << failed.err;
  }
}

}  // namespace
}  // namespace bvhosttest
