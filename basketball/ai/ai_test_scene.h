// A full game world for tests and benchmarks: the standard court, the game
// world started in the world set, ten court players on two teams moved by
// scripted requests, and a ball with a listener in the world's physics.
#pragma once

#include <cstdint>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/ball_listener.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"

class AI_TEST_SCENE {
public:
    explicit AI_TEST_SCENE(int32_t players, uint32_t seed = 1) {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AiTrace_Clear();
        AI_SetDeferredDeletion(1);
        AI_StartTimeStamp();
        AI_InitTimerPool();
        KZRandom_Seed(&random_, seed);
        world = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world);
        world->populate = false;
        world->Start();
        AI_CreateTeams();
        for (int32_t side = 0; side < 2; ++side) records_[side].attack_direction = side == 0 ? 1 : -1;
        for (int32_t i = 0; i < players; ++i) {
            AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
            AI_PLAYER* player = new AI_PLAYER(world);
            AI_TEAM* team = AI_GetTeam(i % 2);
            team->game_record = &records_[i % 2];
            player->SetTeam(team);
            player->actor_id = i;
            player->position = Vec(static_cast<float>(i * 100 - 450), 0, static_cast<float>((i % 2) * 200 - 100), 1);
            this->players.push_back(player);
        }
        ball = new AI_BALL;
        AI_RegisterBall(ball);
        world->physics.AddBody(&ball->body);
    }

    ~AI_TEST_SCENE() {
        delete listener;
        delete ball;
        for (AI_PLAYER* player : players) delete player;
        // The game flow must not keep the teams about to go.
        if (GAME_FLOW_STATE* flow = GameFlow_GetState()) {
            for (AI_TEAM** team : {&flow->offense, &flow->defense, &flow->restart_team, &flow->timeout_team})
                if (*team == AI_GetTeam(0) || *team == AI_GetTeam(1)) *team = nullptr;
            // Nor the players: the possession records name them.
            for (AI_QBL_ACTOR** actor : {&flow->last_passer, &flow->previous_catcher, &flow->first_defender_touch,
                                         &flow->last_event_player, &flow->pending_shooter})
                *actor = nullptr;
            flow->pending_shot = 0;
        }
        AI_DestroyTeams();
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
        AI_FlushDeferredList();
        AI_SetDeferredDeletion(0);
        AI_ReleaseTimerPool();
        AI_StopTimeStamp();
        AiTrace_Clear();
    }

    AI_TEST_SCENE(const AI_TEST_SCENE&) = delete;
    AI_TEST_SCENE& operator=(const AI_TEST_SCENE&) = delete;

    void DropBall(float x, float y, float z) {
        PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{{x, y, z, 1}, {0, 0, 0, 1}, {}, {}});
        delete listener;
        listener = new PHY_BALL_EVENT_LISTENER(&ball->body);
    }

    // Live play under a normal game: team 0 attacks +z on offence against
    // team 1, and the scene's ball is the game ball, hearing its own flight
    // in the world's physics. EndLivePlay undoes it.
    void StartLivePlay() {
        GameType_StartNormalGame();
        GameType_SetGameState(GAME_STATE_LIVE);
        AI_SetOffenseDirection(1);
        GameFlow_GetState()->offense = AI_GetTeam(0);
        GameFlow_GetState()->defense = AI_GetTeam(1);
        AI_GetTeam(0)->opponent = AI_GetTeam(1);
        AI_GetTeam(1)->opponent = AI_GetTeam(0);
        ball->EnterPhysics(&world->physics);
        AI_SetGameBall(ball);
        for (size_t i = 0; i < players.size(); ++i) players[i]->position_slot = static_cast<int32_t>(i / 2) + 1;
    }
    void EndLivePlay() {
        for (AI_PLAYER* player : players) Bhv_PopBehavioursTo(player, 0);
        if (ball->owner) ball->DetachPropFromActor();
        ball->LeavePhysics();
        AI_SetGameBall(nullptr);
        GameType_DestroyCurrent();
    }

    // New requests and sticks for the players, drawn from the scene's stream.
    void ScriptInputs() {
        for (AI_PLAYER* player : players) {
            CON_CONTROLLER* controller = player->controller;
            const uint64_t draw = KZRandom_Next(&random_);
            if ((draw & 15u) == 0) controller->input.request = static_cast<int32_t>((draw >> 8) % 200u);
            controller->input.stickSpeed = static_cast<float>((draw >> 16) & 255u) / 255.0f;
            controller->input.stickDirection = static_cast<uint32_t>(draw >> 24) & 0xffffu;
        }
    }

    // One frame: scripted inputs, then the world's update.
    void Frame(float step) {
        ScriptInputs();
        world->Update(step);
        if (ball->body.position.y < 20.0f && listener && listener->floor_bounce_count > 3) DropBall(0, 400, 1272.54f);
    }

    // A hash of the state lockstep machines must agree on.
    uint64_t Hash() const {
        uint64_t hash = 0;
        auto add = [&hash](const void* bytes, uint64_t count) { hash = KZCrc64_Continue(hash, bytes, count); };
        const uint32_t stamp = AI_GetTimeStamp();
        add(&stamp, sizeof(stamp));
        add(&world->game_clock.time, sizeof(double));
        add(&world->game_clock.step_count, sizeof(int32_t));
        add(&world->total_time, sizeof(double));
        const double physics_time = world->physics.GetTime();
        add(&physics_time, sizeof(double));
        const PHYSICS_BODY_STATE body = ball->body.GetState();
        add(&body, sizeof(body));
        if (listener) {
            const int32_t counters[6] = {listener->state,
                                         listener->floor_bounce_count,
                                         listener->backboard_contact_count,
                                         listener->rim_contact_count,
                                         listener->actor_contact_count,
                                         listener->flags};
            add(counters, sizeof(counters));
        }
        for (const AI_PLAYER* player : players) {
            add(&player->position, sizeof(player->position));
            add(&player->direction, sizeof(player->direction));
        }
        const uint64_t trace = AiTrace_GetHash();
        add(&trace, sizeof(trace));
        return hash;
    }

    AI_WORLD_FULL* world = nullptr;
    AI_BALL* ball = nullptr;
    PHY_BALL_EVENT_LISTENER* listener = nullptr;
    std::vector<AI_PLAYER*> players;

private:
    KZRANDOM random_{};
    AI_TEAM_GAME_RECORD records_[2]{};
};
