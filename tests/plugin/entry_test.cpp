// The entry record, the lookup by name and GetExtensions.
#include <cstring>
#include <set>

#include "plugin_fixture.h"

namespace flictest {
namespace {

using EntryTest = PluginTest;

TEST_F(EntryTest, RecordCarriesMagicValueAndLookup) {
  const bv::EntryRecord& entry = plugin.entry();
  // The length is given as 8 because the magic is compared as raw bytes, with no terminator
  // expected after it.
  EXPECT_EQ(std::memcmp(entry.magic, "BREVANTA", 8), 0);
  EXPECT_EQ(entry.value, 4u);
  EXPECT_NE(entry.getProcAddress, nullptr);
}

TEST_F(EntryTest, FindsAllNineFunctionsByName) {
  const char* names[] = {"InitPlugin",    "ClosePlugin", "OpenAnim",      "LoadFrame",    "FreeFrame",
                         "GetFrameDelay", "CloseAnim",   "GetAnimFormat", "GetExtensions"};
  std::set<void*> found;
  for (const char* name : names) {
    void* function = plugin.Lookup(name);
    EXPECT_NE(function, nullptr) << name;
    found.insert(function);
  }
  // The set drops duplicates, so two names answered with the same function would leave 8 entries
  // here, even though each pointer passed the null check.
  EXPECT_EQ(found.size(), 9u) << "each name yields its own function";
}

TEST_F(EntryTest, NearMissesYieldNull) {
  // These catch a lookup that ignores case, compares only a prefix or lets the empty string match:
  // InitPlugi is one character short, InitPluginX one too long.
  const char* misses[] = {"initplugin", "INITPLUGIN", "InitPlugi", "InitPluginX", "", "GetExtension",
                          "GetExtensionsX", " OpenAnim", "initamigastuff", "freeamigastuff", "entry"};
  for (const char* name : misses) EXPECT_EQ(plugin.Lookup(name), nullptr) << '"' << name << '"';
}

TEST_F(EntryTest, GetExtensionsAnswersOnlyEight) {
  struct Case { int32_t question, answer; };
  // 0x108 has 8 in its low byte, so a comparison of that byte alone would answer 4.
  for (Case c : {Case{8, 4}, {0, 0}, {4, 0}, {9, 0}, {-8, 0}, {0x108, 0}}) {
    EXPECT_EQ(api->GetExtensions(c.question), c.answer) << c.question;
  }
}

TEST_F(EntryTest, GlobalsAreZeroWhenLoaded) {
  if (!PluginUnderTest::FreshGlobals()) GTEST_SKIP() << "linked-in plug-in keeps earlier tests' globals";
  EXPECT_EQ(plugin.bvver(), 0);
  EXPECT_EQ(plugin.bvrev(), 0);
  EXPECT_EQ(plugin.bvcl(), nullptr);
}

}  // namespace
}  // namespace flictest
