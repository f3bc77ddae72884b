// The simulator's box score, play-by-play log and state queries.
#include <algorithm>
#include <cmath>

#include "basketball/presentation/simulator.h"

namespace {

int BoxSum(const SIM_PLAYER* player, SIM_STAT_FIELD field, int period) {
    if (!player) return 0;
    if (period >= 0 && period < SIM_PERIOD_BLOCKS) {
        const uint8_t raw = player->period_stats[period].counters[field];
        return field == SIM_PLUS_MINUS ? static_cast<int8_t>(raw) : raw;
    }
    int sum = 0;
    for (int block = 0; block < SIM_PERIOD_BLOCKS; ++block) sum += BoxSum(player, field, block);
    return sum;
}

// The stat-id queries' period kinds: 0 the whole game, 1-4 the quarters, 11
// every overtime; -1 for any other kind.
int BoxPeriodOfKind(int kind) {
    if (kind == 0) return SIM_PERIOD_BLOCKS;
    if (kind >= 1 && kind <= 4) return kind - 1;
    if (kind == 11) return SIM_PERIOD_BLOCKS - 1;
    return -1;
}

float BoxRatio(int made, int attempted) {
    return attempted > 0 ? static_cast<float>(made) / static_cast<float>(attempted) : 0.0f;
}

int BoxDoubleFigureCategories(const SIM_PLAYER* p, int period) {
    const int categories[5] = {Simulator_GetPlayerPoints(p, period), Simulator_GetPlayerRebounds(p, period),
                               BoxSum(p, SIM_ASSISTS, period), BoxSum(p, SIM_STEALS, period),
                               BoxSum(p, SIM_BLOCKS, period)};
    int count = 0;
    for (int value : categories) count += value >= 10 ? 1 : 0;
    return count;
}

}  // namespace

int Simulator_GetPlayerCounter(const SIM_PLAYER* player, SIM_STAT_FIELD field, int period) {
    return BoxSum(player, field, period);
}

int Simulator_GetPlayerPoints(const SIM_PLAYER* p, int period) { return BoxSum(p, SIM_POINTS, period); }

int Simulator_GetPlayerRebounds(const SIM_PLAYER* p, int period) {
    return BoxSum(p, SIM_OFFENSIVE_REBOUNDS, period) + BoxSum(p, SIM_DEFENSIVE_REBOUNDS, period);
}

int Simulator_GetPlayerTwosMade(const SIM_PLAYER* p, int period) {
    return BoxSum(p, SIM_INSIDE_MADE, period) + BoxSum(p, SIM_CLOSE_MADE, period) + BoxSum(p, SIM_MIDRANGE_MADE, period);
}

int Simulator_GetPlayerTwosAttempted(const SIM_PLAYER* p, int period) {
    return BoxSum(p, SIM_INSIDE_ATTEMPTED, period) + BoxSum(p, SIM_CLOSE_ATTEMPTED, period) +
           BoxSum(p, SIM_MIDRANGE_ATTEMPTED, period);
}

int Simulator_GetPlayerFieldGoalsMade(const SIM_PLAYER* p, int period) {
    return Simulator_GetPlayerTwosMade(p, period) + BoxSum(p, SIM_THREES_MADE, period);
}

int Simulator_GetPlayerFieldGoalsAttempted(const SIM_PLAYER* p, int period) {
    return Simulator_GetPlayerTwosAttempted(p, period) + BoxSum(p, SIM_THREES_ATTEMPTED, period);
}

int Simulator_GetPlayerPlusMinus(const SIM_PLAYER* p, int period) { return BoxSum(p, SIM_PLUS_MINUS, period); }

float Simulator_GetPlayerMinutes(const SIM_PLAYER* p, int period) {
    if (!p) return 0.0f;
    if (period >= 0 && period < SIM_PERIOD_BLOCKS) return p->minutes_by_period[period];
    return p->minutes_played;
}

float Simulator_GetPlayerStat(const SIM_PLAYER* p, int stat_id, int period_kind) {
    const int period = BoxPeriodOfKind(period_kind);
    if (!p || period < 0) return 0.0f;
    const auto f = [](int value) { return static_cast<float>(value); };
    switch (stat_id) {
        case 1: return f(BoxSum(p, SIM_FREE_THROWS_MADE, period));
        case 2: return f(BoxSum(p, SIM_FREE_THROWS_ATTEMPTED, period));
        case 3: return f(Simulator_GetPlayerFieldGoalsMade(p, period));
        case 4: return f(Simulator_GetPlayerFieldGoalsAttempted(p, period));
        case 5: return f(Simulator_GetPlayerTwosMade(p, period));
        case 6: return f(Simulator_GetPlayerTwosAttempted(p, period));
        case 7: return f(BoxSum(p, SIM_THREES_MADE, period));
        case 8: return f(BoxSum(p, SIM_THREES_ATTEMPTED, period));
        case 14: return f(BoxSum(p, SIM_OFFENSIVE_REBOUNDS, period));
        case 15: return f(BoxSum(p, SIM_DEFENSIVE_REBOUNDS, period));
        case 16: return f(BoxSum(p, SIM_STEALS, period));
        case 17: return f(BoxSum(p, SIM_BLOCKS, period));
        case 18: return f(BoxSum(p, SIM_FOULS, period));
        case 19: return f(BoxSum(p, SIM_ASSISTS, period));
        case 20: return f(BoxSum(p, SIM_TURNOVERS, period));
        case 23: return f(BoxSum(p, SIM_TECHNICAL_FOULS, period));
        case 33: return f(BoxSum(p, SIM_PAINT_POINTS, period));
        case 41: return f(BoxSum(p, SIM_MIDRANGE_MADE, period));
        case 42: return f(BoxSum(p, SIM_FAST_BREAK_POINTS, period));
        case 58: return Simulator_GetPlayerMinutes(p, period) * 60.0f;
        case 60: return f(Simulator_GetPlayerPoints(p, period));
        case 82: return f(p->starter);
        case 83: return BoxDoubleFigureCategories(p, period) >= 2 ? 1.0f : 0.0f;
        case 84: return BoxDoubleFigureCategories(p, period) >= 3 ? 1.0f : 0.0f;
        case 85: return BoxDoubleFigureCategories(p, period) >= 4 ? 1.0f : 0.0f;
        case 102: return f(Simulator_GetPlayerPlusMinus(p, period));
        case 114: return f(Simulator_GetPlayerRebounds(p, period));
        case 115:
            return BoxRatio(Simulator_GetPlayerFieldGoalsMade(p, period), Simulator_GetPlayerFieldGoalsAttempted(p, period));
        case 116:
            return BoxRatio(BoxSum(p, SIM_FREE_THROWS_MADE, period), BoxSum(p, SIM_FREE_THROWS_ATTEMPTED, period));
        case 118: return BoxRatio(BoxSum(p, SIM_THREES_MADE, period), BoxSum(p, SIM_THREES_ATTEMPTED, period));
        case 186: return Simulator_GetPlayerMinutes(p, period);
        default: return 0.0f;
    }
}

float Simulator_GetStatOfPlayer(const PLAYERDATA* player, int stat_id, int period_kind) {
    GAME_SIMULATOR* sim = Simulator_Get();
    for (const SIM_TEAM& team : sim->team) {
        for (int i = 0; i < team.players; ++i)
            if (player && team.player[i].player == player) return Simulator_GetPlayerStat(&team.player[i], stat_id, period_kind);
    }
    return 0.0f;
}

int Simulator_GetTeamTotal(const SIM_TEAM* team, SIM_STAT_FIELD field) {
    int sum = 0;
    for (int i = 0; team && i < team->players; ++i) sum += BoxSum(&team->player[i], field, SIM_PERIOD_BLOCKS);
    return sum;
}

int Simulator_GetTeamPoints(const SIM_TEAM* team) { return Simulator_GetTeamTotal(team, SIM_POINTS); }

int Simulator_GetTeamPeriodPoints(const SIM_TEAM* team, int block) {
    int sum = 0;
    for (int i = 0; team && i < team->players; ++i) sum += BoxSum(&team->player[i], SIM_POINTS, block);
    return sum;
}

int Simulator_GetTeamFieldGoalsMade(const SIM_TEAM* team) {
    int sum = 0;
    for (int i = 0; team && i < team->players; ++i) sum += Simulator_GetPlayerFieldGoalsMade(&team->player[i], SIM_PERIOD_BLOCKS);
    return sum;
}

int Simulator_GetTeamFieldGoalsAttempted(const SIM_TEAM* team) {
    int sum = 0;
    for (int i = 0; team && i < team->players; ++i)
        sum += Simulator_GetPlayerFieldGoalsAttempted(&team->player[i], SIM_PERIOD_BLOCKS);
    return sum;
}

int Simulator_GetTeamBenchPoints(const SIM_TEAM* team) {
    int sum = 0;
    for (int i = 0; team && i < team->players; ++i)
        if (!team->player[i].starter) sum += Simulator_GetPlayerPoints(&team->player[i], SIM_PERIOD_BLOCKS);
    return sum;
}

int Simulator_GetLargestLead(int side) {
    return side == 0 || side == 1 ? Simulator_Get()->team[side].largest_lead : 0;
}

int Simulator_GetPossessionSeconds(int side) {
    return side == 0 || side == 1 ? Simulator_Round(Simulator_Get()->team[side].possession_time * 60.0f) : 0;
}

SIM_PLAYER* Simulator_GetCourtPlayer(int side, int place) {
    if (side < 0 || side >= SIM_SIDES || place < 0 || place >= SIM_LINEUP_SIZE) return nullptr;
    SIM_TEAM& team = Simulator_Get()->team[side];
    return team.on_court[place] >= 0 ? &team.player[team.on_court[place]] : nullptr;
}

SIM_PLAYER* Simulator_GetDisplaySlot(int side, int slot) {
    if (side < 0 || side >= SIM_SIDES) return nullptr;
    SIM_TEAM& team = Simulator_Get()->team[side];
    if (slot >= 0 && slot < SIM_LINEUP_SIZE && team.on_court[slot] >= 0) return &team.player[team.on_court[slot]];
    int bench_slot = SIM_LINEUP_SIZE;
    for (int i = 0; i < team.players; ++i) {
        if (team.player[i].position != SIM_POSITION_NONE) continue;
        if (bench_slot == slot) return &team.player[i];
        ++bench_slot;
    }
    return &team.player[0];
}

bool Simulator_SetFiveByPosition(int side, const SIM_PLAYER* const five[SIM_LINEUP_SIZE]) {
    if (side < 0 || side >= SIM_SIDES) return false;
    SIM_TEAM& team = Simulator_Get()->team[side];
    int indices[SIM_LINEUP_SIZE];
    for (int i = 0; i < SIM_LINEUP_SIZE; ++i) {
        const SIM_PLAYER* p = five[i];
        if (!p || p < team.player || p >= team.player + team.players) return false;
        indices[i] = static_cast<int>(p - team.player);
        if (p->position == SIM_POSITION_NONE) return false;
        for (int j = 0; j < i; ++j)
            if (indices[j] == indices[i]) return false;
    }
    for (int i = 0; i < SIM_LINEUP_SIZE; ++i) team.five_by_position[i] = indices[i];
    return true;
}

void Simulator_SetCheckFatigueAndFouls(int side, int on) {
    if (side == 0 || side == 1) Simulator_Get()->team[side].check_fatigue_and_fouls = on;
}

void Simulator_SetAiTimeouts(int side, int on) {
    if (side == 0 || side == 1) Simulator_Get()->team[side].ai_timeouts = on;
}

// ---------------------------------------------------------------------------
// Log

void Simulator_ClearLog() {
    GAME_SIMULATOR* sim = Simulator_Get();
    for (SIM_LOG_ENTRY& entry : sim->log) entry = SIM_LOG_ENTRY{};
    sim->log_count = 0;
}

int Simulator_GetLogCount() { return Simulator_Get()->log_count; }

const SIM_LOG_ENTRY* Simulator_GetLogEntry(int index) {
    GAME_SIMULATOR* sim = Simulator_Get();
    return index >= 0 && index < SIM_LOG_SIZE ? &sim->log[index] : nullptr;
}

int SimLog_GetEventType(const SIM_LOG_ENTRY* e) { return e ? static_cast<int>(e->flags & 7u) : 0; }
int SimLog_GetShotKind(const SIM_LOG_ENTRY* e) { return e ? static_cast<int>((e->flags >> 3) & 7u) : 0; }
int SimLog_GetOutcome(const SIM_LOG_ENTRY* e) { return e ? static_cast<int>((e->flags >> 6) & 7u) : 0; }
int SimLog_GetTurnoverKind(const SIM_LOG_ENTRY* e) { return e ? static_cast<int>((e->flags >> 9) & 3u) : 0; }

SIM_LOG_ENTRY* Simulator_GetCurrentLogEntry(GAME_SIMULATOR* sim) {
    return &sim->log[std::clamp(sim->log_count, 0, SIM_LOG_SIZE - 1)];
}

void SimLog_SetTeamA(SIM_LOG_ENTRY* entry, const SIM_TEAM* team) {
    entry->team_a = team->team;
    entry->home_a = static_cast<int16_t>(team->home);
}

void SimLog_SetPlayer1(SIM_LOG_ENTRY* entry, const SIM_PLAYER* p) {
    entry->player1 = p->player;
    entry->number1 = p->number;
    entry->roster_index1 = p->roster_index;
    entry->side1 = p->side;
}

void SimLog_SetPlayer2(SIM_LOG_ENTRY* entry, const SIM_PLAYER* p) {
    entry->player2 = p->player;
    entry->number2 = p->number;
    entry->roster_index2 = p->roster_index;
    entry->side2 = p->side;
}

void SimLog_SetEventType(SIM_LOG_ENTRY* entry, int event_type) {
    entry->flags = (entry->flags & ~7u) | (static_cast<uint32_t>(event_type) & 7u);
}

void Simulator_AdvanceLog(GAME_SIMULATOR* sim) {
    if (sim->log_count < SIM_LOG_SIZE - 1) ++sim->log_count;
}

// ---------------------------------------------------------------------------
// State

bool Simulator_IsGameOver() { return Simulator_Get()->active && Simulator_Get()->game_over; }
bool Simulator_HasPeriodEnded() { return Simulator_Get()->active && Simulator_Get()->period_ended; }
int Simulator_GetOvertimes() { return Simulator_Get()->overtimes; }
int Simulator_GetPeriod() { return Simulator_Get()->period; }
float Simulator_GetTimeLeft() { return Simulator_Get()->time_left; }
int Simulator_GetPossession() { return Simulator_Get()->possession; }
int Simulator_GetLastStoppage() { return Simulator_Get()->last_stoppage; }
bool Simulator_IsDeadBall() { return Simulator_Get()->dead_ball != 0; }
bool Simulator_IsHalftime() { return Simulator_Get()->period == 1 && Simulator_Get()->time_left <= 0.0f; }
void Simulator_SetDialogsEnabled(bool on) { Simulator_Get()->dialogs_enabled = on ? 1 : 0; }
