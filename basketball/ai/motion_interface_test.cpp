#include "basketball/ai/motion_interface.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/frame_services.h"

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
    EXPECT_EQ(Motion_Restrict(0x20000001ull, 0xfff20a00001ull), 0ull);  // only the class bit survives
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

TEST(MotionInterface, WithoutTuneDataTheTuneSlotsAnswerZero) {
    AI_TEST_SCENE scene(1);
    for (int32_t kind = 0; kind < 3; ++kind) {
        MOTION_ACTOR_INTERFACE* face = Motion_GetInterfaceOfKind(kind);
        EXPECT_EQ(face->HasTuneFlag(scene.players[0], 3), 0);
        EXPECT_EQ(face->HasTuneFlagB(scene.players[0], 3), 0);
        EXPECT_EQ(face->GetHandTargetWeight(scene.players[0]), 0.0f);
    }
}

}  // namespace
