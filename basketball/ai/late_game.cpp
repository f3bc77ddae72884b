#include "basketball/ai/late_game.h"

#include <cmath>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/flow_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// The late-game tables, row for row (margin range, time range, flag, record).
constexpr LATEGAME_OFFENSE_ROW kLateGameOffenseRows[LATEGAME_OFFENSE_ROWS] = {
    {1, 300, 0.0f, 24.0f, 0, {2, -1.0f, 0, 0x8420}},  // 0
    {14, 300, 0.0f, 180.0f, 0, {1, -1.0f, 1, 0x8420}},  // 1
    {11, 13, 0.0f, 48.0f, 0, {0, -1.0f, 1, 0x8420}},  // 2
    {11, 13, 48.0f, 100.0f, 0, {0, -1.0f, 1, 0x8420}},  // 3
    {11, 13, 100.0f, 150.0f, 0, {4, -1.0f, 2, 0xFFFE}},  // 4
    {7, 10, 0.0f, 48.0f, 0, {1, -1.0f, 1, 0x8420}},  // 5
    {7, 10, 48.0f, 100.0f, 0, {1, -1.0f, 1, 0x8420}},  // 6
    {7, 10, 100.0f, 150.0f, 0, {4, -1.0f, 2, 0x84E0}},  // 7
    {4, 6, 0.0f, 38.0f, 0, {3, -1.0f, 1, 0x84E0}},  // 8
    {4, 6, 38.0f, 50.0f, 0, {1, -1.0f, 1, 0x8420}},  // 9
    {4, 6, 50.0f, 100.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 10
    {4, 6, 100.0f, 150.0f, 0, {0, -1.0f, 2, 0x84E0}},  // 11
    {1, 3, 0.0f, 30.0f, 0, {3, 0.0f, 1, 0x84E0}},  // 12
    {1, 3, 30.0f, 120.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 13
    {1, 3, 120.0f, 180.0f, 0, {0, 0.0f, 2, 0x84E0}},  // 14
    {0, 0, 0.0f, 28.0f, 0, {3, 0.0f, 1, 0x84EC}},  // 15
    {0, 0, 28.0f, 37.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 16
    {0, 0, 37.0f, 48.0f, 0, {7, 1.0f, 2, 0x93FE}},  // 17
    {0, 0, 48.0f, 150.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 18
    {-2, -1, 0.0f, 20.0f, 0, {3, 1.0f, 2, 0x90FC}},  // 19
    {-2, -1, 20.0f, 37.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 20
    {-2, -1, 37.0f, 48.0f, 0, {7, 1.0f, 2, 0x93FE}},  // 21
    {-2, -1, 48.0f, 120.0f, 0, {4, 0.0f, 2, 0x84E0}},  // 22
    {-2, -1, 120.0f, 150.0f, 0, {0, 0.0f, 2, 0xFFFE}},  // 23
    {-3, -3, 0.0f, 12.0f, 1, {6, 1.0f, 2, 0x93FE}},  // 24
    {-3, -3, 12.0f, 24.0f, 0, {7, 1.0f, 2, 0x90E0}},  // 25
    {-3, -3, 24.0f, 37.0f, 0, {4, 1.0f, 2, 0x88E0}},  // 26
    {-3, -3, 37.0f, 48.0f, 0, {7, 1.0f, 2, 0x93FE}},  // 27
    {-3, -3, 48.0f, 120.0f, 0, {4, 0.0f, 2, 0x88E0}},  // 28
    {-3, -3, 120.0f, 150.0f, 0, {0, 0.0f, 2, 0xFFFE}},  // 29
    {-5, -4, 0.0f, 14.0f, 1, {5, 1.0f, 2, 0x3020}},  // 30
    {-5, -4, 14.0f, 38.0f, 0, {7, 1.0f, 2, 0x3020}},  // 31
    {-5, -4, 38.0f, 48.0f, 0, {7, 1.0f, 2, 0x3020}},  // 32
    {-5, -4, 48.0f, 150.0f, 0, {4, 0.0f, 2, 0x7020}},  // 33
    {-6, -6, 0.0f, 15.0f, 1, {6, 1.0f, 2, 0x3020}},  // 34
    {-6, -6, 15.0f, 38.0f, 0, {7, 1.0f, 2, 0x3020}},  // 35
    {-6, -6, 38.0f, 48.0f, 0, {7, 1.0f, 2, 0x401020}},  // 36
    {-6, -6, 48.0f, 70.0f, 0, {4, 1.0f, 2, 0x401020}},  // 37
    {-6, -6, 70.0f, 180.0f, 0, {4, 0.0f, 2, 0x401020}},  // 38
    {-8, -7, 0.0f, 22.0f, 1, {6, 1.0f, 2, 0x3020}},  // 39
    {-10, -7, 22.0f, 70.0f, 0, {7, 1.0f, 2, 0x3020}},  // 40
    {-10, -7, 70.0f, 180.0f, 0, {4, 1.0f, 2, 0x401020}},  // 41
    {-14, -10, 0.0f, 24.0f, 0, {7, 1.0f, 2, 0x3020}},  // 42
    {-14, -10, 24.0f, 60.0f, 0, {7, 1.0f, 2, 0x3020}},  // 43
    {-14, -10, 60.0f, 120.0f, 0, {4, 1.0f, 2, 0x3020}},  // 44
    {-14, -10, 120.0f, 180.0f, 0, {4, 1.0f, 2, 0x3020}},  // 45
    {-99, -14, 0.0f, 180.0f, 0, {0, 0.0f, 2, 0x401000}},  // 46
};

constexpr LATEGAME_DEFENSE_ROW kLateGameDefenseRows[LATEGAME_DEFENSE_ROWS] = {
    {7, 99, 0.0f, 180.0f, 0, {0, 1, 1.0f, 0x10F0000}},  // 0
    {4, 6, 0.0f, 24.0f, 0, {0, 1, 1.0f, 0x10F0000}},  // 1
    {4, 6, 24.0f, 48.0f, 0, {0, 1, 1.0f, 0x10F0000}},  // 2
    {4, 6, 48.0f, 120.0f, 0, {0, 1, 1.0f, 0x10F0000}},  // 3
    {4, 6, 120.0f, 180.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 4
    {3, 3, 0.0f, 24.0f, 0, {1, 1, 1.0f, 0x1850000}},  // 5
    {3, 3, 24.0f, 120.0f, 0, {0, 1, 1.0f, 0x18C0000}},  // 6
    {3, 3, 120.0f, 180.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 7
    {1, 2, 0.0f, 120.0f, 0, {0, 1, 1.0f, 0x11F0000}},  // 8
    {1, 2, 120.0f, 180.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 9
    {0, 0, 0.0f, 180.0f, 0, {0, 1, 1.0f, 0x11F0000}},  // 10
    {-3, -1, 0.0f, 28.0f, 1, {4, 13, 1.0f, 0x1270000}},  // 11
    {-3, -1, 28.0f, 35.0f, 1, {2, 13, 1.0f, 0x1270000}},  // 12
    {-3, -1, 35.0f, 48.0f, 1, {2, 1, 1.0f, 0x1270000}},  // 13
    {-3, -1, 48.0f, 180.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 14
    {-6, -4, 0.0f, 3.0f, 1, {0, 13, 1.0f, 0x1270000}},  // 15
    {-6, -4, 3.0f, 35.0f, 1, {4, 13, 1.0f, 0x1270000}},  // 16
    {-6, -4, 35.0f, 45.0f, 1, {3, 13, 1.0f, 0x1270000}},  // 17
    {-6, -4, 45.0f, 70.0f, 0, {2, 1, 1.0f, 0x670000}},  // 18
    {-6, -4, 70.0f, 180.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 19
    {-10, -7, 0.0f, 90.0f, 0, {2, 13, 1.0f, 0x670000}},  // 20
    {-10, -7, 90.0f, 120.0f, 0, {2, 1, 1.0f, 0x670000}},  // 21
    {-10, -7, 120.0f, 180.0f, 0, {0, 1, 1.0f, 0x670000}},  // 22
    {-14, -11, 0.0f, 60.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 23
    {-14, -11, 60.0f, 180.0f, 0, {2, 13, 1.0f, 0x670000}},  // 24
    {-99, -15, 0.0f, 90.0f, 0, {0, 1, 1.0f, 0x1FF0000}},  // 25
    {-99, -15, 90.0f, 180.0f, 0, {2, 1, 1.0f, 0x670000}},  // 26
};

constexpr LATEGAME_OFFENSE_ROW kLateGameEarlyOffenseRow = {-99, 99, 0.0f, 24.0f, 0, {3, 0.0f, 2, 0x2420}};
constexpr uint32_t kLateGameDefaultOffenseMask = 0xFFFE;
constexpr uint32_t kLateGameDefaultDefenseMask = 0x1FF0000;
constexpr int32_t kLateGameRuleValue = 21;

bool g_late_game_refresh_pending = false;

bool LateGameRowFits(int32_t minimum_margin, int32_t maximum_margin, float minimum_time, float maximum_time,
                     int32_t margin, float time_left) {
    return margin >= minimum_margin && margin <= maximum_margin && time_left >= minimum_time &&
           time_left <= maximum_time;
}

float LateGameShotTime() {
    if (!GameClock_IsShotClockOn()) return GameClock_GetShotClockLength();
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow ? static_cast<float>(flow->shot_clock.time) : GameClock_GetShotClockLength();
}

int32_t LateGameMargin(const AI_TEAM* team) { return GameStats_GetScoreMargin(team && team->away ? 1 : 0); }

int32_t LateGameRule21() { return GameType_GetRuleValue(kLateGameRuleValue) != 0 ? 1 : 0; }

const LATEGAME_OFFENSE_STRATEGY* LateGameOffense(const AI_TEAM* team) {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(team);
    return record ? record->late_game_offense : nullptr;
}

const LATEGAME_DEFENSE_STRATEGY* LateGameDefense(const AI_TEAM* team) {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(team);
    return record ? record->late_game_defense : nullptr;
}

}  // namespace

const LATEGAME_OFFENSE_ROW* LateGame_GetOffenseTable() { return kLateGameOffenseRows; }
const LATEGAME_DEFENSE_ROW* LateGame_GetDefenseTable() { return kLateGameDefenseRows; }
const LATEGAME_OFFENSE_ROW* LateGame_GetEarlyOffenseRow() { return &kLateGameEarlyOffenseRow; }

const LATEGAME_OFFENSE_STRATEGY* LateGame_FindOffenseStrategy(int32_t variant, int32_t period, float time_left,
                                                             float shot_time, int32_t margin, int32_t rule21) {
    const LATEGAME_OFFENSE_ROW* rows = period >= 4 ? kLateGameOffenseRows : &kLateGameEarlyOffenseRow;
    const int32_t count = period >= 4 ? LATEGAME_OFFENSE_ROWS : 1;
    const int32_t wanted_variant = variant != 0 ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const LATEGAME_OFFENSE_ROW& row = rows[i];
        if (row.variant != wanted_variant) continue;
        if (!LateGameRowFits(row.minimum_margin, row.maximum_margin, row.minimum_time, row.maximum_time, margin,
                             time_left))
            continue;
        if (row.strategy.kind == 2 && shot_time < time_left) continue;
        if ((row.strategy.kind == 5 || row.strategy.kind == 6) && !rule21) continue;
        return &row.strategy;
    }
    return nullptr;
}

const LATEGAME_DEFENSE_STRATEGY* LateGame_FindDefenseStrategy(int32_t period, float time_left, float shot_time,
                                                             float shot_clock_length, int32_t margin,
                                                             int32_t rule21) {
    if (period < 4) return nullptr;
    const float shot_clock_run = shot_clock_length - shot_time;
    for (const LATEGAME_DEFENSE_ROW& row : kLateGameDefenseRows) {
        const float maximum_time = row.shot_clock_flag ? row.maximum_time - shot_clock_run : row.maximum_time;
        if (!LateGameRowFits(row.minimum_margin, row.maximum_margin, row.minimum_time, maximum_time, margin, time_left))
            continue;
        if (row.strategy.kind == 1 && !rule21) continue;
        return &row.strategy;
    }
    return nullptr;
}

const LATEGAME_OFFENSE_STRATEGY* LateGame_ChooseOffenseStrategy(const AI_TEAM* team, int32_t variant) {
    return LateGame_FindOffenseStrategy(variant, GameClock_GetPeriod(), GameClock_GetPeriodTimeLeft(),
                                        LateGameShotTime(), LateGameMargin(team), LateGameRule21());
}

const LATEGAME_DEFENSE_STRATEGY* LateGame_ChooseDefenseStrategy(const AI_TEAM* team) {
    return LateGame_FindDefenseStrategy(GameClock_GetPeriod(), GameClock_GetPeriodTimeLeft(), LateGameShotTime(),
                                        GameClock_GetShotClockLength(), LateGameMargin(team), LateGameRule21());
}

void LateGame_Refresh() {
    const int32_t mode = GameMode_GetSetupMode();
    if (Situation_IsRunning() && (mode == 5 || mode == 6 || mode == 12)) return;
    AI_TEAM* offense = AI_GetOffenseTeam();
    AI_TEAM* defense = offense ? offense->opponent : nullptr;
    if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(defense))
        record->late_game_defense = LateGame_ChooseDefenseStrategy(defense);
    if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(offense))
        record->late_game_offense = LateGame_ChooseOffenseStrategy(offense, 0);
}

void LateGame_RequestRefresh() { g_late_game_refresh_pending = true; }
bool LateGame_IsRefreshRequested() { return g_late_game_refresh_pending; }

void LateGame_RefreshIfRequested() {
    if (!g_late_game_refresh_pending) return;
    LateGame_Refresh();
    g_late_game_refresh_pending = false;
}

int32_t LateGame_GetDefenseKind(const AI_TEAM* team) {
    const LATEGAME_DEFENSE_STRATEGY* strategy = LateGameDefense(team);
    return strategy ? strategy->kind : 0;
}

uint32_t LateGame_GetDefenseMask(const AI_TEAM* team) {
    const LATEGAME_DEFENSE_STRATEGY* strategy = LateGameDefense(team);
    return strategy && strategy->allowed_mask ? strategy->allowed_mask : kLateGameDefaultDefenseMask;
}

uint32_t LateGame_GetOffenseMask(const AI_TEAM* team) {
    const LATEGAME_OFFENSE_STRATEGY* strategy = LateGameOffense(team);
    return strategy && strategy->allowed_mask ? strategy->allowed_mask : kLateGameDefaultOffenseMask;
}

int32_t LateGame_GetOffenseKind(const AI_TEAM* team) {
    const LATEGAME_OFFENSE_STRATEGY* strategy = LateGameOffense(team);
    return strategy ? strategy->kind : 0;
}

bool LateGame_IsOffenseNormal(const AI_TEAM* team) {
    const int32_t kind = LateGame_GetOffenseKind(team);
    return kind == 0 || kind == 1;
}

bool LateGame_IsOffenseKind5Or6(const AI_TEAM* team) {
    const int32_t kind = LateGame_GetOffenseKind(team);
    return kind == 5 || kind == 6;
}

bool LateGame_IsDefenseKind3Or4(const AI_TEAM* team) {
    const int32_t kind = LateGame_GetDefenseKind(team);
    return kind == 3 || kind == 4;
}

bool LateGame_TestOffenseKindInState10(const AI_TEAM* team) {
    if (GameType_GetGameState() != 10) return false;
    const int32_t kind = LateGame_GetOffenseKind(team);
    return kind == 2 || (kind == 3 && GameClock_GetPossessionTimeLeft() > 15.0f);
}

float LateGame_ShapePaceTendency(float t, bool has_record, float pace_adjustment, int32_t period, float f,
                                 int32_t m) {
    if (has_record) return t + pace_adjustment;
    if (period <= 3) return t;
    if (m > 0) {
        if (m >= 10) return 0.5f;
        const float u = (f - 0.25f) * t * 4.0f;
        return std::fmin(std::fmax(u, std::fmin(t, 0.0f)), std::fmax(t, 0.0f));
    }
    const float factor = m > -15 ? 3.3333333f : 2.0f;
    const float v = (f - 0.5f) * (t - 1.0f) * factor + 1.0f;
    return std::fmin(std::fmax(std::fmin(t, 1.0f), v), std::fmax(t, 1.0f));
}

float LateGame_GetPaceTendency(const AI_TEAM* team) {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(team);
    if (!record) return 0.5f;
    const float period_length = GameClock_GetPeriodLength();
    const float f = period_length > 0.0f ? GameClock_GetPeriodTimeLeft() / period_length : 0.0f;
    const LATEGAME_OFFENSE_STRATEGY* strategy = record->late_game_offense;
    return LateGame_ShapePaceTendency(record->tendencies[0], strategy != nullptr,
                                      strategy ? strategy->pace_adjustment : 0.0f, GameClock_GetPeriod(), f,
                                      LateGameMargin(team));
}

float LateGame_GetClockStrategyValue(const AI_TEAM* team) {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(team);
    if (!record) return 0.0f;
    if (GameClock_GetPeriod() < 4) return record->tendencies[4];
    const int32_t kind = LateGame_GetOffenseKind(team);
    if (kind == 2 || kind == 3) return 0.0f;
    if (kind == 7) return 1.0f;
    return record->tendencies[4];
}
