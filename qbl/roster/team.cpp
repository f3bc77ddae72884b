#include "qbl/roster/team.h"

#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"

namespace {

constexpr int kTeamKindLow = 26, kTeamKindWidth = 6;
constexpr int kDivisionLow = 22, kDivisionWidth = 4;
constexpr uint32_t kUserControlledBit = 1u << 31;

bool IsFilledCustomTeam(const TEAMDATA* team) { return Team_GetKind(team) == TEAM_KIND_CUSTOM && team->RosterCount > 0; }

}  // namespace

int Team_GetKind(const TEAMDATA* team) { return team ? static_cast<int>(Bits_Get(team->KindWord, kTeamKindLow, kTeamKindWidth)) : 0; }
void Team_SetKind(TEAMDATA* team, int kind) {
    if (team) Bits_Set(&team->KindWord, kTeamKindLow, kTeamKindWidth, static_cast<uint32_t>(kind));
}

bool Team_IsSpecialKind(const TEAMDATA* team) {
    int kind = Team_GetKind(team);
    return team && (kind == TEAM_KIND_SPECIAL_A || kind == TEAM_KIND_SPECIAL_B);
}

int Team_GetDivision(const TEAMDATA* team) {
    return team ? static_cast<int>(Bits_Get(team->ConferenceWord, kDivisionLow, kDivisionWidth)) : -1;
}
void Team_SetDivision(TEAMDATA* team, int division) {
    if (team) Bits_Set(&team->ConferenceWord, kDivisionLow, kDivisionWidth, static_cast<uint32_t>(division));
}

int Team_GetConferenceOfDivision(int division) {
    if (division >= 0 && division <= 2) return 1;
    if (division >= 3 && division <= 5) return 0;
    return 2;
}
int Team_GetConference(const TEAMDATA* team) { return team ? Team_GetConferenceOfDivision(Team_GetDivision(team)) : 2; }

int Team_GetActiveRosterCount(const TEAMDATA* team) {
    return team->RosterCount < TEAM_ACTIVE_ROSTER ? team->RosterCount : TEAM_ACTIVE_ROSTER;
}

uint16_t Team_GetTeamId(const TEAMDATA* team) { return team ? team->TeamId : 0; }
STADIUMDATA* Team_GetArena(const TEAMDATA* team) { return team ? team->Arena : nullptr; }

COACHDATA* Team_GetCoach(const TEAMDATA* team, int slot, int flag) {
    if (!team || flag != 0 || slot < 0 || slot >= TEAM_STAFF_SLOTS) return nullptr;
    return team->Staff[slot];
}

void Team_SetCustomNames(TEAMDATA* team, const kzwchar* name, const kzwchar* abbreviation, const kzwchar* city,
                         const kzwchar* second_city, const kzwchar* second_name) {
    if (Team_GetKind(team) != TEAM_KIND_CUSTOM) return;
    team->ImportWords[0] = 0;
    team->ImportWords[1] = 0;
    auto copy = [](kzwchar* field, const kzwchar* text, int capacity) {
        if (field && text) KZString_WideCopyN(field, text, capacity);
    };
    copy(team->TeamName, name, 16);
    copy(team->Abbreviation, abbreviation, 4);
    copy(team->CityName, city, 16);
    copy(team->CityName2, second_city, 16);
    copy(team->TeamName2, second_name, 16);
}

bool Team_IsUserControlled(const TEAMDATA* team) {
    return team && team->ModeIndex != TEAM_NO_MODE_INDEX && (team->ControlWord & kUserControlledBit) != 0;
}

void Team_SetUserControlled(TEAMDATA* team, int on) {
    if (!team || team->ModeIndex == TEAM_NO_MODE_INDEX) return;
    if (on & 0xFF)
        team->ControlWord |= kUserControlledBit;
    else
        team->ControlWord &= ~kUserControlledBit;
}

int Team_GetPlayoffSeed(const TEAMDATA* team) { return team ? team->PlayoffSeed : TEAM_NO_PLAYOFF_SEED; }
void Team_SetPlayoffSeed(TEAMDATA* team, int seed) {
    if (team) team->PlayoffSeed = static_cast<uint8_t>(seed);
}

int Roster_GetLeagueTeamCount() {
    int count = LEAGUE_TEAM_COUNT;
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i)
        if (IsFilledCustomTeam(Roster_GetTeamByIndex(i))) ++count;
    return count;
}

TEAMDATA* Roster_GetLeagueTeam(int league_index) {
    if (league_index < 0) return nullptr;
    if (league_index < LEAGUE_TEAM_COUNT) return Roster_GetTeamByIndex(league_index);
    int wanted = league_index - LEAGUE_TEAM_COUNT;
    for (uint32_t i = 0; i < Roster_GetTeamCount(); ++i) {
        TEAMDATA* team = Roster_GetTeamByIndex(i);
        if (IsFilledCustomTeam(team) && wanted-- == 0) return team;
    }
    return nullptr;
}
