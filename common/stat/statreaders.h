// What the stat query reads of the game presentation: its per-scope readers,
// the split hook and the listing filters of the leader boards.
//
// The services that own these install their readers at start-up
// (`Stat_SetGameReaders`); until then the stand-in readers answer (see
// docs/stand-ins.md).
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;

struct STAT_GAME_READERS {
    // The split fast path (scopes 28-31): writes the value and answers true
    // when it serves the query.
    bool (*QueryPlayerStat)(float* out, const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    bool (*QueryTeamStat)(float* out, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    // Every scope other than 15-18.
    float (*ComputePlayerStat)(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    float (*ComputeTeamStat)(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    // Listing filters: qualification, position groups 0-5, player slots 0-2
    // and team slots 0-8 of the leader boards.
    int (*IsPlayerQualified)(const PLAYERDATA* player, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope);
    bool (*IsPlayerInGroup)(const PLAYERDATA* player, int group);
    bool (*IsTeamInPlayerSlot)(const TEAMDATA* team, int slot);
    bool (*IsTeamInTeamSlot)(const TEAMDATA* team, int slot);
};

// Installs readers (null puts the stand-ins back). Every member must be set.
void Stat_SetGameReaders(const STAT_GAME_READERS* readers);
const STAT_GAME_READERS& Stat_GetGameReaders();
// The stand-in readers, for services that replace only some of them.
const STAT_GAME_READERS& Stat_GetStandInReaders();
