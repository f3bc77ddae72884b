#include "basketball/ai/ai_player.h"

#include <algorithm>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/rangemap.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "common/history/history_hooks.h"
#include "qbl/gamemodes/sidesettings.h"

namespace {

AI_ACTOR_LINK g_player_groups[AI_LIST_COUNT] = {
    {&g_player_groups[0], &g_player_groups[0], nullptr},
    {&g_player_groups[1], &g_player_groups[1], nullptr},
    {&g_player_groups[2], &g_player_groups[2], nullptr},
    {&g_player_groups[3], &g_player_groups[3], nullptr},
};
AI_ACTOR_LINK g_official_groups[AI_LIST_COUNT] = {
    {&g_official_groups[0], &g_official_groups[0], nullptr},
    {&g_official_groups[1], &g_official_groups[1], nullptr},
    {&g_official_groups[2], &g_official_groups[2], nullptr},
    {&g_official_groups[3], &g_official_groups[3], nullptr},
};

int32_t g_new_player_kind = AI_KIND_COURT_PLAYER;

// Group by request (activate, deactivate, 2, 3) and kind.
int32_t GroupFor(int32_t request, int32_t kind) {
    static const int32_t kTable[4][3] = {{0, 0, 2}, {1, 1, 3}, {1, 0, 2}, {1, 1, 3}};
    if (request < 0 || request > 3) return 1;
    if (kind == AI_KIND_COURT_PLAYER || kind == AI_KIND_BENCH_PLAYER) return kTable[request][kind];
    return kTable[request][0] == 0 ? 0 : 1;
}

// Entries of the fatigue tuning this code reads; the rest are read by the
// fatigue update and stay 0 until it exists.
struct FATIGUE_TUNING {
    float values[88];
};

FATIGUE_TUNING MakeTuning(bool career) {
    FATIGUE_TUNING t{};
    t.values[0] = 100.0f;
    t.values[18] = -0.37f;
    t.values[19] = -0.2f;
    const float default_23[6] = {0.4f, 0.85f, 0.99f, 1.65f, 0.7f, 0.59f};
    const float career_23[6] = {0.25f, 0.75f, 0.99f, 1.0f, 0.5f, 0.35f};
    for (int i = 0; i < 6; ++i) t.values[23 + i] = career ? career_23[i] : default_23[i];
    const float recovery[12] = {15, 3, 0, 30, 6, 0, 6, 2, 0, 4, 1, 0};
    for (int i = 0; i < 12; ++i) t.values[29 + i] = recovery[i];
    t.values[41] = 67.0f;
    const float rate_map[6] = {0.0f, 0.5f, 1.0f, 5.0f, 1.0f, 0.2f};
    for (int i = 0; i < 6; ++i) t.values[46 + i] = rate_map[i];
    t.values[81] = career ? 0.7f : 0.75f;
    t.values[82] = career ? 0.6f : 0.65f;
    t.values[83] = career ? 0.55f : 0.59f;
    t.values[84] = 0.25f;
    return t;
}

const FATIGUE_TUNING kDefaultTuning = MakeTuning(false);

// Penalties per rating attribute 0..57: full, at the very-tired and at the
// tired threshold.
constexpr float kFullPenalty[58] = {
    -0.35f, -0.35f, -0.5f, -0.5f, -0.5f, -0.35f, -0.35f, -0.35f, -0.35f, -0.35f, -0.35f, -0.35f, -0.4f, -0.4f, -0.4f,
    -0.4f,  -0.6f,  -0.6f, -0.6f, -0.5f, 0.0f,   -0.4f,  -0.4f,  -0.4f,  0.0f,   -0.8f,  -0.8f,  -0.8f, -0.5f, -0.35f,
    -0.35f, -0.75f, -0.5f, -0.7f, -0.4f, 0.0f,   -0.4f,  -0.2f,  -0.2f,  0.0f,   0.0f,   0.0f,   -0.4f, -0.4f, -0.4f,
    -0.4f,  -0.4f,  -0.4f, -0.4f, -0.4f, -0.4f,  -0.4f,  -0.4f,  -0.4f,  -0.4f,  -0.4f,  -0.4f,  0.0f};
constexpr float kVeryTiredPenalty[58] = {-0.16f, -0.16f, -0.25f, -0.25f, -0.25f, -0.16f, -0.16f, -0.16f, -0.16f, -0.16f,
                                         -0.16f, -0.16f, -0.15f, -0.2f,  -0.2f,  -0.2f,  -0.3f,  -0.3f,  -0.3f,  -0.25f,
                                         0.0f,   -0.3f,  -0.3f,  -0.3f,  0.0f,   -0.5f,  -0.5f,  -0.5f,  -0.25f, -0.16f,
                                         -0.16f, -0.25f, -0.25f, -0.25f, -0.25f, 0.0f,   -0.2f,  -0.1f,  -0.1f,  0.0f,
                                         0.0f,   0.0f,   -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,
                                         -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  -0.2f,  0.0f};
constexpr float kTiredPenalty[58] = {-0.08f, -0.08f, -0.1f,  -0.1f,  -0.15f, -0.08f, -0.08f, -0.08f, -0.08f, -0.08f,
                                     -0.08f, -0.08f, -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.2f,  -0.2f,  -0.2f,  -0.17f,
                                     0.0f,   -0.2f,  -0.2f,  -0.2f,  0.0f,   -0.2f,  -0.2f,  -0.2f,  -0.1f,  -0.08f,
                                     -0.08f, -0.17f, -0.17f, -0.15f, -0.15f, 0.0f,   -0.1f,  0.0f,   -0.05f, 0.0f,
                                     0.0f,   0.0f,   -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,
                                     -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  -0.1f,  0.0f};

// From value a at energy ea to value b at energy eb, held between the two.
float Blend(float a, float ea, float b, float eb, float energy) {
    const float value = a + (b - a) * (energy - ea) / (eb - ea);
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

AI_PLAYER::AI_PLAYER(AI_WORLD_FULL* owning_world) : AI_QBL_ACTOR(g_new_player_kind, g_player_groups, owning_world) {
    for (float& value : attribute_cache) value = -1.0f;
    for (float& value : base_attribute_cache) value = -1.0f;
    JoinGroup(0);
}

AI_PLAYER::~AI_PLAYER() { LeaveGroup(); }

void AI_PLAYER::JoinGroup(int32_t request) {
    // Joining a group follows every move between the court and the bench,
    // so the interface follows the player too.
    AI_InitMotionInterface(this);
    if (kind == 0) return;
    const int32_t group = GroupFor(request, kind);
    AI_QBL_ACTOR::JoinGroup(group);
    if (team) {
        AiTeam_AppendPlayer(team, group, this);
        in_team_list = 1;
    }
}

void AI_PLAYER::LeaveGroup() {
    AI_QBL_ACTOR::LeaveGroup();
    if (team && in_team_list) AI_UnlinkPlayerFromSlotList(team, group_index, this);
    in_team_list = 0;
}

void AI_PLAYER::SetTeam(AI_TEAM* new_team) {
    if (new_team == team) return;
    if (team && in_team_list) AI_UnlinkPlayerFromSlotList(team, group_index, this);
    in_team_list = 0;
    team = new_team;
    if (team) {
        AiTeam_AppendPlayer(team, group_index, this);
        in_team_list = 1;
    }
}

float AI_PLAYER::AddEnergy(float delta) {
    const float* tuning = AI_GetFatigueTuning(this);
    if (delta < 0.0f && energy < tuning[41] / tuning[0]) delta *= 0.5f;
    energy = std::clamp(energy + delta, 0.0f, 1.0f);
    lowest_energy = std::min(lowest_energy, energy);
    return energy;
}

float AI_PLAYER::ChangeEnergy(float step) {
    const float* t = AI_GetFatigueTuning(this);
    const int32_t side = team && team->coaching_record && (team->coaching_record[0] & 1u) ? 1 : 0;
    const RANGE_MAP2 rate{t[46], t[49], t[47], t[50], t[48], t[51]};
    return AddEnergy(RangeMap2_Evaluate(rate, TuneData_GetSideSlider(side)) * step);
}

AI_OFFICIAL::AI_OFFICIAL(AI_WORLD_FULL* owning_world)
    : AI_QBL_ACTOR(AI_KIND_OFFICIAL, g_official_groups, owning_world) {
    JoinGroup(0);
}

void AI_SetNewPlayerKind(int32_t kind) { g_new_player_kind = kind; }
AI_ACTOR_LINK* AI_GetPlayerGroups() { return g_player_groups; }
AI_ACTOR_LINK* AI_GetOfficialGroups() { return g_official_groups; }
int32_t AI_GetPlayerGroupFor(int32_t request, int32_t kind) { return GroupFor(request, kind); }

AI_PLAYER* AI_GetFirstActorOfList(int32_t group) {
    if (group < 0 || group >= AI_LIST_COUNT) return nullptr;
    AI_QBL_ACTOR* actor = g_player_groups[group].next->actor;
    return actor ? actor->AsPlayer() : nullptr;
}

AI_OFFICIAL* AI_GetFirstActorOfGroup(int32_t group) {
    if (group < 0 || group >= AI_LIST_COUNT) return nullptr;
    AI_QBL_ACTOR* actor = g_official_groups[group].next->actor;
    return actor ? actor->AsOfficial() : nullptr;
}

AI_OFFICIAL* AI_GetFirstOfficialWithRole(int32_t role) {
    for (AI_QBL_ACTOR* actor = g_official_groups[0].next->actor; actor; actor = AI_NextInGroup(actor)) {
        AI_OFFICIAL* official = actor->AsOfficial();
        if (official && official->role == role) return official;
    }
    return nullptr;
}

AI_OFFICIAL* AI_GetLeadOfficial() { return AI_GetFirstOfficialWithRole(1); }

void AI_SetOfficialsActive(int32_t active) {
    const int32_t from = active ? 1 : 0;
    AI_QBL_ACTOR* official = g_official_groups[from].next->actor;
    while (official) {
        // Take the next member and the end test before the move rewrites the links.
        AI_ACTOR_LINK* next_link = official->group_link.next;
        const bool last = next_link == official->GetGroupSentinel();
        if (active) {
            AI_ReactivateActor(official);
        } else {
            AI_DeactivateActor(official);
        }
        official = last ? nullptr : next_link->actor;
    }
}

const float* AI_GetFatigueTuning(const AI_PLAYER* player) {
    (void)player;
    return kDefaultTuning.values;
}

float AI_GetFatiguePenalty(AI_PLAYER* player, int32_t attribute, float energy, float rating) {
    if (!GameType_GetRuleFlag(4) || attribute < 0 || attribute >= 58) return 0.0f;
    const float* t = AI_GetFatigueTuning(player);
    const float full = kFullPenalty[attribute];
    const float very_tired = kVeryTiredPenalty[attribute];
    const float tired = kTiredPenalty[attribute];
    float fraction = 0.0f;
    if (energy < t[84]) {
        fraction = full;
    } else if (energy < t[83]) {
        fraction = Blend(full, t[84], very_tired, t[83], energy);
    } else if (energy < t[82]) {
        fraction = Blend(very_tired, t[83], tired, t[82], energy);
    } else if (energy < t[81]) {
        fraction = Blend(tired, t[82], 0.0f, t[81], energy);
    }
    return fraction * rating;
}

bool AI_IsPlayerTired(const AI_PLAYER* player) { return player->energy <= AI_GetFatigueTuning(player)[82]; }
bool AI_IsPlayerVeryTired(const AI_PLAYER* player) { return player->energy <= AI_GetFatigueTuning(player)[83]; }

void AI_BalanceInactivePlayers() {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        const int32_t count = GameMode_GetHeldOutCount(side);
        int32_t inactive = 0;
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_INACTIVE]; p; p = p->next_teammate) ++inactive;
        if (inactive >= count) {
            for (int32_t n = inactive - count; n > 0; --n) {
                AI_PLAYER* first = team->player_lists[AI_PLAYER_GROUP_COURT_INACTIVE];
                if (!first) break;
                AI_ReactivateActor(first);
            }
            continue;
        }
        while (inactive < count) {
            AI_PLAYER* last = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
            if (!last) break;
            while (last->next_teammate) last = last->next_teammate;
            AI_DeactivateActor(last);
            ++inactive;
        }
    }
}

void AI_AccumulateActorActiveTime(float step) {
    for (AI_QBL_ACTOR* actor = g_player_groups[AI_PLAYER_GROUP_COURT_ACTIVE].next->actor; actor;
         actor = AI_NextInGroup(actor)) {
        actor->active_time += step;
    }
    for (AI_QBL_ACTOR* actor = g_player_groups[AI_PLAYER_GROUP_BENCH_ACTIVE].next->actor; actor;
         actor = AI_NextInGroup(actor)) {
        actor->active_time += step;
    }
}

void AI_RecoverPlayersEnergy(int32_t kind) {
    if (kind < 0 || kind > 3) return;
    static const float kExertionKept[4] = {0.75f, 0.1f, 0.9f, 0.95f};
    for (int32_t group : {AI_PLAYER_GROUP_COURT_ACTIVE, AI_PLAYER_GROUP_BENCH_ACTIVE}) {
        for (AI_QBL_ACTOR* actor = g_player_groups[group].next->actor; actor; actor = AI_NextInGroup(actor)) {
            AI_PLAYER* player = actor->AsPlayer();
            const float* t = AI_GetFatigueTuning(player);
            player->ChangeEnergy((t[29 + 3 * kind] * (1.0f - player->energy) + t[30 + 3 * kind]) / t[0]);
            player->energy = std::clamp(std::max(player->energy, t[31 + 3 * kind] / t[0]), 0.0f, 1.0f);
            player->lowest_energy = player->energy;
            player->exertion *= kExertionKept[kind];
        }
    }
}

namespace {

constexpr int32_t kTrackedSlots = 16;
constexpr int32_t kSettleHistoryEvent = 84;
KZVECTOR4 g_last_position[kTrackedSlots] = {};
KZVECTOR4 g_last_velocity[kTrackedSlots] = {};

bool IsWatched(AI_PLAYER* player) {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || Game_IsDunkContest()) return false;
    AI_ACTOR* holder = ball->owner;
    return holder == player;
}

}  // namespace

void AI_ResetTrackedVelocities() {
    for (int32_t i = 0; i < kTrackedSlots; ++i) {
        g_last_position[i] = KZVECTOR4{};
        g_last_velocity[i] = KZVECTOR4{};
    }
}

void AI_TrackPlayerVelocities(float step) {
    if (!(step > 0.0f)) return;
    for (AI_QBL_ACTOR* actor = g_player_groups[AI_PLAYER_GROUP_COURT_ACTIVE].next->actor; actor;
         actor = AI_NextInGroup(actor)) {
        AI_PLAYER* player = actor->AsPlayer();
        const int32_t slot = player->GetCourtIndex();
        // The root bone's place: the actor's own position until poses exist.
        const KZVECTOR4 p = player->position;
        const KZVECTOR4 v = (p - g_last_position[slot]) * (1.0f / step);
        if (player->settle_time > 2.0f) {
            const KZVECTOR4 change = v - g_last_velocity[slot];
            const float c = change.x * change.x + change.z * change.z;
            if (IsWatched(player)) {
                if (player->velocity_timer_a > 0.0f && g_last_velocity[slot].w < 0.0f && c > 6000.0f) {
                    player->settle_time = 0.0f;
                    player->event_position = p;
                    player->event_flag = 0;
                    player->event_velocity = g_last_velocity[slot];
                    History_RecordActorEvent(kSettleHistoryEvent, player);
                } else if (player->velocity_timer_a <= 0.0f && player->velocity_timer_b > 1.0f) {
                    player->event_position = p;
                    player->event_velocity = KZVECTOR4{0, 0, 0, 1};
                    player->settle_time = 0.0f;
                    player->event_flag = 1;
                    History_RecordActorEvent(kSettleHistoryEvent, player);
                }
            }
        } else {
            player->settle_time += step;
        }
        g_last_position[slot] = p;
        g_last_velocity[slot] = v;
        player->velocity_timer_a -= step;
        player->velocity_timer_b -= step;
    }
}
