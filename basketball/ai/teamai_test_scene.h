// The defence test world with the teams' slot tables filled (players of
// slot n in team slot n), team 1 on defense and the team-AI state tables
// and plan cleared around each test.
#pragma once

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/matchup_plan.h"
#include "basketball/ai/matchup_plan_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_clock.h"

class TEAMAI_TEST_SCENE : public BHV_DEFENSE_TEST_SCENE {
public:
    TEAMAI_TEST_SCENE() {
        GAME_FLOW_STATE* flow = GameFlow_GetState();
        saved_period_time_ = flow->period_clock.time;
        saved_period_running_ = AiClock_IsRunning(&flow->period_clock);
        saved_inbound_time_ = flow->inbound_clock.time;
        saved_inbound_running_ = AiClock_IsRunning(&flow->inbound_clock);
        GameType_StartNormalGame();
        GameFlow_GetState()->defense = AI_GetTeam(1);
        for (AI_PLAYER* player : scene.players) player->team->slots[player->position_slot] = player;
        AI_GetTeam(0)->opponent = AI_GetTeam(1);
        AI_GetTeam(1)->opponent = AI_GetTeam(0);
        DefenseSlot_ClearAll(nullptr);
        *Matchup_GetPlan() = MATCHUP_PLAN{};
    }
    ~TEAMAI_TEST_SCENE() {
        for (int32_t side = 0; side < 2; ++side)
            for (AI_PLAYER*& slot : AI_GetTeam(side)->slots) slot = nullptr;
        scene.ball->holder = nullptr;
        GameFlow_GetState()->defense = nullptr;
        GameType_SetRuleFlag(10, 0);
        Coach_SetDefensiveModeForTests(0);
        Matchup_SetSchemeFlags(0);
        DefenseSlot_ClearAll(nullptr);
        *Matchup_GetPlan() = MATCHUP_PLAN{};
        GameType_DestroyCurrent();
        // The game flow's clocks go back to where the test found them.
        GAME_FLOW_STATE* flow = GameFlow_GetState();
        flow->period_clock.time = saved_period_time_;
        if (saved_period_running_) AiClock_Resume(&flow->period_clock);
        else AiClock_Pause(&flow->period_clock);
        flow->inbound_clock.time = saved_inbound_time_;
        if (saved_inbound_running_) AiClock_Resume(&flow->inbound_clock);
        else AiClock_Pause(&flow->inbound_clock);
    }
    void GiveBall(AI_PLAYER* player) { scene.ball->holder = player; }
    // Takes a player off his team's list (a short-handed team).
    void Bench(AI_PLAYER* player) { AI_UnlinkPlayerFromSlotList(player->team, 0, player); }
    void Rejoin(AI_PLAYER* player) { AiTeam_AppendPlayer(player->team, 0, player); }

private:
    double saved_period_time_ = 0.0;
    bool saved_period_running_ = false;
    double saved_inbound_time_ = 0.0;
    bool saved_inbound_running_ = false;
};
