#include "basketball/gameflow/gameflow_normalgame.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/ai/world_queries.h"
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
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kNormalGamePeriodTransition = 11;
constexpr int32_t kNormalGameReview = 13;
constexpr int32_t kNormalGameScriptedEnd = 22;
constexpr int32_t kNormalGameStoppage = 17;
constexpr float kNormalGameLateWindowFloor = 0.5f;
constexpr float kNormalGameLongestStall = 10.0f;
// Pending-call kinds a basket settles: an and-one's free throw, a call that
// hands the ball to the scorer's opponent behind its end line, and one that
// needs no inbound.
constexpr int32_t kNormalCallAndOne = 8;
constexpr int32_t kNormalCallOpponentBall = 11;
constexpr int32_t kNormalCallNoInbound = 6;
constexpr int32_t kNormalSpotAfterBasket = 6;
constexpr float kNormalBaselineInboundX = -335.28f;
constexpr float kNormalBeyondBaseline = 105.0f;
constexpr float kNormalFoulShotsDelay = 1.1f;
constexpr float kNormalSidelineInboundDelay = 3.0f;
constexpr int32_t kNormalSettingHeldBall = 44;
constexpr int32_t kNormalPracticeScrimmage = 2;

GAME_FLOW_STATE& NormalState() { return *GameFlow_GetState(); }

float NormalFrameStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

int32_t NormalCeil(double seconds) { return static_cast<int32_t>(std::ceil(seconds)); }

// A clock's second tick runs when its shown whole second drops; the shot
// clock ticks only while it is on and does not outlast the period clock.
void NormalRunClockTicks() {
    GAME_FLOW_STATE& state = NormalState();
    const int32_t shot_seconds = NormalCeil(state.shot_clock.time);
    const int32_t period_seconds = NormalCeil(state.period_clock.time);
    if (GameClock_IsShotClockOn() && shot_seconds >= 0 && state.shot_clock.time <= state.period_clock.time &&
        shot_seconds < state.shot_clock_shown) {
        AiTrace_Record("GameClock_ShotClockSecondTick", static_cast<float>(shot_seconds));
    }
    if (period_seconds >= 0 && period_seconds < state.period_clock_shown) {
        AiTrace_Record("GameClock_SecondTick", static_cast<float>(period_seconds), static_cast<float>(shot_seconds));
    }
    state.period_clock_shown = period_seconds;
    state.shot_clock_shown = shot_seconds;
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

bool NormalFreeThrowsRunning() {
    const int32_t game_state = GameType_GetGameState();
    return game_state == GAME_STATE_FREE_THROWS || game_state == GAME_STATE_FREE_THROWS + 1;
}

// The scorer's opponent takes the ball behind the end line of the basket it
// defends.
void NormalGiveBallBehindEndLine(AI_TEAM* scorers) {
    GAME_FLOW_STATE& state = NormalState();
    AI_TEAM* opponent = GameFlow_GetOpponent(scorers);
    if (!opponent) return;
    state.offense = opponent;
    state.defense = scorers;
    GameClock_Stop();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float half_length = court ? court->HalfLength : 1432.56f;
    const int32_t direction = opponent->game_record && opponent->game_record->attack_direction < 0 ? -1 : 1;
    const KZVECTOR4 spot{kNormalBaselineInboundX, 0.0f, -direction * (half_length + kNormalBeyondBaseline), 1.0f};
    Team_SetUpInboundAt(opponent, spot);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

void NormalScheduleDeadBallRestart(AI_QBL_ACTOR* actor, float delay) {
    STOPPAGE_RECORD record{};
    record.first_actor = actor;
    record.earliest_resume = GameFlow_GetWorldNow() + delay;
    record.whistle_pending = 1;
    GameFlow_ScheduleRestart(&GameFlow_IsReadyToRestart, &GameFlow_RestartAfterDeadBall, &record);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
}

}  // namespace

void GameFlow_OnShotMade(AI_QBL_ACTOR* shooter, float seconds) {
    GAME_FLOW_STATE& state = NormalState();
    AiTrace_Record("GameFlow_RecordMadeShot", static_cast<float>(state.restart.kind == kNormalCallAndOne));
    if (!NormalFreeThrowsRunning()) {
        GameClock_Stop();
        const int32_t kind = state.restart.kind;
        if (kind == kNormalCallOpponentBall) {
            NormalGiveBallBehindEndLine(shooter ? shooter->team : state.offense);
            state.restart.kind = 0;
        } else if (kind == kNormalCallAndOne) {
            GameFlow_StartFoulShots();
        } else if (kind != kNormalCallNoInbound) {
            Team_SetUpInbound(state.defense, kNormalSpotAfterBasket, static_cast<int32_t>(seconds));
            state.restart_event = 1;
            GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
            state.restart.kind = 0;
        }
    }
    state.made_basket = 1;
}

void GameFlow_OnShotMissed() {
    GAME_FLOW_STATE& state = NormalState();
    if (NormalFreeThrowsRunning()) return;
    if (state.restart.kind == kNormalCallAndOne) {
        GameFlow_StartFoulShots();
    } else {
        state.restart.kind = 0;
    }
}

void GameFlow_StartFoulShots() {
    GAME_FLOW_STATE& state = NormalState();
    STOPPAGE_RECORD record{};
    record.first_actor = state.restart.actor;
    record.earliest_resume = GameFlow_GetWorldNow() + kNormalFoulShotsDelay;
    record.whistle_pending = 1;
    if (state.restart.count > 0) {
        GameFlow_ScheduleRestart(&GameFlow_AreFreeThrowsReady, &GameFlow_StartFreeThrows, &record);
    } else {
        GameFlow_ScheduleRestart(&GameFlow_IsReadyToRestart, &GameFlow_RestartAfterFreeThrowCall, &record);
    }
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    state.restart_event = 0;
}

void GameFlow_RestartAfterFreeThrowCall() {
    NormalState().restart.kind = 0;
    GameFlow_CancelStoppage();
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
}

void NormalGame_Update() {
    GAME_FLOW_STATE& state = NormalState();
    NormalRunClockTicks();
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

void NormalGame_OnGameStateChange(int32_t new_state, int32_t old_state) {
    if (old_state == GAME_STATE_LIVE && new_state == GAME_STATE_DEAD_BALL) GameClock_StopPeriodClock();
    if (new_state == GAME_STATE_LIVE) AiTrace_Record("Situation_OnPlayResumed");
    if (old_state == GAME_STATE_LIVE && new_state != GAME_STATE_LIVE) {
        AiTrace_Record("TeamAi_OnLeftLivePlay", static_cast<float>(old_state), static_cast<float>(new_state));
    }
    // A game that can be suspended keeps its game type's state at dead balls.
    if (new_state == GAME_STATE_NEW_POSSESSION || new_state == kNormalGameStoppage) GameType_SaveSnapshot();
}

void GameFlow_SetUpSidelineInbound(AI_QBL_ACTOR* actor) {
    GAME_FLOW_STATE& state = NormalState();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 at = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    const float x = (at.x < 0.0f ? -1.0f : 1.0f) * (court->HalfWidth + kNormalBeyondBaseline);
    const float z = std::clamp(at.z, -court->FreeThrowLineZ, court->FreeThrowLineZ);
    Team_SetUpInboundAt(state.defense, KZVECTOR4{x, 0.0f, z, 1.0f});
    NormalScheduleDeadBallRestart(actor, kNormalSidelineInboundDelay);
}

void GameFlow_OnHeldBall(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other) {
    if (!actor || !other || actor->team == other->team) return;
    if (GameMode_GetSetupMode() == 4 && GameMode_GetSetupSubMode() != kNormalPracticeScrimmage) return;
    if (GameType_GetGameState() != GAME_STATE_LIVE) return;
    EVT_HeldBall(actor, other);
    const bool full_sides = GameRules_GetValue(GAMERULES_WORD_PLAYERS_PER_SIDE_HOME) == 5 &&
                            GameRules_GetValue(GAMERULES_WORD_PLAYERS_PER_SIDE_AWAY) == 5;
    if (!AI_AnyOfficial() || !full_sides) {
        GameFlow_SetUpSidelineInbound(actor);
        return;
    }
    const int32_t settle = GameRules_GetValue(kNormalSettingHeldBall);
    if (settle == 0) {
        // The arrow's team takes the ball at the sideline; the arrow turns.
        GAME_FLOW_STATE& state = NormalState();
        AI_TEAM* team = state.alternating_team ? state.alternating_team : AI_GetTeam(0);
        state.alternating_team = GameFlow_GetOpponent(team);
        GameClock_Stop();
        Team_SetUpInbound(team, 0, 0);
        NormalScheduleDeadBallRestart(actor, kNormalSidelineInboundDelay);
    } else if (settle == 1) {
        const bool actor_home = actor->team == AI_GetTeam(0);
        GameFlow_CallHeldBall(nullptr, actor_home ? actor : other, actor_home ? other : actor);
    }
}

void GameFlow_RestartAfterGoaltend() {
    GameFlow_CancelStoppage();
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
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
