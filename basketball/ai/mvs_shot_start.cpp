#include "basketball/ai/mvs_shot_start.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/finish_search.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_finish_moves.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_scoring_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr float kShotStartFarJumper = 92903.03f;       // 304.8 cm squared
constexpr float kShotStartBeyond35 = 1138062.3f;       // 1066.8 cm squared
constexpr float kShotStartBeyond60 = 3344509.3f;       // 1828.8 cm squared
constexpr float kShotStartHeaveNear = 92903.04f;
constexpr float kShotStartHeaveTimeLeft = 0.9f;
constexpr int32_t kShotStartNoHeaveState = 22;
constexpr int32_t kShotStartFacingAway = 21846;
constexpr int32_t kShotStartFacesBasket = 5462;
constexpr int32_t kShotStartGatherType = 81;
constexpr int32_t kShotStartHeaveRequest = 29;
constexpr int32_t kShotStartHeaveKind = 3;
constexpr float kShotStartCloseShot = 152.4f;
constexpr float kShotStartMidRange = 426.72f;
constexpr float kShotStartPumpFrame = 1.0f / 60.0f;
constexpr float kShotStartPumpRate = 0.8f;
constexpr int32_t kShotStartPumpAskedBit = 0x8;
constexpr uint64_t kShotStartHandBit22 = 1ull << 22;
constexpr uint64_t kShotStartHandBit23 = 1ull << 23;

float ShotStartFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock && clock->last_step > 0.0f ? clock->last_step : kShotStartPumpFrame;
}

uint32_t ShotStartBasketHeading(AI_QBL_ACTOR* shooter) {
    KZVECTOR4 to_basket{};
    AI_GetVectorToAttackedBasket(shooter, &to_basket);
    return AI_HeadingOf(to_basket.x, to_basket.z);
}

int32_t ShotStartStateType(const AI_REF_PTR<MVS_STATE>& state) { return state ? state->GetStateType() : 0; }

void ShotStartSetLock(AI_ACTOR* actor, bool on) {
    if (!actor->motion_data) return;
    if (on)
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    else
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

bool ShotStartHasMoveRequest(AI_ACTOR* shooter) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(shooter);
    return data && data->action_request_kind != 0;
}

}  // namespace

uint32_t Shot_ClassifyJumpShotFlags(const SHOT_CLASSIFY_FACTS& facts) {
    if (facts.shootout) return SHOT_CLASS_STANDING;
    uint32_t flags = 0;
    const int32_t o = facts.selector;
    if (facts.distance_squared >= kShotStartFarJumper && !facts.facing_away && o == 27) flags |= SHOT_CLASS_FAR_JUMPER;
    if (o == 24) flags &= ~SHOT_CLASS_FAR_JUMPER;
    if (o != 24 && (o == 25 || facts.fade)) flags |= SHOT_CLASS_FADE;
    const bool item_request = o == 42 || o == 43 ||
                              (facts.has_move_request && (o == 41 || (o == 44 && facts.possession_left > 1.0f)));
    if (facts.item_found && item_request) flags |= SHOT_CLASS_SIGNATURE_ITEM;
    if (facts.distance_squared >= kShotStartBeyond60) {
        flags = (flags & ~(SHOT_CLASS_FAR_JUMPER | SHOT_CLASS_SIGNATURE_ITEM)) | SHOT_CLASS_BEYOND_60_FEET;
    } else if (facts.distance_squared >= kShotStartBeyond35) {
        flags = (flags & ~(SHOT_CLASS_FAR_JUMPER | SHOT_CLASS_SIGNATURE_ITEM)) | SHOT_CLASS_BEYOND_35_FEET;
    } else if (facts.item_found) {
        flags &= ~SHOT_CLASS_FAR_JUMPER;
    }
    flags |= facts.has_move_request ? SHOT_CLASS_MOVE : SHOT_CLASS_STANDING;
    if (facts.game_state != kShotStartNoHeaveState && facts.possession_left < kShotStartHeaveTimeLeft &&
        facts.team_basket_distance_squared >= kShotStartHeaveNear &&
        facts.team_basket_distance_squared <= kShotStartBeyond35)
        flags |= SHOT_CLASS_HEAVE;
    return flags;
}

uint32_t Shot_ClassifyJumpShot(AI_ACTOR* shooter) {
    AI_QBL_ACTOR* qbl = shooter ? shooter->AsQblActor() : nullptr;
    if (!qbl) return 0;
    SHOT_CLASSIFY_FACTS facts;
    facts.shootout = GameType_IsThreePointShootout();
    facts.distance_squared = AI_GetDistanceSquaredToAttackedBasket(qbl);
    facts.team_basket_distance_squared = facts.distance_squared;
    const uint32_t basket = ShotStartBasketHeading(qbl);
    const uint32_t body = static_cast<uint32_t>(AnimActor_GetBoneHeading(shooter)) & 0xffffu;
    const uint32_t facing = static_cast<uint32_t>(shooter->direction) & 0xffffu;
    facts.facing_away = std::abs(AI_AngleDifference(body, basket)) >= kShotStartFacingAway ||
                        std::abs(AI_AngleDifference(facing, basket)) > kShotStartFacingAway - 1;
    facts.selector = shooter->controller ? shooter->controller->input.request : 0;
    facts.has_move_request = ShotStartHasMoveRequest(shooter);
    facts.possession_left = GameClock_GetPossessionTimeLeft();
    facts.game_state = GameType_GetGameState();
    return Shot_ClassifyJumpShotFlags(facts);
}

bool Shot_IsGatherTurnWanted(int32_t needed_turn) { return std::abs(needed_turn) > SHOT_GATHER_MIN_TURN; }

int32_t Shot_GetGatherSide(uint64_t ball_hand_bits, bool near_three_point_line, bool left_handed,
                           int32_t turn_to_basket) {
    if (ball_hand_bits & kShotStartHandBit22) return 2;
    if (ball_hand_bits & kShotStartHandBit23) return 3;
    if (near_three_point_line) return left_handed ? 2 : 3;
    if (std::abs(turn_to_basket) <= kShotStartFacesBasket) return 1;
    return turn_to_basket > 0 ? 3 : 2;
}

int32_t MVS_StartShotGather(AI_ACTOR* shooter) {
    AI_QBL_ACTOR* qbl = shooter ? shooter->AsQblActor() : nullptr;
    MVS_ACTOR_DATA* data = shooter ? shooter->motion_data : nullptr;
    if (!qbl || !data) return 0;
    if (ShotStartStateType(data->current_state) == kShotStartGatherType ||
        ShotStartStateType(data->previous_state) == kShotStartGatherType)
        return 0;
    const int32_t needed = AI_AngleDifference(ShotStartBasketHeading(qbl),
                                              static_cast<uint32_t>(shooter->direction) & 0xffffu);
    if (!Shot_IsGatherTurnWanted(needed)) return 0;
    // No gather animations are authored yet: no entry fits, and the jump
    // shot starts without a gather.
    AiTrace_Record("MVS_StartShotGather: no gather entry", static_cast<float>(needed));
    return 0;
}

int32_t MVS_SHOT_GATHER_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    const int32_t started = Mvs_StartJumpShot(owner);
    if (MVS_SHOT_RECORD* record = Mvs_GetShotRecord(owner)) record->pending_shot_request = follow_up;
    return started;
}

int32_t MVS_StartHeave(AI_ACTOR* shooter, uint32_t flags) {
    (void)flags;
    // The heave table holds no clips yet: the base jump shot plays as the
    // heave, recorded as one.
    if (!Mvs_StartJumpShot(shooter)) return 0;
    if (MVS_SHOT_RECORD* record = Mvs_GetShotRecord(shooter)) {
        record->start_request = kShotStartHeaveRequest;
        record->sub_kind = kShotStartHeaveKind;
    }
    return 1;
}

int32_t MVS_StartJumpShot(AI_ACTOR* shooter) {
    if (!shooter || !AI_GetActorBall(shooter)) return 0;
    const uint32_t flags = Shot_ClassifyJumpShot(shooter);
    if (!GameType_IsThreePointShootout() && !(flags & 0xE6u) && MVS_StartShotGather(shooter)) return 2;
    if (flags & (SHOT_CLASS_HEAVE | SHOT_CLASS_BEYOND_35_FEET | SHOT_CLASS_BEYOND_60_FEET))
        return MVS_StartHeave(shooter, flags);
    int32_t shot_type = 0;
    if (flags & SHOT_CLASS_FADE)
        shot_type = 9;
    else if (flags & SHOT_CLASS_FAR_JUMPER)
        shot_type = 1;
    const int32_t started = Mvs_StartJumpShot(shooter);
    if (started == 1)
        if (MVS_SHOT_RECORD* record = Mvs_GetShotRecord(shooter)) record->sub_kind = shot_type;
    return started;
}

float PumpFake_GetAnimatorRate(float time_to_release, float frame_time) {
    return time_to_release >= 2.0f * frame_time ? kShotStartPumpRate : 0.0f;
}

float Shot_GetTimeToRelease(AI_ACTOR* shooter) {
    const ANIMATION_ANIMATOR* animator = shooter ? shooter->animator : nullptr;
    if (!animator || !animator->primary.animation) return std::numeric_limits<float>::infinity();
    const float release = Anm_GetFirstBallTokenTime(animator->primary.animation);
    const float rate = animator->primary.rate > 0.0f ? animator->primary.rate : 1.0f;
    return (release - animator->primary.time) / rate;
}

int32_t MVS_StartPumpFake(AI_ACTOR* shooter) {
    if (!shooter || !shooter->motion_data || GameType_IsThreePointShootout()) return 0;
    const float t = Shot_GetTimeToRelease(shooter);
    if (!(t >= 0.0f)) return 0;
    const ANIMATION_ANIMATOR* animator = shooter->animator;
    const float token31 =
        animator && animator->primary.animation ? Anm_GetTokenTimeOr(animator->primary.animation, 31, 0.0f) : 0.0f;
    const float current = animator ? animator->primary.time : 0.0f;
    ShotStartSetLock(shooter, false);
    MVS_PUMP_FAKE_STATE* pump = AI_New<MVS_PUMP_FAKE_STATE>(shooter);
    if (!pump) return 0;
    // The rising animation plays on under the pump fake.
    AI_REF_PTR<MVS_STATE> keep(pump);
    MVS_ACTOR_DATA* data = shooter->motion_data;
    if (data->current_state) data->current_state->UnregisterEventHandlers();
    data->previous_state = data->current_state;
    data->current_state = keep;
    data->time_in_state = 0.0f;
    keep->RegisterEventHandlers();
    ShotStartSetLock(shooter, true);
    pump->state_bits = (pump->state_bits & ~0x17u) | kShotStartPumpAskedBit;
    pump->pivot = shooter->position;
    pump->turnaround_time = (current + (std::isfinite(t) ? t : 0.0f) - token31) * 0.5f + token31;
    if (CON_CONTROLLER* controller = shooter->controller) {
        controller->input.request = 0;
        controller->input.requestArgument = 0;
    }
    if (shooter->animator) shooter->animator->primary.rate = PumpFake_GetAnimatorRate(t, ShotStartFrameTime());
    return 1;
}

void MVS_PUMP_FAKE_STATE::Update() {
    CON_CONTROLLER* controller = owner->controller;
    if (!controller) return;
    const int32_t request = controller->input.request;
    const bool shot_or_pump = request == 22 || request == 24 || (request >= 26 && request <= 55) || request == 70;
    const bool pass = (request >= 1 && request <= 21);
    if (shot_or_pump) {
        stored_request = request;
        stored_argument = controller->input.requestArgument;
    } else if (pass) {
        ShotStartSetLock(owner, false);
        Mvs_UpdateActor(owner, ShotStartFrameTime());
        return;
    }
    if (request == 23 || request == 24) state_bits |= 0x4u;
    if (state_bits & 0x20u) {
        if (!Mvs_MoveActorTo(owner, move_to.x, move_to.z)) state_bits &= ~0x20u;
    }
}

int32_t MVS_PUMP_FAKE_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    if (!AI_GetActorBall(owner)) return MVS_QBL_STATE::AnimOver(event, request);
    ShotStartSetLock(owner, false);
    CON_CONTROLLER* controller = owner->controller;
    const bool shot = stored_request == 22 || stored_request == 24 || (stored_request >= 26 && stored_request <= 55);
    if (controller && shot) {
        controller->input.request = stored_request;
        controller->input.requestArgument = stored_argument;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(MVS_SHOT_SELECTION_STATE::Create(owner)), 0);
        return 1;
    }
    return MVS_QBL_STATE::AnimOver(event, request);
}

int32_t Mvs_MoveActorTo(AI_ACTOR* actor, float x, float z) {
    const MVS_QBL_ACTOR_DATA* data = actor ? Mvs_GetQblData(actor) : nullptr;
    if (!actor || (data && (data->qbl_flags & MVS_QBL_AIRBORNE))) return 0;
    AnimActor_MoveBy(actor, KZVECTOR4{x - actor->position.x, 0.0f, z - actor->position.z, 0.0f}, 0);
    return 1;
}

int32_t Shot_GetCloseShotRequest(float distance, int32_t request, bool sprinting) {
    if (distance <= kShotStartCloseShot) return 28;
    if (request == 24) return 24;
    if (distance > kShotStartMidRange) return 27;
    if (sprinting) return 32;
    return -1;
}

void Mvs_RestartWithRequest(AI_ACTOR* actor, int32_t request, int32_t argument) {
    if (!actor) return;
    AiTrace_Record("Mvs_RestartWithRequest", static_cast<float>(request), static_cast<float>(argument));
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.request = request;
        controller->input.requestArgument = argument;
    }
    ShotStartSetLock(actor, false);
    if (actor->motion_data) actor->motion_data->last_request_id = -1;
    Mvs_UpdateActor(actor, ShotStartFrameTime());
}

void MVS_ChooseCloseShot(AI_ACTOR* shooter, int32_t request) {
    AI_QBL_ACTOR* qbl = shooter ? shooter->AsQblActor() : nullptr;
    if (!qbl) return;
    const bool sprinting = shooter->controller && (shooter->controller->input.inputFlags & 0x1u);
    int32_t chosen = Shot_GetCloseShotRequest(AI_GetDistanceToAttackedBasket(qbl), request, sprinting);
    // No layup package is authored yet: a layup search finds nothing and
    // the shot goes on as a plain close shot.
    if (chosen < 0) chosen = 28;
    Mvs_RestartWithRequest(shooter, chosen, 0);
}

uint32_t ShotSelect_GetFamilyMask(int32_t request, int32_t request_value) {
    switch (request) {
        case 28: return request_value == 1 ? 8192u : 1u;
        case 29: return 2u;
        case 30: return 4u;
        case 31: return 8u;
        case 32: return 0x4000u;
        case 33: return 0x8000u;
        case 34: return 0x70000u;
        case 35: return 0x10u;
        case 36: return 0x20u;
        case 37: return 0x40u;
        case 38: return 0x80u;
        case 39: return 0x200u;
        case 40: return 0x100u;
        case 45: return 0x400u;
        case 54: return 0x800u;
        case 55: return 0x1000u;
        default: return 0u;
    }
}

uint32_t ShotSelect_MirrorFamilyMask(uint32_t mask) {
    return (mask & ~0x18F6u) | ((mask & 0x852u) << 1) | ((mask & 0x10A4u) >> 1);
}

uint32_t ShotSelect_MirrorFlags(uint32_t flags) {
    return (flags & ~0x1E0F00u) | ((flags & 0xA0500u) << 1) | ((flags & 0x140A00u) >> 1);
}
