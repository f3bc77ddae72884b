#include "basketball/presentation/presentationstats.h"

#include <algorithm>
#include <cmath>

#include "basketball/presentation/gamestats.h"
#include "basketball/presentation/presentationscopes.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statavailability.h"
#include "common/stat/statkeywords.h"
#include "common/stat/statquery.h"
#include "common/stat/statreaders.h"
#include "common/stat/statrecordstats.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int32_t kLastStatId = 244;
constexpr int32_t kLastScope = 52;
constexpr int kNoField = -1;

struct STAT_RECORD_FIELDS {
    int32_t stat_id;
    int player_field;
    int team_field;
};

// Where a raw stat lives in the season stat records of a player and a team.
constexpr STAT_RECORD_FIELDS kStatRecordFields[] = {
    {1, 8, 9},           {2, 9, 10},          {3, 4, 5},           {4, 5, 6},           {5, kNoField, 26},
    {6, kNoField, 27},   {7, 6, 7},           {8, 7, 8},           {14, 10, 11},        {15, 11, 12},
    {16, 12, 13},        {17, 13, 16},        {18, 14, 18},        {19, 15, 17},        {20, 16, 14},
    {24, kNoField, 15},  {60, 17, 2},         {74, kNoField, 23},  {75, 0, 28},         {76, 1, kNoField},
    {77, 2, 19},         {78, 3, kNoField},   {79, kNoField, 0},   {80, kNoField, 1},   {81, kNoField, 3},
    {86, 19, kNoField},  {87, 24, kNoField},  {88, 25, kNoField},  {89, 26, kNoField},  {90, 27, kNoField},
    {91, 28, kNoField},  {92, 29, kNoField},  {93, 30, kNoField},  {94, 31, kNoField},  {95, 32, kNoField},
    {102, 18, kNoField},
};

const STAT_RECORD_FIELDS* StatsRecordFieldsOf(int32_t stat_id) {
    for (const STAT_RECORD_FIELDS& row : kStatRecordFields)
        if (row.stat_id == stat_id) return &row;
    return nullptr;
}

const AI_ACTOR* StatsActorOf(const PLAYERDATA* player) { return static_cast<const AI_ACTOR*>(player->Actor); }

bool StatsIsPlayoffGame() { return GameMode_IsPlayoffGame(); }

// The plus-minus field holds a signed value in its unsigned word.
constexpr int kPlusMinusField = 18;
float StatsRecordValue(int field, uint32_t value) {
    return field == kPlusMinusField ? static_cast<float>(static_cast<int32_t>(value)) : static_cast<float>(value);
}

float StatsPlayerRecordField(const PLAYERDATA* player, int field, int seasons_back) {
    return field == kNoField ? 0.0f : StatsRecordValue(field, Player_GetSeasonStat(player, field, seasons_back));
}

float StatsTeamRecordField(const TEAMDATA* team, int field, int season, int part) {
    if (field == kNoField) return 0.0f;
    const int value = Team_GetSeasonStatField(team, field, season, part);
    return value > 0 ? static_cast<float>(value) : 0.0f;
}

// This season's playoff part of the player's record, read with the roster's
// playoff mode on (and the mode put back).
float StatsPlayerPlayoffRecord(const PLAYERDATA* player, int32_t stat_id) {
    const int field = PresentationStats_GetPlayerRecordField(stat_id);
    if (field == kNoField) return 0.0f;
    const int was_on = Roster_GetPlayoffStatsMode();
    Roster_SetPlayoffStatsMode(1);
    const float value = StatsPlayerRecordField(player, field, 0);
    Roster_SetPlayoffStatsMode(was_on);
    return value;
}

// Scopes 28-31 read the first entry of the home, away, first-half and
// second-half splits of the subject's split record.
int StatsSplitSlotOfScope(int32_t scope) {
    static constexpr int kCategories[] = {SPLIT_HOME, SPLIT_AWAY, SPLIT_FIRST_HALF, SPLIT_SECOND_HALF};
    return Splits_GetSlotIndex(kCategories[scope - 28], 0);
}

float StatsPlayerSplitValue(const PLAYERDATA* player, int32_t stat_id, int32_t scope) {
    const SEASON_PLAYER_SPLITS* splits = Season_GetPlayerSplits(player);
    const int slot = StatsSplitSlotOfScope(scope);
    return splits && slot >= 0 ? Stat_ReadPlayerSplitStat(&splits->slots[slot], stat_id) : 0.0f;
}

float StatsTeamSplitValue(const TEAMDATA* team, int32_t stat_id, int32_t scope) {
    const SEASON_TEAM_SPLITS* splits = Season_GetTeamSplits(team);
    const int slot = StatsSplitSlotOfScope(scope);
    return splits && slot >= 0 ? Stat_ReadTeamSplitStat(&splits->slots[slot], stat_id) : 0.0f;
}

bool StatsIsSplitScope(int32_t scope) { return scope >= 28 && scope <= 31; }

// Ids of the leader lists' qualification classes.
int StatsQualificationClass(int32_t id) {
    switch (id) {
        case 1: case 3: case 7: case 14: case 15: case 16: case 17: case 19: case 60: case 114: case 123:
        case 126: case 128: case 129: case 130: case 131: case 132: case 134: case 168: case 170: case 172:
        case 186:
            return 2;
        case 115: case 116: case 118: case 150: case 151: case 160: case 161: case 163: case 166: case 181:
        case 182:
            return 1;
        case 146: case 147: case 148: case 153: case 154: case 155: case 165: case 176: case 177: case 180:
        case 202: case 203: case 204:
            return 3;
        default:
            return 0;
    }
}

int StatsMinimumGames(int32_t id, int team_games) {
    switch (id) {
        case 146: case 153: case 154: case 165: case 176: case 177: case 180: case 182:
            return static_cast<int>(static_cast<float>(team_games) * 0.6f);
        default:
            return static_cast<int>(std::nearbyint(static_cast<float>(team_games) * 0.7f));
    }
}

struct STATS_REQUIREMENT {
    int32_t base_stat;  // 0: none
    float required;
};

STATS_REQUIREMENT StatsRequirement(int32_t id, int E, float W) {
    const auto round_even = [](float x) { return std::nearbyint(x); };
    switch (id) {
        case 1: case 116: case 151: case 163: case 170:
            return {1, round_even(static_cast<float>(E) * 1.5243902f)};
        case 3: case 115: case 150: case 160: case 166: case 168: case 181: case 182:
            return {3, round_even(static_cast<float>(E) * 3.6585367f)};
        case 7: case 118: case 161: case 172:
            return {7, static_cast<float>(E)};
        case 14: case 15: case 114: case 128: case 129: case 130: case 147: case 202: case 203: case 204:
            return {114, static_cast<float>(10 * E - E / 4)};
        case 16: case 131:
            return {16, static_cast<float>(E + (E + (E - 2) / 25) / 2 + 1)};
        case 17: case 132:
            return {17, static_cast<float>(E + (E + (E - 5) / 19) / 5 + 1)};
        case 19: case 126:
            return {19, static_cast<float>(5 * E - (E + (E - 8) / 23) / 8)};
        case 60: case 123:
            return {60, static_cast<float>((E - E / 57 - 1) / 14 + 17 * E + 1)};
        case 134: case 186:
            return {186, static_cast<float>(25 * E - (E + E / 5) / 2) * W};
        case 146: case 148: case 153: case 154: case 155: case 165: case 176: case 177: case 180:
            return {134, 15.0f};
        default:
            return {0, 0.0f};
    }
}

// The team's games and minutes over a scope for the qualification rule.
void StatsTeamGamesAndMinutes(const TEAMDATA* team, int32_t scope, int* games, float* minutes) {
    const uint32_t kind = GameMode_GetKind();
    const bool league_mode = kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE;
    if (league_mode && (scope == 19 || scope == 20 || scope == 21)) {
        const int season = scope == 21 ? 1 : 0;
        *games = static_cast<int>(StatsTeamRecordField(team, 28, season, 0));
        *minutes = StatsTeamRecordField(team, 19, season, 0);
        return;
    }
    *games = static_cast<int>(Stat_GetTeamStat(team, 75, scope, 0));
    *minutes = Stat_GetTeamStat(team, 77, scope, 0);
}

}  // namespace

int PresentationStats_GetPlayerRecordField(int32_t stat_id) {
    if (stat_id == 0) return 0;
    const STAT_RECORD_FIELDS* row = StatsRecordFieldsOf(stat_id);
    return row ? row->player_field : kNoField;
}

int PresentationStats_GetTeamRecordField(int32_t stat_id) {
    if (stat_id == 0) return 0;
    const STAT_RECORD_FIELDS* row = StatsRecordFieldsOf(stat_id);
    return row ? row->team_field : kNoField;
}

float Player_GetSeasonRecordStat(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument) {
    const int field = PresentationStats_GetPlayerRecordField(stat_id);
    if (!player || field == kNoField) return 0.0f;
    if (scope == 24) return StatsRecordValue(field, Player_GetCareerStatTotal(player, field));
    if (scope == 26) return StatsPlayerPlayoffRecord(player, stat_id);
    const int back = scope == 21 ? 1 : (scope == 23 ? argument : 0);
    return StatsPlayerRecordField(player, field, back);
}

float Team_GetSeasonRecordStat(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument) {
    const int field = PresentationStats_GetTeamRecordField(stat_id);
    if (!team || field == kNoField) return 0.0f;
    switch (scope) {
        case 19: return StatsTeamRecordField(team, field, 0, 0);
        case 21: return StatsTeamRecordField(team, field, 1, 0);
        case 23: return argument > 1 ? 0.0f : StatsTeamRecordField(team, field, argument, 0);
        case 48: return argument > 1 ? 0.0f : StatsTeamRecordField(team, field, argument, 1);
        default: return 0.0f;
    }
}

int32_t Stat_ResolveAutoScope(const PLAYERDATA* player, const TEAMDATA* team) {
    const SEASON_GAME* game = Season_GetCurrentGame();
    if (!game || SeasonGame_GetStatus(game) == SEASON_PHASE_PRESEASON) return 21;
    const auto games_played = [player, team](int32_t scope) {
        return player ? Stat_GetPlayerStat(player, 75, scope, 0) : Stat_GetTeamStat(team, 75, scope, 0);
    };
    if (SeasonGame_GetStatus(game) == SEASON_PHASE_PLAYOFFS) {
        if (!player && !team) return 20;
        return games_played(48) >= 2.0f ? 48 : 20;
    }
    if (!player && !team) return 21;
    const float this_season = games_played(20);
    const float last_season = player ? games_played(21) : 999.0f;
    return this_season > 4.0f || last_season < this_season ? 20 : 21;
}

float PresentationStats_ComputePlayerStat(const PLAYERDATA* player, int32_t stat_id, int32_t scope, int32_t argument) {
    if (!player) return 0.0f;
    if (scope == 22) scope = Stat_ResolveAutoScope(player, nullptr);
    if ((scope == 19 || scope == 24) && StatsIsPlayoffGame()) ++scope;
    if (scope < 0 || scope > kLastScope) return 0.0f;
    if (scope <= 11) return GameStats_GetPlayerSpanStat(StatsActorOf(player), stat_id, scope);
    switch (scope) {
        case 19:
        case 24:
            return Player_GetSeasonRecordStat(player, stat_id, scope, argument) +
                   GameStats_GetPlayerSpanStat(StatsActorOf(player), stat_id, 0);
        case 20:
            return Player_GetSeasonRecordStat(player, stat_id, 19, argument);
        case 21: case 23: case 26: case 27:
            return Player_GetSeasonRecordStat(player, stat_id, scope, argument);
        case 25:
            return Player_GetSeasonRecordStat(player, stat_id, 24, argument);
        case 12:
        case 13:
            return Stat_GetLastGamesStat(player, nullptr, stat_id, scope, argument);
        case 28: case 29: case 30: case 31:
            return StatsPlayerSplitValue(player, stat_id, scope);
        case 48:
            return StatsPlayerPlayoffRecord(player, stat_id);
        default:
            // The previous meeting and the spans of season games are read
            // from the season's box scores; the split scopes from nothing
            // while the split store is not kept.
            return PresentationStats_QueryPlayerScope(player, stat_id, scope, argument);
    }
}

float PresentationStats_ComputeTeamStat(const TEAMDATA* team, int32_t stat_id, int32_t scope, int32_t argument) {
    if (!team) return 0.0f;
    if (scope == 22) scope = Stat_ResolveAutoScope(nullptr, team);
    if ((scope == 19 || scope == 24) && StatsIsPlayoffGame()) ++scope;
    if (scope < 0 || scope > kLastScope) return 0.0f;
    if (scope <= 11) return GameStats_GetTeamSpanStat(team, stat_id, scope);
    switch (scope) {
        case 19:
        case 24:
            return Team_GetSeasonRecordStat(team, stat_id, scope, argument) + GameStats_GetTeamSpanStat(team, stat_id, 0);
        case 20:
            return Team_GetSeasonRecordStat(team, stat_id, 19, argument);
        case 21: case 23: case 26: case 27: case 48:
            return Team_GetSeasonRecordStat(team, stat_id, scope, argument);
        case 12:
        case 13:
            return Stat_GetLastGamesStat(nullptr, team, stat_id, scope, argument);
        case 28: case 29: case 30: case 31:
            return StatsTeamSplitValue(team, stat_id, scope);
        default:
            return PresentationStats_QueryTeamScope(team, stat_id, scope, argument);
    }
}

bool PresentationStats_QueryPlayerStat(float* out, const PLAYERDATA* player, int32_t stat_id, int32_t scope,
                                       int32_t argument) {
    if (!out || !StatsIsSplitScope(scope) || !Stat_IsPlayerScope17Stat(static_cast<uint32_t>(stat_id))) return false;
    *out = PresentationStats_ComputePlayerStat(player, stat_id, scope, argument);
    return true;
}

bool PresentationStats_QueryTeamStat(float* out, const TEAMDATA* team, int32_t stat_id, int32_t scope,
                                     int32_t argument) {
    if (!out || !StatsIsSplitScope(scope) || !Stat_IsTeamScope17Stat(static_cast<uint32_t>(stat_id))) return false;
    *out = PresentationStats_ComputeTeamStat(team, stat_id, scope, argument);
    return true;
}

bool Stat_IsComputedScope(int32_t scope) {
    if (scope >= 15 && scope <= 18) return false;
    if (scope >= 22 && scope <= 29) return false;
    if (scope == 46 || scope == 47) return false;
    if (scope >= 49 && scope <= 52) return false;
    return true;
}

int Stat_QualifiesForLeaders(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id, int32_t scope) {
    if (!player || !team || stat_id < 0 || stat_id > kLastStatId || scope < 0 || scope > kLastScope) return 0;
    const int kind = Stat_GetKind(stat_id);
    if (kind == 0 || kind == 1) return 1;
    const float games_played = Stat_GetPlayerStat(player, 75, scope, 0);
    if (scope == 24) return games_played > 30.0f ? 1 : 0;
    int team_games = 0;
    float team_minutes = 0.0f;
    StatsTeamGamesAndMinutes(team, scope, &team_games, &team_minutes);
    if (team_games <= 0) return 0;
    const float share = team_minutes / static_cast<float>(team_games) / 48.0f;
    const STATS_REQUIREMENT requirement = StatsRequirement(stat_id, team_games, share);
    const float base = requirement.base_stat ? Stat_GetPlayerStat(player, requirement.base_stat, scope, 0) : 0.0f;
    const bool enough_total = requirement.required <= base;
    const bool enough_games = games_played >= static_cast<float>(StatsMinimumGames(stat_id, team_games));
    switch (StatsQualificationClass(stat_id)) {
        case 1: return enough_total ? 1 : 0;
        case 2: return enough_games || enough_total ? 1 : 0;
        case 3: return enough_games && enough_total ? 1 : 0;
        default: return 1;
    }
}

int PresentationStats_IsPlayerQualified(const PLAYERDATA* player, const TEAMDATA* team, int32_t stat_id,
                                        int32_t scope) {
    return Stat_QualifiesForLeaders(player, team, stat_id, scope);
}

namespace {

bool StatsIsLeagueTeam(const TEAMDATA* team) {
    const int division = Team_GetDivision(team);
    return division >= 0 && division <= 5;
}

// Half the difference in wins minus losses to the best team of the group
// (the first found wins ties); 0 outside the standings' scopes or the league.
float StatsGamesBehind(const TEAMDATA* team, int32_t scope, bool conference) {
    if (!team || (scope != 19 && scope != 20) || !StatsIsLeagueTeam(team)) return 0.0f;
    const auto group_of = [conference](const TEAMDATA* t) {
        return conference ? Team_GetConference(t) : Team_GetDivision(t);
    };
    const auto margin = [scope](const TEAMDATA* t) {
        return Stat_GetTeamStat(t, 79, scope, 0) - Stat_GetTeamStat(t, 80, scope, 0);
    };
    float best = margin(team);
    for (int i = 0; i < Roster_GetLeagueTeamCount(); ++i) {
        const TEAMDATA* other = Roster_GetLeagueTeam(i);
        if (other && StatsIsLeagueTeam(other) && group_of(other) == group_of(team)) best = std::max(best, margin(other));
    }
    return (best - margin(team)) * 0.5f;
}

}  // namespace

float PresentationStats_TeamGamesBehindDivision(const TEAMDATA* team, int32_t scope, uint32_t) {
    return StatsGamesBehind(team, scope, false);
}

float PresentationStats_TeamGamesBehindConference(const TEAMDATA* team, int32_t scope, uint32_t) {
    return StatsGamesBehind(team, scope, true);
}

// The team record keeps the points its opponents scored (field 3) beside the
// games played, so the season scopes read them there.
float PresentationStats_TeamOpponentPointsPerGame(const TEAMDATA* team, int32_t scope, uint32_t) {
    if (!team) return 0.0f;
    float opponent_points = 0.0f, games = 0.0f;
    if (scope == 21) {
        opponent_points = StatsTeamRecordField(team, 3, 1, 0);
        games = StatsTeamRecordField(team, 0, 1, 0) + StatsTeamRecordField(team, 1, 1, 0);
    } else if (scope == 19 || scope == 20) {
        opponent_points = Stat_GetTeamStat(team, 81, scope, 0);
        games = Stat_GetTeamStat(team, 75, scope, 0);
    }
    return games > 0.0f ? opponent_points / games : 0.0f;
}

void PresentationStats_InstallReaders() {
    // The stat query keeps the pointer: the readers live as long as the program.
    static STAT_GAME_READERS readers;
    readers = Stat_GetStandInReaders();
    readers.QueryPlayerStat = &PresentationStats_QueryPlayerStat;
    readers.QueryTeamStat = &PresentationStats_QueryTeamStat;
    readers.ComputePlayerStat = &PresentationStats_ComputePlayerStat;
    readers.ComputeTeamStat = &PresentationStats_ComputeTeamStat;
    readers.IsPlayerQualified = &Stat_QualifiesForLeaders;
    Stat_SetGameReaders(&readers);
}

#include "kzlibrary/core/kzlibrary_lists.h"
KZ_REGISTER_INIT_FUNCTION(PresentationStats_InstallReaders, 0);
