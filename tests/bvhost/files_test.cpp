// What bvhost does with the files around it, as a user meets it: a replaced
// output keeps its mode and owner, a write-protected one is refused and left
// alone, a writable one in a read-only folder is written in place, links that lead nowhere are named, a pipe is taken as input through
// a copy in TMPDIR that never outlives the process, and a file that opens
// with fewer frames than its header says gets one note from every command.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "bvhost_runner.h"
#include "scratch_dir.h"
#include "test_files.h"

namespace bvhosttest {
namespace {

// One row of a test table, run by RunCase. Either `shell` or `args` says what to run, and `args`
// is ignored once `shell` has text. The members from `errHolds` on have defaults, so a row may end
// after `err`.
struct FileCase {
  const char* label;
  std::string shell;  // run by /bin/bash -c, with $BVHOST set; empty: bvhost with args
  std::vector<std::string> args;
  int exitCode;
  std::string err;                          // exactly; with `errHolds` a part of it
  bool errHolds = false;
  // Called with the row's label once the exit code and standard error have been checked, even if
  // those checks failed, since they are EXPECTs and don't stop the test.
  std::function<void(const std::string& label)> after = {};  // further checks
  RunSettings settings = {};
};

// Uses lstat, so a symbolic link is described itself and not what it points to; the loop-of-links
// row depends on that to see that the link is still a link. The struct is zeroed first, so a path
// that can't be read gives zeros, not garbage.
struct stat Stat(const std::string& path) {
  struct stat info = {};
  lstat(path.c_str(), &info);
  return info;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// st_mode 0100644 gives 0644.
unsigned ModeOf(const std::string& path) { return Stat(path).st_mode & 07777; }

void RunCase(const FileCase& c) {
  // BVHOST_PATH is joined to its neighbours at compile time, so it has to be a string literal. The
  // shell is bash by name because one row uses `<(...)`, which plain sh need not know.
  RunResult result = c.shell.empty() ? RunBvhost(c.args, c.settings)
                                     : RunProgram({"/bin/bash", "-c", "BVHOST='" BVHOST_PATH "'; " + c.shell},
                                                  c.settings);
  EXPECT_EQ(result.exitCode, c.exitCode) << c.label << ": " << result.err;
  // With `errHolds` false an empty `err` is a real demand: the command must print nothing at all
  // on standard error.
  if (c.errHolds) {
    EXPECT_NE(result.err.find(c.err), std::string::npos) << c.label << ": " << result.err;
  } else {
    EXPECT_EQ(result.err, c.err) << c.label;
  }
  if (c.after) c.after(c.label);
}

std::string WriteSmall(const ScratchDir& scratch, const std::string& name) {
  return scratch.Write(name, SmallFlic(flicwriter::kFlcMagic, 3, 40, 8).Serialize());
}

TEST(Files, ReplacedOutputsKeepModeAndOwnerAndWriteProtectionHolds) {
  ScratchDir scratch;
  std::string small = WriteSmall(scratch, "small.flc");
  // The yardstick for both checks below: each prepared target starts with these same three bytes,
  // so different content means it was replaced and equal content means it was left alone.
  std::string old = scratch.Write("old", {1, 2, 3});
  // Only root can give a file to another user, so the owner checks run only then; the mode checks
  // run for everyone.
  const bool root = geteuid() == 0;
  auto prepare = [&](const std::string& name, unsigned mode, bool foreignOwner) {
    std::string path = scratch.Write(name, {1, 2, 3});
    if (foreignOwner && root) {
      EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    // The mode comes last, because a file already at 0444 or 0000 would refuse its owner the bytes
    // written above. chmod also sets the mode exactly, whatever the umask is.
    chmod(path.c_str(), mode);
    return path;
  };
  std::string priv = prepare("priv.gif", 0600, false);
  std::string shared = prepare("shared.png", 0664, true);
  std::string locked = prepare("locked.gif", 0444, true);
  std::string nobodys = prepare("nobodys.gif", 0000, false);
  mkdir((scratch / "out").c_str(), 0755);
  std::string lockedFrame = prepare("out/frame-0001.png", 0444, false);
  // Relative link targets are resolved from the folder that holds the link, so this one leads to
  // locked.gif in the scratch folder, while loop-a and loop-b lead only to each other.
  ASSERT_EQ(symlink("locked.gif", (scratch / "to-locked.gif").c_str()), 0);
  ASSERT_EQ(symlink("no/such/folder/a.gif", (scratch / "dangling.gif").c_str()), 0);
  ASSERT_EQ(symlink("loop-b", (scratch / "loop-a").c_str()), 0);
  ASSERT_EQ(symlink("loop-a", (scratch / "loop-b").c_str()), 0);
  // Builds the check for a successful row. The inner lambda copies what it uses, because `path`,
  // `mode` and `keptOwner` are parameters that are gone by the time RunCase calls it.
  auto replaced = [&](const std::string& path, unsigned mode, bool keptOwner) {
    return [=](const std::string& label) {
      EXPECT_NE(ReadBytes(path), ReadBytes(old)) << label << ": not replaced";
      EXPECT_EQ(ModeOf(path), mode) << label;
      if (keptOwner && root) {
        EXPECT_EQ(Stat(path).st_uid, 65534u) << label;
        EXPECT_EQ(Stat(path).st_gid, 65534u) << label;
      }
    };
  };
  // Builds the check for a refused row: same bytes, same mode, and no hidden file anywhere in the
  // scratch folder. `path` and `mode` are copied as they end with this call; `old` and `scratch`
  // last as long as the test and stay references.
  auto untouched = [&](const std::string& path, unsigned mode) {
    return [&, path, mode](const std::string& label) {
      EXPECT_EQ(ReadBytes(path), ReadBytes(old)) << label << ": changed";
      EXPECT_EQ(ModeOf(path), mode) << label;
      for (const std::string& name : scratch.Entries()) {
        // Entries gives paths relative to the scratch folder, such as out/frame-0001.png, so a
        // hidden name starts either the whole path or a part after a slash.
        bool hidden = name[0] == '.' || name.find("/.") != std::string::npos;
        EXPECT_FALSE(hidden) << label << ": temporary file left: " << name;
      }
    };
  };
  const std::string protectedFile = "it is write-protected (mode 0444), so it is left as it is\n";
  // Each refusal expects exit code 7 and names the path as it was given: the row through
  // to-locked.gif reports the link's name, yet checks that locked.gif behind it is unchanged.
  // Successful rows expect silence.
  const FileCase cases[] = {
      {"a private file stays private", "", {"gif", small, priv}, 0, "", false, replaced(priv, 0600, false)},
      {"owner and group are kept", "", {"sheet", small, shared}, 0, "", false, replaced(shared, 0664, true)},
      {"a read-only file is refused", "", {"gif", small, locked}, 7, "bvhost: cannot write to " + locked + ": " +
       protectedFile, false, untouched(locked, 0444)},
      {"through a link too", "", {"gif", small, scratch / "to-locked.gif"}, 7,
       "bvhost: cannot write to " + scratch / "to-locked.gif" + ": " + protectedFile, false, untouched(locked, 0444)},
      {"no write permission at all, which root could still write", "", {"gif", small, nobodys}, 7,
       "(mode 0000), so it is left as it is", true, untouched(nobodys, 0)},
      {"a read-only frame file stops frames before any is written", "", {"frames", small, scratch / "out"}, 7,
       "bvhost: cannot write to " + lockedFrame + ": " + protectedFile, false,
       [&](const std::string& label) {
         // The set must be exactly the file put there beforehand; any other frame file would mean
         // that writing began before the refusal.
         EXPECT_EQ(scratch.Entries("out"), std::set<std::string>{"out/frame-0001.png"}) << label;
       }},
      {"a dangling link is named", "", {"gif", small, scratch / "dangling.gif"}, 7,
       "bvhost: cannot write to " + scratch / "dangling.gif" + ": it is a link to " + scratch /
       "no/such/folder/a.gif" + ", and " + scratch / "no/such/folder" + ": No such file or directory\n"},
      {"a loop of links is refused, not replaced", "", {"gif", small, scratch / "loop-a"}, 7,
       "bvhost: cannot write to " + scratch / "loop-a" + ": Too many levels of symbolic links\n", false,
       [&](const std::string& label) { EXPECT_TRUE(S_ISLNK(Stat(scratch / "loop-a").st_mode)) << label; }},
  };
  for (const FileCase& c : cases) RunCase(c);
}

// Permissions as a user without root's powers meets them: root runs bvhost
// as nobody (65534), owning the files, so that the modes count.
TEST(Files, PermissionsAreTheUsersAsCpMeetsThem) {
  ScratchDir scratch;
  const bool root = geteuid() == 0;
  // User 65534 must be able to pass through the scratch folder to reach the files and the copied
  // program in it.
  ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
  std::string small = WriteSmall(scratch, "small.flc");
  // The reference output, made by an ordinary run into a new file. The in-place write further down
  // must match it byte for byte, which also shows that no old bytes remain.
  ASSERT_EQ(RunBvhost({"gif", small, scratch / "made.gif"}).exitCode, 0);
  const std::vector<uint8_t> gif = ReadBytes(scratch / "made.gif"), old = {1, 2, 3};
  ASSERT_EQ(mkdir((scratch / "rodir").c_str(), 0755), 0);
  std::string inReadOnly = scratch.Write("rodir/open.gif", old);
  std::string notMine = scratch.Write("not-mine.gif", old);  // the owner may only read it; the group may write
  // The scratch folder changes owner too, so the user may create and rename files beside
  // not-mine.gif. Its refusal then comes from the file's own mode and not from the folder.
  for (const std::string& path : {scratch / "rodir", inReadOnly, notMine, scratch.path()}) {
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << path;
    }
  }
  ASSERT_EQ(chmod(inReadOnly.c_str(), 0644), 0);
  // Mode 0464 is judged by the owner's bits alone, even if the owner is also in the group, so
  // writing fails. As the group's write bit is set, the expected message is the system's
  // "Permission denied" and not the "write-protected" one used for 0444.
  ASSERT_EQ(chmod(notMine.c_str(), 0464), 0);
  // Mode 0555 lets files in the folder be reached but none be created or renamed there. It has to
  // follow the creation of open.gif.
  ASSERT_EQ(chmod((scratch / "rodir").c_str(), 0555), 0);
  // Copies nobody can reach wherever the build lies (/root is 0700).
  std::string bvhost = scratch.Write("bvhost", ReadBytes(BVHOST_PATH));
  // The module goes next to the copied program, which is run without --module; a copy without it
  // fails with exit code 5 in SmallerMessages.
  scratch.Write("flic.bvp", ReadBytes(BUILD_DIR "/flic.bvp"));
  ASSERT_EQ(chmod(bvhost.c_str(), 0755), 0);
  // As root, setpriv is put in front of the command to switch user and group and to drop root's
  // supplementary groups, which could otherwise still grant access. Any other user runs the
  // command as it is.
  auto asUser = [&](const std::string& out) {
    std::vector<std::string> argv{bvhost, "gif", small, out};
    if (root) argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return RunProgram(argv);
  };
  RunResult inPlace = asUser(inReadOnly);
  EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
  EXPECT_TRUE(ReadBytes(inReadOnly) == gif) << "a writable file in a read-only folder is written in place";
  EXPECT_EQ(scratch.Entries("rodir"), std::set<std::string>{"rodir/open.gif"});
  RunResult denied = asUser(notMine);
  EXPECT_EQ(denied.exitCode, 7);
  EXPECT_EQ(denied.err, "bvhost: cannot write to " + notMine + ": Permission denied\n");
  EXPECT_TRUE(ReadBytes(notMine) == old);
  chmod((scratch / "rodir").c_str(), 0755);  // so that the scratch folder can go
}

TEST(Files, PipedInputIsCopiedToTmpdirAndNeverLeftThere) {
  ScratchDir scratch;
  std::string small = WriteSmall(scratch, "small.flc");
  mkdir((scratch / "tmp").c_str(), 0700);
  // The same command on the plain file gives the output that the piped runs must match.
  RunResult direct = RunBvhost({"info", small});
  ASSERT_EQ(direct.exitCode, 0) << direct.err;
  RunSettings inTmp;
  inTmp.environment = {"TMPDIR=" + scratch / "tmp"};
  // Copied after the environment is set, so the interrupted run uses the same TMPDIR. The 500 ms
  // fall well within the 20 seconds that its command asks to play.
  RunSettings interrupted = inTmp;
  interrupted.interruptAfterMs = 500;
  auto nothingInTmp = [&](const std::string& label) {
    EXPECT_TRUE(scratch.Entries("tmp").empty()) << label << ": left in TMPDIR";
  };
  // RunCase doesn't compare standard output, so this runs the command a second time to do so. The
  // second run isn't given the `inTmp` settings; the look into the tmp folder is about the run
  // made by RunCase.
  auto sameInfo = [&](const std::string& shell) {
    return [&, shell](const std::string& label) {
      RunResult again = RunProgram({"/bin/bash", "-c", "BVHOST='" BVHOST_PATH "'; " + shell});
      EXPECT_EQ(again.out, direct.out) << label;
      nothingInTmp(label);
    };
  };
  const std::string cat = "cat '" + small + "' | ";
  const FileCase cases[] = {
      {"a pipe as standard input", cat + "\"$BVHOST\" info -", {}, 0, "", false, sameInfo(cat + "\"$BVHOST\" info -"),
       inTmp},
      {"a pipe by its name", "\"$BVHOST\" info <(cat '" + small + "')", {}, 0, "", false,
       sameInfo("\"$BVHOST\" info <(cat '" + small + "')"), inTmp},
      {"a pipe into a GIF", cat + "\"$BVHOST\" gif - '" + scratch / "piped.gif" + "'", {}, 0, "", false,
       [&](const std::string& label) {
         EXPECT_EQ(ReadBytes(scratch / "piped.gif").size() > 0, true) << label;
         nothingInTmp(label);
       },
       inTmp},
      {"Ctrl-C while playing a piped file", cat + "exec \"$BVHOST\" bench - --seconds 20", {}, -1, "", false,
       nothingInTmp, interrupted},
      {"a TMPDIR that does not exist", cat + "TMPDIR=/nonexistent/tmp \"$BVHOST\" info -", {}, 3,
       "bvhost: cannot read standard input: no file for its copy in TMPDIR (/nonexistent/tmp): No such file or "
       "directory\n"},
  };
  for (const FileCase& c : cases) RunCase(c);
}

TEST(Files, FewerFramesThanStatedIsNotedByEveryCommand) {
  ScratchDir scratch;
  flicwriter::FlicFile three = SmallFlic(flicwriter::kFlcMagic, 3, 40, 8);
  flicwriter::Bytes whole = three.Serialize();
  // The cut takes the length of the last chunk and two bytes more, so the file ends inside a chunk
  // and not neatly between two.
  std::string cut =
      scratch.Write("cut.flc", flicwriter::Truncate(whole, whole.size() - three.chunks.back().Serialize().size() - 2));
  const std::string note = "bvhost: note: the header says 3 frames; the file holds 2\n";
  const std::vector<std::string> commands[] = {
      {"info", cut}, {"frames", cut, scratch / "out"}, {"sheet", cut, scratch / "s.png"},
      {"gif", cut, scratch / "a.gif"}, {"dump", cut}, {"bench", cut, "--seconds", "0.05"}};
  // The note is compared exactly, so it must appear once and be all that the command writes to
  // standard error, and the exit code stays 0.
  for (const auto& args : commands) RunCase({args[0].c_str(), "", args, 0, note});
}

// A file of more than 2 GiB (sparse: 25 frame chunks of 100 MB, each holding
// only its header): the chunks that start past 2^31 bytes are beyond the
// host's 32-bit file offsets, and the note says so rather than call the file
// cut short.
TEST(Files, FramesPastTwoGibAreNotedAsUnreachable) {
  ScratchDir scratch;
  flicwriter::Bytes header = flicwriter::Truncate(SmallFlic(flicwriter::kFlcMagic, 1, 40, 8).Serialize(), 128);
  // The frame count is a little-endian 16-bit number at offset 6: 25 + 0 * 256.
  header[6] = 25;
  header[7] = 0;
  std::string big = scratch.Write("big.flc", header);
  int fd = open(big.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // 64 bits wide so that `i * chunk` is too: from i = 22 the product is 2200000000, more than a
  // 32-bit int can hold.
  const int64_t chunk = 100 * 1000 * 1000;
  for (int i = 0; i < 25; ++i) {
    // The size is little-endian, 0x05F5E100, followed by the frame chunk type 0xF1FA; the bytes
    // not listed are zero.
    const uint8_t frameChunk[16] = {0x00, 0xE1, 0xF5, 0x05, 0xFA, 0xF1};  // 100000000 bytes, no subchunks
    // Writing at explicit offsets leaves holes between the headers, so the file takes up little
    // disk space where the file system supports sparse files.
    ASSERT_EQ(pwrite(fd, frameChunk, sizeof frameChunk, 128 + i * chunk), 16);
  }
  // Only 16 bytes of the last chunk have been written; this extends the file to 2500000128 bytes
  // so that the chunk has its stated size.
  ASSERT_EQ(ftruncate(fd, 128 + 25 * chunk), 0);
  close(fd);
  // Frame 22 starts at 128 + 21 * 100000000 = 2100000128, below 2^31 = 2147483648; frame 23 starts
  // at 2200000128, beyond it.
  RunCase({"over 2 GiB", "", {"info", big}, 0,
       "bvhost: note: the header says 25 frames; the file holds 25, but the host's 32-bit file offsets reach only "
       "the first 22, those that start within its first 2 GiB\n"});
}

TEST(Files, SmallerMessages) {
  ScratchDir scratch;
  std::string small = WriteSmall(scratch, "small.flc");
  std::string demo = scratch.Write("demo.flc", Demo().file.Serialize());
  std::string copied = scratch.Write("bvhost", ReadBytes(BVHOST_PATH));
  chmod(copied.c_str(), 0755);
  // In the first row " bytes of memory" must follow the number directly, so a size in brackets
  // between them would fail it. In the second, the limit of 15000 lies below the 16794 bytes asked
  // for, which are shown as 16 KiB, rounded down from 16.4.
  const FileCase cases[] = {
      // The plug-in's first request, its record, is below 10 KiB: in bytes alone, no "(0 MiB)".
      {"a small refused request in bytes", "", {"info", demo, "--memory-limit", "100"}, 4,
       " bytes of memory from the host\n", true},
      {"a larger one in KiB too", "", {"info", demo, "--memory-limit", "15000"}, 4,
       "bvhost: " + demo + " is refused: the plug-in could not get the 16794 bytes (16 KiB) of its chunk buffer, "
       "which holds the largest frame chunk, from the host\n"},
      {"a copied bvhost without its module points to --module", "'" + copied + "' info '" + small + "'", {}, 5,
       "; give the module's path with --module PATH\n", true},
  };
  for (const FileCase& c : cases) RunCase(c);

  RunSettings terminal;
  // The progress line is looked for with standard error on a terminal, and the interrupt comes
  // while the 20 seconds are still running.
  terminal.stderrTerminal = true;
  terminal.interruptAfterMs = 700;
  RunResult interrupted = RunBvhost({"bench", small, "--seconds", "20"}, terminal);
  // Shows that a progress line was really drawn; without it the newline check below would prove
  // little.
  EXPECT_NE(interrupted.err.find("bench: playing ["), std::string::npos) << interrupted.err;
  // An ASSERT, because back() on an empty string is undefined.
  ASSERT_FALSE(interrupted.err.empty());
  EXPECT_EQ(interrupted.err.back(), '\n') << "Ctrl-C left the progress line open: " << interrupted.err;
}

}  // namespace
}  // namespace bvhosttest
