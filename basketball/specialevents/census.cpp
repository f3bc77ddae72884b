#include "basketball/specialevents/census.h"

#include <algorithm>
#include <iterator>

#include "basketball/gametypes/gametype.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"

namespace {

constexpr int32_t P = CENSUS_PLAYERS_PER_SIDE;

using CENSUS_ROW = int32_t[CENSUS_COUNT];

// Modes 0-3, 10 and 11 are full games; 4 practice; 5, 6 and 12 the online
// street kinds; 9 the half-court set-up of a full game; 13 a street game with
// officials.
constexpr CENSUS_ROW kCensusTable[CENSUS_MODE_KINDS] = {
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {5, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0},
    {P, 0, P, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0},
    {P, 0, P, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 12, 0, 0, 20, 0},
    {P, 5, P, 5, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0},
    {P, 0, P, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0},
    {P, 8, P, 8, 2, 2, 3, 1, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 8, P, 8, 2, 2, 3, 20, 10, 1, 6, 2, 2, 2, 0, 3, 0, 20, 1},
    {P, 0, P, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {P, 0, P, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

int32_t RosterSize(const TEAMDATA* team) { return team ? Team_GetActiveRosterCount(team) : 0; }

// The bench holds what the roster has beyond the court players, never more
// than the row allows and never fewer than none.
int32_t BenchCount(int32_t row_bench, int32_t court, const TEAMDATA* team) {
    return std::clamp(RosterSize(team) - court, 0, row_bench);
}

}  // namespace

void ACTOR_CENSUS::Fill() {
    std::fill(std::begin(Counts), std::end(Counts), 0);
    // The mode comes from the set-up record, which saves and online peers
    // write: a mode without a row spawns nothing rather than reading past the
    // table.
    int kind = GameMode_GetSetupMode();
    if (kind < 0 || kind >= CENSUS_MODE_KINDS) {
        KZReport_Printf(KZStringCrcConst("AI"), u"ACTOR_CENSUS::Fill: no census for set-up mode {0}\n", kind);
        return;
    }
    std::copy(std::begin(kCensusTable[kind]), std::end(kCensusTable[kind]), Counts);
    for (int court : {CENSUS_HOME_COURT, CENSUS_AWAY_COURT}) {
        if (Counts[court] == CENSUS_PLAYERS_PER_SIDE) Counts[court] = std::max(GameType_GetPlayersPerSide(), 0);
    }
    Counts[CENSUS_HOME_BENCH] = BenchCount(Counts[CENSUS_HOME_BENCH], Counts[CENSUS_HOME_COURT], GameMode_GetHomeTeam());
    Counts[CENSUS_AWAY_BENCH] = BenchCount(Counts[CENSUS_AWAY_BENCH], Counts[CENSUS_AWAY_COURT], GameMode_GetAwayTeam());
    if (Game_IsDunkContest()) Counts[CENSUS_SPECIAL_EVENT] = 0;
}
