#include "basketball/ai/mvs_multihuddle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/multi_anim_test_helpers.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/ai/anm_test_records.h"
#include "common/ai/anm_writer.h"

namespace {

HUDDLE_GROUP HuddleTestGroup(ANM_MULTI_ANIMATION* animation, float x_offset, float z_offset, int32_t angle_offset) {
    HUDDLE_GROUP group;
    group.animation_name = 0x4321u;
    group.multi_animation = animation;
    group.x_offset = x_offset;
    group.z_offset = z_offset;
    group.angle_offset = angle_offset;
    group.participants[0] = {MULTI_ACTOR_ROLE_HEAD_COACH, 0};
    group.participants[1] = {1, 0};
    return group;
}

TEST(HuddlePlacement, AMirroredSpotReflectsZOffsetsAnglesAndPartsButNeverX) {
    MULTI_ANIM_TEST_ITEM animation = MultiAnimTest_Build({{0, 0, 0}, {40, 100, 8192}});
    ASSERT_NE(animation.Get(), nullptr);
    HUDDLE_GROUP group = HuddleTestGroup(animation.Get(), 30.0f, 50.0f, 0);
    const KZVECTOR4 spot{500, 0, -900, 1};
    const struct {
        int32_t mirrored;
        float coach_z, player_x, player_z;
        int32_t player_facing;
    } cases[] = {{0, -850, 510, -750, 8192}, {1, -950, 430, -850, 65536 - 8192}};
    for (const auto& c : cases) {
        HUDDLE_PLACEMENT coach, player;
        ASSERT_EQ(Huddle_PlaceParticipant(&group, 0, spot, 0, c.mirrored, &coach), 1);
        ASSERT_EQ(Huddle_PlaceParticipant(&group, 1, spot, 0, c.mirrored, &player), 1);
        EXPECT_NEAR(coach.point.x, 470.0f, 0.01f) << "the x offset is never mirrored";
        EXPECT_NEAR(coach.point.z, c.coach_z, 0.01f);
        EXPECT_NEAR(player.point.x, c.player_x, 0.01f);
        EXPECT_NEAR(player.point.z, c.player_z, 0.01f);
        EXPECT_EQ(player.facing, c.player_facing);
    }
    HUDDLE_GROUP turned = HuddleTestGroup(animation.Get(), 0.0f, 0.0f, 4096);
    HUDDLE_PLACEMENT plain, mirrored;
    ASSERT_EQ(Huddle_PlaceParticipant(&turned, 0, spot, -16384, 0, &plain), 1);
    ASSERT_EQ(Huddle_PlaceParticipant(&turned, 0, spot, -16384, 1, &mirrored), 1);
    EXPECT_EQ(plain.facing, (-16384 + 4096) & 0xffff);
    EXPECT_EQ(mirrored.facing, (-16384 - 4096) & 0xffff);
    HUDDLE_PLACEMENT none;
    EXPECT_EQ(Huddle_PlaceParticipant(&group, 2, spot, 0, 0, &none), 0);
}

// Both teams with their head coaches, in a time-out.
class HuddleTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    HuddleTest()
        : home_coach(AI_KIND_COACH, nullptr, world), away_coach(AI_KIND_COACH, nullptr, world) {
        SequenceServices_Reset();
        Timeout_ResetState();
        Huddle_ResetModule();
        home_coach.SetTeam(AI_GetTeam(0));
        away_coach.SetTeam(AI_GetTeam(1));
        GameType_SetGameState(17);
    }
    ~HuddleTest() override {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
            Bhv_ClearTopLock(actor);
            Bhv_PopBehaviour(actor);
        }
        if (ball.owner) ball.DetachPropFromActor();
        Huddle_ResetModule();
        Timeout_ResetState();
        SequenceServices_Reset();
    }
    AI_QBL_ACTOR home_coach;
    AI_QBL_ACTOR away_coach;
};

TEST_F(HuddleTest, ATimeOutHuddlesBothTeamsAroundTheirCoachesAndTheBreakReleasesThem) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    ball.AttachPropToActor(players[0][0]);
    Huddle_StartTimeout();
    EXPECT_EQ(Huddle_GetCurrentKind(), HUDDLE_KIND_HUDDLE);
    for (AI_QBL_ACTOR* actor : {static_cast<AI_QBL_ACTOR*>(players[0][2]), static_cast<AI_QBL_ACTOR*>(players[1][4]),
                                &home_coach, &away_coach}) {
        EXPECT_TRUE(Mvs_IsInMultiHuddleState(actor));
        EXPECT_TRUE(Bhv_IsTopDoNothing(actor));
    }
    EXPECT_LT(home_coach.position.z, 0.0f) << "home huddles on its own half";
    EXPECT_GT(away_coach.position.z, 0.0f);
    EXPECT_EQ(ball.owner, nullptr) << "the ball is parked";
    EXPECT_FLOAT_EQ(ball.body.position.y, 11.92548f);

    GameFlow_SetTimeoutPending(1, 1);
    EXPECT_EQ(Huddle_Break(), 0) << "refused while a time-out is pending";
    Huddle_SetBreakPending();
    Huddle_TryBreak();
    EXPECT_EQ(Huddle_GetCurrentKind(), HUDDLE_KIND_HUDDLE);
    GameFlow_SetTimeoutPending(1, 0);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    Huddle_TryBreak();
    EXPECT_EQ(Huddle_GetCurrentKind(), HUDDLE_KIND_BREAK);
    ASSERT_EQ(Huddle_IsEndPending(), 1);
    Mvs_GetCurrentState(players[0][1])->AnimOver(nullptr, -1);
    EXPECT_EQ(Huddle_IsEndPending(), 0);
    for (AI_PLAYER* player : players[1]) EXPECT_FALSE(Mvs_IsInMultiHuddleState(player));
    EXPECT_FALSE(Bhv_IsTopDoNothing(players[1][2]));
}

TEST_F(HuddleTest, TheModuleGathersOnARequestAndForgetsTheKindOnceEveryoneLeft) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_GetGameClock()->time = 1.0;
    Huddle_Request(1);
    Huddle_UpdateModule();
    EXPECT_EQ(Huddle_GetCurrentKind(), HUDDLE_KIND_GATHER);
    EXPECT_EQ(Huddle_GetRequest(), 0);
    GameType_SetGameState(GAME_STATE_LIVE);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (Mvs_IsInMultiHuddleState(actor))
            Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
    AI_GetGameClock()->time = 2.0;
    Huddle_UpdateModule();
    EXPECT_EQ(Huddle_GetCurrentKind(), HUDDLE_KIND_NONE);
    AI_GetGameClock()->time = 0.0;
}

TEST(HuddleContent, EveryHuddleAnimationIsAGameClipWithItsCast) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    HUDDLE_DESCRIPTOR* descriptors[8];
    const int32_t count = Huddle_GetCatalogue(descriptors, 8);
    EXPECT_EQ(count, 3);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(descriptors[i]->kind, i + 1);
        for (HUDDLE_GROUP* group = descriptors[i]->groups; group->animation_name; ++group) {
            const ANM_MULTI_ANIMATION* multi = MultiAnimUtil_FindAnimationByName(group->animation_name);
            ASSERT_NE(multi, nullptr) << std::hex << group->animation_name;
            EXPECT_EQ(multi->participant_count, 6u);
        }
    }
}

}  // namespace
