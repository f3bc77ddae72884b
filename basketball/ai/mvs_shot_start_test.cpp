#include "basketball/ai/mvs_shot_start.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_calltrace.h"

namespace {

SHOT_CLASSIFY_FACTS ShotFactsAt(float distance, int32_t selector) {
    SHOT_CLASSIFY_FACTS facts;
    facts.distance_squared = distance * distance;
    facts.team_basket_distance_squared = distance * distance;
    facts.selector = selector;
    return facts;
}

TEST(ShotClassify, TheLastSecondsMakeAHeaveOnlyInsideThirtyFiveFeet) {
    SHOT_CLASSIFY_FACTS near = ShotFactsAt(400.0f, 26);
    near.possession_left = 0.8f;
    EXPECT_NE(Shot_ClassifyJumpShotFlags(near) & SHOT_CLASS_HEAVE, 0u);
    SHOT_CLASSIFY_FACTS far = ShotFactsAt(1100.0f, 26);
    far.possession_left = 0.8f;
    const uint32_t far_flags = Shot_ClassifyJumpShotFlags(far);
    EXPECT_EQ(far_flags & SHOT_CLASS_HEAVE, 0u);
    EXPECT_NE(far_flags & SHOT_CLASS_BEYOND_35_FEET, 0u);
    // With time left, or in game state 22, no heave.
    near.possession_left = 0.9f;
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(near) & SHOT_CLASS_HEAVE, 0u);
    near.possession_left = 0.8f;
    near.game_state = 22;
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(near) & SHOT_CLASS_HEAVE, 0u);
    SHOT_CLASSIFY_FACTS sixty = ShotFactsAt(1900.0f, 27);
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(sixty) & 0x63u, SHOT_CLASS_BEYOND_60_FEET);
}

TEST(ShotClassify, ACatchAndShootFacingTheBasketIsAFarJumper) {
    SHOT_CLASSIFY_FACTS facing = ShotFactsAt(305.0f, 27);
    EXPECT_NE(Shot_ClassifyJumpShotFlags(facing) & SHOT_CLASS_FAR_JUMPER, 0u);
    SHOT_CLASSIFY_FACTS away = facing;
    away.facing_away = true;
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(away) & SHOT_CLASS_FAR_JUMPER, 0u);
    SHOT_CLASSIFY_FACTS close = ShotFactsAt(300.0f, 27);
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(close) & SHOT_CLASS_FAR_JUMPER, 0u);
    // Standing or moving, fade request, shootout.
    EXPECT_NE(Shot_ClassifyJumpShotFlags(facing) & SHOT_CLASS_STANDING, 0u);
    SHOT_CLASSIFY_FACTS moving = facing;
    moving.has_move_request = true;
    EXPECT_NE(Shot_ClassifyJumpShotFlags(moving) & SHOT_CLASS_MOVE, 0u);
    EXPECT_NE(Shot_ClassifyJumpShotFlags(ShotFactsAt(300.0f, 25)) & SHOT_CLASS_FADE, 0u);
    SHOT_CLASSIFY_FACTS shootout = facing;
    shootout.shootout = true;
    EXPECT_EQ(Shot_ClassifyJumpShotFlags(shootout), SHOT_CLASS_STANDING);
}

TEST(ShotGather, OnlyATurnBeyondFiftyDegreesGathers) {
    EXPECT_FALSE(Shot_IsGatherTurnWanted(8192));  // 45 degrees
    EXPECT_FALSE(Shot_IsGatherTurnWanted(-9101));
    EXPECT_TRUE(Shot_IsGatherTurnWanted(9102));
    EXPECT_TRUE(Shot_IsGatherTurnWanted(-12000));
    const struct {
        uint64_t hand_bits;
        bool near_line, left_handed;
        int32_t turn, side;
    } cases[] = {{1ull << 22, false, false, 0, 2}, {1ull << 23, true, true, 0, 3}, {0, true, false, 0, 3},
                 {0, true, true, 0, 2},         {0, false, false, 5462, 1}, {0, false, false, 5463, 3},
                 {0, false, false, -6000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Shot_GetGatherSide(c.hand_bits, c.near_line, c.left_handed, c.turn), c.side) << c.turn;
}

TEST(ShotGather, AFortyFiveDegreeGatherIsRefusedAndNothingChanges) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* shooter = scene.players[0];
    shooter->position = {0, 0, 0, 1};
    // The attacked basket lies along +z (heading 0): facing 45 degrees off.
    Mvs_SetActorDirection(shooter, 8192);
    MVS_STATE* before = Mvs_GetCurrentState(shooter);
    AiTrace_Clear();
    EXPECT_EQ(MVS_StartShotGather(shooter), 0);
    EXPECT_EQ(Mvs_GetCurrentState(shooter), before);
    EXPECT_EQ(AiTrace_GetCount(), 0);  // refused before any gather search
    // At 66 degrees the gather is wanted (and finds no authored entry).
    Mvs_SetActorDirection(shooter, 12000);
    EXPECT_EQ(MVS_StartShotGather(shooter), 0);
    ASSERT_EQ(AiTrace_GetCount(), 1);
    EXPECT_EQ(std::string(AiTrace_GetEntry(0)->name), "MVS_StartShotGather: no gather entry");
}

TEST(ShotPumpFake, TheReleaseUnderTwoFramesAwayFreezesTheAnimation) {
    const float frame = 1.0f / 60.0f;
    EXPECT_EQ(PumpFake_GetAnimatorRate(1.5f * frame, frame), 0.0f);
    EXPECT_EQ(PumpFake_GetAnimatorRate(2.0f * frame, frame), 0.8f);
    EXPECT_EQ(PumpFake_GetAnimatorRate(0.5f, frame), 0.8f);
}

TEST(ShotCloseRequest, DistanceAndSprintPickTheRequest) {
    const struct {
        float distance;
        int32_t request;
        bool sprinting;
        int32_t expected;
    } cases[] = {{100.0f, 26, false, 28}, {152.4f, 24, false, 28}, {200.0f, 24, false, 24},
                 {430.0f, 26, false, 27}, {300.0f, 26, true, 32},  {300.0f, 26, false, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Shot_GetCloseShotRequest(c.distance, c.request, c.sprinting), c.expected) << c.distance;
}

TEST(ShotCloseRequest, AShotAtOneMetreBecomesRequestTwentyEightAtOnce) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* shooter = scene.players[0];
    KZVECTOR4 basket = AI_GetBasketPosition(AI_GetActorAttackDirection(shooter));
    shooter->position = {basket.x, 0.0f, basket.z - 100.0f, 1.0f};
    AiTrace_Clear();
    MVS_ChooseCloseShot(shooter, 26);
    // Handed to the motion update at once, which made the request's state.
    bool restarted = false;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (std::string(entry->name) == "Mvs_RestartWithRequest") {
            restarted = true;
            EXPECT_EQ(entry->first, 28.0f);
            EXPECT_EQ(entry->second, 0.0f);
        }
    }
    EXPECT_TRUE(restarted);
    EXPECT_NE(Mvs_GetCurrentState(shooter), nullptr);
}

TEST(ShotSelectFamilies, RequestsMapToFamiliesAndMirrorSwapsSides) {
    EXPECT_EQ(ShotSelect_GetFamilyMask(28, 0), 1u);
    EXPECT_EQ(ShotSelect_GetFamilyMask(28, 1), 8192u);
    EXPECT_EQ(ShotSelect_GetFamilyMask(34, 0), 0x70000u);
    EXPECT_EQ(ShotSelect_GetFamilyMask(55, 0), 0x1000u);
    EXPECT_EQ(ShotSelect_GetFamilyMask(41, 0), 0u);
    // 0x2 <-> 0x4, 0x10 <-> 0x20, 0x40 <-> 0x80, 0x800 <-> 0x1000.
    EXPECT_EQ(ShotSelect_MirrorFamilyMask(0x2u), 0x4u);
    EXPECT_EQ(ShotSelect_MirrorFamilyMask(0x4u), 0x2u);
    EXPECT_EQ(ShotSelect_MirrorFamilyMask(0x10u | 0x80u), 0x20u | 0x40u);
    EXPECT_EQ(ShotSelect_MirrorFamilyMask(0x800u), 0x1000u);
    EXPECT_EQ(ShotSelect_MirrorFamilyMask(0x1u | 0x8000u), 0x1u | 0x8000u);
    // Left and right: 0x400 <-> 0x800, 0x100 <-> 0x200, 0x80000 <-> 0x100000.
    EXPECT_EQ(ShotSelect_MirrorFlags(0x400u), 0x800u);
    EXPECT_EQ(ShotSelect_MirrorFlags(0x800u), 0x400u);
    EXPECT_EQ(ShotSelect_MirrorFlags(0x100u), 0x200u);
    EXPECT_EQ(ShotSelect_MirrorFlags(0x80000u), 0x100000u);
    EXPECT_EQ(ShotSelect_MirrorFlags(0x1000u | 0x10u), 0x1000u | 0x10u);
}

}  // namespace
