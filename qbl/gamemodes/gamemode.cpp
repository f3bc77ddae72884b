#include "qbl/gamemodes/gamemode.h"

#include <cstring>

#include "qbl/franchise/franchise.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamrecord.h"
#include "qbl/textparams/handlersets.h"

namespace {

GAMEMODE_DATA* DefaultRecord() {
    static GAMEMODE_DATA record;
    return &record;
}

GAMEMODE_DATA* g_Data = nullptr;
bool g_Initialised = false;

struct EXIT_REQUEST {
    int kind = 0;
    int value = 0;
};
EXIT_REQUEST g_ExitRequest;
TEAMDATA* g_DisplayTeam = nullptr;
GAMEMODE_KIND_HOOKS g_KindHooks = {};

GAMEMODE_DATA* Data() {
    if (!g_Initialised) {
        g_Initialised = true;
        g_Data = DefaultRecord();
        GameMode_Reset();
    }
    return g_Data;
}

bool HasTeamTable(uint32_t kind) { return kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE; }
bool UsesRoster(uint32_t kind) { return kind == GAMEMODE_NOGAME || kind == GAMEMODE_CARDSQUADMODE; }

// Stores entry i of the team table and keeps NumTeams and the team's own mode
// index in step with it.
void StoreEntry(GAMEMODE_DATA* data, int index, TEAMDATA* team) {
    uint32_t roster_index = team ? Roster_GetTeamIndex(team) : ROSTER_INVALID_INDEX;
    data->TeamRosterIndex[index] = roster_index == ROSTER_INVALID_INDEX ? GAMEMODE_EMPTY_ENTRY : static_cast<uint16_t>(roster_index);
    if (team) {
        if (data->NumTeams < index + 1) data->NumTeams = static_cast<uint8_t>(index + 1);
        team->ModeIndex = static_cast<uint16_t>(index);
    } else if (data->NumTeams > index) {
        data->NumTeams = static_cast<uint8_t>(index);
    }
}

// The n-th (from 0) mode team below limit that passes test.
template <class TEST>
TEAMDATA* NthModeTeam(int limit, int n, TEST test) {
    for (int i = 0; i < limit; ++i) {
        TEAMDATA* team = GameMode_GetTeam(i);
        if (team && test(team) && n-- == 0) return team;
    }
    return nullptr;
}

template <class TEST>
int CountModeTeams(int limit, TEST test) {
    int count = 0;
    for (int i = 0; i < limit; ++i) {
        TEAMDATA* team = GameMode_GetTeam(i);
        count += team && test(team) ? 1 : 0;
    }
    return count;
}

// Walks the mode indices from the team's own one step at a time, wrapping at
// the team count, to the first user team met before coming back.
TEAMDATA* StepToUserTeam(const TEAMDATA* team, int step) {
    int count = GameMode_GetTeamCount();
    int own = GameMode_GetTeamIndex(team);
    if (count > 0 && own != GAMEMODE_NO_INDEX && own < count) {
        for (int i = (own + step + count) % count; i != own; i = (i + step + count) % count) {
            TEAMDATA* candidate = GameMode_GetTeam(i);
            if (Team_IsUserControlled(candidate)) return candidate;
        }
    }
    return GameMode_GetFirstUserTeam();
}

}  // namespace

GAMEMODE_DATA* GameMode_GetData() { return Data(); }
void GameMode_BindData(GAMEMODE_DATA* data) {
    g_Initialised = true;
    g_Data = data;
}

uint32_t GameMode_GetKind() { return Data() ? Data()->Mode : GAMEMODE_NOGAME; }
bool GameMode_IsActive() { return GameMode_GetKind() != GAMEMODE_NOGAME; }

void GameMode_SetKindHooks(const GAMEMODE_KIND_HOOKS* hooks) { g_KindHooks = hooks ? *hooks : GAMEMODE_KIND_HOOKS{}; }

namespace {

void UnhookModeHandlerSets() {
    TextParams_UnhookHandlerSet(TEXTPARAM_HANDLERS_GAMEMODE);
    TextParams_UnhookHandlerSet(TEXTPARAM_HANDLERS_CAREER);
    TextParams_UnhookHandlerSet(TEXTPARAM_HANDLERS_FRANCHISE);
}

void ShutDownMode(uint32_t kind) {
    if (g_KindHooks.ShutDownMode) g_KindHooks.ShutDownMode(kind);
}

// The side of a mode that starts with it: its handler sets, fresh season
// statistics and the mode's own start.
void StartModeSide(uint32_t kind) {
    TextParams_HookHandlerSet(TEXTPARAM_HANDLERS_GAMEMODE);
    if (kind == GAMEMODE_FRANCHISE) {
        TextParams_HookHandlerSet(TEXTPARAM_HANDLERS_FRANCHISE);
    } else {
        TextParams_HookHandlerSet(TEXTPARAM_HANDLERS_CAREER);
        TextParams_UnhookHandlerSet(TEXTPARAM_HANDLERS_FRANCHISE);
    }
    if (g_KindHooks.ResetSeasonStats) g_KindHooks.ResetSeasonStats();
    if (g_KindHooks.StartMode) g_KindHooks.StartMode(kind, kind == GAMEMODE_FRANCHISE ? 1 : 0);
}

}  // namespace

void GameMode_SetKind(uint32_t kind) {
    GAMEMODE_DATA* data = Data();
    if (!data) return;
    if (kind == GAMEMODE_NOGAME) {
        UnhookModeHandlerSets();
        ShutDownMode(data->Mode);
        GameMode_RebuildTeamTable();
        if (g_KindHooks.ReleasePlayerRankings) g_KindHooks.ReleasePlayerRankings();
    }
    data->Mode = kind;
    bool tablet_busy = g_KindHooks.IsCareerTabletBusy && g_KindHooks.IsCareerTabletBusy();
    if (!tablet_busy && g_KindHooks.SetAudioMode) g_KindHooks.SetAudioMode(kind);
    if (UsesRoster(kind)) {
        UnhookModeHandlerSets();
        ShutDownMode(kind);
        GameMode_RebuildTeamTable();
    } else if (HasTeamTable(kind)) {
        StartModeSide(kind);
    }
    if (g_KindHooks.ReportMode) g_KindHooks.ReportMode(kind);
}

uint32_t GameMode_GetSubMode() { return Data() ? Data()->SubMode : 0; }
void GameMode_SetSubMode(uint32_t sub_mode) {
    if (Data()) Data()->SubMode = sub_mode;
}
int GameMode_GetCurrentYear() { return Data() ? Data()->CurrentYear : 0; }
void GameMode_SetCurrentYear(int year) {
    if (Data()) Data()->CurrentYear = static_cast<uint8_t>(year);
}
uint32_t GameMode_GetLeagueStatus() { return Data() ? Data()->LeagueStatus : 0; }
void GameMode_SetLeagueStatus(uint32_t status) {
    if (Data()) Data()->LeagueStatus = status;
}
GAMEDATE GameMode_GetToday() { return Data() ? Data()->Today : 0; }
void GameMode_SetToday(GAMEDATE today) {
    if (Data()) Data()->Today = today;
}

bool GameMode_IsInPlayoffs() { return HasTeamTable(GameMode_GetKind()) && GameMode_GetSubMode() == GAMEMODE_SUBMODE_PLAYOFFS; }

int GameMode_GetSaveKind() {
    if (!Data()) return 0;
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE) return Franchise_IsFrontOfficeMode() ? 3 : 4;
    if (GameMode_GetKind() == GAMEMODE_CAREERMODE) return GameMode_IsOnlineConnected() ? 1 : 2;
    return 0;
}

void GameMode_Reset() {
    GAMEMODE_DATA* data = Data();
    if (!data) return;
    memset(data, 0, sizeof *data);
    for (uint16_t& entry : data->TeamRosterIndex) entry = GAMEMODE_EMPTY_ENTRY;
    data->SelectedTeamIndex = GAMEMODE_NO_INDEX;
}

void GameMode_RequestGameExit(int kind, int value) {
    if (g_ExitRequest.kind == 1) return;
    g_ExitRequest = {kind, value};
}
bool GameMode_IsGameExitRequested() { return g_ExitRequest.kind != 0; }
int GameMode_GetGameExitKind() { return g_ExitRequest.kind; }
void GameMode_ClearGameExitRequest() { g_ExitRequest = {}; }

int GameMode_GetTeamCount() {
    uint32_t kind = GameMode_GetKind();
    if (UsesRoster(kind)) return static_cast<int>(Roster_GetTeamCount());
    if (HasTeamTable(kind)) return Data()->NumTeams;
    return 0;
}

int GameMode_GetNumTeams() {
    uint32_t kind = GameMode_GetKind();
    if (UsesRoster(kind)) return Roster_GetLeagueTeamCount();
    // The franchise's custom-league switch lives in the mode settings, which
    // are not kept yet: the franchise plays the league's 30 teams.
    if (HasTeamTable(kind)) return LEAGUE_TEAM_COUNT;
    return 0;
}

int GameMode_GetMaxLeagueTeams() { return GameMode_GetKind() <= GAMEMODE_CARDSQUADMODE ? LEAGUE_TEAM_COUNT : 0; }

TEAMDATA* GameMode_GetTeam(int index) {
    if (index < 0 || index > GAMEMODE_MAX_INDEX) return nullptr;
    uint32_t kind = GameMode_GetKind();
    if (UsesRoster(kind)) return Roster_GetTeamByIndex(index);
    if (!HasTeamTable(kind) || index >= GAMEMODE_TEAM_TABLE_SIZE) return nullptr;
    uint16_t entry = Data()->TeamRosterIndex[index];
    return entry == GAMEMODE_EMPTY_ENTRY ? nullptr : Roster_GetTeamByIndex(entry);
}

int GameMode_GetTeamIndex(const TEAMDATA* team) {
    if (!team) return GAMEMODE_NO_INDEX;
    if (!UsesRoster(GameMode_GetKind())) return team->ModeIndex;
    const TEAMDATA* roster_team = Roster_IsInDatabase(team) ? team : Roster_FindTeamById(team->TeamId);
    uint32_t index = Roster_GetTeamIndex(roster_team);
    return index == ROSTER_INVALID_INDEX ? GAMEMODE_NO_INDEX : static_cast<int>(index);
}

void GameMode_SetTeamAt(int index, TEAMDATA* team) {
    // The table has 66 entries; callers outside it are refused.
    if (!Data() || index < 0 || index >= GAMEMODE_TEAM_TABLE_SIZE) return;
    StoreEntry(Data(), index, team);
}

bool GameMode_ContainsTeam(const TEAMDATA* team, bool league_only) {
    if (!team) return false;
    if (HasTeamTable(GameMode_GetKind()))
        return team->ModeIndex != GAMEMODE_NO_INDEX && (!league_only || team->ModeIndex < LEAGUE_TEAM_COUNT);
    return CountModeTeams(GameMode_GetTeamCount(), [&](const TEAMDATA* t) { return t == team; }) > 0;
}

void GameMode_RebuildTeamTable() {
    GAMEMODE_DATA* data = Data();
    if (!data) return;
    data->CurrentYear = 0;
    data->SubMode = 0;
    // The league count may exceed the table; the table's 66 entries bound the walk.
    int count = Roster_GetLeagueTeamCount();
    for (int i = 0; i < count && i < GAMEMODE_TEAM_TABLE_SIZE; ++i) StoreEntry(data, i, Roster_GetTeamByIndex(i));
    data->LeagueStatus = 0;
}

TEAMDATA* Team_GetNextTeam(const TEAMDATA* team) {
    int index = GameMode_GetTeamIndex(team);
    if (index == GAMEMODE_NO_INDEX) return nullptr;
    return GameMode_GetTeam(index >= LEAGUE_TEAM_COUNT - 1 ? 0 : index + 1);
}

TEAMDATA* Team_GetPreviousTeam(const TEAMDATA* team) {
    int index = GameMode_GetTeamIndex(team);
    if (index == GAMEMODE_NO_INDEX) return nullptr;
    return GameMode_GetTeam(index == 0 || index >= LEAGUE_TEAM_COUNT ? LEAGUE_TEAM_COUNT - 1 : index - 1);
}

TEAMDATA* GameMode_FindTeamBySeed(int conference, int seed) {
    return NthModeTeam(GameMode_GetNumTeams(), 0, [&](const TEAMDATA* t) {
        return Team_GetConference(t) == conference && Team_GetPlayoffSeed(t) == seed;
    });
}

void GameMode_ClearPlayoffSeeds() {
    for (int i = 0; i < GameMode_GetNumTeams(); ++i) Team_SetPlayoffSeed(GameMode_GetTeam(i), TEAM_NO_PLAYOFF_SEED);
}

int GameMode_CountTeamsInConference(int conference) {
    return CountModeTeams(GameMode_GetNumTeams(), [&](const TEAMDATA* t) { return Team_GetConference(t) == conference; });
}
int GameMode_CountTeamsInDivision(int division) {
    return CountModeTeams(GameMode_GetTeamCount(), [&](const TEAMDATA* t) { return Team_GetDivision(t) == division; });
}
TEAMDATA* GameMode_GetNthTeamOfDivision(int division, int n) {
    return NthModeTeam(GameMode_GetTeamCount(), n, [&](const TEAMDATA* t) { return Team_GetDivision(t) == division; });
}

// A rank nobody holds (ties leave gaps) falls back to the nearest better one.
TEAMDATA* GameMode_GetTeamAtConferenceRank(int conference, int rank) {
    for (; rank > 0; --rank) {
        TEAMDATA* found = NthModeTeam(GameMode_GetNumTeams(), 0, [&](const TEAMDATA* t) {
            return Team_GetConference(t) == conference && Team_GetConferenceRank(t) == rank;
        });
        if (found) return found;
    }
    return nullptr;
}

static int DivisionStanding(const TEAMDATA* team) {
    int rank = 0, tied = 0;
    Team_GetDivisionRank(team, &rank, &tied, 0);
    return rank;
}

TEAMDATA* GameMode_GetTeamAtDivisionRank(int division, int rank) {
    for (; rank > 0; --rank) {
        TEAMDATA* found = NthModeTeam(GameMode_GetTeamCount(), 0, [&](const TEAMDATA* t) {
            return Team_GetDivision(t) == division && DivisionStanding(t) == rank;
        });
        if (found) return found;
    }
    return nullptr;
}

void Team_RecordGameResult(TEAMDATA* winner, TEAMDATA* loser, int winner_at_home) {
    Team_RecordWin(winner, winner_at_home);
    Team_AddLastTenResult(winner, winner_at_home, 1);
    Team_RecordLoss(loser, !winner_at_home);
    Team_AddLastTenResult(loser, !winner_at_home, 0);
}

int GameMode_CountUserTeams() { return CountModeTeams(GameMode_GetTeamCount(), Team_IsUserControlled); }
int GameMode_CountComputerTeams() { return LEAGUE_TEAM_COUNT - GameMode_CountUserTeams(); }
TEAMDATA* GameMode_GetNthUserTeam(int n) { return NthModeTeam(GameMode_GetTeamCount(), n, Team_IsUserControlled); }
TEAMDATA* GameMode_GetFirstUserTeam() { return GameMode_GetNthUserTeam(0); }
TEAMDATA* Team_GetNextUserTeam(const TEAMDATA* team) { return StepToUserTeam(team, 1); }
TEAMDATA* Team_GetPreviousUserTeam(const TEAMDATA* team) { return StepToUserTeam(team, -1); }

int GameMode_GetUserTeamIndex() {
    GAMEMODE_DATA* data = Data();
    if (!data) return GAMEMODE_NO_INDEX;
    if (!GameMode_GetTeam(data->SelectedTeamIndex))
        data->SelectedTeamIndex = static_cast<uint16_t>(GameMode_GetTeamIndex(GameMode_GetNthUserTeam(0)));
    return data->SelectedTeamIndex;
}

TEAMDATA* GameMode_GetUserTeam() { return Data() ? GameMode_GetTeam(GameMode_GetUserTeamIndex()) : nullptr; }

void GameMode_SetUserTeam(const TEAMDATA* team) {
    if (Data()) Data()->SelectedTeamIndex = static_cast<uint16_t>(GameMode_GetTeamIndex(team));
}

void GameMode_SetDisplayTeam(TEAMDATA* team) { g_DisplayTeam = team; }
TEAMDATA* GameMode_PeekDisplayTeam() { return g_DisplayTeam; }
void GameMode_ClearDisplayTeam() { g_DisplayTeam = nullptr; }

TEAMDATA* GameMode_GetDisplayTeamDataByIndex(uint32_t index) {
    if (GameMode_GetKind() == GAMEMODE_NOGAME) return Roster_GetLeagueTeam(static_cast<int>(index > 0x7FFFFFFF ? 0x7FFFFFFF : index));
    if (index >= GAMEMODE_TEAM_TABLE_SIZE) return nullptr;
    uint16_t entry = Data()->TeamRosterIndex[index];
    return entry == GAMEMODE_EMPTY_ENTRY ? nullptr : Roster_GetTeamByIndex(entry);
}

TEAMDATA* GameMode_GetDisplayTeam() {
    if (!g_DisplayTeam) g_DisplayTeam = GameMode_GetDisplayTeamDataByIndex(0);
    return g_DisplayTeam;
}

uint32_t GameMode_GetNumberOfDisplayTeams() {
    int count = GameMode_GetTeamCount();
    return static_cast<uint32_t>(count < LEAGUE_TEAM_COUNT ? count : LEAGUE_TEAM_COUNT);
}

TEAMDATA* GameMode_GetDefaultDisplayTeam() {
    switch (GameMode_GetKind()) {
        case GAMEMODE_NOGAME:
        case GAMEMODE_CARDSQUADMODE: return Roster_GetTeamByIndex(0);
        case GAMEMODE_FRANCHISE: return GameMode_GetUserTeam();
        case GAMEMODE_CAREERMODE: return GameMode_GetDisplayTeamDataByIndex(0);
        default: return nullptr;
    }
}

void GameMode_SetDefaultDisplayTeam() { g_DisplayTeam = GameMode_GetDefaultDisplayTeam(); }

int GameMode_GetDisplayTeamIndex() {
    if (!g_DisplayTeam) return GAMEMODE_NO_INDEX;
    if (GameMode_GetKind() == GAMEMODE_NOGAME) {
        for (int i = 0; i < Roster_GetLeagueTeamCount(); ++i)
            if (Roster_GetLeagueTeam(i) == g_DisplayTeam) return i;
        return GAMEMODE_NO_INDEX;
    }
    for (int i = 0; i < GAMEMODE_TEAM_TABLE_SIZE; ++i)
        if (GameMode_GetDisplayTeamDataByIndex(static_cast<uint32_t>(i)) == g_DisplayTeam) return i;
    return GAMEMODE_NO_INDEX;
}

bool GameMode_IsCareerMode() { return GameMode_GetKind() == GAMEMODE_CAREERMODE; }
