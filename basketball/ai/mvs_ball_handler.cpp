#include "basketball/ai/mvs_ball_handler.h"

#include "basketball/ai/mvs_ball_handler_stick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/anim_graph_gestures.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/rosterrecords.h"

namespace {

struct BALL_HANDLER_MODE_ROW {
    uint32_t flags;
    uint32_t accepted;
};

const BALL_HANDLER_MODE_ROW kBallHandlerModes[32] = {
    {0x00000000, 0x00000000}, {0x10520a00, 0x0040a000}, {0x00460a00, 0x003fb700}, {0x00460800, 0x003fb700},
    {0x004a1000, 0x003fb700}, {0x004a1000, 0x003fb700}, {0x00420200, 0x003fb700}, {0x004b2004, 0x003fb700},
    {0x004b2005, 0x003fb700}, {0x004b2004, 0x003fb700}, {0x004a2800, 0x003fb700}, {0x004b2002, 0x003fb700},
    {0x0049c001, 0x003fbf00}, {0x0049c001, 0x003fb700}, {0x0049c011, 0x003ff700}, {0x0049c011, 0x003fb700},
    {0x0049c001, 0x003fb700}, {0x0049c081, 0x003fb700}, {0x0049c101, 0x003fb700}, {0x0041c209, 0x003fb700},
    {0x0041c209, 0x003fb700}, {0x0041c301, 0x003fb700}, {0x00414260, 0x00400000}, {0x00434240, 0x00000000},
    {0x00434240, 0x00400000}, {0x004a0000, 0x003fb700}, {0x10410400, 0x023fb700}, {0x00410000, 0x023fb700},
    {0x00c11000, 0x023fb700}, {0x03210000, 0x023fb700}, {0x01210000, 0x023fb700}, {0x00000000, 0x0000a000},
};

const BALL_HANDLER_MODE_ROW& BallHandler_ModeRow(int32_t mode) { return kBallHandlerModes[std::clamp(mode, 0, 31)]; }

// Reference top speeds of the three tiers, cm/s.
constexpr float kBallHandlerTierSpeeds[3] = {519.59f, 576.8f, 645.0f};
constexpr uint32_t kBallHandlerTierFlags[3] = {0x1800, 0x1400, 0x0c00};

struct BALL_HANDLER_MOVE {
    int32_t move;
    uint32_t request;
    uint32_t secondary;
};

// Moves whose bits need the stick to be free (motion flag 0x40 set or 0x80 clear).
const BALL_HANDLER_MOVE kBallHandlerMoves[] = {
    {84, 0x100, 0},           {85, 0x100, 0x200},  {86, 0x100000, 0x200000}, {87, 0x400, 0},
    {88, 0x1000, 0},          {89, 0x2000, 0},     {90, 0x8000, 0},          {91, 0x80000, 0},
    {92, 0x100000, 0},        {93, 0x40000, 0},    {94, 0x100, 0x800},       {95, 0x2000, 0x4000},
    {96, 0x8000, 0x4000},     {97, 0x10000, 0},    {98, 0x20000, 0},
};

constexpr uint32_t kBallHandlerStickFree = 0x40;
constexpr uint32_t kBallHandlerStickBusy = 0x80;
constexpr uint32_t kBallHandlerOtherSide = 0x800000;

}  // namespace

MVS_STATE* Mvs_CreateBallHandlerState(AI_ACTOR* actor) {
    MVS_STATE* state = AI_New<MVS_BALL_HANDLER_STATE>(actor);
    if (!state) AI_Report(u"A ball-handler state could not be made: the AI heap has no room");
    return state;
}

uint32_t Mvs_GetBallHandlerModeFlags(int32_t mode) { return BallHandler_ModeRow(mode).flags; }

uint32_t Mvs_GetBallHandlerAcceptedRequests(int32_t mode) { return BallHandler_ModeRow(mode).accepted; }

MVS_SPEED_TIER Mvs_GetSpeedTierForRating(float speed_rating, float slider, float size_scale) {
    static const MATH_POINT kSliderCurve[] = {{0.0f, 0.8333f}, {0.5f, 1.0f}, {1.0f, 1.2f}};
    const float rated = std::clamp((speed_rating - 0.4f) * 187.76077f * 1.6949153f + 457.23923f, 457.23923f, 645.0f);
    MVS_SPEED_TIER result{};
    result.speed = rated * Math_LookupPiecewiseLinear(slider, kSliderCurve, 3);
    if (result.speed < size_scale * (kBallHandlerTierSpeeds[0] + kBallHandlerTierSpeeds[1]) / 2) {
        result.tier = 0;
    } else if (result.speed < size_scale * (kBallHandlerTierSpeeds[1] + kBallHandlerTierSpeeds[2]) / 2) {
        result.tier = 1;
    } else {
        result.tier = 2;
    }
    result.rateScale = std::clamp(result.speed / (size_scale * kBallHandlerTierSpeeds[result.tier]), 0.8f, 1.02f);
    result.flags = kBallHandlerTierFlags[result.tier];
    return result;
}

int32_t Mvs_UpdateNearBasket(int32_t near_basket, float distance) {
    const float band = near_basket ? 1066.8f : 1005.84f;
    return distance < band ? 1 : 0;
}

MVS_PATH_TRAPEZOID Mvs_GetPathTrapezoid(int32_t was_blocked) {
    if (was_blocked) return {243.84f, 76.2f, 137.16f};
    return {213.36f, 45.72f, 106.68f};
}

bool Mvs_IsInPathTrapezoid(const MVS_PATH_TRAPEZOID& trapezoid, float along, float across) {
    if (along < 0.0f || along > trapezoid.length) return false;
    const float half = trapezoid.nearHalfWidth +
                       (trapezoid.farHalfWidth - trapezoid.nearHalfWidth) * (along / trapezoid.length);
    return std::fabs(across) <= half;
}

bool Mvs_GetMoveRequestBits(int32_t move, int32_t mode, uint32_t motion_flags, MVS_MOVE_REQUEST_BITS* out) {
    *out = {};
    const bool side_flipped = motion_flags & kBallHandlerOtherSide;
    switch (move) {
        case 99:
            if (mode != 1 && mode != 22 && mode != 24) return false;
            *out = {0x400000, 0, side_flipped ? -16384 : 16384};
            return true;
        case 100:
            if (mode != 1 && mode != 22 && mode != 24) return false;
            *out = {0x400000, 0, 0};
            return true;
        case 102:
            if (mode != 1) return false;
            *out = {0x400000, 0, side_flipped ? 16384 : -16384};
            return true;
        default:
            break;
    }
    const bool stick_free = (motion_flags & kBallHandlerStickFree) || !(motion_flags & kBallHandlerStickBusy);
    if (!stick_free) return false;
    for (const BALL_HANDLER_MOVE& entry : kBallHandlerMoves) {
        if (entry.move != move) continue;
        out->request = entry.request;
        out->secondary = entry.secondary;
        return true;
    }
    return false;
}

void Mvs_SetMotionLevel(AI_ACTOR* actor, int32_t level) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->motion_level = std::clamp(level, 0, 6);
}

namespace {

constexpr float kBallHandlerLockTime = 150.0f;
constexpr uint32_t kBallHandlerLockFlags = 0x600000u;
constexpr uint32_t kBallHandlerNoLockFlag = 0x200000u;
constexpr float kBallHandlerLockRangeSquared = 371612.13f;  // 609.6 cm

}  // namespace

void Mvs_BallHandlerStartHoldLock(AI_ACTOR* actor) {
    AI_BALL* ball = AI_GetActorBall(actor);
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!ball || !qbl || !data || (ball->flags & kBallHandlerNoLockFlag)) return;
    if (Actor_GetDistanceSquaredTo(actor, AI_GetTeamBasketPosition(qbl)) >= kBallHandlerLockRangeSquared) return;
    if (data->motion_level <= 1) return;
    ball->flags |= kBallHandlerLockFlags;
    ball->hand_lock_time = kBallHandlerLockTime;
    ball->hand_lock_weight = 0.25f;
}

void Mvs_BallHandlerEndHoldLock(AI_ACTOR* actor) {
    AI_BALL* ball = AI_GetActorBall(actor);
    if (!ball || ball->hand_lock_time != kBallHandlerLockTime) return;
    ball->hand_lock_time = 0.0f;
    ball->flags &= ~kBallHandlerLockFlags;
}

namespace {

constexpr string_crc kBallHandlerAnimationContext = 0xd78faef8u;  // "qbl_animations"

const uint32_t kBallHandlerConditionMasks[41] = {
    0xffffffff, 0xffffffff, 0x00000001, 0x00000009, 0x000400f6, 0x00000030, 0x000000fe, 0xffffffcf, 0x000000f6,
    0x000000c6, 0x000401a4, 0x000000a4, 0x00000048, 0x00000008, 0x00000030, 0x00040020, 0x00000020, 0x000000c0,
    0x00231600, 0x00220200, 0x00000100, 0x00000200, 0x00000400, 0x000008fe, 0x00002000, 0x00004000, 0x00008000,
    0x000c0000, 0x00040000, 0x00100000, 0x00200000, 0x00200200, 0x00001000, 0x00400000, 0x08000000, 0x10000000,
    0x20000000, 0x00800000, 0x01000000, 0x04000000, 0x02000000,
};

const ANIM_GRAPH_SLOT* BallHandler_Slots(const ANIM_GRAPH* graph) {
    return reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
}

const ANM_ANIMATION* BallHandler_SlotAnimation(const ANIM_GRAPH_SLOT& slot) {
    return reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(slot.animation));
}

// The entry slot: the one already playing, else the first whose signature
// (loop or one-shot, and the stance modes) fits how the player moves.
int32_t BallHandler_ChooseEntrySlot(const ANIM_GRAPH* graph, const ANM_ANIMATION* playing, bool slow, bool active) {
    const ANIM_GRAPH_SLOT* slots = BallHandler_Slots(graph);
    for (int32_t i = 0; i < graph->slot_count; ++i) {
        if (playing && BallHandler_SlotAnimation(slots[i]) == playing) return i;
    }
    const uint32_t wanted = (slow ? 1u : 2u) | (active ? 4u : 0u);
    const uint32_t mask = slow ? 61u : 62u;
    for (int32_t i = 0; i < graph->slot_count; ++i) {
        const ANM_ANIMATION* animation = BallHandler_SlotAnimation(slots[i]);
        if (!animation) continue;
        const int32_t mode = Mvs_GetSlotMode(&slots[i]);
        uint32_t signature = Anm_IsLooping(animation) ? 1u : 2u;
        if (mode == 25) signature |= 8;
        if (mode == 5) signature |= 16;
        if (mode == 6) signature |= 32;
        if (mode == 9) signature |= 64;
        if ((signature & mask) == wanted) return i;
    }
    return graph->slot_count > 0 ? 0 : -1;
}

float BallHandler_Draw() { return static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f); }

}  // namespace

const ANIM_GRAPH* Mvs_FindAnimGraph(string_crc name) {
    for (string_crc context : {kBallHandlerAnimationContext, string_crc{0}}) {
        auto* graph = static_cast<ANIM_GRAPH*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, context, name, ANIM_GRAPH_TYPE, nullptr, nullptr));
        if (!graph) continue;
        // The clips load with the graph; their addresses are taken once.
        if (graph->slot_count > 0 && !BallHandler_Slots(graph)[0].animation) AnimGraph_ResolveAnimations(graph);
        return graph;
    }
    return nullptr;
}

int32_t Mvs_GetSlotMode(const ANIM_GRAPH_SLOT* slot) {
    const int32_t mode = static_cast<int32_t>(slot->packed & 0x7fu);
    return mode >= 64 ? mode - 128 : mode;
}

uint32_t Mvs_GetBallHandlerConditionMask(int32_t condition) {
    return condition >= 0 && condition < 41 ? kBallHandlerConditionMasks[condition] : 0u;
}

uint32_t Mvs_DecideBallHandlerRequest(float stick_magnitude, uint32_t stick_direction, uint32_t basket_heading,
                                      int32_t move, int32_t mode, uint32_t motion_flags) {
    MVS_MOVE_REQUEST_BITS bits;
    if (Mvs_GetMoveRequestBits(move, mode, motion_flags, &bits)) return bits.request;
    const bool stick_free = (motion_flags & kBallHandlerStickFree) || !(motion_flags & kBallHandlerStickBusy);
    if (!stick_free || stick_magnitude < 0.3f) return 0x1;
    const int32_t away = std::abs(AI_AngleDifference(stick_direction, basket_heading));
    if (!(Mvs_GetBallHandlerModeFlags(mode) & 0x800) && away >= 21846) return 0x40;
    return 0x2;
}

namespace {

constexpr int32_t kBallHandlerPostupMove = 70;
constexpr uint32_t kBallHandlerPostupModeFlag = 0x20000;
constexpr float kBallHandlerPostupSettle = 0.1f;

}  // namespace

bool Mvs_CheckBallHandlerPostupEntry(MVS_ANIM_GRAPH_BASE_STATE* state, AI_QBL_ACTOR* actor, uint32_t mode_flags,
                                     float time_in_state) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!state || !controller) return false;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const bool busy = data && (data->qbl_flags & 0x8u);
    const bool blocked = !(mode_flags & kBallHandlerPostupModeFlag) || time_in_state < kBallHandlerPostupSettle;
    if (controller->input.request != kBallHandlerPostupMove) {
        if (blocked || !state->postUpArmed || busy) return false;
        state->postUpArmed = 0;
        controller->input.request = kBallHandlerPostupMove;
    } else if (blocked || busy) {
        state->postUpArmed = 1;
        return false;
    }
    return Mvs_TryStartPostup(actor, nullptr, 0) != 0;
}

void MVS_BALL_HANDLER_STATE::Start() {
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (!actor) return;
    AI_PLAYER* player = actor->AsPlayer();
    const float rating = player ? std::max(player->attribute_cache[31], 0.0f) : 0.5f;
    const MVS_SPEED_TIER tier = player ? Mvs_GetSpeedTierForRating(rating < 0.01f ? 0.5f : rating, 0.5f, 1.0f)
                                       : MVS_SPEED_TIER{1, 0.0f, 1.0f, kBallHandlerTierFlags[1]};
    const PLAYERDATA* record = player ? player->roster_record : nullptr;
    const int32_t body = record ? Mvs_GetBodyClass(Player_GetHeight(record), record->Weight) : 0;
    const float handling = player ? std::max(player->attribute_cache[12], 0.0f) : 0.0f;
    flags = Mvs_GetBallHandlerProfileFlags(tier.flags, player != nullptr, body, handling, false);
    rateScale = tier.rateScale;
    graph = Mvs_FindAnimGraph(MVS_DRIBBLER_GRAPH);
    if (!graph || !actor->animator) return;
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const CON_CONTROLLER* controller = actor->controller;
    const float stick = controller ? controller->input.stickSpeed : 0.0f;
    const bool slow = !data || data->motion_level < 4;
    const bool active = stick > 0.3f;
    const ANM_ANIMATION* playing = actor->animator->primary.animation;
    currentSlot = BallHandler_ChooseEntrySlot(graph, playing, slow || !active, active);
    if (currentSlot < 0) return;
    const ANM_ANIMATION* animation = BallHandler_SlotAnimation(BallHandler_Slots(graph)[currentSlot]);
    if (!animation) return;
    if (animation != playing) actor->animator->SetAnimation(animation, 0.0f, 1.0f);
    lastTime = actor->animator->primary.time;
    NoteTransition();
}

void MVS_BALL_HANDLER_STATE::Update() {
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (!actor || !actor->AsPlayer() || !AI_GetActorBall(actor)) {
        MVS_STATE* empty = AI_New<MVS_QBL_NULL_STATE>(owner);
        if (empty) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(empty), 0);
        return;
    }
    if (!graph || currentSlot < 0 || !actor->animator) return;
    const ANIM_GRAPH_SLOT& slot = BallHandler_Slots(graph)[currentSlot];
    const ANM_ANIMATION* animation = BallHandler_SlotAnimation(slot);
    if (!animation || actor->animator->primary.animation != animation) return;
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const float time_in_state = owner->motion_data ? owner->motion_data->time_in_state : 0.0f;
    if (Mvs_CheckBallHandlerPostupEntry(this, actor, Mvs_GetBallHandlerModeFlags(Mvs_GetSlotMode(&slot)), time_in_state))
        return;
    const CON_CONTROLLER* controller = actor->controller;
    float stick = controller ? controller->input.stickSpeed : 0.0f;
    uint32_t stick_direction = controller ? controller->input.stickDirection : 0;
    MVS_STICK_SHAPER shaper{releaseTimer, stickLevel};
    const AI_CLOCK* clock = AI_GetGameClock();
    Mvs_ShapeBallHandlerStick(actor, &shaper, Mvs_GetSlotMode(&slot), Mvs_GetBallHandlerModeFlags(Mvs_GetSlotMode(&slot)),
                              clock ? clock->last_step : 0.0f, &stick, &stick_direction);
    releaseTimer = shaper.releaseTimer, stickLevel = shaper.stickLevel;
    MVS_ANIM_GRAPH_INPUT input{};
    input.request = Mvs_DecideBallHandlerRequest(
        stick, stick_direction,
        AI_GetHeadingToBasket(actor), controller ? controller->input.request : 0, Mvs_GetSlotMode(&slot),
        data ? static_cast<uint32_t>(data->qbl_flags) : 0);
    const uint32_t mode_flags = Mvs_GetBallHandlerModeFlags(Mvs_GetSlotMode(&slot));
    if (mode_flags & 0x1c00u)
        actor->animator->primary.rate = Mvs_StepDribbleRate(actor->animator->primary.rate, rateScale, clock ? clock->last_step : 0.0f);
    const float now = actor->animator->primary.time;
    const float dt = now >= lastTime ? now - lastTime : now + animation->duration - lastTime;
    AdvanceSwitchTime(dt, &input);
    const float a = lastTime, b = lastTime + dt;
    lastTime = now;
    const auto* transitions = reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(slot.first_transition));
    const int32_t count = static_cast<int32_t>((slot.packed >> 14) & 0x1ffu);
    const float speed_scale = static_cast<float>(animation->rate) / 16384.0f;
    for (int32_t i = 0; i < count; ++i) {
        const ANIM_GRAPH_TRANSITION& transition = transitions[i];
        const int32_t condition = static_cast<int32_t>(transition.condition & 0x7fu);
        const bool conditional = condition > 1;
        if (conditional && (input.hold || !(Mvs_GetBallHandlerConditionMask(condition) & input.request))) continue;
        const int32_t trigger = AnimGraph_FindTrigger(
            static_cast<int32_t>(((transition.timing >> 14) & 7u) + 1), static_cast<int32_t>((transition.timing >> 17) & 0x1ffu),
            static_cast<int32_t>(transition.timing & 0xffu), speed_scale, Anm_IsLooping(animation) ? 1 : 0,
            animation->duration, a, b);
        if (trigger < 0 || !AnimGraph_PassesChance(static_cast<int32_t>(transition.state_flags & 0x7fu), BallHandler_Draw)) {
            continue;
        }
        const auto* target = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(transition.target));
        const ANM_ANIMATION* next = target ? BallHandler_SlotAnimation(*target) : nullptr;
        if (!next) continue;
        const auto* windows = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(transition.windows_or_key));
        const float entry = windows ? AnimGraph_GetWindowEntry(windows + 2 * trigger, transition.timing, transition.flags,
                                                               next, mirrored, actor->direction, actor->direction)
                                          .start
                                    : 0.0f;
        actor->animator->SetAnimation(next, entry, 1.0f);
        currentSlot = static_cast<int32_t>(target - BallHandler_Slots(graph));
        lastTime = actor->animator->primary.time;
        NoteTransition();
        return;
    }
}
