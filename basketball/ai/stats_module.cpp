#include "basketball/ai/stats_module.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_snapshot_stream.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kStatsFirstWord = STATS_WORD_EVENT11;
constexpr int32_t kStatsWordCount = 27;
constexpr float kStatsOpenDistance = 137.16f;
constexpr float kStatsHighQuality = 0.7f;
constexpr int32_t kStatsInbound = 8;
constexpr int32_t kStatsLive = 10;
constexpr uint32_t kStatsShotCounted = 0x20;
constexpr uint32_t kStatsShotLong = 0x40;
constexpr uint32_t kStatsControllerUser = 0x800;

STATS_TEAM_RECORD g_stats_teams[2];
STATS_PLAYER_BLOCK g_stats_players[STATS_PLAYER_BLOCKS];
int32_t g_stats_player_count = 0;
SHOT_CONTEXT g_stats_shot{};
STATS_PLUGIN g_stats_plugins[STATS_PLUGINS] = {};
float g_stats_timer_flags[STATS_TIMER_SLOTS] = {};
float g_stats_timer_values[STATS_TIMER_SLOTS] = {};
float g_stats_clock_adjustment = 0.0f;
int32_t g_stats_slot_categories[20] = {};
AI_QBL_ACTOR* g_stats_last_shooter = nullptr;
int32_t g_stats_moved_shots = 0;

int32_t StatsCurrentRow() { return std::clamp(GameClock_GetPeriod(), 1, STATS_ROWS - 1); }

// Counting holds outside the practice set-up, where only its scrimmage
// counts.
bool StatsCounting() { return GameMode_GetSetupMode() != 4 || GameRules_GetValue(20) == 2; }

void StatsAddWord(STATS_PLAYER_BLOCK* block, int32_t word, int32_t amount) {
    if (!block || word < kStatsFirstWord || word >= kStatsFirstWord + kStatsWordCount) return;
    const int32_t index = word - kStatsFirstWord;
    block->words[0][index] = static_cast<int16_t>(block->words[0][index] + amount);
    const int32_t row = StatsCurrentRow();
    block->words[row][index] = static_cast<int16_t>(block->words[row][index] + amount);
}

STATS_PLAYER_BLOCK* StatsBlockOfPlayer(const AI_PLAYER* player) {
    for (int32_t i = 0; i < g_stats_player_count; ++i)
        if (g_stats_players[i].actor == player) return &g_stats_players[i];
    return nullptr;
}

template <class VISIT>
void StatsForPlayersInPlay(VISIT visit) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            visit(p);
    }
}

AI_CLOCK* StatsPeriodClock() {
    AI_CLOCK* period = &GameFlow_GetState()->period_clock;
    return period->parent ? period : nullptr;
}

// A counting-up clock under the period clock, paused; alone when the
// period clock is not in the clock tree.
void StatsBuildClock(AI_CLOCK* clock) {
    if (clock->parent) AiClock_Detach(clock);
    AiClock_Init(clock);
    if (AI_CLOCK* period = StatsPeriodClock()) AiClock_Attach(AI_GetGameClock(), clock, period);
    AiClock_Pause(clock);
    clock->time = 0.0;
}

void StatsReleaseClock(AI_CLOCK* clock) {
    if (clock->parent) AiClock_Detach(clock);
}

int32_t StatsSideOf(const AI_QBL_ACTOR* actor) {
    if (!actor || !actor->team) return -1;
    return actor->team == AI_GetTeam(0) ? 0 : actor->team == AI_GetTeam(1) ? 1 : -1;
}

int32_t StatsPointsOf(const STATS_PLAYER_BLOCK& block) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return block.two_point_makes * flow->shot_value + block.three_point_makes * flow->long_shot_value +
           block.free_throw_makes * flow->free_throw_value;
}

void StatsInsertTopScorer(STATS_TEAM_RECORD* record, AI_QBL_ACTOR* actor, int32_t points) {
    if (points <= record->top_points[4]) return;
    int32_t at = 4;
    while (at > 0 && points > record->top_points[at - 1]) {
        record->top_points[at] = record->top_points[at - 1];
        record->top_scorers[at] = record->top_scorers[at - 1];
        --at;
    }
    record->top_points[at] = points;
    record->top_scorers[at] = actor;
}

}  // namespace

void Stats_StartGame() {
    for (STATS_TEAM_RECORD& record : g_stats_teams) {
        StatsReleaseClock(&record.possession_clock);
        record = STATS_TEAM_RECORD{};
    }
    for (STATS_PLAYER_BLOCK& block : g_stats_players) {
        StatsReleaseClock(&block.minutes_clock);
        block = STATS_PLAYER_BLOCK{};
    }
    g_stats_player_count = 0;
    g_stats_last_shooter = nullptr;
    Stats_ResetShotContext();
    for (STATS_TEAM_RECORD& record : g_stats_teams) {
        StatsBuildClock(&record.possession_clock);
        std::fill(std::begin(record.top_points), std::end(record.top_points), -1);
        for (STATS_BEST_SLOT& slot : record.best) slot = {nullptr, -1};
    }
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (int32_t group = 0; group < 4 && team; ++group) {
            for (AI_PLAYER* p = team->player_lists[group]; p && g_stats_player_count < STATS_PLAYER_BLOCKS; p = p->next_teammate) {
                STATS_PLAYER_BLOCK& block = g_stats_players[g_stats_player_count++];
                block.actor = p;
                StatsBuildClock(&block.minutes_clock);
            }
        }
    }
    StatsForPlayersInPlay([](AI_PLAYER* p) {
        if (STATS_PLAYER_BLOCK* block = StatsBlockOfPlayer(p)) {
            block->starting_slot = p->position_slot;
            std::fill(std::begin(block->game_flags), std::end(block->game_flags), 1);
            block->counted_for_periods = 1;
            if (block->minutes_clock.parent) AiClock_Resume(&block->minutes_clock);
        }
    });
    std::fill(std::begin(g_stats_timer_flags), std::end(g_stats_timer_flags), 0.0f);
    std::fill(std::begin(g_stats_timer_values), std::end(g_stats_timer_values), 0.0f);
    g_stats_clock_adjustment = 0.0f;
}

void Stats_EndGame() {
    for (const STATS_PLUGIN& plugin : g_stats_plugins)
        if (plugin.end) plugin.end();
    for (STATS_TEAM_RECORD& record : g_stats_teams) StatsReleaseClock(&record.possession_clock);
    for (STATS_PLAYER_BLOCK& block : g_stats_players) StatsReleaseClock(&block.minutes_clock);
    g_stats_player_count = 0;
    g_stats_last_shooter = nullptr;
    Stats_ResetShotContext();
}

void Stats_UpdateFrame(float step) {
    Stats_UpdateShotContext(step);
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (AiClock_IsRunning(&flow->period_clock)) {
        for (int32_t i = 0; i < STATS_TIMER_SLOTS; ++i)
            g_stats_timer_values[i] = g_stats_timer_flags[i] != 0.0f ? g_stats_timer_values[i] + step : 0.0f;
    }
    const int32_t row = StatsCurrentRow();
    StatsForPlayersInPlay([row](AI_PLAYER* p) {
        STATS_PLAYER_BLOCK* block = StatsBlockOfPlayer(p);
        if (!block) return;
        if (block->minutes_clock.parent) block->seconds_played = block->minutes_clock.time;
        double earlier = 0.0;
        for (int32_t r = 1; r < row; ++r) earlier += block->seconds_rows[r];
        block->seconds_rows[row] = static_cast<float>(block->seconds_played - earlier);
    });
}

void Stats_Clear() {
    for (const STATS_PLUGIN& plugin : g_stats_plugins)
        if (plugin.clear) plugin.clear(0);
    Stats_ResetShotContext();
    std::fill(std::begin(g_stats_timer_flags), std::end(g_stats_timer_flags), 0.0f);
    std::fill(std::begin(g_stats_timer_values), std::end(g_stats_timer_values), 0.0f);
}

void Stats_ResetShotContext() {
    g_stats_shot = SHOT_CONTEXT{};
    g_stats_shot.shooter_user = -1;
}

void Stats_UpdateShotContext(float step) {
    for (const STATS_PLUGIN& plugin : g_stats_plugins)
        if (plugin.update) plugin.update(step, 0);
    if (g_stats_clock_adjustment < 0.0f) {
        // The period clock ran below zero: nobody played that time.
        const double lost = -g_stats_clock_adjustment;
        StatsForPlayersInPlay([lost](AI_PLAYER* p) {
            if (STATS_PLAYER_BLOCK* block = StatsBlockOfPlayer(p)) block->seconds_played -= lost;
        });
        g_stats_clock_adjustment = 0.0f;
    }
    const int32_t state = GameType_GetGameState();
    if (state == kStatsInbound) {
        g_stats_shot.live_stretch = 0;
    } else if (state == kStatsLive && g_stats_shot.live_stretch) {
        g_stats_shot.stretch_time += step;
        g_stats_shot.unchanged_time += step;
        if (g_stats_shot.unchanged_time > 2.5f || g_stats_shot.stretch_time > 8.0f) g_stats_shot.live_stretch = 0;
    }
}

void Stats_CaptureShotContext(AI_QBL_ACTOR* shooter, uint32_t shot_flags, float quality) {
    SHOT_CONTEXT& shot = g_stats_shot;
    shot.previous_marker = shot.marker;
    shot.active = shot.live_stretch;
    shot.shooter = shooter;
    shot.in_paint = shooter && Court_IsPointInOffensePaint(shooter->position, 0.0f) ? 1 : 0;
    const AI_PLAYER* nearest = shooter ? AI_GetNearestOpponent(shooter, nullptr) : nullptr;
    const bool open = !nearest || std::hypot(nearest->position.x - shooter->position.x,
                                             nearest->position.z - shooter->position.z) > kStatsOpenDistance;
    shot.open_shot = quality <= 0.0f && open ? 1 : 0;
    shot.high_quality = quality >= kStatsHighQuality ? 1 : 0;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    const float period = GameClock_GetPeriodTimeLeft();
    shot.possession_time_left =
        GameType_GetRuleFlag(0) ? std::min(static_cast<float>(flow->shot_clock.time), period) : period;
    shot.shot_value = flow->free_throw_flag ? flow->free_throw_value
                      : (shot_flags & kStatsShotLong) ? flow->long_shot_value
                                                      : flow->shot_value;
}

float Stats_OnShotReleased(AI_QBL_ACTOR* shooter, uint32_t shot_flags, float quality) {
    if (!(shot_flags & kStatsShotCounted)) return 0.0f;
    Stats_CaptureShotContext(shooter, shot_flags, quality);
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (!(flow->free_throw_flag && g_stats_shot.stretch_shots == 0)) ++g_stats_shot.stretch_shots;
    if (const AI_CLOCK* clock = AI_GetGameClock()) g_stats_shot.shot_time = static_cast<float>(clock->time);
    const bool user = shooter && shooter->controller && (shooter->controller->aiOverride & kStatsControllerUser);
    g_stats_shot.player_controlled = user ? 1 : 0;
    return user ? g_stats_shot.possession_time_left : 0.0f;
}

void Stats_UpdatePlusMinus(int32_t scoring_side, int32_t points) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        const int32_t amount = side == scoring_side ? points : -points;
        for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
            StatsAddWord(StatsBlockOfPlayer(p), STATS_WORD_PLUS_MINUS, amount);
    }
}

int32_t Stats_CountShotStart(AI_PLAYER* player) {
    g_stats_last_shooter = player;
    if (GameType_GetGameState() == kStatsLive && StatsCounting())
        StatsAddWord(StatsBlockOfPlayer(player), STATS_WORD_SHOT_START, 1);
    return 0;
}

void Stats_CountEvent276(AI_PLAYER* player) {
    if (!StatsCounting()) return;
    StatsAddWord(StatsBlockOfPlayer(player), STATS_WORD_EVENT276, 1);
    if (g_stats_last_shooter && player && g_stats_last_shooter->team != player->team) g_stats_last_shooter = nullptr;
}

void Stats_CountEvent290(AI_PLAYER* player) {
    if (StatsCounting()) StatsAddWord(StatsBlockOfPlayer(player), STATS_WORD_EVENT290, 1);
}

void Stats_CountEvent291(AI_PLAYER* player) {
    if (StatsCounting()) StatsAddWord(StatsBlockOfPlayer(player), STATS_WORD_EVENT291, 1);
}

void Stats_CountEvent11(AI_PLAYER* player) {
    g_stats_moved_shots = g_stats_shot.stretch_shots;
    g_stats_shot.stretch_shots = 0;
    StatsAddWord(StatsBlockOfPlayer(player), STATS_WORD_EVENT11, 1);
}

void Stats_UncountEvent11(AI_PLAYER* player) {
    g_stats_shot.stretch_shots = g_stats_moved_shots;
    STATS_PLAYER_BLOCK* block = StatsBlockOfPlayer(player);
    if (block && Stats_GetWord(block, 0, STATS_WORD_EVENT11) > 0) StatsAddWord(block, STATS_WORD_EVENT11, -1);
}

void Stats_SetShooterUser(AI_QBL_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    // Profiles are not bound to controller slots yet: a slot answers 1.
    g_stats_shot.shooter_user = controller && controller->slot >= 0 ? 1 : -1;
}

void Stats_AggregateTeam(bool home) {
    const int32_t side = home ? 0 : 1;
    STATS_TEAM_RECORD& record = g_stats_teams[side];
    for (STATS_BEST_SLOT& slot : record.best) slot = {nullptr, -1};
    std::fill(std::begin(record.top_scorers), std::end(record.top_scorers), nullptr);
    std::fill(std::begin(record.top_points), std::end(record.top_points), -1);
    std::fill(std::begin(record.period_points), std::end(record.period_points), 0);
    record.score = 0;
    for (int32_t i = 0; i < g_stats_player_count; ++i) {
        const STATS_PLAYER_BLOCK& block = g_stats_players[i];
        if (StatsSideOf(block.actor) != side) continue;
        const int32_t points = StatsPointsOf(block);
        record.score += points;
        StatsInsertTopScorer(&record, block.actor, points);
        if (block.counted_for_periods)
            for (int32_t r = 0; r < 6; ++r) record.period_points[r] += block.period_points[r];
    }
    record.score = std::max(0, record.score + record.score_adjustment);
}

void Stats_AggregateBothTeams() {
    Stats_AggregateTeam(true);
    Stats_AggregateTeam(false);
}

void Stats_WriteSnapshot(AI_SNAPSHOT_STREAM* stream) {
    if (!stream) return;
    for (STATS_TEAM_RECORD& record : g_stats_teams) {
        stream->Value(&record.score);
        stream->Value(&record.counters);
        stream->Value(&record.period_points);
        stream->Value(&record.top_points);
        stream->Value(&record.score_adjustment);
        stream->Value(&record.possession_clock.time);
    }
    stream->Value(&g_stats_timer_flags);
    stream->Value(&g_stats_timer_values);
    stream->Value(&g_stats_clock_adjustment);
}

int32_t Stats_GetPositionCode(int32_t position, int32_t type) {
    static constexpr int32_t kOrder[9] = {9, 8, 2, 3, 6, 7, 1, 4, 5};
    if (position < 0 || position > 4 || type < 0 || type > 8) return 0;
    return 9 * position + kOrder[type];
}

void Stats_FillPositionTable() {
    StatsForPlayersInPlay([](AI_PLAYER* p) {
        const int32_t side = StatsSideOf(p);
        int32_t slot = -1;
        if (p->controller && p->controller->slot >= 0 && p->controller->slot < 10) {
            slot = p->controller->slot;
        } else if (side >= 0) {
            slot = 10 + std::clamp(p->position_slot - 1, 0, 4) + 5 * side;
        }
        if (slot < 0 || slot >= 20 || !p->roster_record) return;
        const int32_t r = static_cast<int32_t>((p->roster_record->PositionWord >> 11) & 7u);
        const int32_t c = static_cast<int32_t>((p->roster_record->TypeWord >> 5) & 31u);
        g_stats_slot_categories[slot] = Stats_GetPositionCode(r, c);
    });
}

STATS_PLAYER_BLOCK* Stats_GetBoxScoreBlock(const AI_QBL_ACTOR* actor) {
    if (!actor) return nullptr;
    AI_PLAYER* player = const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer();
    return player ? StatsBlockOfPlayer(player) : nullptr;
}

STATS_TEAM_RECORD* Stats_GetTeamRecord(int32_t side) { return side == 0 || side == 1 ? &g_stats_teams[side] : nullptr; }
const SHOT_CONTEXT* Stats_GetShotContext() { return &g_stats_shot; }

void Stats_SetShooterUser(int32_t user) { g_stats_shot.shooter_user = user; }

int32_t Stats_GetWord(const STATS_PLAYER_BLOCK* block, int32_t row, int32_t word) {
    if (!block || row < 0 || row >= STATS_ROWS || word < kStatsFirstWord || word >= kStatsFirstWord + kStatsWordCount) return 0;
    return block->words[row][word - kStatsFirstWord];
}

void Stats_SetClockAdjustment(float seconds) { g_stats_clock_adjustment = seconds; }
float Stats_GetClockAdjustment() { return g_stats_clock_adjustment; }

void Stats_RegisterPlugin(int32_t index, const STATS_PLUGIN& plugin) {
    if (index >= 0 && index < STATS_PLUGINS) g_stats_plugins[index] = plugin;
}

void Stats_SetValueTimerFlag(int32_t index, bool on) {
    if (index >= 0 && index < STATS_TIMER_SLOTS) g_stats_timer_flags[index] = on ? 1.0f : 0.0f;
}

float Stats_GetValueTimer(int32_t index) {
    return index >= 0 && index < STATS_TIMER_SLOTS ? g_stats_timer_values[index] : 0.0f;
}

int32_t Stats_GetSlotCategory(int32_t slot) { return slot >= 0 && slot < 20 ? g_stats_slot_categories[slot] : 0; }
