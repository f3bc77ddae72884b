// The eleven locomotion modes. Each is a stateless singleton; the shared
// decision, the acceptance rules and the steering live in the base class
// and read the mode's number, so each mode class only names itself.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_locomotion.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_rootmotion.h"

namespace {

constexpr int32_t kModeFacingTolerance = 6372;
constexpr float kModeDefaultBlend = 0.2f;
// Within this distance a standing actor closes on its destination in place.
constexpr float kModeSettleDistance = 250.0f;

constexpr int32_t M(int32_t mode) { return 1 << mode; }
constexpr int32_t kStand = M(MVS_MODE_STAND), kDir = M(MVS_MODE_DIRECTIONAL), kFwd = M(MVS_MODE_FORWARD),
                  kState = M(MVS_MODE_STATE);
constexpr float T(int32_t sixtieths) { return static_cast<float>(sixtieths) / 60.0f; }

// Ways out of each mode, tried in this order.
const MVS_MOTION_TRANSITION kStandOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(4)}, {MVS_MODE_STEP, kStand, T(5)},
    {MVS_MODE_TURN, kStand, T(1)},  {MVS_MODE_STAND, kStand, T(0)},       {MVS_MODE_DIRECTIONAL, kDir, T(5)},
    {MVS_MODE_FORWARD, kFwd, T(5)}};
const MVS_MOTION_TRANSITION kDirectionalOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(0)}, {MVS_MODE_INSTEP, kDir, T(1)},
    {MVS_MODE_STOP, kStand, T(2)},  {MVS_MODE_TURN, kStand, T(4)},       {MVS_MODE_STEP, kStand, T(3)},
    {MVS_MODE_LAUNCH, kFwd, T(1)},  {MVS_MODE_STAND, kStand, T(5)},      {MVS_MODE_DIRECTIONAL, kDir, T(4)},
    {MVS_MODE_FORWARD, kFwd, T(3)}};
const MVS_MOTION_TRANSITION kForwardOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_LAUNCH, kFwd, T(1)}, {MVS_MODE_CUT, kFwd, T(2)},
    {MVS_MODE_SHIFT, kDir | kFwd, T(2)}, {MVS_MODE_INSTEP, kDir, T(2)}, {MVS_MODE_STOP, kStand, T(3)},
    {MVS_MODE_TURN, kStand, T(4)},  {MVS_MODE_STAND, kStand, T(5)}, {MVS_MODE_DIRECTIONAL, kDir, T(3)},
    {MVS_MODE_FORWARD, kFwd, T(2)}};
const MVS_MOTION_TRANSITION kTurnOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(4)}, {MVS_MODE_STEP, kStand, T(4)},
    {MVS_MODE_TURN, kStand, T(1)},  {MVS_MODE_STAND, kStand, T(0)},       {MVS_MODE_DIRECTIONAL, kDir, T(5)},
    {MVS_MODE_FORWARD, kFwd, T(5)}};
const MVS_MOTION_TRANSITION kInstepOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(1)}, {MVS_MODE_INSTEP, kDir, T(1)},
    {MVS_MODE_STOP, kStand, T(1)},  {MVS_MODE_TURN, kStand, T(1)},       {MVS_MODE_STAND, kStand, T(1)},
    {MVS_MODE_DIRECTIONAL, kDir, T(1)}, {MVS_MODE_FORWARD, kFwd, T(1)},  {MVS_MODE_LAUNCH, kFwd, T(0)}};
const MVS_MOTION_TRANSITION kLaunchOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(1)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(1)},
    {MVS_MODE_INSTEP, kDir, T(2)},  {MVS_MODE_CUT, kFwd, T(2)},          {MVS_MODE_STOP, kStand, T(3)},
    {MVS_MODE_TURN, kStand, T(4)},  {MVS_MODE_STAND, kStand, T(5)},      {MVS_MODE_DIRECTIONAL, kDir, T(3)},
    {MVS_MODE_FORWARD, kFwd, T(2)}};
const MVS_MOTION_TRANSITION kStopOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(3)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(3)},
    {MVS_MODE_INSTEP, kDir, T(1)},  {MVS_MODE_CUT, kFwd, T(3)},          {MVS_MODE_STEP, kStand, T(1)},
    {MVS_MODE_TURN, kStand, T(1)},  {MVS_MODE_STAND, kStand, T(0)},      {MVS_MODE_DIRECTIONAL, kDir, T(4)},
    {MVS_MODE_FORWARD, kFwd, T(4)}};
const MVS_MOTION_TRANSITION kCutOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(1)}, {MVS_MODE_INSTEP, kDir, T(1)},
    {MVS_MODE_STOP, kStand, T(1)},  {MVS_MODE_TURN, kStand, T(1)},       {MVS_MODE_LAUNCH, kFwd, T(1)},
    {MVS_MODE_CUT, kFwd, T(2)},     {MVS_MODE_STAND, kStand, T(5)},      {MVS_MODE_DIRECTIONAL, kDir, T(2)},
    {MVS_MODE_FORWARD, kFwd, T(2)}};
const MVS_MOTION_TRANSITION kStepOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(1)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(1)},
    {MVS_MODE_INSTEP, kDir, T(1)},  {MVS_MODE_TURN, kStand, T(1)},       {MVS_MODE_STAND, kStand, T(1)},
    {MVS_MODE_DIRECTIONAL, kDir, T(2)}, {MVS_MODE_FORWARD, kFwd, T(2)}};
const MVS_MOTION_TRANSITION kShiftOut[] = {
    {MVS_MODE_STATE, kState, T(0)}, {MVS_MODE_SHIFT, kDir | kFwd, T(1)}, {MVS_MODE_LAUNCH, kDir | kFwd, T(1)},
    {MVS_MODE_INSTEP, kDir, T(1)},  {MVS_MODE_STOP, kStand, T(1)},       {MVS_MODE_TURN, kStand, T(1)},
    {MVS_MODE_STAND, kStand, T(2)}, {MVS_MODE_DIRECTIONAL, kDir, T(2)},  {MVS_MODE_FORWARD, kFwd, T(2)}};
const MVS_MOTION_TRANSITION kStateOut[] = {
    {MVS_MODE_STATE, kState, 0},    {MVS_MODE_LAUNCH, kDir | kFwd, 0}, {MVS_MODE_INSTEP, kDir | kFwd, 0},
    {MVS_MODE_STOP, kStand, 0},     {MVS_MODE_STEP, kStand, 0},        {MVS_MODE_TURN, kStand, 0},
    {MVS_MODE_STAND, kStand, 0},    {MVS_MODE_DIRECTIONAL, kDir, 0},   {MVS_MODE_FORWARD, kFwd, 0}};

constexpr int32_t kThresholdsStand[4] = {3641, 7282, 21845, 27307};
constexpr int32_t kThresholdsDirectional[4] = {0, 8192, 21845, 27307};
constexpr int32_t kThresholdsForward[4] = {4096, 12288, 21845, 27307};
constexpr int32_t kThresholdsWide[4] = {0, 10923, 21845, 27307};

#define MODE_DESC(list, a, b, thresholds) {list, std::size(list), a, b, thresholds}
const MVS_MOTION_MODE_DESC kDescriptors[MVS_MODE_COUNT] = {
    MODE_DESC(kStandOut, 0x20800001ull, 0xffffffffff7ffffdull, kThresholdsStand),
    MODE_DESC(kDirectionalOut, 0x800001ull, 0xffffffffff7ffffdull, kThresholdsDirectional),
    MODE_DESC(kForwardOut, 0x800001ull, 0xffffffffff7ffffdull, kThresholdsForward),
    MODE_DESC(kTurnOut, 0x20800001ull, 0xfff00700001ull, kThresholdsStand),
    MODE_DESC(kInstepOut, 0x800001ull, 0xfff00700001ull, kThresholdsWide),
    MODE_DESC(kLaunchOut, 0x800001ull, 0xfff02700001ull, kThresholdsDirectional),
    MODE_DESC(kStopOut, 0x20800001ull, 0xfff00700001ull, kThresholdsDirectional),
    MODE_DESC(kCutOut, 0x800001ull, 0xfff00700001ull, kThresholdsWide),
    MODE_DESC(kStepOut, 0x800001ull, 0xfff00f00001ull, kThresholdsWide),
    MODE_DESC(kShiftOut, 0x800001ull, 0xfff00700001ull, kThresholdsWide),
    MODE_DESC(kStateOut, 0, 0xfffff000fffffffdull, kThresholdsStand),
};
#undef MODE_DESC

MVS_MOTION_RECORD* ModeRecord(AI_ACTOR* actor) { return Mvs_GetMotionRecord(actor); }
int32_t ModeLevel(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data ? data->motion_level : 1;
}
bool ModeFacing(AI_ACTOR* actor) { return AI_IsFacingWithin(actor, kModeFacingTolerance); }
bool ModeUserControlled(AI_ACTOR* actor) {
    return actor->controller && actor->controller->slot >= 0 && !actor->controller->aiOverride;
}
float ModeFrameTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}
bool ModeLaunchClass(const MVS_MOTION_CANDIDATE* c) {
    if (!c) return false;
    return Mvs_Candidate_IsState(c) ? (c->flags & 0x201u) == 0x201u : (c->flags & 0x40000u) != 0;
}
bool ModeFreeMovingSide2(const MVS_MOTION_MODEL_ENTRY* m) {
    return m && (m->classMask & 0x40800000002ull) == 0x800000002ull;
}

// A mode query on a tree of target's node: 3 when it found a candidate
// with an animation and made it the target.
int32_t ModeQuery(AI_ACTOR* actor, int32_t tree, int32_t angle, uint64_t required, int32_t type) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const MVS_MOTION_CANDIDATE* root = Mvs_Node_Tree(r->target.node, tree);
    if (!root) return 0;
    MOTION_ACTOR_INTERFACE* motion = AI_GetMotionInterface(actor);
    MotionQuery query;
    query.required = required;
    query.preferred = required | motion->GetDirectionClass(actor, static_cast<uint32_t>(r->desiredTravelDir) & 0xffffu,
                                                           static_cast<uint32_t>(r->currentFacingDir) & 0xffffu);
    uint64_t excluded = motion->GetControlClass(actor);
    motion->CompleteExcludedClasses(actor, &excluded, &query.preferred, 1);
    query.forbidden = excluded & ~required;
    query.optionalMask = 0xfec1000ull;
    query.ignored = 0xdf300000000ull;
    query.chain = g_MvsChainGeneric;
    query.chainLength = 6;
    query.tree = root;
    query.random = AI_GetRandom();
    query.angleTolerance = 65536;
    query.turnTolerance = 8192;
    query.targetHeading = angle;
    query.headingBonus = 1365;
    query.splitByAngle = 1;
    query.allowEmpty = 1;
    const MVS_MOTION_CANDIDATE* answer = Mvs_RunMotionQuery(&query);
    if (!answer) return 0;
    if (!Mvs_Candidate_Animation(answer)) return 1;
    r->target.candidate = answer;
    r->target.mode = type;
    return 3;
}

// Turns the actor toward its wanted facing while no switch happens.
void ModeSteer(MVS_MOTION_MODE* mode, AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    MVS_ACTOR_DATA* data = actor->motion_data;
    const int32_t last = data->last_turn;
    data->last_turn = 0;
    if (AI_GetGameClock() && AI_GetGameClock()->time < r->steerBlockedUntil) return;
    const int32_t c = mode->GetHeadingError(actor);
    const int32_t t = mode->GetTurnSpeed(actor);
    if ((last > 0 && c < 0) || (last < 0 && c > 0)) return;
    if (std::abs(c) < (last ? 182 : 910)) return;
    float step = ModeFrameTime();
    const int32_t state = GameType_IsActive() ? GameType_GetGameState() : 0;
    if (!ModeUserControlled(actor) && state != 8 && state != 10 && state != 14) step *= 0.25f;
    const float e = static_cast<float>(t) * step;
    const float m = std::min(static_cast<float>(std::abs(last)) + e / 4.0f, e);
    const int32_t correction = static_cast<int32_t>(std::clamp(static_cast<float>(c), -m, m));
    r->predictedTravelDir += correction;
    r->predictedFacingDir += correction;
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(actor->direction + correction) & 0xffffu);
    data->last_turn = correction;
}

// Moves the actor toward its destination during a stop or a step, no
// faster than the cap allows.
void ModeCorrectToDestination(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    if (!(r->current.flags & (MVS_MOTION_FLAG_DEST_SHORT | MVS_MOTION_FLAG_DEST_SET)) || r->destTolerance <= 0.0f) return;
    const float dt = ModeFrameTime();
    const KZVECTOR4 error = Vec(r->destination[0] - actor->position.x, 0, r->destination[2] - actor->position.z);
    KZVECTOR4 predicted = Vec(0, 0, 0);
    float share = 1.0f;
    const ANM_ANIMATION* animation = r->current.candidate ? Mvs_Candidate_Animation(r->current.candidate) : nullptr;
    if (animation && actor->animator && actor->animator->primary.animation == animation) {
        const float e = Mvs_Motion_GetNodeEndTime(&r->current);
        const float lead = std::max(1.0f / 6.0f - (animation->duration - e), 0.0f);
        const float d = actor->animator->primary.time;
        const float end = std::max(e - lead, d);
        ANM_ROOT_MOTION rest{}, now{};
        Anm_GetRootMotionDeltaLooped(&rest, animation, d, end);
        Anm_GetRootMotionDeltaLooped(&now, animation, d, std::min(end, d + dt));
        predicted = Anm_TurnXZ(rest.displacement, actor->direction);
        const float whole = LengthSquared3(predicted);
        share = whole > 0.0f ? std::sqrt(LengthSquared3(now.displacement) / whole) : 1.0f;
    }
    const float t = std::max(r->destTolerance, dt);
    r->destTolerance = t - dt;
    const KZVECTOR4 correction = Mvs_Motion_CapCorrection((error - predicted) * share, dt);
    AnimActor_MoveBy(actor, correction, 0);
}

// A standing actor short of its destination closes the last stretch at the
// correction speed, then counts as arrived.
void ModeSettleAtDestination(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    uint32_t& f = r->current.flags;
    if (!(f & MVS_MOTION_FLAG_DEST_SET) || (f & MVS_MOTION_FLAG_DEST_ARRIVED)) return;
    constexpr float kArrivedDistance = 15.24f;
    const KZVECTOR4 error = Vec(r->destination[0] - actor->position.x, 0, r->destination[2] - actor->position.z);
    // Farther away the locomotion walks or runs there instead.
    if (Length3(error) > kModeSettleDistance) return;
    if (Length3(error) > kArrivedDistance) {
        AnimActor_MoveBy(actor, Mvs_Motion_CapCorrection(error, ModeFrameTime()), 0);
        return;
    }
    f = (f & ~(MVS_MOTION_FLAG_DEST_SET | MVS_MOTION_FLAG_DEST_SHORT)) | MVS_MOTION_FLAG_DEST_ARRIVED;
    r->destTolerance = std::min(r->destTolerance, 0.0f);
}

}  // namespace

// The shared decision of every mode.
uint32_t MVS_MOTION_MODE::Decide(AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const uint32_t f = AdjustFlags(actor, flags);
    const uint32_t gait = Mvs_Motion_GetGaitRequest(actor);
    const uint32_t allowed = Mvs_Motion_GetAllowedModes(actor, f, gait);
    if (Reposition(actor, gait, f)) return f | MVS_DECIDE_LOCKED;
    for (uint64_t i = 0; descriptor_ && i < descriptor_->count; ++i) {
        const MVS_MOTION_TRANSITION& t = descriptor_->transitions[i];
        if (Mvs_Motion_GetMode(t.mode)->TryEnter(actor, gait, allowed, number_)) return f | MVS_DECIDE_LOCKED;
    }
    uint32_t g = f & ~0x4f0u;
    if (allowed & (1u << r->target.mode)) {
        g = f;
        if ((!(r->moveFlags & 0xffffu) && !(r->current.flags & MVS_MOTION_FLAG_PENDING_TURN)) ||
            (Mvs_Candidate_IsState(r->current.candidate) && (r->current.candidate->flags & 0xfff00000000ull)))
            g &= ~0x400u;
    }
    return Conclude(actor, gait, g, allowed);
}

uint32_t MVS_MOTION_MODE::Conclude(AI_ACTOR* actor, uint32_t, uint32_t flags, uint32_t) {
    if (number_ == MVS_MODE_STATE) return flags | MVS_DECIDE_NO_CHANGE;
    if (flags & 0xf0u) return flags;
    if (number_ != MVS_MODE_STEP) ModeSteer(this, actor);
    if (number_ == MVS_MODE_STOP || number_ == MVS_MODE_STEP) ModeCorrectToDestination(actor);
    if (number_ == MVS_MODE_STAND) ModeSettleAtDestination(actor);
    return flags;
}

uint32_t MVS_MOTION_MODE::Enter(AI_ACTOR* actor, uint32_t flags) { return MvsMotionMode_Enter(this, actor, flags); }

bool MVS_MOTION_MODE::Play(AI_ACTOR* actor, uint32_t* flags, uint32_t* out, const MVS_MOTION_SELECTION* selection) {
    return MvsMotionMode_PlayTurning(this, actor, flags, out, selection);
}

uint32_t MvsMotionMode_Enter(MVS_MOTION_MODE* mode, AI_ACTOR* actor, uint32_t flags) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const int32_t number = mode->GetModeNumber();
    const bool node_changed = r->current.node != r->target.node;
    const bool model_changed = r->current.model != r->target.model;
    r->current = r->target;
    r->current.time = 0.0f;
    r->mismatchTime = 0.0f;
    if (node_changed) r->maxNodeTime = 1e30f;
    if (model_changed) r->modelTime = 0.0f;
    r->moveFlags |= 1ull << 24;
    if (Mvs_Candidate_IsStateKind(r->current.candidate)) {
        r->moveFlags &= ~(1ull << 24);
        return MVS_DECIDE_STATE;
    }
    uint32_t out = 0;
    mode->Play(actor, &flags, &out, &r->current);
    r->moveFlags &= ~(1ull << 24);
    // Where this node leads: its travel offset and turn on the current facing.
    const int32_t turn = r->current.candidate ? Mvs_Candidate_Turn(r->current.candidate) : 0;
    r->predictedSpeed = r->desiredSpeed;
    if (number == MVS_MODE_TURN || number == MVS_MODE_CUT) {
        r->predictedFacingDir = static_cast<uint16_t>(actor->direction + turn);
        r->predictedTravelDir = r->predictedFacingDir;
    } else {
        r->predictedFacingDir = static_cast<uint16_t>(actor->direction);
        r->predictedTravelDir = static_cast<uint16_t>(actor->direction + turn);
    }
    return flags;
}

bool MvsMotionMode_PlayTurning(MVS_MOTION_MODE*, AI_ACTOR* actor, uint32_t*, uint32_t*,
                               const MVS_MOTION_SELECTION* selection) {
    const MVS_MOTION_CANDIDATE* c = selection->candidate;
    const ANM_ANIMATION* animation = c ? Mvs_Candidate_Animation(c) : nullptr;
    if (!animation || !actor->animator) return false;
    // A loop already playing keeps its phase.
    if (actor->animator->primary.animation == animation && Anm_IsLooping(animation)) return false;
    const MVS_MOTION_NODE_RECORD* record = Mvs_Candidate_Record(c);
    KZVECTOR4 velocity;
    const float rate = Mvs_Motion_GetNodePlaybackRate(actor, selection, 0, &velocity);
    float blend = Mvs_Record_BlendTime(record);
    if (blend <= 0.0f) blend = kModeDefaultBlend;
    blend = Mvs_Motion_CapBlendTime(blend, animation->duration, GameType_IsActive() ? GameType_GetGameState() : 0);
    float start = Mvs_Record_StartTime(record);
    if (Anm_IsLooping(animation) && actor->animator->primary.animation && Anm_IsLooping(actor->animator->primary.animation))
        start = -1.0f;  // keep the foot phase of the loop being left
    AnimActor_PlayAnimation(actor, animation, start, std::max(blend, 0.0f), rate, 0, false, 0, nullptr);
    return true;
}

uint32_t MVS_MOTION_MODE::Exit(AI_ACTOR* actor, uint32_t flags) {
    if (flags & MVS_DECIDE_RESTART) return flags;
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    r->exited = r->current;
    r->moveFlags &= ~MVS_MOVE_CLEARED_ON_LEAVE;
    uint32_t& f = r->current.flags;
    if ((f & MVS_MOTION_FLAG_DEST_SHORT) && !(f & MVS_MOTION_FLAG_DEST_SET)) {
        f &= ~0x70u;
        r->destTolerance = 0.0f;
        f |= MVS_MOTION_FLAG_DEST_ARRIVED;
    } else if ((f & MVS_MOTION_FLAG_DEST_SHORT) && (f & MVS_MOTION_FLAG_DEST_SET)) {
        if (r->target.mode == MVS_MODE_STOP || r->target.mode == MVS_MODE_STEP)
            f = (f & ~MVS_MOTION_FLAG_DEST_SET) | MVS_MOTION_FLAG_DEST_ARRIVED;
        else
            f &= ~MVS_MOTION_FLAG_DEST_SHORT;
    }
    f &= ~0x6u;
    return flags;
}

int32_t MVS_MOTION_MODE::TurnSide(const MVS_MOTION_SELECTION* selection) {
    const uint64_t side = selection->candidate ? selection->candidate->flags & 0xc1u : 0u;
    return side == 64 || side == 128 ? static_cast<int32_t>(side) : 0;
}

uint32_t MVS_MOTION_MODE::ChangeBits(AI_ACTOR* actor, uint32_t) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    uint32_t bits = 0;
    if (std::abs(Mvs_AngleDiff(r->desiredTravelDir, r->predictedTravelDir)) > 21845) bits |= 1;
    if (std::abs(Mvs_AngleDiff(r->desiredFacingDir, r->predictedFacingDir)) > 16384) bits |= 2;
    if (std::abs(Mvs_AngleDiff(r->desiredTravelDir, r->currentTravelDir)) > 8192) bits |= 4;
    const MVS_MOTION_NODE* a = r->current.node;
    const MVS_MOTION_NODE* b = r->target.node;
    if (!Mvs_Candidate_IsState(r->current.candidate) && a && b) {
        const bool a_edge = a->maxSpeed < 1.0f || a->minSpeed == 0.0f;
        const bool b_edge = b->maxSpeed < 1.0f || b->minSpeed == 0.0f;
        if (a_edge != b_edge)
            bits |= std::abs(Mvs_AngleDiff(r->currentTravelDir, r->predictedTravelDir)) <= 5460 ? 0x18u : 0x10u;
        if ((a->flags ^ b->flags) & 0x100u) bits |= (bits & 4u) ? 0x20u : 0x60u;
    }
    return bits;
}

int32_t MVS_MOTION_MODE::Situation(AI_ACTOR* actor, uint32_t flags, uint32_t change, uint32_t gait) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    if (number_ == MVS_MODE_STATE) return MVS_VERDICT_ACCEPT;
    if ((number_ == MVS_MODE_STEP || number_ == MVS_MODE_STOP) && (r->current.flags & MVS_MOTION_FLAG_DEST_SHORT) &&
        !(flags & 0x207u))
        return 5;
    if (flags & 0x207u) return MVS_VERDICT_FORCE;
    if (flags & 0x400u) return 4;
    if (flags & 0x4000u) return MVS_VERDICT_ACCEPT;
    int32_t verdict = MVS_VERDICT_STAY;
    if (ModeLevel(actor) <= 3 && (change & 4u) && r->current.mode == MVS_MODE_LAUNCH) verdict = MVS_VERDICT_ACCEPT;
    else if (r->moveFlags || (r->current.flags & MVS_MOTION_FLAG_PENDING_TURN)) verdict = MVS_VERDICT_FORCE;
    else if (r->current.flags & MVS_MOTION_FLAG_STEP) verdict = MVS_VERDICT_ACCEPT;
    else verdict = InputSettled(actor) ? MVS_VERDICT_ACCEPT : MVS_VERDICT_STAY;
    if (number_ == MVS_MODE_LAUNCH && verdict == MVS_VERDICT_ACCEPT &&
        ((gait & 0x200000u) || ModeLevel(actor) < 3) && !(change & 1u))
        verdict = MVS_VERDICT_WAIT;
    return verdict;
}

namespace {

int32_t ModeBasicAccept(int32_t mode, AI_ACTOR* actor, uint32_t flags, int32_t from, int32_t situation) {
    if (flags & 0x200u) return MVS_VERDICT_BLOCKED;
    if (situation == MVS_VERDICT_FORCE) return MVS_VERDICT_FORCE;
    return ModeRecord(actor)->mismatchTime >= Mvs_Motion_MinimumTime(from, mode) ? MVS_VERDICT_ACCEPT : MVS_VERDICT_WAIT;
}

int32_t ModeAcceptStand(int32_t mode, AI_ACTOR* actor, uint32_t flags, uint32_t change, int32_t from, int32_t situation) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const int32_t b = ModeBasicAccept(mode, actor, flags, from, situation);
    if (b != MVS_VERDICT_ACCEPT) {
        if (b == MVS_VERDICT_FORCE) return MVS_VERDICT_FORCE;
        if (flags & 0x200u) return MVS_VERDICT_ACCEPT;
        if (!ModeFreeMovingSide2(r->target.model)) return MVS_VERDICT_REFUSE;
    }
    const int32_t level = ModeLevel(actor);
    switch (from) {
        case MVS_MODE_STAND: return actor->animator && (actor->animator->flags & ANIMATOR_BLENDING) ? 3 : MVS_VERDICT_ACCEPT;
        case MVS_MODE_TURN: case MVS_MODE_STOP: case MVS_MODE_CUT: case MVS_MODE_STEP: return MVS_VERDICT_REFUSE;
        case MVS_MODE_INSTEP: return level >= 3 ? MVS_VERDICT_REFUSE : MVS_VERDICT_ACCEPT;
        case MVS_MODE_LAUNCH: {
            const MVS_MOTION_CANDIDATE* c = r->current.candidate;
            if (ModeLaunchClass(c)) return MVS_VERDICT_ACCEPT;
            const int32_t floor = c && (c->flags & 0x4000u) ? 3 : 4;
            if (level >= floor) return (!(change & 0x30u) || !ModeFacing(actor)) ? MVS_VERDICT_REFUSE : MVS_VERDICT_ACCEPT;
            return r->current.time >= (level == 1 ? 0.7f : 0.4f) ? MVS_VERDICT_REFUSE : MVS_VERDICT_ACCEPT;
        }
        default: return MVS_VERDICT_ACCEPT;
    }
}

int32_t ModeAcceptMoving(int32_t mode, AI_ACTOR* actor, uint32_t flags, uint32_t change, int32_t from, int32_t situation) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const int32_t b = ModeBasicAccept(mode, actor, flags, from, situation);
    if (b == MVS_VERDICT_FORCE) return MVS_VERDICT_FORCE;
    if (b != MVS_VERDICT_ACCEPT) return MVS_VERDICT_REFUSE;
    const int32_t A = Mvs_AngleDiff(r->desiredTravelDir, r->currentTravelDir);
    if (mode == MVS_MODE_DIRECTIONAL) {
        switch (from) {
            case MVS_MODE_DIRECTIONAL:
                return (flags & 0x60u) == 0x40u && r->requested.time < 1.0f / 60.0f ? MVS_VERDICT_WAIT : MVS_VERDICT_ACCEPT;
            case MVS_MODE_INSTEP: case MVS_MODE_LAUNCH: case MVS_MODE_CUT: return MVS_VERDICT_REFUSE;
            case MVS_MODE_STOP: return std::abs(A) < 16384 ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
            case MVS_MODE_STEP:
                return !(r->current.flags & 1u) && r->desiredSpeed > 0.9f ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
            case MVS_MODE_SHIFT: return (flags & ~0xf0u) ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
            default: return MVS_VERDICT_ACCEPT;
        }
    }
    switch (from) {  // FORWARD
        case MVS_MODE_STAND: case MVS_MODE_DIRECTIONAL: case MVS_MODE_STATE: return MVS_VERDICT_ACCEPT;
        case MVS_MODE_FORWARD: return actor->animator && (actor->animator->flags & ANIMATOR_BLENDING) ? 3 : MVS_VERDICT_ACCEPT;
        case MVS_MODE_LAUNCH: case MVS_MODE_CUT:
            // A launch or cut hands over to the run once it has turned the body.
            return (change & 0x10u) || std::abs(Mvs_AngleDiff(r->currentTravelDir, r->predictedTravelDir)) < 910 ||
                           r->current.time > 0.25f
                       ? MVS_VERDICT_ACCEPT
                       : MVS_VERDICT_REFUSE;
        case MVS_MODE_STOP:
            return ModeFacing(actor) && std::abs(A) < 16384 ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
        case MVS_MODE_STEP:
            return !(r->current.flags & 1u) && r->desiredSpeed > 0.9f ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
        default: return MVS_VERDICT_ACCEPT;
    }
}

}  // namespace

int32_t MVS_MOTION_MODE::Accept(AI_ACTOR* actor, uint32_t flags, uint32_t change, uint32_t, int32_t from,
                                int32_t situation) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    switch (number_) {
        case MVS_MODE_STAND: return ModeAcceptStand(number_, actor, flags, change, from, situation);
        case MVS_MODE_TURN:
            return (flags & 0x200u) ? MVS_VERDICT_REFUSE : ModeAcceptStand(MVS_MODE_STAND, actor, flags, change, from, situation);
        case MVS_MODE_DIRECTIONAL: case MVS_MODE_FORWARD:
            return ModeAcceptMoving(number_, actor, flags, change, from, situation);
        case MVS_MODE_STEP:
            if (ModeBasicAccept(number_, actor, flags, from, situation) == MVS_VERDICT_BLOCKED) return MVS_VERDICT_REFUSE;
            if (!(r->current.flags & MVS_MOTION_FLAG_STEP) || (from == MVS_MODE_STEP && (r->current.flags & 1u)))
                return MVS_VERDICT_REFUSE;
            return MVS_VERDICT_ACCEPT;
        case MVS_MODE_STATE:
            return !Mvs_Candidate_IsState(r->current.candidate) || (flags & ~0xf0u) || (flags & 0x30u) ? MVS_VERDICT_ACCEPT
                                                                                                           : MVS_VERDICT_WAIT;
        case MVS_MODE_LAUNCH: {
            const int32_t b = ModeBasicAccept(number_, actor, flags, from, situation);
            if (b == MVS_VERDICT_FORCE) return b;
            if (b != MVS_VERDICT_ACCEPT && !(b == MVS_VERDICT_WAIT && (from == MVS_MODE_STAND || from == MVS_MODE_TURN) &&
                                             r->desiredSpeed >= 0.9f))
                return MVS_VERDICT_REFUSE;
            if (r->target.mode == MVS_MODE_DIRECTIONAL && ModeLevel(actor) > 3) return MVS_VERDICT_REFUSE;
            if (from == MVS_MODE_STAND || from == MVS_MODE_TURN || from == MVS_MODE_STOP) return MVS_VERDICT_ACCEPT;
            return (change & 0x43u) ? MVS_VERDICT_ACCEPT : MVS_VERDICT_REFUSE;
        }
        default: {
            const int32_t b = ModeBasicAccept(number_, actor, flags, from, situation);
            return b == MVS_VERDICT_ACCEPT || b == MVS_VERDICT_FORCE ? b : MVS_VERDICT_REFUSE;
        }
    }
}

namespace {

// An instep turns the body into the travel while it keeps moving: the
// travel error (at most 15 degrees) plus the facing change, on the side the
// current candidate turns to.
bool ModeTryInstep(AI_ACTOR* actor, uint32_t gait, int32_t from) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    MVS_MOTION_MODE* current = Mvs_Motion_GetMode(from);
    const int32_t x = std::clamp(Mvs_AngleDiff(r->currentTravelDir, r->desiredTravelDir), -2731, 2731);
    const uint32_t side = static_cast<uint32_t>(current->TurnSide(&r->current));
    const int32_t h = static_cast<int16_t>(static_cast<uint16_t>(AI_GetMotionInterface(actor)->AdjustTurn(
        actor, static_cast<uint32_t>(x + Mvs_AngleDiff(r->desiredFacingDir, r->currentFacingDir)), 1, side)));
    const uint32_t turn_class = static_cast<uint32_t>(Mvs_Motion_GetTurnClass(h, current->Descriptor()->turnThresholds));
    const uint64_t required = turn_class | (gait & 0x3e00000u) | 0x4000000u;
    return ModeQuery(actor, 3, Mvs_AngleDiff(r->desiredTravelDir, r->currentFacingDir), required, MVS_MODE_INSTEP) == 3;
}

// A shift changes the travel sharply: above motion level 3 a shift clip
// whose angle lands near the wanted one, else a launch into the new travel.
bool ModeTryShift(AI_ACTOR* actor, uint32_t gait) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const int32_t travel_change = Mvs_AngleDiff(r->desiredTravelDir, r->currentTravelDir);
    if (std::abs(travel_change) <= 10922) return false;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (data && data->motion_level > 3) {
        const MVS_MOTION_SELECTION saved = r->target;
        const int32_t w = static_cast<int16_t>(static_cast<uint16_t>(
            AI_GetMotionInterface(actor)->AdjustCutTurn(actor, gait, static_cast<uint32_t>(travel_change))));
        const uint32_t shift_class =
            Mvs_Motion_GetShiftClass(w, r->requested.mode, Mvs_AngleDiff(r->desiredFacingDir, r->currentFacingDir));
        const uint64_t required = (gait | shift_class) & 0x3e00fc0u;
        if (ModeQuery(actor, 2, Mvs_AngleDiff(r->currentTravelDir, r->currentFacingDir), required, MVS_MODE_SHIFT) == 3) {
            const MVS_MOTION_CANDIDATE* answer = r->target.candidate;
            const int32_t angle = answer && answer->kind == MVS_KIND_ANGLE ? Mvs_Candidate_Angle(answer) : 0;
            if (std::abs(Mvs_AngleDiff(angle, w)) <= 10922) return true;
            r->target = saved;
        }
    }
    const uint32_t launch_gait = (gait & ~0xfc00000u) | 0x200000u;
    return ModeQuery(actor, 2, Mvs_AngleDiff(r->desiredTravelDir, r->currentFacingDir), launch_gait & 0xc6fefc0u,
                     MVS_MODE_LAUNCH) == 3;
}

}  // namespace

uint32_t Mvs_Motion_GetShiftClass(int32_t w, int32_t requested_mode, int32_t facing_change) {
    static constexpr int32_t kShiftThresholds[4] = {0, 10012, 24576, 27307};
    if (requested_mode == MVS_MODE_FORWARD) return 0x80000u;
    const int32_t quarter = static_cast<int32_t>(static_cast<uint16_t>(w + 8192) / 16384u);
    const int32_t turn_class =
        Mvs_Motion_GetTurnClass(static_cast<int16_t>(static_cast<uint16_t>(facing_change - quarter * 16384 - w)), kShiftThresholds);
    if (!turn_class) return 0x40000u;
    return ((turn_class & 512) ? 0x40200u : 0x40800u) | (facing_change > 0 ? 64u : 128u);
}

bool MVS_MOTION_MODE::TryEnter(AI_ACTOR* actor, uint32_t gait, uint32_t allowed, int32_t from) {
    if (!(allowed & (1u << number_))) return false;
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    switch (number_) {
        case MVS_MODE_LAUNCH:
            // The authored launches all start from a stand.
            if (from != MVS_MODE_STAND && from != MVS_MODE_TURN && from != MVS_MODE_STOP && from != MVS_MODE_STEP)
                return false;
            return ModeQuery(actor, 2, Mvs_AngleDiff(r->desiredTravelDir, r->currentFacingDir), 0x40000u, MVS_MODE_LAUNCH) == 3;
        case MVS_MODE_STOP: {
            if (ModeQuery(actor, 2, Mvs_AngleDiff(r->currentTravelDir, r->currentFacingDir), 0x2000u, MVS_MODE_STOP) != 3)
                return false;
            // A stop toward a destination corrects its slide over the stop's window.
            if (r->current.flags & MVS_MOTION_FLAG_DEST_SET) {
                const MVS_MOTION_NODE_RECORD* record = Mvs_Candidate_Record(r->target.candidate);
                r->target.flags |= MVS_MOTION_FLAG_DEST_SHORT;
                r->destTolerance = std::max(Mvs_Record_EndTime(record) - Mvs_Record_StartTime(record), 1.0f / 60.0f);
            }
            return true;
        }
        case MVS_MODE_TURN: {
            const int32_t turn = Mvs_AngleDiff(r->desiredFacingDir, r->currentFacingDir);
            if (!Mvs_Motion_GetTurnClass(turn, kThresholdsStand)) return false;
            return ModeQuery(actor, 3, turn, 0x200000u, MVS_MODE_TURN) == 3;
        }
        case MVS_MODE_CUT: {
            const int32_t cut = Mvs_AngleDiff(r->desiredTravelDir, r->currentTravelDir);
            if (!Mvs_Motion_GetTurnClass(cut, kThresholdsWide) || !(gait & 0x8000000u)) return false;
            return ModeQuery(actor, 3, cut, 0x8080000u, MVS_MODE_CUT) == 3;
        }
        case MVS_MODE_INSTEP: return ModeTryInstep(actor, gait, from);
        case MVS_MODE_STEP: {
            const int32_t step = AI_GetMotionInterface(actor)->GetStepDirection(actor, 0);
            return ModeQuery(actor, 4, Mvs_AngleDiff(step, r->desiredFacingDir), 0, MVS_MODE_STEP) == 3;
        }
        case MVS_MODE_SHIFT: return ModeTryShift(actor, gait);
        default: return false;
    }
}

bool MVS_MOTION_MODE::NeedsReplan(AI_ACTOR* actor, uint32_t) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    const bool changed = r->target.mode != r->requested.mode || Mvs_Candidate_IsState(r->current.candidate) ||
                         (r->target.flags & MVS_MOTION_FLAG_HELD_BACK);
    const int32_t facing = std::abs(Mvs_AngleDiff(r->currentFacingDir, r->desiredFacingDir));
    const int32_t travel = std::abs(Mvs_AngleDiff(r->currentTravelDir, r->desiredTravelDir));
    switch (number_) {
        case MVS_MODE_STAND: return changed || facing >= 8192;
        case MVS_MODE_DIRECTIONAL: return changed || facing >= 8192 || travel >= 8192;
        case MVS_MODE_FORWARD:
            return changed || std::abs(Mvs_AngleDiff(r->currentFacingDir, r->desiredTravelDir)) >= 8192 || travel >= 8192;
        default: return changed;
    }
}

bool MVS_MOTION_MODE::CanMove(AI_ACTOR* actor, uint32_t flags) {
    if (flags & 0x4600u) return false;
    const uint32_t f = ModeRecord(actor)->current.flags;
    if (number_ == MVS_MODE_STAND || number_ == MVS_MODE_TURN) return (f & 0x30u) && !((f & 0x40u) && !(f & 0x10u));
    return !ModeLaunchClass(ModeRecord(actor)->current.candidate) && (f & 0x60u) == 0x20u;
}

bool MVS_MOTION_MODE::Reposition(AI_ACTOR*, uint32_t, uint32_t) { return false; }

bool MVS_MOTION_MODE::InputSettled(AI_ACTOR* actor) {
    if (ModeUserControlled(actor)) return true;
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    // The steered input (triple B) follows the request at once here, so the
    // inputs agree whenever the two triples do.
    const bool inputs_agree = r->altSpeed == r->desiredSpeed && r->altTravelDir == r->desiredTravelDir;
    if (number_ == MVS_MODE_FORWARD) return r->entered.mode == r->target.mode || inputs_agree;
    if (number_ == MVS_MODE_STAND) return true;
    return std::abs(Mvs_AngleDiff(r->desiredTravelDir, r->altTravelDir)) < 5461;
}

uint32_t MVS_MOTION_MODE::AdjustFlags(AI_ACTOR* actor, uint32_t flags) {
    return (ModeRecord(actor)->current.flags & (1u << 29)) ? flags | 0x4u : flags;
}

int32_t MVS_MOTION_MODE::GetTurnSpeed(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    switch (number_) {
        case MVS_MODE_STAND: {
            if (r->current.flags & 1u) return 16384;
            const float e = std::clamp((static_cast<float>(std::abs(GetHeadingError(actor))) - 10923.0f) / 5461.0f, 0.0f, 1.0f);
            return static_cast<int32_t>(546.0f + e * 364.0f);
        }
        case MVS_MODE_FORWARD: return (r->current.flags & 0x20u) || r->desiredSpeed < 0.625f ? 65536 : 32768;
        case MVS_MODE_CUT: return (r->current.flags & 0x20u) || r->desiredSpeed < 0.625f ? 65536 : 21845;
        case MVS_MODE_LAUNCH:
            if (r->current.flags & 0x20u) return 65536;
            return ModeLaunchClass(r->current.candidate) ? 16384 : 24576;
        case MVS_MODE_DIRECTIONAL: case MVS_MODE_INSTEP: return 32768;
        default: return 16384;
    }
}

int32_t MVS_MOTION_MODE::GetHeadingError(AI_ACTOR* actor) {
    MVS_MOTION_RECORD* r = ModeRecord(actor);
    switch (number_) {
        case MVS_MODE_STATE: return 0;
        case MVS_MODE_FORWARD: case MVS_MODE_LAUNCH: case MVS_MODE_CUT:
            return Mvs_AngleDiff(r->desiredTravelDir, static_cast<uint16_t>(actor->direction));
        default: return Mvs_AngleDiff(r->desiredFacingDir, static_cast<uint16_t>(actor->direction));
    }
}

void MVS_MOTION_MODE::UpdateRate(AI_ACTOR* actor) {
    if (!actor->animator || (actor->animator->flags & ANIMATOR_BLENDING)) return;
    const float rate = LimitRate(actor, GetRate(actor));
    actor->animator->primary.rate = std::isfinite(rate) ? rate : 1.0f;
}

float MVS_MOTION_MODE::GetRate(AI_ACTOR* actor) {
    if (number_ == MVS_MODE_LAUNCH) return std::clamp(ModeRecord(actor)->playbackRate, 0.05f, 3.0f);
    return actor->animator ? actor->animator->primary.rate : 1.0f;
}

float MVS_MOTION_MODE::LimitRate(AI_ACTOR* actor, float rate) {
    const float now = actor->animator ? actor->animator->primary.rate : 1.0f;
    const float step = 2.5f * ModeFrameTime();
    return std::clamp(rate, now - step, now + step);
}

namespace {

#define LOCO_MODE_CLASS(NAME)                                                              \
    class NAME : public MVS_MOTION_MODE {                                                  \
        KZ_CLASS(#NAME, MVS_MOTION_MODE)                                                   \
        using MVS_MOTION_MODE::MVS_MOTION_MODE;                                            \
    };
LOCO_MODE_CLASS(MVS_MOTION_STAND_MODE)
LOCO_MODE_CLASS(MVS_MOTION_DIRECTIONAL_MODE)
LOCO_MODE_CLASS(MVS_MOTION_FORWARD_MODE)
LOCO_MODE_CLASS(MVS_MOTION_TURN_MODE)
LOCO_MODE_CLASS(MVS_MOTION_INSTEP_MODE)
LOCO_MODE_CLASS(MVS_MOTION_LAUNCH_MODE)
LOCO_MODE_CLASS(MVS_MOTION_STOP_MODE)
LOCO_MODE_CLASS(MVS_MOTION_CUT_MODE)
LOCO_MODE_CLASS(MVS_MOTION_STEP_MODE)
LOCO_MODE_CLASS(MVS_MOTION_SHIFT_MODE)
LOCO_MODE_CLASS(MVS_MOTION_STATE_MODE)
#undef LOCO_MODE_CLASS

}  // namespace

MVS_MOTION_MODE* Mvs_Motion_GetMode(int32_t mode) {
    static MVS_MOTION_STAND_MODE stand(MVS_MODE_STAND, &kDescriptors[MVS_MODE_STAND]);
    static MVS_MOTION_DIRECTIONAL_MODE directional(MVS_MODE_DIRECTIONAL, &kDescriptors[MVS_MODE_DIRECTIONAL]);
    static MVS_MOTION_FORWARD_MODE forward(MVS_MODE_FORWARD, &kDescriptors[MVS_MODE_FORWARD]);
    static MVS_MOTION_TURN_MODE turn(MVS_MODE_TURN, &kDescriptors[MVS_MODE_TURN]);
    static MVS_MOTION_INSTEP_MODE instep(MVS_MODE_INSTEP, &kDescriptors[MVS_MODE_INSTEP]);
    static MVS_MOTION_LAUNCH_MODE launch(MVS_MODE_LAUNCH, &kDescriptors[MVS_MODE_LAUNCH]);
    static MVS_MOTION_STOP_MODE stop(MVS_MODE_STOP, &kDescriptors[MVS_MODE_STOP]);
    static MVS_MOTION_CUT_MODE cut(MVS_MODE_CUT, &kDescriptors[MVS_MODE_CUT]);
    static MVS_MOTION_STEP_MODE step(MVS_MODE_STEP, &kDescriptors[MVS_MODE_STEP]);
    static MVS_MOTION_SHIFT_MODE shift(MVS_MODE_SHIFT, &kDescriptors[MVS_MODE_SHIFT]);
    static MVS_MOTION_STATE_MODE state(MVS_MODE_STATE, &kDescriptors[MVS_MODE_STATE]);
    static MVS_MOTION_MODE* const kModes[MVS_MODE_COUNT] = {&stand, &directional, &forward, &turn, &instep, &launch,
                                                             &stop,  &cut,         &step,    &shift, &state};
    return kModes[mode >= 0 && mode < MVS_MODE_COUNT ? mode : MVS_MODE_STAND];
}
