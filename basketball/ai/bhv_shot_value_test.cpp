#include "basketball/ai/bhv_shot_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/post_option_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

// Team 0 (even players) attacks +z; the shooter is player 0 and his nearest
// defender player 1; everybody else stands far off at the other end.
class ShotValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        for (int32_t i = 0; i < 10; ++i) {
            scene_.players[i]->position = {static_cast<float>(i * 150 - 700), 0, -1200, 1};
            scene_.players[i]->position_slot = i / 2 + 1;
        }
        shooter()->position_slot = 2;
        basket_ = AI_GetTeamBasketPosition(shooter());
    }
    void TearDown() override {
        Coach_GetTeamRecord(shooter()->team)->late_game_offense = nullptr;
        MvsShotReadiness_Clear();
        PostOptionServices_Reset();
        GameFlow_ResetFacts();
        GameType_DestroyCurrent();
    }
    AI_PLAYER* shooter() { return scene_.players[0]; }
    AI_PLAYER* defender() { return scene_.players[1]; }
    // The shooter `distance` from his basket straight down the court, the
    // defender `gap` in front of him toward the basket.
    void Stand(float distance, float gap) {
        shooter()->position = {basket_.x, 0, basket_.z - distance, 1};
        defender()->position = {basket_.x, 0, basket_.z - distance + gap, 1};
    }

    AI_TEST_SCENE scene_{10};
    KZVECTOR4 basket_{};
};

TEST_F(ShotValueTest, ShooterAtHisNeededSeparationIsFairAndAtTheLowerBoundHopeless) {
    shooter()->attribute_cache[74] = 0.6f;  // short-range rating, not set
    shooter()->attribute_cache[75] = 0.6f;  // mid-range: a shooter who has one
    shooter()->attribute_cache[80] = 0.5f;  // quick release: +8 cm of room
    BHV_SHOT_CONTEXT calm;
    calm.time_left = 24.0f;  // a fresh clock: urgency 0
    const float needed = Bhv_GetNeededSeparation(BHV_SHOT_ZONE_SHORT, 0.6f, 0.0f);
    const float release = 0.5f * 76.2f * 1.010101f - 30.48f;
    const float reach = 76.2f;  // the near shape's reach at the short-zone start
    const float lower = needed - 121.92f;
    // At 365.76 cm the short zone is the whole band: no blending to hide in.
    Stand(365.76f, needed - release + reach);
    EXPECT_NEAR(Bhv_GetShotValue(shooter(), shooter(), calm), 0.0f, 1e-3f);
    Stand(365.76f, lower - release + reach);
    EXPECT_NEAR(Bhv_GetShotValue(shooter(), shooter(), calm), -1.0f, 1e-3f);
    Stand(365.76f, needed - release + reach + 60.96f);
    EXPECT_NEAR(Bhv_GetShotValue(shooter(), shooter(), calm), 60.96f / 121.92f, 1e-3f);
}

TEST_F(ShotValueTest, ReceiverLosesTheCloseOutWhileTheBallTravels) {
    Stand(500.0f, 300.0f);
    const float own = Bhv_GetContestDistance(shooter(), 0.0f, 1);
    // A defender straight ahead measures the same to the own-shot and the
    // receiver shapes; the difference is the close-out alone.
    EXPECT_NEAR(own - Bhv_GetContestDistance(shooter(), 1219.2f, 0), 0.2f * 1219.2f + 30.48f, 1e-2f);
    EXPECT_NEAR(own - Bhv_GetContestDistance(shooter(), 600.0f, 0), 0.1f * 600.0f + 30.48f, 1e-2f);
}

TEST_F(ShotValueTest, ShapeDistanceGrowsWithTheSidePenaltyBehindTheShooter) {
    BHV_CONTEST_SHAPE shape;
    shape.centre = {0, 0, 0, 1};
    shape.heading = 0;  // facing +z
    shape.reach = 76.2f;
    shape.half_angle = 5461;   // 30 degrees
    shape.side_angle = 16384;  // 90
    shape.far_angle = 32768;   // 180
    shape.falloff = 60.96f;
    defender()->position = {0, 0, 200, 1};
    EXPECT_NEAR(Bhv_GetShapeDistance(defender(), shape), 200.0f - 76.2f, 1e-3f);
    // Straight behind: the distance to the shooter plus the whole falloff.
    defender()->position = {0, 0, -200, 1};
    EXPECT_NEAR(Bhv_GetShapeDistance(defender(), shape), 200.0f + 60.96f, 1e-2f);
    // Level with him: no penalty yet.
    defender()->position = {200, 0, 0, 1};
    const float side = Bhv_GetShapeDistance(defender(), shape);
    EXPECT_GT(side, 0.0f);
    EXPECT_LT(side, 200.0f);
}

TEST_F(ShotValueTest, ForbiddenAndFarOutShotsScoreBelowZero) {
    shooter()->attribute_cache[76] = 0.9f;
    shooter()->attribute_cache[79] = 0.9f;
    shooter()->attribute_cache[75] = 0.9f;
    BHV_SHOT_CONTEXT context;
    context.time_left = 24.0f;
    Stand(650.0f, 900.0f);  // a long two, wide open
    EXPECT_GT(Bhv_GetShotValue(shooter(), shooter(), context), 0.0f);
    context.kind_flag = 1;
    EXPECT_FLOAT_EQ(Bhv_GetShotValue(shooter(), shooter(), context), -1.0f);
    context.kind_flag = 0;
    Stand(1432.56f, 900.0f);  // half court
    EXPECT_NEAR(Bhv_GetShotValue(shooter(), shooter(), context), -2.0f, 1e-3f);
}

TEST_F(ShotValueTest, UrgencyCurveAndSeparationTableRunTheRightWay) {
    BHV_SHOT_CONTEXT context;
    context.time_left = 24.0f;
    EXPECT_FLOAT_EQ(Bhv_GetContextUrgency(context), 0.0f);
    context.time_left = 0.0f;
    EXPECT_FLOAT_EQ(Bhv_GetContextUrgency(context), 1.0f);
    context.weight = 0.4f;  // late-game calls cap it
    EXPECT_FLOAT_EQ(Bhv_GetContextUrgency(context), 0.4f);
    for (int32_t zone = 0; zone < BHV_SHOT_ZONE_COUNT; ++zone) {
        EXPECT_GT(Bhv_GetNeededSeparation(zone, 0.3f, 0.0f), Bhv_GetNeededSeparation(zone, 0.9f, 0.0f)) << zone;
        EXPECT_GT(Bhv_GetNeededSeparation(zone, 0.6f, 0.0f), Bhv_GetNeededSeparation(zone, 0.6f, 1.0f)) << zone;
    }
    EXPECT_GT(Bhv_GetNeededSeparation(BHV_SHOT_ZONE_THREE, 0.6f, 0.5f),
              Bhv_GetNeededSeparation(BHV_SHOT_ZONE_CLOSE_OWN, 0.6f, 0.5f));
}

TEST_F(ShotValueTest, PointGuardLongRatingCountsLessWhenUrgent) {
    shooter()->attribute_cache[76] = 0.8f;
    EXPECT_FLOAT_EQ(Bhv_GetZoneShotRating(shooter(), BHV_SHOT_ZONE_THREE, 2, 1.0f, 0), 0.8f);
    EXPECT_FLOAT_EQ(Bhv_GetZoneShotRating(shooter(), BHV_SHOT_ZONE_THREE, 1, 0.5f, 0), 0.8f);
    EXPECT_FLOAT_EQ(Bhv_GetZoneShotRating(shooter(), BHV_SHOT_ZONE_THREE, 1, 1.0f, 0), 0.8f * 0.4f);
}

TEST_F(ShotValueTest, StreakFactorRewardsAHotHandAndPunishesACold) {
    EXPECT_FLOAT_EQ(Bhv_StreakFactorFor(0.5f, 50.0f, 30.0f, 0.5f), 1.0f);
    // 24 minutes: the team par is 10.5 points and this shooter's 2.5.
    EXPECT_FLOAT_EQ(Bhv_StreakFactorFor(24.0f, 10.5f, 2.5f, 0.5f), 1.0f);
    EXPECT_NEAR(Bhv_StreakFactorFor(24.0f, 10.5f + 6.0f * 3.5f, 2.5f, 0.5f), 1.5f, 1e-4f);
    EXPECT_NEAR(Bhv_StreakFactorFor(24.0f, 10.5f + 6.0f * 5.0f, 2.5f, 0.5f), 1.9f, 1e-4f);
    EXPECT_FLOAT_EQ(Bhv_StreakFactorFor(24.0f, 0.0f, 0.0f, 0.99f), 0.1f);
}

struct UrgencyCase {
    float shot_clock;
    int32_t call_kind;
    float bonus;
};

TEST_F(ShotValueTest, HandlerWithUnderTwoSecondsMustShootUnlessTheCallForbidsIt) {
    GAMEFLOW_FACTS facts{2, 720.0f, 300.0f, 1, {0, 0}, 1.0f / 60.0f};
    GameFlow_SetFacts(facts);
    GameType_SetRuleValue(0, 1);
    GameFlow_GetState()->shot_clock_length = 24.0f;
    static LATEGAME_OFFENSE_STRATEGY strategy{0, 0.0f, 0, 0u};
    Coach_GetTeamRecord(shooter()->team)->late_game_offense = &strategy;
    const UrgencyCase cases[] = {{1.9f, 0, 100.0f}, {1.9f, 1, 100.0f}, {1.9f, 2, -100.0f}, {2.5f, 2, -100.0f}};
    for (const UrgencyCase& c : cases) {
        GameFlow_GetState()->shot_clock.time = c.shot_clock;
        strategy.kind = c.call_kind;
        EXPECT_FLOAT_EQ(Bhv_GetShotUrgencyBonus(shooter()), c.bonus) << c.shot_clock << " " << c.call_kind;
    }
    strategy.kind = 1;  // hold the ball: -0.12 per second above 10, down to -0.6
    GameFlow_GetState()->shot_clock.time = 8.0f;
    EXPECT_FLOAT_EQ(Bhv_GetShotUrgencyBonus(shooter()), 0.0f);
    GameFlow_GetState()->shot_clock.time = 12.0f;
    EXPECT_NEAR(Bhv_GetShotUrgencyBonus(shooter()), -0.24f, 1e-4f);
    GameFlow_GetState()->shot_clock.time = 20.0f;
    EXPECT_NEAR(Bhv_GetShotUrgencyBonus(shooter()), -0.6f, 1e-4f);
    GameFlow_GetState()->shot_clock.time = 24.0f;
    GameType_SetRuleValue(0, 0);
}


// ---- option scorers

class OptionScorerTest : public ShotValueTest {
protected:
    void SetUp() override {
        ShotValueTest::SetUp();
        saved_clock_ = GameFlow_GetState()->shot_clock.time;
        saved_length_ = GameFlow_GetState()->shot_clock_length;
        GameType_SetRuleValue(0, 1);
        GameFlow_GetState()->shot_clock_length = 24.0f;
        GameFlow_GetState()->shot_clock.time = 20.0;
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        basket_ = AI_GetTeamBasketPosition(shooter());
    }
    void TearDown() override {
        GameFlow_GetState()->shot_clock.time = saved_clock_;
        GameFlow_GetState()->shot_clock_length = saved_length_;
        GameType_SetRuleValue(0, 0);
        ShotValueTest::TearDown();
    }
    float Score(OFFENSE_SCORER scorer) {
        AI_PLAYER* target = nullptr;
        return scorer(&target, decision_, query_, shooter());
    }
    BHV_OFFENSE_DECISION decision_;
    BHV_OFFENSE_QUERY query_;
    double saved_clock_ = 0.0;
    float saved_length_ = 0.0f;
};

TEST_F(OptionScorerTest, ShootOptionIsTheShotValueAndTheClockForcesIt) {
    shooter()->attribute_cache[74] = 0.9f;
    shooter()->attribute_cache[75] = 0.9f;
    Stand(300.0f, 900.0f);  // wide open, in range, facing nobody in particular
    const float open = Score(Bhv_ScoreShootOption);
    EXPECT_GT(open, OFFENSE_SCORE_THRESHOLD);
    EXPECT_LE(open, 1.0f);
    GameFlow_GetState()->shot_clock.time = 1.5;
    EXPECT_GT(Score(Bhv_ScoreShootOption), 99.0f) << "under 2 s he must shoot";
    static LATEGAME_OFFENSE_STRATEGY hold{2, 0.0f, 0, 0u};
    Coach_GetTeamRecord(shooter()->team)->late_game_offense = &hold;
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreShootOption), -1.0f) << "the call forbids any shot";
    EXPECT_FLOAT_EQ(Score(Bhv_ScorePassForShotOption), -1.0f);
    GameType_SetGameState(8);
    Coach_GetTeamRecord(shooter()->team)->late_game_offense = nullptr;
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreShootOption), -1.0f) << "only in live play";
}

TEST_F(OptionScorerTest, PassForShotPicksTheOpenTeammateInView) {
    Stand(700.0f, 900.0f);
    AI_PLAYER* mate = scene_.players[2];
    mate->attribute_cache[77] = 0.9f;
    mate->attribute_cache[74] = 0.9f;
    mate->attribute_cache[75] = 0.9f;
    mate->position = {basket_.x + 100.0f, 0, basket_.z - 250.0f, 1};
    shooter()->attribute_cache[13] = 0.99f;  // sees all around
    decision_.teammates[0].teammate = mate;
    decision_.teammates[0].pass.quality[0] = 0.9f;
    decision_.teammate_count = 1;
    AI_PLAYER* target = nullptr;
    const float score = Bhv_ScorePassForShotOption(&target, decision_, query_, shooter());
    EXPECT_EQ(target, mate);
    EXPECT_GT(score, OFFENSE_SCORE_THRESHOLD);
    // A closed passing lane sinks it.
    decision_.teammates[0].pass.quality[0] = 0.5f;
    EXPECT_LT(Bhv_ScorePassForShotOption(&target, decision_, query_, shooter()), score);
}

TEST_F(OptionScorerTest, SelfPostNeedsTheBlockAndAGoodPostUp) {
    // On the block: 250 cm from the basket, deep along the court.
    Stand(250.0f, 900.0f);
    PostOptionServices_SetPostUpValue(10.0f);
    const float on_block = Score(Bhv_ScoreSelfPostOption);
    EXPECT_GT(on_block, -1.0f);
    // Out by the arc he does not post up.
    Stand(600.0f, 900.0f);
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreSelfPostOption), -1.0f);
    // Right after his last post-up neither.
    Stand(250.0f, 900.0f);
    PostOptionServices_SetSecondsSincePostUp(1.0f);
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreSelfPostOption), -1.0f);
    PostOptionServices_SetSecondsSincePostUp(1000.0f);
    // A better post-up scores higher.
    PostOptionServices_SetPostUpValue(20.0f);
    EXPECT_GT(Score(Bhv_ScoreSelfPostOption), on_block);
}

TEST_F(OptionScorerTest, WingPostNeedsASmallerManCloseAndDeeper) {
    shooter()->attribute_cache[12] = 0.8f;
    shooter()->position_slot = 1;  // matched by slot with defender 1
    // On the wing, 700 cm from the basket.
    shooter()->position = {basket_.x + 400.0f, 0, basket_.z - 570.0f, 1};
    AI_TakeMatchup(defender(), shooter());
    AI_TakeMatchup(shooter(), defender());
    defender()->position = {basket_.x + 322.4f, 0, basket_.z - 459.4f, 1};  // 135 cm nearer the basket
    PostOptionServices_SetPostUpValue(15.0f);
    ASSERT_EQ(AI_GetPlayerMatchedAgainst(shooter()), defender());
    EXPECT_GT(Score(Bhv_ScoreWingPostOption), -1.0f);
    // His man level with him: no wing post.
    defender()->position = {basket_.x + 450.0f, 0, basket_.z - 570.0f, 1};
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreWingPostOption), -1.0f);
    // In the middle of the floor: not a wing.
    shooter()->position = {basket_.x, 0, basket_.z - 700.0f, 1};
    defender()->position = {basket_.x, 0, basket_.z - 560.0f, 1};
    EXPECT_FLOAT_EQ(Score(Bhv_ScoreWingPostOption), -1.0f);
}

}  // namespace
