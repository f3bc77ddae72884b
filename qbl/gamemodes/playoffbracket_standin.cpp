#include "qbl/gamemodes/playoffbracket.h"

#include "common/module/standin.h"

// No bracket is kept yet: resets and rebuilds are only noted (stand-in until
// the career-mode services exist).
void Playoffs_ResetBracket() { StandIn_NoteCall("Playoffs_ResetBracket"); }
void PlayoffBracket_Reset() { StandIn_NoteCall("Playoffs_ResetBracket"); }
void PlayoffBracket_Rebuild(const SEASON_GAME*, int, TEAMDATA* const*, TEAMDATA* const*) {
    StandIn_NoteCall("PlayoffBracket_Rebuild");
}
int Playoffs_GetRoundOfGame(const SEASON_GAME*) { return 4; }
const PLAYOFF_SERIES* Playoffs_FindSeriesOfGame(const SEASON_GAME*) { return nullptr; }
int Playoffs_GetGameNumberOfDate(const PLAYOFF_SERIES*, unsigned int) { return -1; }

namespace {
int g_playoff_stage = 0;
}  // namespace

void GameMode_SetPlayoffStage(int stage) { g_playoff_stage = stage; }
int GameMode_GetPlayoffStage() { return g_playoff_stage; }

int Playoffs_GetSeriesKind(const SEASON_GAME*) { return 0; }
