/*
 * Checks what the host shows to a plug-in and what it records about it: the filled table slots,
 * the call log with its counts, and the writes into record buffers. Calls go through the same
 * tables a plug-in uses, and the log is then compared entry by entry. Only one TestHost may exist
 * at a time, so each test that needs one makes it as a local that is gone before the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host_calls.h"
#include "test_host.h"

namespace testhost_test {
namespace {

using testhost::Call;
using testhost::Kind;
using testhost::TestHost;

TEST(HostInterfaceTest, TablesHoldOnlyTheServedSlots) {
  TestHost host;
  // A reference to the live interface, so the version set below shows through it without fetching
  // it again.
  const bv::HostInterface& face = *host.hostInterface();
  EXPECT_EQ(face.interfaceVersion(), 9);
  host.SetInterfaceVersion(-3);
  EXPECT_EQ(face.interfaceVersion(), -3);

  // Checks both directions: a listed slot must be filled, and an unlisted one below size must be
  // zero.
  auto served = [](const Word* table, int size, std::vector<int> slots) {
    for (int slot = 0; slot < size; ++slot) {
      bool expected = std::find(slots.begin(), slots.end(), slot) != slots.end();
      EXPECT_EQ(table[slot] != 0, expected) << "slot " << slot;
    }
  };
  served(face.crtTable(), TestHost::kCrtSlots, {0, 1, 2, 3, 17});
  served(face.sysTable(), TestHost::kSysSlots, {19});
  served(face.dosTable(), TestHost::kDosSlots, {0, 1, 2, 3, 5, 32});
}

TEST(TestHostDeathTest, OnlyOneHostAtATime) {
  TestHost host;
  // The statement runs in a child process, so its death leaves this process and the first host
  // alone. The text is matched against what the child wrote to its error output.
  EXPECT_DEATH(TestHost second, "second TestHost");
}

TEST(CallLogTest, RecordsCallsInOrderWithArgumentsAndResults) {
  TestHost host;
  Services services(host);
  host.AddFile("f", {0x11, 0x22});

  bv::HostFile file = services.Open("f");
  services.Seek(file, 1, bv::dos::kFromStart);
  Word byte = services.FGetC(file);
  void* block = services.Malloc(40);
  services.Free(block);
  services.Close(file);

  auto announce = bv::TableSlot<bv::sys::AnnounceFileType>(host.hostInterface()->sysTable(), 19);
  auto info = testhost::MakePluginInfo(5, 3);
  // The null fourth argument is expected as 0 in args[3]. The two strings are compared through
  // text and text2 below, not as addresses.
  announce(info.get(), 1, "FLI/FLC", nullptr, "fli|flc", 0, 0);
  auto print = bv::TableSlot<bv::crt::Printf>(host.hostInterface()->crtTable(), 17);
  print("hello %d", nullptr);

  const std::vector<Call>& calls = host.calls();
  std::vector<Kind> kinds;
  for (const Call& call : calls) kinds.push_back(call.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Open, Kind::Seek, Kind::FGetC, Kind::Malloc, Kind::Free, Kind::Close,
                                      Kind::Announce, Kind::Printf}));
  EXPECT_EQ(calls[0].text, "f");
  EXPECT_EQ(calls[0].result, file);
  EXPECT_EQ(calls[1].args, (std::vector<Word>{file, 1, bv::dos::kFromStart}));
  // The file was just opened, so the old position is 0. The seek to 1 then makes FGetC return the
  // second byte, 0x22.
  EXPECT_EQ(calls[1].result, 0);
  EXPECT_EQ(byte, 0x22);
  EXPECT_EQ(calls[2].result, 0x22);
  EXPECT_EQ(calls[3].args, std::vector<Word>{40});
  EXPECT_EQ(calls[3].result, reinterpret_cast<Word>(block));
  EXPECT_EQ(calls[4].args, std::vector<Word>{reinterpret_cast<Word>(block)});
  EXPECT_EQ(calls[6].args[0], reinterpret_cast<Word>(info.get()));
  EXPECT_EQ((std::vector<Word>{calls[6].args[1], calls[6].args[3], calls[6].args[5], calls[6].args[6]}),
            (std::vector<Word>{1, 0, 0, 0}));
  EXPECT_EQ(calls[6].text, "FLI/FLC");
  EXPECT_EQ(calls[6].text2, "fli|flc");
  // The format is logged as passed, without expanding %d.
  EXPECT_EQ(calls[7].text, "hello %d");

  host.ClearCalls();
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(host.Count(Kind::Open), 0u);
}

TEST(CallLogTest, LoggingOffKeepsCountsAndLeakTracking) {
  TestHost host;
  Services services(host);
  host.SetLogging(false);
  void* block = services.Malloc(3);
  // Freed at once, so the three-byte block is the only leak while logging is off, and Count sees
  // one Malloc and one Free.
  services.Free(services.Calloc(2, 1));
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(host.Count(Kind::Malloc), 1u);
  EXPECT_EQ(host.Count(Kind::Free), 1u);
  EXPECT_FALSE(host.Clean());
  services.Free(block);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST(RecordBufferTest, ShowsWhichWordsWereWritten) {
  testhost::PluginInfoBuffer info = testhost::MakePluginInfo(5, 3);
  EXPECT_EQ(info.get()->hostVersion(), 5);
  EXPECT_EQ(info.get()->hostRevision(), 3);
  EXPECT_TRUE(info.ChangedWords().empty());  // the host's own words do not count

  testhost::AnimInfoBuffer anim;
  // Preset stands for the host's own input, so this word must be missing from ChangedWords below.
  anim.Preset(bv::AnimInfo::kFirstOpenValue, 7);
  anim.get()->set(bv::AnimInfo::kWidth, 320);
  // The buffer reaches beyond the record, so a stray write is caught. Even a written 0 counts as a
  // change, because untouched words hold kFillWord.
  reinterpret_cast<Word*>(anim.get())[20] = 0;  // past the record
  EXPECT_EQ(anim.ChangedWords(), (std::vector<int>{0, 20}));
  EXPECT_EQ(anim[1], testhost::kFillWord);
}

}  // namespace
}  // namespace testhost_test
