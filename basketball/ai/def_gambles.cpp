#include "basketball/ai/def_gambles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"

namespace {

constexpr float kGambleFeet4 = 121.92f;
constexpr int32_t kGambleFace45 = 8192;
constexpr int32_t kGambleFace70 = 12743;
constexpr uint32_t kGambleSituationTopDifficulty = 0x40000000u;

AI_QBL_ACTOR* g_charge_watch_shooter = nullptr;
DEF_STEAL_ROLL_OVERRIDE g_steal_roll_override = nullptr;
DEF_STEALER_OVERRIDE g_stealer_override = nullptr;
uint32_t g_charge_watch_mask = 0;

float GambleRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float GambleAttribute(AI_QBL_ACTOR* actor, int32_t attribute) { return AI_GetActorAttribute(actor, attribute); }

float GambleHeight(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return Player_GetHeight(player ? player->roster_record : nullptr);
}

float GambleFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float GambleCurve(float x, const MATH_POINT* points, int32_t count) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

// Whether the actor's body faces the other within the arc.
bool GambleFaces(const AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t arc) {
    const uint32_t heading = AI_HeadingOf(point.x - actor->position.x, point.z - actor->position.z);
    return std::abs(AI_AngleDifference(heading, static_cast<uint32_t>(actor->direction) & 0xFFFFu)) < arc;
}

int32_t GambleSlotBit(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    return player && player->position_slot >= 1 && player->position_slot <= 5 ? player->position_slot : 0;
}

bool GambleInSituationTop() { return GameSetup_GetMode() == 5 && Situation_HasRuleFlag(kGambleSituationTopDifficulty); }

bool GambleIsHelping(const AI_QBL_ACTOR* defender) {
    return Bhv_GetTopAs<BHV_HELPCOMMIT>(defender) || Bhv_GetTopAs<BHV_HELPROTATE>(defender) ||
           Bhv_GetTopAs<BHV_HELPHEDGE>(defender) || Bhv_GetTopAs<BHV_HELPONSWITCH>(defender);
}

AI_QBL_ACTOR* GambleDefensiveTarget(const AI_QBL_ACTOR* defender) {
    return defender->behaviour_data ? defender->behaviour_data->guard_target : nullptr;
}

bool GambleIsOwnMan(const AI_QBL_ACTOR* defender, const AI_QBL_ACTOR* attacker) {
    return AI_GetMatchupOpponent(defender) == attacker || GambleDefensiveTarget(defender) == attacker;
}

// The shooter is on the move at his basket: moving, and heading within 45
// degrees of it.
bool GambleIsAttacking(AI_QBL_ACTOR* shooter) {
    const float speed = std::hypot(shooter->velocity.x, shooter->velocity.z);
    if (speed < 1.0f) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(shooter);
    const uint32_t to_basket = AI_HeadingOf(basket.x - shooter->position.x, basket.z - shooter->position.z);
    const uint32_t moving = AI_HeadingOf(shooter->velocity.x, shooter->velocity.z);
    return std::abs(AI_AngleDifference(to_basket, moving)) < kGambleFace45;
}

}  // namespace

void Def_ArmChargeWatch(AI_QBL_ACTOR* shooter) {
    g_charge_watch_shooter = shooter;
    g_charge_watch_mask = 0xFFFFFFFFu;
}

AI_QBL_ACTOR* Def_GetChargeWatchShooter() { return g_charge_watch_shooter; }
uint32_t Def_GetChargeWatchMask() { return g_charge_watch_mask; }

void Def_ClearChargeWatch() {
    g_charge_watch_shooter = nullptr;
    g_charge_watch_mask = 0;
}

bool Def_IsInChargePath(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* shooter) {
    if (!defender || !shooter) return false;
    const int32_t slot = GambleSlotBit(defender);
    if (!(g_charge_watch_mask & (1u << slot))) return false;
    if (Bhv_IsUserDriven(defender) && defender->controller && defender->controller->input.stickSpeed > 0.625f)
        return false;
    if (!GambleIsOwnMan(defender, shooter)) return false;
    const KZVECTOR4 a = shooter->position;
    const KZVECTOR4 b = defender->position;
    KZVECTOR4 c = AI_GetTeamBasketPosition(shooter);
    c.y = 0.0f;
    // The nearest point of the drive line from the shooter to the basket.
    const float line_x = c.x - a.x;
    const float line_z = c.z - a.z;
    const float line_squared = line_x * line_x + line_z * line_z;
    float t = line_squared > 0.0f ? ((b.x - a.x) * line_x + (b.z - a.z) * line_z) / line_squared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const KZVECTOR4 g = Vec(a.x + t * line_x, 0.0f, a.z + t * line_z, 1.0f);
    // The defender must stand on the basket side of the shooter.
    if ((c.x - b.x) * (a.x - b.x) + (c.z - b.z) * (a.z - b.z) >= 0.0f) return false;
    const float gx = g.x - c.x;
    const float gz = g.z - c.z;
    if (gx * gx + gz * gz < 14864.486f) return false;
    if (GambleFloorDistance(b, g) > kGambleFeet4) return false;
    const float line_length = std::sqrt(line_squared);
    if (line_length <= 0.0f) return false;
    const float ahead = ((a.x - b.x) * (a.x - c.x) + (a.z - b.z) * (a.z - c.z)) / line_length;
    if (ahead < 60.96f || ahead > 365.76f) return false;
    return GambleFaces(shooter, b, 10013);
}

float Def_GetChargeChance(AI_QBL_ACTOR* defender) {
    static const MATH_POINT kBase[] = {{0.25f, 0.1f}, {0.7f, 0.3f}, {1.0f, 1.0f}};
    const float rating = 0.75f * GambleAttribute(defender, 127) + 0.25f * GambleAttribute(defender, 25);
    const float base = std::clamp(GambleCurve(rating, kBase, 3), 0.1f, 1.0f);
    const float level = GambleInSituationTop() ? 0.25f : AI_GetDifficultyFraction();
    const float factor = std::clamp(0.5f + level, 0.5f, 1.5f);
    const float help = GambleIsHelping(defender) ? 2.0f : 1.0f;
    return std::clamp(base * factor * help, 0.0f, 1.0f);
}

void Def_UpdateChargeWatch() {
    const AI_BALL* ball = AI_GetGameBall();
    const int32_t state = ball ? ball->state : AIBALL_STATE_AT_REST;
    if (state != AIBALL_STATE_HELD && state != AIBALL_STATE_SHOT && state != AIBALL_STATE_PASS) Def_ClearChargeWatch();
    AI_QBL_ACTOR* shooter = g_charge_watch_shooter;
    if (!shooter) {
        g_charge_watch_mask = 0;
        return;
    }
    if (!GambleIsAttacking(shooter) || !shooter->team || !shooter->team->opponent) return;
    for (AI_PLAYER* defender = shooter->team->opponent->player_lists[0]; defender; defender = defender->next_teammate) {
        if (!Def_IsInChargePath(defender, shooter)) continue;
        g_charge_watch_mask &= ~(1u << GambleSlotBit(defender));
        if (GambleRandom() < Def_GetChargeChance(defender)) {
            ActorMessage_Post(defender, DEF_MESSAGE_TAKE_CHARGE, ACTOR_MESSAGE_PAYLOAD{{shooter, nullptr}, 0});
            g_charge_watch_mask = 0;
            return;
        }
    }
}

void Def_TryChargeOnContact(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender, int32_t value) {
    if (!attacker || !defender) return;
    if (GambleRandom() < 0.1f * Def_GetChargeChance(defender))
        ActorMessage_Post(defender, DEF_MESSAGE_TAKE_CHARGE, ACTOR_MESSAGE_PAYLOAD{{attacker, nullptr}, value});
}

bool Def_TrySwipeAtShooter(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker) {
    if (!defender || !attacker) return false;
    static const MATH_POINT kHeight[] = {{7.62f, 0.0f}, {15.24f, 0.45f}, {27.94f, 1.0f}};
    static const MATH_POINT kSkill[] = {{0.75f, 2.0f}, {1.4f, 1.0f}, {1.7f, 0.0f}};
    const float h = std::clamp(GambleCurve(GambleHeight(attacker) - GambleHeight(defender), kHeight, 3), 0.0f, 1.0f);
    const float skill = GambleAttribute(defender, 33) + GambleAttribute(defender, 21);
    const float k = std::clamp(GambleCurve(skill, kSkill, 3), 0.0f, 2.0f);
    if (GambleRandom() >= h * k) return false;
    if (GambleFloorDistance(defender->position, attacker->position) > 182.88f) return false;
    if (!AI_IsInConeToBasket(defender, attacker, kGambleFace45)) return false;
    if (!GambleFaces(defender, attacker->position, kGambleFace45)) return false;
    return ActorMessage_Post(defender, DEF_MESSAGE_STEAL, ACTOR_MESSAGE_PAYLOAD{{attacker, nullptr}, 3});
}

float Def_GetShooterThreat(AI_QBL_ACTOR* attacker) {
    if (!attacker) return 1.0f;
    const float distance = std::sqrt(AI_GetDistanceSquaredToBasket(attacker));
    if (distance <= 365.76f) return 1.0f;
    const float three = CourtGeometry_Get()->ThreePointDistance;
    const MATH_POINT shooting[] = {{152.4f, GambleAttribute(attacker, 6)},  {365.76f, GambleAttribute(attacker, 6)},
                                   {579.12f, GambleAttribute(attacker, 8)}, {three + 38.1f, GambleAttribute(attacker, 10)},
                                   {792.48f, GambleAttribute(attacker, 10)}, {830.58f, 0.0f}};
    const float value = GambleCurve(distance, shooting, 6);
    static const MATH_POINT kThreat[] = {{0.4f, 0.1f}, {0.5f, 0.85f}, {0.75f, 1.0f}, {0.99f, 2.5f}};
    return GambleCurve(value, kThreat, 4);
}

namespace {
// A contester's rating at the shooter's distance: the block side near the
// basket, the challenge side from twice 243.84 out.
float GambleContestRating(AI_QBL_ACTOR* player, float distance) {
    const float near_rating = (GambleAttribute(player, 21) + 2.0f * GambleAttribute(player, 27)) / 3.0f;
    const float far_rating = (GambleAttribute(player, 25) + 2.0f * GambleAttribute(player, 27)) / 3.0f;
    const float value = near_rating + (far_rating - near_rating) * (distance - 243.84f) / 243.84f;
    return std::clamp(value, std::min(near_rating, far_rating), std::max(near_rating, far_rating));
}
}  // namespace

bool Def_IsBetterSecondContester(AI_QBL_ACTOR* second, AI_QBL_ACTOR* first, AI_QBL_ACTOR* shooter,
                                 const KZVECTOR4& release_point, float shooter_distance) {
    if (!second || !first || !shooter) return false;
    const float second_distance = GambleFloorDistance(second->position, release_point);
    const float first_distance = GambleFloorDistance(first->position, release_point);
    if (second_distance > first_distance + 152.4f && !AI_IsInConeToBasket(second, shooter, kGambleFace45)) return false;
    const float gain = GambleContestRating(second, shooter_distance) - GambleContestRating(first, shooter_distance);
    if (gain > 0.1f) return true;
    return GambleHeight(second) > GambleHeight(first) + 17.78f && gain > -0.15f;
}

float Def_GetStealKindChance(int32_t kind, int32_t move, float d) {
    static const MATH_POINT kOnBall[] = {{-0.99f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.1f}, {0.99f, 0.6f}};
    static const MATH_POINT kKind1[] = {{-0.99f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.05f}, {0.99f, 0.2f}};
    static const MATH_POINT kKind2[] = {{-0.99f, 0.99f}, {-0.1f, 0.6f}, {0.0f, 0.3f}, {0.1f, 0.6f}, {0.99f, 0.99f}};
    static const MATH_POINT kKind4[] = {{-0.99f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.05f}, {0.99f, 0.25f}};
    static const MATH_POINT kKind5[] = {{-0.99f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {0.99f, 0.01f}};
    static const MATH_POINT kKind7[] = {{-0.99f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.1f}, {0.99f, 0.5f}};
    static const MATH_POINT kMove3[] = {{-0.99f, 0.1f}, {0.0f, 0.2f}, {0.99f, 0.3f}};
    static const MATH_POINT kMoveQuick[] = {{-0.99f, 0.2f}, {0.0f, 0.4f}, {0.99f, 0.8f}};
    static const MATH_POINT kMove20[] = {{-0.99f, 0.0f}, {0.0f, 0.05f}, {0.99f, 0.15f}};
    float value = 0.0f;
    float addend = 0.0f;
    switch (kind) {
        case 0: value = GambleCurve(d, kOnBall, 4); break;
        case 8: value = GambleCurve(d, kOnBall, 4), addend = 0.1f; break;
        case 1: value = GambleCurve(d, kKind1, 4); break;
        case 2: case 3: case 9: value = GambleCurve(d, kKind2, 5), addend = 0.1f; break;
        case 4: value = GambleCurve(d, kKind4, 4), addend = 0.1f; break;
        case 5: value = GambleCurve(d, kKind5, 4); break;
        case 7: value = GambleCurve(d, kKind7, 4), addend = 0.1f; break;
        case 6: {
            const int32_t m = std::clamp(move, 0, 21);
            if (m == 3) value = GambleCurve(d, kMove3, 3);
            else if (m == 4 || m == 5 || (m >= 7 && m <= 11)) value = GambleCurve(d, kMoveQuick, 3);
            else if (m == 20) value = GambleCurve(d, kMove20, 3);
            break;
        }
        default: break;
    }
    return std::clamp(std::clamp(value, 0.0f, 1.0f) + addend, 0.0f, 1.0f);
}

void Def_SetStealOverridesForTesting(DEF_STEAL_ROLL_OVERRIDE roll, DEF_STEALER_OVERRIDE stealer) {
    g_steal_roll_override = roll;
    g_stealer_override = stealer;
}

bool Def_RollStealSuccess(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind, int32_t move) {
    if (g_steal_roll_override) return g_steal_roll_override(defender, handler, kind, move);
    if (!defender || !handler) return false;
    const float d = std::clamp(0.5f * (GambleAttribute(defender, 23) + GambleAttribute(defender, 25)) -
                                   GambleAttribute(handler, 12),
                               -0.99f, 0.99f);
    float chance = Def_GetStealKindChance(kind, move, d);
    const float aggression = Defense_GetOnBallPressureSetting(defender->team);
    const float multiplier = aggression >= 0.5f ? std::clamp((aggression - 0.5f) * 0.75f * 2.0f + 1.0f, 1.0f, 1.75f)
                                                : std::clamp(aggression * 0.85f * 2.0f + 0.15f, 0.15f, 1.0f);
    chance = std::clamp(chance * multiplier, 0.0f, 1.0f);
    static const MATH_POINT kSteal[] = {{0.0f, 0.0f}, {50.0f, 1.0f}, {99.0f, 1.5f}};
    const float rating = std::round(GambleAttribute(defender, 128) * 100.0f);
    const float p = std::min(1.0f, chance * GambleCurve(rating, kSteal, 3));
    return GambleRandom() < p;
}

bool Def_IsFacingActor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* other) {
    return defender && other && GambleFaces(defender, other->position, kGambleFace70);
}

AI_QBL_ACTOR* Def_FindStealCandidate(AI_QBL_ACTOR* handler, int32_t kind) {
    if (!handler || !handler->team || !handler->team->opponent) return nullptr;
    const bool ranged = kind >= 0 && kind <= 9;
    const float own_range = 152.4f;
    const bool has_other = kind == 2 || kind == 3 || kind == 5;
    const bool skip_post = kind == 5 && GambleRandom() >= 0.2f;
    AI_QBL_ACTOR* own = nullptr;
    AI_QBL_ACTOR* other = nullptr;
    float own_best = 3.4028235e38f;
    float other_best = 3.4028235e38f;
    for (AI_PLAYER* player = handler->team->opponent->player_lists[0]; player; player = player->next_teammate) {
        const bool posting = Mvs_GetActorStateType(player) == 35;
        if (posting && (kind != 5 || skip_post)) continue;
        if (!Def_IsFacingActor(player, handler)) continue;
        const float distance = GambleFloorDistance(player->position, handler->position);
        if (GambleIsOwnMan(player, handler) || (player->behaviour_data && player->behaviour_data->assigned_opponent == handler)) {
            if ((!ranged || distance <= own_range) && distance < own_best) own = player, own_best = distance;
            continue;
        }
        if (has_other && distance <= 365.76f && distance < other_best) other = player, other_best = distance;
    }
    return own ? own : other;
}

AI_QBL_ACTOR* Def_FindStealer(AI_QBL_ACTOR* handler, int32_t kind, int32_t move) {
    if (g_stealer_override) return g_stealer_override(handler, kind, move);
    AI_QBL_ACTOR* candidate = Def_FindStealCandidate(handler, kind);
    return candidate && Def_RollStealSuccess(candidate, handler, kind, move) ? candidate : nullptr;
}

void Def_OnBallExposed(AI_QBL_ACTOR* handler, int32_t kind, int32_t move) {
    if (kind == 4 && handler && handler->team) {
        const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(handler->team);
        if (record && record->phase == 1 && KZRandom_Next(KZRandom_GetGlobal()) % 10u != 0u) return;
    }
    if (AI_QBL_ACTOR* stealer = Def_FindStealer(handler, kind, move))
        ActorMessage_Post(stealer, DEF_MESSAGE_STEAL, ACTOR_MESSAGE_PAYLOAD{{handler, nullptr}, kind});
}

bool Def_FindNearbyScreener(AI_QBL_ACTOR* defender, AI_QBL_ACTOR** out) {
    if (out) *out = nullptr;
    if (!defender || !defender->team || !defender->team->opponent) return false;
    for (AI_PLAYER* player = defender->team->opponent->player_lists[0]; player; player = player->next_teammate) {
        if (!Mvs_IsFreeMovingOrScreening(player, 0)) continue;
        if (GambleFloorDistance(player->position, defender->position) >= 304.8f) continue;
        if (out) *out = player;
        return true;
    }
    return false;
}
