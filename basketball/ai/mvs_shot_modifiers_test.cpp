#include "basketball/ai/mvs_shot_modifiers.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"

TEST(MvsShotModifiers, AttemptRateNeedsAHundredMinutesAndStaysInItsBand) {
    const float few_minutes[3] = {60.0f, 39.0f, 0.0f};
    const float many_attempts[3] = {60.0f, 39.0f, 0.0f};
    EXPECT_FLOAT_EQ(ShotModifiers_AttemptRateFrom(few_minutes, many_attempts), 0.34375f);
    const float minutes[3] = {1000.0f, 0.0f, 0.0f};
    const float busy[3] = {700.0f, 0.0f, 0.0f};
    const float quiet[3] = {100.0f, 0.0f, 0.0f};
    const float usual[3] = {300.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(ShotModifiers_AttemptRateFrom(minutes, busy), 0.5208333f);
    EXPECT_FLOAT_EQ(ShotModifiers_AttemptRateFrom(minutes, quiet), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(ShotModifiers_AttemptRateFrom(minutes, usual), 0.3f);
    // Seasons weigh 1.0, 0.3 and 0.1 by their minutes.
    const float three_minutes[3] = {100.0f, 100.0f, 100.0f};
    const float three_attempts[3] = {20.0f, 40.0f, 50.0f};
    const float expected = (1.0f * 0.2f + 0.3f * 0.4f + 0.1f * 0.5f) / 1.4f;
    EXPECT_NEAR(ShotModifiers_AttemptRateFrom(three_minutes, three_attempts), expected, 1e-6f);
}

TEST(MvsShotModifiers, LoadFactorFollowsTakenAgainstExpected) {
    EXPECT_FLOAT_EQ(ShotModifiers_LoadFactor(0.0f, 20.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(ShotModifiers_LoadFactor(20.0f, 20.0f, 1.0f, 2.0f), 0.8f);
    EXPECT_FLOAT_EQ(ShotModifiers_LoadFactor(32.0f, 20.0f, 1.0f, 2.0f), 0.65f);
    EXPECT_NEAR(ShotModifiers_LoadFactor(26.0f, 20.0f, 1.0f, 2.0f), 0.8f - 0.15f * 0.5f, 1e-5f);
}

TEST(MvsShotModifiers, TeamFactorRunsFromSeventyFiveToNinety) {
    EXPECT_FLOAT_EQ(ShotModifiers_TeamFactor(75.0f, 0.95f, 1.05f), 0.95f);
    EXPECT_FLOAT_EQ(ShotModifiers_TeamFactor(90.0f, 0.95f, 1.05f), 1.05f);
    EXPECT_FLOAT_EQ(ShotModifiers_TeamFactor(50.0f, 0.95f, 1.05f), 0.95f);
    EXPECT_FLOAT_EQ(ShotModifiers_TeamFactor(99.0f, 1.05f, 0.95f), 0.95f);
}

TEST(MvsShotModifiers, ShotLoadOnlyBelowThirtyFivePercent) {
    AI_TEST_SCENE scene(2);
    MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(scene.players[0]);
    ASSERT_NE(modifiers, nullptr);
    EXPECT_EQ(Mvs_GetShotModifiers(scene.players[0]), modifiers) << "one record per player";
    EXPECT_FLOAT_EQ(modifiers->attempt_rate, 0.34375f) << "no seasons played";
    EXPECT_FLOAT_EQ(modifiers->ApplyShotLoad(0.35f), 1.0f);
    // Nobody has shot yet: far below his usual load, full strength.
    modifiers->load_offset_low = 0.0f;
    EXPECT_FLOAT_EQ(modifiers->ApplyShotLoad(0.34f), 1.0f);
    modifiers->attempt_rate = 0.0f;
    EXPECT_FLOAT_EQ(modifiers->ApplyShotLoad(0.34f), 0.8f) << "at his usual load";
}

TEST(MvsShotModifiers, StreakNarrowsTheLongReleaseWindow) {
    AI_TEST_SCENE scene(2);
    MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(scene.players[0]);
    ASSERT_NE(modifiers, nullptr);
    MVS_SHOT_RELEASE_INFO good{scene.players[0], 3, 0.0f, 500.0f, 1};
    modifiers->ShotReleased(&good);
    EXPECT_FLOAT_EQ(modifiers->streak, 1.0f);
    EXPECT_FLOAT_EQ(modifiers->GetStreakWindowScale(500.0f), 0.25f);
    EXPECT_FLOAT_EQ(modifiers->GetStreakWindowScale(300.0f), 1.0f) << "short shots keep their window";
    MVS_SHOT_RELEASE_INFO late{scene.players[0], 4, 0.1f, 500.0f, 1};
    for (int32_t i = 0; i < 5; ++i) modifiers->ShotReleased(&late);
    EXPECT_FLOAT_EQ(modifiers->streak, 0.0f);
    EXPECT_FLOAT_EQ(modifiers->GetStreakWindowScale(500.0f), 1.0f);
    // Another's shots, close shots and untimed shots leave the streak alone.
    MVS_SHOT_RELEASE_INFO others[] = {{scene.players[1], 3, 0, 500.0f, 1},
                                      {scene.players[0], 3, 0, 304.8f, 1},
                                      {scene.players[0], 3, 0, 500.0f, 0}};
    for (const MVS_SHOT_RELEASE_INFO& info : others) modifiers->ShotReleased(&info);
    EXPECT_FLOAT_EQ(modifiers->streak, 0.0f);
}

TEST(MvsShotModifiers, ContestWearFallsWithContestsAndRecoversEachQuarter) {
    AI_TEST_SCENE scene(2);
    MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(scene.players[0]);
    ASSERT_NE(modifiers, nullptr);
    for (int32_t i = 0; i < 30; ++i) modifiers->NoteContestedShot();
    EXPECT_GT(modifiers->contest_wear, 0.0f);
    EXPECT_LT(modifiers->contest_wear, 0.2f);
    const float worn = modifiers->contest_wear;
    modifiers->QuarterStarted(2);
    EXPECT_NEAR(modifiers->contest_wear, worn + 0.15f, 1e-6f);
    for (int32_t q = 1; q <= 8; ++q) modifiers->QuarterStarted(q);
    EXPECT_FLOAT_EQ(modifiers->contest_wear, 1.0f);
}

TEST(MvsShotModifiers, WorldQuarterEventsReachEveryPlayersRecord) {
    AI_TEST_SCENE scene(2);
    MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(scene.players[0]);
    ASSERT_NE(modifiers, nullptr);
    modifiers->contest_wear = 0.5f;
    modifiers->streak = 2.0f;
    AI_GAME_FLOW_EVENT_SUBSCRIBER::QuarterStartedEvent event(1);
    scene.world->GetGameFlowEventManager()->SendEvent(&event);
    EXPECT_FLOAT_EQ(modifiers->contest_wear, 0.65f);
    EXPECT_FLOAT_EQ(modifiers->streak, 0.0f);
}

TEST(MvsShotModifiers, ApplyModifiersMultipliesTheFactorsBelowEightyPercent) {
    AI_TEST_SCENE scene(2);
    MVS_SHOT_MODIFIERS* modifiers = Mvs_GetShotModifiers(scene.players[0]);
    ASSERT_NE(modifiers, nullptr);
    modifiers->consistency = 0.9f;
    modifiers->contest_wear = 0.5f;
    EXPECT_FLOAT_EQ(modifiers->ApplyModifiers(0.5f, 1, 1), 0.45f);
    EXPECT_FLOAT_EQ(modifiers->ApplyModifiers(0.5f, 2, 1), 0.225f);
    EXPECT_FLOAT_EQ(modifiers->ApplyModifiers(0.85f, 2, 1), 0.85f);
}
