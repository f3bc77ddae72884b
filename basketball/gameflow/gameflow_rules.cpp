#include "basketball/gameflow/gameflow_rules.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kRulesShotClockOn = 0;
constexpr int32_t kRulesCloseLateGame = 25;
constexpr int32_t kRulesTimeouts = 27;
constexpr int32_t kRulesFlagSameBasket = 5;
constexpr int kRulesWordTimeoutVariant = 75;
constexpr int kRulesWordFoulVariant = 77;
constexpr float kRulesLateWindow = 120.0f;
constexpr float kRulesCloseGameWindow = 60.0f;
constexpr int kRulesCloseGameMargin = 10;
constexpr float kRulesCloseCallWait = 0.1f;

// The shot-clock expiry record, kept outside the cleared state block.
struct SHOT_CLOCK_EXPIRY {
    int32_t expired;
    int32_t decided;
    float overrun;
};
SHOT_CLOCK_EXPIRY g_ShotClockExpiry{};

GAME_FLOW_STATE& RulesFlowState() { return *GameFlow_GetState(); }

float RulesPeriodClockTime() { return static_cast<float>(RulesFlowState().period_clock.time); }
bool RulesIsPeriodClockInUse() { return RulesFlowState().period_clock.flags & AICLOCK_FLAG_IN_USE; }

double RulesWorldTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}
float RulesWorldLastStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

int32_t RulesFoulVariant() { return GameRules_GetValue(kRulesWordFoulVariant); }
int32_t RulesPeriodFoulLimit() {
    if (RulesFoulVariant() != 0) return 5;
    return RulesFlowState().current_period <= 4 ? 5 : 4;
}
int32_t RulesLateFoulLimit() { return RulesFoulVariant() == 1 ? 5 : 2; }

const AI_TEAM_GAME_RECORD* RulesRecordOfTeam(const AI_TEAM* team) { return team ? team->game_record : nullptr; }

const AI_TEAM* RulesTeamOfActor(const AI_ACTOR* actor) {
    auto* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

int RulesMarginOfTeam(const AI_TEAM* team) {
    if (!team) return 0;
    return GameStats_GetScoreMargin(team == AI_GetTeam(1) ? 1 : 0);
}

}  // namespace

float GameClock_GetShotClockLength() { return RulesFlowState().shot_clock_length; }
int GameRules_GetLongShotValue() { return RulesFlowState().long_shot_value; }
int GameRules_GetFreeThrowValue() { return RulesFlowState().free_throw_value; }

float GameClock_GetRegulationTimeLeft() {
    const GAME_FLOW_STATE& state = RulesFlowState();
    float left = state.period_ended ? 0.0f : RulesPeriodClockTime();
    if (state.current_period < 4) left += static_cast<float>(4 - state.current_period) * state.period_length;
    return left;
}

void GameClock_GetPeriodAndTimeLeft(int32_t* period, float* time_left) {
    *period = RulesFlowState().current_period;
    *time_left = RulesFlowState().period_ended ? 0.0f : RulesPeriodClockTime();
}

bool GameClock_IsShotClockOn() {
    return GameType_GetRuleValue(kRulesShotClockOn) && RulesFlowState().shot_clock.time <= RulesFlowState().shot_clock_length;
}

float GameClock_GetOvertimeLength() {
    return static_cast<float>(GameFlow_GetOvertimeMinutes(RulesFlowState().period_length)) * 60.0f;
}

float GameClock_GetMinimumStopTime() { return GAMECLOCK_MINIMUM_STOP_TIME; }

void GameClock_StopPeriodClock() {
    AI_CLOCK& clock = RulesFlowState().period_clock;
    if (RulesIsPeriodClockInUse()) AiClock_Pause(&clock);
    if (clock.time < GAMECLOCK_MINIMUM_STOP_TIME) clock.time = GAMECLOCK_MINIMUM_STOP_TIME;
}

void GameClock_ResumePeriodClock() {
    if (RulesIsPeriodClockInUse()) AiClock_Resume(&RulesFlowState().period_clock);
}

void GameClock_ResetShotClockShort() {
    GAME_FLOW_STATE& state = RulesFlowState();
    const float short_reset = state.shot_clock_floor_after_stoppage;
    if (state.shot_clock.time >= short_reset) return;
    AiTrace_Record("History_RecordShotClockReset", std::floor(short_reset));
    state.shot_clock.time = short_reset;
    state.shot_clock_shown = static_cast<int32_t>(std::ceil(short_reset));
    Bhv_OnShotClockReset();
}

bool GameFlow_IsCloseLateGame() {
    const GAME_FLOW_STATE& state = RulesFlowState();
    if (!GameType_GetRuleValue(kRulesCloseLateGame) || !AI_GetFirstActorInList(0)) return false;
    if (state.current_period < 4) return false;
    if (!state.period_ended && RulesPeriodClockTime() > kRulesCloseGameWindow) return false;
    const AI_BALL* ball = AI_GetGameBall();
    const AI_ACTOR* holder = ball ? (ball->holder ? ball->holder : ball->previous_holder) : nullptr;
    if (!holder) return false;
    return std::abs(RulesMarginOfTeam(RulesTeamOfActor(holder))) <= kRulesCloseGameMargin;
}

int32_t GameFlow_WasShotReleasedInTime(float overrun, float low, float high) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball || ball->state != AIBALL_STATE_SHOT) return ball && ball->state == AIBALL_STATE_IN_NET ? 0 : 2;
    const double expiry = RulesWorldTime() - overrun;
    return ball->flight_clock > expiry + low && ball->flight_clock < expiry + high ? 1 : 0;
}

void GameFlow_ClearShotClockExpiry() { g_ShotClockExpiry = {}; }

void GameFlow_ExpireShotClock() {
    GAME_FLOW_STATE& state = RulesFlowState();
    SHOT_CLOCK_EXPIRY& expiry = g_ShotClockExpiry;
    if (!GameType_GetRuleValue(kRulesShotClockOn) || state.shot_clock.time > state.shot_clock_length) {
        expiry = {};
        return;
    }
    if (state.shot_clock.time > 0.0) {
        expiry = {};
        state.close_call_word_b = 0;
    } else {
        if (!expiry.expired) AiTrace_Record("AiHooks_OnShotClockExpired");
        expiry.expired = 1;
        expiry.overrun += RulesWorldLastStep();
        state.shot_clock.time = 0.0;
    }
    if (expiry.expired && !expiry.decided) {
        if (!GameFlow_IsCloseLateGame()) {
            expiry.decided = 1;
            state.close_call_word_b = 0;
        } else if (expiry.overrun >= kRulesCloseCallWait) {
            expiry.decided = 1;
            state.close_call_word_b =
                GameFlow_WasShotReleasedInTime(expiry.overrun, -kRulesCloseCallWait, kRulesCloseCallWait) == 1;
        }
    }
    const AI_BALL* ball = AI_GetGameBall();
    const int32_t ball_state = ball ? ball->state : AIBALL_STATE_AT_REST;
    if (expiry.expired && ball_state != AIBALL_STATE_SHOT && ball_state != AIBALL_STATE_IN_NET) {
        EVT_ShotClockViolation();
    }
}

void GameFlow_SetCloseCallWordA(int32_t value) { RulesFlowState().close_call_word_a = value; }
int32_t GameFlow_GetCloseCallWordA() { return RulesFlowState().close_call_word_a; }
void GameFlow_SetCloseCallWordB(int32_t value) { RulesFlowState().close_call_word_b = value; }
int32_t GameFlow_GetCloseCallWordB() { return RulesFlowState().close_call_word_b; }

void GameFlow_InitTeamRecords() {
    struct TIMEOUT_ALLOWANCE {
        int32_t full, short_ones;
    };
    constexpr TIMEOUT_ALLOWANCE kAllowances[2] = {{6, 1}, {2, 0}};
    const TIMEOUT_ALLOWANCE allowance = kAllowances[GameRules_GetValue(kRulesWordTimeoutVariant) == 1 ? 1 : 0];
    const bool timeouts_on = GameType_GetRuleValue(kRulesTimeouts) != 0;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        AI_TEAM_GAME_RECORD* record = GameFlow_GetTeamRecord(side);
        *record = AI_TEAM_GAME_RECORD{};
        if (team) team->game_record = record;
        record->full_timeouts = timeouts_on ? std::max(allowance.full, 0) : 0;
        record->short_timeouts = timeouts_on ? std::max(allowance.short_ones, 0) : 0;
        record->attack_direction = GameFlow_GetInitialAttackDirection(side);
    }
}

int32_t GameFlow_GetInitialAttackDirection(int32_t side) {
    if (GameType_GetRuleFlag(kRulesFlagSameBasket) != 0) return 1;
    int32_t home_direction = -1;
    if (GameMode_GetSetupMode() == 4 && GameMode_GetSetupSubMode() != 2) home_direction = 1;
    return side == 0 ? home_direction : -home_direction;
}

void GameFlow_CountTeamFoul(const AI_ACTOR* actor, int32_t counts) {
    if (!counts) return;
    const AI_TEAM* team = RulesTeamOfActor(actor);
    if (!team) return;
    AI_TEAM_GAME_RECORD* record = team->game_record;
    if (!record) return;
    record->period_fouls += 1;
    if (RulesPeriodClockTime() < kRulesLateWindow) record->late_fouls += 1;
}

bool TeamGame_IsInPenalty(const AI_TEAM* team) {
    const AI_TEAM_GAME_RECORD* record = RulesRecordOfTeam(team);
    return record && record->period_fouls >= 5;
}

int32_t TeamGame_GetFoulsToGive(const AI_TEAM* team) {
    const AI_TEAM_GAME_RECORD* record = RulesRecordOfTeam(team);
    if (!record) return 0;
    int32_t left = (RulesFlowState().current_period <= 0 ? 0 : RulesPeriodFoulLimit()) - record->period_fouls;
    if (RulesPeriodClockTime() < kRulesLateWindow) left = std::min(left, std::max(RulesLateFoulLimit() - record->late_fouls - 1, 0));
    return left;
}

bool TeamGame_HasFoulToGive(const AI_TEAM* team) {
    const AI_TEAM_GAME_RECORD* record = RulesRecordOfTeam(team);
    if (!record || record->period_fouls >= RulesPeriodFoulLimit() - 1) return false;
    return RulesPeriodClockTime() >= kRulesLateWindow || record->late_fouls < RulesLateFoulLimit() - 1;
}

int32_t TeamGame_GetTimeoutsLeft(const AI_TEAM_GAME_RECORD* record, int32_t flags) {
    if (!record) return 0;
    return ((flags & 2) ? 0 : record->full_timeouts) + ((flags & 1) ? 0 : record->short_timeouts);
}

bool GameType_IsNotInState3Or4() {
    const int32_t state = GameType_GetGameState();
    return state != 3 && state != 4;
}

bool GameType_IsStateOutsidePlay() {
    const int32_t state = GameType_GetGameState();
    return (state >= 1 && state <= 4) || state == 21;
}

bool GameFlow_IsBallInPlay() {
    const int32_t state = GameType_GetGameState();
    const int32_t phase = RulesFlowState().inbound_phase;
    return (state == 10 && phase == 0) || (state == 8 && (phase == 3 || phase == 4));
}

bool GameFlow_IsInboundCaught() { return GameType_GetGameState() == 8 && RulesFlowState().inbound_phase == 4; }
