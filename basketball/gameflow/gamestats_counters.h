// The team counters the game events bump beside the box score: team
// rebounds, possessions and the possession clock, scoring and empty
// possessions in a row, time-outs taken, ejections and the quick-play
// stamp, plus the play-state words the shot events set.
#pragma once

#include <cstdint>

#include "basketball/gameflow/gamestatblock.h"

class AI_ACTOR;
class AI_TEAM;

// The two possession streaks of a team block.
constexpr int32_t GAME_TEAM_EMPTY_POSSESSIONS_IN_ROW = 0;
constexpr int32_t GAME_TEAM_SCORING_POSSESSIONS_IN_ROW = 1;

// Counters the team block has no field for yet, one record a side.
struct GAME_TEAM_COUNTERS {
    int32_t team_rebounds[GAME_STAT_PERIODS];
    int32_t ejections;
};
GAME_TEAM_COUNTERS* GameStats_GetTeamCounters(const AI_TEAM* team);
void GameStats_ResetTeamCounters();

// The box score's counting rule under the name the game events use.
bool GameStats_IsCountingOn();
void GameStats_CreditTeamRebound(AI_TEAM* team);
void GameStats_OnPossessionGained(AI_TEAM* team, AI_TEAM* other);
// Decides from the history whether the team's possession scored.
void GameStats_ScorePossession(AI_TEAM* team, int32_t flag);
void GameStats_CountTimeout(AI_TEAM* team);
void GameStats_CountEjection(const AI_ACTOR* player);
void GameStats_StartQuickPlayStamp(AI_TEAM* team);
void GameStats_ClearQuickPlayStamp(AI_TEAM* team);
// Side 0 home or 1 away: the team-foul total and the line's fouls.
void GameStats_SetTeamFouls(int32_t side, int32_t line, int32_t value);
float GameStats_GetPossessionSeconds(const GAME_TEAM_STAT_BLOCK* record);
// The play reset of the shot-context detectors: each detector's reset, the
// shot context cleared; the pending after-turnover word survives it (the
// possession variant raises it).
void GameStats_RunPlayReset();
void GameStats_RunPlayResetWithBallCheck();
void GameStats_RunPlayResetForPossession(AI_TEAM* team);
void GameStats_StartShotContextDetectors();
void GameStats_PassToThirdDetector(int32_t argument);

// The shot words set at release: the made-shot kind flags A and B and the
// can-count word; a pending shot counts unless a foul flag is set.
void GameStats_NoteShotKindAtRelease(const AI_ACTOR* shooter);
void GameStats_NoteShotKind(const AI_ACTOR* shooter);
int32_t GameStats_GetMadeShotKindFlag(int32_t which);
void GameStats_SetCanCountWord(int32_t value);
bool GameStats_CanPendingShotCount();
// The user index of a pending assist (-1 for none).
int32_t GameStats_GetAssistUserIndex();
void GameStats_SetAssistUserIndex(int32_t user);

// A player's box-score block: cleared whole for a new game; a steal taken
// back leaves the period's line and the total, never below 0.
void BoxScore_Clear(GAME_PLAYER_STAT_BLOCK* block);
void BoxScore_TakeBackSteal(GAME_PLAYER_STAT_BLOCK* block, int32_t period);

void GameStats_SetPendingStealPair(const AI_ACTOR* thief, const AI_ACTOR* victim);
// The first defender to touch the ball after the last catch.
void GameStats_NoteToucherOfCatcher(const AI_ACTOR* toucher, const AI_ACTOR* holder);
