#include "basketball/ai/mvs_rebound.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"

namespace {

// Attributes of the rebound: offensive and defensive rebounding, reach.
constexpr int32_t REBOUND_ATTRIBUTE_OFFENSE = 17;
constexpr int32_t REBOUND_ATTRIBUTE_DEFENSE = 18;
constexpr int32_t REBOUND_ATTRIBUTE_REACH = 33;

float rebound_search_start_time = 0.0f;
float rebound_last_primary_success = 0.0f;
float rebound_primary_mean_contact = 0.5f;

// The tables: one row per height band of the primary reach, and rows the
// fallback search walks. Clips are looked up by name at load; a row whose
// clip is missing is never chosen.
#define REBOUND_ROW(NAME, FLAGS, HEIGHT, REACH) \
    ContactAnimEntry { KZStringCrcConst("Rebound:" NAME), KZStringCrcConst("Rebound:" NAME ":Mirror"), FLAGS, -60.0f, 60.0f, 0, 0.0f, 0, HEIGHT, REACH }
ContactAnimEntry rebound_primary[] = {
    REBOUND_ROW("Primary0", 0xc, 243.84f, 60.96f),  REBOUND_ROW("Primary1", 0xc, 274.32f, 60.96f),
    REBOUND_ROW("Primary2", 0xc, 304.8f, 60.96f),   REBOUND_ROW("Primary3", 0xc, 335.28f, 60.96f),
    REBOUND_ROW("Primary4", 0xc, 365.76f, 60.96f),
};
ContactAnimEntry rebound_over_the_back[] = {
    REBOUND_ROW("OverTheBack0", 0xc, 274.32f, 45.72f),
};
ContactAnimEntry rebound_table_a[] = {
    REBOUND_ROW("A0", 0xc, 213.36f, 30.48f), REBOUND_ROW("A1", 0x8, 243.84f, 30.48f),
    REBOUND_ROW("A2", 0x4, 274.32f, 30.48f), REBOUND_ROW("A3", 0xc, 304.8f, 30.48f),
};
ContactAnimEntry rebound_table_b[] = {
    REBOUND_ROW("B0", 0xc, 243.84f, 91.44f), REBOUND_ROW("B1", 0xc, 274.32f, 91.44f),
};
ContactAnimEntry rebound_table_c[] = {
    REBOUND_ROW("C0", 0xc, 243.84f, 15.24f), REBOUND_ROW("C1", 0xc, 274.32f, 15.24f),
};
#undef REBOUND_ROW

struct REBOUND_TABLE_REF {
    ContactAnimEntry* rows;
    int32_t count;
};
const REBOUND_TABLE_REF rebound_tables[5] = {
    {rebound_primary, static_cast<int32_t>(std::size(rebound_primary))},
    {rebound_over_the_back, static_cast<int32_t>(std::size(rebound_over_the_back))},
    {rebound_table_a, static_cast<int32_t>(std::size(rebound_table_a))},
    {rebound_table_b, static_cast<int32_t>(std::size(rebound_table_b))},
    {rebound_table_c, static_cast<int32_t>(std::size(rebound_table_c))},
};

AVOID_GOALTEND_ENTRY rebound_avoid_goaltend[2] = {
    {KZStringCrcConst("Rebound:AvoidGoaltend0"), nullptr, 0.0f, 0.0f, 0.0f},
    {KZStringCrcConst("Rebound:AvoidGoaltend1"), nullptr, 0.0f, 0.0f, 0.0f},
};

float ReboundNow() {
    AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

float ReboundUniform() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

float ReboundFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool ReboundIsOffense(const AI_QBL_ACTOR* player) { return player && player->team && player->team == AI_GetOffenseTeam(); }

int32_t ReboundAttributeFor(const AI_QBL_ACTOR* player) {
    return ReboundIsOffense(player) ? REBOUND_ATTRIBUTE_OFFENSE : REBOUND_ATTRIBUTE_DEFENSE;
}

bool ReboundIsAirborne(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

MVS_REBOUND_STATE* ReboundStateOf(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state && state->IsKindOf(MVS_REBOUND_STATE::ClassId) ? static_cast<MVS_REBOUND_STATE*>(state) : nullptr;
}

int32_t ReboundStateType(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state ? state->GetStateType() : -1;
}

bool ReboundIsBusy(AI_ACTOR* actor) { return actor->motion_data && (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK); }

// The rival the team already sends: reachable plans compete by their
// search mode, their contact time and their contact height.
bool ReboundReplacesRival(const REBOUND_PLAN& rival, const REBOUND_PLAN& other) {
    if (rival.search_mode != other.search_mode) return rival.search_mode != 0;
    if (rival.search_mode && other.search_mode) return !(rival.contact_time < other.contact_time);
    return !(other.contact_point.y > rival.contact_point.y);
}

BallReachBall ReboundBallOf(const AI_BALL* ball) {
    BallReachBall reach;
    reach.position = ball->body.position;
    reach.velocity = ball->body.linear_velocity;
    return reach;
}

}  // namespace

// --- the state ----------------------------------------------------------------------

int32_t MVS_REBOUND_STATE::AcceptRequest(MVS_REQUEST_ID request) {
    return Mvs_IsPassRequest(request) || Mvs_IsShotRequest(request) || request == 23 || request == 24 ? 1 : 0;
}

int32_t MVS_REBOUND_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t contact_kind) {
    if (!Mvs_IsPassRequest(request) && !Mvs_IsShotRequest(request) && request != 24) return 1;
    if (AI_GetActorBall(owner) && (contact_kind == 1 || contact_kind == 2)) return 3;
    return 0;
}

// --- the tables and the search ---------------------------------------------------------

ContactAnimEntry* Rebound_GetTable(int32_t table, int32_t* count) {
    if (table < 0 || table > 4) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = rebound_tables[table].count;
    return rebound_tables[table].rows;
}

int32_t Rebound_RequiredRating(float jump_rise, uint64_t row_flags) {
    float rating;
    if (jump_rise <= 40.64f)
        rating = 0.0f;
    else if (jump_rise <= 60.96f)
        rating = (jump_rise - 40.64f) / (60.96f - 40.64f) * 57.0f;
    else
        rating = std::min(57.0f + (jump_rise - 60.96f) / (78.74f - 60.96f) * 18.0f, 75.0f);
    if (row_flags & 0x4000) rating *= 0.85f;
    return static_cast<int32_t>(std::lround(rating));
}

void Rebound_InitTables() {
    float contact_sum = 0.0f;
    int32_t contact_rows = 0;
    for (const REBOUND_TABLE_REF& table : rebound_tables) {
        for (int32_t i = 0; i < table.count; ++i) {
            ContactAnimEntry& row = table.rows[i];
            if (!ContactAnim_InitEntry(&row, CONTACT_TOKEN_BLOCK)) continue;
            row.required_rating = Rebound_RequiredRating(row.contact_height - 213.36f + 40.64f, row.flags);
            if (table.rows == rebound_primary) {
                contact_sum += row.contact_time;
                ++contact_rows;
            }
        }
    }
    rebound_primary_mean_contact = contact_rows ? contact_sum / static_cast<float>(contact_rows) : 0.5f;
    rebound_last_primary_success = 0.0f;
}

float Rebound_GetLastPrimarySuccess() { return rebound_last_primary_success; }

float Rebound_GetReachRating(AI_PLAYER* player) {
    if (!player) return 0.0f;
    const float a = AI_GetPlayerAttribute(player, REBOUND_ATTRIBUTE_REACH);
    const float b = AI_GetPlayerAttribute(player, ReboundAttributeFor(player));
    const bool marked = Mvs_HasRecentContactMark(player, 1.0f);
    const float low = !marked && Mvs_IsRunningStraight(player) ? 0.7f : 0.5f;
    const float t = std::clamp((b - a + 0.5f) / 0.5f, 0.0f, 1.0f);
    float rating = a * (low + (1.0f - low) * t);
    if (marked) rating = std::min(rating, 0.5f);
    return rating;
}

void Rebound_BuildSearchQuery(AI_PLAYER* player, ReboundSearchQuery* query, int32_t flag) {
    *query = ReboundSearchQuery{};
    query->heading = AnimActor_GetBoneHeading(player);
    AI_BALL* ball = AI_GetGameBall();
    if (ball) {
        const KZVECTOR4& v = ball->body.linear_velocity;
        const int32_t ball_heading = static_cast<int32_t>(AI_HeadingOf(v.x, v.z));
        if (std::abs(AI_AngleDifference(static_cast<uint32_t>(ball_heading), static_cast<uint32_t>(query->heading))) < 13653)
            query->mask |= 0x800;
        if (ball->state == AIBALL_STATE_THROUGH_NET || ball->state == AIBALL_STATE_IN_NET) {
            query->mask |= 0x200;
            query->required |= 0x200;
        }
    }
    query->mask |= ReboundIsOffense(player) ? 0x2000 : 0x1000;
    if (Mvs_HasRecentContactMark(player, 1.0f) || !Mvs_IsRunningStraight(player)) query->mask |= 0x4000;
    if (flag) query->mask |= 0x20000;
    query->rating = std::clamp(static_cast<int32_t>(std::lround(Rebound_GetReachRating(player) * 100.0f)), 25, 99);
}

void Rebound_SetUpSearchParams(AI_PLAYER* player, ContactSearchLimits* limits, int32_t flag) {
    ContactSearchLimits l;
    l.turn_limit = 10923;
    l.reach_factor = 0.9f;
    l.rate_factor = 1.17f;
    l.reach_tolerance = 200.0f;
    const float scoring[6] = {-38.1f, 12.192f, 0.3f, 106.68f, 1.0f, 15.24f};
    std::copy(scoring, scoring + 6, l.scoring);
    l.first_option = l.accept_option = l.bounds_option = l.half_option = 1;
    l.contact_option = 1;
    l.option_words[1] = 1;
    l.turn_skew_option = 1;
    float a, b;
    if (Mvs_HasRecentContactMark(player, 1.0f)) {
        l.contact_option = 0;
        a = b = 0.25f;
    } else {
        b = AI_GetPlayerAttribute(player, ReboundAttributeFor(player));
        a = Rebound_GetReachRating(player);
        if (player->controller && player->controller->slot >= 0 && !ReboundIsOffense(player)) {
            a += 0.1f;
            b += 0.1f;
        }
    }
    AI_BALL* ball = AI_GetGameBall();
    AI_PLAYER* nearest = AI_GetNearestOpponent(player, nullptr);
    const bool near = nearest && ReboundFloorDistanceSquared(nearest->position, player->position) < 426.72f * 426.72f;
    const bool in_net = ball && (ball->state == AIBALL_STATE_THROUGH_NET || ball->state == AIBALL_STATE_IN_NET);
    if (!(near && !in_net)) l.contact_option = 0;
    static const MATH_POINT rate_curve[] = {{0.35f, 1.15f}, {0.5f, 1.17f}, {0.99f, 1.22f}};
    static const MATH_POINT height_curve[] = {{0.0f, 3.048f}, {0.35f, 10.668f}, {0.5f, 13.716f}};
    static const MATH_POINT reach_curve[] = {{0.0f, 80.0f}, {0.35f, 120.0f}, {0.5f, 140.0f}, {0.99f, 170.0f}};
    l.rate_factor = Math_LookupPiecewiseLinear(b, rate_curve, 3);
    l.scoring[1] = Math_LookupPiecewiseLinear(b, height_curve, 3);
    l.reach_tolerance = Math_LookupPiecewiseLinear(a, reach_curve, 4);
    l.scoring[3] = 106.68f;
    if (flag) l.reach_tolerance = std::min(l.reach_tolerance * 1.25f, 170.0f);
    *limits = l;
}

bool Rebound_PassesPrimaryGates(AI_PLAYER* player, const KZVECTOR4& predicted, float draw) {
    if (!player || Situation_HasRuleFlag2(0x8000)) return false;
    if (rebound_last_primary_success > 0.0f && ReboundNow() - rebound_last_primary_success < 10.0f) return false;
    if (!ReboundIsOffense(player)) {
        if (draw < 0.75f) return false;
        if (ReboundFloorDistanceSquared(predicted, AI_GetOffenseBasketPosition()) < 23225.76f) return false;
    }
    const float d2 = ReboundFloorDistanceSquared(player->position, predicted);
    if (d2 < 121.92f * 121.92f || d2 > 365.76f * 365.76f) return false;
    const int32_t to_point = static_cast<int32_t>(Actor_GetHeadingTo(player, predicted));
    const int32_t heading = AnimActor_GetBoneHeading(player);
    if (std::abs(AI_AngleDifference(static_cast<uint32_t>(to_point), static_cast<uint32_t>(heading))) > 27307) return false;
    // The nearest opponent to the point must be close to it, and the
    // player well behind him: a reach over a nearer opponent.
    AI_PLAYER* nearest = nullptr;
    float nearest_d2 = FLT_MAX;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* other = actor->AsPlayer();
        if (!other || !other->team || other->team == player->team) continue;
        const float od2 = ReboundFloorDistanceSquared(other->position, predicted);
        if (od2 < nearest_d2) {
            nearest_d2 = od2;
            nearest = other;
        }
    }
    if (!nearest || nearest_d2 > 91.44f * 91.44f) return false;
    return std::sqrt(d2) - std::sqrt(nearest_d2) > 91.44f;
}

void Rebound_PrimarySearch(ContactSearchResult* result, AI_PLAYER* player, const ContactSearchLimits& limits,
                           float time_ahead, int32_t mode) {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || !player) return;
    KZVECTOR4 predicted{};
    if (!AI_PredictBallPosition(&predicted, ball, time_ahead)) return;
    const float draw = ReboundIsOffense(player) ? 1.0f : ReboundUniform();
    if (!Rebound_PassesPrimaryGates(player, predicted, draw)) return;
    const int32_t rating = std::clamp(static_cast<int32_t>(std::lround(Rebound_GetReachRating(player) * 100.0f)), 25, 99);
    float average = 0.0f;
    BallReach_ScanRebound(result, rebound_primary, static_cast<int32_t>(std::size(rebound_primary)), ReboundBallOf(ball),
                          player, static_cast<uint32_t>(AnimActor_GetBoneHeading(player)), limits, &average, 0, 0, rating,
                          0, mode, 0);
}

uint32_t Rebound_GetFallbackTables(float nearest_opponent_distance) {
    uint32_t tables = 1u << REBOUND_TABLE_A;
    const bool none = nearest_opponent_distance < 0.0f;
    if (none || nearest_opponent_distance * nearest_opponent_distance > 182089.9f) tables |= 1u << REBOUND_TABLE_B;
    if (none || nearest_opponent_distance * nearest_opponent_distance <= 23225.76f) tables |= 1u << REBOUND_TABLE_C;
    return tables;
}

float Rebound_FallbackSearch(ContactSearchResult* result, AI_PLAYER* player, const ContactSearchLimits& limits,
                             int32_t* all_empty, int32_t mode, int32_t flag, int32_t option) {
    ReboundSearchQuery query;
    Rebound_BuildSearchQuery(player, &query, flag);
    AI_BALL* ball = AI_GetGameBall();
    AI_PLAYER* nearest = AI_GetNearestOpponent(player, nullptr);
    const float distance = nearest ? std::sqrt(ReboundFloorDistanceSquared(nearest->position, player->position)) : -1.0f;
    const uint32_t tables = Rebound_GetFallbackTables(distance);
    // C and B belong to group 1, A to group 0: A is searched only when
    // neither B nor C found a move.
    const int32_t order[3] = {REBOUND_TABLE_C, REBOUND_TABLE_B, REBOUND_TABLE_A};
    const int32_t groups[3] = {1, 1, 0};
    int32_t best_group = -1;
    float average = 0.0f;
    if (all_empty) *all_empty = 1;
    if (!ball) return 0.0f;
    for (int32_t k = 0; k < 3; ++k) {
        if (groups[k] < best_group || !(tables & (1u << order[k]))) continue;
        const REBOUND_TABLE_REF& table = rebound_tables[order[k]];
        BallReach_ScanRebound(result, table.rows, table.count, ReboundBallOf(ball), player,
                              static_cast<uint32_t>(query.heading), limits, &average, query.mask, query.required,
                              query.rating, option ? 25 : 8, mode, 0);
        if (result->reachable) best_group = groups[k];
        if (all_empty && average != 0.0f) *all_empty = 0;
    }
    return average;
}

float Rebound_OverTheBackChance(float b_distance, float a_rating, float b_rating, bool late_in_game,
                                float ball_vertical_speed) {
    float f;
    if (b_distance <= 30.48f)
        f = 0.0f;
    else if (b_distance >= 182.88f)
        return -1.0f;
    else
        f = std::max(0.0f, 1.0f + (b_distance - 30.48f) * (0.3f - 1.0f) / (182.88f - 30.48f));
    const float d = b_rating - a_rating;
    if (d > 0.1f)
        f = 1.0f;
    else if (d < -0.1f)
        return -1.0f;
    else
        f = std::max(f, (d + 0.1f) * 0.07f / 0.2f);
    if (late_in_game) f *= 0.5f;
    if (ball_vertical_speed > 152.4f)
        f = 1.0f;
    else if (ball_vertical_speed > 0.0f)
        f = std::max(f, 0.1f * ball_vertical_speed / 152.4f);
    return f;
}

// --- the rebounder choice ------------------------------------------------------------

bool Mvs_ShouldSearchRebounders(AI_BALL* ball) {
    if (!ball || !GameType_IsActive() || GameType_GetGameState() != GAME_STATE_LIVE) return false;
    if (GameRules_GetValue(18) == 4 && GameRules_GetValue(20) == 4) return false;
    AI_ACTOR* holder = AI_GetGameBallHandler();
    if (holder && holder->AsQblActor() && holder->AsQblActor()->AsPlayer()) return false;
    if (Situation_HasRuleFlag(16)) return false;
    if (Mvs_IsTipOffActive()) return false;
    if (ReboundNow() < rebound_search_start_time) return false;
    switch (ball->state) {
        case AIBALL_STATE_SHOT:
            if (ball->rim_contact_count == 0 && ball->backboard_contact_count == 0 && ball->body.linear_velocity.y > 0.0f)
                return false;
            break;
        case AIBALL_STATE_MISSED:
        case AIBALL_STATE_DEAD:
            break;
        default:
            return false;
    }
    return ball->body.position.y >= REBOUND_MIN_BALL_HEIGHT;
}

AI_PLAYER* Mvs_FindTeamRebounder(float* best_distance, const KZVECTOR4& rebound_point, AI_TEAM* team) {
    float best = FLT_MAX;
    AI_PLAYER* candidate = nullptr;
    AI_PLAYER* rival = nullptr;
    int32_t in_rebound = 0;
    const AI_ACTOR* last_shooter = GameFlow_GetLastShooter();
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!player || player->team != team || !player->IsActive() || AI_GetActorBall(player)) continue;
        if (MVS_REBOUND_STATE* state = ReboundStateOf(player)) {
            ++in_rebound;
            if (state->plan.reachable) {
                if (!rival || ReboundReplacesRival(ReboundStateOf(rival)->plan, state->plan)) rival = player;
                continue;
            }
            if (state->plan.void_flag) continue;
        }
        const int32_t type = ReboundStateType(player);
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
        const bool held = data && (data->qbl_flags & (1ull << 32));
        if (ReboundIsBusy(player) && type != REBOUND_STATE_TYPE && type != REBOUND_PUTBACK_STATE_TYPE && !held) continue;
        if (player == last_shooter && player->motion_data && player->motion_data->time_in_state < REBOUND_LAST_SHOOTER_HOLD)
            continue;
        const float distance = std::sqrt(ReboundFloorDistanceSquared(player->position, rebound_point));
        if (distance < best) {
            best = distance;
            candidate = player;
        }
    }
    if (!candidate || in_rebound >= 2) return nullptr;
    if (rival) {
        MVS_REBOUND_STATE* rival_state = ReboundStateOf(rival);
        if (!Mvs_ShouldChallengeRebounder(candidate, best, rival, &rival_state->plan, rebound_point)) return nullptr;
    }
    if (best_distance) *best_distance = best;
    return candidate;
}

bool Mvs_ShouldChallengeRebounder(AI_PLAYER* candidate, float candidate_distance, AI_PLAYER* rival,
                                  const REBOUND_PLAN* rival_plan, const KZVECTOR4& rebound_point) {
    if (!candidate || !rival || !rival_plan) return false;
    const float rival_distance = std::sqrt(ReboundFloorDistanceSquared(rival->position, rebound_point));
    const float slack = candidate_distance - rival_distance;
    if (slack > REBOUND_CHALLENGE_SLACK) return false;
    bool contested = false;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor && !contested; actor = it.Next()) {
        AI_PLAYER* opponent = actor->AsPlayer();
        if (!opponent || !opponent->team || opponent->team == rival->team) continue;
        if (ReboundStateType(opponent) == REBOUND_PUTBACK_STATE_TYPE) {
            contested = true;
            continue;
        }
        MVS_REBOUND_STATE* state = ReboundStateOf(opponent);
        if (!state || !state->plan.reachable) continue;
        if (!rival_plan->search_mode)
            contested = rival_plan->contact_point.y - state->plan.contact_point.y < REBOUND_CONTACT_HEIGHT_SLACK;
        else
            contested = !state->plan.search_mode || state->plan.contact_time > rival_plan->contact_time;
    }
    if (!contested) return false;
    if (slack < -REBOUND_CHALLENGE_SLACK) return true;
    if (candidate_distance < 182.88f) {
        const uint32_t candidate_angle = AI_GetAngleOffBasketLine(candidate->position, rebound_point);
        const uint32_t rival_angle = AI_GetAngleOffBasketLine(rival->position, rebound_point);
        if (candidate_angle < 0x2e39u && rival_angle > 0x6000u) return true;
    }
    const int32_t attribute = ReboundIsOffense(candidate) && ReboundIsOffense(rival) ? REBOUND_ATTRIBUTE_OFFENSE
                                                                                    : REBOUND_ATTRIBUTE_DEFENSE;
    const float d = AI_GetPlayerAttribute(candidate, attribute) - AI_GetPlayerAttribute(rival, attribute);
    if (d > 0.1f) return true;
    if (d > 0.0f && AI_GetPlayerAttribute(candidate, REBOUND_ATTRIBUTE_REACH) -
                            AI_GetPlayerAttribute(rival, REBOUND_ATTRIBUTE_REACH) > 0.25f)
        return true;
    if (d > -0.15f && Player_GetHeight(AI_GetActorPlayerData(candidate)) - Player_GetHeight(AI_GetActorPlayerData(rival)) > 10.16f)
        return true;
    return false;
}

bool Mvs_IsRebounderCandidateFree(AI_PLAYER* candidate, float distance) {
    if (!candidate) return false;
    if (candidate->controller && candidate->controller->slot != -1) return false;
    if (distance > REBOUND_FREE_CANDIDATE_REACH) return false;
    const int32_t type = ReboundStateType(candidate);
    if (ReboundIsBusy(candidate) && (type == REBOUND_STATE_TYPE || type == REBOUND_PUTBACK_STATE_TYPE)) return false;
    return !ReboundIsAirborne(candidate);
}

bool Mvs_IsReboundMoveAcceptable(const ContactSearchResult& result, AI_PLAYER* player) {
    if (!result.row || !result.row->animation) return false;
    if (result.contact_point.y > REBOUND_ABOVE_RIM_HEIGHT) {
        const float d2 = ReboundFloorDistanceSquared(result.contact_point, AI_GetOffenseBasketPosition());
        if (d2 < REBOUND_ABOVE_RIM_KEEP_OUT * REBOUND_ABOVE_RIM_KEEP_OUT) return false;
    }
    if (GameType_GetRuleFlag(1) == 0) return true;
    (void)player;
    return Court_IsPointInBounds(result.contact_point, REBOUND_COURT_MARGIN);
}

bool Mvs_SearchReboundMove(ContactSearchResult* result, AI_PLAYER* player) {
    ContactSearchLimits limits;
    Rebound_SetUpSearchParams(player, &limits, 0);
    limits.reach_factor = 0.95f;
    ContactSearchResult_Clear(result);
    Rebound_PrimarySearch(result, player, limits, rebound_primary_mean_contact, 1);
    if (result->reachable) {
        rebound_last_primary_success = ReboundNow();
        Ai_NotifyReboundSearchSuccess(player);
    } else {
        ContactSearchResult_Clear(result);
        int32_t all_empty = 1;
        Rebound_FallbackSearch(result, player, limits, &all_empty, 1, 0, 0);
    }
    return result->reachable && Mvs_IsReboundMoveAcceptable(*result, player);
}

bool Mvs_StartTeamRebound(AI_PLAYER* player) {
    ContactSearchResult result;
    if (!player || !Mvs_SearchReboundMove(&result, player)) return false;
    player->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_REBOUND_STATE* state = AI_New<MVS_REBOUND_STATE>(player);
    if (!state) return false;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    result.mode = 1;
    Mvs_InitReboundPlan(player, result);
    return true;
}

bool Mvs_TeamHasCommittedRebounder(AI_TEAM* team) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        MVS_REBOUND_STATE* state = actor->team == team ? ReboundStateOf(actor) : nullptr;
        if (state && state->plan.reachable) return true;
    }
    return false;
}

void Mvs_DelayReboundSearch() { rebound_search_start_time = ReboundNow() + REBOUND_SEARCH_HOLD; }
void Mvs_ResetReboundSearchDelay() { rebound_search_start_time = 0.0f; }

void Mvs_UpdateTeamRebounders(AI_BALL* ball) { MVS_CheckReboundContest(ball); }

// --- the plan ----------------------------------------------------------------------------

REBOUND_PLAN* Mvs_GetReboundPlan(MVS_ACTOR_DATA* data) {
    if (!data || !data->current_state) return nullptr;
    MVS_STATE* state = data->current_state.Get();
    return state->IsKindOf(MVS_REBOUND_STATE::ClassId) ? &static_cast<MVS_REBOUND_STATE*>(state)->plan : nullptr;
}

void Mvs_InitReboundPlan(AI_PLAYER* player, const ContactSearchResult& result) {
    REBOUND_PLAN* plan = Mvs_GetReboundPlan(player ? player->motion_data : nullptr);
    if (!plan) return;
    AI_BALL* ball = AI_GetGameBall();
    plan->row = result.row;
    plan->mirror = result.mirror;
    uint32_t hands = 0;
    if (result.row) {
        const bool left = result.row->flags & CONTACT_ROW_HAND_LEFT;
        const bool right = result.row->flags & CONTACT_ROW_HAND_RIGHT;
        if (left) hands |= result.mirror ? 0x2000u : 0x20000u;
        if (right) hands |= result.mirror ? 0x20000u : 0x2000u;
    }
    plan->hands_used = hands;
    plan->callback_armed = 1;
    plan->void_flag = 0;
    plan->goaltend = Court_IsBasketInterferencePoint(result.contact_point, 7.0f) ? 1 : 0;
    plan->reachable = result.reachable;
    plan->contact_point = result.contact_point;
    plan->search_mode = result.mode;
    plan->replan_lock = 1;
    plan->contact_time = ReboundNow() + result.time_to_contact;
    if (ball) {
        plan->ball_position = ball->body.position;
        plan->ball_velocity = ball->body.linear_velocity;
    }
    plan->secure_tried = 0;
    const int32_t to_target = static_cast<int32_t>(Actor_GetHeadingTo(player, result.contact_point));
    plan->turn_side = AI_AngleDifference(static_cast<uint32_t>(to_target), result.move_heading) > 0;
    plan->outlet_heading = player->team && player->team->game_record && player->team->game_record->attack_direction > 0 ? 0 : 0x8000;
    plan->end_flag = result.row && result.row->animation ? static_cast<int32_t>((result.row->animation->flags >> 15) & 1u) : 0;
}

uint16_t Mvs_AirborneReboundPriority(float rating, float weight) {
    const float factor = std::clamp((weight - 180.0f) / 100.0f, 0.0f, 1.0f);
    return static_cast<uint16_t>(605.0f + 5.0f * rating * factor);
}

uint16_t Mvs_GetReboundContactPriority(AI_PLAYER* player) {
    if (!player) return 0;
    const int32_t type = ReboundStateType(player);
    const bool boxing_out = type == 47;
    const bool marked = Mvs_HasRecentContactMark(player, 1.0f);
    if (marked && boxing_out) return 570;
    if (!boxing_out && Mvs_FindStanceOpponent(player, nullptr)) return 570;
    if (marked) return 570;
    MVS_REBOUND_STATE* state = ReboundStateOf(player);
    if (state && !state->plan.reachable && (!player->controller || player->controller->slot == -1)) return 570;
    if (!ReboundIsAirborne(player)) return ReboundIsOffense(player) ? 601 : 602;
    return Mvs_AirborneReboundPriority(AI_GetPlayerAttribute(player, ReboundAttributeFor(player)),
                                       AI_GetPlayerWeightValue(player));
}

bool Mvs_HasBallLeftPredictedPath(AI_PLAYER* player) {
    REBOUND_PLAN* plan = Mvs_GetReboundPlan(player ? player->motion_data : nullptr);
    AI_BALL* ball = AI_GetGameBall();
    if (!plan || !ball) return false;
    const float t = player->motion_data->time_in_state;
    const KZVECTOR4& p = plan->ball_position;
    const KZVECTOR4& v = plan->ball_velocity;
    const float px = p.x + v.x * t, py = p.y + v.y * t - 0.5f * 975.36f * t * t, pz = p.z + v.z * t;
    const KZVECTOR4& b = ball->body.position;
    const float d2 = (b.x - px) * (b.x - px) + (b.y - py) * (b.y - py) + (b.z - pz) * (b.z - pz);
    return d2 > REBOUND_PATH_DEVIATION_SQUARED;
}

void Mvs_InvalidateReboundPlans() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
        if (MVS_REBOUND_STATE* state = ReboundStateOf(actor)) state->plan.void_flag = 1;
}

// --- the avoid-goaltend move ----------------------------------------------------------------

bool Mvs_PrepareAvoidGoaltendEntry(AVOID_GOALTEND_ENTRY* entry, const ANM_ANIMATION* animation) {
    if (!entry) return false;
    entry->animation = nullptr;
    entry->landing_time = 0.0f;
    if (!animation) return false;
    const float landing = Anm_GetTokenTime(animation, 34);
    // A clip without its landing token (or with it at the very start) gives
    // the rise no time to happen in: the entry is refused.
    if (!(landing > 0.0f)) return false;
    entry->animation = animation;
    entry->landing_time = landing;
    entry->length = animation->duration;
    entry->root_height = 0.0f;
    return true;
}

void Mvs_LoadAvoidGoaltendAnims() {
    for (AVOID_GOALTEND_ENTRY& entry : rebound_avoid_goaltend)
        Mvs_PrepareAvoidGoaltendEntry(&entry, ContactAnim_FindClip(entry.animation_id));
}

const AVOID_GOALTEND_ENTRY* Mvs_GetAvoidGoaltendEntry(int32_t index) {
    return index == 0 || index == 1 ? &rebound_avoid_goaltend[index] : nullptr;
}

float Mvs_AvoidGoaltendAcceleration(float skeleton_scale, float root_height, float landing_time,
                                    float start_vertical_speed, float start_root_height) {
    if (!(landing_time > 0.0f)) return AVOID_GOALTEND_MIN_ACCELERATION;
    const float a = (skeleton_scale * root_height - (landing_time * start_vertical_speed + start_root_height)) /
                    (landing_time * landing_time);
    if (!std::isfinite(a)) return AVOID_GOALTEND_MIN_ACCELERATION;
    return std::max(a, AVOID_GOALTEND_MIN_ACCELERATION);
}

// --- the rebound contest ------------------------------------------------------------

namespace {

constexpr float kReboundContestLow = 274.32f;
constexpr float kReboundContestHigh = 365.76f;
constexpr float kReboundContestRise = 30.48f;
constexpr float kReboundContestAhead = 0.3f;
constexpr float kReboundContestAheadHigh = 335.28f;
constexpr int32_t kReboundChooseFacing = 18204;
constexpr float kReboundChooseDistance = 182.88f;
constexpr float kReboundContactMinimumSquared = 100.0f;
constexpr float kReboundContactClosing = 200.0f;
constexpr int32_t kReboundContactAngle = 11833;
constexpr int32_t kReboundAggressionAttribute = 18;
constexpr int32_t kReboundPostUpStateType = 47;

// A contact starts (or, with no candidate on defence, the offense's) when
// the team's proposed candidate is free and its move is found.
bool ReboundTryCandidate(AI_TEAM* team, const KZVECTOR4& point) {
    float value = 0.0f;
    AI_PLAYER* candidate = team ? Team_ProposeRebounder(&value, point, team) : nullptr;
    return candidate && Rebound_IsCandidateValid(candidate, value) && Mvs_StartCandidateRebound(candidate);
}

}  // namespace

bool Rebound_IsInContestBand(float height, float vertical_speed) {
    return height > kReboundContestLow && height < kReboundContestHigh && vertical_speed <= kReboundContestRise &&
           height + kReboundContestAhead * vertical_speed < kReboundContestAheadHigh;
}

void MVS_CheckReboundContest(AI_BALL* ball) {
    if (!ball || !Mvs_ShouldSearchRebounders(ball)) return;
    const KZVECTOR4 point = Ball_GetPredictedReboundPoint(ReboundBallOf(ball));
    AI_TEAM* offense = AI_GetOffenseTeam();
    AI_TEAM* defense = offense ? offense->opponent : nullptr;
    if (!ReboundTryCandidate(defense, point)) ReboundTryCandidate(offense, point);
    if (ball->state != AIBALL_STATE_MISSED) return;
    if (!Rebound_IsInContestBand(ball->body.position.y, ball->body.linear_velocity.y)) return;
    if (offense) MVS_ChooseTeamRebounder(offense, 1);
    if (defense) MVS_ChooseTeamRebounder(defense, 0);
}

bool Rebound_IsQualifiedChooser(AI_PLAYER* player, const KZVECTOR4& target, const KZVECTOR4& ball_position,
                                const KZVECTOR4& ball_direction) {
    if (ReboundIsAirborne(player)) return false;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    const bool held = data && (data->qbl_flags & (1ull << 32));
    if (ReboundIsBusy(player) && !held) return false;
    const uint32_t to_target = AI_HeadingOf(target.x - player->position.x, target.z - player->position.z);
    if (std::abs(AI_AngleDifference(to_target, static_cast<uint32_t>(player->direction) & 0xffffu)) >
        kReboundChooseFacing)
        return false;
    if (ReboundFloorDistanceSquared(player->position, target) > kReboundChooseDistance * kReboundChooseDistance)
        return false;
    const float ahead = (player->position.x - ball_position.x) * ball_direction.x +
                        (player->position.z - ball_position.z) * ball_direction.z;
    return ahead >= 0.0f;
}

void MVS_ChooseTeamRebounder(AI_TEAM* team, int32_t first) {
    AI_BALL* ball = AI_GetGameBall();
    if (!team || !ball || Team_HasRebounder(team, first)) return;
    AiTrace_Record("MVS_ChooseTeamRebounder", static_cast<float>(team == AI_GetOffenseTeam() ? 1 : 0));
    KZVECTOR4 direction = ball->body.linear_velocity;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f) direction = {direction.x / length, direction.y / length, direction.z / length, 0.0f};
    // The rebounders' targets are the ball's landing point until the
    // behaviours give each his own.
    const KZVECTOR4 target = Ball_GetPredictedReboundPoint(ReboundBallOf(ball));
    AI_PLAYER* chosen = nullptr;
    float best_rating = -FLT_MAX;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* player = actor->AsPlayer();
        if (!player || player->team != team || !player->IsActive()) continue;
        if (player->controller && player->controller->slot != -1) continue;
        if (!Rebound_IsQualifiedChooser(player, target, ball->body.position, direction)) continue;
        const float rating = AI_GetPlayerAttribute(player, ReboundAttributeFor(player));
        if (rating > best_rating) {
            best_rating = rating;
            chosen = player;
        }
    }
    if (chosen) Mvs_StartTeamRebound(chosen);
}

bool Rebound_IsFoulableContact(float contact_squared, float closing_speed) {
    return contact_squared >= kReboundContactMinimumSquared && closing_speed > kReboundContactClosing;
}

float Rebound_GetFoulChance(float aggression, bool user, float team_factor) {
    static const MATH_POINT kUserCurve[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}};
    static const MATH_POINT kOtherCurve[] = {{0.0f, 0.0f}, {0.5f, 0.125f}, {1.0f, 1.0f}};
    const float curve = Math_LookupPiecewiseLinear(aggression, user ? kUserCurve : kOtherCurve, 3);
    return std::min(1.0f, curve * team_factor);
}

int32_t MVS_ReboundContactCallback(AI_ACTOR* rebounder, AI_ACTOR* other, const KZVECTOR4& contact) {
    AI_QBL_ACTOR* r = rebounder ? rebounder->AsQblActor() : nullptr;
    AI_QBL_ACTOR* o = other ? other->AsQblActor() : nullptr;
    if (!r || !o) return 0;
    if (ReboundIsBusy(other) && ReboundStateType(other) != kReboundPostUpStateType) return 0;
    const float contact_squared = contact.x * contact.x + contact.y * contact.y + contact.z * contact.z;
    const float dx = other->position.x - rebounder->position.x, dz = other->position.z - rebounder->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float closing = distance > 0.0f ? (rebounder->velocity.x * dx + rebounder->velocity.z * dz) / distance : 0.0f;
    if (!Rebound_IsFoulableContact(contact_squared, closing)) return 0;
    AI_BALL* ball = AI_GetGameBall();
    if (!ball || ball->holder || r->team == o->team) return 0;
    const KZVECTOR4 landing = Ball_GetPredictedReboundPoint(ReboundBallOf(ball));
    const uint32_t to_ball = AI_HeadingOf(landing.x - rebounder->position.x, landing.z - rebounder->position.z);
    if (std::abs(AI_AngleDifference(to_ball, AI_HeadingOf(dx, dz))) >= kReboundContactAngle) return 0;
    AI_PLAYER* player = r->AsPlayer();
    const bool user = rebounder->controller && rebounder->controller->slot != -1;
    const float chance = Rebound_GetFoulChance(player ? AI_GetPlayerAttribute(player, kReboundAggressionAttribute) : 0.0f,
                                               user, 1.0f);
    if (KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())) < chance)
        AiTrace_Record("MVS_ReboundContactCallback: over the back", chance);
    return 0;
}
