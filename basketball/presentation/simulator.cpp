#include "basketball/presentation/simulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/injurytypes.h"
#include "basketball/specialevents/timeouts.h"
#include "common/menus/dialog.h"
#include "common/season/seasongame.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/career/careersim.h"
#include "qbl/franchise/franchise_sim.h"
#include "qbl/roster/injuries.h"

namespace {

GAME_SIMULATOR g_Simulator;

constexpr float kSimLateMinutes = 2.0f;
constexpr float kSimOvertimeMinutes = 5.0f;
constexpr uint32_t kSimTextNoTimeoutsLeft = 0x1102942B;
constexpr uint32_t kSimTextTimeoutCalled = 0x4ECC9004;
// Chances that a missed shot of each kind stays in play for a player rebound.
constexpr float kSimLiveReboundChance[SIM_SHOT_KINDS] = {0.95f, 0.98f, 0.97f, 0.96f, 0.95f, 0.999f};
constexpr float kSimTiredThreshold[SIM_PERIOD_BLOCKS] = {0.85f, 0.85f, 0.8f, 0.8f, 0.7f};
constexpr float kSimRestedThreshold[SIM_PERIOD_BLOCKS] = {0.88f, 0.88f, 0.84f, 0.82f, 0.71f};
constexpr int kSimFoulTroubleLimit[SIM_PERIOD_BLOCKS] = {2, 3, 4, 5, 6};
// Rest earned at the end of period index 0, 1, 2 and 3 or later.
constexpr float kSimPeriodBreakRest[4] = {2.0f, 7.0f, 2.0f, 3.0f};

int SimDraw(int n, const int32_t* weights) { return Franchise_WeightedDraw(n, weights); }

SIM_PLAYER* SimCourtPlayer(GAME_SIMULATOR* sim, int side, int place) {
    const int index = sim->team[side].on_court[place];
    return index >= 0 ? &sim->team[side].player[index] : nullptr;
}

uint8_t& SimCounter(SIM_PLAYER* player, int block, SIM_STAT_FIELD field) {
    return player->period_stats[block].counters[field];
}

void SimAdd(SIM_PLAYER* player, int block, SIM_STAT_FIELD field, int amount) {
    uint8_t& counter = SimCounter(player, block, field);
    counter = static_cast<uint8_t>(counter + amount);
}

bool SimIsCareerPlayer(const GAME_SIMULATOR* sim, const SIM_PLAYER* player) {
    if (!sim->career_mode || sim->tracked_player.index < 0) return false;
    return &sim->team[sim->tracked_player.team].player[sim->tracked_player.index] == player;
}

void SimSetFlagBits(SIM_LOG_ENTRY* entry, int shift, int width, int value) {
    const uint32_t mask = ((1u << width) - 1u) << shift;
    entry->flags = (entry->flags & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
}

void SimLogTeams(GAME_SIMULATOR* sim, SIM_LOG_ENTRY* entry, int offense) {
    const SIM_TEAM& a = sim->team[offense];
    const SIM_TEAM& b = sim->team[1 - offense];
    entry->team_a = a.team;
    entry->team_b = b.team;
    entry->home_a = static_cast<int16_t>(a.home);
    entry->home_b = static_cast<int16_t>(b.home);
}

void SimLogPlayer3(SIM_LOG_ENTRY* entry, const SIM_PLAYER* player) {
    entry->player3 = player->player;
    entry->number3 = player->number;
}

void SimLogPlayer4(SIM_LOG_ENTRY* entry, const SIM_PLAYER* player) {
    entry->player4 = player->player;
    entry->number4 = player->number;
}

void SimChangePossession(GAME_SIMULATOR* sim) { sim->possession = 1 - sim->possession; }

void SimUpdateLargestLead(GAME_SIMULATOR* sim, int offense) {
    const int lead = Simulator_GetTeamPoints(&sim->team[offense]) - Simulator_GetTeamPoints(&sim->team[1 - offense]);
    if (lead > sim->team[offense].largest_lead) sim->team[offense].largest_lead = lead;
}

// Points go to the scorer, his team's run and the plus-minus of the ten on
// the floor.
void SimCreditPoints(GAME_SIMULATOR* sim, int offense, SIM_PLAYER* scorer, int points) {
    const int block = Simulator_GetPeriodBlock(sim);
    SimAdd(scorer, block, SIM_POINTS, points);
    if (sim->after_turnover) SimAdd(scorer, block, SIM_POINTS_OFF_TURNOVERS, points);
    sim->team[offense].scoring_run += points;
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        if (SIM_PLAYER* mate = SimCourtPlayer(sim, offense, place)) SimAdd(mate, block, SIM_PLUS_MINUS, points);
        if (SIM_PLAYER* rival = SimCourtPlayer(sim, 1 - offense, place)) SimAdd(rival, block, SIM_PLUS_MINUS, -points);
    }
}

void SimChargeFoul(GAME_SIMULATOR* sim, int side, SIM_PLAYER* fouler) {
    const int block = Simulator_GetPeriodBlock(sim);
    SimAdd(fouler, block, SIM_FOULS, 1);
    sim->team[side].team_fouls[block] += 1;
    if (sim->time_left <= kSimLateMinutes) sim->team[side].late_fouls += 1;
    if (SimIsCareerPlayer(sim, fouler)) CareerSim_NotifyFoul(sim);
}

SIM_PLAYER_REF SimRefOf(const SIM_PLAYER* player) { return {player->side, player->roster_index}; }

SIM_PLAYER* SimFromRef(GAME_SIMULATOR* sim, SIM_PLAYER_REF ref) {
    if (ref.index < 0 || ref.team < 0 || ref.team >= SIM_SIDES) return nullptr;
    return &sim->team[ref.team].player[ref.index];
}

}  // namespace

// Lower for skilled players at their positions. A rating of 0 counts as 1 so
// the chance stays finite.
float Simulator_GetFastBreakChance(const GAME_SIMULATOR* sim, int offense, const SIM_PLAYER* scorer) {
    const float base = std::clamp(0.17f - 0.14f * sim->team[offense].slider_c, 0.03f, 0.17f);
    const float q = static_cast<float>(scorer->ratings[16]);
    if (scorer->position == 3 || scorer->position == 4) return base / (std::max(1.0f, q - 50.0f) * 0.02f);
    if (scorer->position >= 0 && scorer->position <= 2) return base / (std::max(q, 1.0f) * 0.01f);
    return 0.0f;
}

namespace {

void SimStartPeriodClock(GAME_SIMULATOR* sim) {
    for (SIM_TEAM& team : sim->team) team.late_fouls = 0;
}

void SimRecoverAll(GAME_SIMULATOR* sim, float rest_factor) {
    const float c = std::min(4.0f, 12.0f / std::max(sim->period_length, 0.001f));
    for (SIM_TEAM& team : sim->team) {
        for (int i = 0; i < team.players; ++i) {
            SIM_PLAYER& p = team.player[i];
            const float s = static_cast<float>(p.ratings[7]);
            p.energy = std::min(1.0f, p.energy + ((s - 35.0f) / 65.0f * 0.03f + 0.02f) * rest_factor * c);
        }
    }
}

void SimMarkStarters(GAME_SIMULATOR* sim) {
    for (SIM_TEAM& team : sim->team) {
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place)
            if (team.on_court[place] >= 0) team.player[team.on_court[place]].starter = 1;
    }
}

void SimFinishLogEntry(GAME_SIMULATOR* sim, float time) {
    Simulator_GetCurrentLogEntry(sim)->time = time;
    Simulator_AdvanceLog(sim);
}

}  // namespace

GAME_SIMULATOR* Simulator_Get() { return &g_Simulator; }

int Simulator_Round(float value) { return static_cast<int>(std::lround(value)); }

float Simulator_RandomUnit() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

int Simulator_GetPeriodBlock(const GAME_SIMULATOR* sim) { return std::clamp(sim->period, 0, SIM_PERIOD_BLOCKS - 1); }

float Simulator_EnergyFactor(float energy) { return std::clamp(0.85f + (energy - 0.5f) * 0.375f, 0.85f, 1.0f); }

float Simulator_GetGameLength(const GAME_SIMULATOR* sim) {
    return static_cast<float>(sim->regular_periods) * sim->period_length +
           static_cast<float>(sim->overtimes) * std::min(kSimOvertimeMinutes, sim->period_length);
}

// ---------------------------------------------------------------------------
// Starting

bool Simulator_StartScheduledGame(SEASON_GAME* game, void* caller_data, bool dialogs) {
    if (!game) return false;
    GAME_SIMULATOR* sim = &g_Simulator;
    TEAMDATA* home = SeasonGame_GetHomeTeam(game);
    TEAMDATA* away = SeasonGame_GetAwayTeam(game);
    const bool auto_home = Franchise_ShouldAutoPrepare(home, away);
    const bool auto_away = Franchise_ShouldAutoPrepare(away, home);
    if (auto_home) {
        Franchise_PrepareAutoRoster(home);
        Franchise_PrepareMatchup(home, away);
    }
    if (auto_away) {
        Franchise_PrepareAutoRoster(away);
        Franchise_PrepareMatchup(away, home);
    }
    memset(sim, 0, sizeof *sim);
    sim->game = game;
    sim->dialog_context = caller_data;
    sim->dialogs_enabled = dialogs ? 1 : 0;
    sim->regular_periods = SIM_REGULAR_PERIODS;
    sim->period_length = 12.0f;
    sim->time_left = sim->period_length;
    sim->clock_scale = 1.0f;
    sim->timeout_setting = 0;
    sim->free_throw_shooter = {0, -1};
    sim->tracked_player = {0, -1};
    sim->injury_recovery_scale = 0.25f;
    CareerSim_ResetPerGame(sim);
    CareerSim_FillTeam(sim, &sim->team[0], home, 1);
    CareerSim_FillTeam(sim, &sim->team[1], away, 0);
    const int timeouts =
        Timeouts_GetFirstAllowance(sim->timeout_setting) + Timeouts_GetSecondAllowance(sim->timeout_setting);
    for (SIM_TEAM& team : sim->team) {
        team.last_timeout_period = sim->period;
        team.last_timeout_time_left = sim->time_left;
        team.timeouts_used = 0;
        team.timeouts_left = timeouts;
    }
    SimMarkStarters(sim);
    Simulator_RebuildAll(sim);
    Simulator_ClearLog();
    if (auto_home) Franchise_FinishAutoRoster(home);
    if (auto_away) Franchise_FinishAutoRoster(away);
    sim->active = 1;
    return true;
}

void Simulator_PlayToEnd(GAME_SIMULATOR* sim) {
    // Regulation can never last more steps than this; a guard against a
    // clock that stops moving keeps a faulty table from hanging the caller.
    constexpr int kSimStepLimit = 100000;
    for (int steps = 0; !sim->game_over && steps < kSimStepLimit; ++steps) {
        if (sim->paused) sim->paused = 0;
        if (sim->time_left > 0.0f || sim->pending_free_throws > 0)
            Simulator_Step();
        else
            Simulator_EndPeriod(sim->dialog_context);
    }
}

int Simulator_SimulateScheduledGame(SEASON_GAME* game, void* caller_data) {
    if (!Simulator_StartScheduledGame(game, caller_data, false)) return 0;
    GAME_SIMULATOR* sim = &g_Simulator;
    Simulator_PlayToEnd(sim);
    sim->active = 0;
    return sim->result;
}

bool Simulator_StartPreparedGame(SEASON_GAME* game, void* caller_data) {
    if (!CareerMode_PrepareGameForSimulation(game, caller_data, 0)) return false;
    return Simulator_StartScheduledGame(game, caller_data, false);
}

bool Simulator_StartWithDialogs(SEASON_GAME* game, void* caller_data) {
    return Simulator_StartScheduledGame(game, caller_data, true);
}

void Simulator_SaveState(void* buffer) {
    if (buffer) memcpy(buffer, &g_Simulator, sizeof g_Simulator);
}

void Simulator_RestoreState(const void* buffer) {
    if (buffer) memcpy(&g_Simulator, buffer, sizeof g_Simulator);
}

// ---------------------------------------------------------------------------
// One step

void Simulator_Step() {
    GAME_SIMULATOR* sim = &g_Simulator;
    if (sim->paused || sim->game_over) return;
    sim->period_ended = 0;
    sim->dead_ball = 0;
    const int offense = sim->possession;
    if (sim->pending_free_throws > 0) {
        const SIM_PLAYER_REF shooter = sim->free_throw_shooter;
        const int count = sim->pending_free_throws;
        sim->free_throw_shooter = {0, -1};
        sim->pending_free_throws = 0;
        Simulator_ShootFreeThrows(sim, shooter, count);
        return;
    }
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    *entry = SIM_LOG_ENTRY{};
    SimLogTeams(sim, entry, offense);
    float energy_sum = 0.0f;
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        const SIM_PLAYER* p = SimCourtPlayer(sim, offense, place);
        energy_sum += Simulator_EnergyFactor(p ? p->energy : 1.0f);
    }
    const float fatigue = 2.0f - 0.2f * energy_sum;
    const SIM_TENDENCIES& table = sim->tendencies[offense];
    const float period_minutes = static_cast<float>(std::max(5, static_cast<int>(sim->period_length)));
    const int32_t weights[5] = {
        0,
        table.event[0],
        Simulator_Round(static_cast<float>(table.event[1]) * fatigue),
        table.event[2],
        Simulator_Round(12.0f / period_minutes * static_cast<float>(table.event[3]) * fatigue * 0.5f),
    };
    const int event = SimDraw(5, weights);
    SimLog_SetEventType(entry, event);
    switch (event) {
        case SIM_EVENT_SHOT: Simulator_ResolveShot(sim); break;
        case SIM_EVENT_TURNOVER: Simulator_ResolveTurnover(sim); break;
        case SIM_EVENT_FOUL: Simulator_ResolveFoul(sim); break;
        case SIM_EVENT_INJURY: Simulator_ResolveInjury(sim); break;
        default: break;
    }
    Simulator_AdvanceClock(sim);
    Simulator_ConsiderAiTimeout(sim);
    if (!sim->game_over && sim->time_left > 0.0f && sim->dead_ball) {
        CareerSim_CoachSubstitutions(sim, 0);
        CareerSim_CoachSubstitutions(sim, 1);
    }
}

// ---------------------------------------------------------------------------
// Shots

namespace {

void SimPlaceShot(GAME_SIMULATOR* sim, SIM_LOG_ENTRY* entry, int offense, int kind) {
    static constexpr float kMin[5] = {30.48f, 30.48f, 121.92f, 457.2f, 731.52f};
    static constexpr float kMax[5] = {121.92f, 121.92f, 457.2f, 701.04f, 822.96f};
    if (kind < 0 || kind > 4) return;
    const float distance = kMin[kind] + (kMax[kind] - kMin[kind]) * Simulator_RandomUnit();
    const float angle16 = -16930.0f + 33860.0f * Simulator_RandomUnit();
    const float radians = angle16 * 6.2831853f / 65536.0f;
    entry->shot_x = std::clamp(distance * std::sin(radians), -746.76f, 746.76f);
    const bool toward_near_basket = (offense == 0) == (sim->period <= 1);
    entry->shot_y = toward_near_basket ? distance * std::cos(radians) - 1310.64f
                                       : 1310.64f - distance * std::cos(radians);
}

void SimResolveAssist(GAME_SIMULATOR* sim, int offense, int shooter_place, SIM_LOG_ENTRY* entry) {
    const SIM_TENDENCIES& table = sim->tendencies[offense];
    if (SimDraw(2, table.assist) != 1) return;
    int32_t weights[SIM_LINEUP_SIZE];
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) weights[place] = place == shooter_place ? 0 : table.assister[place];
    const int place = SimDraw(SIM_LINEUP_SIZE, weights);
    SIM_PLAYER* assister = SimCourtPlayer(sim, offense, place);
    if (!assister || place == shooter_place) return;
    SimAdd(assister, Simulator_GetPeriodBlock(sim), SIM_ASSISTS, 1);
    if (SimIsCareerPlayer(sim, assister)) CareerSim_NotifyAssist(sim);
    SimLogPlayer3(entry, assister);
}

void SimAfterScore(GAME_SIMULATOR* sim, int offense) {
    sim->team[1 - offense].scoring_run = 0;
    SimUpdateLargestLead(sim, offense);
}

}  // namespace

void Simulator_RecordMadeShot(GAME_SIMULATOR* sim, int offense, SIM_PLAYER* scorer, int kind) {
    const int block = Simulator_GetPeriodBlock(sim);
    const float fast_break = Simulator_GetFastBreakChance(sim, offense, scorer);
    int points = 2;
    if (kind == SIM_SHOT_DUNK) {
        SimAdd(scorer, block, SIM_DUNKS_MADE, 1);
        SimAdd(scorer, block, SIM_DUNKS_ATTEMPTED, 1);
    }
    switch (kind) {
        case SIM_SHOT_DUNK:
        case SIM_SHOT_INSIDE:
            SimAdd(scorer, block, SIM_PAINT_POINTS, 2);
            if (Simulator_RandomUnit() < 0.25f) SimAdd(scorer, block, SIM_SECOND_KIND_POINTS, 2);
            if (Simulator_RandomUnit() < fast_break) SimAdd(scorer, block, SIM_FAST_BREAK_POINTS, 2);
            SimAdd(scorer, block, SIM_INSIDE_MADE, 1);
            SimAdd(scorer, block, SIM_INSIDE_ATTEMPTED, 1);
            break;
        case SIM_SHOT_CLOSE:
            if (Simulator_RandomUnit() < 0.25f) SimAdd(scorer, block, SIM_PAINT_POINTS, 2);
            if (Simulator_RandomUnit() < 1.0f / 6.0f) SimAdd(scorer, block, SIM_SECOND_KIND_POINTS, 2);
            SimAdd(scorer, block, SIM_CLOSE_MADE, 1);
            SimAdd(scorer, block, SIM_CLOSE_ATTEMPTED, 1);
            break;
        case SIM_SHOT_MIDRANGE:
            SimAdd(scorer, block, SIM_MIDRANGE_MADE, 1);
            SimAdd(scorer, block, SIM_MIDRANGE_ATTEMPTED, 1);
            break;
        case SIM_SHOT_THREE:
            SimAdd(scorer, block, SIM_THREES_MADE, 1);
            SimAdd(scorer, block, SIM_THREES_ATTEMPTED, 1);
            points = 3;
            break;
        default:
            SimAdd(scorer, block, SIM_FREE_THROWS_MADE, 1);
            SimAdd(scorer, block, SIM_FREE_THROWS_ATTEMPTED, 1);
            points = 1;
            break;
    }
    SimCreditPoints(sim, offense, scorer, points);
    if (SimIsCareerPlayer(sim, scorer)) {
        CareerSim_NotifyShot(sim, 1, kind == SIM_SHOT_FREE_THROW, kind == SIM_SHOT_THREE);
        if (kind == SIM_SHOT_THREE) CareerSim_NotifyThreeMade(sim);
    }
}

void Simulator_RecordMissedShot(GAME_SIMULATOR* sim, SIM_PLAYER* shooter, int kind) {
    const int block = Simulator_GetPeriodBlock(sim);
    static constexpr SIM_STAT_FIELD kAttempt[SIM_SHOT_KINDS] = {SIM_INSIDE_ATTEMPTED, SIM_INSIDE_ATTEMPTED,
                                                                 SIM_CLOSE_ATTEMPTED,  SIM_MIDRANGE_ATTEMPTED,
                                                                 SIM_THREES_ATTEMPTED, SIM_FREE_THROWS_ATTEMPTED};
    if (kind == SIM_SHOT_DUNK) SimAdd(shooter, block, SIM_DUNKS_ATTEMPTED, 1);
    SimAdd(shooter, block, kAttempt[std::clamp(kind, 0, SIM_SHOT_KINDS - 1)], 1);
    if (SimIsCareerPlayer(sim, shooter)) {
        CareerSim_NotifyShot(sim, 0, kind == SIM_SHOT_FREE_THROW, kind == SIM_SHOT_THREE);
        if (kind == SIM_SHOT_THREE) CareerSim_NotifyThreeMissed(sim);
    }
}

void Simulator_ResolveShot(GAME_SIMULATOR* sim) {
    const int offense = sim->possession;
    const int defense = 1 - offense;
    const SIM_TENDENCIES& table = sim->tendencies[offense];
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    const int place = SimDraw(SIM_LINEUP_SIZE, table.shooter);
    SIM_PLAYER* shooter = SimCourtPlayer(sim, offense, place);
    if (!shooter) return;
    SimLog_SetPlayer1(entry, shooter);
    const int kind = SimDraw(SIM_SHOT_KINDS, table.shot_kind[place]);
    SimSetFlagBits(entry, 3, 3, kind);
    if (kind != SIM_SHOT_FREE_THROW) SimPlaceShot(sim, entry, offense, kind);
    const SIM_PLAYER* defender = SimCourtPlayer(sim, defense, place);
    int32_t counts[SIM_OUTCOMES];
    Simulator_ShotOutcomes(sim, kind, shooter, defender, defense, counts);
    if (sim->team[defense].eligible > SIM_LINEUP_SIZE) {
        // The home side draws a few more shooting fouls than the visitors.
        const float home_edge = offense == 0 ? 1.05f : 0.952381f;
        counts[SIM_OUTCOME_AND_ONE] = Simulator_Round(static_cast<float>(counts[SIM_OUTCOME_AND_ONE]) * home_edge);
        counts[SIM_OUTCOME_FOULED] = Simulator_Round(static_cast<float>(counts[SIM_OUTCOME_FOULED]) * home_edge);
    } else {
        counts[SIM_OUTCOME_AND_ONE] = 0;
        counts[SIM_OUTCOME_FOULED] = 0;
    }
    const int outcome = SimDraw(SIM_OUTCOMES, counts);
    SimSetFlagBits(entry, 6, 3, outcome);
    const int block = Simulator_GetPeriodBlock(sim);
    switch (outcome) {
        case SIM_OUTCOME_MADE:
            SimResolveAssist(sim, offense, place, entry);
            Simulator_RecordMadeShot(sim, offense, shooter, kind);
            SimAfterScore(sim, offense);
            SimChangePossession(sim);
            break;
        case SIM_OUTCOME_MISSED:
            Simulator_RecordMissedShot(sim, shooter, kind);
            Simulator_ResolveRebound(sim, kind);
            break;
        case SIM_OUTCOME_AND_ONE:
        case SIM_OUTCOME_FOULED: {
            SIM_PLAYER* fouler = SimCourtPlayer(sim, defense, SimDraw(SIM_LINEUP_SIZE, sim->tendencies[defense].fouler));
            if (fouler) {
                SimChargeFoul(sim, defense, fouler);
                SimLog_SetPlayer2(entry, fouler);
            }
            if (outcome == SIM_OUTCOME_AND_ONE) {
                SimResolveAssist(sim, offense, place, entry);
                Simulator_RecordMadeShot(sim, offense, shooter, kind);
                SimAdd(shooter, block, SIM_AND_ONES, 1);
                SimAfterScore(sim, offense);
                sim->pending_free_throws = 1;
            } else {
                sim->pending_free_throws = kind == SIM_SHOT_THREE ? 3 : 2;
            }
            sim->dead_ball = 1;
            sim->last_stoppage = SIM_STOP_SHOOTING_FOUL;
            sim->free_throw_shooter = SimRefOf(shooter);
            break;
        }
        case SIM_OUTCOME_BLOCKED: {
            Simulator_RecordMissedShot(sim, shooter, kind);
            SIM_PLAYER* blocker = SimCourtPlayer(sim, defense, SimDraw(SIM_LINEUP_SIZE, sim->tendencies[defense].blocker));
            if (blocker) {
                SimAdd(blocker, block, SIM_BLOCKS, 1);
                if (SimIsCareerPlayer(sim, blocker)) CareerSim_NotifyBlock(sim);
                SimLog_SetPlayer2(entry, blocker);
            }
            Simulator_ResolveRebound(sim, kind);
            break;
        }
        default: break;
    }
}

void Simulator_ResolveRebound(GAME_SIMULATOR* sim, int shot_kind) {
    const int offense = sim->possession;
    const int defense = 1 - offense;
    int32_t weights[2 * SIM_LINEUP_SIZE];
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        weights[place] = Simulator_Round(static_cast<float>(sim->tendencies[defense].defensive_rebounder[place]) * 3.0f);
        weights[SIM_LINEUP_SIZE + place] = sim->tendencies[offense].offensive_rebounder[place];
    }
    const float live = kSimLiveReboundChance[std::clamp(shot_kind, 0, SIM_SHOT_KINDS - 1)];
    const bool player_rebound = Simulator_RandomUnit() < live;
    const int pick = SimDraw(2 * SIM_LINEUP_SIZE, weights);
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    const int block = Simulator_GetPeriodBlock(sim);
    if (player_rebound) {
        if (pick >= SIM_LINEUP_SIZE) {
            if (SIM_PLAYER* rebounder = SimCourtPlayer(sim, offense, pick - SIM_LINEUP_SIZE)) {
                SimAdd(rebounder, block, SIM_OFFENSIVE_REBOUNDS, 1);
                SimLogPlayer4(entry, rebounder);
            }
            return;
        }
        if (SIM_PLAYER* rebounder = SimCourtPlayer(sim, defense, pick)) {
            SimAdd(rebounder, block, SIM_DEFENSIVE_REBOUNDS, 1);
            if (SimIsCareerPlayer(sim, rebounder)) CareerSim_NotifyDefensiveRebound(sim);
            SimLogPlayer4(entry, rebounder);
        }
        SimChangePossession(sim);
        return;
    }
    // Out of bounds: the ball goes to a team, not a player.
    const int credited = pick == 0 ? offense : defense;
    entry->team_c = sim->team[credited].team;
    entry->home_c = static_cast<int16_t>(sim->team[credited].home);
    if (credited == offense) {
        sim->team[offense].team_offensive_rebounds += 1;
    } else {
        sim->team[defense].team_defensive_rebounds += 1;
        SimChangePossession(sim);
    }
    sim->dead_ball = 1;
    sim->last_stoppage = SIM_STOP_TEAM_REBOUND_TIMEOUT_FOUL;
}

// ---------------------------------------------------------------------------
// Turnovers, fouls, free throws, injuries

void Simulator_ResolveTurnover(GAME_SIMULATOR* sim) {
    const int offense = sim->possession;
    const int defense = 1 - offense;
    SIM_TENDENCIES& table = sim->tendencies[offense];
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    const int shot_clock_weight =
        sim->time_left <= 0.4f
            ? 0
            : std::max(0, Simulator_Round(2.0f - 5.0f * sim->team[offense].slider_a +
                                          0.1f * static_cast<float>(sim->team[defense].composites.c[8])));
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place)
        table.turnover_kind[place][SIM_TURNOVER_SHOT_CLOCK] = shot_clock_weight;
    const int place = SimDraw(SIM_LINEUP_SIZE, table.turnover);
    SIM_PLAYER* player = SimCourtPlayer(sim, offense, place);
    const int kind = SimDraw(SIM_TURNOVER_KINDS, table.turnover_kind[place]);
    SimSetFlagBits(entry, 9, 2, kind);
    const int block = Simulator_GetPeriodBlock(sim);
    if (player && kind != SIM_TURNOVER_SHOT_CLOCK) {
        SimLog_SetPlayer1(entry, player);
        SimAdd(player, block, SIM_TURNOVERS, 1);
        if (SimIsCareerPlayer(sim, player)) CareerSim_NotifyTurnover(sim, kind);
    }
    switch (kind) {
        case SIM_TURNOVER_STEAL:
            if (SIM_PLAYER* stealer = SimCourtPlayer(sim, defense, SimDraw(SIM_LINEUP_SIZE, sim->tendencies[defense].stealer))) {
                SimAdd(stealer, block, SIM_STEALS, 1);
                if (SimIsCareerPlayer(sim, stealer)) CareerSim_NotifySteal(sim);
                SimLog_SetPlayer2(entry, stealer);
            }
            break;
        case SIM_TURNOVER_OFFENSIVE_FOUL:
            if (player) SimChargeFoul(sim, offense, player);
            sim->dead_ball = 1;
            sim->last_stoppage = SIM_STOP_TURNOVER_OR_INJURY;
            break;
        default:
            sim->dead_ball = 1;
            sim->last_stoppage = SIM_STOP_TURNOVER_OR_INJURY;
            break;
    }
    SimChangePossession(sim);
}

void Simulator_ResolveFoul(GAME_SIMULATOR* sim) {
    const int offense = sim->possession;
    const int defense = 1 - offense;
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    const int fouler_place = SimDraw(SIM_LINEUP_SIZE, sim->tendencies[defense].fouler);
    int32_t fouled_weights[SIM_LINEUP_SIZE] = {1, 1, 1, 1, 1};
    fouled_weights[fouler_place] = 2;
    const int fouled_place = SimDraw(SIM_LINEUP_SIZE, fouled_weights);
    SIM_PLAYER* fouler = SimCourtPlayer(sim, defense, fouler_place);
    SIM_PLAYER* fouled = SimCourtPlayer(sim, offense, fouled_place);
    if (fouler) {
        SimChargeFoul(sim, defense, fouler);
        SimLog_SetPlayer2(entry, fouler);
    }
    if (fouled) SimLog_SetPlayer1(entry, fouled);
    if (fouled && sim->team[defense].team_fouls[Simulator_GetPeriodBlock(sim)] >= 5) {
        sim->pending_free_throws = 2;
        sim->free_throw_shooter = SimRefOf(fouled);
    }
    sim->dead_ball = 1;
    sim->last_stoppage = SIM_STOP_TEAM_REBOUND_TIMEOUT_FOUL;
}

void Simulator_ShootFreeThrows(GAME_SIMULATOR* sim, SIM_PLAYER_REF shooter_ref, int count) {
    SIM_PLAYER* shooter = SimFromRef(sim, shooter_ref);
    if (!shooter || count <= 0) return;
    const int offense = shooter->side;
    const int rating = shooter->ratings[22];
    const int32_t weights[2] = {rating, std::max(1, 100 - rating)};
    for (int attempt = 1; attempt <= count; ++attempt) {
        SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
        *entry = SIM_LOG_ENTRY{};
        SimLogTeams(sim, entry, offense);
        SimLog_SetEventType(entry, SIM_EVENT_SHOT);
        SimSetFlagBits(entry, 3, 3, SIM_SHOT_FREE_THROW);
        SimLog_SetPlayer1(entry, shooter);
        const bool last = attempt == count;
        if (SimDraw(2, weights) == 0) {
            SimSetFlagBits(entry, 6, 3, SIM_OUTCOME_MADE);
            Simulator_RecordMadeShot(sim, offense, shooter, SIM_SHOT_FREE_THROW);
            SimAfterScore(sim, offense);
            if (SimIsCareerPlayer(sim, shooter)) CareerSim_NotifyFreeThrowMade(sim);
            if (last) sim->possession = 1 - offense;
        } else {
            SimSetFlagBits(entry, 6, 3, SIM_OUTCOME_MISSED);
            SimAdd(shooter, Simulator_GetPeriodBlock(sim), SIM_FREE_THROWS_ATTEMPTED, 1);
            if (SimIsCareerPlayer(sim, shooter)) CareerSim_NotifyFreeThrowMissed(sim);
            if (last) {
                sim->possession = offense;
                if (sim->time_left > 0.0f) Simulator_ResolveRebound(sim, SIM_SHOT_FREE_THROW);
                else sim->possession = 1 - offense;
            }
        }
        Simulator_AdvanceClock(sim);
    }
}

void Simulator_ResolveInjury(GAME_SIMULATOR* sim) {
    const int offense = sim->possession;
    SIM_TEAM& team = sim->team[offense];
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    SIM_PLAYER* player = SimCourtPlayer(sim, offense, SimDraw(SIM_LINEUP_SIZE, sim->tendencies[offense].injured));
    sim->dead_ball = 1;
    sim->last_stoppage = SIM_STOP_TURNOVER_OR_INJURY;
    if (!player) return;
    SimLog_SetPlayer1(entry, player);
    const bool was_healthy = player->injury == 0;
    if (!was_healthy && !AI_InjuryHasProperty(static_cast<int>(player->injury), INJURY_PROPERTY_CAN_WORSEN)) return;
    if (CareerMode_IsExemptFromInjury(player->player)) return;
    int type = static_cast<int>(player->injury);
    if (was_healthy) {
        INJURY_CHOICE choice{};
        const INJURY_FILTER any_injury{};
        AI_ChooseInjuryForPlayer(&choice, player->player, &any_injury);
        type = choice.type;
    } else {
        for (int next = type + 1; next < INJURY_TYPE_COUNT; ++next) {
            if (Simulator_RandomUnit() < 0.05f) {
                type = next;
                break;
            }
        }
    }
    const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
    if (type <= 0 || !record) return;
    const int maximum = std::max(1, record->MaximumAmount());
    if (!was_healthy && player->injury_length >= maximum) return;
    const int minimum = record->MinimumAmount() > 0 ? record->MinimumAmount() : 1;
    const int low = was_healthy ? minimum : std::max(player->injury_length + 1, minimum);
    float length = static_cast<float>(low) + static_cast<float>(std::max(0, maximum - low)) * Simulator_RandomUnit();
    const float susceptibility = std::clamp(0.14f - 0.028f * static_cast<float>(team.injury_susceptibility), -0.14f, 0.14f);
    length *= 1.0f + (0.5f * Simulator_RandomUnit() + 0.5f) * susceptibility;
    player->injury = static_cast<uint32_t>(type);
    player->injury_length = std::clamp(Simulator_Round(length), minimum, std::max(minimum, maximum));
    if (was_healthy) {
        team.available -= 1;
        if (team.available <= 8) sim->tendencies[offense].event[3] = 0;
    }
    CareerSim_ApplyInjury(sim, offense, player->roster_index);
    if (Player_IsAvailable(player->player)) Simulator_RebuildAfterLineupChange(sim, offense);
}

// ---------------------------------------------------------------------------
// Clock, energy, timeouts

bool Simulator_IsLateAndTrailing(const GAME_SIMULATOR* sim) {
    if (sim->period < 3 || sim->time_left > kSimLateMinutes) return false;
    const int offense = sim->possession;
    return Simulator_GetTeamPoints(&sim->team[offense]) < Simulator_GetTeamPoints(&sim->team[1 - offense]);
}

void Simulator_AdvanceClock(GAME_SIMULATOR* sim) {
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    const int event = SimLog_GetEventType(entry);
    const bool free_throw = event == SIM_EVENT_SHOT && SimLog_GetShotKind(entry) == SIM_SHOT_FREE_THROW;
    if (free_throw || event == SIM_EVENT_TIMEOUT || event == SIM_EVENT_SUBSTITUTION) {
        SimFinishLogEntry(sim, sim->time_left);
        return;
    }
    if (event == SIM_EVENT_END_OF_PERIOD) {
        if (sim->pending_free_throws > 0) {
            const SIM_PLAYER_REF shooter = sim->free_throw_shooter;
            const int count = sim->pending_free_throws;
            sim->pending_free_throws = 0;
            sim->free_throw_shooter = {0, -1};
            Simulator_ShootFreeThrows(sim, shooter, count);
            entry = Simulator_GetCurrentLogEntry(sim);
            *entry = SIM_LOG_ENTRY{};
            SimLog_SetEventType(entry, SIM_EVENT_END_OF_PERIOD);
        }
        sim->team[sim->possession].possession_time += sim->time_left;
        sim->last_stoppage = SIM_STOP_END_OF_PERIOD;
        sim->dead_ball = 1;
        SimFinishLogEntry(sim, 0.0f);
        return;
    }
    const int offense_before = sim->possession;
    const SIM_TEAM& offense_team = sim->team[offense_before];
    const float minutes =
        CareerSim_GetPossessionLength(sim, event, 1.0f - offense_team.slider_c, offense_team.slider_a,
                                      Simulator_IsLateAndTrailing(sim), sim->clock_scale);
    sim->time_left -= minutes;
    // A shot or turnover ends with the ball changed hands: the time belonged
    // to the team that had it.
    const int credited =
        event == SIM_EVENT_SHOT || event == SIM_EVENT_TURNOVER ? 1 - sim->possession : sim->possession;
    sim->team[credited].possession_time += minutes;
    sim->after_turnover = event == SIM_EVENT_TURNOVER ? 1 : 0;
    Simulator_UpdateEnergy(sim, minutes);
    SimFinishLogEntry(sim, std::max(0.0f, sim->time_left));
}

void Simulator_UpdateEnergy(GAME_SIMULATOR* sim, float elapsed) {
    const float c = std::min(4.0f, 12.0f / std::max(sim->period_length, 0.001f));
    const float pace = ((sim->team[0].slider_a + sim->team[1].slider_a) +
                        0.5f * (sim->team[0].slider_b + sim->team[1].slider_b)) / 3.0f;
    const int block = Simulator_GetPeriodBlock(sim);
    const bool closing_minutes = sim->period == 3 && sim->time_left <= kSimLateMinutes;
    for (SIM_TEAM& team : sim->team) {
        for (int i = 0; i < team.players; ++i) {
            SIM_PLAYER& p = team.player[i];
            const float s = static_cast<float>(p.ratings[7]);
            if (p.position == SIM_POSITION_NONE) {
                p.energy = std::min(1.0f, p.energy + ((s - 35.0f) / 65.0f * 0.03f + 0.02f) * elapsed * c);
                p.bench_minutes += elapsed;
                continue;
            }
            float drain = (0.01f * pace + std::clamp(0.055f - 0.0008f * (s - 50.0f), 0.015f, 0.055f)) * elapsed * c;
            if (closing_minutes) drain *= 0.5f;
            p.energy = std::max(0.5f, p.energy - drain);
            p.minutes_played += elapsed;
            p.minutes_by_period[block] += elapsed;
        }
    }
}

bool Simulator_CanCallTimeout(const GAME_SIMULATOR* sim, int side, bool asked_by_user) {
    const SIM_TEAM& team = sim->team[side];
    if (team.timeouts_left <= 0 || sim->time_left <= 0.0f) return false;
    if (asked_by_user) return true;
    const bool closing = sim->period >= 3 && sim->time_left <= kSimLateMinutes;
    if (closing) return true;
    if (team.last_timeout_period == sim->period && team.last_timeout_time_left - sim->time_left < 2.0f) return false;
    if (sim->period_length - sim->time_left < 2.0f) return false;
    return team.timeouts_left > 1;
}

bool Simulator_RequestTimeout(void* dialog_context, int side, bool asked_by_user) {
    GAME_SIMULATOR* sim = &g_Simulator;
    if (side < 0 || side >= SIM_SIDES || sim->time_left <= 0.0f) return false;
    SIM_TEAM& team = sim->team[side];
    if (!Simulator_CanCallTimeout(sim, side, asked_by_user)) {
        if (sim->dialogs_enabled && asked_by_user && team.timeouts_left <= 0) Dialog_ShowMessage(kSimTextNoTimeoutsLeft);
        return false;
    }
    (void)dialog_context;
    if (sim->dialogs_enabled) Dialog_ShowMessage(kSimTextTimeoutCalled);
    team.timeouts_left -= 1;
    team.timeouts_used += 1;
    team.last_timeout_period = sim->period;
    team.last_timeout_time_left = sim->time_left;
    sim->dead_ball = 1;
    sim->last_stoppage = SIM_STOP_TEAM_REBOUND_TIMEOUT_FOUL;
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    *entry = SIM_LOG_ENTRY{};
    SimLog_SetEventType(entry, SIM_EVENT_TIMEOUT);
    SimLog_SetTeamA(entry, &team);
    Simulator_AdvanceClock(sim);
    SimRecoverAll(sim, 0.5f);
    return true;
}

void Simulator_ConsiderAiTimeout(GAME_SIMULATOR* sim) {
    const int side = sim->possession;
    const SIM_TEAM& team = sim->team[side];
    if (!team.ai_timeouts || sim->game_over) return;
    const bool early_period = sim->period == 0 || sim->period == 2;
    const bool late_half_with_time = (sim->period == 1 || sim->period == 3) && sim->time_left > kSimLateMinutes;
    if (early_period || late_half_with_time) {
        for (const SIM_TEAM& any : sim->team) {
            if (any.last_timeout_period == sim->period && any.last_timeout_time_left - sim->time_left < 1.0f) return;
        }
    }
    bool wanted = false;
    if (sim->log_count >= 2) {
        const SIM_LOG_ENTRY* last = &sim->log[sim->log_count - 1];
        const int outcome = SimLog_GetOutcome(last);
        const bool scored = SimLog_GetEventType(last) == SIM_EVENT_SHOT &&
                            (outcome == SIM_OUTCOME_MADE || outcome == SIM_OUTCOME_AND_ONE);
        wanted = scored && sim->team[1 - side].scoring_run > 8;
    }
    if (!wanted) wanted = Simulator_IsLineupTired(sim, side);
    if (wanted) Simulator_RequestTimeout(sim->dialog_context, side, false);
}

bool Simulator_IsLineupTired(const GAME_SIMULATOR* sim, int side) {
    const SIM_TEAM& team = sim->team[side];
    const float length = sim->period_length;
    const int allowance = Timeouts_GetFirstAllowance(sim->timeout_setting);
    // Without an allowance or a timeout left there is nothing to spend: the
    // ratio would divide by zero, so the team simply is not "tired enough".
    if (allowance <= 0 || team.timeouts_left <= 0) return false;
    const int later_periods = std::max(0, sim->regular_periods - 1 - sim->period);
    const float remaining = std::max(0.0f, sim->time_left) + length * static_cast<float>(later_periods);
    if (4.0f * length / static_cast<float>(allowance) < remaining / static_cast<float>(team.timeouts_left)) return false;
    const int block = Simulator_GetPeriodBlock(sim);
    int tired = 0;
    int rested = 0;
    for (int i = 0; i < team.players; ++i) {
        const SIM_PLAYER& p = team.player[i];
        if (p.position != SIM_POSITION_NONE && p.energy < kSimTiredThreshold[block]) ++tired;
        if (i < SIM_LINEUP_SIZE && p.position == SIM_POSITION_NONE && p.energy > kSimRestedThreshold[block]) ++rested;
    }
    return tired > 1 || rested > 1;
}

// ---------------------------------------------------------------------------
// Who may play

bool Simulator_IsEligible(const SIM_PLAYER* player) {
    if (!player || !player->player) return false;
    const int fouls = Simulator_GetPlayerCounter(player, SIM_FOULS, SIM_PERIOD_BLOCKS);
    const int technicals = Simulator_GetPlayerCounter(player, SIM_TECHNICAL_FOULS, SIM_PERIOD_BLOCKS);
    if (fouls >= 6 || technicals >= 2) return false;
    return player->injury == 0 || AI_IsInjuryPlayable(static_cast<int>(player->injury));
}

bool Simulator_IsInFoulTrouble(const GAME_SIMULATOR* sim, int side, int index) {
    const SIM_TEAM& team = sim->team[side];
    const SIM_PLAYER& p = team.player[index];
    const int block = Simulator_GetPeriodBlock(sim);
    if (Simulator_GetPlayerCounter(&p, SIM_FOULS, SIM_PERIOD_BLOCKS) < kSimFoulTroubleLimit[block]) return false;
    const bool trailing = Simulator_GetTeamPoints(&team) < Simulator_GetTeamPoints(&sim->team[1 - side]);
    if (index < SIM_LINEUP_SIZE && sim->period >= 3 && sim->time_left < 0.5f * sim->period_length && trailing)
        return false;
    return true;
}

bool Simulator_CanPlay(const GAME_SIMULATOR* sim, int side, int index, bool check) {
    if (side < 0 || side >= SIM_SIDES || index < 0 || index >= sim->team[side].players) return false;
    const SIM_PLAYER& p = sim->team[side].player[index];
    const bool tracked_is_career = sim->career_mode && sim->tracked_player.index >= 0;
    const bool overtime_close = sim->period >= SIM_REGULAR_PERIODS && sim->time_left <= kSimLateMinutes;
    if (tracked_is_career && !overtime_close && p.bench_minutes > 0.0f && p.bench_minutes < 1.0f) return false;
    if (!Simulator_IsEligible(&p)) return false;
    if (!check) return true;
    if (Simulator_IsInFoulTrouble(sim, side, index) || p.energy < 0.6f) return false;
    const float allowance = sim->period <= 1 ? 0.5f * p.minutes_allowance : p.minutes_allowance;
    return p.minutes_played <= allowance;
}

void Simulator_ChooseLineupAtPeriodStart(GAME_SIMULATOR* sim, int side) {
    SIM_TEAM& team = sim->team[side];
    if (sim->period == 2 && team.players >= SIM_LINEUP_SIZE) {
        bool all_may_play = true;
        for (int i = 0; i < SIM_LINEUP_SIZE; ++i)
            all_may_play = all_may_play && Simulator_CanPlay(sim, side, i, team.check_fatigue_and_fouls != 0);
        if (all_may_play) {
            for (int i = 0; i < team.players; ++i) team.player[i].position = SIM_POSITION_NONE;
            int five[SIM_LINEUP_SIZE] = {0, 1, 2, 3, 4};
            Simulator_AssignPositions(sim, side, five);
            for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
                team.on_court[place] = team.five_by_position[place] = five[place];
            }
            if (sim->tracked_player.team == side && sim->tracked_player.index >= 0 &&
                sim->tracked_player.index < SIM_LINEUP_SIZE)
                sim->paused = 1;
            Simulator_RebuildAfterLineupChange(sim, side);
            return;
        }
    }
    CareerSim_CoachSubstitutions(sim, side);
}

void Simulator_EndPeriod(void* caller_data) {
    GAME_SIMULATOR* sim = &g_Simulator;
    (void)caller_data;
    if (sim->game_over) return;
    sim->time_left = 0.0f;
    SIM_LOG_ENTRY* entry = Simulator_GetCurrentLogEntry(sim);
    *entry = SIM_LOG_ENTRY{};
    SimLog_SetEventType(entry, SIM_EVENT_END_OF_PERIOD);
    Simulator_AdvanceClock(sim);
    SimRecoverAll(sim, kSimPeriodBreakRest[std::min(sim->period, 3)]);
    CareerSim_OnPeriodEnd(sim);
    sim->period += 1;
    if (sim->period < sim->regular_periods) {
        sim->time_left = sim->period_length;
        SimStartPeriodClock(sim);
    } else if (Simulator_GetTeamPoints(&sim->team[0]) == Simulator_GetTeamPoints(&sim->team[1])) {
        sim->overtimes += 1;
        sim->time_left = std::min(kSimOvertimeMinutes, sim->period_length);
        SimStartPeriodClock(sim);
    } else {
        CareerSim_EndGame(sim);
        sim->game_over = 1;
        sim->result = 1;
    }
    sim->period_ended = 1;
    sim->dead_ball = 1;
    sim->last_stoppage = SIM_STOP_END_OF_PERIOD;
    if (!sim->game_over) {
        Simulator_ChooseLineupAtPeriodStart(sim, 0);
        Simulator_ChooseLineupAtPeriodStart(sim, 1);
    }
    CareerSim_NotifyPeriodEnd(sim, sim->period, sim->game_over);
}
