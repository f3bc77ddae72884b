#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/offense_drive_services.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/gameflow/gameflow_state.h"

namespace {

// Live play with a fresh 24 s possession: player 0 attacks +z with the
// ball, the others stand far off unless a test places them.
class DriveScorers : public ::testing::Test {
protected:
    void SetUp() override {
        scene_.StartLivePlay();
        saved_shot_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_shot_length_ = GameFlow_GetState()->shot_clock_length;
        GameFlow_GetState()->shot_clock.time = 24.0;
        GameFlow_GetState()->shot_clock_length = 24.0f;
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, AI_GetOffenseDirection(), {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        for (int32_t i = 0; i < 10; ++i) Player(i)->position = {static_cast<float>(i * 150 - 700), 0, -1200, 1};
        Player(0)->attribute_cache[86] = 0.75f;
        Offense_SetCallStrength(1.0f);
    }
    void TearDown() override {
        Offense_SetCallStrength(0.0f);
        TeamAi_SetIsolationMode(false);
        PlayRun_SetHoldFlag(false);
        Mvs_SetLobAnswers(false, false);
        TeamAi_SetPhase(Player(0)->team, 0);
        GameFlow_GetState()->shot_clock.time = saved_shot_clock_;
        GameFlow_GetState()->shot_clock_length = saved_shot_length_;
        GameFlow_ResetFacts();
        scene_.EndLivePlay();
    }
    AI_PLAYER* Player(int32_t index) { return scene_.players[index]; }
    static BHV_OFFENSE_DECISION OpenLane(float openness, float pressure) {
        BHV_OFFENSE_DECISION decision;
        decision.can_drive = 1;
        decision.drive_searched = 1;
        decision.drive_path.openness = openness;
        decision.defensive_pressure = pressure;
        decision.pressure_scale = 1.0f;
        return decision;
    }
    float Drive(const BHV_OFFENSE_DECISION& decision, uint32_t flags = 0) {
        BHV_OFFENSE_QUERY query;
        query.flags = flags;
        return Bhv_ScoreDriveChoice(nullptr, decision, query, Player(0));
    }

    AI_TEST_SCENE scene_{10};
    double saved_shot_clock_ = 0.0;
    float saved_shot_length_ = 0.0f;
};

TEST_F(DriveScorers, TheBaseDriveValueFollowsTheCallAndTheLastDrive) {
    AI_PLAYER* player = Player(0);
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), 0.5f) << "a strong call: half the rating curve's 1";
    Offense_SetCallStrength(0.98f);
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), 0.0f) << "a call below 0.99 adds nothing";
    TeamAi_SetIsolationMode(true);
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), 0.2f) << "the isolation set: a fifth";
    Bhv_GetStack(player)->last_drive_time = Bhv_GetGameTime() - 4.0f;
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), -0.2f) << "he drove 4 s ago";
    Bhv_GetStack(player)->last_drive_time = Bhv_GetGameTime() - 5.0f;
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), 0.2f) << "5 s is long enough";
    player->attribute_cache[86] = 0.5f;
    EXPECT_FLOAT_EQ(Bhv_GetBaseDriveValue(player), 0.1f);
}

TEST_F(DriveScorers, ADriveIsImpossibleUntilTheWindowIsOpenAndSearched) {
    BHV_OFFENSE_DECISION decision = OpenLane(1.0f, 0.0f);
    decision.can_drive = 0;
    EXPECT_FLOAT_EQ(Drive(decision), -1.0f);
    decision.can_drive = 1;
    decision.drive_searched = 0;
    EXPECT_FLOAT_EQ(Drive(decision), -1.0f);
}

TEST_F(DriveScorers, TheLaneIsWeighedAgainstTheThresholdForTheTimeLeftAndTendency) {
    Player(0)->attribute_cache[86] = 0.99f;
    // Without a shot clock the possession counts 10 s: a sixth of the way
    // from the 8 s row (0.45 at tendency 0.99) to the 20 s row (0.55).
    ASSERT_FLOAT_EQ(GameClock_GetPossessionTimeLeft(), 10.0f);
    const float c = 0.45f + 0.1f / 6.0f;
    const float half_way = (1.0f + c) * 0.5f;
    // The base value is 0.5 (a strong call, rating 0.99).
    EXPECT_NEAR(Drive(OpenLane(1.0f, 0.0f)), 1.5f, 1e-5f) << "a wide open lane adds a full point";
    EXPECT_NEAR(Drive(OpenLane(half_way, 0.0f)), 1.0f, 1e-5f) << "half-way above the threshold";
    EXPECT_NEAR(Drive(OpenLane(half_way, 0.5f)), 0.75f, 1e-5f) << "pressure halves the gain";
    EXPECT_NEAR(Drive(OpenLane(0.5f * c, 0.0f)), 0.0f, 1e-5f) << "half the threshold costs half a point";
    EXPECT_NEAR(Drive(OpenLane(0.495f, 0.0f), 0x2), 0.0f, 1e-5f) << "without the tendency the threshold is 0.99";
    TeamAi_SetPhase(Player(0)->team, 6);
    EXPECT_NEAR(Drive(OpenLane(half_way, 0.5f)), 1.0f, 1e-5f) << "phase 6 feels no pressure";
    TeamAi_SetPhase(Player(0)->team, 0);
    PlayRun_SetHoldFlag(true);
    EXPECT_NEAR(Drive(OpenLane(half_way, 0.5f)), 1.0f, 1e-5f) << "nor does a held play";
}

TEST_F(DriveScorers, AnOutOfPlayDefenderLetsTheLaneValueSpeak) {
    BHV_OFFENSE_DECISION decision = OpenLane(0.0f, 0.0f);
    decision.defender_out_of_play = 1;
    decision.drive_lane_value = 0.9f;
    Player(0)->attribute_cache[86] = 0.0f;
    EXPECT_NEAR(Drive(decision), -1.0f, 1e-5f)
        << "tendency 0: the lane must beat 1, so the closed lane's plain score applies";
    Player(0)->attribute_cache[86] = 0.99f;
    EXPECT_NEAR(Drive(decision), 0.5f, 1e-5f) << "tendency 0.99: 0.9 - 0.4";
}

TEST_F(DriveScorers, AnAlleyOopNeedsACloseHandlerAFreeRimAndALobForThePair) {
    AI_PLAYER* passer = Player(0);
    AI_PLAYER* finisher = Player(2);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(passer);
    passer->position = {basket.x - 600.0f, 0, basket.z - 500.0f, 1};
    passer->direction = static_cast<int32_t>(AI_HeadingOf(basket.x - passer->position.x, basket.z - passer->position.z));
    finisher->position = {basket.x + 150.0f, 0, basket.z - 250.0f, 1};
    finisher->direction = static_cast<int32_t>(AI_HeadingOf(-150.0f, 250.0f));
    finisher->attribute_cache[65] = 1.0f;
    Bhv_GetStack(finisher)->stack_flags |= 0x40;
    Mvs_SetLobAnswers(true, true);
    AI_PLAYER* target = nullptr;
    BHV_OFFENSE_DECISION decision;
    BHV_OFFENSE_QUERY query;
    EXPECT_FLOAT_EQ(Bhv_ScoreAlleyOopChoice(&target, decision, query, passer), 0.05f);
    EXPECT_EQ(target, finisher);

    Mvs_SetLobAnswers(true, false);
    EXPECT_FLOAT_EQ(Bhv_ScoreAlleyOopChoice(&target, decision, query, passer), -1.0f) << "no lob animation";
    Mvs_SetLobAnswers(true, true);
    Bhv_GetStack(finisher)->stack_flags &= ~0x40u;
    EXPECT_FLOAT_EQ(Bhv_ScoreAlleyOopChoice(&target, decision, query, passer), -1.0f)
        << "he neither always wants the lob nor calls for it";
    Bhv_GetStack(finisher)->stack_flags |= 0x40;
    Player(1)->position = {basket.x, 0, basket.z - 150.0f, 1};
    EXPECT_FLOAT_EQ(Bhv_ScoreAlleyOopChoice(&target, decision, query, passer), -1.0f) << "a defender guards the rim";
    Player(1)->position = {-700, 0, -1200, 1};
    passer->position = {basket.x, 0, basket.z - 1070.0f, 1};
    EXPECT_FLOAT_EQ(Bhv_ScoreAlleyOopChoice(&target, decision, query, passer), -1.0f) << "too far out";
}

}  // namespace
