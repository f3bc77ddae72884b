#include "kzlibrary/thread/kzcriticalsection.h"

#include <gtest/gtest.h>

#include <thread>

#include "kzlibrary/thread/kzthread.h"

namespace {

int TryEnterFromAnotherThread(KZCRITICALSECTION* lock) {
    int entered = -1;
    std::thread other([&] {
        entered = KZCriticalSection_TryEnter(lock);
        if (entered) KZCriticalSection_Leave(lock);
    });
    other.join();
    return entered;
}

TEST(KzCriticalSection, RecursiveOwnerIsInformativeOnlyAndOthersAreRefused) {
    KZCRITICALSECTION lock;
    EXPECT_EQ(KZCriticalSection_Init(&lock), 1);
    EXPECT_EQ(lock.valid, 1);
    EXPECT_EQ(lock.owner_thread_id, -1);
    const int32_t me = static_cast<int32_t>(KZThread_GetCurrentId());
    EXPECT_EQ(KZCriticalSection_Enter(&lock), 1);
    EXPECT_EQ(KZCriticalSection_TryEnter(&lock), 1);
    EXPECT_EQ(KZCriticalSection_Enter(&lock), 1);
    EXPECT_EQ(lock.owner_thread_id, me);
    EXPECT_EQ(TryEnterFromAnotherThread(&lock), 0);
    EXPECT_EQ(KZCriticalSection_Leave(&lock), 1);
    // After an inner leave the owner reads -1 although the outer holds continue.
    EXPECT_EQ(lock.owner_thread_id, -1);
    EXPECT_EQ(TryEnterFromAnotherThread(&lock), 0);
    KZCriticalSection_Leave(&lock);
    KZCriticalSection_Leave(&lock);
    EXPECT_EQ(TryEnterFromAnotherThread(&lock), 1);
    KZCriticalSection_SetSpinCount(&lock, 256);
    EXPECT_EQ(KZCriticalSection_Delete(&lock), 1);
    EXPECT_EQ(lock.valid, 0);
    EXPECT_EQ(KZCriticalSection_Delete(&lock), 0) << "deleting an invalid lock does nothing";
}

}  // namespace
