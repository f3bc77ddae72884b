// The animation package as the build writes it next to the program: its
// records load through the resource handler and play on an actor.
#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_body_ik.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/layup_table.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/mvs_shot_timing.h"
#include "basketball/ai/world_start.h"
#include "basketball/ai/ai_world.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

struct TOKEN_COUNTER : ANIMATION_EVENT_SUBSCRIBER {
    void AnimTokenHit(const ANIMATION_EVENT* event) override {
        if (event->token->type == 115 && event->token->time == 0.5f) ++plants_at_half;
    }
    int plants_at_half = 0;
};

class AnimationContent : public ::testing::Test {
protected:
    AnimationContent() : package_("ANIMCONTENT:"), context_(*package_.Context()), loaded_(package_.Loaded()) {}
    const ANM_ANIMATION* Find(const char* name) { return Anm_FindAnimation(&context_, KZStringCrcConst(name), 1); }

    ANM_TEST_PACKAGE package_;
    KZSTATICCONTEXT& context_;
    const bool loaded_;
};

TEST(AnimationResources, HandlerRegistersItselfAtStartUp) {
    bool listed = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node; node = KZLibrary_NextInitFunction(node))
        if (auto* call = KZ_Cast<KZLIBRARY::INIT_FUNCTION_CALL>(node)) listed |= call->function == &Anm_RegisterResourceHandlers;
    ASSERT_TRUE(listed);
    Anm_RegisterResourceHandlers();
    EXPECT_EQ(KZResource_GetGlobal()->Find(ANM_ANIMATION_TYPE), Anm_GetSingleActorHandler());
    EXPECT_EQ(KZResource_GetGlobal()->Find(ANM_MULTI_ANIMATION_TYPE), Anm_GetMultipleActorHandler());
    EXPECT_EQ(KZResource_GetGlobal()->Find(ANM_POSE_TABLE_TYPE), Anm_GetPoseTableHandler());
    Anm_UnregisterResourceHandlers();
}

TEST_F(AnimationContent, RecordsLoadAndMirrorsShareTheirData) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    EXPECT_GE(context_.CountResources(), 50);
    EXPECT_EQ(Anm_GetSingleActorHandler()->refused, 0);
    const ANM_ANIMATION* left = Find("strafe_left");
    const ANM_ANIMATION* right = Find("strafe_right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Anm_GetData(left), Anm_GetData(right));
    EXPECT_TRUE(Anm_IsMirrored(right));
    ANM_ROOT_SAMPLE a, b;
    Anm_GetRootSample(left, 0.4f, &a);
    Anm_GetRootSample(right, 0.4f, &b);
    EXPECT_GT(a.x, 50.0f);
    EXPECT_FLOAT_EQ(b.x, -a.x);
    EXPECT_EQ(Anm_GetChannelCount(left), AnimSkeleton_GetPlayerSkeleton()->bone_count);
}

TEST_F(AnimationContent, UnknownNamesFallBackToTheNeutralIdle) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    const ANM_ANIMATION* idle = Find("idle_default");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(Anm_FindAnimation(&context_, 0x12345u, 0), idle);
    EXPECT_EQ(Anm_FindAnimation(&context_, 0x12345u, 1), nullptr);
    EXPECT_EQ(Anm_FindAnimation(&context_, ANM_NULL_NAME, 0), nullptr);
}

TEST_F(AnimationContent, JogLoopCarriesTheActorAndFiresItsTokensOnce) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    const ANM_ANIMATION* jog = Find("jog");
    ASSERT_NE(jog, nullptr);
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    AnimActor_PlaceAt(&actor, {0, 0, 0, 1}, 0);
    AnimActor_SetAnimation(&actor, jog, 0.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
        AnimActor_Update(&actor, 1.0f / 60.0f);
        AnimActor_EndFrame(&actor);
    }
    EXPECT_NEAR(actor.position.z, 300.0f, 0.125f);
    EXPECT_NEAR(actor.position.x, 0.0f, 0.125f);
    // The pose stands on the floor: the feet sit low, the head high.
    KZVECTOR4 foot, head;
    Anm_GetBoneRootPosition(&actor.animator->current.pose, &foot, 6, nullptr, -1, actor.body_scales);
    Anm_GetBoneRootPosition(&actor.animator->current.pose, &head, 3, nullptr, -1, actor.body_scales);
    EXPECT_LT(foot.y, 30.0f);
    EXPECT_GT(head.y, 150.0f);

    TOKEN_COUNTER counter;
    ANIMATION_ACTOR stepped;
    stepped.animator->events.AddSubscriber(&counter);
    AnimActor_SetAnimation(&stepped, jog, 0.0f, 1.0f);
    for (int i = 0; i < 5; ++i) {
        AnimActor_Update(&stepped, 0.2f);
        AnimActor_EndFrame(&stepped);
    }
    EXPECT_EQ(counter.plants_at_half, 1);
    stepped.animator->events.RemoveSubscriber(&counter);
}

TEST_F(AnimationContent, TheJogsAverageVelocityIsItsSpeed) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    const ANM_ANIMATION* jog = Find("jog");
    ASSERT_NE(jog, nullptr);
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    AnimActor_SetAnimation(&actor, jog, 0.3f, 2.0f);
    KZVECTOR4 velocity;
    EXPECT_NEAR(AnimActor_GetAnimationVelocity(&actor, &velocity), jog->duration / 2.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, 600.0f, 1.0f) << "twice the rate, twice the speed";
}

TEST_F(AnimationContent, WorldStartPreparesTheLayupTable) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
    LAYUP_TABLE* table = LayupTable_Load();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LayupTable_Get(), table);
    LAYUP_TABLE_ENTRY* entries = nullptr;
    int32_t count = 0;
    LayupTable_GetEntries(table, &entries, &count);
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_NE(entries[i].animation, nullptr) << i;
        EXPECT_TRUE(entries[i].flags & 0x100) << i;
        float take_off = 0.0f, release = 0.0f;
        std::memcpy(&take_off, entries[i].prepared + 4, 4);
        std::memcpy(&release, entries[i].prepared + 8, 4);
        EXPECT_GT(take_off, 0.0f);
        EXPECT_GT(release, take_off);
    }
    EXPECT_EQ(entries[0].animation, Find("layup_left"));
}

TEST_F(AnimationContent, JumpShotCarriesItsTimingTokensAndTheGatherRowsResolve) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    const ANM_ANIMATION* shot = Find("jumpshot");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->duration, 1.2f, 1e-3f);
    EXPECT_NEAR(Anm_GetReleaseTime(shot), 0.35f, 1e-3f);
    EXPECT_NEAR(Anm_GetFirstBallTokenTime(shot), 0.55f, 1e-3f);
    EXPECT_NEAR(Anm_GetLandTimeOrLength(shot), 0.9f, 1e-3f);
    MVS_SHOT_TIMING timing;
    ShotTiming_Init(&timing, 3, shot, nullptr);
    EXPECT_NEAR(timing.ideal_release, 0.35f, 1e-3f);
    ASSERT_EQ(Mvs_LoadShotGatherAnims(&context_), MVS_SHOT_GATHER_ROW_COUNT) << "every gather row resolves";
    const MVS_SHOT_GATHER_ROW* rows = Mvs_GetShotGatherRows();
    EXPECT_EQ(rows[0].total_turn, 0);
    EXPECT_NEAR(rows[1].total_turn, 8192, 2);
    EXPECT_NEAR(rows[2].total_turn, -8192, 2) << "the mirrored row turns the other way";
    Mvs_LoadShotGatherAnims(nullptr);
    EXPECT_EQ(rows[0].animation, nullptr);
}

TEST_F(AnimationContent, TheGameWorldHoldsThePreparedLayupTableWhileItRuns) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 7));
    GameMode_InitSetup();
    GameMode_ApplyStartupDefaults();
    GameType_ResetFacts();
    AI_StartGameWorld(0);
    ASSERT_NE(AI_GetGameWorld(), nullptr);
    LAYUP_TABLE_ENTRY* entries = nullptr;
    int32_t count = 0;
    LayupTable_GetEntries(LayupTable_Get(), &entries, &count);
    EXPECT_EQ(count, 2);
    for (int32_t i = 0; i < count; ++i) EXPECT_TRUE(entries[i].flags & 0x100) << i;
    AI_EndGameWorld();
    EXPECT_EQ(LayupTable_Get(), nullptr);
    GameType_ResetFacts();
    GameMode_InitSetup();
    Roster_Bind(nullptr);
}

}  // namespace
