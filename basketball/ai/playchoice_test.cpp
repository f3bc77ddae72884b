#include "basketball/ai/playchoice.h"

#include <gtest/gtest.h>

#include "basketball/ai/playdata.h"
#include "common/conversation/gamestate.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/coaching/playdata.h"
#include "qbl/roster/rosterrecords.h"

namespace {

TEST(PlayChoice, ARepeatedFocusKindCountsAsNone) {
    int32_t kinds[4];
    Player_GetFocusKinds(0x6044u, kinds);  // 4, 4, 0, 6 from the lowest nibble up
    EXPECT_EQ(kinds[0], 4);
    EXPECT_EQ(kinds[1], 0);
    EXPECT_EQ(kinds[2], 0);
    EXPECT_EQ(kinds[3], 6);
}

// Plays of type 6: focus position (bits 0-2) and ball-holder slot per play.
uint32_t Info(uint32_t focus, uint32_t holder) {
    return focus | (5u << PLAY_INFO_SECOND_SHIFT) | (holder << PLAY_INFO_HOLDER_SHIFT) | (6u << PLAY_INFO_TYPE_SHIFT);
}

class FitChoice : public ::testing::Test {
protected:
    FitChoice() {
        for (int i = 0; i < 3; ++i) plays_[i].Id = 0x100u * static_cast<uint32_t>(i + 1);
        PlayData_SetPlayList(plays_, 3);
        Game_SetPlaybooks(&playbook_, nullptr);
        KZRandom_Seed(&random_, 77);
    }
    ~FitChoice() override {
        PlayData_SetPlayList(nullptr, 0);
        Game_SetPlaybooks(nullptr, nullptr);
    }
    // How often each of the three plays is chosen over many draws.
    void Count(const PLAY_FIT_PLAYER& focus, int counts[3]) {
        for (int draw = 0; draw < kDraws; ++draw) {
            const uint32_t reference = Play_ChooseByFit(71, 1u << 6, focus, nullptr, &random_);
            ASSERT_NE(reference, 0u);
            ++counts[PlayRef_GetIndex(reference)];
        }
    }
    static constexpr int kDraws = 6000;
    PLAY_RECORD plays_[3] = {};
    PLAYBOOKDATA playbook_ = {};
    KZRANDOM random_;
};

TEST_F(FitChoice, WithoutAFittingPlayTheChoiceIsUniform) {
    for (int i = 0; i < 3; ++i) {
        plays_[i].Info = Info(1, 0);
        playbook_.Slots[i] = plays_[i].Id;
    }
    int counts[3] = {};
    Count({3, false}, counts);
    for (int count : counts) EXPECT_NEAR(count, kDraws / 3, kDraws / 30);
}

TEST_F(FitChoice, AnOtherPlayAfterAFittingOneReplacesItWithProbabilityPointFour) {
    plays_[0].Info = Info(3, 0);  // fits the focus player
    plays_[1].Info = Info(1, 0);
    playbook_.Slots[0] = plays_[0].Id;
    playbook_.Slots[1] = plays_[1].Id;
    int counts[3] = {};
    Count({3, false}, counts);
    EXPECT_NEAR(counts[1], kDraws * 0.4, kDraws * 0.03);
    EXPECT_EQ(counts[0] + counts[1], kDraws);
    const uint32_t reference = Play_ChooseByFit(71, 1u << 6, {3, false}, nullptr, &random_);
    EXPECT_EQ((reference >> 20) & 7u, 3u);  // the focus player's position rides along
}

TEST_F(FitChoice, OnBallPlaysNeedAnUnconstrainedFocusPlayerAndTypesMustMatch) {
    plays_[0].Info = Info(2, 2);  // run for the ball handler
    playbook_.Slots[0] = plays_[0].Id;
    EXPECT_EQ(Play_ChooseByFit(71, 1u << 6, {2, false}, nullptr, &random_), 0u);
    EXPECT_NE(Play_ChooseByFit(71, 1u << 6, {2, true}, nullptr, &random_), 0u);
    EXPECT_EQ(Play_ChooseByFit(71, 1u << 7, {2, true}, nullptr, &random_), 0u);
    EXPECT_EQ(Play_ChooseByFit(99, 1u << 6, {2, true}, nullptr, &random_), 0u);  // no playbook
}

// Plays of a given type with focus, second and ball-holder slots.
uint32_t TypedInfo(uint32_t type, uint32_t focus, uint32_t second, uint32_t holder) {
    return focus | (second << PLAY_INFO_SECOND_SHIFT) | (holder << PLAY_INFO_HOLDER_SHIFT) |
           (type << PLAY_INFO_TYPE_SHIFT);
}

TEST_F(FitChoice, FindNextPlayWalksThePlaybookFromTheCursorByTypeAndSlotTest) {
    plays_[0].Info = TypedInfo(6, 2, 3, 2);  // on the ball, second off it
    plays_[1].Info = TypedInfo(6, 1, 0, 0);  // off the ball, second on it
    plays_[2].Info = TypedInfo(7, 1, 2, 0);
    for (int i = 0; i < 3; ++i) playbook_.Slots[i] = plays_[i].Id;
    int32_t cursor = 0;
    EXPECT_EQ(PlayRef_GetIndex(Playbook_FindNextPlay(71, &cursor, 1u << 6, 0, false)), 1u);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(Playbook_FindNextPlay(71, &cursor, 1u << 6, 0, false), 0u);
    EXPECT_EQ(cursor, 50);
    cursor = 0;
    EXPECT_EQ(PlayRef_GetIndex(Playbook_FindNextPlay(71, &cursor, 1u << 6, 1, false)), 0u);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(Playbook_FindNextPlay(71, &cursor, 1u << 6, 1, false), 0u);  // play 1's second holds the ball
    cursor = 1;
    EXPECT_EQ(PlayRef_GetIndex(Playbook_FindNextPlay(71, &cursor, 1u << 6, -1, false)), 1u);
    cursor = 0;
    EXPECT_EQ(PlayRef_GetIndex(Playbook_FindNextPlay(71, &cursor, 1u << 7, 0, true)), 2u);
}

TEST(PlayChoiceFocusMask, KindsMapToTheirPlayTypesAndScreenersToTheirShares) {
    EXPECT_EQ(Player_GetFocusPlayTypeMask(0, 1, 1, 1), 0u);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(1, 0, 0, 0), 1u << 1);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(2, 0, 0, 0), 0x3Cu);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(3, 0, 0, 0), 1u << 5);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(3, 0.5f, 0, 0.5f), (1u << 5) | (1u << 2) | (1u << 4));
    EXPECT_EQ(Player_GetFocusPlayTypeMask(4, 0, 0, 0), 1u << 6);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(9, 0, 0, 0), 1u << 11);
    EXPECT_EQ(Player_GetFocusPlayTypeMask(10, 0, 0, 0), 0u);
}

TEST_F(FitChoice, TwoManPlaysFollowTheScreenersShares) {
    plays_[0].Info = TypedInfo(2, 1, 4, 0);  // roll
    plays_[1].Info = TypedInfo(3, 1, 4, 0);  // pop
    plays_[2].Info = TypedInfo(4, 1, 4, 0);  // third option
    for (int i = 0; i < 3; ++i) playbook_.Slots[i] = plays_[i].Id;
    const PLAY_FIT_PLAYER screener{4, true}, handler{1, true};
    int counts[3] = {};
    for (int draw = 0; draw < kDraws; ++draw)
        ++counts[PlayRef_GetIndex(Play_ChooseTwoManPlay(71, screener, handler, 0.5f, 0.25f, 0.25f, &random_))];
    EXPECT_NEAR(counts[0], kDraws * 0.5, kDraws * 0.03);
    EXPECT_NEAR(counts[1], kDraws * 0.25, kDraws * 0.03);
    EXPECT_NEAR(counts[2], kDraws * 0.25, kDraws * 0.03);
    // A pure roller never gets the pop or third play.
    for (int draw = 0; draw < 200; ++draw)
        EXPECT_EQ(PlayRef_GetIndex(Play_ChooseTwoManPlay(71, screener, handler, 1.0f, 0.0f, 0.0f, &random_)), 0u);
}

TEST(PlayCallChance, FollowsTheCurveAndRisesLateInCloseGames) {
    bool end_of_game = true;
    EXPECT_FLOAT_EQ(Team_GetPlayCallChance(0.25f, 0, false, 2, 0, 700.0f, &end_of_game), 0.5f);
    EXPECT_FALSE(end_of_game);
    EXPECT_FLOAT_EQ(Team_GetPlayCallChance(0.25f, 1, false, 2, 0, 700.0f, nullptr), 0.25f);  // a control bit set
    EXPECT_FLOAT_EQ(Team_GetPlayCallChance(0.0f, 0, true, 1, 0, 700.0f, nullptr), 1.0f);
    EXPECT_GE(Team_GetPlayCallChance(0.25f, 0, false, 4, 3, 200.0f, &end_of_game), 1.0f - 0.4f * (80.0f / 300.0f));
    EXPECT_FALSE(end_of_game);
    EXPECT_FLOAT_EQ(Team_GetPlayCallChance(0.0f, 3, false, 4, 10, 200.0f, nullptr), 0.0f);  // not close
    Team_GetPlayCallChance(0.25f, 0, false, 5, 0, 150.0f, &end_of_game);
    EXPECT_TRUE(end_of_game);
}

}  // namespace
