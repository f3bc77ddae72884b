// A live-play possession through the world's own frames: the ball handler's
// shot goes up, the shooting team takes its rebound roles and the defence
// boxes out, the physics reports the flight to the ball, the miss turns
// loose, both teams send a chaser and the others keep their spots. Seeded:
// the same seed gives the same event trace.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ai_trace_testing.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_pickup.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/teamai_liveplay.h"
#include "basketball/ai/teamai_transition.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kPipelineFrame = 1.0f / 60.0f;
constexpr int32_t kPipelineFrames = 480;

struct PIPELINE_RESULT {
    std::vector<int32_t> ball_states;  // each new state word, in order
    int32_t box_outs = 0;
    int32_t crashers = 0;  // shooting-team players on their rebound role
    int32_t chasers[2] = {0, 0};
    uint64_t trace_hash = 0;
    KZVECTOR4 ball_end{};
};

// One possession from a seeded shot.
PIPELINE_RESULT RunPossession(uint32_t seed) {
    PIPELINE_RESULT result;
    AI_TEST_SCENE scene(10, seed);
    KZRandom_Seed(seed);
    scene.StartLivePlay();
    Transition_ClearPlan();
    AI_ResetBoxOutRefresh();
    KZRANDOM draws;
    KZRandom_Seed(&draws, seed * 7919u + 1u);
    auto draw = [&draws] { return KZRandom_ToUnitFloat(KZRandom_Next(&draws)); };
    for (size_t i = 0; i < scene.players.size(); ++i) {
        AI_PLAYER* player = scene.players[i];
        player->position = KZVECTOR4{-500.0f + 1000.0f * draw(), 0, 500.0f + 650.0f * draw(), 1};
    }
    // The shooter lets a jump shot go toward the rim, short or long by the seed.
    AI_PLAYER* shooter = scene.players[0];
    shooter->position = KZVECTOR4{0, 0, 800.0f, 1};
    scene.ball->AttachToPlayer(shooter);
    AI_AssignReboundRoles(shooter->team);
    for (AI_PLAYER* mate = shooter->team->player_lists[0]; mate; mate = mate->next_teammate) AI_ApplyReboundRole(mate);
    for (AI_PLAYER* defender = AI_GetTeam(1)->player_lists[0]; defender; defender = defender->next_teammate)
        result.box_outs += Bhv_PushReboundBoxOut(defender);
    for (AI_PLAYER* mate = shooter->team->player_lists[0]; mate; mate = mate->next_teammate)
        result.crashers += Bhv_IsActorTopBehaviour(mate, Bhv_IsClass<BHV_CRASHBOARDS>) ||
                                   Bhv_IsActorTopBehaviour(mate, Bhv_IsWalkBack) ||
                                   Bhv_IsActorTopBehaviour(mate, Bhv_IsGuardBreak)
                               ? 1
                               : 0;
    scene.ball->SetState(AIBALL_STATE_SHOT);
    scene.ball->shooter = shooter;
    GameFlow_GetState()->pending_shot = 1;
    const float miss = (draw() - 0.5f) * 120.0f;
    PhysicsBody_SetState(&scene.ball->body, PHYSICS_BODY_STATE{{0, 240, 800, 1}, {0, 0, 0, 1},
                                                               {miss * 0.3f, 620, 430.0f + miss, 0}, {}});
    scene.ball->rebound_predicted = 1;
    scene.ball->rebound_come_down_time = static_cast<float>(scene.world->game_clock.time) + 1.0f;
    AiTrace_Clear();
    int32_t last_state = scene.ball->state;
    result.ball_states.push_back(last_state);
    for (int32_t frame = 0; frame < kPipelineFrames; ++frame) {
        AI_UpdateLivePlay();
        scene.world->Update(kPipelineFrame);
        if (scene.ball->state != last_state) {
            last_state = scene.ball->state;
            result.ball_states.push_back(last_state);
        }
    }
    for (int32_t side = 0; side < 2; ++side)
        for (AI_PLAYER* p = AI_GetTeam(side)->player_lists[0]; p; p = p->next_teammate)
            result.chasers[side] += Bhv_IsActorTopBehaviour(p, Bhv_IsPickUpBall) ? 1 : 0;
    result.trace_hash = AiTrace_GetHash();
    result.ball_end = scene.ball->body.position;
    scene.EndLivePlay();
    Transition_ClearPlan();
    AI_ResetBoxOutRefresh();
    AI_ClearReboundRoles();
    return result;
}

bool Contains(const std::vector<int32_t>& states, int32_t state) {
    for (int32_t s : states)
        if (s == state) return true;
    return false;
}

TEST(PossessionPipeline, AMissedShotTurnsLooseAndBothTeamsChaseIt) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const PIPELINE_RESULT run = RunPossession(seed);
        EXPECT_EQ(run.box_outs, 5) << seed;
        EXPECT_EQ(run.crashers, 5) << seed << ": every shooting-team player has his rebound role";
        std::string states;
        for (int32_t state : run.ball_states) states += std::to_string(state) + " ";
        SCOPED_TRACE(states);
        ASSERT_TRUE(Contains(run.ball_states, AIBALL_STATE_SHOT)) << seed;
        const bool scored = Contains(run.ball_states, AIBALL_STATE_IN_NET);
        if (scored) {
            EXPECT_TRUE(Contains(run.ball_states, AIBALL_STATE_THROUGH_NET)) << seed;
            continue;
        }
        EXPECT_TRUE(Contains(run.ball_states, AIBALL_STATE_MISSED)) << seed;
        EXPECT_TRUE(Contains(run.ball_states, AIBALL_STATE_LOOSE)) << seed;
        EXPECT_EQ(run.chasers[0], 1) << seed << ": the nearest attacker";
        EXPECT_EQ(run.chasers[1], 1) << seed << ": the nearest defender";
    }
}

TEST(PossessionPipeline, TheSameSeedGivesTheSameTrace) {
    const PIPELINE_RESULT first = RunPossession(5);
    const PIPELINE_RESULT second = RunPossession(5);
    EXPECT_EQ(first.trace_hash, second.trace_hash);
    EXPECT_EQ(first.ball_states, second.ball_states);
    EXPECT_FLOAT_EQ(first.ball_end.x, second.ball_end.x);
    EXPECT_FLOAT_EQ(first.ball_end.z, second.ball_end.z);
}

}  // namespace
