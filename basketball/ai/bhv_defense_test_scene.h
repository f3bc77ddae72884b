// A defence test world: ten court players (team 0 attacking +z on offense,
// team 1 defending), the game ball registered as the game's ball, the
// game clock at a settable time, position slots 1-5 per team and every
// defence table empty.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

class BHV_DEFENSE_TEST_SCENE {
public:
    BHV_DEFENSE_TEST_SCENE() : scene(10) {
        KZRandom_Seed(7u);
        AI_SetGameBall(scene.ball);
        GameFlow_GetState()->offense = AI_GetTeam(0);
        TeamAi_ResetDefenseTables();
        ClearAiRecords();
        for (int32_t slot = 1; slot <= BHV_BOXOUT_TARGETS; ++slot) Bhv_SetBoxOutTarget(slot, nullptr);
        for (int32_t i = 0; i < 10; ++i) {
            scene.players[i]->position_slot = i / 2 + 1;
            scene.players[i]->velocity = KZVECTOR4{0, 0, 0, 0};
        }
        SetTime(100.0f);
    }
    ~BHV_DEFENSE_TEST_SCENE() {
        for (AI_PLAYER* player : scene.players) {
            MvsStateTypes_Set(player, 0);
            Bhv_PopBehavioursTo(player, 0);
        }
        if (scene.ball->owner) scene.ball->DetachPropFromActor();
        TeamAi_ResetDefenseTables();
        ClearAiRecords();
        GameFlow_GetState()->offense = nullptr;
        AI_SetGameBall(nullptr);
    }
    BHV_DEFENSE_TEST_SCENE(const BHV_DEFENSE_TEST_SCENE&) = delete;
    BHV_DEFENSE_TEST_SCENE& operator=(const BHV_DEFENSE_TEST_SCENE&) = delete;

    static void ClearAiRecords() {
        for (int32_t side = 0; side < 2; ++side)
            if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(side))) *record = AI_TEAM_AI_RECORD{};
    }
    void SetTime(double time) { scene.world->game_clock.time = time; }
    // Offense players are the even ones (team 0), defenders the odd ones.
    AI_PLAYER* Attacker(int32_t n) { return scene.players[2 * n]; }
    AI_PLAYER* Defender(int32_t n) { return scene.players[2 * n + 1]; }
    // The defender guards the attacker of the same number (both tables).
    void MatchUp(int32_t n) {
        AI_TakeMatchup(Defender(n), Attacker(n));
        AI_TakeMatchup(Attacker(n), Defender(n));
    }
    void Place(AI_QBL_ACTOR* actor, float x, float z) { actor->position = KZVECTOR4{x, 0, z, 1}; }

    AI_TEST_SCENE scene;
};

// A normal game in live play, ten minutes into the first period with the
// offense toward +z, for as long as the object lives.
class BHV_LIVE_GAME {
public:
    BHV_LIVE_GAME() {
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }
    ~BHV_LIVE_GAME() {
        GameFlow_ResetFacts();
        GameType_DestroyCurrent();
        GameType_ResetFacts();
    }
    BHV_LIVE_GAME(const BHV_LIVE_GAME&) = delete;
    BHV_LIVE_GAME& operator=(const BHV_LIVE_GAME&) = delete;
};
