#include "kzlibrary/graphics/kzscreenhooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_calls;
KZSCREEN_HOOK_LIST* g_list = nullptr;

void HookA() { g_calls += 'A'; }
void HookB() { g_calls += 'B'; }
void HookC() { g_calls += 'C'; }
void AppendsC() {
    g_calls += 'a';
    KZScreen_AddHook(g_list, HookC, 1);
}
void RunsNested() {
    g_calls += 'n';
    KZScreen_RunHooks(g_list);  // a nested frame runs the same list
}

template <int N>
void Numbered() {}

class HookList : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_list = &list;
    }
    KZSCREEN_HOOK_LIST list;
};

TEST_F(HookList, AddRefusesAFullListADuplicateAndABadPlacement) {
    KZSCREEN_HOOK hooks[] = {Numbered<0>,  Numbered<1>,  Numbered<2>,  Numbered<3>,  Numbered<4>,  Numbered<5>,
                             Numbered<6>,  Numbered<7>,  Numbered<8>,  Numbered<9>,  Numbered<10>, Numbered<11>,
                             Numbered<12>, Numbered<13>, Numbered<14>, Numbered<15>, Numbered<16>, Numbered<17>,
                             Numbered<18>, Numbered<19>, Numbered<20>, Numbered<21>, Numbered<22>, Numbered<23>,
                             Numbered<24>, Numbered<25>, Numbered<26>, Numbered<27>, Numbered<28>, Numbered<29>,
                             Numbered<30>, Numbered<31>};
    EXPECT_EQ(KZScreen_AddHook(&list, HookA, 2), 0);
    EXPECT_EQ(KZScreen_AddHook(&list, HookA, -1), 0);
    EXPECT_EQ(list.count.load(), 0u);
    for (KZSCREEN_HOOK hook : hooks) ASSERT_EQ(KZScreen_AddHook(&list, hook, 1), 1);
    EXPECT_EQ(KZScreen_AddHook(&list, HookA, 1), 0);  // the 33rd
    EXPECT_EQ(list.count.load(), 32u);
    ASSERT_EQ(KZScreen_RemoveHook(&list, Numbered<5>), 1);
    EXPECT_EQ(KZScreen_AddHook(&list, Numbered<6>, 0), 0);  // duplicate
    EXPECT_EQ(KZScreen_AddHook(&list, HookA, 1), 1);
}

TEST_F(HookList, FrontInsertionRunsFirstAndRemovalMovesLaterEntriesUp) {
    ASSERT_EQ(KZScreen_AddHook(&list, HookA, 1), 1);
    ASSERT_EQ(KZScreen_AddHook(&list, HookB, 1), 1);
    ASSERT_EQ(KZScreen_AddHook(&list, HookC, 0), 1);
    EXPECT_EQ(list.entries[0].function.load(), HookC);
    KZScreen_RunHooks(&list);
    EXPECT_EQ(g_calls, "CAB");
    EXPECT_EQ(KZScreen_RemoveHook(&list, HookA), 1);
    EXPECT_EQ(KZScreen_RemoveHook(&list, HookA), 0);
    EXPECT_EQ(list.entries[1].function.load(), HookB);
    g_calls.clear();
    KZScreen_RunHooks(&list);
    EXPECT_EQ(g_calls, "CB");
}

TEST_F(HookList, AHookAppendedWhileTheListRunsIsCalledInTheSameRun) {
    ASSERT_EQ(KZScreen_AddHook(&list, AppendsC, 1), 1);
    KZScreen_RunHooks(&list);
    EXPECT_EQ(g_calls, "aC");
}

TEST_F(HookList, AHookThatRunsANestedFrameIsNotCalledAgainInside) {
    ASSERT_EQ(KZScreen_AddHook(&list, RunsNested, 1), 1);
    ASSERT_EQ(KZScreen_AddHook(&list, HookA, 1), 1);
    KZScreen_RunHooks(&list);
    EXPECT_EQ(g_calls, "nAA");  // the nested run skips the busy hook only
    EXPECT_EQ(list.entries[0].busy.load(), 0);
    g_calls.clear();
    KZScreen_RunHooks(&list);
    EXPECT_EQ(g_calls, "nAA");
}

TEST(ScreenHooks, TheThreeListsAreSeparate) {
    ASSERT_EQ(KZScreen_AddFrameCallback(HookA, 1), 1);
    ASSERT_EQ(KZScreen_AddSecondaryFrameCallback(HookB, 1), 1);
    ASSERT_EQ(KZScreen_AddModeChangeCallback(HookC, 1), 1);
    g_calls.clear();
    KZScreen_RunFrameCallbacks();
    KZScreen_RunSecondaryFrameCallbacks();
    KZScreen_RunModeChangeCallbacks();
    EXPECT_EQ(g_calls, "ABC");
    EXPECT_EQ(KZScreen_RemoveFrameCallback(HookA), 1);
    EXPECT_EQ(KZScreen_RemoveSecondaryFrameCallback(HookB), 1);
    EXPECT_EQ(KZScreen_RemoveHook(KZScreen_GetModeChangeHooks(), HookC), 1);
}

}  // namespace
