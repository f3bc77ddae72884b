// The game events' test world: the game-flow test world in live play with
// numbered players (team side × 10 + slot index), officials placed where a
// test wants them and the events' settable services reset.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/gameflow/gameflow_test_world.h"

class EVT_GAME_TEST_WORLD : public GAMEFLOW_TEST_WORLD {
public:
    EVT_GAME_TEST_WORLD() {
        GameEvents_Init();
        EvtGameServices_Reset();
        for (int side = 0; side < 2; ++side) {
            for (size_t i = 0; i < players[side].size(); ++i) players[side][i]->actor_id = side * 10 + static_cast<int>(i);
        }
        State().offense = AI_GetTeam(0);
        State().defense = AI_GetTeam(1);
        GameType_SetGameState(GAME_STATE_LIVE);
        AiClock_Resume(&State().period_clock);
        ball.body.position = {0, 100, 0, 1};
        AiTrace_Clear();
    }
    ~EVT_GAME_TEST_WORLD() {
        // Tests hand the ball to a player without attaching it.
        ball.owner = nullptr;
        officials_.clear();
        EvtGameServices_Reset();
        GameEvents_Init();
    }

    // A new official joins the front of the officials list.
    AI_OFFICIAL* AddOfficial(int32_t id, float x, float z, int32_t role = 2) {
        officials_.push_back(std::make_unique<AI_OFFICIAL>(world));
        AI_OFFICIAL* official = officials_.back().get();
        official->actor_id = id;
        official->role = role;
        official->position = {x, 0, z, 1};
        return official;
    }

    // The first (or second) argument of every trace entry of a name, in order.
    static std::vector<int> TraceArgs(const char* name, bool second = false) {
        std::vector<int> values;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
            if (std::string(entry->name) == name) values.push_back(static_cast<int>(second ? entry->second : entry->first));
        }
        return values;
    }
    // The officials who signalled, by id, in order.
    static std::vector<int> Signallers(const char* behaviour = "Official_PushMakeCall") { return TraceArgs(behaviour); }

private:
    std::vector<std::unique_ptr<AI_OFFICIAL>> officials_;
};
