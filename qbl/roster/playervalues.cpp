#include "qbl/roster/playervalues.h"

#include <algorithm>

#include "common/season/seasonqueries.h"
#include "common/season/seasonstatstorage.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterops.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"

namespace {

// The stats a game value weighs, in the order of its amounts a..f.
constexpr int kValueStats[6] = {60, 14, 15, 19, 16, 17};
constexpr int kGamesStat = 75;
constexpr float kMinimumGameShare = 0.7f;

struct STAT_LINE {
    int amounts[6];
    int games;
};

STAT_LINE ReadSeasonLine(const PLAYERDATA* player, int scope, int flag) {
    STAT_LINE line = {};
    for (int i = 0; i < 6; ++i)
        line.amounts[i] = static_cast<int>(Stat_GetPlayerStat(player, kValueStats[i], scope, flag));
    line.games = static_cast<int>(Stat_GetPlayerStat(player, kGamesStat, scope, flag));
    return line;
}

float LineValue(const STAT_LINE& line, int team_games, float least_games, float scale) {
    const int* s = line.amounts;
    return Stat_ComputeGameValue(s[0], s[1], s[2], s[3], s[4], s[5], line.games, team_games, least_games, scale);
}

// The defensive value's factor for the better of the two lockdown badges.
float LockdownFactor(const PLAYERDATA* player) {
    static constexpr float kFactor[4] = {0.5f, 0.8f, 0.9f, 1.0f};
    int level = std::max(Player_GetBadgeLevel(player, BADGE_PERIMETER_LOCKDOWN, 0),
                         Player_GetBadgeLevel(player, BADGE_POST_LOCKDOWN, 0));
    return kFactor[std::clamp(level, 0, 3)];
}

// Weights of the career totals 0-34 in the legacy score.
float LegacyWeight(int stat) {
    switch (stat) {
    case 10: case 11: case 15: return 0.001f;
    case 17: return 0.002f;
    case 20: return 2.0f;
    case 21: case 22: return 1.0f;
    case 24: return 5.0f;
    case 25: return 3.0f;
    case 26: case 27: case 28: case 29: return 1.0f;
    case 30: return 0.5f;
    case 31: case 32: return 3.0f;
    default: return 0.0f;
    }
}

constexpr int kLegacyRatingAttribute = 40;
constexpr int kCareerStatCount = 35;

}  // namespace

float Stat_ComputeGameValue(int a, int b, int c, int d, int e, int f, int g, int h, float l, float m) {
    if (static_cast<float>(g) < l || g <= 0) return 0.0f;
    float t = static_cast<float>(h) / static_cast<float>(g);
    float w = t * (1.2f * a + 1.4f * b + 1.4f * c + 2.0f * d + 2.5f * e + 3.0f * f);
    float u = 30.0f * h;
    float extra = static_cast<float>(a) * t - u;
    // The extra share grows from 30 to 40 of stat a per team game; a team
    // without games has no span to grow over.
    float span = 40.0f * h - u;
    float v = span > 0.0f ? std::clamp(extra / span, 0.0f, 1.0f) : 0.0f;
    return (extra * v + w) * m;
}

float Season_GetGameScale(float x) {
    float full = 36.0f;
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE)
        full = CareerMode_GetData()[CAREERMODE_SHORT_SEASON_BYTE] ? 26.0f : 29.0f;
    x = std::max(x, 1.0f);
    return full / std::min(full, x);
}

float Player_ComputeSeasonValue(const PLAYERDATA* player, int scope, int flag, float share) {
    if (!player || !player->Team) return 0.0f;
    const TEAMDATA* team = player->Team;
    int team_games = static_cast<int>(Stat_GetTeamStat(team, kGamesStat, scope, flag));
    float minutes = flag ? Team_GetLastSeasonMinutesPerGame(team) : Team_GetMinutesPerGame(team);
    return LineValue(ReadSeasonLine(player, scope, flag), team_games, static_cast<float>(team_games) * share,
                     Season_GetGameScale(minutes));
}

float Player_ComputeProjectedSeasonValue(const TEAMDATA* team, const PLAYERDATA* player, int games, int s60, int s14,
                                         int s15, int s19, int16_t s16, int s17) {
    constexpr int kScope = 52;
    if (!player || !team) return 0.0f;
    STAT_LINE line = ReadSeasonLine(player, kScope, 0);
    const int added[6] = {s60, s14, s15, s19, s16, s17};
    for (int i = 0; i < 6; ++i) line.amounts[i] += added[i];
    line.games += games;
    int team_games = static_cast<int>(Stat_GetTeamStat(team, kGamesStat, kScope, 0)) + 1;
    return LineValue(line, team_games, static_cast<float>(team_games) * kMinimumGameShare,
                     Season_GetGameScale(Team_GetMinutesPerGame(team)));
}

int Player_ComputeDefenseValue(const PLAYERDATA* player) {
    if (!player || !player->Team) return 0;
    float team_games = Stat_GetTeamStat(player->Team, kGamesStat, 23, 0);
    float games = static_cast<float>(Player_GetSeasonStat(player, 0, 0));
    if (team_games * 0.8f > games || games <= 0.0f) return 0;
    float r = team_games / games;
    auto stat = [&](int field) { return static_cast<float>(Player_GetSeasonStat(player, field, 0)); };
    float value = (0.8f * stat(10) * r + 0.8f * stat(11) * r + 3.0f * stat(12) * r + 3.0f * stat(13) * r) *
                  Season_GetGameScale(Team_GetMinutesPerGame(player->Team));
    // The career's own created player is judged without his badges.
    if (player != CareerMode_GetPlayerData()) value *= LockdownFactor(player);
    return static_cast<int>(value);
}

int Player_ComputeAverageGameValue(const PLAYERDATA* player, const TEAMDATA* team, GAMEDATE from, GAMEDATE to) {
    if (!Season_Exists()) return 0;
    float scale = Season_GetGameScale(Team_GetMinutesPerGame(team));
    float sum = 0.0f;
    int counted = 0;
    for (SEASON_GAME* game = Season_GetNextGameForTeamFromDate(from, team);
         game && SeasonGame_GetDate(game) <= to && !SeasonGame_IsStatus3(game);
         game = Season_GetNextGameForTeam(game, team)) {
        if (!SeasonGame_IsKind2(game) || !SeasonGame_IsCompleted(game)) continue;
        const void* line = SeasonGame_FindBoxScore(game, player);
        if (!line) continue;
        int s[6];
        for (int i = 0; i < 6; ++i) s[i] = static_cast<int>(StatRecord_GetValue(line, kValueStats[i]));
        sum += Stat_ComputeGameValue(s[0], s[1], s[2], s[3], s[4], s[5], 1, 1, 1.0f, scale);
        ++counted;
    }
    return counted ? static_cast<int>(sum / static_cast<float>(counted)) : 0;
}

float Player_ComputeLegacyScore(const PLAYERDATA* player, int rating_flag) {
    if (!player) return 0.0f;
    float score = 0.0f;
    if (rating_flag) {
        float rating = static_cast<float>(Player_GetRating(player, kLegacyRatingAttribute));
        score = std::clamp((rating - 70.0f) * 50.0f / 29.0f, 0.0f, 50.0f);
    }
    score += 5.0f * player->LegacyInput;
    for (int stat = 0; stat < kCareerStatCount; ++stat) {
        float weight = LegacyWeight(stat);
        if (weight != 0.0f) score += static_cast<float>(Player_GetCareerStatTotal(player, stat)) * weight;
    }
    return score;
}
