#include "qbl/roster/rosteronloaded.h"

#include "common/media/mediacache.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/colleges.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/recordpools.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/teamratings.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"
#include "qbl/storyenvironment/storyscenes.h"

namespace {

ROSTER_POSTLOAD_OBSERVER g_Observer = nullptr;

void Step(int number, void (*work)()) {
    if (g_Observer) g_Observer(number);
    work();
}

constexpr uint32_t kRosterBuiltFlag = 1u << 1;  // the team's roster came from its special-team record
constexpr int kSpecialTeamPlayers = 12;

void RebuildFreeLists() {
    Roster_RebuildPlayerStatFreeList();
    Roster_RebuildTeamStatFreeList();
    Roster_RebuildCoachStatFreeList();
}

void SetDefaultTeams() {
    TEAMDATA* home = Roster_FindTeamById(ROSTER_DEFAULT_HOME_TEAM_ID);
    TEAMDATA* away = Roster_FindTeamById(ROSTER_DEFAULT_AWAY_TEAM_ID);
    // Each takes its first uniform for its side with the team.
    GameMode_SetHomeTeam(home);
    GameMode_SetAwayTeam(away);
}

void RememberTeams() {
    GameMode_SetSavedHomeTeam(GameMode_GetHomeTeam());
    GameMode_SetSavedAwayTeam(GameMode_GetAwayTeam());
}

void SetArena() {
    TEAMDATA* home = GameMode_GetHomeTeam();
    GameMode_SetArena(home ? home->Arena : nullptr);
}

void ClearCaches() {
    // The game mode keeps no cached set-up reference yet; the media cache does.
    Media_ClearCachedEntries();
}

void BuildRankings() {
    if (GameMode_GetKind() == GAMEMODE_NOGAME) Roster_BuildPlayerRankingLists(1);
}

}  // namespace

void Roster_SetPostLoadObserver(ROSTER_POSTLOAD_OBSERVER observer) { g_Observer = observer; }

void Roster_OnLoaded(int32_t full) {
    if (full) {
        Step(1, Roster_BuildIdIndex);
        Step(2, CareerMode_SetStartDate);
        Step(3, Roster_RefreshPlayersAfterLoad);
        Step(4, Roster_RefreshTeamsAfterLoad);
        Step(5, College_BuildConferenceLists);
        Step(6, Roster_NormaliseCoachReferences);
        Step(7, RebuildFreeLists);
        Step(8, Roster_BuildTeamRosters);
        Step(9, DraftPicks_FillMissing);
        Step(10, Roster_RebuildModifierPool);
        Step(11, Roster_SetUpDraftClassPlayers);
        Step(12, Roster_FindFirstFreeHallOfFameEntry);
        Step(13, BuildRankings);
    }
    Step(14, History_RebuildIndex);
    Step(15, [] {});  // the reset of the set-up's default teams: steps 16-19
    Step(16, SetDefaultTeams);
    Step(17, RememberTeams);
    Step(18, SetArena);
    Step(19, ClearCaches);
    Step(20, StoryScene_ReleasePending);
}

void Roster_ApplySaveData(const void* data, int32_t full) {
    (void)data;
    Roster_OnLoaded(full);
}

void Roster_ResetGameSetupTeams() {
    SetDefaultTeams();
    RememberTeams();
    SetArena();
    ClearCaches();
}

// ---------------------------------------------------------------------------
// The steps that belong to the simulation's roster code, in the least form a
// loaded roster needs until that code replaces them.

void Roster_RefreshPlayersAfterLoad() {
    // Modifier records name their player by id: link every record in use to
    // its player afresh, so that lists never point at records of an earlier
    // image.
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) Roster_GetPlayerByIndex(i)->ModifierList = nullptr;
    // The league ranges measure the stored ratings, before the modifiers join.
    Roster_RebuildRatingRanges();
    for (uint32_t i = 0; i < Roster_GetPlayerBoostCount(); ++i) {
        auto* record = static_cast<PLAYERBOOSTDATA*>(Roster_GetPlayerBoostByIndex(i));
        if (!(record->Flags & RECORD_IN_USE)) continue;
        PLAYERDATA* player = Roster_FindPlayerById(record->PlayerId);
        if (!player) continue;
        record->Next = player->ModifierList;
        player->ModifierList = record;
    }
}

void Roster_RefreshTeamsAfterLoad() {
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        for (uint32_t c = 0; c < Roster_GetCoachCount(); ++c) {
            COACHDATA* coach = Roster_GetCoachByIndex(c);
            if (Coach_GetTeamId(coach) != team->TeamId) continue;
            int role = Coach_GetRole(coach);
            if (role < 0 || (coach->RoleWord & 0x8) || role >= TEAM_STAFF_SLOTS) continue;
            team->Staff[role] = coach;
        }
    }
}

void Roster_BuildTeamRosters() {
    uint32_t count = Roster_GetCount(ROSTER_TABLE_SPECIAL_TEAMS);
    for (uint32_t i = 0; i < count; ++i) {
        auto* special = static_cast<SPECIALTEAMDATA*>(Roster_GetRecord(ROSTER_TABLE_SPECIAL_TEAMS, i));
        TEAMDATA* team = special->Team;
        if (!team) continue;
        for (PLAYERDATA*& slot : team->Roster) slot = nullptr;
        for (PLAYERDATA*& entry : team->Lineups[0]) entry = nullptr;
        team->RosterCount = 0;
        team->TeamFlags |= kRosterBuiltFlag;
        for (int p = 0; p < kSpecialTeamPlayers; ++p) {
            PLAYERDATA* player = special->Players[p];
            if (!player) continue;
            if (team->RosterCount < TEAM_LINEUP_SIZE) team->Lineups[0][team->RosterCount] = player;
            team->Roster[team->RosterCount++] = player;
        }
    }
}

// The draft class lives in its own buffer, loaded with a franchise; without
// one there is nothing to set up.
void Roster_SetUpDraftClassPlayers() {}

// The ranking lists rebuild only after ratings changed or when forced; the
// lists themselves come with the player rankings.
void Roster_BuildPlayerRankingLists(int force) {
    if (!force && !Roster_GetRatingsChanged()) return;
    Roster_ClearRatingsChanged();
}

// The franchise's draft picks come with the draft records of the roster.
void DraftPicks_FillMissing() {}
