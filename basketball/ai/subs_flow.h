// Substitutions carried out at the moments the game allows them (the window
// that opens at dead balls, before free throws, when an injured player
// leaves, at tip-off) and the injury stoppage: the wait, the user's skip and
// whether the injured player may come back, and when.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t SUBS_MAX_PENDING = 5;
constexpr int32_t SUBS_LINEUP_SLOTS = 5;

// One pending change: slot 0 swaps the player out for the incoming actor;
// slots 1..5 move the player to that position slot.
struct SUBS_PENDING_ENTRY {
    int32_t slot = 0;
    AI_QBL_ACTOR* player = nullptr;
    AI_QBL_ACTOR* incoming = nullptr;
};

// The substitution share of a team's AI record.
class TEAM_AI_RECORD {
public:
    AI_TEAM* team = nullptr;
    int32_t plan_made = 0;
    int32_t pending = 0;
    int32_t ready = 0;
    // The players the coach wants on court, by position slot 1..5.
    AI_QBL_ACTOR* planned[SUBS_LINEUP_SLOTS] = {};
    int32_t pending_count = 0;
    SUBS_PENDING_ENTRY entries[SUBS_MAX_PENDING];
    float last_substitution_time = 0.0f;
    float last_stint_change = 0.0f;
    int32_t stint_flag = 0;
    float last_substitution_clock = 0.0f;
    int32_t substitution_done = 0;

    // Turns the planned lineup into pending entries; with keep_shooter,
    // while free throws remain, the shooter stays unless he is the injured
    // player. Answers the count.
    int32_t CollectPending(int32_t keep_shooter);
    // Carries the pending entries out; answers how many players changed.
    int32_t ExecuteSubstitutions();
};

TEAM_AI_RECORD* TeamAi_GetSubstitutionRecord(const AI_TEAM* team);
void Subs_ResetRecords();

void Subs_UpdateStep(float dt);
void Subs_UpdateWindow(float dt);
void Subs_ExecuteBothTeams(int32_t keep_shooter);
void Subs_ReplaceInjuredPlayer(AI_QBL_ACTOR* actor);
void FreeThrow_SubstituteAndPrepareLineup();
void FreeThrow_PrepareLineup(int32_t camera_cut);
void GameFlow_PrepareTipOff();
// When a player last changed court (elapsed game seconds) and the coaching
// clock at his last substitution; -1 before the first.
struct SUBS_PLAYER_TIMES {
    float changed_court = -1.0f;
    float last_substitution_clock = -1.0f;
};
SUBS_PLAYER_TIMES* Subs_GetPlayerTimes(const AI_QBL_ACTOR* actor);
bool Subs_IsWindowOpen();
float Subs_GetWindowTime();

void Injury_UpdateStoppage();
void Injury_EndStoppage();
// Seconds spent in the injury stoppage so far (0 outside one).
float Injury_GetStoppageTime();
