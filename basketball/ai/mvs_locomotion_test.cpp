#include "basketball/ai/mvs_locomotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_motion_queries.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"

namespace {

constexpr uint32_t Bit(int32_t mode) { return 1u << mode; }

TEST(Locomotion, ASwitchIsHeldBackUntilTheRequestHasDisagreedLongEnough) {
    MVS_MOTION_RECORD record{};
    record.current.mode = MVS_MODE_DIRECTIONAL;
    record.target.mode = MVS_MODE_CUT;
    EXPECT_FLOAT_EQ(Mvs_Motion_MinimumTime(MVS_MODE_DIRECTIONAL, MVS_MODE_CUT), 10.0f / 60.0f);
    record.mismatchTime = 9.0f / 60.0f;
    EXPECT_EQ(Mvs_Motion_HoldBack(&record, 0xe0u | 0x4u), 0x4u) << "the change bits go";
    EXPECT_NE(record.target.flags & MVS_MOTION_FLAG_HELD_BACK, 0u);
    record.target.flags = 0;
    record.mismatchTime = 10.0f / 60.0f;
    EXPECT_EQ(Mvs_Motion_HoldBack(&record, 0xe0u), 0xe0u);
    EXPECT_EQ(record.target.flags & MVS_MOTION_FLAG_HELD_BACK, 0u);
    record.mismatchTime = 0.0f;
    EXPECT_EQ(Mvs_Motion_HoldBack(&record, 0xe0u | MVS_DECIDE_LOCKED), 0xe0u | MVS_DECIDE_LOCKED)
        << "a locked decision is never held back";
}

TEST(Locomotion, TheMinimumTimesAreSixtiethsOfASecond) {
    EXPECT_EQ(Mvs_Motion_MinimumTime(MVS_MODE_STAND, MVS_MODE_TURN), 0.0f);
    EXPECT_FLOAT_EQ(Mvs_Motion_MinimumTime(MVS_MODE_FORWARD, MVS_MODE_STAND), 6.0f / 60.0f);
    EXPECT_FLOAT_EQ(Mvs_Motion_MinimumTime(MVS_MODE_STEP, MVS_MODE_FORWARD), 2.0f / 60.0f);
    for (int32_t to = 0; to < MVS_MODE_COUNT; ++to) {
        EXPECT_EQ(Mvs_Motion_MinimumTime(MVS_MODE_STATE, to), 0.0f);
        EXPECT_EQ(Mvs_Motion_MinimumTime(to, MVS_MODE_STATE), 0.0f);
        EXPECT_LT(Mvs_Motion_MinimumTime(to, MVS_MODE_CUT), 0.4f) << "an animation end is never held back";
    }
}

TEST(Locomotion, FromDirectionalTowardForwardOnlyShiftLaunchAndForwardAreAsked) {
    EXPECT_EQ(Mvs_Motion_ModesAskedFor(MVS_MODE_DIRECTIONAL, MVS_MODE_FORWARD),
              Bit(MVS_MODE_SHIFT) | Bit(MVS_MODE_LAUNCH) | Bit(MVS_MODE_FORWARD));
    EXPECT_EQ(Mvs_Motion_ModesAskedFor(MVS_MODE_FORWARD, MVS_MODE_STAND),
              Bit(MVS_MODE_STOP) | Bit(MVS_MODE_TURN) | Bit(MVS_MODE_STAND));
}

TEST(Locomotion, TurnClassesFollowTheThresholds) {
    const int32_t directional[4] = {0, 8192, 21845, 27307};
    EXPECT_EQ(Mvs_Motion_GetTurnClass(8192, directional), 576);
    EXPECT_EQ(Mvs_Motion_GetTurnClass(-8192, directional), 640);
    EXPECT_EQ(Mvs_Motion_GetTurnClass(8191, directional), 0);
    EXPECT_EQ(Mvs_Motion_GetTurnClass(30000, directional), 2048 + 64);
}

TEST(Locomotion, ShiftClassesFollowTheFacingChangeInItsQuarter) {
    EXPECT_EQ(Mvs_Motion_GetShiftClass(0, MVS_MODE_FORWARD, 12000), 0x80000u) << "toward a run";
    EXPECT_EQ(Mvs_Motion_GetShiftClass(0, MVS_MODE_DIRECTIONAL, 5000), 0x40000u) << "a small facing change";
    EXPECT_EQ(Mvs_Motion_GetShiftClass(0, MVS_MODE_DIRECTIONAL, 12000), 0x40200u | 64u);
    EXPECT_EQ(Mvs_Motion_GetShiftClass(0, MVS_MODE_DIRECTIONAL, 25000), 0x40800u | 64u);
    EXPECT_EQ(Mvs_Motion_GetShiftClass(0, MVS_MODE_DIRECTIONAL, -12000), 0x40200u | 128u);
    // A quarter-turn shift measures the facing change from its own quarter.
    EXPECT_EQ(Mvs_Motion_GetShiftClass(16384, MVS_MODE_DIRECTIONAL, -32768 + 5000), 0x40000u);
    EXPECT_EQ(Mvs_Motion_GetShiftClass(16384, MVS_MODE_DIRECTIONAL, 16384), 0x40200u | 64u) << "side of the change";
}

TEST(Locomotion, TransitionalModesNeedTheirBitAndTheirTurn) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    record->desiredTravelDir = 16384;
    record->currentTravelDir = 0;
    for (int32_t mode : {MVS_MODE_INSTEP, MVS_MODE_STEP, MVS_MODE_SHIFT})
        EXPECT_FALSE(Mvs_Motion_GetMode(mode)->TryEnter(player, 0, 0, MVS_MODE_DIRECTIONAL)) << "not allowed: " << mode;
    record->desiredTravelDir = 10922;
    EXPECT_FALSE(Mvs_Motion_GetMode(MVS_MODE_SHIFT)->TryEnter(player, 0, Bit(MVS_MODE_SHIFT), MVS_MODE_DIRECTIONAL))
        << "a change of 60 degrees or less is no shift";
}

TEST(Locomotion, TheStartCarriesTheThrottle) {
    EXPECT_FLOAT_EQ(Mvs_Motion_CarryThrottle(0.1f, 0.0f, true), 0.401f);
    EXPECT_FLOAT_EQ(Mvs_Motion_CarryThrottle(0.95f, 0.0f, false), 1.0f);
    EXPECT_FLOAT_EQ(Mvs_Motion_CarryThrottle(0.5f, 0.3f, false), 0.2f) << "the hold timer caps it";
    EXPECT_FLOAT_EQ(Mvs_Motion_CarryThrottle(0.1f, 0.0f, false), 0.1f);
}

TEST(Locomotion, SpeedCodesTurnRootMotionIntoRates) {
    // Code -2 on a node whose root moves 100 cm in its last thirtieth.
    EXPECT_NEAR(Mvs_Motion_RateFromSpeedCode(-2.0f, (1.0f / 30.0f) / 100.0f), 0.2235f, 1e-4f);
    EXPECT_NEAR(Mvs_Motion_RateFromSpeedCode(-3.0f, 0.01f), 5.80644f, 1e-4f);
    EXPECT_NEAR(Mvs_Motion_RateFromSpeedCode(-300.0f, 0.002f), 0.6f, 1e-6f) << "a speed in cm/s";
    EXPECT_EQ(Mvs_Motion_RateFromSpeedCode(1.25f, 0.5f), 1.25f) << "a positive code is the rate";
    EXPECT_EQ(Mvs_Motion_RateFromSpeedCode(-2.0f, 100.0f), 1000.0f) << "capped";
}

TEST(Locomotion, BlendTimesAreCappedByGameStateAndClipLength) {
    for (int32_t state : {8, 12, 17, 18}) EXPECT_FLOAT_EQ(Mvs_Motion_CapBlendTime(0.5f, 2.0f, state), 0.3f) << state;
    EXPECT_FLOAT_EQ(Mvs_Motion_CapBlendTime(0.5f, 2.0f, 10), 0.5f);
    EXPECT_FLOAT_EQ(Mvs_Motion_CapBlendTime(0.5f, 0.4f, 10), 0.2f);
    EXPECT_EQ(Mvs_Motion_CapBlendTime(-1.0f, 0.4f, 8), -1.0f);
    EXPECT_EQ(Mvs_Motion_CapBlendTime(0.0f, 0.4f, 8), 0.0f);
}

TEST(Locomotion, DestinationCorrectionsAreCappedAndNeverNonFinite) {
    const KZVECTOR4 capped = Mvs_Motion_CapCorrection(Vec(300.0f, 0, 400.0f), 0.5f);
    EXPECT_NEAR(std::sqrt(capped.x * capped.x + capped.z * capped.z), 76.2f, 1e-3f);
    EXPECT_NEAR(capped.x / capped.z, 0.75f, 1e-5f) << "the direction is kept";
    const KZVECTOR4 small = Mvs_Motion_CapCorrection(Vec(1.0f, 0, 0), 0.5f);
    EXPECT_EQ(small.x, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const KZVECTOR4 dropped = Mvs_Motion_CapCorrection(Vec(nan, 0, 1.0f), 1.0f / 60.0f);
    EXPECT_EQ(dropped.x, 0.0f);
    EXPECT_EQ(dropped.z, 0.0f);
}

TEST(Locomotion, SelectionsCompareByNodeCandidateAndMode) {
    MVS_MOTION_SELECTION a{}, b{};
    EXPECT_EQ(Mvs_Motion_CompareSelections(&a, &b), 0u);
    b.mode = MVS_MODE_FORWARD;
    EXPECT_EQ(Mvs_Motion_CompareSelections(&a, &b), 0x80u);
}

TEST(LocomotionRequests, TurnRequestsEncodeTheirTypeAndSide) {
    EXPECT_EQ(Mvs_Motion_TurnRequestValue(12, 2), 0x8022u);
    EXPECT_EQ(Mvs_Motion_TurnRequestValue(23, 3), 0x1042u);
    EXPECT_EQ(Mvs_Motion_TurnRequestValue(14, 2), 0x4088u) << "a mirrored type takes the other side";
    EXPECT_EQ(Mvs_Motion_TurnRequestValue(12, 7), 0u) << "an unknown kind asks nothing";
}

TEST(LocomotionRequests, RequestsNeedTheLocomotionState) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    EXPECT_FALSE(Mvs_Motion_SetRequest(player, 12, 2)) << "the null state takes no locomotion request";
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    ASSERT_TRUE(Mvs_Motion_SetRequest(player, 12, 2));
    EXPECT_EQ(Mvs_GetMotionRecord(player)->moveFlags & 0xffffu, 0x8022u);
    EXPECT_FALSE(Mvs_Motion_SetRequest(player, 3, 0)) << "type 3 is no request";
}

TEST(LocomotionRequests, ANearPointNeedsNoMoveUnlessForced) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    const KZVECTOR4 near = player->position + Vec(0, 0, 50.0f);
    EXPECT_FALSE(Mvs_Motion_NeedsMoveTo(player, near, 0, 100.0f));
    EXPECT_TRUE(Mvs_Motion_NeedsMoveTo(player, near, 1, 100.0f));
    EXPECT_FALSE(Mvs_Motion_NeedsMoveTo(player, player->position + Vec(0, 0, 40.0f), 1, 100.0f)) << "within 45.72 cm";
    ASSERT_TRUE(Mvs_Motion_MoveTo(player, player->position + Vec(0, 0, 1000.0f), 0, 0));
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    EXPECT_EQ(record->current.flags & 0x70u, MVS_MOTION_FLAG_DEST_SET);
    EXPECT_FALSE(Mvs_Motion_NeedsMoveTo(player, player->position + Vec(50.0f, 0, 1000.0f), 0, 100.0f))
        << "within 60.96 cm of the kept destination";
    EXPECT_TRUE(Mvs_Motion_NeedsMoveTo(player, player->position + Vec(70.0f, 0, 1000.0f), 0, 100.0f));
    Mvs_Motion_ClearDestination(player, 1);
    EXPECT_EQ(record->current.flags & 0x70u, 0u);
}

}  // namespace
