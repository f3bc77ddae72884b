#include "common/main/inputclass.h"

#include <gtest/gtest.h>

#include "common/lockstep/lockstep.h"

namespace {

class InputClassTest : public ::testing::Test {
protected:
    void SetUp() override { Lockstep_ResetSlots(); }
    void TearDown() override {
        for (int32_t slot = 0; slot < 10; ++slot) Lockstep_SetSlotInput(slot, 0, 0, nullptr, 0);
        Lockstep_ResetSlots();
    }
    // An active slot holding input from a device of the given state.
    static void Play(int32_t slot, int32_t state) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, 0);
        Lockstep_SetSlotInput(slot, state, 0, nullptr, 0);
    }
};

TEST_F(InputClassTest, StatesMapToClasses) {
    struct CASE {
        int32_t state;
        int32_t input_class;
    };
    const CASE cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 1}, {4, 3}, {10, 3}, {11, 0}, {-1, 0}};
    for (const CASE& c : cases) {
        Play(4, c.state);
        EXPECT_EQ(UserSlot_GetInputClass(4), c.input_class) << c.state;
    }
    Play(4, 3);
    EXPECT_TRUE(UserSlot_IsInputClass1(4));
    EXPECT_FALSE(UserSlot_IsInputClass2(4));
}

TEST_F(InputClassTest, ASlotWithoutInputOrInactiveHasNoClass) {
    Play(2, 5);
    Lockstep_SetSlotFrame(2, 0, false, 0);
    EXPECT_EQ(UserSlot_GetInputClass(2), 0) << "no input this frame";
    Play(2, 5);
    Lockstep_BindSlot(2, false, 0);
    EXPECT_EQ(UserSlot_GetInputClass(2), 0) << "inactive";
}

TEST_F(InputClassTest, TheHighestClassOverTheSlotsWins) {
    EXPECT_EQ(UserSlots_GetHighestInputClass(), 0);
    Play(1, 3);
    Play(6, 5);
    EXPECT_EQ(UserSlots_GetHighestInputClass(), 3);
}

}  // namespace
