#include "basketball/ai/evt_game_ball.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/evt_game_violations.h"
#include "basketball/gameflow/gameflow_events.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"

namespace {

int32_t g_ball_events_period_over = 0;
int32_t g_ball_events_late_shot = 0;

constexpr uint32_t kBallEventsLiveAttempt = 0x20u;
constexpr int32_t kBallEventsRuleOutOfBounds = 1;
constexpr int32_t kBallEventsGameStatePregame = 2;
constexpr int32_t kBallEventsGameStateReview = 13;
constexpr int32_t kBallEventsReviewDirectorEvent = 346;
constexpr int32_t kBallEventsSpotSideline = 0;
constexpr int32_t kBallEventsSpotEndLine = 6;
constexpr int32_t kBallEventsStoppageOutOfBounds = 7;
constexpr int32_t kBallEventsTurnoverOutOfBounds = 4;
constexpr float kBallEventsOutOfBoundsDelay = 1.0f;

bool BallEventsFreeThrowsRunning() {
    const int32_t game_state = GameType_GetGameState();
    return game_state == GAME_STATE_FREE_THROWS || game_state == GAME_STATE_FREE_THROWS + 1;
}

// Who touched the ball last: its holder, else the one who had it before.
AI_QBL_ACTOR* BallEventsLastToucher(const AI_BALL* ball) {
    AI_ACTOR* actor = ball->holder ? ball->holder : ball->previous_holder;
    return actor ? actor->AsQblActor() : nullptr;
}

const COURT_GEOMETRY& BallEventsCourt() { return *CourtGeometry_Get(); }

// The officials review a basket that may have come too late.
void BallEventsBeginBasketReview() {
    GameType_SetGameState(kBallEventsGameStateReview);
    Officials_MakeCall(OFFICIAL_CALL_REVIEW);
    Director_QueueEvent(kBallEventsReviewDirectorEvent);
}

}  // namespace

void GameEvents_SetPeriodOver(int32_t set) { g_ball_events_period_over = set; }
void GameEvents_SetLateShot(int32_t set) { g_ball_events_late_shot = set; }
bool GameEvents_IsLateShot() { return g_ball_events_late_shot != 0; }

void Game_OnShotReleased(AI_BALL* ball, AI_QBL_ACTOR* shooter) {
    if (!ball || !shooter) return;
    // A shot that leaves the hand after the shot clock ran out may still
    // draw a violation when it misses the rim, or a review when it scores.
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    if (GameClock_IsShotClockOn() && state->shot_clock.time <= 0.0) g_ball_events_late_shot = 1;
    if (!(ball->flags & kBallEventsLiveAttempt)) return;
    if (ball->flags & 0x40u) Officials_FindNearestToBall(OFFICIAL_CALL_LONG_SHOT_RELEASED, 0);
}

void EVT_ShotMade(AI_BALL* ball, int32_t detail) {
    EvtGame_Log("EVT_ShotMade", __LINE__);
    if (!ball) return;
    const bool clock_runs = AiClock_IsRunning(&GameFlow_GetState()->period_clock);
    if (g_ball_events_period_over || (g_ball_events_late_shot && clock_runs)) {
        BallEventsBeginBasketReview();
        return;
    }
    g_ball_events_period_over = 0;
    g_ball_events_late_shot = 0;
    if (GameType_GetGameState() == kBallEventsGameStatePregame) return;
    AI_QBL_ACTOR* scorer = BallEventsLastToucher(ball);
    if (BallEventsFreeThrowsRunning()) {
        GameFlow_OnShotMade(scorer, static_cast<float>(detail));
        return;
    }
    EvtGame_FouledFace(scorer);
    GameFlow_OnBasketScored(scorer, ball, 0);
    AI_TEAM* scorers = scorer ? scorer->team : nullptr;
    EvtGame_CoachReaction(scorers, 4);
    EvtGame_CoachReaction(EvtGame_GetOtherTeam(scorers), 5);
}

void EVT_ShotMissed(AI_BALL* ball, int32_t direction) {
    EvtGame_Log("EVT_ShotMissed", __LINE__);
    if (!ball) return;
    if (ball->flags & AIBALL_FLAG_RIM_TOUCHED) {
        g_ball_events_late_shot = 0;
    } else if (g_ball_events_late_shot) {
        g_ball_events_late_shot = 0;
        EVT_ShotClockViolation();
        return;
    }
    if (GameType_GetGameState() == kBallEventsGameStatePregame) return;
    AiTrace_Record("GameCounters_CreditShotEnd", static_cast<float>(direction));
    if (BallEventsFreeThrowsRunning()) GameFlow_OnShotMissed();
}

void Ball_CheckOutOfBounds(AI_BALL* ball, int32_t test_half_court) {
    if (!ball || GameType_GetGameState() != GAME_STATE_LIVE) return;
    const COURT_GEOMETRY& court = BallEventsCourt();
    const KZVECTOR4& at = ball->body.position;
    const float margin = std::min(court.HalfWidth - std::fabs(at.x), court.HalfLength - std::fabs(at.z));
    const bool beyond_half_court = test_half_court && std::fabs(at.z) > court.HalfLength;
    if (margin < 0.0f || beyond_half_court) Ball_OnOutOfBounds(ball, 0, at.z >= 0.0f ? 1 : -1);
}

void Ball_OnOutOfBounds(AI_BALL* ball, int32_t forced, int32_t side) {
    if (!ball || (ball->flags & AIBALL_FLAG_OUT_OF_BOUNDS)) return;
    ball->flags |= AIBALL_FLAG_OUT_OF_BOUNDS;
    if (!GameType_GetRuleValue(kBallEventsRuleOutOfBounds) || ball != AI_GetGameBall() ||
        GameType_GetGameState() != GAME_STATE_LIVE) {
        return;
    }
    GAME_FLOW_STATE& state = *GameFlow_GetState();
    AI_QBL_ACTOR* toucher = BallEventsLastToucher(ball);
    AI_TEAM* toucher_team = toucher ? toucher->team : nullptr;
    AI_TEAM* inbounders = toucher_team ? EvtGame_GetOtherTeam(toucher_team) : state.offense;
    // Over an end line the inbound is taken at that end: the crossed end's
    // sign goes with it whether the call was forced or not.
    const bool over_end_line = std::fabs(ball->body.position.z) > BallEventsCourt().HalfLength;
    const int32_t spot_kind = forced || over_end_line ? kBallEventsSpotEndLine : kBallEventsSpotSideline;
    EvtGame_SetUpInbound(inbounders, spot_kind, forced || over_end_line ? side : 0);
    const bool was_shot = ball->state == AIBALL_STATE_SHOT;
    if (was_shot) {
        const int32_t direction = toucher_team && toucher_team->game_record ? toucher_team->game_record->attack_direction : 1;
        EVT_ShotMissed(ball, direction);
        ball->ChangeStateType(AIBALL_STATE_MISSED);
    }
    ball->flags &= ~kBallEventsLiveAttempt;
    if (!toucher) return;
    if (toucher_team == state.offense && !was_shot) EVT_Turnover(toucher, kBallEventsTurnoverOutOfBounds);
    GamePresentation_RecordStoppage(kBallEventsStoppageOutOfBounds, toucher, nullptr, 0, 0);
    GAME_EVENT_RECORD* record = GameEvents_GetRecord();
    record->called_actor = toucher_team == state.offense ? toucher : nullptr;
    record->call_time = GameEvents_Now() - (record->called_actor ? 0.0f : 2.1f);
    Officials_FindNearestToBall(OFFICIAL_CALL_OUT_OF_BOUNDS, 0);
    EvtGame_ScheduleRestart(GAME_EVENT_RESTART_DEAD_BALL, toucher, nullptr, kBallEventsOutOfBoundsDelay);
    EvtGame_Whistle();
    EvtGame_StopClock();
    Team_ResolveLastPossession(toucher, 1);
}

void Ball_OnTouchedByPlayer(AI_BALL* ball, AI_QBL_ACTOR* holder, int32_t touch_kind, int32_t detail,
                            int32_t goaltend_flag) {
    if (!ball || !holder) return;
    if (ball->state == AIBALL_STATE_SHOT && holder->AsPlayer()) {
        if (goaltend_flag) {
            EVT_Goaltend(holder, ball);
        } else if (holder->team == GameFlow_GetState()->defense) {
            AiTrace_Record("Ball_TakeContact", static_cast<float>(detail),
                           touch_kind == ball->state ? 1.0f : 2.0f);
        }
    }
    // A touch ends the shot's bookkeeping: the rim count starts again.
    if (ball->state == AIBALL_STATE_SHOT || ball->state == AIBALL_STATE_MISSED) ball->rim_contact_count = 0;
    if (ball->state == AIBALL_STATE_PASS) ball->ChangeStateType(AIBALL_STATE_DEAD);
}

void Player_CreditLongShot(AI_QBL_ACTOR* player) {
    if (!player) return;
    AiTrace_Record("Stats_RecordMadeShot", static_cast<float>(player->actor_id));
    Officials_MakeCall(OFFICIAL_CALL_LONG_SHOT_CREDITED);
}

void EVT_TimeoutCalled(AI_TEAM* /*team*/, int32_t kind, int32_t /*slot*/, int32_t reason, int32_t /*flag*/) {
    EvtGame_Log("EVT_TimeoutCalled", __LINE__);
    Officials_MakeCall(OFFICIAL_CALL_TIMEOUT);
    AiTrace_Record("Presentation_OnTimeout", static_cast<float>(kind), static_cast<float>(reason));
    EvtGame_Whistle();
    GameEvents_ClearPrincipals();
}

void EVT_TimeoutEnd() {
    EvtGame_Log("EVT_TimeoutEnd", __LINE__);
    Officials_MakeCall(OFFICIAL_CALL_TIMEOUT_ENDED);
}
