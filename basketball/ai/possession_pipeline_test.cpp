// A live-play possession through the world's own frames (the game flow's
// live-play step and the command step run inside them): the ball handler's
// shot goes up through the shot-release fan-out, whose shot event gives the
// shooting team its rebound roles and the defence its box-outs; the physics
// reports the flight to the ball and tests it against the players' bodies;
// the miss turns loose, both teams send a chaser and the others keep their
// spots. Seeded: the same seed gives the same event trace.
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
#include "basketball/ai/collision_data.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/teamai_fanouts.h"
#include "basketball/ai/world_start.h"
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
    int32_t pending_shot = 0;          // after the release
    bool gathered = false;             // somebody held the ball after the shot
    bool pickup_searched = false;      // a chaser's pick-up start reached the search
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
    KZRandom_Seed(AI_GetRandom(), seed);
    // Rotations that outlive a world start from their beginning, so the run
    // is the same whatever ran before it in this process.
    ActionSupport_ResetRatingCacheCursor();
    Restart_ResetReactionDelays();
    scene.StartLivePlay();
    Transition_ClearPlan();
    AI_ResetBoxOutRefresh();
    KZRANDOM draws;
    KZRandom_Seed(&draws, seed * 7919u + 1u);
    auto draw = [&draws] { return KZRandom_ToUnitFloat(KZRandom_Next(&draws)); };
    for (size_t i = 0; i < scene.players.size(); ++i) {
        AI_PLAYER* player = scene.players[i];
        Col_CreateActorCollisionData(player);
        player->position = KZVECTOR4{-500.0f + 1000.0f * draw(), 0, 500.0f + 650.0f * draw(), 1};
    }
    // The shooter lets a jump shot go toward the rim, short or long by the seed.
    AI_PLAYER* shooter = scene.players[0];
    shooter->position = KZVECTOR4{0, 0, 800.0f, 1};
    scene.ball->AttachToPlayer(shooter);
    scene.ball->SetState(AIBALL_STATE_SHOT);
    const float miss = (draw() - 0.5f) * 120.0f;
    PhysicsBody_SetState(&scene.ball->body, PHYSICS_BODY_STATE{{0, 240, 800, 1}, {0, 0, 0, 1},
                                                               {miss * 0.3f, 620, 430.0f + miss, 0}, {}});
    TeamAi_ResetShotShared();
    GameFlow_GetState()->pending_shot = 0;
    AiBall_OnShotReleased(scene.ball, shooter, 0.45f, 1, 0.5f, nullptr, 0.0f, nullptr);
    result.pending_shot = GameFlow_GetState()->pending_shot;
    for (AI_PLAYER* defender = AI_GetTeam(1)->player_lists[0]; defender; defender = defender->next_teammate)
        result.box_outs += Bhv_IsActorTopBehaviour(defender, Bhv_IsClass<BHV_REBOUNDBOXOUT>) ? 1 : 0;
    for (AI_PLAYER* mate = shooter->team->player_lists[0]; mate; mate = mate->next_teammate)
        result.crashers += Bhv_IsActorTopBehaviour(mate, Bhv_IsClass<BHV_CRASHBOARDS>) ||
                                   Bhv_IsActorTopBehaviour(mate, Bhv_IsWalkBack) ||
                                   Bhv_IsActorTopBehaviour(mate, Bhv_IsGuardBreak)
                               ? 1
                               : 0;
    scene.ball->rebound_predicted = 1;
    scene.ball->rebound_come_down_time = static_cast<float>(scene.world->game_clock.time) + 1.0f;
    AiTrace_Clear();
    int32_t last_state = scene.ball->state;
    result.ball_states.push_back(last_state);
    for (int32_t frame = 0; frame < kPipelineFrames; ++frame) {
        scene.world->Update(kPipelineFrame);
        result.gathered |= scene.ball->holder != nullptr;
        if (scene.ball->state != last_state) {
            last_state = scene.ball->state;
            result.ball_states.push_back(last_state);
        }
    }
    for (int32_t side = 0; side < 2; ++side)
        for (AI_PLAYER* p = AI_GetTeam(side)->player_lists[0]; p; p = p->next_teammate)
            result.chasers[side] += Bhv_IsActorTopBehaviour(p, Bhv_IsPickUpBall) ? 1 : 0;
    result.trace_hash = AiTrace_GetHash();
    result.pickup_searched = AiTrace_HasCall("MVS_PickUpBall: no pick-up animation");
    result.ball_end = scene.ball->body.position;
    GameFlow_GetState()->pending_shot = 0;
    GameFlow_GetState()->pending_shooter = nullptr;
    TeamAi_ResetShotShared();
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
        EXPECT_EQ(run.pending_shot, 1) << seed << ": the shot release step ran";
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

// Two hundred seeded possessions, each followed until the ball is gathered
// or the frames run out. Every shot goes up with both teams on the rebound,
// ends in the net or loose with one chaser a team, and the same seed gives
// the same trace. Nobody gathers the loose ball yet: a chaser's pick-up
// start reaches the pick-up search, which has no pick-up clip to play.
TEST(PossessionPipeline, TwoHundredSeededPossessionsEndInABasketOrAChasedLooseBall) {
    constexpr uint32_t kPossessions = 200;
    std::vector<uint64_t> hashes;
    int32_t scored = 0, loose = 0, searched = 0, gathered = 0;
    for (uint32_t seed = 1; seed <= kPossessions; ++seed) {
        const PIPELINE_RESULT run = RunPossession(seed);
        hashes.push_back(run.trace_hash);
        ASSERT_EQ(run.pending_shot, 1) << seed;
        ASSERT_EQ(run.box_outs, 5) << seed;
        ASSERT_EQ(run.crashers, 5) << seed;
        ASSERT_TRUE(Contains(run.ball_states, AIBALL_STATE_SHOT)) << seed;
        if (Contains(run.ball_states, AIBALL_STATE_IN_NET)) {
            EXPECT_TRUE(Contains(run.ball_states, AIBALL_STATE_THROUGH_NET)) << seed;
            ++scored;
        } else {
            EXPECT_TRUE(Contains(run.ball_states, AIBALL_STATE_LOOSE)) << seed;
            EXPECT_LE(run.chasers[0], 1) << seed;
            EXPECT_LE(run.chasers[1], 1) << seed;
            ++loose;
        }
        searched += run.pickup_searched ? 1 : 0;
        gathered += run.gathered ? 1 : 0;
    }
    EXPECT_EQ(scored + loose, static_cast<int32_t>(kPossessions));
    EXPECT_GT(loose, 0);
    EXPECT_GT(searched, 0) << "the chasers go for the free ball as far as the pick-up search";
    ::testing::Test::RecordProperty("scored", scored);
    ::testing::Test::RecordProperty("loose", loose);
    ::testing::Test::RecordProperty("pickup_searched", searched);
    ::testing::Test::RecordProperty("gathered", gathered);
    // Same seed, same trace: a sample of the seeds again.
    for (uint32_t seed = 1; seed <= kPossessions; seed += 20)
        EXPECT_EQ(RunPossession(seed).trace_hash, hashes[seed - 1]) << seed;
}

}  // namespace
