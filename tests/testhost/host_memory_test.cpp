/*
 * Checks the host's allocator as seen through its tables: block contents and sizes, failures made
 * on demand, and the record of leaks and bad frees. Each test allocates through crt and asks
 * host.memory() or the report what is still live. Tests that end by expecting a clean host must
 * first free every block they got.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host_calls.h"
#include "test_host.h"

namespace testhost_test {
namespace {

using testhost::Kind;
using testhost::TestHost;

class HostMemoryTest : public ::testing::Test {
 protected:
  HostMemoryTest() : crt(host) {}

  TestHost host;
  Services crt;
};

TEST_F(HostMemoryTest, BlocksHaveExactSizesAndKnownContents) {
  auto* garbage = static_cast<uint8_t*>(crt.Malloc(5));
  auto* zeroed = static_cast<uint8_t*>(crt.Calloc(7, 1));
  ASSERT_NE(garbage, nullptr);
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(garbage[i], 0xCD);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(zeroed[i], 0);
  EXPECT_EQ(host.memory().SizeOf(garbage), 5u);
  EXPECT_EQ(host.memory().SizeOf(zeroed), 7u);

  // Requests for no bytes still give distinct, non-null blocks, and these have to be freed like
  // the others.
  void* empty1 = crt.Malloc(0);
  void* empty2 = crt.Calloc(0, 1);
  EXPECT_NE(empty1, nullptr);
  EXPECT_NE(empty2, nullptr);
  EXPECT_NE(empty1, empty2);

  std::memcpy(garbage, "abcde", 5);
  auto* grown = static_cast<uint8_t*>(crt.Realloc(garbage, 8));
  // Growing from 5 to 8 keeps the five old bytes and fills the three new ones with 0xCD, as Malloc
  // does.
  EXPECT_EQ(std::memcmp(grown, "abcde\xCD\xCD\xCD", 8), 0);
  EXPECT_FALSE(host.memory().IsLive(garbage));

  // garbage is not in the list, because Realloc already retired that block and freeing it again
  // would be recorded as a bad free.
  for (void* block : {static_cast<void*>(grown), static_cast<void*>(zeroed), empty1, empty2}) crt.Free(block);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostMemoryTest, FailsTheNthAllocationCountedFromArming) {
  crt.Free(crt.Malloc(1));  // before arming: not counted
  // Malloc and Calloc share one count: the Malloc below is number 1, the Calloc is number 2 and
  // fails, and number 3 succeeds again.
  host.FailAllocation(2);
  void* first = crt.Malloc(1);
  void* second = crt.Calloc(1, 1);
  void* third = crt.Malloc(1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  // A failed allocation is logged too, with 0 as its result.
  EXPECT_EQ(host.CallsOf(Kind::Calloc).at(0).result, 0);

  // Arming again restarts the count, so the next request succeeds and those from the second on
  // fail until this is disarmed.
  host.FailAllocationsFrom(2);
  void* fourth = crt.Calloc(1, 1);
  EXPECT_NE(fourth, nullptr);
  EXPECT_EQ(crt.Malloc(1), nullptr);
  EXPECT_EQ(crt.Calloc(1, 1), nullptr);

  host.FailAllocation(0);  // disarmed
  void* fifth = crt.Malloc(1);
  EXPECT_NE(fifth, nullptr);
  for (void* block : {first, third, fourth, fifth}) crt.Free(block);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostMemoryTest, RequestsAboveTheLimitFail) {
  // The limit is inclusive: 1000 bytes fit and 1001 do not.
  host.memory().SetAllocationLimit(1000);
  EXPECT_EQ(crt.Malloc(1001), nullptr);
  EXPECT_EQ(crt.Calloc(1001, 1), nullptr);
  void* fits = crt.Malloc(1000);
  EXPECT_NE(fits, nullptr);
  crt.Free(fits);
  EXPECT_TRUE(host.Clean()) << host.Report();
}

TEST_F(HostMemoryTest, ReportsLeaksAndBadFrees) {
  void* kept = crt.Malloc(24);
  void* freed = crt.Malloc(8);
  crt.Free(freed);
  crt.Free(nullptr);  // allowed
  EXPECT_EQ(host.memory().Leaks().size(), 1u);
  EXPECT_EQ(host.memory().Leaks()[0].address, kept);
  EXPECT_NE(host.Report().find("1 blocks never freed"), std::string::npos) << host.Report();
  EXPECT_NE(host.Report().find("(24 bytes)"), std::string::npos) << host.Report();
  EXPECT_TRUE(host.memory().unknownFrees().empty());

  // Nothing was allocated since the first free, so this address cannot belong to a newer block.
  crt.Free(freed);  // twice
  int onStack = 0;
  crt.Free(&onStack);
  // Bad frees are kept in call order, and the null free above is not among them.
  EXPECT_EQ(host.memory().unknownFrees(), (std::vector<void*>{freed, &onStack}));
  EXPECT_NE(host.Report().find("2 frees of unknown blocks"), std::string::npos) << host.Report();

  crt.Free(kept);
  EXPECT_FALSE(host.Clean());  // the bad frees stay on record
}

}  // namespace
}  // namespace testhost_test
