#include "basketball/gameflow/usertally.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/userdata/userdata.h"
#include "common/userdata/userprofile.h"

namespace {

struct TALLY_CALL {
    int32_t operation, user, code, amount;
    const AI_ACTOR* actor;
};
std::vector<TALLY_CALL> g_TallyCalls;
void RecordTallyCall(int32_t operation, int32_t user, int32_t code, int32_t amount, const AI_ACTOR* actor) {
    g_TallyCalls.push_back({operation, user, code, amount, actor});
}

// Player 0 of the home team is controlled from slot 2, bound to profile 4.
class UserTallies : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    UserTallies() {
        UserTally_ResetAll();
        g_TallyCalls.clear();
        user_ = players[0][0];
        user_->controller->slot = 2;
        UserData_SetMultiUser(true);
        static USER_PROFILE source{};
        profile_ = UserData_InstallProfile(4, &source);
        GameMode_SetUserSlotProfile(2, profile_);
    }
    ~UserTallies() override {
        user_->controller->slot = -1;
        GameMode_SetUserSlotProfile(2, nullptr);
        UserData_SetMultiUser(false);
        UserTally_ResetAll();
    }
    int32_t Row() const { return UserData_GetUserIndex(profile_); }
    AI_PLAYER* user_ = nullptr;
    USER_PROFILE* profile_ = nullptr;
};

TEST_F(UserTallies, ChangesGoToTheProfilesRowAfterTheListenersHearThem) {
    ASSERT_NE(profile_, nullptr);
    UserTally_AddListener(&RecordTallyCall);
    UserTally_Add(user_, 9, 1);
    UserTally_Add(user_, 10, 1);
    EXPECT_EQ(UserTally_Get(Row(), 9), 1);
    EXPECT_EQ(UserTally_Get(Row(), 24), 1);
    ASSERT_EQ(g_TallyCalls.size(), 2u);
    EXPECT_EQ(g_TallyCalls[0].operation, USERTALLY_ADD);
    EXPECT_EQ(g_TallyCalls[0].user, Row());
    EXPECT_EQ(g_TallyCalls[0].actor, user_);
    UserTally_Clear(user_, 9);
    EXPECT_EQ(UserTally_Get(Row(), 9), 0);
    EXPECT_EQ(g_TallyCalls.back().operation, USERTALLY_CLEAR);
}

TEST_F(UserTallies, SubtractNeverGoesBelowZeroAndLeavesASmallerTallyAlone) {
    UserTally_Add(user_, 3, 2);
    UserTally_Subtract(user_, 3, 5);
    EXPECT_EQ(UserTally_Get(Row(), 3), 2);
    UserTally_Subtract(user_, 3, 2);
    EXPECT_EQ(UserTally_Get(Row(), 3), 0);
    UserTally_Subtract(user_, 3, 1);
    EXPECT_EQ(UserTally_Get(Row(), 3), 0);
}

TEST_F(UserTallies, ASlotWithoutAProfileCountsInRowOneWhileListenersSeeNoUser) {
    UserTally_AddListener(&RecordTallyCall);
    GameMode_SetUserSlotProfile(2, nullptr);
    UserTally_Add(user_, 4, 1);
    EXPECT_EQ(UserTally_Get(1, 4), 1);
    ASSERT_EQ(g_TallyCalls.size(), 1u);
    EXPECT_EQ(g_TallyCalls[0].user, -1);
    // An actor no user controls changes no row.
    UserTally_Add(players[1][0], 4, 1);
    EXPECT_EQ(UserTally_Get(1, 4), 1);
    EXPECT_EQ(g_TallyCalls.back().user, -1);
}

TEST_F(UserTallies, DerivedCodesReadTheStoredOnes) {
    const int32_t row = Row();
    UserTally_Add(user_, 7, 2);   // threes made
    UserTally_Add(user_, 8, 5);   // threes attempted
    UserTally_Add(user_, 9, 3);   // twos made
    UserTally_Add(user_, 10, 4);  // twos attempted
    UserTally_Add(user_, 11, 2);  // free throws made
    UserTally_Add(user_, 14, 3);  // free throws attempted
    UserTally_Add(user_, 0, 4);
    UserTally_Add(user_, 1, 6);
    EXPECT_EQ(UserTally_Get(row, 22), 3 * 2 + 2 * 3 + 2);
    EXPECT_EQ(UserTally_Get(row, 23), 10);
    EXPECT_EQ(UserTally_Get(row, 25), 9);
    EXPECT_EQ(UserTally_Get(row, 26), 4);
    EXPECT_EQ(UserTally_Get(row, 27), 1);
    // 14 points and 10 rebounds: two categories at ten.
    EXPECT_EQ(UserTally_Get(row, 28), 1);
    EXPECT_EQ(UserTally_Get(row, 29), 0);
    UserTally_AddAssist(user_, row, 10);
    EXPECT_EQ(UserTally_Get(row, 29), 1);
    EXPECT_EQ(UserTally_Get(row, 30), 0);
    EXPECT_EQ(UserTally_Get(11, 0), 0);
}

TEST_F(UserTallies, ASeventhListenerIsIgnored) {
    for (int i = 0; i < 7; ++i) UserTally_AddListener(&RecordTallyCall);
    UserTally_AddListener(nullptr);
    EXPECT_EQ(UserTally_GetListenerCount(), USERTALLY_LISTENER_CAPACITY);
    UserTally_Add(user_, 5, 1);
    EXPECT_EQ(g_TallyCalls.size(), 6u);
}

}  // namespace
