#include "qbl/roster/teamqueries.h"

#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/teamfilter.h"
#include "qbl/roster/teamratings.h"

namespace {

constexpr int kRatings = 3;

int RosterSize(const TEAMDATA* team) {
    return team->RosterCount < TEAM_ROSTER_SLOTS ? team->RosterCount : TEAM_ROSTER_SLOTS;
}

// k is better than i in rating j: the higher rating, then the higher sum of
// the three, then the lower team id.
bool IsBetter(const TEAM_RANK_ENTRY& k, const TEAM_RANK_ENTRY& i, int j) {
    if (k.Values[j] != i.Values[j]) return k.Values[j] > i.Values[j];
    const int sum_k = k.Values[0] + k.Values[1] + k.Values[2];
    const int sum_i = i.Values[0] + i.Values[1] + i.Values[2];
    if (sum_k != sum_i) return sum_k > sum_i;
    return k.Team->TeamId < i.Team->TeamId;
}

}  // namespace

bool Team_HasPlayerId(const TEAMDATA* team, uint32_t id) {
    if (!team) return false;
    for (int i = 0; i < RosterSize(team); ++i)
        if (team->Roster[i] && team->Roster[i]->PlayerId == id) return true;
    return false;
}

bool Team_HasPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    return player && Team_HasPlayerId(team, player->PlayerId);
}

bool Team_ContainsPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    if (!team || !player) return false;
    for (int i = 0; i < RosterSize(team); ++i)
        if (team->Roster[i] == player) return true;
    return false;
}

TEAMDATA* Roster_FindTeamHoldingPlayer(const PLAYERDATA* player) {
    if (!player) return nullptr;
    const int count = Team_CountFiltered(TEAM_FILTER_HOLDING_TEAMS);
    for (int n = 0; n < count; ++n) {
        TEAMDATA* team = Team_GetNthFilteredTeam(TEAM_FILTER_HOLDING_TEAMS, n);
        if (Team_HasPlayer(team, player)) return team;
    }
    return nullptr;
}

int Player_GetRatingKeyA(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->SignatureWord, 5, 4)) : 0;
}
int Player_GetRatingKeyB(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->SignatureWord, 9, 4)) : 0;
}

int Team_GetRatingPercent(const TEAMDATA* team, int flag) { return TeamRating_OverallPercent(team, flag); }
int Team_GetKeyARatingPercent(const TEAMDATA* team, int flag) { return TeamRating_KeyAPercent(team, flag); }
int Team_GetKeyBRatingPercent(const TEAMDATA* team, int flag) { return TeamRating_KeyBPercent(team, flag); }

bool Team_RankByRatings(TEAM_RANK_ENTRY* entries, int count) {
    // The caller's array holds the league's teams; a longer list is refused
    // rather than ranked past what the callers size for.
    if (!entries || count < 0 || count > TEAM_RANK_MAX_ENTRIES) return false;
    for (int i = 0; i < count; ++i) {
        if (!entries[i].Team) return false;
        entries[i].Values[0] = Team_GetKeyARatingPercent(entries[i].Team, 0);
        entries[i].Values[1] = Team_GetKeyBRatingPercent(entries[i].Team, 0);
        entries[i].Values[2] = Team_GetRatingPercent(entries[i].Team, 0);
    }
    int ranks[TEAM_RANK_MAX_ENTRIES][kRatings] = {};
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < kRatings; ++j)
            for (int k = 0; k < count; ++k)
                if (k != i && IsBetter(entries[k], entries[i], j)) ++ranks[i][j];
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < kRatings; ++j) entries[i].Values[j] = ranks[i][j];
    return true;
}
