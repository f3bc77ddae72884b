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

STAT_RANK_CATEGORY& StatRankStorage_Category(int category);
void StatRankStorage_Clear();
uint32_t* StatRankStorage_PlayerList(STAT_RANK_CATEGORY& record, int slot, int rank_scope, int group);
// Null for the career rank scope, which has no team lists.
uint32_t* StatRankStorage_TeamList(STAT_RANK_CATEGORY& record, int slot, int rank_scope);
