#include "basketball/ai/mood.h"

#include <algorithm>
#include <cfloat>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_calltrace.h"
#include "qbl/roster/badges.h"

namespace {

struct MOOD_AMOUNTS {
    float self[3];
    float mates[3];
};
constexpr MOOD_AMOUNTS kEvents[MOOD_EVENT_TYPES] = {
    {{2.5f, 0, 0}, {1.5f, 0, 0}},     {{0, 10, 0}, {0, 7, 0}},          {{3, 0, 0}, {2, 0, 0}},
    {{7.5f, 0, 0}, {5.5f, 0, 0}},     {{5, 0, 0}, {3.5f, 0, 0}},        {{6, 0, 0}, {4.5f, 0, 0}},
    {{0, 1.5f, 5}, {0, 0, 0}},        {{7.5f, 0, 0}, {5.5f, 0, 0}},     {{0, 2, 7}, {0, 0, 0}},
    {{3.5f, 0, 0}, {2.5f, 0, 0}},     {{0, 8.5f, 15}, {0, 8, 12}},      {{0, 2.5f, 7}, {0, 1, 0}},
    {{0, 13.5f, 0}, {0, 7.5f, 0}},    {{0, 7.5f, 3}, {0, 5, 0}},        {{0, 7.5f, 3}, {0, 5, 0}},
    {{0, 10, 12.5f}, {0, 1, 9.5f}},   {{0, 17.5f, 25}, {0, 0, 15}},     {{0, 15, 0}, {0, 0, 0}},
    {{3, 0, 0}, {2, 0, 0}},           {{5, 0, 0}, {4, 0, 0}},           {{0, 2.5f, 9}, {0, 0, 4.5f}},
    {{0, 12.5f, 19}, {0, 0, 7.5f}},   {{0, 5, 17}, {0, 0, 10}},         {{3.5f, 0, 0}, {2.5f, 0, 0}},
    {{2.5f, 0, 0}, {2, 0, 0}},        {{0, 1.5f, 0}, {0, 0, 0}},
};
constexpr int32_t kEscalation = 17;
constexpr int32_t kLostLead = 1;
constexpr int32_t kDenied = 8;

constexpr float kLevelFactors[5] = {1.0f, 1.25f, 1.3f, 1.5f, 3.0f};
constexpr MATH_POINT kMarginCurve[7] = {{-15, 0.75f}, {-11, 0.8f}, {-7, 0.9f}, {0, 1.0f},
                                        {7, 1.2f},    {11, 1.25f}, {15, 1.3f}};
constexpr MATH_POINT kLeadingCurve[4] = {{0.1f, 1.25f}, {0.2f, 1.1f}, {0.5f, 1.05f}, {1.0f, 1.0f}};
constexpr MATH_POINT kTrailingCurve[4] = {{0.1f, 0.75f}, {0.2f, 0.85f}, {0.5f, 0.95f}, {1.0f, 1.0f}};
constexpr MATH_POINT kRunCurve[7] = {{0, 0.5f}, {0.2f, 0.6f}, {0.3f, 0.75f}, {0.5f, 1.0f},
                                     {0.7f, 1.25f}, {0.8f, 1.4f}, {1.0f, 1.5f}};
constexpr int32_t kRunPoints = 10;

struct BADGE_SCALES {
    int32_t badge;
    float a, b, c;
};
constexpr BADGE_SCALES kBadgeScales[] = {
    {17, 1, 2, 2}, {18, 1, 0.5f, 0.5f}, {19, 0.5f, 1, 1}, {20, 2, 1, 1}, {25, 1.5f, 1.5f, 1.5f}, {27, 0.5f, 1, 1},
};

struct TEAM_MOMENTUM {
    float team_factor[2];
    MOOD_SCORE_NODE nodes[MOOD_HISTORY_NODES];
    MOOD_SCORE_NODE* oldest;
    MOOD_SCORE_NODE* newest;
};
TEAM_MOMENTUM g_momentum{};
int32_t g_momentum_level = 0;

void ResetMomentum() {
    g_momentum.team_factor[0] = g_momentum.team_factor[1] = 1.0f;
    for (int32_t k = 0; k < MOOD_HISTORY_NODES; ++k) {
        MOOD_SCORE_NODE& node = g_momentum.nodes[k];
        node.points = 0;
        node.side = 2;
        node.next = &g_momentum.nodes[(k + 1) % MOOD_HISTORY_NODES];
        node.previous = &g_momentum.nodes[(k + MOOD_HISTORY_NODES - 1) % MOOD_HISTORY_NODES];
    }
    g_momentum.oldest = g_momentum.newest = &g_momentum.nodes[0];
}

int32_t SideOf(const AI_PLAYER* player) {
    return player && player->team && player->team == AI_GetTeam(1) ? 1 : 0;
}

float FactorOf(const AI_PLAYER* player) { return g_momentum.team_factor[SideOf(player)]; }

void AddAmount(AI_PLAYER* player, int32_t column, float x, const AI_PLAYER* other) {
    if (x == 0.0f) return;
    PLAYER_MOOD& mood = player->mood;
    const float f = FactorOf(player);
    if (column == 0) {
        mood.mood_a += mood.scale_a * x * f;
    } else if (column == 1) {
        mood.mood_b += mood.scale_b * x / f;
    } else if (other && other->mood.team_index >= 0 && other->mood.team_index < MOOD_FEELING_COUNT) {
        mood.feeling[other->mood.team_index] += mood.scale_c * x / f;
    }
}

template <class F>
void ForEachInList(AI_TEAM* team, int32_t group, F&& visit) {
    if (!team) return;
    for (AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate) visit(player);
}

template <class F>
void ForEachTeamPlayer(AI_TEAM* team, F&& visit) {
    ForEachInList(team, AI_PLAYER_GROUP_COURT_ACTIVE, visit);
    ForEachInList(team, AI_PLAYER_GROUP_BENCH_ACTIVE, visit);
}

// The fraction of regulation still to play (0 in overtime).
float RegulationLeft() {
    const float length = GameClock_GetPeriodLength();
    if (length <= 0.0f) return 0.0f;
    const float left = static_cast<float>(4 - GameClock_GetPeriod()) * length + GameClock_GetPeriodTimeLeft();
    return std::clamp(left / (4.0f * length), 0.0f, 1.0f);
}

float RunFactor(int32_t side) {
    int32_t all = 0;
    int32_t own = 0;
    for (MOOD_SCORE_NODE* node = g_momentum.newest; node != g_momentum.oldest && node->points > 0;
         node = node->previous) {
        all += node->points;
        if (node->side == side) own += node->points;
        if (all >= kRunPoints) break;
    }
    const float share = all > 0 ? static_cast<float>(own) / static_cast<float>(all) : 0.5f;
    const float curve = Math_LookupPiecewiseLinear(share, kRunCurve, 7);
    // Short runs say little: pull them toward 1.
    if (all < kRunPoints) return 1.0f - static_cast<float>(kRunPoints) * 0.1f * (1.0f - curve);
    return curve;
}

float TeamFactor(int32_t side) {
    const int32_t margin = GameStats_GetScoreMargin(side);
    const float level = kLevelFactors[std::clamp(g_momentum_level, 0, 4)];
    const float margin_factor = Math_LookupPiecewiseLinear(static_cast<float>(margin), kMarginCurve, 7);
    float lead = 1.0f;
    if (margin != 0) lead = Math_LookupPiecewiseLinear(RegulationLeft(), margin > 0 ? kLeadingCurve : kTrailingCurve, 4);
    return level * margin_factor * lead * RunFactor(side);
}

void Decay(float& value, float scale, float factor, float dt) { value += scale * (-value * 0.05f * dt / 60.0f) * factor; }

}  // namespace

void Mood_Init() {
    ResetMomentum();
    for (int32_t side = 0; side < 2; ++side) {
        int32_t next_index = 0;
        ForEachTeamPlayer(AI_GetTeam(side), [&next_index](AI_PLAYER* player) {
            player->mood = PLAYER_MOOD{};
            player->mood.team_index = next_index++;
            player->mood.scale_a = player->mood.scale_b = player->mood.scale_c = 1.0f;
            player->mood.state_ten_time = FLT_MAX;
            Mood_UpdatePlayerScales(player);
        });
    }
}

void Mood_UpdatePlayerScales(AI_PLAYER* player) {
    if (!player->roster_record) return;
    PLAYER_MOOD& mood = player->mood;
    mood.scale_a = mood.scale_b = mood.scale_c = 1.0f;
    for (const BADGE_SCALES& badge : kBadgeScales) {
        if (!Player_HasBadge(player->roster_record, badge.badge)) continue;
        mood.scale_a *= badge.a;
        mood.scale_b *= badge.b;
        mood.scale_c *= badge.c;
    }
}

void Mood_ApplyEvent(AI_PLAYER* player, int32_t type, AI_PLAYER* other) {
    if (!player || type < 0 || type >= MOOD_EVENT_TYPES) return;
    const MOOD_AMOUNTS& amounts = kEvents[type];
    for (int32_t column = 0; column < 3; ++column) AddAmount(player, column, amounts.self[column], other);
    // A souring event soon after play started escalates once.
    const bool escalate = amounts.self[1] != 0.0f && type != kEscalation && player->mood.state_ten_time < 60.0f;
    if (escalate) {
        player->mood.state_ten_time = FLT_MAX;
        Mood_ApplyEvent(player, kEscalation, nullptr);
    }
    ForEachInList(player->team, AI_PLAYER_GROUP_COURT_ACTIVE, [&](AI_PLAYER* mate) {
        if (mate == player) return;
        for (int32_t column = 0; column < 3; ++column) AddAmount(mate, column, amounts.mates[column], other);
    });
    if (amounts.mates[0] != 0.0f) {
        ForEachInList(player->team, AI_PLAYER_GROUP_BENCH_ACTIVE, [&](AI_PLAYER* mate) {
            mate->mood.mood_a += mate->mood.scale_a * amounts.mates[0] * FactorOf(mate);
        });
    }
    if (escalate) player->mood.state_ten_time = 0.0f;
}

void Mood_Update(float dt) {
    // The frame's call trace keeps the order of the world's update steps.
    AiTrace_Record("Mood_Update", dt);
    for (int32_t side = 0; side < 2; ++side) g_momentum.team_factor[side] = TeamFactor(side);
    const bool state_ten = GameType_GetGameState() == 10;
    for (int32_t side = 0; side < 2; ++side) {
        ForEachTeamPlayer(AI_GetTeam(side), [&](AI_PLAYER* player) {
            PLAYER_MOOD& mood = player->mood;
            if (AI_GetActorBall(player)) mood.had_ball = 1;
            const float f = FactorOf(player);
            Decay(mood.mood_a, mood.scale_a, f, dt);
            Decay(mood.mood_b, mood.scale_b, 1.0f / f, dt);
            for (float& feeling : mood.feeling) Decay(feeling, mood.scale_c, 1.0f / f, dt);
            if (state_ten) mood.state_ten_time += dt;
        });
    }
}

float Mood_GetValue(const AI_PLAYER* player, int32_t kind, const AI_PLAYER* other) {
    if (!player) return 0.0f;
    if (kind == 0) return player->mood.mood_a;
    if (kind == 1) return player->mood.mood_b;
    if (kind != 2 || !other) return 0.0f;
    const int32_t index = other->mood.team_index;
    return index >= 0 && index < MOOD_FEELING_COUNT ? player->mood.feeling[index] : 0.0f;
}

void Mood_RecordScore(int32_t points, AI_PLAYER* scorer) {
    if (!scorer) return;
    const int32_t side = SideOf(scorer);
    MOOD_SCORE_NODE* node = g_momentum.newest->next;
    if (node == g_momentum.oldest) g_momentum.oldest = g_momentum.oldest->next;
    node->points = points;
    node->side = side;
    g_momentum.newest = node;
    if (points == 0 || GameClock_GetPeriod() < 4) return;
    // The score margins already count this score.
    const int32_t after = GameStats_GetScoreMargin(1 - side);
    const int32_t before = after + points;
    if (after <= 0 && before >= 0) {
        ForEachInList(AI_GetTeam(1 - side), AI_PLAYER_GROUP_COURT_ACTIVE,
                      [](AI_PLAYER* player) { Mood_ApplyEvent(player, kLostLead, nullptr); });
    }
}

void Mood_CheckDenials(int32_t first_team, int32_t second_team) {
    ForEachInList(AI_GetTeam(second_team), AI_PLAYER_GROUP_COURT_ACTIVE, [](AI_PLAYER* player) {
        PLAYER_MOOD& mood = player->mood;
        if (mood.had_ball || mood.denied_time <= 3.0f || !mood.denier) return;
        Mood_ApplyEvent(player, kDenied, mood.denier);
        mood.denied_time = 0.0f;
        mood.had_ball = 0;
        mood.denier = nullptr;
    });
    ForEachInList(AI_GetTeam(first_team), AI_PLAYER_GROUP_COURT_ACTIVE, [](AI_PLAYER* player) {
        player->mood.denied_time = 0.0f;
        player->mood.had_ball = 0;
        player->mood.denier = nullptr;
    });
}

void Mood_OnGameEvent(int32_t event, uint32_t flags, AI_PLAYER* actor) {
    if (event == 18) {
        Mood_ApplyEvent(actor, 2, nullptr);
    } else if (event == 41) {
        if (flags & 0x2000u) Mood_ApplyEvent(actor, 24, nullptr);
        if (flags & 0x20u) Mood_ApplyEvent(actor, 0, nullptr);
    } else if (event == 71 || event == 72) {
        Mood_ApplyEvent(actor, 7, nullptr);
    }
}

float Mood_GetTeamFactor(int32_t side) { return side == 0 || side == 1 ? g_momentum.team_factor[side] : 1.0f; }
int32_t GameSetup_GetMomentumLevel() { return g_momentum_level; }
void GameSetup_SetMomentumLevel(int32_t level) { g_momentum_level = level; }
