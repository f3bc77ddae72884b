#include "qbl/roster/teamroster.h"

#include <initializer_list>

#include "basketball/arena/lineups.h"
#include "common/conversation/gamestate.h"
#include "kzlibrary/core/kzsort.h"
#include "qbl/franchise/franchise.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterlists.h"
#include "qbl/roster/team.h"

namespace {

constexpr int kMinuteTargetLow = 18;
constexpr int kMinuteTargetWidth = 7;
constexpr float kLowestFloat = -3.4028235e38f;

int Count(const TEAMDATA* team) { return team->RosterCount < TEAM_ROSTER_SLOTS ? team->RosterCount : TEAM_ROSTER_SLOTS; }

// League and custom teams become the player's league team; special and
// all-star teams leave it, so he keeps his league team while he plays there.
void JoinTeam(TEAMDATA* team, PLAYERDATA* player) {
    player->Team = team;
    bool league_team = Team_GetDivision(team) <= 5 || Team_GetKind(team) == TEAM_KIND_CUSTOM;
    if (league_team) player->LeagueTeam = team;
}

int CompareEntries(const void* a, const void* b) {
    return RosterSort_CompareValues(static_cast<const ROSTER_VALUE_ENTRY*>(a), static_cast<const ROSTER_VALUE_ENTRY*>(b));
}

}  // namespace

PLAYERDATA* Team_GetFirstPlayer(const TEAMDATA* team) { return team && Count(team) > 0 ? team->Roster[0] : nullptr; }
PLAYERDATA* Team_GetLastPlayer(const TEAMDATA* team) {
    return team && Count(team) > 0 ? team->Roster[Count(team) - 1] : nullptr;
}

PLAYERDATA* TeamData_GetNextPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    int count = Count(team);
    if (count <= 1 || team->Roster[count - 1] == player) return nullptr;
    // From the end, so that a player listed twice is found at his later slot.
    for (int slot = count - 2; slot >= 0; --slot)
        if (team->Roster[slot] == player) return team->Roster[slot + 1];
    return nullptr;
}

PLAYERDATA* TeamData_GetPrevPlayer(const TEAMDATA* team, const PLAYERDATA* player) {
    int count = Count(team);
    if (count <= 1 || team->Roster[0] == player) return nullptr;
    for (int slot = 1; slot < count; ++slot)
        if (team->Roster[slot] == player) return team->Roster[slot - 1];
    return nullptr;
}

PLAYERDATA* Team_GetSixthPlayer(const TEAMDATA* team) { return team && Count(team) > 5 ? team->Roster[5] : nullptr; }
PLAYERDATA* Team_GetLastBenchPlayer(const TEAMDATA* team) {
    return team && Count(team) >= 6 ? team->Roster[Count(team) - 1] : nullptr;
}

uint32_t Team_GetRosterSlot(const TEAMDATA* team, const PLAYERDATA* player) {
    int count = Count(team);
    for (int slot = 0; slot < count; ++slot)
        if (team->Roster[slot] == player) return static_cast<uint32_t>(slot);
    return static_cast<uint32_t>(count - 1);
}

PLAYERDATA* Team_FindPlayerById(const TEAMDATA* team, uint32_t id) {
    if (!team) return nullptr;
    for (int slot = 0; slot < Count(team); ++slot)
        if (team->Roster[slot] && team->Roster[slot]->PlayerId == id) return team->Roster[slot];
    return nullptr;
}

int Team_GetAverageAge(const TEAMDATA* team) {
    int count = Count(team);
    if (count == 0) return 0;
    int sum = 0;
    for (int slot = 0; slot < count; ++slot) sum += Player_GetAge(team->Roster[slot]);
    return sum / count;
}

void Team_AddPlayer(TEAMDATA* team, PLAYERDATA* player) {
    if (!team || team->RosterCount >= TEAM_ROSTER_SLOTS) return;
    team->Roster[team->RosterCount++] = player;
}

int Player_GetMinutesPerGame(const PLAYERDATA* player) {
    return player ? static_cast<int>(Bits_Get(player->PositionWord, kMinuteTargetLow, kMinuteTargetWidth)) : 0;
}

void Player_SetMinutesPerGame(PLAYERDATA* player, int minutes) {
    if (player) Bits_Set(&player->PositionWord, kMinuteTargetLow, kMinuteTargetWidth, static_cast<uint32_t>(minutes & 0x7F));
}

void Team_AppendPlayer(TEAMDATA* team, PLAYERDATA* player) {
    if (!team || !player || team->RosterCount >= TEAM_ROSTER_SLOTS) return;
    Team_AddPlayer(team, player);
    Team_BuildLineup(team, 0, 0, 0);
    Team_AutoAssignMinutes(team, 1, 0, 0);
    JoinTeam(team, player);
}

bool Team_AcquirePlayer(TEAMDATA* team, PLAYERDATA* player) {
    if (!team || !player) return false;
    Bits_Set(&player->PositionWord, kMinuteTargetLow, kMinuteTargetWidth, 0);
    if (team->RosterCount >= TEAM_ROSTER_SLOTS) return false;
    Team_AddPlayer(team, player);
    JoinTeam(team, player);
    Team_BuildLineup(team, 0, 0, 0);
    if (Franchise_IsFrontOfficeTeam(team)) Franchise_ApplyTeamBoosts(player, team);
    return true;
}

void Team_RemovePlayer(TEAMDATA* team, PLAYERDATA* player) {
    if (!team) return;
    int count = Count(team);
    int slot = 0;
    while (slot < count && team->Roster[slot] != player) ++slot;
    if (slot == count) return;
    for (int i = slot; i < count - 1; ++i) team->Roster[i] = team->Roster[i + 1];
    team->Roster[count - 1] = nullptr;
    team->RosterCount = static_cast<uint8_t>(count - 1);
    Team_RemoveFromLineups(team, player, 1);
    if (player) player->Team = nullptr;
    if (COACHDATA* head = team->Staff[0]) {
        for (void** reference : {&head->Reference184, &head->Reference192, &head->Reference200})
            if (*reference == player) *reference = nullptr;
    }
    Team_BuildLineup(team, 0, 0, 0);
    if (Franchise_IsFrontOfficeTeam(team)) {
        Franchise_RemoveTeamBoosts(player, team);
        Franchise_OnPlayerLeftFrontOfficeTeam(player, team);
    }
}

void Team_ClearRosterAndLineups(TEAMDATA* team) {
    if (!team) return;
    for (PLAYERDATA*& slot : team->Roster) slot = nullptr;
    for (auto& lineup : team->Lineups)
        for (PLAYERDATA*& entry : lineup) entry = nullptr;
    team->RosterCount = 0;
}

void Player_RemoveFromLeague(PLAYERDATA* player) {
    if (!player) return;
    if (player->Team) Team_RemovePlayer(player->Team, player);
    else Roster_RemoveFreeAgent(player);
    Player_SetInUse(player, false);
}

void Team_UpdatePayroll(TEAMDATA* team) {
    if (!team) return;
    int32_t payroll = 0;
    for (int slot = 0; slot < Count(team); ++slot) {
        const PLAYERDATA* player = team->Roster[slot];
        if (player && Player_GetContractYearsLeft(player) != 0) payroll += Player_GetContractSalary(player, 0);
    }
    team->Payroll = payroll;
}

int RosterSort_CompareValues(const ROSTER_VALUE_ENTRY* a, const ROSTER_VALUE_ENTRY* b) {
    if (!a->Player || !b->Player) return (a->Player ? 0 : 1) - (b->Player ? 0 : 1);
    if (a->Value > b->Value) return -1;
    if (a->Value < b->Value) return 1;
    return 0;
}

void Team_SortRosterByValue(const TEAMDATA* team, ROSTER_VALUE_ENTRY entries[TEAM_ROSTER_SLOTS], int n,
                            ROSTER_VALUE_FUNCTION value) {
    int count = Count(team);
    for (int i = 0; i < TEAM_ROSTER_SLOTS; ++i) {
        if (i < count) entries[i] = {team->Roster[i], value(team->Roster[i])};
        else entries[i] = {nullptr, kLowestFloat};
    }
    if (n > TEAM_ROSTER_SLOTS) n = TEAM_ROSTER_SLOTS;
    KZSort_Shell(entries, n, sizeof(ROSTER_VALUE_ENTRY), CompareEntries, 0);
}

PLAYERDATA* Team_GetNthPlayerByValue(const TEAMDATA* team, int n, ROSTER_VALUE_FUNCTION value) {
    if (!team || !value || n < 0 || n >= TEAM_ROSTER_SLOTS) return nullptr;
    ROSTER_VALUE_ENTRY entries[TEAM_ROSTER_SLOTS];
    Team_SortRosterByValue(team, entries, TEAM_ROSTER_SLOTS, value);
    return entries[n].Value < 0.0f ? nullptr : entries[n].Player;
}

int Team_GetPlayerRankByValue(const TEAMDATA* team, const PLAYERDATA* player, ROSTER_VALUE_FUNCTION value) {
    if (!team || !value) return -1;
    ROSTER_VALUE_ENTRY entries[TEAM_ROSTER_SLOTS];
    Team_SortRosterByValue(team, entries, TEAM_ROSTER_SLOTS, value);
    for (int i = 0; i < Count(team); ++i) {
        if (entries[i].Player != player) continue;
        return entries[i].Value < 0.0f ? -1 : i;
    }
    return -1;
}
