#include "platform/sync/plat_sync.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(PlatRecursiveMutex, HeldThreeTimesThenRefusedToAnotherThread) {
    plat::RecursiveMutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_TRUE(mutex.TryLock());
    bool other_got_it = true;
    std::thread other([&] { other_got_it = mutex.TryLock(); });
    other.join();
    EXPECT_FALSE(other_got_it);
    mutex.Unlock();
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] {
        other_got_it = mutex.TryLock();
        if (other_got_it) mutex.Unlock();
    });
    after.join();
    EXPECT_TRUE(other_got_it);
}

TEST(PlatThreadId, DiffersBetweenThreads) {
    uint32_t mine = plat::CurrentThreadId();
    uint32_t theirs = 0;
    std::thread other([&] { theirs = plat::CurrentThreadId(); });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine, plat::CurrentThreadId());
}

}  // namespace
