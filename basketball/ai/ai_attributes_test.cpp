#include <gtest/gtest.h>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"

namespace {

// A started full world whose first court player carries a roster record.
class InGameAttributes : public ::testing::Test {
protected:
    InGameAttributes() : scene_(2) {
        record_ = BlankPlayer();
        player()->roster_record = &record_;
        for (int attribute = 0; attribute < 58; ++attribute) Player_SetRating(&record_, attribute, 60);
    }
    ~InGameAttributes() override { GameType_SetRuleFlag(4, 0); }
    AI_PLAYER* player() { return scene_.players[0]; }

    AI_TEST_SCENE scene_;
    PLAYERDATA record_;
};

TEST_F(InGameAttributes, OutsideAWorldTheRosterValueIsReadAndNothingCached) {
    Player_SetRating(&record_, 80, 64);
    AI_SetGameWorld(nullptr);
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 80), 0.64f);
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 10), 0.60f);
    EXPECT_EQ(player()->attribute_cache[80], -1.0f);
    EXPECT_EQ(player()->attribute_cache[10], -1.0f);
    AI_SetGameWorld(scene_.world);
}

TEST_F(InGameAttributes, AFreshPlayerReadsHisPlainRatingsAsHundredths) {
    AI_WORLD_UPDATE_SCOPE updating;
    for (int attribute = 58; attribute <= 132; ++attribute) {
        Player_SetRating(&record_, attribute, attribute % 101);
        EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), attribute), static_cast<float>(attribute % 101) * 0.01f)
            << attribute;
        EXPECT_FLOAT_EQ(player()->attribute_cache[attribute], static_cast<float>(attribute % 101) * 0.01f);
        EXPECT_FLOAT_EQ(AI_GetPlayerBaseAttribute(player(), attribute), player()->attribute_cache[attribute]);
    }
}

TEST_F(InGameAttributes, ReadsBetweenFramesUseASideCopyAndLeaveTheCachesAlone) {
    Player_SetRating(&record_, 80, 64);
    ASSERT_FALSE(AI_IsWorldUpdating());
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 80), 0.64f);
    EXPECT_FLOAT_EQ(AI_GetPlayerAttributeRating(player(), 10), 60);
    EXPECT_EQ(player()->attribute_cache[80], -1.0f);
    EXPECT_EQ(player()->base_attribute_cache[80], -1.0f);
    EXPECT_EQ(player()->attribute_cache[10], -1.0f);
    // What the update cached is what a reader sees, even if the roster moved.
    {
        AI_WORLD_UPDATE_SCOPE updating;
        EXPECT_TRUE(AI_IsWorldUpdating());
        EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 80), 0.64f);
    }
    EXPECT_FALSE(AI_IsWorldUpdating());
    EXPECT_FLOAT_EQ(player()->attribute_cache[80], 0.64f);
    EXPECT_FLOAT_EQ(player()->base_attribute_cache[80], 0.64f);
    Player_SetRating(&record_, 80, 90);
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 80), 0.64f);
    // The world's own update is such a stretch.
    scene_.world->Update(1.0f / 60.0f);
    EXPECT_FALSE(AI_IsWorldUpdating());
}

TEST_F(InGameAttributes, CachedValuesAreReturnedUntilInvalidated) {
    player()->attribute_cache[40] = 0.0f;
    EXPECT_EQ(AI_GetPlayerAttribute(player(), 40), 0.0f);
    player()->attribute_cache[134] = 0.5f;
    AI_InvalidatePlayerAttributes(player());
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 40), 0.60f);
    EXPECT_EQ(player()->attribute_cache[134], 0.5f);  // lasts the player's life
}

TEST_F(InGameAttributes, ValuesAreHeldWithinEachAttributesBounds) {
    // A worn-out player loses 40% of shooting 30: 18, raised to 25.
    Player_SetRating(&record_, 12, 30);
    GameType_SetRuleFlag(4, 1);
    player()->energy = 0.0f;
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 12), 0.25f);
    EXPECT_EQ(AI_GetPlayerRating25To99(player(), 12), 25);
    // A plain byte of 104 reads 100.
    record_.Ratings[70] = 104;
    EXPECT_FLOAT_EQ(AI_GetPlayerAttribute(player(), 70), 1.0f);
    EXPECT_EQ(AI_GetPlayerAttributeRating(player(), 70), 100);
}

TEST_F(InGameAttributes, IntegerFormOfTheOverallStaysWithinTwentyFiveToNinetyNine) {
    for (int rating : {25, 99}) {
        for (int attribute = 0; attribute <= 40; ++attribute) Player_SetRating(&record_, attribute, rating);
        AI_InvalidatePlayerAttributes(player());
        player()->attribute_cache[134] = -1.0f;
        int value = AI_GetPlayerRating25To99(player(), 134);
        EXPECT_GE(value, 25);
        EXPECT_LE(value, 99);
        EXPECT_EQ(value, Player_GetOverallRating(&record_));
    }
}

TEST_F(InGameAttributes, TallPlayersGetTheHeightOverride) {
    float height = 206.0f;
    record_.BodyValues = &height;
    record_.Ratings[62] = 1;
    EXPECT_EQ(AI_GetRatingWithHeightOverride(player()), 99.0f);
    height = 190.0f;
    AI_InvalidatePlayerAttributes(player());
    record_.Ratings[62] = 5;
    Player_SetRating(&record_, 30, 80);
    EXPECT_FLOAT_EQ(AI_GetRatingWithHeightOverride(player()), 80 * 5 * 0.0626959f);
    record_.Ratings[62] = 0;
    AI_InvalidatePlayerAttributes(player());
    EXPECT_EQ(AI_GetRatingWithHeightOverride(player()), 0.0f);
}

TEST_F(InGameAttributes, GetterTableReadsEveryAttributeInOrder) {
    AI_WORLD_UPDATE_SCOPE updating;
    const AI_ATTRIBUTE_GETTER* getters = AI_GetAttributeGetterTable();
    EXPECT_EQ(getters[12], &AI_GetPlayerAttribute12);
    EXPECT_EQ(getters[136], &AI_GetPlayerAttribute136);
    AI_RecomputePlayerAttributes(player());
    for (int attribute = 0; attribute < AI_ATTRIBUTE_COUNT; ++attribute)
        EXPECT_GT(player()->attribute_cache[attribute], -1.0f) << attribute;
    EXPECT_FLOAT_EQ(AI_GetActorAttribute(player(), 5), 0.60f);
    EXPECT_EQ(AI_GetActorAttribute(nullptr, 5), 0.0f);
}

TEST_F(InGameAttributes, ClutchShootingFadesAsThePossessionRunsOut) {
    Player_SetRating(&record_, 86, 80);
    AI_TEAM_GAME_RECORD* team = player()->team->game_record;
    GAMEFLOW_FACTS facts{1, 720.0f, 720.0f, 1, {0, 0}, 0.0f};
    GameFlow_SetFacts(facts);
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    const double saved_shot_clock = flow->shot_clock.time;
    struct CASE {
        int32_t mode;
        bool designated;
        float shot_clock;
        float factor;
    };
    const CASE cases[] = {
        {4, true, 12.0f, 0.75f},   // curve A half way from 10 to 14
        {0, true, 16.0f, 0.875f},  // curve B half way from 14 to 18
        {4, false, 12.0f, 0.8f},   // curve C
        {0, false, 12.0f, 1.0f},   // no clutch mode, not designated
        {4, false, 5.0f, 1.0f},    // inside the last ten seconds the curves give 1
    };
    for (const CASE& c : cases) {
        team->mode_word = c.mode;
        team->designated_player = c.designated ? player() : nullptr;
        flow->shot_clock.time = c.shot_clock;
        EXPECT_FLOAT_EQ(AI_GetClutchAttribute86(player(), true), 0.8f * c.factor) << c.mode << " " << c.shot_clock;
        EXPECT_FLOAT_EQ(AI_GetClutchAttribute86(player(), false), 0.8f);
    }
    // The game clock counts when it is the shorter of the two.
    team->mode_word = 4;
    team->designated_player = player();
    flow->shot_clock.time = 24.0;
    facts.PeriodTimeLeft = 12.0f;
    GameFlow_SetFacts(facts);
    EXPECT_FLOAT_EQ(AI_GetClutchAttribute86(player(), true), 0.8f * 0.75f);

    Player_SetRating(&record_, 74, 40);
    team->mode_word = 1;
    EXPECT_FLOAT_EQ(AI_GetAttribute74WithTeamMode(player()), 0.65f);
    team->mode_word = 0;
    EXPECT_FLOAT_EQ(AI_GetAttribute74WithTeamMode(player()), 0.40f);
    team->designated_player = nullptr;
    flow->shot_clock.time = saved_shot_clock;
    GameFlow_ResetFacts();
}

TEST(InGameAttributeNumbering, MapAndBounds) {
    EXPECT_EQ(Player_MapAttributeToRating(132), 132);
    EXPECT_EQ(Player_MapAttributeToRating(133), 135);
    EXPECT_EQ(Player_MapAttributeToRating(136), 133);
    EXPECT_EQ(AI_GetAttributeMinimum(57), 25);
    EXPECT_EQ(AI_GetAttributeMaximum(58), 100);
    EXPECT_EQ(AI_GetAttributeMinimum(132), 0);
    EXPECT_EQ(AI_GetAttributeMaximum(133), 99);
}

// Fatigue tuning: lower energy never costs less, and the penalty never adds.
TEST(FatigueTuning, PenaltiesGrowAsEnergyFalls) {
    AI_TEST_SCENE scene(1);
    GameType_SetRuleFlag(4, 1);
    const float* tuning = AI_GetFatigueTuning(scene.players[0]);
    EXPECT_GT(tuning[81], tuning[82]);
    EXPECT_GT(tuning[82], tuning[83]);
    EXPECT_GT(tuning[83], tuning[84]);
    for (int attribute = 0; attribute < 58; ++attribute) {
        float previous = 0.0f;
        for (float energy = 1.0f; energy >= 0.0f; energy -= 0.05f) {
            float penalty = AI_GetFatiguePenalty(scene.players[0], attribute, energy, 80.0f);
            EXPECT_LE(penalty, 0.0f) << attribute;
            EXPECT_LE(penalty, previous + 1e-4f) << attribute << " at " << energy;
            EXPECT_GE(penalty, -80.0f) << attribute;
            previous = penalty;
        }
    }
    GameType_SetRuleFlag(4, 0);
}

}  // namespace
