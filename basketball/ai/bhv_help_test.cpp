#include "basketball/ai/bhv_help.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class HelpDefenseTest : public ::testing::Test {
protected:
    void SetUp() override { difficulty_ = GameSettings_GetDifficulty(); }
    void TearDown() override { GameSettings_SetDifficulty(difficulty_); }

    void SetHelpRating(AI_PLAYER* player, float fraction) { player->attribute_cache[127] = fraction; }
    BHV_BASE* Top(AI_QBL_ACTOR* actor) { return Bhv_GetTopBehaviour(Bhv_GetStack(actor)).Get(); }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* defender = world.Defender(0);
    float difficulty_ = 0.0f;
};

TEST_F(HelpDefenseTest, StopBallLastsByPressureAndFiveSecondsWithoutAMan) {
    EXPECT_FLOAT_EQ(BHV_STOPBALL(defender, world.Attacker(1)).deadline, 105.0f);
    world.MatchUp(0);
    const float expected[5] = {104.0f, 105.0f, 104.0f, 103.0f, 102.0f};
    for (int32_t level = 0; level < 5; ++level) {
        AI_SetDefensivePressureLevel(level);
        EXPECT_FLOAT_EQ(BHV_STOPBALL(defender, world.Attacker(1)).deadline, expected[level]) << level;
    }
    AI_SetDefensivePressureLevel(1);
}

struct HelpReactionCase {
    float rating;
    float difficulty;
    float probability;
};

TEST_F(HelpDefenseTest, ReactionChanceRunsFromRatingAndDifficulty) {
    const HelpReactionCase cases[] = {
        {0.0f, 0.0f, 0.05f},   // value -15 is held at the first point
        {1.0f, 1.0f, 1.0f},    // value 115 is held at the last
        {0.5f, 0.25f, 0.5f},   // value 50
        {0.25f, 0.25f, 0.275f},  // value 25: halfway along the first half
    };
    for (const HelpReactionCase& c : cases) {
        SetHelpRating(defender, c.rating);
        GameSettings_SetDifficulty(c.difficulty);
        EXPECT_NEAR(Help_GetReactionProbability(defender), c.probability, 1e-5f) << c.rating << " " << c.difficulty;
    }
}

TEST_F(HelpDefenseTest, HelpersFillTheirFieldsAndMarkTheDefender) {
    SetHelpRating(defender, 1.0f);
    GameSettings_SetDifficulty(1.0f);
    world.MatchUp(1);
    BHV_HELPCOMMIT commit(defender, world.Attacker(1));
    EXPECT_EQ(commit.flags, 0x2u);
    EXPECT_EQ(commit.reacts, 1);
    EXPECT_EQ(commit.near_flag, 1);
    EXPECT_EQ(commit.help_angle, 10923);
    EXPECT_FLOAT_EQ(commit.deadline, 100.75f);
    EXPECT_EQ(commit.target_defender, world.Defender(1));
    EXPECT_TRUE(Bhv_GetMotionFlags(defender) & BHV_DEFENSE_HELP_BIT);
    // A hedge without its flag never reacts, whatever the rating.
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(BHV_HELPHEDGE(defender, world.Attacker(1), world.Attacker(2), 0).reacts, 0);
}

TEST_F(HelpDefenseTest, HedgeShowsForGuardModeFourOrADirectiveAndEndClearsTheShow) {
    EXPECT_EQ(BHV_HELPHEDGE(defender, world.Attacker(1), world.Attacker(2), 1).mode, BHV_HEDGE_MODE_HEDGE);
    TeamAi_SetDirectiveHedgeAnswer(defender->team, 1, 1);
    BHV_HELPHEDGE by_directive(defender, world.Attacker(1), world.Attacker(2), 1);
    EXPECT_EQ(by_directive.mode, BHV_HEDGE_MODE_SHOW);
    EXPECT_EQ(by_directive.guard_mode_4, 0);
    // The first directive's non-zero answer decides.
    TeamAi_SetDirectiveHedgeAnswer(defender->team, 0, 2);
    EXPECT_EQ(BHV_HELPHEDGE(defender, world.Attacker(1), world.Attacker(2), 1).mode, BHV_HEDGE_MODE_HEDGE);
    TeamAi_SetGuardMode(defender->team, 4);
    BHV_HELPHEDGE by_guard(defender, world.Attacker(1), world.Attacker(2), 1);
    EXPECT_EQ(by_guard.mode, BHV_HEDGE_MODE_SHOW);
    EXPECT_EQ(by_guard.guard_mode_4, 1);
    EXPECT_EQ(*TeamAi_GetShowWord(defender->team), 1);
    by_guard.End(defender);
    EXPECT_EQ(*TeamAi_GetShowWord(defender->team), 0);
}

TEST_F(HelpDefenseTest, GatesRefuseHelpWhileCommittedStealingOrOnOffense) {
    EXPECT_EQ(Bhv_CanStartHelp(defender), 1);
    EXPECT_EQ(Bhv_CanStartHelp(world.Attacker(0)), 0);
    ASSERT_EQ(Bhv_PushHelpCommit(defender, world.Attacker(1)), 1);
    EXPECT_EQ(TeamAi_GetHelpEntry(defender->team, defender->position_slot)->kind, TEAMAI_HELP_COMMIT);
    EXPECT_EQ(Bhv_CanStartHelp(defender), 0);
    EXPECT_EQ(Bhv_PushStopBall(defender, world.Attacker(1)), 0);
    Bhv_CancelHelpCommit(defender);
    EXPECT_EQ(Bhv_GetStack(defender)->depth, 0);
    EXPECT_EQ(TeamAi_GetHelpEntry(defender->team, defender->position_slot)->kind, 0);
    ASSERT_EQ(Bhv_PushHelpRotate(defender, world.Attacker(1), nullptr, 0), 1);
    EXPECT_EQ(Bhv_CanStartHelp(defender), 1);
    EXPECT_EQ(Bhv_CanStartHelpRotate(defender), 0);
    EXPECT_EQ(Bhv_PushHelpRotate(defender, world.Attacker(2), nullptr, 0), 0);
}

TEST_F(HelpDefenseTest, CancellersLeaveALockedTop) {
    ASSERT_EQ(Bhv_PushStopBall(defender, world.Attacker(1)), 1);
    Bhv_GetStack(defender)->stack_flags |= BHV_STACK_TOP_LOCKED;
    Bhv_CancelStopBall(defender);
    EXPECT_TRUE(Bhv_IsTopStopBall(defender));
    Bhv_GetStack(defender)->stack_flags &= ~BHV_STACK_TOP_LOCKED;
    Bhv_CancelStopBall(defender);
    EXPECT_FALSE(Bhv_IsTopStopBall(defender));
    ASSERT_EQ(Bhv_PushHelpHedge(defender, world.Attacker(1), world.Attacker(2), 0), 1);
    Bhv_CancelFlaggedHedge(defender);
    EXPECT_TRUE(Bhv_IsTopHelpHedge(defender));
    KZ_Cast<BHV_HELPHEDGE>(Top(defender))->flag_word = 1;
    Bhv_CancelFlaggedHedge(defender);
    EXPECT_FALSE(Bhv_IsTopHelpHedge(defender));
}

TEST_F(HelpDefenseTest, RotationChainEndsAtTheUnguardedAttackerAndOnACycle) {
    for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    const AI_TEAM* defense = defender->team;
    EXPECT_EQ(Defense_FindRotationChainEnd(defense), nullptr);
    // Defender 0 rotates onto attacker 1, whose defender rotates onto 2.
    ASSERT_EQ(Bhv_PushHelpRotate(world.Defender(0), world.Attacker(1), nullptr, 0), 1);
    ASSERT_EQ(Bhv_PushHelpRotate(world.Defender(1), world.Attacker(2), nullptr, 0), 1);
    EXPECT_EQ(Defense_FindRotationChainEnd(defense), world.Attacker(2));
    // Attacker 2's defender rotates back onto attacker 0: a cycle of three.
    ASSERT_EQ(Bhv_PushHelpRotate(world.Defender(2), world.Attacker(0), nullptr, 0), 1);
    EXPECT_NE(Defense_FindRotationChainEnd(defense), nullptr);
    // An attacker nobody guards ends the chain at once.
    ASSERT_EQ(Bhv_PushHelpRotate(world.Defender(3), world.Attacker(4), nullptr, 0), 1);
    AI_TakeMatchup(world.Attacker(4), nullptr);
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(world.Attacker(4)->team);
    record->current_matchup[4] = nullptr;
    AiTeam_GetAiRecord(defense)->current_matchup[4] = nullptr;
    Bhv_PopBehavioursTo(world.Defender(0), 0);
    EXPECT_EQ(Defense_FindRotationChainEnd(defense), world.Attacker(0));
}

TEST_F(HelpDefenseTest, LeftOpenByRotationAndBusyHelpers) {
    for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    ASSERT_EQ(Bhv_PushHelpRotate(world.Defender(1), world.Attacker(2), nullptr, 0), 1);
    EXPECT_EQ(Defense_IsLeftOpenByRotation(defender->team, world.Attacker(1)), 1);
    EXPECT_EQ(Defense_IsLeftOpenByRotation(defender->team, world.Attacker(2)), 0);
    EXPECT_EQ(Defense_IsHelpBusy(world.Defender(1)), 1);
    EXPECT_EQ(Defense_IsHelpBusy(nullptr), 0);
    EXPECT_EQ(Defense_IsHelpBusy(defender), 0);
    TeamAi_GetDefenseSlot(defender->team, defender->position_slot)->help_until = 100.0f;
    EXPECT_EQ(Defense_IsHelpBusy(defender), 1);
    world.SetTime(100.01);
    EXPECT_EQ(Defense_IsHelpBusy(defender), 0);
    TeamAi_SetDoubleTeam(defender->team, 3, defender);
    EXPECT_EQ(Defense_IsHelpBusy(defender), 1);
}

TEST_F(HelpDefenseTest, SwitchOntoNeedsALiveBallANearAttackerAndAnAngle) {
    AI_PLAYER* attacker = world.Attacker(1);
    AI_PLAYER* screener = world.Attacker(2);
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(attacker, 0.0f, basket - 400.0f);
    world.Place(screener, 300.0f, basket - 400.0f);
    world.scene.ball->state = 1;
    EXPECT_EQ(Defense_CanSwitchOnto(defender, attacker, screener), 1);
    EXPECT_EQ(Defense_CanSwitchOnto(defender, world.Defender(1), screener), 0);
    world.scene.ball->state = 3;
    EXPECT_EQ(Defense_CanSwitchOnto(defender, attacker, screener), 0);
    world.scene.ball->state = 5;
    // The screen behind him (on his line from the basket) gives no angle.
    world.Place(screener, 0.0f, basket - 700.0f);
    EXPECT_EQ(Defense_CanSwitchOnto(defender, attacker, screener), 0);
    world.Place(screener, 300.0f, basket - 400.0f);
    world.Place(attacker, 0.0f, basket - 520.0f);
    EXPECT_EQ(Defense_CanSwitchOnto(defender, attacker, screener), 0);
    world.Place(attacker, 0.0f, basket - 400.0f);
    attacker->velocity = KZVECTOR4{0, 0, -61.0f, 0};
    EXPECT_EQ(Defense_CanSwitchOnto(defender, attacker, screener), 0);
    // A positive duration skips the switch test.
    EXPECT_EQ(Bhv_PushHelpOnSwitch(defender, attacker, screener, 0.0f), 0);
    EXPECT_EQ(Bhv_PushHelpOnSwitch(defender, attacker, screener, 1.0f), 1);
    EXPECT_EQ(Bhv_PushHelpOnSwitch(defender, attacker, screener, 1.0f), 0);
}

TEST_F(HelpDefenseTest, HedgePointStepsBesideTheScreenedPlayer) {
    AI_PLAYER* second = world.Attacker(2);
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(second, 0.0f, basket - 600.0f);
    // Facing across the basket line (+x): square to it, side 0.
    second->direction = 16384;
    world.Place(defender, -100.0f, basket - 500.0f);
    KZVECTOR4 point{};
    HelpHedge_ComputeHedgePoint(defender, second, 10923, &point);
    EXPECT_NEAR(std::hypot(point.x - second->position.x, point.z - second->position.z), 137.16f, 0.01f);
    // Facing the basket: too far off square, the point is behind him.
    second->direction = 0;
    EXPECT_EQ(HelpHedge_ComputeHedgePoint(defender, second, 10923, &point), 0);
    EXPECT_NEAR(point.z, basket - 600.0f - 137.16f, 0.01f);
}

TEST_F(HelpDefenseTest, KeepPointAheadPullsTheHelpPointTowardTheBasket) {
    world.MatchUp(0);
    AI_PLAYER* man = world.Attacker(0);
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(man, 0.0f, basket - 300.0f);
    man->velocity = KZVECTOR4{0, 0, 304.8f, 0};
    KZVECTOR4 point{0.0f, 0.0f, basket - 400.0f, 1.0f};
    Defense_KeepPointAheadOfMatchup(defender, &point, nullptr, 0);
    // u = 304.8, v = 1: b' = 300 - 91.44.
    EXPECT_NEAR(basket - point.z, 300.0f - 91.44f, 0.01f);
    KZVECTOR4 untouched{0.0f, 0.0f, basket - 100.0f, 1.0f};
    Defense_KeepPointAheadOfMatchup(defender, &untouched, nullptr, 0);
    EXPECT_FLOAT_EQ(untouched.z, basket - 100.0f);
    Defense_KeepPointAheadOfMatchup(defender, &point, man, 0);
    EXPECT_NEAR(basket - point.z, 300.0f - 91.44f, 0.01f);
}

TEST_F(HelpDefenseTest, ClosingSpeedAndHeadingToBasket) {
    EXPECT_TRUE(std::isinf(Defense_GetClosingSpeed(defender, nullptr)));
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(defender, 0.0f, basket - 500.0f);
    world.Place(world.Attacker(1), 0.0f, basket - 300.0f);
    defender->velocity = KZVECTOR4{0, 0, 100.0f, 0};
    EXPECT_FLOAT_EQ(Defense_GetClosingSpeed(defender, world.Attacker(1)), 200.0f);
    CON_COMMAND& command = defender->controller->input;
    command.stickDirection = 0;
    command.stickSpeed = 1.0f;
    EXPECT_EQ(Defense_IsHeadingToBasket(defender), 1);
    command.stickDirection = 32768;
    EXPECT_EQ(Defense_IsHeadingToBasket(defender), 0);
}

}  // namespace
