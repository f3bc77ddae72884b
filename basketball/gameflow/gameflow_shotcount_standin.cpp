#include "basketball/ai/ai_ball.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gametypes/gametype.h"

// Until the stoppage rules decide it, a shot counts in live play while the
// period clock shows time; state 13 leaves the flag alone.
void GameFlow_MarkShotCounts(const AI_ACTOR*, AI_BALL* ball) {
    if (!ball) return;
    const int32_t state = GameType_GetGameState();
    if (state == 13) return;
    const bool live = state == 10 || state == 16;
    if (live && GameClock_GetPeriodTimeLeft() > 0.0f)
        ball->flags |= BOXSCORE_BALL_COUNTS_FLAG;
    else
        ball->flags &= ~BOXSCORE_BALL_COUNTS_FLAG;
}
