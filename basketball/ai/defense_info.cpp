#include "basketball/ai/defense_info.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kCmPerFoot = 30.48f;

bool ValidSlot(int slot) { return slot >= 0 && slot < DEFENSE_TARGET_SLOTS; }

float FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// 0 within near, 1 within far, 2 beyond.
uint32_t DistanceBand(float cm, const DEFENSE_QUERY_ANSWER& answer) {
    if (cm <= answer.NearFeet * kCmPerFoot) return 0;
    return cm <= answer.FarFeet * kCmPerFoot ? 1 : 2;
}

// Where the segment from a to b first enters the rectangle |x| <= hx,
// zmin <= z <= zmax (slab clipping); false when it never does.
bool FirstEntry(const KZVECTOR4& a, const KZVECTOR4& b, float hx, float zmin, float zmax, KZVECTOR4* out) {
    float t0 = 0.0f, t1 = 1.0f;
    float d[2] = {b.x - a.x, b.z - a.z};
    float start[2] = {a.x, a.z};
    float low[2] = {-hx, zmin}, high[2] = {hx, zmax};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
            continue;
        }
        float ta = (low[axis] - start[axis]) / d[axis], tb = (high[axis] - start[axis]) / d[axis];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    if (t0 > t1) return false;
    *out = {a.x + (b.x - a.x) * t0, 0.0f, a.z + (b.z - a.z) * t0, 1.0f};
    return true;
}

}  // namespace

void Defense_CourtClamp(KZVECTOR4* point) { Court_ClampPointToBounds(point, -DEFENSE_COURT_CLAMP_MARGIN); }

AI_DEFENSE_INFO::AI_DEFENSE_INFO() = default;
AI_DEFENSE_INFO::~AI_DEFENSE_INFO() = default;

AI_DEFENSE_TARGET* AI_DEFENSE_INFO::GetTarget(int slot) const {
    return ValidSlot(slot) ? targets_[slot].get() : nullptr;
}

AI_ACTOR* AI_DEFENSE_INFO::GetDefender() const {
    return targets_[DEFENSE_SLOT_DEFENDER] ? targets_[DEFENSE_SLOT_DEFENDER]->GetActor() : nullptr;
}

void AI_DEFENSE_INFO::SetActorTarget(int slot, AI_ACTOR* actor) {
    if (!ValidSlot(slot)) return;
    if (targets_[slot] && targets_[slot]->GetActor() == actor && actor) return;
    targets_[slot].reset(actor ? new AI_DEFENSE_ACTOR_TARGET(actor) : nullptr);
}

void AI_DEFENSE_INFO::SetPropTarget(int slot, AI_PROP* prop) {
    if (!ValidSlot(slot)) return;
    if (targets_[slot] && targets_[slot]->GetProp() == prop && prop) return;
    targets_[slot].reset(prop ? new AI_DEFENSE_PROP_TARGET(prop) : nullptr);
}

void AI_DEFENSE_INFO::SetLocationTarget(int slot, const KZVECTOR4& point) {
    if (!ValidSlot(slot)) return;
    if (targets_[slot] && targets_[slot]->SetLocation(point)) return;
    targets_[slot].reset(new AI_DEFENSE_LOCATION_TARGET(point));
}

KZVECTOR4 AI_DEFENSE_INFO::ComputeSagPoint(int slot) const {
    const AI_DEFENSE_TARGET* target = GetTarget(slot);
    if (!target) return {0, 0, 0, 1};
    KZVECTOR4 from = target->GetPosition();
    const AI_DEFENSE_TARGET* spot = GetTarget(DEFENSE_SLOT_SPOT);
    if (!GetDefender() || !spot) return from;
    KZVECTOR4 to = spot->GetPosition();
    float distance = FloorDistance(from, to);
    float sag = DEFENSE_SAG_LOOSE + (DEFENSE_SAG_TIGHT - DEFENSE_SAG_LOOSE) * std::clamp(tightness, 0.0f, 1.0f);
    float share = distance > 0.0f ? std::min(sag, distance) / distance : 0.0f;
    KZVECTOR4 point = {from.x + (to.x - from.x) * share, 0.0f, from.z + (to.z - from.z) * share, 1.0f};
    Defense_CourtClamp(&point);
    return point;
}

KZVECTOR4 AI_DEFENSE_INFO::ComputeLaneEntryPoint(int slot) const {
    const AI_DEFENSE_TARGET* target = GetTarget(slot);
    if (!target) return {0, 0, 0, 1};
    KZVECTOR4 from = target->GetPosition();
    float margin = (target->flags & DEFENSE_TARGET_IN_PAINT) ? DEFENSE_LANE_MARGIN_HELD : DEFENSE_LANE_MARGIN;
    if (Court_IsPointInOffensePaint(from, margin)) return from;
    const AI_DEFENSE_TARGET* spot = GetTarget(DEFENSE_SLOT_SPOT);
    if (!spot) return from;
    KZVECTOR4 to = spot->GetPosition();
    const COURT_GEOMETRY& court = *CourtGeometry_Get();
    float direction = static_cast<float>(AI_GetOffenseDirection());
    float near_z = direction * court.FreeThrowLineZ, far_z = direction * court.HalfLength;
    KZVECTOR4 entry;
    if (FirstEntry(from, to, court.LaneHalfWidth, std::min(near_z, far_z), std::max(near_z, far_z), &entry)) {
        return entry;
    }
    return to;
}

KZVECTOR4 AI_DEFENSE_INFO::ComputeHelpOffset(int slot) const {
    const AI_DEFENSE_TARGET* target = GetTarget(slot);
    const AI_DEFENSE_TARGET* ball = GetTarget(DEFENSE_SLOT_BALL);
    if (!target || !ball || !(target->flags & (DEFENSE_TARGET_REL_BALL | DEFENSE_TARGET_REL_OTHER))) {
        return {0, 0, 0, 0};
    }
    KZVECTOR4 from = ComputeSagPoint(slot), to = ball->GetPosition();
    float distance = FloorDistance(from, to);
    if (distance <= 0.0f) return {0, 0, 0, 0};
    float length = std::min(distance * DEFENSE_HELP_SHARE, DEFENSE_HELP_MAX);
    return {(to.x - from.x) / distance * length, 0.0f, (to.z - from.z) / distance * length, 0.0f};
}

uint32_t AI_DEFENSE_INFO::ComputeSituationWord(const DEFENSE_QUERY_ANSWER& answer, uint32_t defender_bits) const {
    const AI_DEFENSE_TARGET* defender = GetTarget(DEFENSE_SLOT_DEFENDER);
    const AI_DEFENSE_TARGET* assignment = GetTarget(DEFENSE_SLOT_ASSIGNMENT);
    const AI_DEFENSE_TARGET* ball = GetTarget(DEFENSE_SLOT_BALL);
    uint32_t word = defender_bits << DEFENSE_SITUATION_DEFENDER_SHIFT;
    if (!assignment) return word;
    if (defender) word |= DistanceBand(FloorDistance(defender->GetPosition(), assignment->GetPosition()), answer);
    if (ball) word |= DistanceBand(FloorDistance(assignment->GetPosition(), ball->GetPosition()), answer) << 2;
    if (assignment->flags & (DEFENSE_TARGET_BALL_LIVE | DEFENSE_TARGET_BALL_HELD)) word |= DEFENSE_SITUATION_HAS_BALL;
    if (assignment->flags & DEFENSE_TARGET_IN_PAINT) word |= DEFENSE_SITUATION_IN_PAINT;
    if (assignment->GetMotionLevel() >= DEFENSE_MOTION_LEVEL_FAST) word |= DEFENSE_SITUATION_FAST;
    return word;
}

void AI_DEFENSE_INFO::ComputeQueryFlags(const DEFENSE_QUERY_ANSWER& answer, uint32_t situation,
                                        uint32_t defender_bits, uint32_t out[2]) const {
    (void)answer;
    const AI_DEFENSE_TARGET* assignment = GetTarget(DEFENSE_SLOT_ASSIGNMENT);
    const AI_DEFENSE_TARGET* ball = GetTarget(DEFENSE_SLOT_BALL);
    constexpr uint32_t kTargetFlagShift = 16;
    out[0] = situation | (assignment ? static_cast<uint32_t>(assignment->flags & 0xFFFF) << kTargetFlagShift : 0);
    out[1] = defender_bits | (ball ? static_cast<uint32_t>(ball->flags & 0xFFFF) << kTargetFlagShift : 0);
}
