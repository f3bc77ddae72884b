// The leader boards' storage: per ranked stat, the player lists by slot, rank
// scope and position group and the team lists by slot and rank scope.
#pragma once

#include <cstdint>

#include "common/stat/statrank.h"

constexpr uint32_t STAT_RANK_STATE_EMPTY = 0;
constexpr uint32_t STAT_RANK_STATE_BUILDING = 2;
constexpr uint32_t STAT_RANK_STATE_COMPLETE = 3;

// A group block holds the lists of rank scopes 0-8 of 20 entries, except
// rank scope 7 with room for 40.
constexpr int STAT_RANK_GROUP_WORDS = 200;
// Team lists of rank scopes 0, 1, 3-8 of 30 entries (7 with room for 60);
// the career rank scope 2 has none.
constexpr int STAT_RANK_TEAM_WORDS = 270;

struct STAT_RANK_PLAYER_SLOT {
    uint32_t State;
    uint32_t Groups[STAT_RANK_GROUPS][STAT_RANK_GROUP_WORDS];
};
struct STAT_RANK_TEAM_SLOT {
    uint32_t State;
    uint32_t Lists[STAT_RANK_TEAM_WORDS];
};
struct STAT_RANK_CATEGORY {
    STAT_RANK_PLAYER_SLOT PlayerSlots[STAT_RANK_PLAYER_SLOTS];
    STAT_RANK_TEAM_SLOT TeamSlots[STAT_RANK_TEAM_SLOTS];
    uint32_t State;
    int32_t ResumeTeam;
    int32_t ResumePlayer;
    int32_t ResumeRankScope;
    int32_t TeamPartDone;
};

// The build's progress, kept with the boards and cleared with them.
struct STAT_RANK_CONTROL {
    int32_t Phase;  // 0 idle, 1 start the task, 2 building, 3 all built
    int32_t CurrentCategory;
    float SecondsSincePump;
    float Budget;
    uint64_t PumpStartTick;
    int32_t WorkCounter;
};

STAT_RANK_CATEGORY& StatRankStorage_Category(int category);
STAT_RANK_CONTROL& StatRankStorage_Control();
// League teams sit in divisions 0-5; any other team is listed only when it
// is of kind 3.
bool StatRank_IsListedTeam(const TEAMDATA* team);
// A team's players that its boards consider (at most 20).
int StatRank_TeamPlayerCount(const TEAMDATA* team);
void StatRankStorage_Clear();
uint32_t* StatRankStorage_PlayerList(STAT_RANK_CATEGORY& record, int slot, int rank_scope, int group);
// Null for the career rank scope, which has no team lists.
uint32_t* StatRankStorage_TeamList(STAT_RANK_CATEGORY& record, int slot, int rank_scope);
