// What the stat query reads outside its own module: the game presentation's
// per-scope readers and split hook, the season's record readers for the
// record-bound scopes, and the listing filters of the game presentation.
//
// The services that own these install their readers at start-up
// (`Stat_SetGameReaders`); until then the stand-in readers answer (see
// docs/stand-ins.md).
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_GAME;
struct SEASON_BOXSCORE_STORE;
struct SEASON_BOXSCORE_LINE;
struct SEASON_PLAYER_TOTALS;
struct SEASON_TEAM_TOTALS;
struct PLAYER_SPLIT_SLOT;
struct TEAM_SPLIT_SLOT;

struct STAT_GAME_READERS {
    // The split fast path (scopes 28-31): writes the value and answers true
    // when it serves the query.
    bool (*QueryPlayerStat)(float* out, const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    bool (*QueryTeamStat)(float* out, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    // Every scope other than 15-18.
    float (*ComputePlayerStat)(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    float (*ComputeTeamStat)(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument);
    // Scope 15: a line's value, the player's line in a game (through the
    // store when one is given), a team's value in a game.
    float (*BoxScoreLineValue)(const SEASON_BOXSCORE_LINE* line, STAT_ID stat);
    const SEASON_BOXSCORE_LINE* (*FindBoxScoreLine)(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store,
                                                    const PLAYERDATA* player);
    float (*GameTeamValue)(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store, const TEAMDATA* team, STAT_ID stat);
    // Scopes 16 and 17: the bound records' values.
    float (*PlayerTotalsValue)(const SEASON_PLAYER_TOTALS* record, STAT_ID stat);
    float (*TeamTotalsValue)(const SEASON_TEAM_TOTALS* record, STAT_ID stat);
    float (*PlayerSplitValue)(const PLAYER_SPLIT_SLOT* slot, STAT_ID stat);
    float (*TeamSplitValue)(const TEAM_SPLIT_SLOT* slot, STAT_ID stat);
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
