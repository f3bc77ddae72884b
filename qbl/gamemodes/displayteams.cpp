#include "qbl/gamemodes/displayteams.h"

#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

// The mode's playoff test: a team takes part when it holds a seed.
bool TakesPartInPlayoffs(const TEAMDATA* team) { return team && Team_GetPlayoffSeed(team) != TEAM_NO_PLAYOFF_SEED; }

int CountPlayoffTeams() {
    int count = 0;
    for (int i = 0; i < GameMode_GetTeamCount(); ++i) count += TakesPartInPlayoffs(GameMode_GetTeam(i)) ? 1 : 0;
    return count;
}

TEAMDATA* ChooseDisplayTeam(int index) {
    TEAMDATA* team = GameMode_GetDisplayTeamAt(index);
    GameMode_SetDisplayTeam(team);
    return team;
}

int CurrentDisplayPosition() {
    if (!GameMode_PeekDisplayTeam()) return -1;
    int position = GameMode_GetDisplayTeamIndex();
    return position == GAMEMODE_NO_INDEX ? -1 : position;
}

void StepUserTeam(int step) {
    if (!GameMode_GetTeam(GameMode_GetUserTeamIndex())) GameMode_SetUserTeam(GameMode_GetNthUserTeam(0));
    int count = GameMode_CountUserTeams();
    if (count == 0) return;
    const TEAMDATA* current = GameMode_GetUserTeam();
    int position = 0;
    for (int i = 0; i < count; ++i)
        if (GameMode_GetNthUserTeam(i) == current) position = i;
    GameMode_SetUserTeam(GameMode_GetNthUserTeam((position + count + step) % count));
}

bool StepUniform(bool home, int filter, int step) {
    TEAMDATA* team = home ? GameMode_GetHomeTeam() : GameMode_GetAwayTeam();
    int count = Team_GetUniformCount(team);
    if (!team || count == 0) return false;
    UNIFORMDATA* old_uniform = home ? GameMode_GetHomeUniform() : GameMode_GetAwayUniform();
    int start = Team_GetUniformIndex(team, old_uniform);
    if (start < 0 || start >= count) start = step > 0 ? count - 1 : 0;
    UNIFORMDATA* chosen = old_uniform;
    for (int n = 1; n <= count; ++n) {
        UNIFORMDATA* candidate = Team_GetNthUniform(team, ((start + step * n) % count + count) % count);
        if (Uniform_PassesFilter(candidate, filter)) {
            chosen = candidate;
            break;
        }
    }
    if (home)
        GameMode_SetHomeUniform(chosen);
    else
        GameMode_SetAwayUniform(chosen);
    return chosen != old_uniform;
}

}  // namespace

int GameMode_GetDisplayTeamCount() {
    if (GameMode_GetKind() == GAMEMODE_NOGAME) return Roster_GetLeagueTeamCount();
    if (GameMode_IsInPlayoffs()) return CountPlayoffTeams();
    int count = GameMode_GetTeamCount();
    return count < LEAGUE_TEAM_COUNT ? count : LEAGUE_TEAM_COUNT;
}

TEAMDATA* GameMode_GetDisplayTeamAt(int index) {
    if (index < 0 || index >= GameMode_GetDisplayTeamCount()) return nullptr;
    if (GameMode_GetKind() == GAMEMODE_NOGAME) return Roster_GetLeagueTeam(index);
    return GameMode_GetDisplayTeamDataByIndex(static_cast<uint32_t>(index));
}

TEAMDATA* GameMode_AdvanceDisplayTeam() {
    int index = CurrentDisplayPosition() + 1;
    if (index >= GameMode_GetDisplayTeamCount()) index = 0;
    return ChooseDisplayTeam(index);
}

TEAMDATA* GameMode_RetreatDisplayTeam() {
    int index = CurrentDisplayPosition() < 0 ? -1 : CurrentDisplayPosition() - 1;
    if (index < 0) index = GameMode_GetDisplayTeamCount() - 1;
    return ChooseDisplayTeam(index);
}

void GameMode_NextUserTeam() { StepUserTeam(1); }
void GameMode_PrevUserTeam() { StepUserTeam(-1); }

int Team_CountSelectableUniforms(const TEAMDATA* team, int filter) {
    int count = 0;
    for (int n = 0; n < Team_GetUniformCount(team); ++n) count += Uniform_PassesFilter(Team_GetNthUniform(team, n), filter) ? 1 : 0;
    return count;
}

bool GameMode_NextUniform(bool home, int filter) { return StepUniform(home, filter, 1); }
bool GameMode_PrevUniform(bool home, int filter) { return StepUniform(home, filter, -1); }
bool GameMode_NextHomeUniform(int filter) { return GameMode_NextUniform(true, filter); }
bool GameMode_NextAwayUniform(int filter) { return GameMode_NextUniform(false, filter); }
bool GameMode_PrevHomeUniform(int filter) { return GameMode_PrevUniform(true, filter); }
bool GameMode_PrevAwayUniform(int filter) { return GameMode_PrevUniform(false, filter); }
