#include "basketball/gameflow/gameflow_normalgame.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kNormalGamePeriodTransition = 11;
constexpr int32_t kNormalGameReview = 13;
constexpr int32_t kNormalGameScriptedEnd = 22;
constexpr int32_t kNormalGameStoppage = 17;
constexpr float kNormalGameLateWindowFloor = 0.5f;
constexpr float kNormalGameLongestStall = 10.0f;

GAME_FLOW_STATE& NormalState() { return *GameFlow_GetState(); }

float NormalFrameStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

int32_t NormalCeil(double seconds) { return static_cast<int32_t>(std::ceil(seconds)); }

void NormalKeepShownSeconds() {
    GAME_FLOW_STATE& state = NormalState();
    state.period_clock_shown = NormalCeil(state.period_clock.time);
    state.shot_clock_shown = NormalCeil(state.shot_clock.time);
}

// Live play ends the restart's window; free throws end it once the shooter
// holds a ball.
void NormalClearRestartEvent(int32_t game_state) {
    GAME_FLOW_STATE& state = NormalState();
    if (game_state == GAME_STATE_LIVE) state.restart_event = 0;
    if (game_state == GAME_STATE_FREE_THROWS && state.restart.actor && state.restart.actor->GetBall()) {
        state.restart_event = 0;
    }
}

// After a technical foul's free throw the interrupted free throws resume.
void NormalRestoreSavedRestart() {
    GAME_FLOW_STATE& state = NormalState();
    if (state.saved_restart.kind == 0 || state.restart.count > 0) return;
    state.restart = state.saved_restart;
    state.saved_restart = RESTART_RECORD{};
}

void NormalScheduleNextPeriod() {
    GameFlow_BeginStoppage(&GameFlow_CanResumePresentation, &GameFlow_StartNextPeriodAction, nullptr);
}

// The period may end: the events of its end, the next period or the end of
// the game.
void NormalEndPeriod() {
    GAME_FLOW_STATE& state = NormalState();
    const int32_t period = state.current_period;
    if (period < 4) {
        GameFlow_SendQuarterEnded(period);
        if (period == 2) GameFlow_RefreshTimeoutsForHalf();
    }
    state.period_ended = 1;
    state.current_period = period + 1;
    if (state.current_period <= 4) {
        NormalScheduleNextPeriod();
    } else {
        const int margin = GameStats_GetHomeScore() - GameStats_GetAwayScore();
        if (margin != 0) {
            state.winning_team = AI_GetTeam(margin > 0 ? 0 : 1);
            GameFlow_SetGameOver(1);
            GameFlow_SendGameEnded(period);
        } else {
            GameFlow_SendQuarterEnded(period);
            NormalScheduleNextPeriod();
            GameFlow_SetOvertimeTimeouts();
            AI_BALL* ball = AI_GetGameBall();
            if (ball && !ball->holder) ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
        }
    }
    GameType_SetGameState(GAME_STATE_PERIOD_END);
}

void NormalCheckPeriodEnd(int32_t game_state) {
    GAME_FLOW_STATE& state = NormalState();
    // Without the game-flow clocks in the world's clock tree no period runs.
    if (!(state.period_clock.flags & AICLOCK_FLAG_IN_USE)) return;
    if (state.period_clock.time > 0.0 || GameFlow_IsStoppagePending()) return;
    if (game_state == kNormalGameReview || game_state == kNormalGameScriptedEnd ||
        game_state == GAME_STATE_PERIOD_END || state.game_over) {
        return;
    }
    if (game_state != kNormalGamePeriodTransition) {
        AiTrace_Record("Presentation_EndOfClock");
        GameType_SetGameState(kNormalGamePeriodTransition);
        state.time_at_zero = 0.0f;
    }
    state.period_clock.time = 0.0;
    if (state.period_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Pause(&state.period_clock);
    if (GameFlow_CanEndPeriod()) {
        NormalEndPeriod();
        return;
    }
    // The period stays open while a last shot may still count; a stall
    // never outlasts ten seconds.
    state.time_at_zero += NormalFrameStep();
    if (state.time_at_zero > kNormalGameLongestStall) state.close_call_decision = 0;
    GameFlow_UpdateCloseCall();
}

}  // namespace

void GameFlow_UpdateNormalGame() {
    GAME_FLOW_STATE& state = NormalState();
    NormalKeepShownSeconds();
    const int32_t game_state = GameType_GetGameState();
    NormalClearRestartEvent(game_state);
    if (game_state != GAME_STATE_LIVE && (state.shot_clock.flags & AICLOCK_FLAG_IN_USE)) {
        AiClock_Pause(&state.shot_clock);
    }
    if (state.current_period >= 4 && state.period_clock.time > kNormalGameLateWindowFloor) GameFlow_CapTimeoutsLate();
    GameFlow_ExpireShotClock();
    GameFlow_UpdateStoppage();
    GameFlow_RunDeferredAction();
    NormalRestoreSavedRestart();
    if (AiClock_IsRunning(&state.period_clock)) ScoringRun_AdvanceDurations(NormalFrameStep());
    NormalCheckPeriodEnd(GameType_GetGameState());
}

void GameFlow_OnNormalGameStateChange(int32_t new_state, int32_t old_state) {
    if (old_state == GAME_STATE_LIVE && new_state == GAME_STATE_DEAD_BALL) GameClock_StopPeriodClock();
    if (new_state == GAME_STATE_LIVE) AiTrace_Record("Situation_OnPlayResumed");
    if (old_state == GAME_STATE_LIVE && new_state != GAME_STATE_LIVE) {
        AiTrace_Record("TeamAi_OnLeftLivePlay", static_cast<float>(old_state), static_cast<float>(new_state));
    }
    // A game that can be suspended keeps its game type's state at dead balls.
    if (new_state == GAME_STATE_NEW_POSSESSION || new_state == kNormalGameStoppage) GameType_SaveSnapshot();
}

void GameFlow_SetGameOver(int32_t flag) {
    GAME_FLOW_STATE& state = NormalState();
    if (!state.game_over && flag) {
        state.period_clock.time = 0.0;
        state.game_over = flag;
        AiTrace_Record("Bhv_RunEndOfGame");
        return;
    }
    state.game_over = flag;
}

bool GameFlow_IsGameOver() { return NormalState().game_over != 0; }
