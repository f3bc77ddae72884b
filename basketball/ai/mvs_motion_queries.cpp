#include "basketball/ai/mvs_motion_queries.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/world_start.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// Squared floor distances of the destination tests.
constexpr float kQueryKeptDestination = 3716.1206f;  // 60.96 cm
constexpr float kQueryNewDestination = 2090.3176f;   // 45.72 cm
constexpr float kQueryShortReposition = 18812.867f;  // 137.16 cm
constexpr uint32_t kQueryHonouredClear = 0xfe807fffu;

bool QueryModelIs(const MVS_MOTION_MODEL_ENTRY* model, uint64_t value, uint64_t mask) {
    return model && (model->classMask & mask) == value;
}

MVS_MOTION_RECORD* QueryRecordInMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId) ? Mvs_GetMotionRecord(actor) : nullptr;
}

// The wider test: the anim-graph motion state counts as locomotion too.
MVS_MOTION_RECORD* QueryRecordInLocomotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    const bool locomotion = state && (state->IsKindOf(MVS_MOTION_STATE::ClassId) ||
                                      state->IsKindOf(MVS_ANIMGRAPH_MOTION_STATE::ClassId));
    return locomotion ? Mvs_GetMotionRecord(actor) : nullptr;
}

float QueryFloorDistanceSquared(const KZVECTOR4& a, const float b[4]) {
    const float dx = a.x - b[0], dz = a.z - b[2];
    return dx * dx + dz * dz;
}

bool QueryStandingMode(int32_t mode) { return mode == MVS_MODE_STAND || mode == MVS_MODE_TURN; }

constexpr uint32_t kTurnRequestMasks[25] = {0,      0,      0,      0,      0,      0,      0,      0,     0,
                                            0x20,   0x20,   0x80,   0x8020, 0x4020, 0x4080, 0x200,  0x2100, 0x1100,
                                            0x20,   0x80,   0x200,  0x2100, 0x1100, 0x42,   0x10020};

bool QueryMirroredType(int32_t type) {
    return type == 14 || type == 16 || type == 17 || type == 19 || type == 21 || type == 22;
}

}  // namespace

bool Mvs_Model_IsFreeMoving(const MVS_MOTION_MODEL_ENTRY* m) { return QueryModelIs(m, 0x800000001ull, 0x40800000001ull); }
bool Mvs_Model_IsFreeMovingSide2(const MVS_MOTION_MODEL_ENTRY* m) {
    return QueryModelIs(m, 0x800000002ull, 0x40800000002ull);
}
bool Mvs_Model_IsGuard(const MVS_MOTION_MODEL_ENTRY* m) { return QueryModelIs(m, 0x102ull, 0xf000000102ull); }
bool Mvs_Model_IsScreening(const MVS_MOTION_MODEL_ENTRY* m) {
    return QueryModelIs(m, 0x40800000000ull, 0x40800000000ull);
}

bool Mvs_IsInLocomotion(AI_ACTOR* actor) { return QueryRecordInMotionState(actor) != nullptr; }

bool Mvs_IsInGuardModel(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    return r && Mvs_Model_IsGuard(r->current.model);
}

int32_t Mvs_GetModelTurnClass(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = QueryRecordInLocomotionState(actor);
    if (!r || !r->current.model) return 0;
    switch ((r->current.model->classMask >> 40) & 3u) {
        case 1: return 3;
        case 2: return 5;
        default: return 0;
    }
}

float Mvs_GetMotionNodeValueForModes(AI_ACTOR* actor, uint32_t mode_mask) {
    const MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    return r && (mode_mask & (1u << r->current.mode)) ? r->current.time : -1.0f;
}

bool Mvs_Motion_IsLocked(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    return r && (r->moveFlags & MVS_MOVE_DECISIONS_LOCKED);
}

float Mvs_Motion_GetDefaultBlendTime() { return 0.2f; }

int32_t Mvs_Motion_GetSpeedClass(AI_ACTOR* actor) {
    static constexpr int32_t kSpeedClass[7] = {0, 1, 1, 2, 3, 4, 5};
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!QueryRecordInMotionState(actor) || !data) return 0;
    return kSpeedClass[std::clamp(data->motion_level, 0, 6)];
}

int32_t Mvs_Motion_GetDesiredFacing(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    return r ? r->desiredFacingDir : static_cast<uint16_t>(actor->direction);
}

uint32_t Mvs_Motion_GetRequestKind(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    return r ? r->current.flags & 0x780000u : 0u;
}

uint32_t Mvs_Motion_TurnRequestValue(int32_t type, int32_t kind) {
    if (type < 9 || type > 23) return 0;
    const uint32_t m = kTurnRequestMasks[type];
    const uint32_t a = type == 23 ? 8192u : 16u, b = type == 23 ? 4096u : 4u;
    const bool mirrored = QueryMirroredType(type);
    uint32_t value = 0;
    switch (kind) {
        case 2: value = m | (mirrored ? 8u : 2u); break;
        case 3: value = m | (mirrored ? a : b); break;
        case 4: value = m | (mirrored ? 2u : 8u); break;
        case 5: value = m | (mirrored ? b : a); break;
        default: return 0;
    }
    if ((value & 0x3000u) == 0x3000u) value &= ~0x3000u;
    return value;
}

bool Mvs_Motion_SetRequest(AI_ACTOR* actor, int32_t type, int32_t kind) {
    MVS_MOTION_RECORD* r = QueryRecordInLocomotionState(actor);
    if (!r) return false;
    uint32_t& f = r->current.flags;
    if (f & MVS_MOTION_FLAG_HONOURED) f &= kQueryHonouredClear;
    switch (type) {
        case 1: case 24:
            if (r->current.mode == MVS_MODE_STAND) f |= MVS_MOTION_FLAG_STEP;
            return true;
        case 2:
            f |= MVS_MOTION_FLAG_REQUEST_TYPE2;
            if (kind) f |= 0x80000u;
            return true;
        case 5:
            f &= ~0xc00u;
            if (kind == 5) f |= 0x800u;
            if (kind == 3) f |= 0x400u;
            return true;
        case 6: {
            f |= MVS_MOTION_FLAG_REQUEST_TYPE6;
            static constexpr struct { int32_t kind; uint32_t bits; } kKinds[] = {
                {3, 0x100000u}, {4, 0x200000u}, {5, 0x300000u}, {7, 0x400000u}, {8, 0xc00000u}, {9, 0x800000u}};
            if (kind == 0) f &= ~0x780000u;
            for (const auto& k : kKinds)
                if (k.kind == kind) f |= k.bits;
            return true;
        }
        case 8:
            f = kind ? f | MVS_MOTION_FLAG_REQUEST_TYPE8 : f & ~MVS_MOTION_FLAG_REQUEST_TYPE8;
            return true;
        case 25:
            f |= MVS_MOTION_FLAG_REQUEST_TYPE25;
            if (kind == 3) f |= 0xc0000u;
            if (kind == 4) f |= 0x240000u;
            if (kind == 5) f |= 0x140000u;
            return true;
        default:
            if (type < 9 || type > 23) return false;
            if (const uint32_t value = Mvs_Motion_TurnRequestValue(type, kind))
                r->moveFlags = (r->moveFlags & ~uint64_t{0xffff}) | value;
            return true;
    }
}

void Mvs_Motion_SetRequestKind(AI_ACTOR* actor, int32_t kind) {
    if (MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor))
        r->current.flags = (r->current.flags & ~0x780000u) | ((static_cast<uint32_t>(kind) & 0xfu) << 19);
}

void Mvs_Motion_ResetIdleTimer(AI_ACTOR* actor, int32_t restart) {
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    if (!r) return;
    const AI_CLOCK* clock = AI_GetGameClock();
    const float now = clock ? static_cast<float>(clock->time) : 0.0f;
    if (restart) {
        r->current.flags &= ~MVS_MOTION_FLAG_IDLE_HELD;
        KZRANDOM* random = AI_GetRandom();
        const float fraction = random ? KZRandom_ToUnitFloat(KZRandom_Next(random)) : 0.5f;
        r->nextIdleTime = now + 4.5f * fraction;
    } else {
        r->current.flags |= MVS_MOTION_FLAG_IDLE_HELD;
        r->nextIdleTime += 1.0f;
    }
}

uint64_t Mvs_Motion_GetRequestClass(AI_ACTOR* actor) {
    const MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    if (!r) return 0;
    const MVS_MOTION_CANDIDATE* c = r->current.candidate;
    if ((Mvs_Candidate_IsState(c) && (c->flags & (1ull << 25))) || !(r->current.flags & MVS_MOTION_FLAG_REQUEST_TYPE6))
        return 0;
    uint64_t base = 0x2000001ull;
    switch (r->current.flags & 0xc00000u) {
        case 0x400000u: base = 0x100002000001ull; break;
        case 0x800000u: base = 0x400002000001ull; break;
        case 0xc00000u: base = 0x200002000001ull; break;
        default: break;
    }
    static constexpr uint64_t kAdded[8] = {0x1001, 0x3001, 0x2001, 0x6001, 0x4001, 0xc001, 0x8001, 0x9001};
    return base | kAdded[(r->current.flags >> 19) & 7u];
}

uint64_t Mvs_Motion_ClassOfRequestBits(uint32_t bits) {
    static constexpr uint64_t kClassTable[17] = {
        0, 0x100000001, 0x200000001, 0x800000001, 0x400000001, 0x8000000001, 0x1000000001, 0x2000000001,
        0x4000000001, 0x10000000001, 0x20000000001, 0, 0x40000000001, 0x80000000001, 0x100000000001,
        0x200000000001, 0x400000000001};
    uint64_t out = 0;
    for (int32_t i = 0; i < 17; ++i)
        if (bits & (1u << i)) out |= kClassTable[i];
    return out;
}

bool Mvs_Motion_NeedsMoveTo(AI_ACTOR* actor, const KZVECTOR4& point, int32_t force, float radius) {
    MVS_MOTION_RECORD* r = QueryRecordInMotionState(actor);
    if (!r) return false;
    const uint32_t f = r->current.flags;
    if (f & (MVS_MOTION_FLAG_DEST_SHORT | MVS_MOTION_FLAG_DEST_ARRIVED)) return false;
    const float r2 = radius * radius;
    if (f & MVS_MOTION_FLAG_DEST_SET) {
        const float point_to_kept = (point.x - r->destination[0]) * (point.x - r->destination[0]) +
                                    (point.z - r->destination[2]) * (point.z - r->destination[2]);
        return point_to_kept > std::min(r2, kQueryKeptDestination);
    }
    const float actor_pos[4] = {actor->position.x, actor->position.y, actor->position.z, 1.0f};
    const float distance2 = QueryFloorDistanceSquared(point, actor_pos);
    if (distance2 < std::min(r2, kQueryNewDestination)) return false;
    if (force) return true;
    if (r->destTolerance > -0.5f) return false;
    return !QueryStandingMode(r->current.mode) || distance2 < kQueryShortReposition;
}

bool Mvs_Motion_SetDestination(AI_ACTOR* actor, const KZVECTOR4& point, int32_t kind, int32_t tag, float tolerance,
                               int32_t force, float test_radius, uint64_t tag2) {
    if (!Mvs_Motion_NeedsMoveTo(actor, point, force, test_radius)) return false;
    MVS_MOTION_RECORD* r = Mvs_GetMotionRecord(actor);
    r->destKind = kind;
    r->destArg1 = tag;
    r->destArg0 = tag2;
    r->destTolerance = tolerance;
    r->destination[0] = point.x, r->destination[1] = point.y, r->destination[2] = point.z, r->destination[3] = 1.0f;
    const float actor_pos[4] = {actor->position.x, actor->position.y, actor->position.z, 1.0f};
    const bool short_move = QueryStandingMode(r->current.mode) && QueryFloorDistanceSquared(point, actor_pos) < kQueryShortReposition;
    r->current.flags = (r->current.flags & ~0x70u) | (short_move ? 0x30u : 0x20u);
    return true;
}

bool Mvs_Motion_MoveTo(AI_ACTOR* actor, const KZVECTOR4& point, int32_t kind, int32_t tag) {
    if (!QueryRecordInMotionState(actor)) return false;
    MVS_MOTION_RECORD* r = QueryRecordInLocomotionState(actor);
    if (r && (r->current.flags & MVS_MOTION_FLAG_DEST_SHORT)) return true;
    if (r) r->current.flags &= ~MVS_MOTION_FLAG_DEST_SET;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data || data->pending_time <= 0.0f) Mvs_Motion_SetDestination(actor, point, kind, tag, 0.0f, 1, 30480.0f, 0);
    return true;
}

void Mvs_Motion_ClearDestination(AI_ACTOR* actor, int32_t all) {
    MVS_MOTION_RECORD* r = QueryRecordInLocomotionState(actor);
    if (!r) return;
    r->current.flags &= all ? ~0x70u : ~MVS_MOTION_FLAG_DEST_SET;
    if (all) r->destTolerance = std::min(r->destTolerance, 0.0f);
}
