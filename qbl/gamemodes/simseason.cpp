#include "qbl/gamemodes/simseason.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basketball/presentation/presentationstats.h"
#include "basketball/presentation/simulator.h"
#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statquery.h"
#include "common/stat/statrank.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosteronloaded.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kSimSeasonDivisions = 6;
constexpr int kSimSeasonStandingsScope = 20;
// Wins, losses, win share, games behind, points per game, opponents' points per game.
constexpr int kSimSeasonStandingStats[] = {79, 80, 159, 207, 123, 224};
// Points, rebounds, assists, steals, blocks per game; FG%, 3P%, FT%.
constexpr STAT_ID kSimSeasonLeaderStats[SIMSEASON_LEADER_STATS] = {123, 130, 126, 131, 132, 115, 118, 116};
constexpr const char* kSimSeasonLeaderNames[SIMSEASON_LEADER_STATS] = {
    "Points per game", "Rebounds per game", "Assists per game", "Steals per game",
    "Blocks per game", "Field-goal percentage", "Three-point percentage", "Free-throw percentage"};

std::string SimSeasonText(const kzwchar* text) {
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

std::string SimSeasonPlayerName(const PLAYERDATA* player) {
    return SimSeasonText(player->FirstName) + " " + SimSeasonText(player->LastName);
}

std::vector<TEAMDATA*> SimSeasonDivisionTeams(int division) {
    std::vector<TEAMDATA*> teams;
    for (int i = 0; i < Roster_GetLeagueTeamCount(); ++i) {
        TEAMDATA* team = Roster_GetLeagueTeam(i);
        if (team && Team_GetDivision(team) == division) teams.push_back(team);
    }
    // Best record first; equal records keep the league's order.
    std::stable_sort(teams.begin(), teams.end(), [](const TEAMDATA* a, const TEAMDATA* b) {
        const float wa = Stat_GetTeamStat(a, 79, kSimSeasonStandingsScope, 0) - Stat_GetTeamStat(a, 80, kSimSeasonStandingsScope, 0);
        const float wb = Stat_GetTeamStat(b, 79, kSimSeasonStandingsScope, 0) - Stat_GetTeamStat(b, 80, kSimSeasonStandingsScope, 0);
        return wa > wb;
    });
    return teams;
}

void SimSeasonWriteStandings(std::FILE* out) {
    std::fprintf(out, "Standings\n");
    for (int division = 0; division < kSimSeasonDivisions; ++division) {
        std::fprintf(out, "Division %d\n", division + 1);
        for (TEAMDATA* team : SimSeasonDivisionTeams(division)) {
            const auto value = [team](int stat) { return Stat_GetTeamStat(team, stat, kSimSeasonStandingsScope, 0); };
            std::fprintf(out, "  %-28s W %2d L %2d PCT %.3f GB %4.1f PPG %5.1f OPP %5.1f\n",
                         (SimSeasonText(team->CityName) + " " + SimSeasonText(team->TeamName)).c_str(),
                         static_cast<int>(value(79)), static_cast<int>(value(80)), value(159), value(207),
                         value(123), value(224));
        }
    }
}

void SimSeasonWriteLeaders(std::FILE* out) {
    std::fprintf(out, "Leaders\n");
    const int rank_scope = StatRank_FindRankScope(kSimSeasonStandingsScope);
    for (int i = 0; i < SIMSEASON_LEADER_STATS; ++i) {
        const int category = StatRank_FindCategory(kSimSeasonLeaderStats[i]);
        StatRank_BuildCategoryScopeNow(category, rank_scope);
        std::fprintf(out, "%s\n", kSimSeasonLeaderNames[i]);
        for (int place = 1; place <= SIMSEASON_LEADER_COUNT; ++place) {
            const PLAYERDATA* player = StatRank_GetPlayerAt(place, 0, category, rank_scope, 0);
            if (!player) continue;
            const float value = Stat_GetPlayerStat(player, kSimSeasonLeaderStats[i], kSimSeasonStandingsScope, 0);
            std::fprintf(out, "  %d. %-28s %.3f\n", place, SimSeasonPlayerName(player).c_str(), value);
        }
    }
}

void SimSeasonWriteAverages(std::FILE* out) {
    double points = 0, fgm = 0, fga = 0, tpm = 0, tpa = 0, ftm = 0, fta = 0;
    int team_games = 0, games = 0, home_wins = 0;
    for (int i = 0; i < Roster_GetLeagueTeamCount(); ++i) {
        const TEAMDATA* team = Roster_GetLeagueTeam(i);
        const auto value = [team](int stat) { return Stat_GetTeamStat(team, stat, kSimSeasonStandingsScope, 0); };
        points += value(60);
        fgm += value(3);
        fga += value(4);
        tpm += value(7);
        tpa += value(8);
        ftm += value(1);
        fta += value(2);
        team_games += static_cast<int>(value(75));
    }
    for (int i = 0; i < Season_GetGameCount(); ++i) {
        const SEASON_GAME* game = Season_GetGameByIndex(i);
        if (!game || SeasonGame_GetStatus(game) != SEASON_PHASE_REGULAR || !SeasonGame_IsKind2(game)) continue;
        ++games;
        home_wins += SeasonGame_GetFinalScore(game, 0) > SeasonGame_GetFinalScore(game, 1) ? 1 : 0;
    }
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::fprintf(out, "League averages\n");
    std::fprintf(out, "  Points per team game %.1f\n", ratio(points, team_games));
    std::fprintf(out, "  Field-goal percentage %.3f\n", ratio(fgm, fga));
    std::fprintf(out, "  Three-point percentage %.3f\n", ratio(tpm, tpa));
    std::fprintf(out, "  Free-throw percentage %.3f\n", ratio(ftm, fta));
    std::fprintf(out, "  Home wins %.3f (%d of %d)\n", ratio(home_wins, games), home_wins, games);
}

}  // namespace

int SimSeason_PlaySchedule() {
    int played = 0;
    for (int i = 0; i < Season_GetGameCount(); ++i) {
        SEASON_GAME* game = Season_GetGameByIndex(i);
        if (!game || SeasonGame_GetStatus(game) != SEASON_PHASE_REGULAR || SeasonGame_IsKind2(game)) continue;
        Simulator_SimulateScheduledGame(game, nullptr);
        ++played;
    }
    return played;
}

void SimSeason_WriteReport(std::FILE* out) {
    SimSeasonWriteStandings(out);
    SimSeasonWriteLeaders(out);
    SimSeasonWriteAverages(out);
}

bool SimSeason_BindLeague(uint32_t seed, RosterImageBuilder* builder) {
    ROSTER_DATABASE* image = RosterGen_BuildLeague(builder, seed);
    if (!image) {
        std::fprintf(stderr, "qbl: league %u could not be generated\n", seed);
        return false;
    }
    Roster_Bind(image);
    Roster_RefreshPlayersAfterLoad();
    Roster_RebuildTeamStatFreeList();
    Roster_RebuildPlayerStatFreeList();
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    GameMode_RebuildTeamTable();
    PresentationStats_InstallReaders();
    return true;
}

bool SimSeason_Prepare(uint32_t seed, RosterImageBuilder* builder) {
    if (!SimSeason_BindLeague(seed, builder)) return false;
    const uint32_t count = Roster_GetScheduleCount(0);
    SEASON* season = count ? Season_Create() : nullptr;
    if (!season) {
        std::fprintf(stderr, "qbl: league %u has no season schedule\n", seed);
        SimSeason_Finish();
        return false;
    }
    std::vector<ROSTER_SCHEDULE_GAME> entries(count);
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = *static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, i));
    Season_Attach(season);
    Season_LoadFromRoster(season, entries.data(), static_cast<int>(count));
    KZRandom_Seed(seed);
    return true;
}

void SimSeason_Finish() {
    if (SEASON* season = Season_Get()) {
        Season_Detach();
        Season_Destroy(season);
    }
    GameMode_SetKind(0);
    Roster_Bind(nullptr);
}

int SimSeason_Run(uint32_t seed, std::FILE* out) {
    auto builder = std::make_unique<RosterImageBuilder>();
    if (!SimSeason_Prepare(seed, builder.get())) return 1;
    SimSeason_PlaySchedule();
    SimSeason_WriteReport(out);
    SimSeason_Finish();
    return 0;
}
