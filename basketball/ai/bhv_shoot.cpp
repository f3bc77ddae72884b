#include "basketball/ai/bhv_shoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_actor_queries.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/teamai_offense_flags.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/playerchecks.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/bodymeasures.h"

namespace {

// The stack memory word where a pump fake stamps its time.
constexpr int32_t kShootFakeTimeWord = 10;
constexpr int32_t kShootFakeStateType = 45;
constexpr int32_t kShootLayupStateType = 22;
constexpr int32_t kShootDunkStateType = 21;
constexpr int32_t kShootEighthTurn = 8192;

struct SHOOT_LANE_PRESET {
    float half_width;
    float widening;
    float length;  // negative: the player's distance to the basket
};
constexpr SHOOT_LANE_PRESET kShootLanePresets[3] = {{121.92f, 0.1f, -1.0f}, {91.44f, 0.1f, -1.0f}, {45.72f, 0.2f, 152.4f}};

float ShootDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float ShootAttribute(AI_QBL_ACTOR* actor, int32_t attribute) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
}

float ShootThreeDistance() {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return court && court->ThreePointDistance > 0.0f ? court->ThreePointDistance : 723.9f;
}

float ShootLookup3(float x, float x0, float y0, float x1, float y1, float x2, float y2) {
    const MATH_POINT points[] = {{x0, y0}, {x1, y1}, {x2, y2}};
    return Math_LookupPiecewiseLinear(x, points, 3);
}

float ShootSizeScale(AI_QBL_ACTOR* actor) { return Mvs_GetRimAttackRange(actor) / 579.12f; }

bool ShootIsAiDriven(AI_QBL_ACTOR* actor) { return !Shot_IsUserDriven(actor); }

// Walks weighted entries in order; the first whose running weight exceeds
// the draw wins (the last when rounding leaves none).
struct SHOOT_WEIGHTED {
    int32_t value;
    float weight;
};
int32_t ShootWeightedPick(const SHOOT_WEIGHTED* entries, int32_t count) {
    float total = 0.0f;
    for (int32_t i = 0; i < count; ++i) total += entries[i].weight;
    const float draw = ShootDraw() * total;
    float running = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        running += entries[i].weight;
        if (running > draw) return entries[i].value;
    }
    return count > 0 ? entries[count - 1].value : 0;
}

float ShootRuleWeight(float weight) { return GameType_GetRuleFlag(15) ? weight * 2.0f : weight; }

AI_PLAYER* ShootHolder() { return AI_GetGameBallHoldingPlayer(); }

bool ShootHoldsLiveBall(AI_QBL_ACTOR* actor) {
    if (!actor || ShootHolder() != actor) return false;
    switch (GameType_GetGameState()) {
        case 2: case 10: case 15: case 17: case 18: case 21: case 22:
            return true;
        default:
            return false;
    }
}

float ShootBallDistanceToBasket(AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return Bhv_GetDistanceToOwnBasket(actor);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const float dx = ball->body.position.x - basket.x, dz = ball->body.position.z - basket.z;
    return std::sqrt(dx * dx + dz * dz);
}

float ShootBallHeight() {
    const AI_BALL* ball = AI_GetGameBall();
    return ball ? ball->body.position.y : 0.0f;
}

CON_COMMAND* ShootCommand(AI_QBL_ACTOR* actor) { return actor && actor->controller ? &actor->controller->input : nullptr; }

void ShootPopUnlessKept(AI_QBL_ACTOR* actor) { Bhv_PopTopBehaviourIfUnlocked(actor); }

float ShootHesitationTime(AI_QBL_ACTOR* actor) {
    const MATH_POINT points[] = {{0.25f, 0.7f}, {0.6f, 0.25f}, {0.9f, 0.0f}};
    return Math_LookupPiecewiseLinear(ShootAttribute(actor, 38), points, 3);
}

int32_t ShootRoundedRating(AI_QBL_ACTOR* actor, int32_t attribute) {
    const float rating = std::max(std::round(ShootAttribute(actor, attribute) * 100.0f), 0.0f);
    return static_cast<int32_t>(std::min(rating, 100.0f));
}

}  // namespace

// ---- court readings

float Bhv_GetDistanceToOwnBasket(AI_QBL_ACTOR* player) {
    return Actor_GetDistanceTo(player, AI_GetTeamBasketPosition(player));
}

uint32_t Bhv_GetHeadingToOwnBasket(AI_QBL_ACTOR* player) {
    return Actor_GetHeadingTo(player, AI_GetTeamBasketPosition(player));
}

float AI_RatingCurveAtDistance(float distance, float close, float mid, float three) {
    const MATH_POINT points[] = {{152.4f, close}, {365.76f, close}, {579.12f, mid},
                                 {ShootThreeDistance() + 38.1f, three}, {792.48f, three}, {830.58f, 0.0f}};
    return Math_LookupPiecewiseLinear(distance, points, 6);
}

float AI_GetShotRatingAtDistance(AI_QBL_ACTOR* player, float distance, int32_t set) {
    if (set) return AI_RatingCurveAtDistance(distance, ShootAttribute(player, 5), ShootAttribute(player, 7), ShootAttribute(player, 9));
    return AI_RatingCurveAtDistance(distance, ShootAttribute(player, 6), ShootAttribute(player, 8), ShootAttribute(player, 10));
}

float AI_GetShotTendencyAtDistance(AI_QBL_ACTOR* player, float distance, int32_t set) {
    const float three = std::max(ShootAttribute(player, 76), ShootAttribute(player, 79));
    if (set) return AI_RatingCurveAtDistance(distance, ShootAttribute(player, 77), ShootAttribute(player, 78), three);
    return AI_RatingCurveAtDistance(distance, ShootAttribute(player, 74), ShootAttribute(player, 75), three);
}

int32_t AI_FindOpponentsInLane(AI_QBL_ACTOR* player, AI_QBL_ACTOR** out, int32_t size, float half_width, float length,
                               float widening) {
    AI_TEAM* opponents = player ? Shot_GetOpposingTeam(player) : nullptr;
    if (!opponents) return 0;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    float ux = basket.x - player->position.x, uz = basket.z - player->position.z;
    const float to_basket = std::sqrt(ux * ux + uz * uz);
    if (to_basket <= 0.0f) return 0;
    ux /= to_basket;
    uz /= to_basket;
    if (length < 0.0f) length = to_basket;
    int32_t count = 0;
    for (AI_PLAYER* opponent = opponents->player_lists[0]; opponent; opponent = opponent->next_teammate) {
        const float rx = opponent->position.x - player->position.x, rz = opponent->position.z - player->position.z;
        const float along = rx * ux + rz * uz;
        const float across = std::fabs(rx * -uz + rz * ux);
        if (along < 0.0f || along > length) continue;
        if (across > half_width + along * widening) continue;
        if (out && count < size) out[count] = opponent;
        ++count;
    }
    return count;
}

int32_t AI_FindOpponentsInLanePreset(AI_QBL_ACTOR* player, int32_t row, AI_QBL_ACTOR** out, int32_t size) {
    const SHOOT_LANE_PRESET& preset = kShootLanePresets[std::clamp(row, 0, 2)];
    return AI_FindOpponentsInLane(player, out, size, preset.half_width, preset.length, preset.widening);
}

int32_t AI_IsPathToBasketClear(AI_QBL_ACTOR* player, float range) {
    AI_TEAM* opponents = player ? Shot_GetOpposingTeam(player) : nullptr;
    if (!opponents) return 1;
    range = std::min(range, Bhv_GetDistanceToOwnBasket(player));
    const uint32_t to_basket = Bhv_GetHeadingToOwnBasket(player);
    for (AI_PLAYER* opponent = opponents->player_lists[0]; opponent; opponent = opponent->next_teammate) {
        const float dx = opponent->position.x - player->position.x, dz = opponent->position.z - player->position.z;
        if (std::sqrt(dx * dx + dz * dz) > range) continue;
        if (std::abs(Defense_HeadingDifference(Defense_HeadingOf(dx, dz), to_basket)) <= 12743) return 0;
    }
    return 1;
}

void AI_NoteOffenseActionTaken(AI_QBL_ACTOR* player) {
    if (!player) return;
    const int32_t mode = TeamAi_GetPlayState(player->team);
    if (mode == 5) {
        AI_EndTeamPlayForAction(player);
        TeamAi_MarkActionTaken(player->team);
    } else if (mode == 6 && TeamAi_IsPlayBroken(player->team)) {
        TeamAi_MarkActionTaken(player->team);
    }
}

float Bhv_GetLastShotFakeTime(const AI_QBL_ACTOR* actor) {
    const BHV_ACTOR_DATA* stack = actor ? actor->behaviour_data : nullptr;
    if (!stack) return 0.0f;
    float time = 0.0f;
    std::memcpy(&time, &stack->memory[kShootFakeTimeWord], sizeof(time));
    return time;
}

// ---- shot choice

namespace {

float ShootDunkChance(AI_QBL_ACTOR* player, float to_basket, bool set) {
    float nearest_opponent = 3.4028235e38f;
    if (AI_TEAM* opponents = Shot_GetOpposingTeam(player)) {
        const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
        for (AI_PLAYER* opponent = opponents->player_lists[0]; opponent; opponent = opponent->next_teammate) {
            const float dx = opponent->position.x - basket.x, dz = opponent->position.z - basket.z;
            nearest_opponent = std::min(nearest_opponent, std::sqrt(dx * dx + dz * dz));
        }
    }
    if (to_basket + 182.88f < nearest_opponent) return 1.0f;  // a breakaway
    const float r = ShootAttribute(player, set ? 62 : 61);
    const float t = ShootAttribute(player, set ? 60 : 59);
    float d = r;
    if (t > 0.0f) d = std::min(d, r / (t + r));
    if (GameType_GetRuleFlag(15) && d > 0.0f) d *= 2.0f;
    return d;
}

float ShootHeight(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player && player->roster_record ? Player_GetHeight(player->roster_record) : 0.0f;
}

int32_t ShootRimOrDunk(AI_QBL_ACTOR* player, float dunk_chance) {
    return Mvs_CanDunk(player, true) && ShootDraw() < dunk_chance ? BHV_SHOT_DUNK : BHV_SHOT_RIM;
}

}  // namespace

int32_t Bhv_ChooseShotType(AI_QBL_ACTOR* player, float contest, int32_t no_rim, int32_t beat_one) {
    const float to_basket = Bhv_GetDistanceToOwnBasket(player);
    const float scale = ShootSizeScale(player);
    const bool set = Mvs_IsSetForShot(player);
    float dunk = ShootDunkChance(player, to_basket, set);
    if (!no_rim && to_basket < 579.12f * scale) {
        AI_QBL_ACTOR* in_lane[5] = {};
        int32_t count = AI_FindOpponentsInLane(player, in_lane, 5, 91.44f, to_basket, 0.1f);
        if (beat_one) count = std::max(count - 1, 0);
        bool attack = false;
        if (count == 0) return ShootRimOrDunk(player, dunk);
        if (count == 1) {
            const float g = std::clamp((ShootAttribute(player, 63) - 0.5f) * 0.625f, 0.0f, 0.25f);
            const float h = ShootAttribute(player, 104);
            float t = beat_one ? 1.0f : h / std::max(AI_GetShotTendencyAtDistance(player, to_basket, set) + h, 0.01f);
            if (in_lane[0] && ShootHeight(in_lane[0]) > ShootHeight(player) + 15.24f &&
                (ShootAttribute(player, 68) + h) / 2.0f < 0.6f)
                t = 0.0f;
            dunk *= g;
            attack = ShootDraw() < t;
            if (attack) return ShootRimOrDunk(player, dunk);
        }
        if (set) {
            const float post_choice = ShootLookup3(ShootAttribute(player, 72), 0.4f, 0.0f, 0.75f, 0.5f, 0.99f, 1.0f);
            if (ShootDraw() < post_choice) return BHV_SHOT_CLOSE_MOVE;
            return to_basket >= 304.8f ? BHV_SHOT_FOOTWORK : BHV_SHOT_RIM;
        }
    }
    if (to_basket / scale < 182.88f) {
        return Mvs_CanDunk(player, false) && ShootDraw() < dunk ? BHV_SHOT_DUNK : BHV_SHOT_PLAIN;
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float basket_depth = court ? court->BasketZ : 1272.54f;
    const bool level_with_rim = std::fabs(player->position.z) > basket_depth - 30.48f;
    if ((set || level_with_rim) && to_basket > 304.8f && to_basket < 640.08f && AI_IsPathToBasketClear(player, 365.76f) == 0)
        return BHV_SHOT_FOOTWORK;
    SHOOT_WEIGHTED entries[2];
    int32_t count = 0;
    const int32_t facing_off = std::abs(Defense_HeadingDifference(Mvs_GetActorDirection(player), Bhv_GetHeadingToOwnBasket(player)));
    if (contest > 0.8f && to_basket > 304.8f && facing_off <= 12742)
        entries[count++] = {BHV_SHOT_FADE, ShootRuleWeight(ShootAttribute(player, 82))};
    entries[count++] = {BHV_SHOT_PLAIN, 0.5f};
    return ShootWeightedPick(entries, count);
}

namespace {

int32_t ShootFootworkRequest(AI_QBL_ACTOR* player, bool late, bool pressed, float contest) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float half_length = court ? court->HalfLength : 1432.56f;
    const float to_end = half_length - std::fabs(player->position.z);
    const int32_t direction = AI_GetActorAttackDirection(player);
    const uint32_t up_court = direction >= 0 ? 0u : 32768u;
    const bool moving_up = player->velocity.z * static_cast<float>(direction) > 0.0f;
    const bool attacking =
        moving_up && std::abs(Defense_HeadingDifference(Mvs_GetActorDirection(player), up_court)) <= kShootEighthTurn;
    if (to_end < 121.92f) return attacking ? 26 : 41;
    if (to_end < 365.76f) {
        if (!attacking) return 41;
        if (late || !pressed) return 26;
        return ShootDraw() < 0.5f ? 42 : 43;
    }
    SHOOT_WEIGHTED entries[4];
    int32_t count = 0;
    if (!late && contest > 0.2f && pressed) {
        const float a = ShootRuleWeight(ShootAttribute(player, 83));
        entries[count++] = {42, a / 2.0f};
        entries[count++] = {43, a / 2.0f};
    }
    const bool big = ShootHeight(player) >= 205.64f;
    if (!late && contest > 0.2f && (!big || Mvs_IsInPostUpState(player)))
        entries[count++] = {44, ShootRuleWeight(ShootAttribute(player, 81))};
    entries[count++] = {41, 1.0f};
    return ShootWeightedPick(entries, count);
}

int32_t ShootRimRequest(AI_QBL_ACTOR* player, bool late, bool pressed) {
    const float squared = (Bhv_GetDistanceToOwnBasket(player) * Bhv_GetDistanceToOwnBasket(player));
    const bool lane_clear = AI_FindOpponentsInLane(player, nullptr, 0, 91.44f, 304.8f, 0.1f) == 0;
    if (lane_clear || squared <= 133780.39f) return 28;
    if (std::sqrt(squared) / ShootSizeScale(player) < 243.84f) return 28;
    SHOOT_WEIGHTED entries[5];
    int32_t count = 0;
    const int32_t approach = std::abs(Defense_HeadingDifference(Bhv_GetHeadingToOwnBasket(player), 0));
    entries[count++] = {approach >= 12744 && approach <= 20024 ? 31 : 28, 0.5f};
    entries[count++] = {45, ShootRuleWeight(ShootAttribute(player, 72) * 0.33f)};
    if (!late) {
        int32_t plus = 0, minus = 0;
        if (AI_TEAM* opponents = Shot_GetOpposingTeam(player)) {
            const uint32_t to_basket = Bhv_GetHeadingToOwnBasket(player);
            for (AI_PLAYER* opponent = opponents->player_lists[0]; opponent; opponent = opponent->next_teammate) {
                const uint32_t bearing = Defense_HeadingOf(opponent->position.x - player->position.x,
                                                           opponent->position.z - player->position.z);
                (Defense_HeadingDifference(bearing, to_basket) > 0 ? plus : minus) += 1;
            }
        }
        if (plus != minus) {
            entries[count++] = {plus >= minus ? 38 : 37, ShootRuleWeight(ShootAttribute(player, 70))};
            entries[count++] = {plus >= minus ? 36 : 35, ShootRuleWeight(ShootAttribute(player, 71))};
        }
    }
    if (pressed && squared > 112412.68f) entries[count++] = {40, ShootRuleWeight(ShootAttribute(player, 69))};
    return ShootWeightedPick(entries, count);
}

}  // namespace

int32_t Bhv_ChooseShotRequest(int32_t shot_type, AI_QBL_ACTOR* player) {
    if (GameType_IsThreePointShootout()) return BHV_SHOT_REQUEST_PLAIN;
    const bool late = GameClock_GetPossessionTimeLeft() < 4.0f;
    const bool pressed = ShootIsAiDriven(player) && AI_FindOpponentsInLanePreset(player, 2, nullptr, 0) > 0;
    switch (shot_type) {
        case BHV_SHOT_FADE: return 27;
        case BHV_SHOT_DUNK: return 32;
        case BHV_SHOT_CLOSE_MOVE: return 45;
        case BHV_SHOT_FOOTWORK: return ShootFootworkRequest(player, late, pressed, 0.0f);
        case BHV_SHOT_RIM: return ShootRimRequest(player, late, pressed);
        default: return BHV_SHOT_REQUEST_PLAIN;
    }
}

// ---- BHV_SHOOT

BHV_SHOOT::BHV_SHOOT(AI_QBL_ACTOR* actor, int32_t flags_of_shot, int32_t type_of_shot)
    : BHV_BASE(17), shot_flags(flags_of_shot), shot_type(type_of_shot) {
    const bool beat_one = (flags_of_shot & BHV_SHOOT_BEAT_ONE) != 0;
    const bool no_rim = (flags_of_shot & BHV_SHOOT_NO_RIM) && !beat_one;
    if (shot_type == BHV_SHOT_CHOOSE && actor) shot_type = Bhv_ChooseShotType(actor, 0.0f, no_rim, beat_one);
    if (shot_type == BHV_SHOT_CHOOSE) shot_type = BHV_SHOT_PLAIN;
    request = actor ? Bhv_ChooseShotRequest(shot_type, actor) : BHV_SHOT_REQUEST_PLAIN;
    start_time = Bhv_GetGameTime();
    no_hesitation = (flags_of_shot & BHV_SHOOT_NO_HESITATION) && shot_type == BHV_SHOT_FOOTWORK ? 1 : 0;
    if (shot_type == BHV_SHOT_FOOTWORK && actor) {
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        const float basket_depth = court ? court->BasketZ : 1272.54f;
        if (std::fabs(actor->position.z) > basket_depth - 30.48f)
            move_heading = AI_GetActorAttackDirection(actor) <= 0 ? 0 : 32768;
        else
            move_heading = static_cast<int32_t>(Defense_HeadingOf(actor->velocity.x, actor->velocity.z));
    }
    if (flags_of_shot & BHV_SHOOT_NO_PASS_OUT || !actor) return;
    const float vision = ShootAttribute(actor, 15);
    if (shot_type <= BHV_SHOT_FADE) {
        pass_out_allowed = ShootDraw() < ShootLookup3(vision, 0.62f, 0.0f, 0.75f, 0.1f, 0.99f, 0.3f) ? 1 : 0;
        pass_out_margin = ShootLookup3(vision, 0.25f, -1.0f, 0.62f, 0.0f, 0.99f, 0.05f);
    } else {
        const float d = static_cast<float>(ShootRoundedRating(actor, 105) - ShootRoundedRating(actor, 104));
        const MATH_POINT chance[] = {{-20.0f, 0.0f}, {-12.0f, 0.2f}, {-7.0f, 0.75f}, {0.0f, 1.0f}};
        const MATH_POINT margin[] = {{-50.0f, -1.0f}, {-20.0f, -0.56f}, {-7.0f, 0.0f}, {30.0f, 0.1f}};
        const bool can_see = ShootLookup3(vision, 0.62f, 0.0f, 0.75f, 0.1f, 0.99f, 0.3f) > 0.0f;
        pass_out_allowed = can_see && ShootDraw() < Math_LookupPiecewiseLinear(d, chance, 4) ? 1 : 0;
        pass_out_margin = Math_LookupPiecewiseLinear(d, margin, 4);
    }
    if (TeamAi_GetPlayState(actor->team) == 1 && Transition_GetPlanKind() == 0) pass_out_allowed = 0;
}

namespace {

void ShootSteer(BHV_SHOOT* shoot, AI_QBL_ACTOR* actor, CON_COMMAND* command) {
    const uint32_t to_basket = Bhv_GetHeadingToOwnBasket(actor);
    switch (shoot->shot_type) {
        case BHV_SHOT_CHOOSE:
        case BHV_SHOT_PLAIN:
            command->stickSpeed = 0.0f;
            return;
        case BHV_SHOT_FADE:
            command->stickDirection = (to_basket + 32768u) & 0xFFFFu;
            break;
        case BHV_SHOT_FOOTWORK:
            command->stickDirection = static_cast<uint32_t>(shoot->move_heading) & 0xFFFFu;
            break;
        default:
            command->stickDirection = to_basket;
            break;
    }
    command->stickSpeed = 1.0f;
}

// Passing out of the shot: when the shot is poor (or rushed) and a team-mate
// has a better one, the pass wins.
int32_t ShootTryPassOut(BHV_SHOOT* shoot, AI_QBL_ACTOR* actor, int32_t state_type) {
    AI_PLAYER* player = actor->AsPlayer();
    if (!player) return 0;
    const bool finishing = state_type == kShootLayupStateType || state_type == kShootDunkStateType;
    BHV_OFFENSE_DECISION decision;
    BHV_OFFENSE_QUERY query;
    query.option_mask = 0xFFFFFFFFu;
    Bhv_EvaluateOffenseChoices(&decision, query, player, 0);
    query.option_mask = ~(1u << OFFENSE_CHOICE_SHOOT);
    Bhv_ScoreOffenseChoices(&decision, query, actor);
    const float shot_score = decision.scores[OFFENSE_CHOICE_SHOOT];
    const bool rushed = finishing && decision.defensive_pressure > 1.75f;
    if (shot_score >= 0.9f && !rushed) return 0;
    query.option_mask = ~(1u << OFFENSE_CHOICE_PASS_FOR_SHOT);
    query.margin = std::min(-shot_score, 0.0f) + shoot->pass_out_margin + (rushed ? 0.1f : 0.0f);
    decision.chosen = OFFENSE_CHOICE_NONE;
    Bhv_ScoreOffenseChoices(&decision, query, actor);
    if (decision.chosen != OFFENSE_CHOICE_PASS_FOR_SHOT) return 0;
    AI_PLAYER* target = decision.chosen_target;
    ShootPopUnlessKept(actor);
    Bhv_CarryOutOffenseChoice(OFFENSE_CHOICE_PASS_FOR_SHOT, actor, target);
    return BHV_RESULT_RUN_AGAIN;
}

bool ShootMayConsiderFake(BHV_SHOOT* shoot, AI_QBL_ACTOR* actor, bool shooting) {
    if (!shooting || shoot->fake_considered) return false;
    if (TeamAi_GetPlayState(actor->team) == 1) return false;
    if (!(Bhv_GetGameTime() > Bhv_GetLastShotFakeTime(actor) + 3.0f)) return false;
    const float distance = Bhv_GetDistanceToOwnBasket(actor);
    if (distance <= 91.44f) return false;
    const float progress = Mvs_GetShotProgress(actor);
    if (!(progress > 0.0f && progress < 0.05f)) return false;
    return Mvs_IsOpponentInFront(actor, std::min(distance, 182.88f), kShootEighthTurn);
}

}  // namespace

int32_t BHV_SHOOT::Update(AI_QBL_ACTOR* actor) {
    if (!ShootHoldsLiveBall(actor)) return BHV_RESULT_FINISHED;
    CON_COMMAND* command = ShootCommand(actor);
    if (!command) return BHV_RESULT_FINISHED;
    const int32_t state_type = Mvs_GetActorStateType(actor);
    const bool shooting = Mvs_IsInShotState(actor) && state_type != kShootFakeStateType;
    ShootSteer(this, actor, command);
    const float ball_distance = ShootBallDistanceToBasket(actor);
    if (!no_hesitation && Bhv_GetGameTime() - start_time < ShootHesitationTime(actor) &&
        GameClock_GetPossessionTimeLeft() > 3.0f && ball_distance > 182.88f)
        return 0;
    if (!shooting) {
        command->request = request;
        command->requestArgument = 0;
    }
    const bool finishing = state_type == kShootLayupStateType || state_type == kShootDunkStateType;
    if (pass_out_allowed && ball_distance > 152.4f && ShootBallHeight() < 243.84f &&
        (!finishing || ball_distance < 304.8f)) {
        if (const int32_t handed = ShootTryPassOut(this, actor, state_type)) return handed;
    }
    if (ShootMayConsiderFake(this, actor, shooting)) {
        fake_considered = 1;
        if (ShootDraw() < ShootAttribute(actor, 73) * 0.33f) {
            ShootPopUnlessKept(actor);
            Bhv_PushShotFake(actor, 1);
            return BHV_RESULT_RUN_AGAIN;
        }
    }
    return 0;
}

// ---- pump fake and catch-and-shoot

namespace {

constexpr int32_t kShootBlockStateType = 13;
constexpr int32_t kShootCatchStateType = 16;
constexpr uint32_t kShootFakeDecisionMask = 762;  // every choice but a pass out of the fake

void ShootStopIfAiDriven(AI_QBL_ACTOR* actor) {
    CON_COMMAND* command = ShootCommand(actor);
    if (!command || !ShootIsAiDriven(actor)) return;
    command->inputFlags &= ~CON_COMMAND_IDLE_CLEARED;
    command->stickSpeed = 0.0f;
}

// Runs the offence decision; 2 when a choice won and was carried out.
int32_t ShootDecideAndHandOver(AI_QBL_ACTOR* actor, uint32_t mask, uint32_t flags) {
    AI_PLAYER* player = actor->AsPlayer();
    if (!player) return 0;
    BHV_OFFENSE_DECISION decision;
    BHV_OFFENSE_QUERY query;
    query.option_mask = mask;
    query.flags = flags;
    Bhv_EvaluateOffenseChoices(&decision, query, player, 0);
    Bhv_ScoreOffenseChoices(&decision, query, actor);
    if (decision.chosen == OFFENSE_CHOICE_NONE) return 0;
    const int32_t choice = decision.chosen;
    AI_PLAYER* target = decision.chosen_target;
    ShootPopUnlessKept(actor);
    Bhv_CarryOutOffenseChoice(choice, actor, target);
    return BHV_RESULT_RUN_AGAIN;
}

bool ShootIsRunningAt(const AI_QBL_ACTOR* runner, const AI_QBL_ACTOR* target) {
    const float speed = std::sqrt(runner->velocity.x * runner->velocity.x + runner->velocity.z * runner->velocity.z);
    if (speed <= 0.0f) return false;
    const uint32_t moving = Defense_HeadingOf(runner->velocity.x, runner->velocity.z);
    const uint32_t toward = Defense_HeadingOf(target->position.x - runner->position.x, target->position.z - runner->position.z);
    return std::abs(Defense_HeadingDifference(moving, toward)) <= kShootEighthTurn;
}

}  // namespace

int32_t BHV_SHOTFAKE::Update(AI_QBL_ACTOR* actor) {
    ShootStopIfAiDriven(actor);
    if (ShootHolder() != actor || GameClock_GetPossessionTimeLeft() < 1.7f) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (Bhv_GetGameTime() > end_time) return BHV_RESULT_FINISHED;
    if (fake_counter >= 1) {
        AI_PLAYER* nearest = AI_GetNearestOpponentExcept(actor, nullptr, 0);
        if (nearest && Mvs_GetActorStateType(nearest) == kShootBlockStateType) {
            // The defender has left his feet: go by him, or end the fake.
            if (!forced_flag) return BHV_RESULT_FINISHED;
            const int32_t handed = ShootDecideAndHandOver(actor, kShootFakeDecisionMask, 4u);
            return handed ? handed : BHV_RESULT_FINISHED;
        }
    }
    if (fake_counter >= fake_count) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (CON_COMMAND* command = ShootCommand(actor)) {
        command->request = BHV_SHOT_REQUEST_FAKE;
        command->requestArgument = 26;
    }
    return 0;
}

int32_t BHV_CATCHANDSHOOT::Update(AI_QBL_ACTOR* actor) {
    if (!GameType_IsActive() || GameType_GetGameState() != 10) return BHV_RESULT_FINISHED;
    ShootStopIfAiDriven(actor);
    if (ShootHolder() == actor) {
        if (Mvs_GetActorStateType(actor) == kShootCatchStateType && !Mvs_IsCatchReady(actor)) return 0;
        const float distance = Bhv_GetDistanceToOwnBasket(actor);
        if (Mvs_GetShotProgress(actor) < 0.05f && GameClock_GetPossessionTimeLeft() > 1.7f && distance > 91.44f) {
            AI_QBL_ACTOR* closer = Mvs_FindOpponentInFront(actor, 274.32f, kShootEighthTurn);
            if (closer && ShootIsRunningAt(closer, actor) && ShootDraw() < 0.4f) {
                // A defender flying at the catch: fake him out of the way.
                const int32_t decide_after = ShootDraw() < ShootAttribute(actor, 86) ? 1 : 0;
                ShootPopUnlessKept(actor);
                Bhv_PushShotFake(actor, decide_after);
                return BHV_RESULT_RUN_AGAIN;
            }
        }
        if (const int32_t handed = ShootDecideAndHandOver(actor, 0u, 0u)) return handed;
        AI_NoteOffenseActionTaken(actor);
        return BHV_RESULT_FINISHED;
    }
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball) return BHV_RESULT_FINISHED;
    const bool held = ball->state == AIBALL_STATE_HELD;
    const bool passed_to_him = ball->state == AIBALL_STATE_PASS && AI_GetBallPossessorPlayer() == actor->AsPlayer();
    if (!held && !passed_to_him) return BHV_RESULT_FINISHED;
    if (held) {
        AI_PLAYER* holder = ShootHolder();
        if (holder && !Bhv_IsTopKeepPassing(holder)) return BHV_RESULT_FINISHED;
    }
    if (Court_IsActorInBounds(actor, 0.0f)) return 0;
    KZVECTOR4 inside = actor->position;
    Court_ClampPointToBounds(&inside, 91.44f);
    Bhv_MoveTowardPointSimple(actor, inside, 1.0f, 0.0f, 0, 0.0f);
    return 0;
}
