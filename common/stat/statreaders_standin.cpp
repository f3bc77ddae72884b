#include "common/stat/statreaders.h"

#include "common/season/seasonstatstorage.h"
#include "common/stat/statquery.h"
#include "common/stat/statavailability.h"
#include "common/stat/statrank_storage.h"
#include "qbl/roster/player.h"
#include "qbl/roster/team.h"

// Stand-in readers: the game presentation's per-scope readers and the season
// stores install their own. Until then only the season's wins and losses are
// known (from the team's record counts); the split hook and the listing
// filters follow their rules in full, since they need nothing else.
namespace {

float StandIn_ComputePlayerStat(const PLAYERDATA*, STAT_ID, STAT_SCOPE, int32_t) { return 0.0f; }

float StandIn_ComputeTeamStat(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t) {
    const bool season = scope == STAT_SCOPE_SEASON || scope == STAT_SCOPE_THIS_SEASON_ONLY;
    if (!team || !season || (stat != STAT_TEAM_WINS && stat != STAT_TEAM_LOSSES)) return 0.0f;
    int32_t wins = 0, losses = 0, ties = 0;
    Team_GetRecordCounts(team, &wins, &losses, &ties);
    return static_cast<float>(stat == STAT_TEAM_WINS ? wins : losses);
}

bool StandIn_IsSplitScope(STAT_SCOPE scope) { return scope >= 28 && scope <= 31; }

bool StandIn_QueryPlayerStat(float* out, const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument) {
    if (!StandIn_IsSplitScope(scope) || !Stat_IsPlayerScope17Stat(static_cast<uint32_t>(stat))) return false;
    *out = Stat_GetGameReaders().ComputePlayerStat(player, stat, scope, argument);
    return true;
}

bool StandIn_QueryTeamStat(float* out, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument) {
    if (!StandIn_IsSplitScope(scope) || !Stat_IsTeamScope17Stat(static_cast<uint32_t>(stat))) return false;
    *out = Stat_GetGameReaders().ComputeTeamStat(team, stat, scope, argument);
    return true;
}

int StandIn_IsPlayerQualified(const PLAYERDATA* player, const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope) {
    return player && team && static_cast<uint32_t>(stat) < STAT_TABLE_SIZE &&
           static_cast<uint32_t>(scope) <= STAT_SCOPE_LAST;
}

bool StandIn_IsPlayerInGroup(const PLAYERDATA* player, int group) {
    const int position = Player_GetPosition(player);
    switch (group) {
        case 0: return true;
        case 2: return position == 0;
        case 3: return position == 1;
        case 4: return position == 3 || position == 4;
        case 5: return position == 2;
        default: return false;
    }
}

bool StandIn_IsTeamInPlayerSlot(const TEAMDATA* team, int slot) {
    if (!team) return slot == 0;
    if (!StatRank_IsListedTeam(team)) return false;
    if (slot == 0) return true;
    return (slot == 1 || slot == 2) && Team_GetConference(team) == slot - 1;
}

bool StandIn_IsTeamInTeamSlot(const TEAMDATA* team, int slot) {
    if (slot <= 2 || !team) return StandIn_IsTeamInPlayerSlot(team, slot);
    return StatRank_IsListedTeam(team) && slot <= 8 && Team_GetDivision(team) == slot - 3;
}

const STAT_GAME_READERS kStandInReaders = {
    StandIn_QueryPlayerStat, StandIn_QueryTeamStat,   StandIn_ComputePlayerStat,  StandIn_ComputeTeamStat,
    StandIn_IsPlayerQualified, StandIn_IsPlayerInGroup, StandIn_IsTeamInPlayerSlot, StandIn_IsTeamInTeamSlot,
};

const STAT_GAME_READERS* g_stat_game_readers = &kStandInReaders;

}  // namespace

void Stat_SetGameReaders(const STAT_GAME_READERS* readers) {
    g_stat_game_readers = readers ? readers : &kStandInReaders;
}
const STAT_GAME_READERS& Stat_GetGameReaders() { return *g_stat_game_readers; }
const STAT_GAME_READERS& Stat_GetStandInReaders() { return kStandInReaders; }
