#include "basketball/ai/mvs_boxout.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kBoxoutSlots = 16;
double g_boxout_position_times[kBoxoutSlots] = {};
BOXOUT_BATTLE_DATA g_boxout_battles[kBoxoutSlots];
double g_boxout_last_free_win = -1.0e9;
constexpr float kBoxoutBaselineSlack = 45.72f;
constexpr float kBoxoutNearBasket = 487.68f;
constexpr int32_t kBoxoutStateType = 47;
constexpr int32_t kBoxoutDefaultWeight = 220;

int32_t BoxoutSlot(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? static_cast<int32_t>(static_cast<uint32_t>(qbl->actor_id) & 15u) : 0;
}

AI_PLAYER* BoxoutPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

float BoxoutRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

bool BoxoutIsUserControlled(AI_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    return controller && controller->slot != -1 && controller->aiOverride == 0;
}

bool BoxoutOnOffense(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    return qbl && qbl->team && qbl->team == AI_GetOffenseTeam();
}

// Attribute 17 on offense, 18 on defense.
float BoxoutRating(AI_ACTOR* actor) {
    AI_PLAYER* player = BoxoutPlayer(actor);
    if (!player) return 0.0f;
    return AI_GetPlayerAttribute(player, BoxoutOnOffense(actor) ? 17 : 18);
}

uint64_t* BoxoutFlags(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data ? &data->qbl_flags : nullptr;
}

bool BoxoutHasPositionFlag(AI_ACTOR* actor) {
    const uint64_t* flags = BoxoutFlags(actor);
    return flags && (*flags & BOXOUT_POSITION_FLAG);
}

}  // namespace

BOXOUT_BATTLE_DATA* Boxout_GetCurrentStateData(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    if (!state || !state->IsKindOf(MVS_BOXOUT_BATTLE_STATE::ClassId)) return nullptr;
    return &g_boxout_battles[BoxoutSlot(actor)];
}

int32_t Boxout_EnterBattle(AI_ACTOR* side0, AI_ACTOR* side1, int32_t set_index, int32_t outcome) {
    AI_ACTOR* pair[2] = {side0, side1};
    for (int32_t side = 0; side < 2; ++side) {
        AI_ACTOR* actor = pair[side];
        if (!actor || !actor->motion_data) return 0;
        MVS_STATE* state = AI_New<MVS_BOXOUT_BATTLE_STATE>(actor);
        if (!state) return 0;
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
        if (uint64_t* flags = BoxoutFlags(actor)) *flags = (*flags & ~BOXOUT_POSITION_FLAG) | BOXOUT_CONTACT_FLAG;
        BOXOUT_BATTLE_DATA& data = g_boxout_battles[BoxoutSlot(actor)];
        data = BOXOUT_BATTLE_DATA{};
        data.partner = pair[1 - side];
        data.side = side;
        data.set_index = set_index;
        data.outcome = outcome;
    }
    return 1;
}

int32_t Boxout_IsOpponentOffBasketLine(AI_ACTOR* actor, AI_ACTOR* opponent) {
    const int32_t off = AI_AngleDifference(Actor_GetHeadingTo(actor, opponent->position),
                                           Actor_GetHeadingTo(actor, AI_GetOffenseBasketPosition()));
    return std::abs(off) >= BOXOUT_MIN_OFF_LINE &&
           LooseBall_FloorDistance(actor->position, opponent->position) <= BOXOUT_MAX_DISTANCE;
}

int32_t Boxout_GetApproach(AI_ACTOR* actor, AI_ACTOR* opponent) {
    if (!Boxout_IsOpponentOffBasketLine(actor, opponent)) return -1;
    const uint32_t a = Actor_GetHeadingTo(actor, opponent->position);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const uint32_t b = Actor_GetHeadingTo(actor, basket);
    const int32_t d = std::abs(AI_AngleDifference(b, a));
    if (32768 - d <= BOXOUT_MIN_OFF_LINE) return 0;
    if (LooseBall_FloorDistance(actor->position, basket) > BOXOUT_SIDE_MAX_BASKET_DISTANCE) return -1;
    return AI_AngleDifference(a, b) <= 0 ? 2 : 1;
}

int32_t Boxout_IsGuardingBall(AI_ACTOR* actor) {
    AI_ACTOR* man = AI_GetMatchupOpponent(actor);
    if (!man) return 0;
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (!handler || !BoxoutPlayer(handler)) return 0;
    if (handler == man) return 1;
    return LooseBall_FloorDistance(actor->position, handler->position) <
           LooseBall_FloorDistance(actor->position, man->position);
}

int32_t Boxout_CanStart(AI_ACTOR* actor, AI_ACTOR* opponent) {
    if (!actor || !opponent) return 0;
    if (AI_IsTimedFlagActive(actor->motion_data) || AI_ActorHasBall(actor) || FreeThrow_IsInLaneBoxout(actor)) return 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(actor->position.z) > court->HalfLength + kBoxoutBaselineSlack) return 0;
    if (BoxoutIsUserControlled(actor)) {
        const CON_CONTROLLER* c = actor->controller;
        const int32_t off =
            AI_AngleDifference(c->input.stickDirection, Actor_GetHeadingTo(actor, opponent->position));
        if (c->input.stickSpeed > 0.5f && std::abs(off) > 0x4000) return 0;
    }
    if (Boxout_IsGuardingBall(actor)) return 0;
    return LooseBall_FloorDistance(actor->position, AI_GetOffenseBasketPosition()) <= kBoxoutNearBasket;
}

void Boxout_NotePositionWon(AI_ACTOR* actor) {
    g_boxout_position_times[BoxoutSlot(actor)] = Mvs_GetGameClockTime();
    if (uint64_t* flags = BoxoutFlags(actor)) *flags |= BOXOUT_POSITION_FLAG;
}

void Boxout_NotePositionLost(AI_ACTOR* actor) {
    g_boxout_position_times[BoxoutSlot(actor)] = 0.0;
    if (uint64_t* flags = BoxoutFlags(actor)) *flags &= ~BOXOUT_POSITION_FLAG;
}

void Boxout_ResetPositionTable() {
    for (double& time : g_boxout_position_times) time = 0.0;
    g_boxout_last_free_win = -1.0e9;
}

int32_t Boxout_HoldsPosition(AI_ACTOR* actor, float maximum_age) {
    if (!BoxoutPlayer(actor) || !BoxoutHasPositionFlag(actor)) return 0;
    if (Mvs_GetCurrentStateType(actor) == kBoxoutStateType) return 1;
    const float age = maximum_age == 0.0f ? BOXOUT_POSITION_AGE : maximum_age;
    return Mvs_GetGameClockTime() - g_boxout_position_times[BoxoutSlot(actor)] < age;
}

int32_t Boxout_IsBallLive(int32_t flag) {
    if (Game_IsDunkContest()) return 0;
    if (flag && GameType_GetGameState() == 18) return 1;
    const AI_BALL* ball = AI_GetGameBall();
    return ball && (ball->state == AIBALL_STATE_SHOT || ball->state == AIBALL_STATE_MISSED);
}

float Boxout_GetStrength(AI_ACTOR* actor) {
    static const RANGE_MAP2 kRatingMap{0.6f, 0.5f, 0.75f, 0.7f, 0.99f, 1.1f};
    static const RANGE_MAP2 kWeightMap{150.0f, 0.4f, 220.0f, 0.8f, 320.0f, 1.2f};
    const float strength = RangeMap2_Evaluate(kRatingMap, BoxoutRating(actor)) *
                           RangeMap2_Evaluate(kWeightMap, static_cast<float>(Boxout_GetPlayerWeight(actor)));
    return std::fmin(std::fmax(strength, 0.0f), 1.0f);
}

int32_t Boxout_IsBeyondBaseline(AI_ACTOR* actor) {
    return std::fabs(actor->position.z) > CourtGeometry_Get()->HalfLength + kBoxoutBaselineSlack;
}

void Mvs_SetBoxoutContactFlag(AI_ACTOR* actor) {
    if (uint64_t* flags = BoxoutFlags(actor)) *flags |= BOXOUT_CONTACT_FLAG;
}

void Mvs_ClearBoxoutContactFlag(AI_ACTOR* actor) {
    if (uint64_t* flags = BoxoutFlags(actor)) *flags &= ~BOXOUT_CONTACT_FLAG;
}

int32_t Boxout_GetPlayerWeight(AI_ACTOR* actor) {
    AI_PLAYER* player = BoxoutPlayer(actor);
    if (!player || !player->roster_record) return kBoxoutDefaultWeight;
    return static_cast<int32_t>(player->roster_record->Weight);
}

int32_t Boxout_CanCounter(AI_ACTOR* actor, AI_ACTOR* opponent) {
    if (Boxout_GetPlayerWeight(actor) > Boxout_GetPlayerWeight(opponent)) return 0;
    return BoxoutRandom() < 0.5f;
}

int32_t Boxout_DecidePush(AI_ACTOR* actor, AI_ACTOR* opponent) {
    if (BoxoutIsUserControlled(actor)) return 0;
    static const RANGE_MAP2 kChance{0.25f, 0.15f, 0.62f, 0.45f, 0.99f, 0.9f};
    if (BoxoutRandom() >= RangeMap2_Evaluate(kChance, BoxoutRating(actor))) return 0;
    uint32_t to_basket = AI_GetHeadingToBasket(actor);
    if (AI_GetOffenseDirection() < 0) to_basket -= 0x8000u;
    const int32_t h = static_cast<int16_t>(to_basket & 0xffffu);
    int32_t direction = 0;
    if (h >= 10923)
        direction = 1;
    else if (h <= -10923)
        direction = 2;
    else
        direction = BoxoutRandom() >= 0.5f ? 2 : 1;
    return Boxout_CanCounter(actor, opponent) ? direction + 2 : direction;
}

int32_t Boxout_Contest(AI_ACTOR* pusher, AI_ACTOR* opponent, int32_t push_kind) {
    if (push_kind == 0) return 1;
    const float w = static_cast<float>(Boxout_GetPlayerWeight(pusher)) /
                    static_cast<float>(std::max(Boxout_GetPlayerWeight(opponent), 1));
    AI_PLAYER* a = BoxoutPlayer(pusher);
    AI_PLAYER* b = BoxoutPlayer(opponent);
    const float s = (a ? AI_GetPlayerAttribute(a, 34) : 0.0f) - (b ? AI_GetPlayerAttribute(b, 34) : 0.0f);
    // The free win: a computer pusher wins outright now and then.
    if (Mvs_GetGameClockTime() - g_boxout_last_free_win > 720.0 && !BoxoutIsUserControlled(pusher)) {
        static const RANGE_MAP2 kWeightBonus{0.5f, 0.0f, 1.0f, 0.1f, 1.5f, 0.4f};
        static const RANGE_MAP2 kStrengthBonus{-0.2f, 0.0f, 0.0f, 0.05f, 0.2f, 0.2f};
        const float rating = a ? static_cast<float>(AI_GetPlayerAttributeRating(a, 17)) : 0.0f;
        const float p0 = std::fmin(std::fmax((0.01f * rating + RangeMap2_Evaluate(kWeightBonus, w) +
                                              RangeMap2_Evaluate(kStrengthBonus, s)) / 3.0f, 0.0f), 1.0f);
        if (BoxoutRandom() < p0) {
            g_boxout_last_free_win = Mvs_GetGameClockTime();
            return 0;
        }
    }
    static const RANGE_MAP2 kEdge{-0.4f, 0.0f, 0.0f, 0.0f, 0.4f, 1.0f};
    static const RANGE_MAP2 kWeightEdge{0.5f, 0.0f, 1.0f, 0.0f, 1.5f, 1.0f};
    float u = (RangeMap2_Evaluate(kEdge, BoxoutRating(pusher) - BoxoutRating(opponent)) +
               RangeMap2_Evaluate(kWeightEdge, w) + RangeMap2_Evaluate(kEdge, s)) / 3.0f;
    if (BoxoutIsUserControlled(opponent) && opponent->controller->input.stickSpeed >= 0.5f) {
        const int32_t d = AI_AngleDifference(AI_GetHeadingToBasket(opponent), opponent->controller->input.stickDirection);
        if (std::abs(d) > 8192 && std::abs(d) < 24576) u *= (d > 0) == (push_kind == 2 || push_kind == 4) ? 0.5f : 2.0f;
    }
    u = std::fmin(std::fmax(u, 0.0f), 1.0f);
    return BoxoutRandom() < u ? 2 : 1;
}

int32_t Boxout_GetPositionHolder(AI_ACTOR* actor, AI_ACTOR** out_other, AI_ACTOR** out_holder) {
    BOXOUT_BATTLE_DATA* data = Boxout_GetCurrentStateData(actor);
    if (!data || !data->partner || !BoxoutPlayer(actor) || !BoxoutPlayer(data->partner)) return 0;
    AI_ACTOR* a = data->side == 0 ? actor : data->partner;
    AI_ACTOR* b = data->side == 0 ? data->partner : actor;
    AI_ACTOR* holder = nullptr;
    if (BoxoutHasPositionFlag(a) == BoxoutHasPositionFlag(b) && data->phase < 2) {
        const int32_t off = std::abs(AI_AngleDifference(Actor_GetHeadingTo(a, b->position), AI_GetHeadingToBasket(a)));
        if (off <= 13652) holder = b;
        if (off >= 19116) holder = a;
    } else if (BoxoutHasPositionFlag(a)) {
        holder = a;
    } else if (BoxoutHasPositionFlag(b)) {
        holder = b;
    }
    if (!holder) return 0;
    *out_holder = holder;
    *out_other = holder == a ? b : a;
    return 1;
}

int32_t Boxout_HoldRequest(AI_ACTOR* actor, int32_t request) {
    BOXOUT_BATTLE_DATA* data = Boxout_GetCurrentStateData(actor);
    if (!data || Mvs_GetCurrentStateType(data->partner) != kBoxoutStateType) return 0;
    if (data->pending_request != 0) return Mvs_GetGameClockTime() - data->pending_time < BOXOUT_REQUEST_HOLD;
    AI_ACTOR* other = nullptr;
    AI_ACTOR* holder = nullptr;
    if (!Boxout_GetPositionHolder(actor, &other, &holder) || holder != actor) return 0;
    data->pending_request = request;
    data->pending_time = Mvs_GetGameClockTime();
    return 1;
}

int32_t Boxout_GetRequestResponse(AI_ACTOR* actor) {
    const BOXOUT_BATTLE_DATA* data = Boxout_GetCurrentStateData(actor);
    if (!data) return 0;
    switch (data->outcome) {
        case 0: return data->push_kind == 0 ? 3 : 2;
        case 1: return 6;
        case 2: return 3;
        default: return 0;
    }
}
