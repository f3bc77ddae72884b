#include "common/userdata/userdata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        UserData_SetMultiUser(false);
        UserData_SetPrimaryUserIndex(-1);
        for (int32_t entry = 0; entry < USERDATA_SINGLE_USER_COUNT; ++entry)
            *UserData_GetSingleUserEntry(entry) = USER_PROFILE{};
        for (int32_t controller = 0; controller < USERDATA_CONTROLLER_COUNT; ++controller)
            UserData_SetUserForController(controller, nullptr);
    }
};

TEST_F(UserDataTest, WithoutAPrimaryUserNobodyIsFound) {
    EXPECT_EQ(UserData_GetPrimaryUser(), nullptr);
    EXPECT_EQ(UserData_GetUserByIndex(0), nullptr);
    EXPECT_EQ(UserData_GetUserForController(0), nullptr);
    EXPECT_EQ(UserData_GetUserIndexForController(0), USERDATA_NO_USER_INDEX);
    EXPECT_EQ(UserData_GetUserIndexForController(0), 2147483647);
}

TEST_F(UserDataTest, ProfileIndexesFollowTheStoreAndThePrimaryIndex) {
    USER_PROFILE outside;
    EXPECT_EQ(UserData_GetUserIndex(UserData_GetSingleUserEntry(2)), 2);
    EXPECT_EQ(UserData_GetUserIndex(UserData_GetSingleUserEntry(0)), 0) << "nobody signed in";
    EXPECT_EQ(UserData_GetUserIndex(&outside), 3);
    UserData_SetPrimaryUserIndex(4);
    EXPECT_EQ(UserData_GetUserIndex(UserData_GetSingleUserEntry(0)), 4);
    EXPECT_EQ(UserData_GetPrimaryUser(), UserData_GetSingleUserEntry(0));
    EXPECT_EQ(UserData_GetUserByIndex(4), UserData_GetSingleUserEntry(0));
    EXPECT_EQ(UserProfile_GetPrimaryIndex(), 4) << "the older name reads the same index";
    UserData_SetUserForController(1, UserData_GetSingleUserEntry(0));
    EXPECT_EQ(UserData_GetUserIndexForController(1), 4);

    UserData_SetMultiUser(true);
    EXPECT_EQ(UserData_GetUserIndex(&outside), 10);
    EXPECT_EQ(UserData_GetUserByIndex(7), nullptr);
    USER_PROFILE* installed = UserData_InstallProfile(7, &outside);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(UserData_GetUserByIndex(7), installed);
    EXPECT_EQ(UserData_GetUserIndex(installed), 7);
    UserData_SetMultiUser(false);
    UserData_SetMultiUser(true);
    EXPECT_EQ(UserData_GetUserByIndex(7), nullptr) << "leaving multi-user mode forgets its users";
}

TEST_F(UserDataTest, SceneViewsStaySortedOnceEachAndStopAtTenTwentyThree) {
    USER_PROFILE& profile = *UserData_GetSingleUserEntry(0);
    for (uint32_t id : {0x90000000u, 5u, 0x7FFFFFFFu, 5u}) UserData_AddSceneView(&profile, id);
    ASSERT_EQ(profile.viewedSceneCount, 3u);
    EXPECT_EQ(profile.ViewedStoryScenes[0], 5u);
    EXPECT_EQ(profile.ViewedStoryScenes[2], 0x90000000u) << "ids compare unsigned";
    EXPECT_TRUE(UserData_HasViewedScene(&profile, 0x7FFFFFFFu));
    EXPECT_FALSE(UserData_HasViewedScene(&profile, 6u));
    EXPECT_FALSE(UserData_HasViewedScene(nullptr, 5u));

    for (uint32_t id = 100; profile.viewedSceneCount < USER_PROFILE_SCENE_LIMIT; ++id)
        UserData_AddSceneView(&profile, id);
    const int32_t refused = UserData_GetRefusedSceneViewCount();
    UserData_AddSceneView(&profile, 1u);
    EXPECT_EQ(profile.viewedSceneCount, 1023u);
    EXPECT_FALSE(UserData_HasViewedScene(&profile, 1u));
    EXPECT_EQ(UserData_GetRefusedSceneViewCount(), refused + 1);
    UserData_AddSceneView(&profile, 5u);
    EXPECT_EQ(UserData_GetRefusedSceneViewCount(), refused + 1) << "a known id is no addition";
}

TEST_F(UserDataTest, NamesAreCutToOneHundredTwentyEightCharactersAndTerminated) {
    USER_PROFILE& profile = *UserData_GetSingleUserEntry(1);
    const std::u16string long_name(200, u'x');
    UserProfile_SetName(&profile, long_name.c_str());
    EXPECT_EQ(std::u16string(UserProfile_GetName(&profile)), long_name.substr(0, 128));
    UserProfile_SetName(&profile, u"Ann");
    EXPECT_EQ(std::u16string(UserProfile_GetName(&profile)), u"Ann");
    EXPECT_NE(UserProfile_GetName(nullptr), nullptr);

    EXPECT_FALSE(UserData_IsNameValid(nullptr));
    EXPECT_FALSE(UserData_IsNameValid(u""));
    EXPECT_FALSE(UserData_IsNameValid(u"   "));
    EXPECT_TRUE(UserData_IsNameValid(u" a "));
}

TEST_F(UserDataTest, AFavouriteTeamMissingFromTheRosterReadsAsNoneAndIsForgotten) {
    USER_PROFILE& profile = *UserData_GetSingleUserEntry(0);
    EXPECT_EQ(UserData_GetFavoriteTeam(&profile), nullptr);
    profile.FavoriteTeamId = 0x7FF0;
    EXPECT_EQ(UserData_GetFavoriteTeam(&profile), nullptr);
    EXPECT_EQ(profile.FavoriteTeamId, -1);
    UserData_SetFavoriteTeam(&profile, nullptr);
    EXPECT_EQ(profile.FavoriteTeamId, -1);
}

TEST_F(UserDataTest, CopyingTakesTheSourceOnlyWhenAskedAndKeepsTheTargetsBuffers) {
    USER_PROFILE target;
    USER_PROFILE source;
    int buffer = 0;
    target.aiProfile[2] = &buffer;
    source.UniqueId = 77;
    UserData_CopyProfile(&target, &source);
    EXPECT_EQ(target.UniqueId, 0u);
    source.copyFlag = true;
    UserData_CopyProfile(&target, &source);
    EXPECT_EQ(target.UniqueId, 77u);
    EXPECT_EQ(target.aiProfile[2], &buffer);
}

TEST_F(UserDataTest, GuestSeatsAnswerAndUnseatBySide) {
    UserData_PrepareGuests();
    EXPECT_EQ(UserData_GetGuestProfileForSide(0), nullptr);
    UserData_SeatGuest(0, 1);
    UserData_SeatGuest(1, 2);
    EXPECT_EQ(UserData_GetGuestProfileForSide(1), UserData_GetSingleUserEntry(1));
    EXPECT_EQ(UserData_GetGuestProfileForSide(2), UserData_GetSingleUserEntry(2));
    UserData_UnseatHomeAndAway();
    EXPECT_EQ(UserData_GetGuestProfileForSide(1), nullptr);
    EXPECT_EQ(UserData_GetGuestProfileForSide(2), UserData_GetSingleUserEntry(2)) << "the third seat stays";
    UserData_UnseatSide(2);
    EXPECT_EQ(UserData_GetGuestProfileForSide(2), nullptr);
}

}  // namespace
