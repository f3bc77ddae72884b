// A headless game world for the game-flow tests: both teams with five
// court players each in position slots 1-5, a game ball, a reset game-flow
// state and a running normal game. No actor moves: tests drive the events.
#pragma once

#include <string>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"
#include "qbl/gamemodes/gamesetup.h"

class GAMEFLOW_TEST_WORLD {
public:
    GAMEFLOW_TEST_WORLD() {
        GameMode_InitSetup();
        GameType_ResetFacts();
        FlowServices_Reset();
        MvsShotQueries_Clear();
        Director_ResetVariables();
        world = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world);
        world->populate = false;
        world->Start();
        AI_CreateTeams();
        AI_GetTeam(0)->opponent = AI_GetTeam(1);
        AI_GetTeam(1)->opponent = AI_GetTeam(0);
        AI_GetTeam(1)->away = 1;
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        for (int side = 0; side < 2; ++side) {
            for (int slot = 1; slot <= 5; ++slot) {
                AI_PLAYER* player = new AI_PLAYER(world);
                player->SetTeam(AI_GetTeam(side));
                player->position_slot = slot;
                AI_GetTeam(side)->slots[slot] = player;
                players[side].push_back(player);
            }
        }
        AI_SetGameBall(&ball);
        GameFlow_ResetState();
        GameFlow_InitTeamRecords();
        GameType_StartNormalGame();
        AiTrace_Clear();
    }
    ~GAMEFLOW_TEST_WORLD() {
        AI_SetGameBall(nullptr);
        ball.holder = ball.previous_holder = nullptr;
        GameType_DestroyCurrent();
        GameFlow_ReleaseClocks();
        for (auto& side : players) {
            for (AI_PLAYER* player : side) delete player;
        }
        AI_DestroyTeams();
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
        GameType_ResetFacts();
        GameFlow_ResetFacts();
        FlowServices_Reset();
        MvsShotQueries_Clear();
        Director_ResetVariables();
        GameMode_InitSetup();
    }
    GAMEFLOW_TEST_WORLD(const GAMEFLOW_TEST_WORLD&) = delete;
    GAMEFLOW_TEST_WORLD& operator=(const GAMEFLOW_TEST_WORLD&) = delete;

    static GAME_FLOW_STATE& State() { return *GameFlow_GetState(); }
    static int CountTrace(const char* name) {
        int count = 0;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) count += std::string(AiTrace_GetEntry(i)->name) == name;
        return count;
    }
    // The world clock moves on by the step (the game-flow clocks with it).
    void Advance(float seconds) { AiClock_AdvanceRoot(AI_GetGameClock(), seconds); }
    float Now() const { return static_cast<float>(AI_GetGameClock()->time); }

    AI_WORLD_FULL* world = nullptr;
    std::vector<AI_PLAYER*> players[2];
    AI_BALL ball;
};
