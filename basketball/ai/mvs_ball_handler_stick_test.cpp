#include "basketball/ai/mvs_ball_handler_stick.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

TEST(BallHandlerStick, SlowDownLimitsByControlAndMotionLevel) {
    EXPECT_FLOAT_EQ(Mvs_GetSlowDownLimit(false, 5), 0.625f);
    EXPECT_FLOAT_EQ(Mvs_GetSlowDownLimit(true, 1), 0.75f);
    EXPECT_FLOAT_EQ(Mvs_GetSlowDownLimit(true, 3), 0.8f);
    EXPECT_FLOAT_EQ(Mvs_GetSlowDownLimit(true, 4), 0.7f);
}

TEST(BallHandlerStick, ADefenderCapsAStickPushedAtHimWhenClose) {
    EXPECT_FLOAT_EQ(Mvs_GetDefenderStickCap(0, 91.44f), 0.0f) << "straight into him, touching";
    EXPECT_FLOAT_EQ(Mvs_GetDefenderStickCap(3641 + 2731, 91.44f), 1.0f) << "well aside";
    EXPECT_FLOAT_EQ(Mvs_GetDefenderStickCap(-(3641 + 1365), 91.44f), 1365.0f / 2731.0f);
    EXPECT_FLOAT_EQ(Mvs_GetDefenderStickCap(0, 91.44f + 38.1f), 0.5f) << "half way out";
}

TEST(BallHandlerStick, TheCapIsHeldForAnEighthOfASecondBeforeTheLevelChanges) {
    MVS_STICK_SHAPER shaper;
    shaper.releaseTimer = 1.0f;
    shaper.stickLevel = 6;
    const float limit = 0.8f;
    // A defender closes in: the cap (never below 0.75) falls under the
    // limit, the timer restarts and the fast stick is held at the limit.
    EXPECT_FLOAT_EQ(Mvs_ApplyStickCap(&shaper, 0.5f, limit, 1.0f), limit);
    EXPECT_EQ(shaper.releaseTimer, 0.0f);
    EXPECT_EQ(shaper.stickLevel, 5);
    // A slow stick whose cap rises is held just under the limit.
    shaper.stickLevel = 3;
    shaper.releaseTimer = 0.2f;
    EXPECT_FLOAT_EQ(Mvs_ApplyStickCap(&shaper, 1.0f, limit, 1.0f), limit - 0.001f);
    EXPECT_EQ(shaper.releaseTimer, 0.0f) << "the rise restarts the timer";
    EXPECT_EQ(shaper.stickLevel, 3);
    shaper.releaseTimer = 0.05f;
    EXPECT_FLOAT_EQ(Mvs_ApplyStickCap(&shaper, 1.0f, limit, 0.5f), 0.5f) << "a stick under the cap is left alone";
    // Once the hold is over and nothing crosses, the cap applies as it is.
    shaper.stickLevel = 6;
    shaper.releaseTimer = 0.2f;
    EXPECT_FLOAT_EQ(Mvs_ApplyStickCap(&shaper, 0.9f, limit, 1.0f), 0.9f);
    EXPECT_EQ(shaper.stickLevel, 5);
    EXPECT_EQ(shaper.releaseTimer, 0.2f);
    EXPECT_FLOAT_EQ(Mvs_ApplyStickCap(&shaper, 1.0f, limit, 1.0f), 1.0f);
    EXPECT_EQ(shaper.stickLevel, 6);
}

TEST(BallHandlerStick, ADriveIntoTheDefenderIsPushedToTheConesEdge) {
    EXPECT_EQ(Mvs_PushStickOutOfDefenderCone(100, 0, 100.0f), 9102u);
    EXPECT_EQ(Mvs_PushStickOutOfDefenderCone(0xffffu - 99u, 0, 100.0f), static_cast<uint32_t>(65536 - 9102));
    EXPECT_EQ(Mvs_PushStickOutOfDefenderCone(0, 0, 100.0f), 9102u) << "on the line: the left edge";
    EXPECT_NEAR(static_cast<float>(Mvs_PushStickOutOfDefenderCone(100, 0, 228.6f)), 4551.0f, 1.0f)
        << "half the width half way out";
    EXPECT_EQ(Mvs_PushStickOutOfDefenderCone(100, 0, 304.8f), 100u);
    EXPECT_EQ(Mvs_PushStickOutOfDefenderCone(20000, 0, 100.0f), 20000u) << "outside the cone";
}

TEST(BallHandlerStick, ProfileFlagsAndRate) {
    EXPECT_EQ(Mvs_GetBodyClass(206.0f, 230.0f), 2);
    EXPECT_EQ(Mvs_GetBodyClass(206.0f, 200.0f), 1);
    EXPECT_EQ(Mvs_GetBodyClass(190.0f, 260.0f), 0);
    EXPECT_EQ(Mvs_GetBallHandlerProfileFlags(0x1800, true, 0, 0.69f, false), 0x1800u | 0x2000u | 0x10000u);
    EXPECT_EQ(Mvs_GetBallHandlerProfileFlags(0x1400, true, 2, 0.85f, true), 0x1400u | 0x8000u | 0x20000u | 0x1000000u);
    EXPECT_EQ(Mvs_GetBallHandlerProfileFlags(0x0c00, true, 1, 0.9f, false), 0x0c00u | 0x4000u | 0x40000u);
    EXPECT_EQ(Mvs_GetBallHandlerProfileFlags(0x1400, false, 2, 0.9f, false), 0x1400u) << "non-players only the tier";
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlingRate(0.0f), 0.95f);
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlingRate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlingRate(0.99f), 1.05f);
}

TEST(BallHandlerStick, SlotRatesByModeAndTheirEasing) {
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlerSlotRate(0x1000, 1.3f, 1.02f, true, 0.5f), 1.02f) << "paced: at most the scale";
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlerSlotRate(0x0800, 0.5f, 1.0f, true, 0.5f), 0.75f) << "at least 0.75 of it";
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlerSlotRate(0x0400, 0.9f, 1.0f, false, 0.5f), 0.9f);
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlerSlotRate(0x4000, 0.9f, 1.0f, true, 0.99f), 1.05f) << "handling curve";
    EXPECT_FLOAT_EQ(Mvs_GetBallHandlerSlotRate(0x4000, 0.9f, 1.0f, false, 0.99f), 1.0f) << "players only";
    EXPECT_FLOAT_EQ(Mvs_StepDribbleRate(1.0f, 0.8f, 0.1f), 0.975f);
    EXPECT_FLOAT_EQ(Mvs_StepDribbleRate(1.0f, 1.01f, 0.1f), 1.01f);
}

TEST(BallHandlerStick, TheInputRecordCarriesPressureAndRange) {
    EXPECT_EQ(Mvs_ClassifyDefenderPressure(true, true), 2);
    EXPECT_EQ(Mvs_ClassifyDefenderPressure(false, true), 1);
    EXPECT_EQ(Mvs_ClassifyDefenderPressure(false, false), 0);
    const MVS_BALL_HANDLER_INPUT_FLAGS free_far = Mvs_GetBallHandlerInputFlags(0, false, 0, 1219.2f);
    EXPECT_EQ(free_far.first, 0x200000u | 0x10000u | 512u);
    EXPECT_EQ(free_far.second, 0x80000u);
    const MVS_BALL_HANDLER_INPUT_FLAGS pressed = Mvs_GetBallHandlerInputFlags(0x80, true, 2, 300.0f);
    EXPECT_EQ(pressed.first, 0x400000u | 0x2000u | 0x40000u | 1024u);
    EXPECT_EQ(pressed.second, 0x200000u);
}

TEST(BallHandlerStick, InLivePlayADefenderInFrontCapsTheDrive) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* handler = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    handler->position = Vec(0, 0, 0, 1);
    defender->position = Vec(0, 0, 100.0f, 1);
    defender->direction = 32768;  // facing the handler
    MVS_STICK_SHAPER shaper;
    shaper.releaseTimer = 1.0f;
    float magnitude = 1.0f;
    uint32_t direction = 0;
    Mvs_ShapeBallHandlerStick(handler, &shaper, 1, 0, 1.0f / 60.0f, &magnitude, &direction);
    EXPECT_EQ(magnitude, 1.0f) << "outside live play the stick is the user's";
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    Mvs_ShapeBallHandlerStick(handler, &shaper, 1, 0, 1.0f / 60.0f, &magnitude, &direction);
    EXPECT_FLOAT_EQ(magnitude, 0.75f) << "never capped below 0.75";
    magnitude = 1.0f;
    direction = 16384;  // driving past him
    Mvs_ShapeBallHandlerStick(handler, &shaper, 1, 0, 1.0f / 60.0f, &magnitude, &direction);
    EXPECT_FLOAT_EQ(magnitude, 1.0f);
    defender->direction = 0;  // turned away: no cap
    magnitude = 1.0f;
    direction = 0;
    Mvs_ShapeBallHandlerStick(handler, &shaper, 1, 0, 1.0f / 60.0f, &magnitude, &direction);
    EXPECT_FLOAT_EQ(magnitude, 1.0f);
    GameType_DestroyCurrent();
}

}  // namespace
