#include "basketball/ai/bench_reactions.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/bench_react_services.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/mvs_locomotion_content.h"

namespace {

// Team 0's three players stand beside the court on their bench side.
class BenchReactions : public ::testing::Test {
protected:
    BenchReactions() {
        Bench_ResetReactionState();
        Bench_SetReactionLock(0);
        Bench_SetActorBusyAnswer(false);
        for (int32_t i = 0; i < 3; ++i) Home(i)->position = Vec(CourtGeometry_Get()->HalfWidth + 150.0f, 0, 100.0f * i, 1);
    }
    ~BenchReactions() override {
        Bench_ResetReactionState();
        Bench_SetReactionLock(0);
        Bench_SetActorBusyAnswer(false);
    }
    AI_PLAYER* Home(int32_t i) { return scene_.players[2 * i]; }
    static int32_t OneShotCode(AI_QBL_ACTOR* actor) {
        const auto* shot = Bhv_GetTopAs<BHV_BENCHPLAYONESHOT>(actor);
        return shot ? shot->command_code : 0;
    }

    AI_TEST_SCENE scene_{6};
};

TEST_F(BenchReactions, TheTeamLevelFollowsTheWeightsOfTheReactionsStarted) {
    // Event 1 is a big cheer (+2 each): three players sum 6.
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 1, 0), 2);
    EXPECT_EQ(Bench_GetTeamReactionLevel(0), 2);
    EXPECT_EQ(OneShotCode(Home(0)), 164);
    // Event 2 is dejected (-1 each): -3.
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 2, 0), 0);
    const int32_t code = OneShotCode(Home(1));
    EXPECT_TRUE(code == 173 || code == 168) << code;
    // Event 5 starts a reaction that weighs nothing; event 0 none at all.
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 5, 0), 1);
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 0, 0), 1);
    EXPECT_EQ(Bench_GetTeamReactionLevel(1), 1) << "the away team heard nothing";
}

TEST_F(BenchReactions, ALockedBenchOrABusyPlayerDoesNotReact) {
    Bench_SetReactionLock(1);
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 1, 0), 1);
    EXPECT_EQ(OneShotCode(Home(0)), 0);
    Bench_SetReactionLock(0);
    Bench_SetActorBusyAnswer(true);
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 1, 0), 1);
    EXPECT_EQ(OneShotCode(Home(0)), 0);
    AiTrace_Clear();
    Bench_ReactTeam(AI_GetTeam(0), 27, 5);
    EXPECT_EQ(AiTrace_CountNamed("Bench_ReactOther"), 3) << "events 26-29 ignore the busy mark";
}

TEST_F(BenchReactions, APlayerOnTheCourtStartsNothingButHisWeightCounts) {
    for (int32_t i = 0; i < 3; ++i) Home(i)->position = Vec(0, 0, 100.0f * i, 1);
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 1, 0), 2);
    EXPECT_EQ(OneShotCode(Home(0)), 0);
}

TEST_F(BenchReactions, StaggeredStartsTakeConsecutiveEntriesAndWrap) {
    for (int32_t i = 1; i <= 11; ++i) {
        Bench_NextStaggerDelay(1.0f);
        EXPECT_EQ(Bench_GetStaggerCounter(), i % 11);
    }
    Bench_ResetReactionState();
    EXPECT_FLOAT_EQ(Bench_NextStaggerDelay(0.5f), 0.0f) << "entry 1 is 0";
    EXPECT_FLOAT_EQ(Bench_NextStaggerDelay(0.5f), 0.175f) << "entry 2 is 0.35";
    Bench_ResetReactionState();
    Bench_ReactTeam(AI_GetTeam(0), 1, 0);
    EXPECT_EQ(Bench_GetStaggerCounter(), 3) << "three big cheers, three entries";
}

TEST_F(BenchReactions, TheCoachOnlyReactionIsForBenchPlayers) {
    EXPECT_EQ(Bench_ReactTeam(AI_GetTeam(0), 24, 0), 1);
    EXPECT_EQ(OneShotCode(Home(0)), 0) << "court players use column 1, whose cell skips them";
}

TEST(BenchReactionClips, EveryReactionIdPlaysAnAuthoredClip) {
    LOCOMOTION_CONTENT content;
    if (!content.loaded) GTEST_SKIP() << "qbl_animations.iff was not built";
    for (int32_t id : {162, 163, 164, 166, 167, 168, 169, 170, 172, 173, 176, 178, 183, 184, 185, 186, 187, 188, 189}) {
        const uint32_t clip = Bench_GetReactionClip(id);
        ASSERT_NE(clip, 0u) << id;
        EXPECT_NE(Anm_ResolveAnimationRef(clip), nullptr) << id;
    }
    EXPECT_EQ(Bench_GetReactionClip(165), 0u);
}

}  // namespace
