#include "basketball/ai/collision_multi_anim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_rootmotion.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr int32_t kCollisionContactToken = 34;
constexpr int32_t kCollisionAirborneToken = 33;
constexpr int32_t kHandOffToken = 16;
constexpr float kCollisionUnitsToDegrees = 0.005493164f;
constexpr float kCollisionGravity = -975.36f;
constexpr float kCollisionHalfGravity = 487.68f;

float CollisionFloorLength(const KZVECTOR4& v) { return std::hypot(v.x, v.z); }

uint32_t CollisionAngleOf(const KZVECTOR4& v) { return AI_HeadingOf(v.x, v.z); }

float CollisionDegrees(int32_t units) { return static_cast<float>(units) * kCollisionUnitsToDegrees; }

int32_t CollisionAbsDifference(uint32_t a, uint32_t b) { return std::abs(AI_AngleDifference(a, b)); }

KZVECTOR4 CollisionOffset(const KZVECTOR4& from, const KZVECTOR4& to) {
    return KZVECTOR4{to.x - from.x, 0.0f, to.z - from.z, 0.0f};
}

bool CollisionIsFast(const AI_ACTOR* actor) { return CollisionFloorLength(actor->velocity) > COLLISION_MULTI_FAST_SPEED; }

// The actor's vertical speed while he is airborne, 0 on the floor.
float CollisionJumpSpeed(AI_ACTOR* actor) { return AI_IsTimedFlagActive(actor) ? actor->velocity.y : 0.0f; }

float CollisionBodyScale(const AI_ACTOR* actor) { return actor->stride_scale > 0.0f ? actor->stride_scale : 1.0f; }

const ANM_ANIMATION* CollisionPart(const ANM_MULTI_ANIMATION* pair, int32_t j) {
    return pair ? Anm_GetParticipantAnimation(const_cast<ANM_MULTI_ANIMATION*>(pair), j) : nullptr;
}

bool CollisionHasToken(const ANM_ANIMATION* anim, int32_t type) { return anim && Anm_FindToken(anim, type) != nullptr; }

int32_t CollisionFacingTolerance(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate, int32_t i) {
    if (kind == COLLISION_MULTI_MIDAIR) return 10923;
    return i == candidate->entry->launching_actor ? 8192 : 16384;
}

int32_t CollisionApproachTolerance(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate, int32_t i) {
    if (kind == COLLISION_MULTI_DRIBBLER_SMASH) return 32768;
    return CollisionFacingTolerance(kind, candidate, i);
}

bool CollisionWithin(int32_t value, const int32_t range[2]) { return value >= range[0] && value <= range[1]; }

void CollisionReportDropped(const char* what, int32_t index) {
    const std::string text = std::string("A paired animation entry is dropped: ") + what + " (entry " +
                             std::to_string(index) + ")";
    std::u16string message(text.begin(), text.end());
    AI_Report(message.c_str());
}

}  // namespace

int32_t Geom_AngleBetween(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float la = CollisionFloorLength(a);
    const float lb = CollisionFloorLength(b);
    const float ax = la > 0.0f ? a.x / la : 0.0f;
    const float az = la > 0.0f ? a.z / la : 0.0f;
    const float bx = lb > 0.0f ? b.x / lb : 0.0f;
    const float bz = lb > 0.0f ? b.z / lb : 0.0f;
    // Rounding can push the product of two unit vectors past 1.
    const float dot = std::clamp(ax * bx + az * bz, -1.0f, 1.0f);
    return static_cast<int32_t>(65536.0f * KZMath_AcosTurns(dot));
}

float CollisionMulti_GetDirectionFitness(const KZVECTOR4& a, const KZVECTOR4& b) {
    return std::clamp(1.0f - 0.34f * CollisionDegrees(Geom_AngleBetween(a, b)) / 60.0f, 0.66f, 1.0f);
}

KZVECTOR4 Geom_BuildLaneQuad(KZVECTOR4 corners[4], const KZVECTOR4& start, const KZVECTOR4& end, float start_half_width,
                             float end_half_width, float back_extension, float front_extension) {
    const KZVECTOR4 along = CollisionOffset(start, end);
    const float length = CollisionFloorLength(along);
    const float fx = length > 0.0f ? along.x / length : 0.0f;
    const float fz = length > 0.0f ? along.z / length : 0.0f;
    const float nx = -fz;
    const float nz = fx;
    const KZVECTOR4 far{end.x + front_extension * fx, end.y, end.z + front_extension * fz, 1.0f};
    const KZVECTOR4 near{start.x - back_extension * fx, start.y, start.z - back_extension * fz, 1.0f};
    corners[0] = KZVECTOR4{near.x + start_half_width * nx, near.y, near.z + start_half_width * nz, 1.0f};
    corners[1] = KZVECTOR4{far.x + end_half_width * nx, far.y, far.z + end_half_width * nz, 1.0f};
    corners[2] = KZVECTOR4{far.x - end_half_width * nx, far.y, far.z - end_half_width * nz, 1.0f};
    corners[3] = KZVECTOR4{near.x - start_half_width * nx, near.y, near.z - start_half_width * nz, 1.0f};
    return corners[0];
}

float MidairCollision_ComputeSyncOffset(COLLISION_MULTI_ENTRY* entry) {
    if (!entry || !entry->pair) return 0.0f;
    auto* pair = const_cast<ANM_MULTI_ANIMATION*>(entry->pair);
    KZVECTOR4 position[2];
    int32_t angle[2];
    for (int32_t j = 0; j < 2; ++j) {
        const ANM_MULTI_PARTICIPANT& part = pair->Participants()[j];
        ANM_ROOT_SAMPLE sample{};
        if (const ANM_ANIMATION* anim = CollisionPart(pair, j)) Anm_GetRootSample(anim, entry->sync_time, &sample);
        const auto start_angle = static_cast<int32_t>(part.direction);
        const KZVECTOR4 moved = Anm_TurnXZ(KZVECTOR4{sample.x, 0.0f, sample.z, 0.0f}, start_angle);
        position[j] = KZVECTOR4{part.x + moved.x, 0.0f, part.z + moved.z, 0.0f};
        angle[j] = start_angle + sample.angle;
    }
    const KZVECTOR4 relative = Anm_TurnXZ(CollisionOffset(position[0], position[1]), -angle[0]);
    entry->relative_offset[0] = relative.x;
    entry->relative_offset[1] = relative.z;
    entry->relative_facing = static_cast<int16_t>(angle[1] - angle[0]);
    return relative.x;
}

int32_t CollisionMulti_PrepareEntries(COLLISION_MULTI_KIND kind, COLLISION_MULTI_ENTRY* entries, int32_t count) {
    int32_t usable = 0;
    for (int32_t i = 0; i < count; ++i) {
        COLLISION_MULTI_ENTRY& entry = entries[i];
        if (!entry.pair) continue;
        if (kind != COLLISION_MULTI_MIDAIR) {
            entry.launching_actor = 0;
            for (int32_t j = 0; j < 2; ++j) {
                const ANM_ANIMATION* anim = CollisionPart(entry.pair, j);
                if (CollisionHasToken(anim, kCollisionContactToken) && !CollisionHasToken(anim, kCollisionAirborneToken)) {
                    entry.launching_actor = j;
                    break;
                }
            }
        }
        MidairCollision_ComputeSyncOffset(&entry);
        bool valid = true;
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t source = kind == COLLISION_MULTI_MIDAIR ? j : entry.launching_actor;
            const ANM_ANIMATION* anim = CollisionPart(entry.pair, j);
            entry.contact_time[j] = Anm_GetTokenTime(CollisionPart(entry.pair, source), kCollisionContactToken);
            // The bone heights need a pose query the animation layer does not
            // offer yet: the root's floor level stands in for both.
            entry.contact_height[j] = 0.0f;
            entry.sync_height[j] = 0.0f;
            ANM_ROOT_MOTION motion{};
            if (anim) Anm_GetRootMotionDeltaLooped(&motion, anim, entry.sync_time, entry.sync_time + 0.2f);
            entry.post_sync_heading[j] = static_cast<int32_t>(CollisionAngleOf(motion.displacement));
            // The launch divides by the time from the sync to the contact.
            if (!(entry.contact_time[j] > entry.sync_time)) valid = false;
        }
        if (!valid) {
            CollisionReportDropped("its contact does not come after its sync time", i);
            entry.pair = nullptr;
            entry.mirrored_pair = nullptr;
            continue;
        }
        ++usable;
    }
    return usable;
}

int32_t HandOffMulti_PrepareEntries(HANDOFF_MULTI_ENTRY* entries, int32_t count) {
    int32_t usable = 0;
    for (int32_t i = 0; i < count; ++i) {
        HANDOFF_MULTI_ENTRY& entry = entries[i];
        if (!entry.pair) continue;
        const float t = Anm_GetTokenTime(CollisionPart(entry.pair, 1), kHandOffToken);
        if (!(t > 0.0f)) {
            CollisionReportDropped("the catcher's animation has no hand-off token", i);
            entry.pair = nullptr;
            entry.mirrored_pair = nullptr;
            continue;
        }
        for (int32_t k = 0; k < 2; ++k) {
            const ANM_MULTI_ANIMATION* pair = k == 0 ? entry.pair : entry.mirrored_pair;
            for (int32_t j = 0; j < 2; ++j) {
                const ANM_ANIMATION* anim = CollisionPart(pair, j);
                if (!anim) continue;
                ANM_ROOT_MOTION to_token{};
                Anm_GetRootMotionDeltaLooped(&to_token, anim, 0.0f, t);
                entry.direction[j][k] = static_cast<int32_t>(CollisionAngleOf(to_token.displacement));
                entry.speed[j] = CollisionFloorLength(to_token.displacement) / t;
                ANM_ROOT_MOTION whole{};
                Anm_GetRootMotionDeltaLooped(&whole, anim, 0.0f, anim->duration);
                entry.displacement[j][k] = whole.displacement;
                entry.turn[j][k] = whole.turn;
            }
        }
        ++usable;
    }
    return usable;
}

void MidairCollision_GetActorLaunchVelocity(AI_ACTOR* actor, KZVECTOR4* out) {
    if (!actor || !out) return;
    if (CollisionIsFast(actor)) {
        *out = KZVECTOR4{actor->velocity.x, 0.0f, actor->velocity.z, 0.0f};
    } else {
        const KZVECTOR4 facing = Anm_TurnXZ(KZVECTOR4{0.0f, 0.0f, 1.0f, 0.0f}, actor->direction);
        *out = KZVECTOR4{facing.x * COLLISION_MULTI_FAST_SPEED, 0.0f, facing.z * COLLISION_MULTI_FAST_SPEED, 0.0f};
    }
    out->y = CollisionJumpSpeed(actor);
}

void CollisionMulti_GetLaunchVelocities(AI_ACTOR* actor0, AI_ACTOR* actor1, KZVECTOR4* out0, KZVECTOR4* out1) {
    MidairCollision_GetActorLaunchVelocity(actor0, out0);
    MidairCollision_GetActorLaunchVelocity(actor1, out1);
}

void CollisionMulti_GetVerticalLaunch(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate,
                                      int32_t index, int32_t flag, float* speed, float* gravity) {
    float out_speed = 0.0f;
    float out_gravity = 0.0f;
    const COLLISION_MULTI_ENTRY* entry = candidate ? candidate->entry : nullptr;
    AI_ACTOR* actor = candidate ? candidate->actors[index] : nullptr;
    const bool launches = kind == COLLISION_MULTI_MIDAIR || (entry && index == entry->launching_actor);
    if (kind != COLLISION_MULTI_MIDAIR) flag = 0;
    if (entry && actor && launches && candidate->time_ratio > 0.0f) {
        const float a = (entry->contact_time[index] - entry->sync_time) / candidate->time_ratio;
        const float e = entry->contact_height[index] * CollisionBodyScale(actor) - actor->position.y;
        const ANM_ANIMATION* current = actor->animator ? actor->animator->primary.animation : nullptr;
        if (a > 0.0f && flag && CollisionHasToken(current, kCollisionAirborneToken)) {
            out_speed = CollisionJumpSpeed(actor);
            out_gravity = (e - out_speed * a) / (0.5f * a * a);
        } else if (a > 0.0f) {
            out_gravity = kCollisionGravity;
            out_speed = (e + kCollisionHalfGravity * a * a) / a;
        }
    }
    if (speed) *speed = out_speed;
    if (gravity) *gravity = out_gravity;
}

void CollisionMulti_PlaceActors(COLLISION_MULTI_KIND kind, COLLISION_MULTI_CANDIDATE* candidate) {
    if (!candidate || !candidate->entry || !candidate->actors[0] || !candidate->actors[1]) return;
    const COLLISION_MULTI_ENTRY& entry = *candidate->entry;
    AI_ACTOR* a0 = candidate->actors[0];
    AI_ACTOR* a1 = candidate->actors[1];
    float scale = 0.5f * (CollisionBodyScale(a0) + CollisionBodyScale(a1));
    if (candidate->time_ratio > 1.0f) scale /= candidate->time_ratio;
    candidate->skeleton_scale = scale;
    const KZVECTOR4 offset{candidate->mirrored ? -entry.relative_offset[0] : entry.relative_offset[0], 0.0f,
                           entry.relative_offset[1], 0.0f};
    const float length = CollisionFloorLength(offset);
    const KZVECTOR4 apart = CollisionOffset(a1->position, a0->position);
    const float apart_length = CollisionFloorLength(apart);
    const float step = apart_length > 0.0f ? length * scale / apart_length : 0.0f;
    const KZVECTOR4 m{apart.x * step, 0.0f, apart.z * step, 0.0f};
    const KZVECTOR4 meet{a1->position.x + m.x, a0->position.y, a1->position.z + m.z, 1.0f};
    const float w = entry.placement_weight;
    COLLISION_MULTI_TARGET& t0 = candidate->targets[0];
    COLLISION_MULTI_TARGET& t1 = candidate->targets[1];
    t0.position = KZVECTOR4{meet.x + (a0->position.x - meet.x) * w, a0->position.y, meet.z + (a0->position.z - meet.z) * w,
                            1.0f};
    t1.position = KZVECTOR4{t0.position.x - m.x, a1->position.y, t0.position.z - m.z, 1.0f};
    const int32_t facing0 =
        static_cast<int32_t>(CollisionAngleOf(CollisionOffset(t0.position, t1.position))) -
        static_cast<int32_t>(CollisionAngleOf(offset));
    t0.facing = facing0 & 0xFFFF;
    t1.facing = (facing0 + (candidate->mirrored ? -entry.relative_facing : entry.relative_facing)) & 0xFFFF;
    CollisionMulti_GetVerticalLaunch(kind, candidate, 0, 1, &t0.launch_speed, &t0.gravity);
    CollisionMulti_GetVerticalLaunch(kind, candidate, 1, 0, &t1.launch_speed, &t1.gravity);
}

float CollisionMulti_ScoreCandidate(const COLLISION_MULTI_CANDIDATE* candidate) {
    float worst_distance = 0.0f;
    float worst_turn = 0.0f;
    for (int32_t i = 0; i < 2; ++i) {
        const AI_ACTOR* actor = candidate->actors[i];
        if (!actor) continue;
        const COLLISION_MULTI_TARGET& target = candidate->targets[i];
        const KZVECTOR4 to_target = CollisionOffset(actor->position, target.position);
        float weight = 1.0f;
        if (CollisionIsFast(actor)) {
            // A fast actor pays more for a spot off his line of travel.
            const float off = CollisionDegrees(
                CollisionAbsDifference(CollisionAngleOf(to_target), CollisionAngleOf(actor->velocity)));
            weight = off < 60.0f ? 0.5f + 0.5f * std::clamp((off - 30.0f) / 30.0f, 0.0f, 1.0f)
                                 : 1.0f + 2.0f * std::clamp((off - 60.0f) / 60.0f, 0.0f, 1.0f);
        }
        worst_distance = std::max(worst_distance, CollisionFloorLength(to_target) * weight);
        worst_turn = std::max(worst_turn, CollisionDegrees(CollisionAbsDifference(
                                              static_cast<uint32_t>(target.facing), static_cast<uint32_t>(actor->direction))));
    }
    const float slow_down = candidate->time_scale > 0.0f ? std::max(0.15f / candidate->time_scale, 1.0f) : 1.0f;
    return std::max(slow_down * worst_distance / 4.572f, worst_turn / 6.75f);
}

float CollisionMulti_GetRootCorrection(const COLLISION_MULTI_CANDIDATE* candidate, const KZVECTOR4& velocity,
                                       COLLISION_ROOT_CORRECTION* out) {
    COLLISION_ROOT_CORRECTION result{};
    const COLLISION_MULTI_ENTRY* entry = candidate ? candidate->entry : nullptr;
    if (!entry) {
        if (out) *out = result;
        return 0.0f;
    }
    const float contact = std::min(entry->contact_time[0], entry->contact_time[1]);
    const int32_t i = std::clamp(candidate->primary, 0, 1);
    const ANM_ANIMATION* anim = CollisionPart(candidate->mirrored ? entry->mirrored_pair : entry->pair, i);
    ANM_ROOT_MOTION motion{};
    if (anim) Anm_GetRootMotionDeltaLooped(&motion, anim, candidate->animation_time, contact);
    const KZVECTOR4 scaled{motion.displacement.x * candidate->skeleton_scale, 0.0f,
                           motion.displacement.z * candidate->skeleton_scale, 0.0f};
    const KZVECTOR4 m = Anm_TurnXZ(scaled, candidate->targets[i].facing);
    const float lead = contact - entry->sync_time;
    KZVECTOR4 u{velocity.x * lead, 0.0f, velocity.z * lead, 0.0f};
    const float u_length = CollisionFloorLength(u);
    const float m_length = CollisionFloorLength(m);
    if (u_length > 0.0f && m_length > 0.0f) {
        // Keep the asked-for direction within 60 degrees of the root motion's.
        const uint32_t m_angle = CollisionAngleOf(m);
        const int32_t off = std::clamp(AI_AngleDifference(CollisionAngleOf(u), m_angle), -10923, 10923);
        const KZVECTOR4 turned = Anm_TurnXZ(KZVECTOR4{0.0f, 0.0f, u_length, 0.0f}, static_cast<int32_t>(m_angle) + off);
        u = KZVECTOR4{turned.x, 0.0f, turned.z, 0.0f};
        const float ratio = u_length / m_length;
        const float fitness = CollisionMulti_GetDirectionFitness(u, m);
        float wanted = ratio;
        if (ratio > fitness) wanted = fitness;
        if (ratio < 0.66f) wanted = 0.66f;
        const float scale = wanted * m_length / u_length;
        u.x *= scale;
        u.z *= scale;
    }
    result.x = u.x - m.x;
    result.z = u.z - m.z;
    result.animation_time = candidate->animation_time;
    result.contact_time = contact;
    if (out) *out = result;
    return candidate->animation_time;
}

bool CollisionMulti_TestDirections(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_REQUEST& request,
                                   const COLLISION_MULTI_CANDIDATE* candidate) {
    for (int32_t i = 0; i < 2; ++i) {
        const AI_ACTOR* actor = candidate->actors[i];
        if (!actor) return false;
        const uint32_t wanted = CollisionAngleOf(request.velocity[i]);
        int32_t post = 0;
        if (CollisionIsFast(actor))
            post = candidate->mirrored ? -candidate->entry->post_sync_heading[i] : candidate->entry->post_sync_heading[i];
        const int32_t h = static_cast<int16_t>(candidate->targets[i].facing - static_cast<int32_t>(wanted) + post);
        if (std::abs(h) > CollisionFacingTolerance(kind, candidate, i)) return false;
        const KZVECTOR4 to_target = CollisionOffset(actor->position, candidate->targets[i].position);
        if (CollisionFloorLength(to_target) >= 15.24f &&
            CollisionAbsDifference(CollisionAngleOf(to_target), wanted) > CollisionApproachTolerance(kind, candidate, i))
            return false;
    }
    return true;
}

float CollisionMulti_AllowedDistanceSquared(AI_ACTOR* actor, const KZVECTOR4& target) {
    float off = 120.0f;
    if (CollisionIsFast(actor))
        off = CollisionDegrees(CollisionAbsDifference(CollisionAngleOf(CollisionOffset(actor->position, target)),
                                                      CollisionAngleOf(actor->velocity)));
    return std::clamp(11380.622f - (off - 60.0f) * 9290.304f / 60.0f, 2090.3186f, 11380.622f);
}

bool CollisionMulti_TestDistances(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate) {
    const COLLISION_MULTI_ENTRY* entry = candidate->entry;
    AI_ACTOR* a0 = candidate->actors[0];
    AI_ACTOR* a1 = candidate->actors[1];
    if (!entry || !a0 || !a1) return false;
    auto within = [&](int32_t i) {
        AI_ACTOR* actor = candidate->actors[i];
        const KZVECTOR4 to_target = CollisionOffset(actor->position, candidate->targets[i].position);
        return to_target.x * to_target.x + to_target.z * to_target.z <=
               CollisionMulti_AllowedDistanceSquared(actor, candidate->targets[i].position);
    };
    // The grounded actor of an air-to-ground pair may stand anywhere: only
    // the launching actor must reach his spot.
    if (kind != COLLISION_MULTI_MIDAIR) return within(entry->launching_actor);
    const float height_change =
        std::abs((a0->position.y - a1->position.y) - (entry->sync_height[0] - entry->sync_height[1]));
    if (height_change > 22.86f) return false;
    return within(0) && within(1);
}

bool CollisionMulti_TestEntryRanges(const COLLISION_MULTI_CANDIDATE* candidate) {
    if (candidate->primary != 0) return true;
    const COLLISION_MULTI_ENTRY* entry = candidate->entry;
    AI_ACTOR* actor = candidate->actors[0];
    if (!entry || !actor) return false;
    if (!(entry->flags & (CollisionIsFast(actor) ? COLLISION_MULTI_FAST_OK : COLLISION_MULTI_SLOW_OK))) return false;
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const KZVECTOR4 basket = qbl ? AI_GetTeamBasketPosition(qbl) : KZVECTOR4{0, 0, 0, 1};
    const uint32_t to_basket = CollisionAngleOf(CollisionOffset(actor->position, basket));
    const int32_t attack = qbl ? AI_GetActorAttackDirection(qbl) : 1;
    const int32_t sign = candidate->mirrored ? -1 : 1;
    const int32_t basket_angle =
        sign * static_cast<int32_t>(std::lround(CollisionDegrees(AI_AngleDifference(to_basket, attack > 0 ? 0u : 32768u))));
    const int32_t facing = sign * static_cast<int32_t>(std::lround(
                                      CollisionDegrees(AI_AngleDifference(static_cast<uint32_t>(candidate->targets[0].facing), to_basket))));
    const float feet = CollisionFloorLength(CollisionOffset(actor->position, basket)) * 0.0328084f;
    return CollisionWithin(basket_angle, entry->basket_angle_range) && CollisionWithin(facing, entry->facing_range) &&
           feet >= entry->distance_range[0] && feet <= entry->distance_range[1] && candidate->time_ratio >= 0.8f &&
           candidate->time_ratio <= 1.2f;
}
