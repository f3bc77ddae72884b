// Driving the simulator from a live game: finishing it, stepping it for a
// screen that follows a player, or searching random futures until a target
// situation holds at a given moment.
#include <algorithm>
#include <cfloat>
#include <memory>

#include "basketball/presentation/simulator.h"
#include "qbl/career/careersim.h"

namespace {

int g_LiveSimulationCount = 0;

constexpr int kLiveStepLimit = 100000;
constexpr int kLiveKeepPossession = 2;
constexpr int kLiveKeepStoppage = 6;
constexpr float kLiveFractionBeforeTarget = 0.9999f;

// Allowed change per remaining minute of each condition (the tie condition has none).
constexpr float kLiveRateAllowance[SIM_CONDITION_COUNT] = {3.0f, 0.0f,   1.5f, 1.0f, 0.5f, 0.25f, 0.25f, 0.5f,
                                                          0.25f, 0.25f, 0.125f, 1.0f, 2.0f, 0.25f, 0.125f};

// Condition order after the margin and tie: points, rebounds, assists,
// steals, blocks, turnovers, fouls, twos attempted, twos made, free throws
// made, free throws attempted, threes attempted, threes made.
constexpr SIM_TARGET_STAT kLiveConditionStat[SIM_TARGET_STAT_COUNT] = {
    SIM_TARGET_POINTS,          SIM_TARGET_REBOUNDS,         SIM_TARGET_ASSISTS,          SIM_TARGET_STEALS,
    SIM_TARGET_BLOCKS,          SIM_TARGET_TURNOVERS,        SIM_TARGET_FOULS,            SIM_TARGET_TWOS_ATTEMPTED,
    SIM_TARGET_TWOS_MADE,       SIM_TARGET_FREE_THROWS_MADE, SIM_TARGET_FREE_THROWS_ATTEMPTED,
    SIM_TARGET_THREES_ATTEMPTED, SIM_TARGET_THREES_MADE};

const SIM_PLAYER* LiveTrackedPlayer(const GAME_SIMULATOR* sim) {
    if (sim->tracked_player.index < 0) return nullptr;
    return &sim->team[sim->tracked_player.team].player[sim->tracked_player.index];
}

int LivePlayerValue(const SIM_PLAYER* p, SIM_TARGET_STAT stat) {
    constexpr int whole = SIM_PERIOD_BLOCKS;
    switch (stat) {
        case SIM_TARGET_POINTS: return Simulator_GetPlayerPoints(p, whole);
        case SIM_TARGET_REBOUNDS: return Simulator_GetPlayerRebounds(p, whole);
        case SIM_TARGET_ASSISTS: return Simulator_GetPlayerCounter(p, SIM_ASSISTS, whole);
        case SIM_TARGET_STEALS: return Simulator_GetPlayerCounter(p, SIM_STEALS, whole);
        case SIM_TARGET_BLOCKS: return Simulator_GetPlayerCounter(p, SIM_BLOCKS, whole);
        case SIM_TARGET_TURNOVERS: return Simulator_GetPlayerCounter(p, SIM_TURNOVERS, whole);
        case SIM_TARGET_FOULS: return Simulator_GetPlayerCounter(p, SIM_FOULS, whole);
        case SIM_TARGET_TWOS_ATTEMPTED: return Simulator_GetPlayerTwosAttempted(p, whole);
        case SIM_TARGET_TWOS_MADE: return Simulator_GetPlayerTwosMade(p, whole);
        case SIM_TARGET_FREE_THROWS_MADE: return Simulator_GetPlayerCounter(p, SIM_FREE_THROWS_MADE, whole);
        case SIM_TARGET_FREE_THROWS_ATTEMPTED: return Simulator_GetPlayerCounter(p, SIM_FREE_THROWS_ATTEMPTED, whole);
        case SIM_TARGET_THREES_ATTEMPTED: return Simulator_GetPlayerCounter(p, SIM_THREES_ATTEMPTED, whole);
        case SIM_TARGET_THREES_MADE: return Simulator_GetPlayerCounter(p, SIM_THREES_MADE, whole);
        default: return 0;
    }
}

SIM_PLAYER_REF LiveFindPlayer(const GAME_SIMULATOR* sim, const PLAYERDATA* player) {
    for (int side = 0; player && side < SIM_SIDES; ++side) {
        for (int i = 0; i < sim->team[side].players; ++i)
            if (sim->team[side].player[i].player == player) return {side, i};
    }
    return {0, -1};
}

bool LiveReachedTarget(const GAME_SIMULATOR* sim, const SIM_TARGET* target) {
    return sim->period > target->period || (sim->period == target->period && sim->time_left <= target->time_left);
}

float LiveLowestScore(const GAME_SIMULATOR* sim, const SIM_TARGET* target, float start, float goal, float fraction) {
    float lowest = FLT_MAX;
    for (int condition = 0; condition < SIM_CONDITION_COUNT; ++condition) {
        float distance = 0.0f;
        lowest = std::min(lowest, Simulator_EvaluateCondition(sim, target, condition, start, goal, fraction, &distance));
    }
    return lowest;
}

void LiveMakePlayerCarryTheOffense(GAME_SIMULATOR* sim) {
    SIM_PLAYER* p = sim->tracked_player.index >= 0 ? &sim->team[sim->tracked_player.team].player[sim->tracked_player.index]
                                                   : nullptr;
    if (!p) return;
    static constexpr uint8_t kTargetSlots[8] = {99, 50, 25, 25, 25, 25, 99, 99};
    for (int i = 0; i < 8; ++i) p->ratings[23 + i] = kTargetSlots[i];
    Simulator_RebuildAfterLineupChange(sim, sim->tracked_player.team);
}

}  // namespace

float Simulator_GetProgress(const GAME_SIMULATOR* sim, int period, float time_left) {
    const float R = static_cast<float>(sim->regular_periods);
    const float L = sim->period_length;
    if (R * L <= 0.0f) return 0.0f;
    return 1.0f - ((R - static_cast<float>(period) - 1.0f) * L + time_left) / (R * L);
}

float Simulator_EvaluateCondition(const GAME_SIMULATOR* sim, const SIM_TARGET* target, int condition, float start,
                                  float goal, float fraction, float* distance) {
    float score = 1.0f;
    if (condition == 1) {
        const bool tied = Simulator_GetTeamPoints(&sim->team[0]) == Simulator_GetTeamPoints(&sim->team[1]);
        if (!target->ties_allowed && tied && fraction >= 1.0f) score = -FLT_MAX;
    } else if (condition >= 0 && condition < SIM_CONDITION_COUNT) {
        int value = 0;
        SIM_RANGE range{};
        if (condition == 0) {
            value = Simulator_GetTeamPoints(&sim->team[0]) - Simulator_GetTeamPoints(&sim->team[1]);
            range = target->margin;
        } else {
            const SIM_PLAYER* tracked = LiveTrackedPlayer(sim);
            const SIM_TARGET_STAT stat = kLiveConditionStat[condition - 2];
            value = tracked ? LivePlayerValue(tracked, stat) : 0;
            range = target->stats[stat];
        }
        if (value < range.minimum || value > range.maximum) {
            if (fraction >= 1.0f) {
                score = -FLT_MAX;
            } else {
                const float gap = static_cast<float>(value < range.minimum ? range.minimum - value : value - range.maximum);
                const float minutes_left = (goal - (start + (goal - start) * fraction)) *
                                           static_cast<float>(sim->regular_periods) * sim->period_length;
                const float needed = minutes_left > 0.0f ? gap / minutes_left : FLT_MAX;
                const float allowance = kLiveRateAllowance[condition];
                score = needed <= allowance ? 1.0f : 1.0f - (needed - allowance) / allowance;
            }
        }
    }
    if (distance) *distance = std::clamp(1.0f - score, 0.0f, 1.0f);
    return score;
}

bool Simulator_SimulateToTarget(SEASON_GAME* game, void* dialog_context, const SIM_TARGET* target) {
    GAME_SIMULATOR* sim = Simulator_Get();
    if (!target || target->margin.maximum < target->margin.minimum) return false;
    if (!CareerSim_CopyLiveGameIn(sim)) return false;
    // A target that does not lie ahead fails before any step or write-back.
    const float start = Simulator_GetProgress(sim, sim->period, sim->time_left);
    const float goal = Simulator_GetProgress(sim, target->period, target->time_left);
    if (!(goal > start)) return false;
    sim->game = game ? game : sim->game;
    sim->dialog_context = dialog_context;
    sim->clock_scale = target->clock_scale > 0.0f ? target->clock_scale : 1.0f;
    sim->tracked_player = LiveFindPlayer(sim, target->player);
    if (sim->tracked_player.index >= 0) LiveMakePlayerCarryTheOffense(sim);
    sim->dialogs_enabled = 0;
    if (target->substitute_before) {
        CareerSim_CoachSubstitutions(sim, 0);
        CareerSim_CoachSubstitutions(sim, 1);
    }
    ++g_LiveSimulationCount;
    // Whole copies of the simulator serve as checkpoints of the search.
    auto checkpoint = std::make_unique<GAME_SIMULATOR>();
    Simulator_SaveState(checkpoint.get());
    float best = LiveLowestScore(sim, target, start, goal, 0.0f);
    int interval = 10;
    int since_checkpoint = 0;
    for (int steps = 0;;) {
        while (!sim->game_over && !LiveReachedTarget(sim, target) && steps <= kLiveStepLimit) {
            if (sim->time_left <= 0.0f && sim->pending_free_throws == 0) {
                Simulator_EndPeriod(dialog_context);
                continue;
            }
            Simulator_Step();
            ++steps;
            ++since_checkpoint;
            const float now = Simulator_GetProgress(sim, sim->period, sim->time_left);
            const float fraction = std::min(kLiveFractionBeforeTarget, (now - start) / (goal - start));
            const float lowest = LiveLowestScore(sim, target, start, goal, fraction);
            if ((best < 0.0f && lowest > best) || (since_checkpoint >= interval && lowest >= best)) {
                Simulator_SaveState(checkpoint.get());
                best = lowest;
                since_checkpoint = 0;
            }
        }
        if (LiveLowestScore(sim, target, start, goal, 1.0f) >= 1.0f || steps > kLiveStepLimit) break;
        Simulator_ClearLog();
        Simulator_RestoreState(checkpoint.get());
        since_checkpoint = 0;
        if (best >= 1.0f && interval > 1) --interval;
    }
    if (target->possession_after != kLiveKeepPossession) sim->possession = target->possession_after;
    if (!sim->dead_ball) {
        sim->dead_ball = 1;
        sim->last_stoppage = SIM_STOP_TURNOVER_OR_INJURY;
    }
    if (target->last_stoppage_after != kLiveKeepStoppage) sim->last_stoppage = target->last_stoppage_after;
    if (target->substitute_after) {
        CareerSim_CoachSubstitutions(sim, 0);
        CareerSim_CoachSubstitutions(sim, 1);
    }
    sim->time_left = std::max(sim->time_left, target->minimum_time_left_after);
    if (sim->time_left > 0.0f) {
        sim->period_ended = 0;
        sim->game_over = 0;
    }
    for (int side = 0; side < SIM_SIDES; ++side) {
        SIM_TEAM& team = sim->team[side];
        if (team.timeouts_left > target->timeouts_cap[side]) {
            team.timeouts_used += team.timeouts_left - target->timeouts_cap[side];
            team.timeouts_left = target->timeouts_cap[side];
        }
    }
    CareerSim_Finish(sim);
    return true;
}

int Simulator_SimulateRestOfGame(SEASON_GAME* game, void* dialog_context) {
    GAME_SIMULATOR* sim = Simulator_Get();
    if (!CareerSim_CopyLiveGameIn(sim)) return sim->result;
    if (game) sim->game = game;
    sim->dialog_context = dialog_context;
    sim->dialogs_enabled = 0;
    sim->clock_scale = 1.0f;
    ++g_LiveSimulationCount;
    if (!sim->game_over) Simulator_PlayToEnd(sim);
    return sim->result;
}

bool Simulator_StartFollowingPlayer(SEASON_GAME* game, void* dialog_context, PLAYERDATA* player) {
    GAME_SIMULATOR* sim = Simulator_Get();
    if (!CareerSim_CopyLiveGameIn(sim)) return false;
    if (game) sim->game = game;
    sim->dialog_context = dialog_context;
    sim->clock_scale = std::clamp(1.9f - 0.9f * (sim->period_length - 5.0f) / 7.0f, 1.0f, 1.9f);
    sim->dialogs_enabled = 0;
    sim->paused = 0;
    sim->tracked_player = LiveFindPlayer(sim, player);
    if (sim->tracked_player.index < 0) return false;
    ++g_LiveSimulationCount;
    return true;
}

bool Simulator_StepLive(void* dialog_context) {
    GAME_SIMULATOR* sim = Simulator_Get();
    if (!sim->active || sim->game_over || sim->paused) return false;
    Simulator_Step();
    if (sim->time_left > 0.0f || sim->pending_free_throws > 0) return !sim->game_over;
    if (sim->tracked_player.index >= 0 && sim->period == 1) {
        // Halftime: a followed player's screen stops here for the break.
        CareerSim_NotifyPeriodEnd(sim, 2, 0);
        return false;
    }
    Simulator_EndPeriod(dialog_context);
    return !sim->game_over;
}

void Simulator_WriteBack() { CareerSim_WriteBackToLiveGame(Simulator_Get()); }

void Simulator_RebindToGame() { CareerSim_RebindToGame(Simulator_Get()); }

bool Simulator_IsActive() { return Simulator_Get()->active != 0; }

int Simulator_GetSimulationCount() { return g_LiveSimulationCount; }
