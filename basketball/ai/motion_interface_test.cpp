#include "basketball/ai/motion_interface.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_clock.h"

namespace {

TEST(MotionInterface, OctantWrapsAroundTheFacing) {
    struct CASE {
        int32_t difference;
        uint64_t expected;
    } cases[] = {
        {0, 0x1000000000ull},      {32768, 0x4000000000ull},  // a ball right behind
        {-4096, 0x1000000000ull},  {-4097, 0x9000000000ull},  // the edge of the front octant
        {4095, 0x1000000000ull},   {4096, 0x3000000000ull},   {16384, 0x2000000000ull},
        {-16384, 0x8000000000ull}, {-24576, 0xc000000000ull},
    };
    for (const CASE& c : cases) {
        for (uint32_t facing : {0u, 20000u, 65000u}) {
            EXPECT_EQ(Motion_GetOctantClass(facing + static_cast<uint32_t>(c.difference), facing), c.expected)
                << c.difference << " facing " << facing;
        }
    }
}

TEST(MotionInterface, NodeRateSlowsOnlyForFastTurns) {
    EXPECT_FLOAT_EQ(Motion_GetTurnRateFactor(272), 1.0f);
    EXPECT_FLOAT_EQ(Motion_GetTurnRateFactor(-100), 1.0f);
    EXPECT_FLOAT_EQ(Motion_GetTurnRateFactor(1365), 0.85f);
    EXPECT_FLOAT_EQ(Motion_GetTurnRateFactor(-4000), 0.85f);
    EXPECT_NEAR(Motion_GetTurnRateFactor(819), 0.925f, 1e-4f);
}

TEST(MotionInterface, RestrictKeepsOnlyClassOneMasksWithAMeaningfulBit) {
    EXPECT_EQ(Motion_Restrict(0x20000001ull, 0xfff00200001ull), 0ull);  // only the class bit survives
    EXPECT_EQ(Motion_Restrict(0x200001ull, 0xfff20a00001ull), 0x200001ull);
    EXPECT_EQ(Motion_Restrict(0x200002ull, 0xfff20a00003ull), 0ull);  // class 2
}

TEST(MotionInterface, EachActorKindGetsItsInterfaceAndABenchedPlayerTheBenchOne) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* player = scene.players[0];
    EXPECT_TRUE(AI_GetMotionInterface(player)->IsKindOf(MOTION_PLAYER_INTERFACE::ClassId));

    player->kind = AI_KIND_BENCH_PLAYER;
    player->LeaveGroup();
    player->JoinGroup(0);
    MOTION_ACTOR_INTERFACE* bench = AI_GetMotionInterface(player);
    EXPECT_TRUE(bench->IsKindOf(MOTION_BENCH_INTERFACE::ClassId));
    EXPECT_TRUE(bench->IsKindOf(MOTION_ACTOR_INTERFACE::ClassId));
    EXPECT_FALSE(bench->IsKindOf(MOTION_PLAYER_INTERFACE::ClassId));
    // The bench still tires the gait, but its model class is the bench's.
    player->energy = 0.04f;
    EXPECT_EQ(bench->GetGaitClass(player, 0), 32ull);
    player->energy = 1.0f;
    EXPECT_EQ(bench->GetGaitClass(player, 0), 16ull);
    EXPECT_EQ(bench->GetModelClass(player, nullptr), 0x2118880031ull);
    EXPECT_EQ(AI_GetMotionInterface(nullptr), Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC));
    EXPECT_EQ(Motion_GetInterfaceOfKind(7), Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC));
}

TEST(MotionInterface, GenericModelClassCombinesBallAndActorKind) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MOTION_ACTOR_INTERFACE* generic = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    EXPECT_EQ(generic->GetModelClass(player, nullptr), 0x118880030ull | 0x3000000000ull);
    player->kind = AI_KIND_OFFICIAL;
    EXPECT_EQ(generic->GetModelClass(player, nullptr), 0x118880030ull | 0x1000000002ull);
    player->kind = AI_KIND_BALLBOY;  // without a ball the ball boy walks like the crew
    EXPECT_EQ(generic->GetModelClass(player, nullptr), 0x118880030ull | 0x12210441ull);
    player->kind = AI_KIND_COURT_PLAYER;
}

TEST(MotionInterface, PlayerControlAndExcludedClasses) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MOTION_ACTOR_INTERFACE* face = AI_GetMotionInterface(player);
    EXPECT_EQ(face->GetControlClass(player), 0x10020000000ull);
    player->controller->slot = 0;
    EXPECT_EQ(face->GetControlClass(player), 0x10010000000ull);
    player->controller->aiOverride = 1;
    EXPECT_EQ(face->GetControlClass(player), 0x10020000000ull);

    uint64_t out = 0;
    const uint64_t given = 0x100000000000ull;  // asks for bit 44 only
    Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC)->CompleteExcludedClasses(player, &out, &given, 1);
    EXPECT_EQ(out, 0xfc0ull | 0x600000000000ull);
    out = 0;
    face->CompleteExcludedClasses(player, &out, &given, 0);
    EXPECT_EQ(out, 0xfc0ull | 0x80000000ull | 0x1000ull);  // asked for one group bit, not forced

    player->controller->actionBits = CON_ACTION_FAST;
    EXPECT_EQ(face->GetSprintLevel(player), 1);
    EXPECT_EQ(Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC)->GetSprintLevel(player), 2);
}

TEST(MotionInterface, ReactionQueriesPreferAndForbidByTheRequiredMask) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MOTION_ACTOR_INTERFACE* generic = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    MOTION_ACTOR_INTERFACE* face = AI_GetMotionInterface(player);
    EXPECT_EQ(generic->GetReactionPreferred(player, 0x100000c1ull | 0x4000), 0x100000c0ull);
    EXPECT_EQ(generic->GetReactionPreferred(player, 0x100000c2ull), 0ull) << "class 2";
    EXPECT_EQ(face->GetReactionPreferred(player, 0x7000100000c1ull), 0x100000c0ull);
    EXPECT_EQ(face->GetReactionPreferred(player, 0x7000102000c1ull | 0x200000), 0x7000100000c0ull);
    // A request with a reaction class forbids the other reaction classes only.
    const uint64_t reaction = 0x100000001ull;
    EXPECT_EQ(generic->GetReactionForbidden(player, &reaction), 0x23f00000ull);
    const uint64_t plain = 0x41ull;
    EXPECT_EQ(generic->GetReactionForbidden(player, &plain), 0xfff23f00000ull);
    EXPECT_EQ(face->GetReactionForbidden(player, &plain), (0x23f00801ull | 0xfff00000001ull) & ~0x41ull & ~1ull);
    EXPECT_EQ(face->GetReactionForbidden(player, &reaction), (0x23f00801ull & ~0x400001ull) & ~reaction & ~1ull);
    player->controller->slot = 0;
    EXPECT_EQ(face->GetReactionForbidden(player, &reaction), (0x33f00801ull & ~0x400001ull) & ~reaction & ~1ull);
}

TEST(MotionInterface, WithoutTuneDataTheTuneSlotsAnswerZero) {
    AI_TEST_SCENE scene(1);
    for (int32_t kind = 0; kind < 3; ++kind) {
        MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(kind);
        EXPECT_EQ(face->HasTuneFlag(scene.players[0], 3), 0);
        EXPECT_EQ(face->HasTuneFlagB(scene.players[0], 3), 0);
        EXPECT_EQ(face->GetHandTargetWeight(scene.players[0]), 0.0f);
    }
}

TEST(MotionInterface, IdleClassOpensFiveSecondsAfterTheNextIdleTime) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    ASSERT_NE(record, nullptr);
    MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    AI_CLOCK* clock = AI_GetGameClock();
    ASSERT_NE(clock, nullptr);
    clock->time = 100.0;
    record->nextIdleTime = 96.0f;
    const uint64_t given = 1, empty = 0;
    EXPECT_EQ(face->GetIdleClass(player, &given, &empty), 0ull) << "4 s after";
    clock->time = 101.5;
    EXPECT_EQ(face->GetIdleClass(player, &given, &empty), 0x1c0ff8f1ull);
    // Something asked before 4 s: every idle class but the long ones (bit 5).
    clock->time = 99.0;
    const uint64_t asked = 0x100;
    EXPECT_EQ(face->GetIdleClass(player, &given, &asked), (0x100ull | 0x1c000801ull | 0x1c0ff8f1ull) & ~0x20ull);
    record->current.flags |= 1u << 13;  // the idle timer runs
    EXPECT_EQ(face->GetIdleClass(player, &given, &asked), 0x100ull | 0x1c000801ull | 0x1c0ff8f1ull);
    // A class-0 mask with a stance bit answers the request as it is.
    const uint64_t stance = 0x40;
    EXPECT_EQ(face->GetIdleClass(player, &stance, &empty), 0ull);

    record->moveFlags = 0x100000;
    face->ExpireMoveFlags(player);
    EXPECT_EQ(record->moveFlags, 0x100000ull) << "3 s after";
    clock->time = 101.0;
    face->ExpireMoveFlags(player);
    EXPECT_EQ(record->moveFlags, 0ull);
}

TEST(MotionInterface, SteeredFacingTurnsFifteenDegreesACallUnlessLatched) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    ASSERT_NE(record, nullptr);
    int32_t facing = 0;
    int32_t calls = 0;
    while (static_cast<uint16_t>(facing) != 16384 && calls < 10) {
        facing = Motion_LimitTurn(player, 16384, facing, 0);
        ++calls;
    }
    EXPECT_EQ(calls, 6) << "90 degrees in steps of 2731";
    // Latched to the positive side: a wanted facing on the other side holds.
    record->moveFlags = 0x800000;
    EXPECT_EQ(Motion_LimitTurn(player, -8000, 1000, 0), 1000);
    EXPECT_EQ(Motion_LimitTurn(player, 9000, 1000, 0), 9000);
    EXPECT_EQ(Motion_LimitTurn(player, -8000, 1000, 1), -8000);
    // Noting a change latches its side; a small one clears the latch.
    record->altFacingDir = 0;
    Motion_NoteFacingChange(player, -600);
    EXPECT_EQ(record->moveFlags & 0xc00000, 0x400000ull);
    Motion_NoteFacingChange(player, -100);
    EXPECT_EQ(record->moveFlags & 0xc00000, 0ull);
    EXPECT_EQ(record->altFacingDir, -100);
}

TEST(MotionInterface, QuantisedSpeedFollowsTheMotionLevel) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    ASSERT_NE(data, nullptr);
    data->motion_level = 1;
    EXPECT_FLOAT_EQ(Motion_QuantiseSpeed(player, 0.9f), 0.39900002f);
    EXPECT_EQ(data->motion_level, 1);
    data->motion_level = 3;
    EXPECT_FLOAT_EQ(Motion_QuantiseSpeed(player, 0.2f), 0.5f);
    EXPECT_EQ(data->motion_level, 3);
    // Level 0 passes the measured speed through: the level it implies
    // already agrees with the speed.
    data->motion_level = 0;
    EXPECT_FLOAT_EQ(Motion_QuantiseSpeed(player, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(Motion_QuantiseSpeed(player, 0.3f), 0.3f);
    EXPECT_EQ(data->motion_level, 0);
}

TEST(MotionInterface, FacingModesResolveThroughTheActorsInterface) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    ASSERT_NE(record, nullptr);
    MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    Mvs_SetActorDirection(player, 1234);
    player->motion_data->facing_mode = 13;
    player->motion_data->facing_angle = 40000;
    EXPECT_EQ(Motion_ResolveFacing(face, player), 40000);
    EXPECT_EQ(record->facingMode, 13);
    EXPECT_EQ(record->current.flags & 0x380u, 0x300u) << "a facing slot frees the turn-side latch";
    player->motion_data->facing_mode = 4;
    EXPECT_EQ(Motion_ResolveFacing(face, player), static_cast<int32_t>(AI_GetHeadingToBasket(player)));
    player->motion_data->facing_mode = 16;
    EXPECT_EQ(Motion_ResolveFacing(face, player), 1234);
    // The face button turns any mode into the travel facing (3): with the
    // stick pushed and the button held, the stick's direction.
    player->controller->actionBits = CON_ACTION_FACE;
    player->controller->input.stickSpeed = 1.0f;
    player->controller->input.stickDirection = 20000;
    EXPECT_EQ(Motion_ResolveFacing(face, player), 20000);
    EXPECT_EQ(record->facingMode, 3);
    // The default mode of a mascot holds its desired facing (index 11).
    player->controller->actionBits = 0;
    player->motion_data->facing_mode = 0;
    player->kind = AI_KIND_MASCOT;
    record->desiredFacingDir = 777;
    EXPECT_EQ(Motion_ResolveFacing(face, player), 777);
    player->kind = AI_KIND_COURT_PLAYER;
}

TEST(MotionInterface, TriplesFollowTheStickTheRequestAndTheVelocity) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    // Actual: 457.2 cm/s is full speed; the travel follows the velocity.
    data->motion_level = 5;
    player->velocity = KZVECTOR4{457.2f, 0, 0, 0};
    face->ComputeActualMotion(player, 0x1);
    EXPECT_FLOAT_EQ(record->currentSpeed, 1.0f);
    EXPECT_EQ(record->currentTravelDir, 16384);
    // Desired: the stick, or the move request for an AI actor told to take it.
    data->facing_mode = 16;
    player->controller->input.stickSpeed = 0.6f;
    player->controller->input.stickDirection = 8000;
    face->ComputeDesiredMotion(player, 1);
    EXPECT_FLOAT_EQ(record->desiredSpeed, 0.6f);
    EXPECT_EQ(record->desiredTravelDir, 8000);
    record->moveFlags |= 1ull << 32;
    data->desired_speed = 0.3f;
    data->desired_direction = 30000;
    face->ComputeDesiredMotion(player, 1);
    EXPECT_FLOAT_EQ(record->desiredSpeed, 0.3f);
    EXPECT_EQ(record->desiredTravelDir, 30000);
    player->controller->actionBits = CON_ACTION_FACE;
    face->ComputeDesiredMotion(player, 1);
    EXPECT_EQ(record->desiredSpeed, 0.0f) << "facing in place";
    player->controller->actionBits = 0;
    // Steered: the facing turns at most 15 degrees a frame toward the desired one.
    record->desiredFacingDir = 16384;
    record->altFacingDir = 0;
    player->controller->input.stickSpeed = 0.0f;
    face->ComputeSteeredMotion(player, 0);
    EXPECT_EQ(record->altFacingDir, 2731);
    EXPECT_EQ(record->moveFlags & 0xc00000ull, 0x800000ull);
    EXPECT_FLOAT_EQ(record->altSpeed, 0.3f);
    // A user-controlled actor steers at once.
    player->controller->slot = 0;
    face->ComputeSteeredMotion(player, 0);
    EXPECT_EQ(record->altFacingDir, 16384);
}

TEST(MotionInterface, TurnRequestsAndReactionFilters) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(MOTION_INTERFACE_GENERIC);
    KZVECTOR4 point{1, 2, 3, 4};
    const uint64_t all = 0xfff00000001ull;
    record->moveFlags = 0x6;  // bits 1 and 2
    EXPECT_EQ(face->GetTurnRequestClass(player, &all, &point), 0x300000001ull);
    EXPECT_EQ(point.w, 1.0f);
    const uint64_t narrow = 0x100000001ull;
    EXPECT_EQ(face->GetTurnRequestClass(player, &narrow, &point), 0ull);
    record->current.flags = 0x2;  // held
    EXPECT_EQ(face->GetTurnRequestClass(player, &all, &point), 0ull);
    record->current.flags = 0x2 | (1u << 26);
    EXPECT_EQ(face->GetTurnRequestClass(player, &all, &point), 0x300000001ull);
    record->current.flags = MVS_MOTION_FLAG_REQUEST_TYPE25;
    EXPECT_EQ(face->GetTurnRequestClass(player, &all, &point), 0x20000001ull);
    // The reaction filter keeps only what the idle class allows.
    record->current.flags = 0;
    AI_GetGameClock()->time = 100.0;
    record->nextIdleTime = 0.0f;
    const uint64_t given = 1, request = 0x40;
    const uint64_t filtered = face->GetReactionFilter(player, &given, &request);
    EXPECT_EQ(filtered, (0x40ull | 0x11ull) & (face->GetIdleClass(player, &given, &request) | 0xc0ff0c1ull));
    const uint64_t nothing = 0;
    AI_GetGameClock()->time = 1.0;
    record->nextIdleTime = 0.0f;
    EXPECT_EQ(face->GetReactionFilter(player, &given, &nothing), 0ull);
}

}  // namespace
