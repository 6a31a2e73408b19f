// InitPlugin: the version exchange, the PluginInfo words and the announcement.
#include <string>

#include "delivery_kernel.h"
#include "plugin_fixture.h"

namespace flictest {
namespace {

using testhost::Kind;
using PI = bv::PluginInfo;

// The tests run InitPlugin with the host version they need, then look at three places: the words
// in pluginInfo, the module's globals through plugin, and the calls the host recorded.
class InitTest : public PluginTest {
 protected:
  // Takes the word as the address of a C string, so it fits only words that hold one, after Init
  // has filled them.
  std::string Text(PI::WordIndex index) { return reinterpret_cast<const char*>(pluginInfo[index]); }
};

TEST_F(InitTest, DescribesThePluginInWordsZeroToThirteen) {
  Init(7, 42);
  EXPECT_EQ(pluginInfo[PI::kFlags], 0x20008);
  EXPECT_EQ(pluginInfo[PI::kVersion], 1);
  EXPECT_EQ(pluginInfo[PI::kRevision], 2);
  // The plug-in's own fixed 5.0, not an echo of the 7.42 passed to Init.
  EXPECT_EQ(pluginInfo[PI::kHostVersion], 5);
  EXPECT_EQ(pluginInfo[PI::kHostRevision], 0);
  EXPECT_EQ(Text(PI::kName), "FLIC");
  EXPECT_EQ(Text(PI::kModuleName), "flic");
  EXPECT_FALSE(Text(PI::kAuthor).empty());
  EXPECT_EQ(Text(PI::kDescription), "Enables Brevanta to load FLI/FLC anims");
  EXPECT_EQ(Text(PI::kTerms), "Freeware");
  EXPECT_EQ(Text(PI::kUrl), "no web site");
  EXPECT_EQ(Text(PI::kDate), "18.05.23");
  EXPECT_EQ(pluginInfo[PI::kReserved12], 0);
  EXPECT_EQ(pluginInfo[PI::kReserved13], 0);
  std::vector<int> words0to13;
  for (int i = 0; i < PI::kWordCount; ++i) words0to13.push_back(i);
  // The reserved words end as 0 and still have to count as written, and a write to any word
  // outside this list fails the comparison.
  EXPECT_EQ(pluginInfo.ChangedWords(), words0to13);
}

TEST_F(InitTest, KeepsTheHostsVersionAndInterface) {
  Init(7, 42);
  EXPECT_EQ(plugin.bvver(), 7);
  EXPECT_EQ(plugin.bvrev(), 42);
  EXPECT_EQ(plugin.bvcl(), host.hostInterface());
}

// The shipped module probes the processor it runs on.
TEST_F(InitTest, ChoosesTheSse2LoopsWhereTheProcessorHasSse2) {
  Init();
  bool sse2 = __builtin_cpu_supports("sse2");  // every such processor has FXSR too
  // The test asks the processor itself, so the expected kernel follows the machine it runs on.
  EXPECT_EQ(plugin.bvkernel(), sse2 ? bv::kSse2Kernel : bv::kScalarKernel);
}

TEST_F(InitTest, AnnouncesTheFileTypeFromHostFiveThreeOn) {
  struct Case { int32_t version, revision; bool announced; };
  // The revision matters for version 5 alone: 6.0 is announced and 4.9 is not. The negative
  // versions would pass as very large numbers if the comparison were unsigned.
  const Case cases[] = {{5, 2, false}, {5, 3, true},  {6, 0, true},   {10, 0, true},
                        {4, 9, false}, {-1, 5, false}, {-6, 9, false}, {0, 99, false}};
  for (const Case& c : cases) {
    // Without this the announcement for 5.3 would still be counted when 6.0 is checked.
    host.ClearCalls();
    Init(c.version, c.revision);
    EXPECT_EQ(host.Count(Kind::Announce), c.announced ? 1u : 0u) << c.version << "." << c.revision;
  }
}

TEST_F(InitTest, AnnouncementArguments) {
  Init(5, 3);
  auto calls = host.CallsOf(Kind::Announce);
  // Fatal, because calls[0] below needs an element. The two strings are checked through text and
  // text2, and the numbers through args.
  ASSERT_EQ(calls.size(), 1u);
  const testhost::Call& call = calls[0];
  EXPECT_EQ(call.args[0], reinterpret_cast<bv::Word>(pluginInfo.get()));
  EXPECT_EQ(call.args[1], 1);
  EXPECT_EQ(call.text, "FLI/FLC");
  EXPECT_EQ(call.args[3], 0);
  EXPECT_EQ(call.text2, "fli|flc");
  EXPECT_EQ(call.args[5], 0);
  EXPECT_EQ(call.args[6], 0);
  EXPECT_EQ(host.calls().size(), 1u) << "InitPlugin uses no other service";
}

TEST_F(InitTest, NullHostInterfaceStillDescribesButKeepsTheOldInterface) {
  Init(10, 0);  // bvcl now holds this host's interface
  // A version other than the first 10.0, so the checks can tell the globals that are updated from
  // the interface pointer that is kept.
  testhost::PluginInfoBuffer second = testhost::MakePluginInfo(6, 1);
  host.ClearCalls();
  EXPECT_EQ(api->InitPlugin(second.get(), nullptr), 1);
  EXPECT_EQ(second[PI::kFlags], 0x20008);
  EXPECT_EQ(second[PI::kHostVersion], 5);
  EXPECT_EQ(plugin.bvver(), 6);
  EXPECT_EQ(plugin.bvrev(), 1);
  EXPECT_EQ(plugin.bvcl(), host.hostInterface());
  EXPECT_TRUE(host.calls().empty()) << "nothing announced";
}

TEST_F(InitTest, NullHostInterfaceOnAFreshModuleLeavesNoInterface) {
  // An interface left by an earlier Init would survive the null one, as the test above shows, so
  // only untouched globals can prove this.
  if (!PluginUnderTest::FreshGlobals()) GTEST_SKIP() << "needs a freshly loaded module";
  testhost::PluginInfoBuffer info = testhost::MakePluginInfo(10, 0);
  EXPECT_EQ(api->InitPlugin(info.get(), nullptr), 1);
  EXPECT_EQ(plugin.bvcl(), nullptr);
  EXPECT_EQ(plugin.bvver(), 10);
}

TEST_F(InitTest, ClosePluginLeavesTheGlobals) {
  Init(8, 3);
  // Init with 8.3 makes an announcement, which has to be cleared for the list to show what
  // ClosePlugin itself calls.
  host.ClearCalls();
  api->ClosePlugin();
  EXPECT_EQ(plugin.bvver(), 8);
  EXPECT_EQ(plugin.bvrev(), 3);
  EXPECT_EQ(plugin.bvcl(), host.hostInterface());
  EXPECT_TRUE(host.calls().empty());
}

}  // namespace
}  // namespace flictest
