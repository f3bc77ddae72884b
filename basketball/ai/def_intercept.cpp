// Jumping a pass lane: who is sent (message 13) and, when the message is
// handled, whether he goes for it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_difficulty.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/teamai_queries.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kInterceptLongPass = 1371.6f;
constexpr int32_t kInterceptOffballPostType = 71;
constexpr int32_t kInterceptTwoPlayerCatchType = 16;

float InterceptRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

float InterceptNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

float InterceptFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float InterceptFloorSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

float InterceptAttribute(AI_QBL_ACTOR* actor, int32_t attribute) { return AI_GetActorAttribute(actor, attribute); }

float InterceptCurve(float x, const MATH_POINT* points, int32_t count) {
    return Math_LookupPiecewiseLinear(x, points, count);
}

uint32_t InterceptHeading(const KZVECTOR4& from, const KZVECTOR4& to) { return AI_HeadingOf(to.x - from.x, to.z - from.z); }

// The defender the team AI holds in its state 20 meets the catcher without
// the bonus of being nearer.
bool InterceptIsDesignated(const AI_QBL_ACTOR* defender) {
    const AI_TEAM_AI_RECORD* record = defender->team ? AiTeam_GetAiRecord(defender->team) : nullptr;
    return record && record->state == 20 && record->special_defender == defender;
}

}  // namespace

float Def_GetInterceptMargin(KZVECTOR4* intercept, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver,
                             const DEF_PASS_TIMING& pass, float* flight_time) {
    constexpr float kNoChance = -std::numeric_limits<float>::infinity();
    if (flight_time) *flight_time = 0.0f;
    if (!intercept || !defender) return kNoChance;
    const float top_speed = AI_GetActorTopSpeed(defender);
    const float flight = pass.catch_time - pass.release_time;
    const float lane_length = InterceptFloorDistance(pass.release_point, pass.catch_point);
    // A pass without a flight time or length, or a defender who cannot move,
    // leaves nothing to time: no interception.
    if (!(top_speed > 0.0f) || !(flight > 0.0f) || !(lane_length > 0.0f)) return kNoChance;
    const KZVECTOR4 ahead = Vec(defender->position.x + 0.3f * defender->velocity.x, 0.0f,
                                defender->position.z + 0.3f * defender->velocity.z, 1.0f);
    float run = InterceptFloorDistance(ahead, *intercept);
    float reach = run / top_speed;
    const float ball_speed = lane_length / flight;
    const float defender_to_catch = InterceptFloorSquared(defender->position, pass.catch_point);
    const float receiver_to_catch =
        receiver ? InterceptFloorSquared(receiver->position, pass.catch_point) : std::numeric_limits<float>::infinity();
    const bool near = TeamAi_IsNearerThan(pass.release_point, defender, receiver);
    const bool between = std::abs(AI_AngleDifference(InterceptHeading(defender->position, pass.release_point),
                                                     InterceptHeading(defender->position, pass.catch_point))) > 24575;
    const bool cone = receiver && AI_IsInConeToBasket(defender, receiver, 20935);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const bool inside = TeamAi_IsSpacingOpen(InterceptFloorSquared(pass.release_point, basket),
                                             InterceptFloorSquared(pass.catch_point, basket), lane_length);
    float bonus = 0.0f;
    float handicap = 0.0f;
    const bool nearer = defender_to_catch < receiver_to_catch;
    auto nearer_rule = [&] {
        if (nearer) bonus = InterceptIsDesignated(defender) ? 0.0f : -0.16f;
    };
    if (!inside) {
        bool far_side = false;
        if (receiver) {
            const float rdx = defender->position.x - receiver->position.x;
            const float rdz = defender->position.z - receiver->position.z;
            const float rtx = pass.catch_point.x - receiver->position.x;
            const float rtz = pass.catch_point.z - receiver->position.z;
            far_side = rdx * rtx + rdz * rtz < 0.0f;
        }
        if (!nearer) handicap = !between && cone && far_side ? 0.22f : 0.0f;
        else nearer_rule();
    } else if (near) {
        // On the lane's near side the defender may cut the pass off at the
        // foot point of his position on the lane.
        const float ux = (pass.release_point.x - pass.catch_point.x) / lane_length;
        const float uz = (pass.release_point.z - pass.catch_point.z) / lane_length;
        const float along = (defender->position.x - pass.catch_point.x) * ux + (defender->position.z - pass.catch_point.z) * uz;
        if (along > 0.0f && along < lane_length && along < InterceptFloorDistance(pass.catch_point, *intercept)) {
            const KZVECTOR4 foot = Vec(pass.catch_point.x + along * ux, 0.0f, pass.catch_point.z + along * uz, 1.0f);
            const float foot_run = InterceptFloorDistance(ahead, foot);
            if (foot_run < run) {
                *intercept = foot;
                run = foot_run;
                reach = run / top_speed;
            }
        }
        nearer_rule();
    } else {
        if (!nearer) handicap = !between && cone ? 0.16f : 0.0f;
        else nearer_rule();
    }
    const float dx = intercept->x - pass.release_point.x;
    const float dy = intercept->y - pass.release_point.y;
    const float dz = intercept->z - pass.release_point.z;
    const float ball_time = std::sqrt(dx * dx + dy * dy + dz * dz) / ball_speed;
    if (flight_time) *flight_time = ball_time;
    return (pass.release_time - InterceptNow() + ball_time) - (handicap + reach + bonus);
}

void Def_ChooseInterceptor(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const DEF_PASS_TIMING& pass,
                           int32_t pass_word, int32_t skip) {
    if (!passer || !receiver || skip || GameSetup_GetMode() == 4) return;
    if (InterceptFloorSquared(pass.release_point, pass.catch_point) < 0.1f) return;
    if (!passer->team || !passer->team->opponent) return;
    KZVECTOR4 start = pass.catch_point;
    TeamAi_LimitApproach(&start, pass.release_point);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    AI_QBL_ACTOR* chosen = nullptr;
    float best = -3.4028235e38f;
    for (AI_PLAYER* defender = passer->team->opponent->player_lists[0]; defender; defender = defender->next_teammate) {
        KZVECTOR4 point = start;
        float margin = Def_GetInterceptMargin(&point, defender, receiver, pass, nullptr);
        const float own_distance = InterceptFloorDistance(defender->position, basket);
        const float beyond = InterceptFloorDistance(point, basket) - own_distance;
        if (beyond > 0.0f) {
            // A defender who would leave the basket behind him goes only when
            // he gives up little or nobody dangerous.
            const AI_ACTOR* man = AI_GetMatchupOpponent(defender);
            const bool qualifies = beyond <= 60.96f || !man || man == receiver ||
                                   InterceptFloorDistance(man->position, basket) >= 365.76f;
            if (!qualifies) continue;
            const float closeness = std::clamp(1.0f - (own_distance - 182.88f) / 243.84f, 0.0f, 1.0f);
            const float cost = std::clamp((beyond - 60.96f) * 0.75f / 182.88f, 0.0f, 0.75f);
            margin -= cost * closeness;
        }
        if (margin > best) best = margin, chosen = defender;
    }
    ACTOR_MESSAGE_PAYLOAD payload{{passer, receiver}, 0};
    payload.points[0] = start;
    payload.points[1] = pass.release_point;
    payload.points[2] = pass.catch_point;
    payload.times[0] = pass.release_time;
    payload.times[1] = pass.catch_time;
    payload.word = pass_word;
    if (chosen) ActorMessage_Post(chosen, DEF_MESSAGE_INTERCEPT, payload);
}

bool Def_RollDeflection(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver) {
    if (!defender || !receiver) return false;
    // The contest partner's side class comes from the motion code; without a
    // partner the class is 0.
    static const float kBySideClass[5] = {0.05f, 0.5f, 0.2f, 0.2f, 0.05f};
    const int32_t side_class = std::clamp(Mvs_GetContestPartnerSideClass(receiver), 0, 4);
    static const MATH_POINT kSlider[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.5f}};
    static const MATH_POINT kRating[] = {{0.0f, 0.0f}, {0.5f, 0.8f}, {0.99f, 1.0f}};
    const float p = std::min(1.0f, InterceptCurve(TuneData_GetSlider(51), kSlider, 3) * kBySideClass[side_class] *
                                       InterceptCurve(InterceptAttribute(defender, 126), kRating, 3));
    return InterceptRandom() < p;
}

float Def_GetInterceptLaneWeight(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, const KZVECTOR4& catch_point) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float dx = catch_point.x - basket.x;
    const float dy = catch_point.y - basket.y;
    const float dz = catch_point.z - basket.z;
    const float q = dx * dx + dy * dy + dz * dz;
    if (q >= 133780.39f || (defender && receiver && AI_IsInConeToBasket(defender, receiver, 10923))) return 1.0f;
    return std::clamp(10.0f + (4.0f - 10.0f) * (q - 45522.49f) / (133780.39f - 45522.49f), 4.0f, 10.0f);
}

namespace {

// The defender's facing term for a short pass: how squarely he looks at
// the receiver.
float InterceptFacingFactor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver) {
    const uint32_t to_target = InterceptHeading(defender->position, receiver->position);
    const float off = static_cast<float>(
        std::abs(AI_AngleDifference(to_target, static_cast<uint32_t>(defender->direction) & 0xFFFFu)));
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float speed = std::hypot(receiver->velocity.x, receiver->velocity.z);
    const bool running_at_basket =
        InterceptFloorDistance(receiver->position, basket) <= 640.08f && speed > 91.44f &&
        std::abs(AI_AngleDifference(AI_HeadingOf(receiver->velocity.x, receiver->velocity.z),
                                    InterceptHeading(receiver->position, basket))) < 10923;
    if (running_at_basket) {
        static const MATH_POINT kFacing[] = {{20025.0f, 1.0f}, {21845.0f, 0.3f}, {25486.0f, 0.05f}};
        return InterceptCurve(off, kFacing, 3);
    }
    return std::clamp(1.0f - 0.95f * (off - 20025.0f) / 1820.0f, 0.05f, 1.0f);
}

}  // namespace

float Def_GetInterceptChance(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, KZVECTOR4* intercept,
                             const DEF_PASS_TIMING& pass, DEF_INTERCEPT_FACTORS* factors) {
    DEF_INTERCEPT_FACTORS local{};
    DEF_INTERCEPT_FACTORS& f = factors ? *factors : local;
    f = DEF_INTERCEPT_FACTORS{};
    if (!defender || !receiver || !intercept) return 0.0f;
    float rating = InterceptAttribute(defender, 126);
    const float lane_length = InterceptFloorDistance(pass.release_point, pass.catch_point);
    const bool long_pass = lane_length >= kInterceptLongPass;
    const bool near = TeamAi_IsNearerThan(pass.release_point, defender, receiver);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float release_squared = InterceptFloorSquared(pass.release_point, basket);
    const float catch_squared = InterceptFloorSquared(pass.catch_point, basket);
    const bool inside = TeamAi_IsSpacingOpen(release_squared, catch_squared, lane_length);
    static const MATH_POINT kInsideLength[] = {{152.4f, 2.0f}, {182.88f, 2.15f}, {304.8f, 2.3f},
                                               {457.2f, 2.6f}, {762.0f, 2.8f},   {1371.6f, 3.0f}};
    static const MATH_POINT kOutsideLength[] = {{213.36f, 0.0f}, {243.84f, 0.3f},  {304.8f, 0.4f},
                                                {609.6f, 1.0f},  {1066.8f, 1.1f}, {1524.0f, 3.0f}};
    if (inside) {
        if (near) rating *= 2.0f;
        f.length = InterceptCurve(lane_length, kInsideLength, 6);
    } else {
        if (near && (catch_squared < release_squared || pass.release_point.x * pass.catch_point.x < 0.0f)) rating *= 1.2f;
        f.length = InterceptCurve(lane_length, kOutsideLength, 6);
    }
    const int32_t receiver_type = Mvs_GetActorStateType(receiver);
    const bool post_catch = receiver_type == kInterceptOffballPostType || receiver_type == kInterceptTwoPlayerCatchType;
    const float measure = post_catch ? InterceptFloorDistance(defender->position, basket)
                                     : InterceptFloorDistance(pass.catch_point, basket);
    static const float kD0[5] = {1.0f, 1.15f, 1.3f, 1.75f, 2.0f};
    static const float kD1[5] = {0.75f, 0.8f, 0.9f, 0.95f, 1.0f};
    static const float kD2[5] = {0.5f, 0.35f, 0.4f, 0.45f, 0.55f};
    static const float kD3[5] = {0.4f, 0.25f, 0.3f, 0.4f, 0.4f};
    static const float kD4[5] = {0.3f, 0.2f, 0.2f, 0.3f, 0.3f};
    const MATH_POINT distance_curve[] = {{0.0f, AI_EvaluateDifficultyCurve(kD0)},
                                         {365.76f, AI_EvaluateDifficultyCurve(kD1)},
                                         {670.56f, AI_EvaluateDifficultyCurve(kD2)},
                                         {914.4f, AI_EvaluateDifficultyCurve(kD3)},
                                         {1524.0f, AI_EvaluateDifficultyCurve(kD4)}};
    f.distance = InterceptCurve(measure, distance_curve, 5);
    f.facing = long_pass ? 1.0f : InterceptFacingFactor(defender, receiver);
    f.long_pass = long_pass ? 2.0f : 1.0f;
    f.lane = Def_GetInterceptLaneWeight(defender, receiver, pass.catch_point);
    f.margin = Def_GetInterceptMargin(intercept, defender, receiver, pass, nullptr);
    static const MATH_POINT kSharp[] = {{-0.2f, 0.0f}, {0.05f, 0.0f}, {0.1f, 0.0f}, {0.3f, 0.25f},
                                        {0.4f, 0.4f},  {0.5f, 0.6f},  {0.8f, 0.85f}, {1.0f, 1.0f}};
    static const MATH_POINT kDull[] = {{-0.4f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.1f},
                                       {0.5f, 0.3f},  {0.8f, 0.8f},  {1.0f, 1.0f}};
    const float margin = std::isfinite(f.margin) ? f.margin : -1.0f;
    const float sharp = InterceptCurve(margin, kSharp, 8);
    const float dull = InterceptCurve(margin, kDull, 7);
    f.timing = std::clamp(dull + (sharp - dull) * (rating - 0.25f) / 0.75f, std::min(sharp, dull), std::max(sharp, dull));
    static const MATH_POINT kSlider[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.5f}};
    const float slider = InterceptCurve(TuneData_GetSlider(51), kSlider, 3);
    const float q = std::clamp(slider * f.timing * f.distance * f.length * f.facing * f.long_pass * f.lane, 0.0f, 1.0f);
    float gamble = 5.0f;
    const AI_TEAM_AI_RECORD* record = defender->team ? AiTeam_GetAiRecord(defender->team) : nullptr;
    if (!record || !(record->flag_word & 0x10)) {
        static const MATH_POINT kPressure[] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.5f}};
        gamble = InterceptCurve(Defense_GetOnBallPressureSetting(defender->team), kPressure, 3);
        const int32_t level = Def_GetPressureLevel(defender, receiver);
        gamble *= level == 3 ? 1.3f : level == 4 ? 1.0f : 1.5f;
    }
    static const float kFinal[5] = {0.7f, 0.9f, 1.0f, 1.1f, 1.2f};
    return std::clamp(AI_EvaluateDifficultyCurve(kFinal) * gamble * q, 0.0f, 1.0f);
}

void Def_DecidePassInterception(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, const KZVECTOR4& intercept,
                                const DEF_PASS_TIMING& pass, int32_t context, int32_t forced) {
    if (!defender || !receiver) return;
    KZVECTOR4 point = intercept;
    if (!forced) {
        if (Mvs_GetActorStateType(defender) == kInterceptOffballPostType) {
            if (!Def_RollDeflection(defender, receiver)) return;
        } else {
            const float chance = Def_GetInterceptChance(defender, receiver, &point, pass, nullptr);
            if (InterceptRandom() >= chance) return;
        }
    }
    if (GameType_GetGameState() != GAME_STATE_LIVE) return;
    if (Bhv_FindAs<BHV_STEALPASS>(defender)) return;
    Bhv_PushActorBehaviour(defender, new BHV_STEALPASS(receiver, point, context));
}
