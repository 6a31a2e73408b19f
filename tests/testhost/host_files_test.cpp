#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "host_calls.h"
#include "test_host.h"

namespace testhost_test {
namespace {

using testhost::TestHost;

class HostFilesTest : public ::testing::Test {
 protected:
  // Each byte equals its offset, so a byte read tells where it came from. The last one is 0xFF
  // instead, to show whether a byte can be mistaken for -1.
  HostFilesTest() : dos(host) { host.AddFile("ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF}); }

  TestHost host;
  // Declared after host, because members are built in this order and Services takes its interface
  // from a finished host.
  Services dos;
};

struct SeekCase {
  Word position;
  Word mode;
  Word result;     // previous position, or -1
  Word positionAfter;
};

// Each case starts from position 4 of a 10-byte file.
TEST_F(HostFilesTest, SeekFromStartOrCurrentReturnsPreviousPosition) {
  // From 4, a move of -4 lands on 0 and succeeds, while -5 would land on -1, so it fails and the
  // position stays 4. Position 50 is accepted although the file has ten bytes, and the modes -1
  // and 2 are refused.
  const SeekCase cases[] = {
      {7, bv::dos::kFromStart, 4, 7},   {0, bv::dos::kFromStart, 4, 0},   {3, bv::dos::kFromCurrent, 4, 7},
      {-4, bv::dos::kFromCurrent, 4, 0}, {-5, bv::dos::kFromCurrent, -1, 4}, {-1, bv::dos::kFromStart, -1, 4},
      {50, bv::dos::kFromStart, 4, 50}, {2, -1, -1, 4},                   {2, 2, -1, 4},
  };
  for (const SeekCase& c : cases) {
    bv::HostFile file = dos.Open("ten");
    dos.Seek(file, 4, bv::dos::kFromStart);
    EXPECT_EQ(dos.Seek(file, c.position, c.mode), c.result) << "seek " << c.position << " mode " << c.mode;
    EXPECT_EQ(host.Position(file), c.positionAfter) << "seek " << c.position << " mode " << c.mode;
    dos.Close(file);
  }
  EXPECT_TRUE(host.Clean()) << host.Report();
}

// Under the AROS reach a seek past the end fails like one before the start;
// the end itself can be reached. Each case starts from position 4.
TEST_F(HostFilesTest, SeekWithinTheFileFailsPastTheEnd) {
  testhost::HostAnswers answers;
  answers.reach = testhost::SeekReach::kWithinTheFile;
  host.SetAnswers(answers);
  // From 4, a move of 6 reaches 10, the end, and succeeds; a move of 7 would reach 11 and fails.
  const SeekCase cases[] = {
      {10, bv::dos::kFromStart, 4, 10}, {11, bv::dos::kFromStart, -1, 4}, {6, bv::dos::kFromCurrent, 4, 10},
      {7, bv::dos::kFromCurrent, -1, 4}, {-5, bv::dos::kFromCurrent, -1, 4}, {0, bv::dos::kFromStart, 4, 0},
  };
  for (const SeekCase& c : cases) {
    bv::HostFile file = dos.Open("ten");
    dos.Seek(file, 4, bv::dos::kFromStart);
    EXPECT_EQ(dos.Seek(file, c.position, c.mode), c.result) << "seek " << c.position << " mode " << c.mode;
    EXPECT_EQ(host.Position(file), c.positionAfter) << "seek " << c.position << " mode " << c.mode;
    // Offset 10 holds no byte, so -1 is expected there; at 4 and 0 the byte equals the offset. The
    // read also shows that the handle still works after a failed seek.
    EXPECT_EQ(dos.FGetC(file), c.positionAfter < 10 ? c.positionAfter : -1);
    dos.Close(file);
  }

  // After FGetC a failed seek leaves the file where the read-ahead got to.
  testhost::HostFiles::Bytes big(10000);
  // Runs of 16 bytes share a value, which wraps at 256: offset 9990 holds 624 & 0xFF, which is
  // 112.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i / 16);
  host.AddFile("big", big);
  bv::HostFile file = dos.Open("big");
  EXPECT_EQ(dos.FGetC(file), 0);
  EXPECT_EQ(dos.Seek(file, 20000, bv::dos::kFromStart), -1);
  EXPECT_EQ(host.Position(file), testhost::kReadAhead);
  // The old position returned is the end of the read-ahead, which the failed seek left in place.
  EXPECT_EQ(dos.Seek(file, 9990, bv::dos::kFromStart), testhost::kReadAhead);
  EXPECT_EQ(dos.FGetC(file), (9990 / 16) & 0xFF);
  // FGetC at 9990 had only ten bytes left to take in, so the position is 10000 and a move of 11
  // would pass the end.
  EXPECT_EQ(dos.Seek(file, 11, bv::dos::kFromCurrent), -1);
  EXPECT_EQ(host.Position(file), 10000) << "a read-ahead ends at the end of the file";
  EXPECT_EQ(dos.Seek(file, -10001, bv::dos::kFromCurrent), -1);
  EXPECT_EQ(host.Position(file), 10000);
  dos.Close(file);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

// Under the FFS reach, as AROS's FFS handler was measured on a 102,400-byte
// file (200 blocks: a header and two extension blocks, 216 blocks
// addressed): a seek past the end succeeds up to 110,592 and fails beyond,
// a read after it returns every byte asked for, the boot block's "DOS\1"
// through a zero block pointer; reading from within the file meets the end
// as anywhere.
TEST_F(HostFilesTest, SeekPastTheEndWithinTheBlocksReadsOtherBytes) {
  testhost::HostAnswers answers;
  answers.reach = testhost::SeekReach::kFileBlocks;
  host.SetAnswers(answers);
  testhost::HostFiles::Bytes file(102400);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + 1);
  host.AddFile("pattern", file);
  bv::HostFile handle = dos.Open("pattern");
  uint8_t buffer[10] = {};
  EXPECT_EQ(dos.Seek(handle, 110592, bv::dos::kFromStart), 0);
  EXPECT_EQ(dos.Seek(handle, 110593, bv::dos::kFromStart), -1);
  EXPECT_EQ(host.Position(handle), 110592);
  EXPECT_EQ(dos.Seek(handle, 102401, bv::dos::kFromStart), 110592);
  EXPECT_EQ(dos.Read(handle, buffer, 10), 10);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0x4F, 0x53, 0x01, 0x00}));
  EXPECT_EQ(host.Position(handle), 102411);

  std::vector<uint8_t> large(1000);
  dos.Seek(handle, 102300, bv::dos::kFromStart);
  EXPECT_EQ(dos.Read(handle, large.data(), 1000), 100) << "a read from within stops at the end";
  dos.Seek(handle, 102395, bv::dos::kFromStart);
  EXPECT_EQ(dos.Read(handle, buffer, 10), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dos.FGetC(handle), -1);
  dos.Seek(handle, 102398, bv::dos::kFromStart);
  EXPECT_EQ(dos.FGetC(handle), file[102398]);
  EXPECT_EQ(dos.FGetC(handle), file[102399]);
  EXPECT_EQ(dos.FGetC(handle), -1) << "FGetC reaching the end by reading";
  dos.Seek(handle, 102400, bv::dos::kFromStart);
  EXPECT_EQ(dos.FGetC(handle), -1) << "a seek to the end itself";
  dos.Seek(handle, 102401, bv::dos::kFromStart);
  EXPECT_EQ(dos.FGetC(handle), 0x4F) << "a byte past the end";

  // FGetC from past the end goes on through its read-ahead, and through
  // more while they start within the reach.
  dos.Seek(handle, 110000, bv::dos::kFromStart);
  int bytes = 0;
  while (dos.FGetC(handle) != -1 && bytes < 100000) ++bytes;
  EXPECT_EQ(bytes, testhost::kReadAhead);
  dos.Close(handle);

  // A file of one header block's reach: 72 blocks.
  host.AddFile("short", testhost::HostFiles::Bytes(1000, 0x11));
  handle = dos.Open("short");
  EXPECT_EQ(dos.Seek(handle, 36864, bv::dos::kFromStart), 0);
  EXPECT_EQ(dos.Seek(handle, 36865, bv::dos::kFromStart), -1);
  dos.Close(handle);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostFilesTest, ReadAndFGetCStopAtTheEnd) {
  bv::HostFile file = dos.Open("ten");
  uint8_t buffer[16] = {};
  EXPECT_EQ(dos.Read(file, buffer, 3), 3);
  EXPECT_EQ(buffer[2], 2);
  // A length of zero is a valid read of nothing and a negative one is an error. Neither moves the
  // position, as the next read still finds the seven bytes from 3 to 9.
  EXPECT_EQ(dos.Read(file, buffer, 0), 0);
  EXPECT_EQ(dos.Read(file, buffer, -1), -1);
  EXPECT_EQ(dos.Read(file, buffer, 16), 7);  // only what is left
  EXPECT_EQ(buffer[6], 0xFF);
  EXPECT_EQ(dos.Read(file, buffer, 16), 0);
  EXPECT_EQ(dos.FGetC(file), -1);

  dos.Seek(file, 8, bv::dos::kFromStart);
  EXPECT_EQ(dos.FGetC(file), 8);
  EXPECT_EQ(dos.FGetC(file), 0xFF);  // unsigned, not -1
  EXPECT_EQ(dos.FGetC(file), -1);
  EXPECT_EQ(host.Position(file), 10);

  dos.Seek(file, 100, bv::dos::kFromStart);  // past the end: nothing to read
  EXPECT_EQ(dos.Read(file, buffer, 4), 0);
  EXPECT_EQ(dos.FGetC(file), -1);
  dos.Close(file);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

// The answers change only the results: the bytes, the positions and the
// end of the file stay as they are.
TEST_F(HostFilesTest, AnswersChangeOnlyTheResults) {
  using testhost::ReadAnswer;
  using testhost::SeekAnswer;
  // whole is the result of a read that gets all it asked for, part of one cut short by the end,
  // seek of a successful seek, and end of FGetC at the end of the file.
  struct Case { testhost::HostAnswers answers; Word whole, part, seek, end; };
  const Case cases[] = {
      {{ReadAnswer::kByteCount, SeekAnswer::kOldPosition, testhost::EndOfFileByte::kMinusOne}, 4, 6, 10, -1},
      {{ReadAnswer::kBlocks, SeekAnswer::kZero, testhost::EndOfFileByte::kZero}, 1, 0, 0, 0},
      {{ReadAnswer::kZero, SeekAnswer::kMinusOne, testhost::EndOfFileByte::kMinusOne}, 0, 0, -1, -1},
      {{ReadAnswer::kMinusOne, SeekAnswer::kGarbage, testhost::EndOfFileByte::kMinusOne}, -1, -1,
       testhost::kGarbageAnswer, -1},
      {{ReadAnswer::kGarbage, SeekAnswer::kOldPosition, testhost::EndOfFileByte::kMinusOne},
       testhost::kGarbageAnswer, testhost::kGarbageAnswer, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testhost::Describe(c.answers));
    host.SetAnswers(c.answers);
    bv::HostFile file = dos.Open("ten");
    uint8_t buffer[8] = {};
    EXPECT_EQ(dos.Read(file, buffer, 4), c.whole);
    // Starts at 4 with six bytes left for a request of eight: kByteCount answers 6, and kBlocks
    // answers 0 because no whole block arrived. Byte 9 still lands in buffer[5], whatever the
    // answer.
    EXPECT_EQ(dos.Read(file, buffer, 8), c.part);
    EXPECT_EQ(buffer[5], 0xFF);
    EXPECT_EQ(host.Position(file), 10);
    EXPECT_EQ(dos.Seek(file, 2, bv::dos::kFromStart), c.seek);
    EXPECT_EQ(host.Position(file), 2);
    // The result is not compared, as it depends on the answer; the call only makes sure that FGetC
    // starts at the end.
    dos.Seek(file, 10, bv::dos::kFromStart);
    EXPECT_EQ(dos.FGetC(file), c.end);
    dos.Close(file);
  }
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostFilesTest, HandlesAreDistinctiveAndNeverReused) {
  std::set<bv::HostFile> seen;
  for (int i = 0; i < 5; ++i) {
    bv::HostFile file = dos.Open("ten");
    EXPECT_GT(file, 0x10000);
    // insert reports false for a value already in the set, so a handle reused after its close
    // would fail here.
    EXPECT_TRUE(seen.insert(file).second);
    dos.Close(file);
  }
  bv::HostFile first = dos.Open("ten");
  bv::HostFile second = dos.Open("ten");
  dos.FGetC(first);
  EXPECT_EQ(host.Position(first), 1);
  EXPECT_EQ(host.Position(second), 0);  // positions are per handle
  dos.Close(first);
  dos.Close(second);
}

TEST_F(HostFilesTest, OpensDiskFilesAndPrefersMemoryFiles) {
  // This must be a writable array, because mkstemp replaces the X's with the name it picked.
  char path[] = "/tmp/testhost_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "disk", 4), 4);
  close(fd);

  bv::HostFile file = dos.Open(path);
  ASSERT_NE(file, 0);
  EXPECT_EQ(dos.FGetC(file), 'd');
  dos.Close(file);

  // The disk file still exists under this path, so reading m and then the end shows that the
  // memory file hides it.
  host.AddFile(path, {'m'});
  file = dos.Open(path);
  EXPECT_EQ(dos.FGetC(file), 'm');
  EXPECT_EQ(dos.FGetC(file), -1);
  dos.Close(file);
  std::remove(path);

  EXPECT_EQ(dos.Open("/no/such/file"), 0);
  EXPECT_EQ(dos.Open("/tmp"), 0);  // a directory is no file
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostFilesTest, OpenTagsOpensLikeOpenAndCopiesTheList) {
  uint32_t tags[] = {1, 77, 6, 88, 0, 0xEEEE, 5, 5};  // nothing after the end pair is read
  bv::HostFile file = dos.OpenTags("ten", tags);
  EXPECT_EQ(dos.FGetC(file), 0);
  dos.Close(file);

  std::vector<testhost::Call> opens = host.CallsOf(testhost::Kind::OpenTags);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].text, "ten");
  EXPECT_EQ(opens[0].args[1], 0);  // mode
  EXPECT_EQ(opens[0].result, file);
  // The copy keeps the whole end pair, including its value 0xEEEE, and stops before 5, 5.
  EXPECT_EQ(opens[0].tags, (std::vector<uint32_t>{1, 77, 6, 88, 0, 0xEEEE}));
}

TEST_F(HostFilesTest, ReportsUnclosedHandlesAndBadHandleUse) {
  bv::HostFile file = dos.Open("ten");
  EXPECT_FALSE(host.Clean());
  EXPECT_NE(host.Report().find("handles never closed"), std::string::npos) << host.Report();
  EXPECT_NE(host.Report().find("(ten)"), std::string::npos) << host.Report();

  EXPECT_EQ(dos.Close(file), 1);
  EXPECT_TRUE(host.Clean()) << host.Report();

  EXPECT_EQ(dos.Close(file), 0);  // twice
  EXPECT_EQ(dos.Seek(file, 0, bv::dos::kFromStart), -1);
  EXPECT_EQ(dos.FGetC(file), -1);
  uint8_t byte;
  EXPECT_EQ(dos.Read(file, &byte, 1), -1);
  EXPECT_EQ(host.files().unknownCloses(), std::vector<bv::HostFile>{file});
  // These are the seek, the FGetC and the read; the second close is recorded apart, in
  // unknownCloses.
  EXPECT_EQ(host.files().unknownUses().size(), 3u);
  // No handle is open any more, so the recorded misuse alone keeps the host from being clean.
  EXPECT_FALSE(host.Clean());
  EXPECT_NE(host.Report().find("closes of unknown handles"), std::string::npos) << host.Report();
}

}  // namespace
}  // namespace testhost_test
