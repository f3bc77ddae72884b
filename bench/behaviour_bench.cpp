// One behaviour pass (AI_UpdateActorBehaviours) over a live-play world: ten
// court players, the offence deciding through its default behaviours (the
// ball handler scoring his choices every pass) and the defence moving to
// guard spots, three officials and two coaches following the ball. The budget is 0.5 ms per pass in a Release build, 3%
// of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/teamai_liveplay.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

// Guards a man from the spot between him and the basket, as a team
// defence behaviour ends its update.
class BENCH_GUARD_BEHAVIOUR : public BHV_BASE {
    KZ_CLASS("BENCH_GUARD_BEHAVIOUR", BHV_BASE)

    explicit BENCH_GUARD_BEHAVIOUR(AI_QBL_ACTOR* guarded) : BHV_BASE(BHV_FLAG_DEFENSIVE), man(guarded) {}
    int32_t Update(AI_QBL_ACTOR* actor) override {
        const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
        AI_GUARD_POSITION guard;
        guard.spot = {man->position.x + (basket.x - man->position.x) * 0.2f, 0.0f,
                      man->position.z + (basket.z - man->position.z) * 0.2f, 1.0f};
        guard.flags = AI_GUARD_MAN_TO_MAN;
        guard.man = man;
        AI_MoveToGuardPosition(actor, man, &guard, &distance, 0);
        return 0;
    }

    AI_QBL_ACTOR* man;
    float distance = 3.4e38f;
};

// Keeps an official or a coach turned toward the ball at a walk.
class BENCH_WATCH_BEHAVIOUR : public BHV_BASE {
    KZ_CLASS("BENCH_WATCH_BEHAVIOUR", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override {
        const AI_BALL* ball = AI_GetGameBall();
        if (ball) Bhv_MoveTowardPointSimple(actor, ball->body.position, 0.4f, 600.0f, BHV_MOVE_STEERED, 0.0f);
        return 0;
    }
};

void BM_BehaviourPass(benchmark::State& state) {
    AI_TEST_SCENE scene(10, 11);
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    AI_SetOffenseDirection(1);
    AI_SetGameBall(scene.ball);
    AI_GetTeam(0)->opponent = AI_GetTeam(1);
    AI_GetTeam(1)->opponent = AI_GetTeam(0);
    scene.DropBall(0, 100, 300);
    std::vector<AI_QBL_ACTOR*> others;
    for (int32_t i = 0; i < 3; ++i) others.push_back(new AI_OFFICIAL(scene.world));
    for (int32_t i = 0; i < 2; ++i) others.push_back(new AI_QBL_ACTOR(AI_KIND_COACH, AI_GetOfficialGroups(), scene.world));
    for (AI_QBL_ACTOR* other : others) Bhv_PushActorBehaviour(other, new BENCH_WATCH_BEHAVIOUR);
    AI_TEAM* offense = AI_GetOffenseTeam() ? AI_GetOffenseTeam() : AI_GetTeam(0);
    for (size_t i = 0; i < scene.players.size(); ++i) {
        AI_PLAYER* player = scene.players[i];
        if (player->team == offense) continue;
        // Each defender guards the attacker made just before or after him.
        AI_PLAYER* man = scene.players[i % 2 == 0 ? i + 1 : i - 1];
        Bhv_PushActorBehaviour(player, new BENCH_GUARD_BEHAVIOUR(man));
    }
    for (AI_PLAYER* player : scene.players) {
        if (player->team != offense) continue;
        scene.ball->AttachToPlayer(player);
        break;
    }
    for (auto _ : state) {
        AI_UpdateActorBehaviours();
        if (AiTrace_GetCount() > 100000) AiTrace_Clear();
    }
    if (scene.ball->owner) scene.ball->DetachPropFromActor();
    for (AI_QBL_ACTOR* other : others) delete other;
    AI_SetGameBall(nullptr);
    GameType_DestroyCurrent();
}
BENCHMARK(BM_BehaviourPass)->Unit(benchmark::kMicrosecond);

// The live-play frame of the team step and the behaviours together: the
// defence restarted on its own behaviours and men every pass, the offence
// chasing a loose ball after a miss, and the ball in the world's physics.
void BM_LivePlayBehaviourPass(benchmark::State& state) {
    AI_TEST_SCENE scene(10, 11);
    scene.StartLivePlay();
    scene.ball->state = AIBALL_STATE_LOOSE;
    PhysicsBody_SetState(&scene.ball->body, PHYSICS_BODY_STATE{{100, 12, 900, 1}, {0, 0, 0, 1}, {0, 0, 50, 0}, {}});
    for (auto _ : state) {
        AI_UpdateLivePlay();
        AI_UpdateActorBehaviours();
        if (AiTrace_GetCount() > 100000) AiTrace_Clear();
    }
    scene.EndLivePlay();
}
BENCHMARK(BM_LivePlayBehaviourPass)->Unit(benchmark::kMicrosecond);

}  // namespace
