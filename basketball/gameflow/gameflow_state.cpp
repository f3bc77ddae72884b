#include "basketball/gameflow/gameflow_state.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gamestats_counters.h"
#include "basketball/gameflow/scoringruns.h"
#include "basketball/gameflow/shotluck.h"
#include "basketball/gameflow/usertally.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

GAME_FLOW_STATE g_state{};
AI_TEAM_GAME_RECORD g_team_records[2]{};

constexpr int32_t kRuleOneAndTwoPointShots = 24;
constexpr int32_t kRuleTimeoutSet = 75;
constexpr int32_t kRulePenaltySet = 77;
constexpr float kSecondsPerMinute = 60.0f;

// Time-out allowances of the two rules sets.
struct TIMEOUT_RULES {
    int32_t full_at_start;
    int32_t short_at_start;
    int32_t full_added_for_second_half;
    int32_t short_added_for_second_half;
    int32_t most_full_in_second_half;
    int32_t most_short_in_second_half;
    int32_t most_full_late;
    int32_t most_full_early;
    int32_t full_for_overtime;
    int32_t short_for_overtime;
    int32_t most_full_kept_into_overtime;
    int32_t most_short_kept_into_overtime;
    int32_t short_after_deep_restart;
};
constexpr TIMEOUT_RULES kTimeoutRules[2] = {
    {6, 1, 0, 1, 6, 1, 1, 3, 3, 0, 0, 0, 0},
    {2, 0, 3, 0, 3, 0, 3, 3, 1, 0, 0, 0, 1},
};
constexpr float kLateTimeoutWindow = 120.0f;

const TIMEOUT_RULES& Rules() { return kTimeoutRules[GameRules_GetValue(kRuleTimeoutSet) == 1 ? 1 : 0]; }

AI_TEAM_GAME_RECORD* RecordOf(int32_t side) {
    AI_TEAM* team = AI_GetTeam(side);
    return team && team->game_record ? team->game_record : nullptr;
}

float BackToBasketSeconds() { return GameFlow_GetBackToBasketSeconds(); }

// A cleared count-down clock under the parent, with its time, paused or not.
void BuildClock(AI_CLOCK* clock, AI_CLOCK* parent, float time, bool paused) {
    AiClock_Init(clock);
    if (parent) AiClock_Attach(parent, clock, parent);
    clock->flags &= ~AICLOCK_FLAG_COUNTS_UP;
    clock->time = time;
    if (paused) AiClock_Pause(clock);
}

void DetachIfUsed(AI_CLOCK* clock) {
    if (clock->flags & AICLOCK_FLAG_IN_USE) AiClock_Detach(clock);
}

void SetShotClockValues(float length, float after_stoppage, float after_jump) {
    g_state.shot_clock_length = length;
    g_state.shot_clock_floor_after_stoppage = after_stoppage;
    g_state.shot_clock_floor_after_jump_ball = after_jump;
}

void SetOnePeriod(float length) {
    g_state.current_period = 4;
    g_state.period_count = 1;
    g_state.period_length = length;
}

void ResetTeamRecord(int32_t side) {
    AI_TEAM* team = AI_GetTeam(side);
    if (team && !team->game_record) team->game_record = &g_team_records[side];
    AI_TEAM_GAME_RECORD* record = RecordOf(side);
    if (!record) return;
    record->attack_direction = GameFlow_GetInitialAttackDirection(side);
    record->counts[0] = record->counts[1] = 0;
    record->full_timeouts = Rules().full_at_start;
    record->short_timeouts = Rules().short_at_start;
    record->period_fouls = 0;
    record->late_fouls = 0;
}

}  // namespace

GAME_FLOW_STATE* GameFlow_GetState() { return &g_state; }

// The back-to-basket allowance shrinks as the difficulty rises.
float GameFlow_GetBackToBasketSeconds() {
    constexpr float kCurve[5] = {7.0f, 7.0f, 6.5f, 5.5f, 5.0f};
    return AI_EvaluateDifficultyCurve(kCurve);
}
AI_TEAM_GAME_RECORD* GameFlow_GetTeamRecord(int32_t side) { return &g_team_records[side == 1 ? 1 : 0]; }

void GameFlow_Start() {
    GameFlow_ResetState();
    GameEvents_Init();
    ResetTeamRecord(0);
    ResetTeamRecord(1);
}

void GameFlow_ForgetTeam(const AI_TEAM* team) {
    if (!team) return;
    for (AI_TEAM** word : {&g_state.offense, &g_state.defense, &g_state.restart_team, &g_state.timeout_team,
                           &g_state.winning_team, &g_state.alternating_team, &g_state.opening_jump_team})
        if (*word == team) *word = nullptr;
}

void GameFlow_ResetState() {
    GameFlow_ReleaseClocks();
    std::memset(static_cast<void*>(&g_state), 0, sizeof(g_state));
    g_state.offense = AI_GetTeam(0);
    g_state.defense = AI_GetTeam(1);
    GameFlow_InitClocks();
    g_state.game_opening = 1;
    const bool small_values = GameType_GetRuleValue(kRuleOneAndTwoPointShots) != 0;
    g_state.long_shot_value = small_values ? 2 : 3;
    g_state.shot_value = small_values ? 1 : 2;
    g_state.free_throw_value = 1;
    g_state.close_call_decision = 0;
    g_state.cleared_with_decision = 0;
    g_state.time_at_zero = 0.0f;
    GameFlow_ClearShotClockExpiry();
    ScoringRun_Reset();
    UserTally_ResetRows();
    GameStats_ResetTeamCounters();
    ShotLuck_Reset(ShotLuck_Get());
}

void GameFlow_ResetForGame() { GameFlow_ResetState(); }

void GameFlow_InitClocks() {
    const int32_t mode = GameMode_GetSetupMode();
    if (Situation_IsRunning()) {
        // A training situation runs its own single short period.
        SetOnePeriod(90.0f);
        SetShotClockValues(24.0f, 14.0f, 5.0f);
    } else if (mode == 4) {
        SetOnePeriod(FLT_MAX);
        SetShotClockValues(24.0f, 14.0f, 5.0f);
    } else if (mode == 5 || mode == 6 || mode == 12) {
        SetOnePeriod(FLT_MAX);
        const float value = GameType_GetRuleFlag(9) ? 24.0f : 40.0f;
        SetShotClockValues(value, value, value);
    } else {
        g_state.current_period = 1;
        g_state.period_count = 4;
        g_state.period_length = static_cast<float>(GameRules_GetQuarterMinutes()) * kSecondsPerMinute;
        SetShotClockValues(24.0f, 14.0f, 5.0f);
    }
    AI_CLOCK* game_clock = AI_GetGameClock();
    BuildClock(&g_state.period_clock, game_clock, g_state.period_length, true);
    AI_CLOCK* period = game_clock ? &g_state.period_clock : nullptr;
    BuildClock(&g_state.shot_clock, period, g_state.shot_clock_length, false);
    BuildClock(&g_state.backcourt_clock, period, 0.0f, true);
    BuildClock(&g_state.back_to_basket_clock, period, BackToBasketSeconds(), false);
    BuildClock(&g_state.inbound_clock, game_clock, 6.0f, true);
    BuildClock(&g_state.frontcourt_entry_clock, game_clock, 1.0f, true);
    for (int32_t slot = 0; slot < GAMEFLOW_SLOT_COUNT; ++slot) {
        BuildClock(&g_state.offensive_lane_clocks[slot], period, 0.0f, true);
        BuildClock(&g_state.defensive_lane_clocks[slot], period, 0.0f, true);
        BuildClock(&g_state.third_clocks[slot], period, 0.0f, true);
    }
    g_state.cleared_before_shown = 0;
    g_state.shot_clock_shown = 0;
}

void GameFlow_ReleaseClocks() {
    // Children first: detaching a parent clears its subtree.
    for (int32_t slot = 0; slot < GAMEFLOW_SLOT_COUNT; ++slot) {
        DetachIfUsed(&g_state.offensive_lane_clocks[slot]);
        DetachIfUsed(&g_state.defensive_lane_clocks[slot]);
        DetachIfUsed(&g_state.third_clocks[slot]);
    }
    for (AI_CLOCK* clock : {&g_state.shot_clock, &g_state.backcourt_clock, &g_state.back_to_basket_clock,
                            &g_state.inbound_clock, &g_state.frontcourt_entry_clock, &g_state.period_clock}) {
        DetachIfUsed(clock);
    }
}

int32_t GameFlow_GetOvertimeMinutes(float period_length) {
    const float minutes = period_length / kSecondsPerMinute;
    if (minutes < 3.0f) return 1;
    if (minutes < 5.0f) return 2;
    if (minutes < 8.0f) return 3;
    if (minutes < 12.0f) return 4;
    return 5;
}

float GameClock_GetElapsedGameTime() {
    const auto clock_time = static_cast<float>(g_state.period_clock.time);
    if (g_state.period_count == 1) return g_state.period_length - clock_time;
    const float overtime_length = static_cast<float>(GameFlow_GetOvertimeMinutes(g_state.period_length)) * 60.0f;
    const int32_t period = g_state.current_period;
    float elapsed = static_cast<float>(std::min(period - 1, 4)) * g_state.period_length +
                    static_cast<float>(std::max(period - 5, 0)) * overtime_length;
    if (g_state.period_ended) return elapsed;
    const float current_length = period >= 5 ? overtime_length : g_state.period_length;
    return elapsed + current_length - clock_time;
}

void GameClock_SetPeriodTime(float seconds) {
    g_state.period_clock.time = seconds;
    if (g_state.period_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Pause(&g_state.period_clock);
}

int32_t GameClock_ResetShotClock() {
    float length = g_state.shot_clock_length;
    // The shot clock never runs out before the period does.
    if (g_state.period_clock.time - length < 0.001) length += 1.0f;
    g_state.shot_clock.time = length;
    const float whole = std::floor(length);
    g_state.shot_clock_shown = static_cast<int32_t>(whole) + (length > whole ? 1 : 0);
    return g_state.shot_clock_shown;
}

void GameFlow_CapTimeoutsLate() {
    const int32_t cap =
        g_state.period_clock.time > kLateTimeoutWindow ? Rules().most_full_early : Rules().most_full_late;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM_GAME_RECORD* record = RecordOf(side);
        if (record && record->full_timeouts > cap) record->full_timeouts = std::max(cap, 0);
    }
}

void GameFlow_RefreshTimeoutsForHalf() {
    const TIMEOUT_RULES& rules = Rules();
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM_GAME_RECORD* record = RecordOf(side);
        if (!record) continue;
        record->full_timeouts = std::max(
            0, std::min(rules.most_full_in_second_half, record->full_timeouts + rules.full_added_for_second_half));
        record->short_timeouts = std::max(
            0, std::min(rules.most_short_in_second_half, record->short_timeouts + rules.short_added_for_second_half));
    }
}

void GameFlow_SetOvertimeTimeouts() {
    const TIMEOUT_RULES& rules = Rules();
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM_GAME_RECORD* record = RecordOf(side);
        if (!record) continue;
        record->full_timeouts =
            std::max(0, rules.full_for_overtime + std::min(rules.most_full_kept_into_overtime, record->full_timeouts));
        record->short_timeouts = std::max(
            0, rules.short_for_overtime + std::min(rules.most_short_kept_into_overtime, record->short_timeouts));
    }
}

bool AiTeam_IsInPenalty(const AI_TEAM* team) {
    if (!team || !team->game_record) return false;
    const bool rules_one = GameRules_GetValue(kRulePenaltySet) == 1;
    const AI_TEAM_GAME_RECORD& record = *team->game_record;
    if (record.late_fouls >= (rules_one ? 5 : 2)) return true;
    const int32_t period = g_state.current_period;
    if (period <= 0) return true;
    const int32_t limit = rules_one || period <= 4 ? 5 : 4;
    return record.period_fouls >= limit;
}

double GameFlow_GetOffensiveLaneLimit() {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    return world && (world->flags & AI_WORLD_FLAG_TEAM_STATE) ? 3.35 : 4.0;
}

void GameFlow_ResetLaneClocks() {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    const bool short_limits = world && (world->flags & AI_WORLD_FLAG_TEAM_STATE);
    for (int32_t slot = 0; slot < GAMEFLOW_SLOT_COUNT; ++slot) {
        g_state.offensive_lane_clocks[slot].time = GameFlow_GetOffensiveLaneLimit();
        g_state.defensive_lane_clocks[slot].time = short_limits ? 3.4 : 4.5;
        if (g_state.offensive_lane_clocks[slot].flags & AICLOCK_FLAG_IN_USE) {
            AiClock_Pause(&g_state.offensive_lane_clocks[slot]);
            AiClock_Pause(&g_state.defensive_lane_clocks[slot]);
        }
    }
}

namespace {

int MarginOf(const AI_TEAM* team) {
    if (!team) return 0;
    return GameStats_GetScoreMargin(team == AI_GetTeam(1) ? 1 : 0);
}

constexpr int32_t kInboundState = 8;
constexpr int32_t kLastGameState = 22;

bool IsDeadBallState(int32_t state) { return (state >= 11 && state <= 14) || state == 17 || state == 18; }

}  // namespace

int GameStats_GetOffenseScoreMargin() { return MarginOf(g_state.offense); }
int GameStats_GetDefenseScoreMargin() { return MarginOf(g_state.defense); }

bool GameFlow_IsStoppageFlagKept() {
    if (!g_state.stoppage) return false;
    const int32_t state = GameType_IsActive() ? GameType_GetGameState() : -1;
    if (IsDeadBallState(state)) return true;
    // The ball is handed in at phase 3: from then on play is live.
    if (state == kInboundState) return g_state.inbound_phase != 3 && g_state.inbound_phase != 4;
    if (state > kLastGameState) return false;
    g_state.stoppage = 0;
    g_state.stoppage_timer = 0.0f;
    return false;
}

namespace {

constexpr int kCloseCallRule = 25;
constexpr float kCloseCallWindow = 0.3f;
constexpr uint32_t kThreePointBallFlag = 0x40u;
constexpr int32_t kDeadBallFreeThrowState = 12;
constexpr float kGravity = 975.36f;
constexpr float kRimClearHeight = 298.704f;

const AI_ACTOR* LastHolder(const AI_BALL* ball) {
    if (!ball) return nullptr;
    return ball->holder ? ball->holder : ball->previous_holder;
}

const AI_TEAM* TeamOf(const AI_ACTOR* actor) {
    auto* qbl = actor ? const_cast<AI_ACTOR*>(actor)->AsQblActor() : nullptr;
    return qbl ? qbl->team : nullptr;
}

// The ball is in a state the period may end in: held by someone not
// shooting, at rest, rolling, through the net, or in a flight that cannot
// reach the rim.
bool BallAllowsPeriodEnd(const AI_BALL* ball) {
    if (!ball) return true;
    const int32_t state = ball->state;
    if (state == AIBALL_STATE_HELD || state == AIBALL_STATE_AT_REST || state == AIBALL_STATE_ROLLING ||
        state == AIBALL_STATE_THROUGH_NET) {
        return true;
    }
    if (state < AIBALL_STATE_PASS || state > AIBALL_STATE_DEAD) return false;
    const float up = std::max(ball->body.linear_velocity.y, 0.0f);
    return ball->body.position.y + up * up / (2.0f * kGravity) < kRimClearHeight;
}

}  // namespace

bool GameFlow_IsCloseCallRelevant() {
    if (!GameType_GetRuleValue(kCloseCallRule) || GameType_GetRuleFlag(0)) return false;
    if (!AI_GetFirstActorInList(0)) return false;
    const AI_BALL* ball = AI_GetGameBall();
    const AI_ACTOR* holder = LastHolder(ball);
    if (!holder) return false;
    if (GameClock_GetPeriod() < 4) return true;
    const int margin = MarginOf(TeamOf(holder));
    const int shot_value = (ball->flags & kThreePointBallFlag) ? 3 : 2;
    return margin <= 0 && -margin <= shot_value;
}

void GameFlow_UpdateCloseCall() {
    if (!GameFlow_IsCloseCallRelevant()) return;
    const AI_BALL* ball = AI_GetGameBall();
    if (ball->state != AIBALL_STATE_SHOT && ball->state != AIBALL_STATE_IN_NET) {
        g_state.close_call_decision = 0;
        return;
    }
    if (g_state.close_call_decision || g_state.time_at_zero < kCloseCallWindow) return;
    if (ball->state != AIBALL_STATE_SHOT) return;
    const AI_CLOCK* clock = AI_GetGameClock();
    const double now = clock ? clock->time : 0.0;
    const double zero_moment = now - g_state.time_at_zero;
    if (ball->flight_clock > zero_moment - kCloseCallWindow && ball->flight_clock < zero_moment + kCloseCallWindow) {
        g_state.close_call_decision = 1;
    }
}

bool GameFlow_CanEndPeriod() {
    const int32_t state = GameType_GetGameState();
    if (state == kDeadBallFreeThrowState) return false;
    const bool ball_allows = BallAllowsPeriodEnd(AI_GetGameBall());
    if (Situation_IsRunning()) return ball_allows;
    if (!ball_allows || g_state.close_call_decision) return false;
    return !GameType_GetRuleValue(kCloseCallRule) || g_state.time_at_zero > kCloseCallWindow;
}
