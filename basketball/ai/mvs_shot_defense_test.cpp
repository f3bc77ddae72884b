#include "basketball/ai/mvs_shot_defense.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_block_state.h"
#include "basketball/ai/mvs_bodyup.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/shots_test_support.h"

TEST(MvsShotDefense, FoulBudgetAfterAWholeGame) {
    EXPECT_FLOAT_EQ(Foul_ComputeTeamFoulBudget(0.5f, 48.0f, 7), 1.0f);
    EXPECT_FLOAT_EQ(Foul_ComputeTeamFoulBudget(0.5f, 48.0f, 15), 0.0f);
    EXPECT_NEAR(Foul_ComputeTeamFoulBudget(0.5f, 48.0f, 11), 1.0f - 4.0f / 7.5f, 1e-5f);
    EXPECT_EQ(Foul_ComputeTeamFoulBudget(0.5f, 0.0f, 0), 0.0f) << "before any game time has run";
    EXPECT_FLOAT_EQ(Foul_ComputeTeamFoulBudget(0.5f, 24.0f, 3), 1.0f) << "half a game halves the marks";
    EXPECT_EQ(Foul_GetTeamFoulBudget(nullptr), 1.0f);
}

TEST(MvsShotDefense, ShootingFoulChanceByContactFlags) {
    EXPECT_EQ(Foul_GetShootingFoulChance(nullptr, 0x10), 1.0f);
    EXPECT_EQ(Foul_GetShootingFoulChance(nullptr, 8), 1.0f);
    // Without a team the budget is 1 and the tuning 0.5 maps to 5/7.
    const float tuning = 0.5f / 0.7f;
    EXPECT_NEAR(Foul_GetShootingFoulChance(nullptr, 0), (tuning + 1.0f) * 0.1f / 2.0f, 1e-5f);
    EXPECT_NEAR(Foul_GetShootingFoulChance(nullptr, 4), (tuning + 1.0f) * 0.7f / 2.0f, 1e-5f);
    EXPECT_NEAR(Foul_GetShootingFoulChance(nullptr, 1), (tuning + 1.0f) * 0.35f / 2.0f, 1e-5f);
}

TEST(MvsShotDefense, TallerShooterIsContestedLess) {
    EXPECT_FLOAT_EQ(Shot_GetContestHeightScale(220.32f, 200.0f), 0.8f);
    EXPECT_FLOAT_EQ(Shot_GetContestHeightScale(230.0f, 200.0f), 0.8f);
    EXPECT_FLOAT_EQ(Shot_GetContestHeightScale(210.16f, 200.0f), 0.9f);
    EXPECT_FLOAT_EQ(Shot_GetContestHeightScale(190.0f, 200.0f), 1.0f) << "a shorter one keeps it";
}

TEST(MvsShotDefense, ContactDefenceAsksForTheContestInsideTheLastTenths) {
    EXPECT_TRUE(ContactDefense_ShouldRequestContest(true, false, true, 0, 0.149f));
    EXPECT_FALSE(ContactDefense_ShouldRequestContest(true, false, true, 0, 0.15f));
    EXPECT_FALSE(ContactDefense_ShouldRequestContest(true, false, false, 0, 0.1f));
    EXPECT_FALSE(ContactDefense_ShouldRequestContest(true, true, true, 0, 0.1f));
    EXPECT_FALSE(ContactDefense_ShouldRequestContest(false, false, true, 0, 0.1f));
    for (uint32_t flag : {0x2u, 0x8u, 0x10u})
        EXPECT_FALSE(ContactDefense_ShouldRequestContest(true, false, true, flag, 0.1f)) << flag;
}

TEST(MvsShotDefense, LayupKindNearTheBasketBecomesALayupOrADunk) {
    SHOT_REMAP_FACTS facts;
    facts.distance = 300.0f;
    facts.dunk_approach = true;
    EXPECT_EQ(Mvs_RemapShotKindFor(26, facts), 28);
    facts.button_flag = facts.kind_in_2_to_4 = true;
    EXPECT_EQ(Mvs_RemapShotKindFor(26, facts), 32);
    facts.distance = 310.0f;
    EXPECT_EQ(Mvs_RemapShotKindFor(26, facts), 26);
    facts.dunk_approach = false;
    EXPECT_EQ(Mvs_RemapShotKindFor(26, facts), 28) << "no approach for a dunk";
    EXPECT_EQ(Mvs_RemapShotKindFor(22, facts), 32);
    facts.ai_dunk_choice = true;
    EXPECT_EQ(Mvs_RemapShotKindFor(32, facts), 34);
    EXPECT_EQ(Mvs_RemapShotKindFor(50, facts), 50);
}

TEST(MvsShotDefense, DribbleRateStaysWithinItsBand) {
    EXPECT_FLOAT_EQ(Dribble_ComputePlayRate(0.1f, 1.2f, 0.0f, false), 0.87f) << "heavy and slow";
    EXPECT_FLOAT_EQ(Dribble_ComputePlayRate(0.99f, 0.8f, 1.0f, false), 1.07f);
    EXPECT_FLOAT_EQ(Dribble_ComputePlayRate(0.9f, 1.0f, 0.5f, false), 1.0f);
    EXPECT_FLOAT_EQ(Dribble_ComputePlayRate(0.1f, 1.2f, 0.0f, true), 1.0f);
}

TEST(MvsBodyUp, OutcomeRollAndDefenderChoice) {
    for (float u : {0.0f, 0.5f, 0.999f})
        for (float v : {0.0f, 0.5f, 0.999f}) EXPECT_EQ(BodyUp_RollOutcomeWith(0.0f, 1.0f, u, v), 2);
    EXPECT_EQ(BodyUp_RollOutcomeWith(0.5f, 0.0f, 0.49f, 0.5f), 0);
    EXPECT_EQ(BodyUp_RollOutcomeWith(0.5f, 0.0f, 0.5f, 0.5f), 1);
    AI_TEST_SCENE scene(4);
    AI_PLAYER* handler = scene.players[0];
    handler->position = Vec(0, 0, 500.0f, 1);
    for (int32_t i = 1; i < 4; ++i) scene.players[i]->position = Vec(-900.0f + 100.0f * i, 0, -1200.0f, 1);
    scene.players[1]->position = Vec(0, 0, 660.0f, 1);
    EXPECT_EQ(BodyUp_FindDefender(handler, 1), nullptr) << "160 cm away";
    scene.players[3]->position = Vec(0, 0, 640.0f, 1);
    EXPECT_EQ(BodyUp_FindDefender(handler, 1), scene.players[3]);
    scene.players[1]->position = Vec(30.0f, 0, 600.0f, 1);
    EXPECT_EQ(BodyUp_FindDefender(handler, 1), scene.players[1]) << "nearer and not far off the line";
}

TEST(MvsBodyUp, NoBodyUpAroundTheCentreLineNorWithinHalfASecondOfTheLast) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* handler = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    const struct {
        float z;
        bool band;
    } cases[] = {{-31.0f, false}, {-30.48f, true}, {0.0f, true}, {76.2f, true}, {77.0f, false}};
    for (const auto& c : cases) {
        handler->position = Vec(0, 0, c.z, 1);
        EXPECT_EQ(BodyUp_IsInCentreBand(handler), c.band) << c.z;
    }
    EXPECT_EQ(BodyUp_CanStart(handler, defender, 1), 1);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_BODYUP_OFFENSE_STATE(handler)), 0);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(handler)), 0);
    EXPECT_EQ(BodyUp_CanStart(handler, defender, 1), 0) << "the body-up just ended";
    scene.world->game_clock.time += 0.49;
    EXPECT_EQ(BodyUp_CanStart(handler, defender, 1), 0);
    scene.world->game_clock.time += 0.02;
    EXPECT_EQ(BodyUp_CanStart(handler, defender, 1), 1);
}

TEST(MvsBlock, SecondBlockWaitsForTheTakeOffAndTheHandFlagHasHysteresis) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* blocker = scene.players[0];
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_BLOCK_SHOT_STATE(blocker)), 0);
    MVS_STATE* block = Mvs_GetCurrentState(blocker);
    const ANM_TEST_RECORD clip = ShotsTest_Clip(1.0f, {{15, 0.2f}, {33, 0.4f}, {52, 0.6f}, {34, 0.8f}});
    blocker->animator->SetAnimation(clip.Get(), 0.0f, 1.0f);
    blocker->animator->primary.time = 0.3f;
    EXPECT_EQ(block->HandleCollision(125, 0, 0), 0) << "before token 33";
    blocker->animator->primary.time = 0.4f;
    EXPECT_EQ(block->HandleCollision(125, 0, 0), 2);
    EXPECT_EQ(block->HandleCollision(127, 0, 0), 1);
    EXPECT_EQ(block->HandleCollision(3, 0, 0), 0);
    const float on = 24.13f * 24.13f;
    const float off = 27.94f * 27.94f;
    EXPECT_EQ(Block_NextHandAboveRim(0, 300.0f, on), 1);
    EXPECT_EQ(Block_NextHandAboveRim(0, 300.0f, on + 1.0f), 0);
    EXPECT_EQ(Block_NextHandAboveRim(1, 300.0f, off - 1.0f), 1) << "stays on between the two";
    EXPECT_EQ(Block_NextHandAboveRim(1, 300.0f, off), 0);
    EXPECT_EQ(Block_NextHandAboveRim(1, 279.0f, 0.0f), 0) << "below the rim";
}
