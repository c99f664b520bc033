/*
 * Checks that claiming a key succeeds once per process, however many threads race for it, and that
 * different keys do not affect each other.
 */
#include "platform/dispatch/ProcessOnce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(ProcessOnce, OnlyTheFirstClaimOfAKeyWinsEvenAcrossThreads)
{
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { winners += nv::claimOncePerProcess("test.key") ? 1 : 0; });
    // Joining makes the count final.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_FALSE(nv::claimOncePerProcess("test.key"));
    EXPECT_TRUE(nv::claimOncePerProcess("test.other"));
}

} // namespace
