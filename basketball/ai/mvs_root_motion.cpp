#include "basketball/ai/mvs_root_motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/physics_math.h"
#include "basketball/specialevents/ease.h"
#include "common/ai/anm_rootmotion.h"

namespace {

constexpr float kRootEpsilon = 1.19e-7f;

int32_t RootWrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }

void RootDisplacement(const ANM_ANIMATION* animation, float from, float to, KZVECTOR4* displacement, int32_t* turn) {
    ANM_ROOT_SAMPLE delta{};
    Anm_GetRootMotionBetween(animation, from, to, &delta);
    *displacement = Vec(delta.x, 0.0f, delta.z);
    *turn = delta.angle;
}

void RootComputeNaturalEnd(MVS_ROOT_SEGMENT* segment, bool absolute) {
    KZVECTOR4 position;
    Anm_GetRootPoseAt(segment->animation, segment->start_time, segment->end_time, segment->start_position,
                      segment->start_direction, segment->scale, &position, &segment->natural_end_direction, absolute);
}

// Phase of the stride: where in its cycle a new locomotion animation starts.
struct SyncPhase {
    float g;
    float h;
};

}  // namespace

void Anm_GetRootPoseAt(const ANM_ANIMATION* animation, float from, float to, const KZVECTOR4& origin, int32_t direction,
                       float scale, KZVECTOR4* out_position, int32_t* out_direction, bool absolute) {
    const int32_t d0 = Anm_GetRootDirectionAtTime(animation, from);
    KZVECTOR4 displacement;
    int32_t turn = 0;
    RootDisplacement(animation, from, to, &displacement, &turn);
    const KZVECTOR4 turned = Anm_TurnXZ(displacement * scale, absolute ? direction : direction - d0);
    *out_position = Vec(origin.x + turned.x, 0.0f, origin.z + turned.z, 1.0f);
    if (out_direction) *out_direction = (((absolute ? direction + d0 : direction) + turn) & 0xffff);
}

void Anm_GetRootPositionAt(const ANM_ANIMATION* animation, float from, float to, const KZVECTOR4& origin,
                           int32_t direction, float scale, KZVECTOR4* out_position, bool absolute) {
    Anm_GetRootPoseAt(animation, from, to, origin, direction, scale, out_position, nullptr, absolute);
}

bool MvsRootSegment_IsValid(const MVS_ROOT_SEGMENT* segment) {
    if (!segment->animation) return false;
    if (segment->start_time < 0.0f || segment->start_time > segment->end_time) return false;
    if (std::round(segment->animation->duration) < segment->end_time) return false;
    return std::fabs(segment->rate) >= kRootEpsilon;
}

void MvsRootSegment_InitTargeted(MVS_ROOT_SEGMENT* segment, const ANM_ANIMATION* animation, float start, float end,
                                 float rate, float scale, const KZVECTOR4& start_position, int32_t start_direction,
                                 const KZVECTOR4& target_position, int32_t target_direction, int32_t easing) {
    *segment = MVS_ROOT_SEGMENT{start_position, target_position, MVS_SEGMENT_ACTIVE, animation, start, start, end, rate,
                                scale, start_direction, target_direction, 0, easing};
    if (MvsRootSegment_IsValid(segment)) {
        RootComputeNaturalEnd(segment, true);
    } else {
        segment->flags &= ~MVS_SEGMENT_ACTIVE;
    }
}

void MvsRootSegment_InitNatural(MVS_ROOT_SEGMENT* segment, const ANM_ANIMATION* animation, float start, float end,
                                float rate, float scale, const KZVECTOR4& start_position, int32_t start_direction,
                                int32_t target_direction, int32_t easing) {
    *segment = MVS_ROOT_SEGMENT{start_position, start_position, MVS_SEGMENT_ACTIVE | MVS_SEGMENT_KEEP_POSITION,
                                animation, start, start, end, rate, scale, start_direction, target_direction, 0, easing};
    if (!MvsRootSegment_IsValid(segment)) {
        segment->flags &= ~MVS_SEGMENT_ACTIVE;
        return;
    }
    Anm_GetRootPoseAt(animation, start, end, start_position, start_direction, scale, &segment->target_position,
                      &segment->natural_end_direction, true);
}

void MvsRootSegment_Retarget(MVS_ROOT_SEGMENT* segment, float start, float end, const KZVECTOR4& start_position,
                             int32_t start_direction, const KZVECTOR4& target_position, int32_t target_direction) {
    segment->flags = MVS_SEGMENT_ACTIVE | MVS_SEGMENT_RELATIVE;
    segment->start_time = segment->current_time = start;
    segment->end_time = end;
    segment->start_position = start_position;
    segment->start_direction = start_direction;
    segment->target_position = target_position;
    segment->target_direction = target_direction;
    if (MvsRootSegment_IsValid(segment)) {
        RootComputeNaturalEnd(segment, false);
    } else {
        segment->flags &= ~MVS_SEGMENT_ACTIVE;
    }
}

void MvsRootSegment_Step(MVS_ROOT_SEGMENT* segment, const MVS_ROOT_STEP* step, KZVECTOR4* out_position,
                         int32_t* out_direction) {
    if (!(segment->flags & MVS_SEGMENT_ACTIVE)) return;
    segment->current_time += step->dt * segment->rate;
    if (segment->current_time >= segment->end_time) {
        segment->flags &= ~MVS_SEGMENT_ACTIVE;
        return;
    }
    KZVECTOR4 remaining;
    int32_t remaining_turn = 0;
    RootDisplacement(segment->animation, segment->current_time, segment->end_time, &remaining, &remaining_turn);
    remaining = remaining * segment->scale;
    const bool absolute = !(segment->flags & MVS_SEGMENT_RELATIVE);
    KZVECTOR4 natural;
    int32_t natural_direction = 0;
    Anm_GetRootPoseAt(segment->animation, segment->start_time, segment->current_time, segment->start_position,
                      segment->start_direction, segment->scale, &natural, &natural_direction, absolute);
    const float h = Mvs_EaseFraction(segment->current_time - segment->start_time,
                                     segment->end_time - segment->start_time, segment->easing);
    if (!(segment->flags & MVS_SEGMENT_KEEP_POSITION)) {
        const int32_t frame = segment->natural_end_direction - remaining_turn - Anm_GetRootDirectionAtTime(segment->animation, segment->current_time);
        const KZVECTOR4 turned = Anm_TurnXZ(remaining, frame);
        const KZVECTOR4 aimed = segment->target_position - turned;
        *out_position = Vec(natural.x + h * (aimed.x - natural.x), natural.y, natural.z + h * (aimed.z - natural.z), 1.0f);
    }
    if (!(segment->flags & MVS_SEGMENT_KEEP_DIRECTION)) {
        const int32_t error = RootWrap16(segment->target_direction - segment->natural_end_direction);
        *out_direction = (natural_direction + static_cast<int32_t>(h * static_cast<float>(error))) & 0xffff;
    }
}

void MvsRootSegment_NoteExternalMove(MVS_ROOT_SEGMENT* segment, float dx, float dz) {
    if (!(segment->flags & MVS_SEGMENT_ACTIVE)) return;
    if (std::fabs(dx) <= kRootEpsilon && std::fabs(dz) <= kRootEpsilon) return;
    if (segment->flags & MVS_SEGMENT_KEEP_DIRECTION) {
        segment->flags &= ~MVS_SEGMENT_ACTIVE;
    } else {
        segment->flags |= MVS_SEGMENT_KEEP_POSITION;
    }
}

float Mvs_CycleSyncTime(const AI_ACTOR* actor, const ANM_ANIMATION* playing, const ANM_ANIMATION* animation,
                        float time) {
    const uint32_t f = animation->flags;
    const int32_t n = static_cast<int32_t>((f >> 2) & 0xfu);
    const float threshold = static_cast<float>((f >> 6) & 0x7fu);
    if (!(f & ANM_FLAG_LOOPING) || n == 0) return 0.0f;
    if (animation == playing) return time;
    const float m = actor ? actor->stride_scale : 1.0f;
    float k = m > 0.0f ? 1.0f / m : 1.0f;
    if (f & ANM_FLAG_MIRRORED) k = -k;
    const float x = actor ? k * actor->stride_spread : 0.0f;
    float z = actor ? k * actor->stride_spread_change : 0.0f;
    if (actor && actor->stride_pose_changed) z = -z;
    // A threshold of 0 would divide by zero: the spread then counts in full.
    const auto spread_share = [threshold](float spread) { return threshold > 0.0f ? spread / threshold : 1.0f; };
    float q = 0.0f;
    int32_t steps = n;
    if (n > 10) {
        steps = n - 10;
        if (x > 0.0f) {
            SyncPhase p = z > 0.0f ? SyncPhase{1.0f, 0.0f} : SyncPhase{-1.0f, 1.0f};
            p.g *= 0.5f;
            if (x <= threshold) p.g *= spread_share(x);
            q = p.g + p.h;
        }
    } else {
        SyncPhase p{};
        if (x > 0.0f) p = z > 0.0f ? SyncPhase{1.0f, 0.0f} : SyncPhase{-1.0f, 0.5f};
        else p = z <= 0.0f ? SyncPhase{1.0f, 0.5f} : SyncPhase{-1.0f, 1.0f};
        p.g *= 0.25f;
        if (std::fabs(x) <= threshold) p.g *= spread_share(std::fabs(x));
        q = p.g + p.h;
    }
    if (steps >= 2) q /= static_cast<float>(steps);
    return std::min(animation->duration * q + 1.0f / 15.0f, animation->duration);
}

namespace {

// Foot tokens of an animation in time order, wrapped one cycle either way
// for a cyclic animation.
struct SyncToken {
    int32_t type;
    float time;
};

constexpr float kSyncNoResult = -99.0f;

std::vector<SyncToken> SyncFootTokens(const ANM_ANIMATION* animation) {
    std::vector<SyncToken> tokens;
    const bool mirrored = Anm_IsMirrored(animation);
    for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token; token = Anm_GetNextToken(animation, token)) {
        int32_t type = token->type;
        if (!((type >= 18 && type <= 21) || type == 47)) continue;
        if (mirrored && (type == 18 || type == 19)) type = 37 - type;
        tokens.push_back({type, std::clamp(token->time, 0.0f, animation->duration)});
    }
    if (Anm_IsLooping(animation) && !tokens.empty()) {
        const SyncToken first = tokens.front(), last = tokens.back();
        tokens.insert(tokens.begin(), SyncToken{last.type, last.time - animation->duration});
        tokens.push_back(SyncToken{first.type, first.time + animation->duration});
    }
    return tokens;
}

bool SyncIsStepToken(int32_t type) { return type >= 18 && type <= 20; }

float SyncByFootTokens(const ANM_ANIMATION* playing, const ANM_ANIMATION* animation, float t, float last_step) {
    const std::vector<SyncToken> old_tokens = SyncFootTokens(playing);
    const std::vector<SyncToken> new_tokens = SyncFootTokens(animation);
    if (old_tokens.empty() || new_tokens.empty()) return kSyncNoResult;
    size_t later = 0;
    while (later < old_tokens.size() && old_tokens[later].time < t) ++later;
    const SyncToken* after = later < old_tokens.size() ? &old_tokens[later] : nullptr;
    const SyncToken* before = later > 0 ? &old_tokens[later - 1] : nullptr;
    int32_t wanted = 0;
    float offset = 0.0f;
    if (before && SyncIsStepToken(before->type) && (!after || SyncIsStepToken(after->type))) {
        wanted = before->type;
    } else if (after) {
        wanted = after->type, offset = after->time - t;
    } else {
        wanted = before->type, offset = before->time - t;
    }
    const size_t middle = new_tokens.size() / 2;
    size_t best = new_tokens.size();
    for (size_t i = 0; i < new_tokens.size(); ++i) {
        const bool exact = new_tokens[i].type == wanted;
        const bool step_match = SyncIsStepToken(wanted) && SyncIsStepToken(new_tokens[i].type);
        if (!exact && !step_match) continue;
        const auto distance = [middle](size_t j) { return j > middle ? j - middle : middle - j; };
        const bool better_kind = best == new_tokens.size() || (exact && new_tokens[best].type != wanted);
        const bool same_kind = best != new_tokens.size() && (exact == (new_tokens[best].type == wanted));
        if (better_kind || (same_kind && distance(i) < distance(best))) best = i;
    }
    if (best == new_tokens.size()) return kSyncNoResult;
    float answer = new_tokens[best].time - offset - last_step;
    if (best > 0) answer = std::max(answer, new_tokens[best - 1].time + 0.01f);
    if (best + 1 < new_tokens.size()) answer = std::min(answer, new_tokens[best + 1].time - 0.01f);
    if (answer < 0.0f && animation->duration > 0.0f) {
        answer = std::fmod(answer, animation->duration) + animation->duration;
    }
    return answer;
}

}  // namespace

float AnimActor_SyncTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* playing, const ANM_ANIMATION* animation,
                         float time) {
    if (!animation) return 0.0f;
    AI_ACTOR* ai_actor = KZ_Cast<AI_ACTOR>(actor);
    if (playing && ai_actor && AI_ActorHasBall(ai_actor) && Anm_IsLooping(playing) && Anm_IsLooping(animation)) {
        const float answer = SyncByFootTokens(playing, animation, time, actor->frame_time);
        if (answer >= 0.0f) return answer;
    }
    return Mvs_CycleSyncTime(ai_actor, playing, animation, time);
}

float Anm_GetAutoStartTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation) {
    const ANIMATION_ANIMATOR* animator = actor ? actor->animator : nullptr;
    if (!animator) return 0.0f;
    return AnimActor_SyncTime(actor, animator->primary.animation, animation, animator->primary.time);
}

float Mvs_ApplyRootModifier(MVS_ROOT_MODIFIER* record, KZVECTOR4* step) {
    const float dt = step->w;
    // The step record is (x, z, time offset, dt).
    step->x = step->x * record->x_scale + dt * record->x_offset;
    step->y = step->y * record->z_scale + dt * record->z_offset;
    const float a = record->vertical_acceleration;
    if (a != 0.0f) {
        record->height += record->vertical_speed * dt + a * dt * dt * 0.5f;
        record->vertical_speed += a * dt;
    } else {
        record->height += record->vertical_speed * dt;
    }
    record->elapsed += dt;
    const float t = record->elapsed;
    const auto smooth = [](float f) { f = std::clamp(f, 0.0f, 1.0f); return (3.0f - 2.0f * f) * f * f; };
    if (t >= record->window_start && t <= record->window_middle && record->window_middle > record->window_start) {
        record->height = record->peak_height * smooth((t - record->window_start) / (record->window_middle - record->window_start));
    } else if (t > record->window_middle && t <= record->window_end && record->window_end > record->window_middle) {
        record->height = record->peak_height * smooth((record->window_end - t) / (record->window_end - record->window_middle));
    }
    const float answer = (record->time_scale - 1.0f) * step->z + record->time_offset * dt;
    if (record->flags & 1u) {
        const KZVECTOR4 turned = Anm_TurnXZ(Vec(step->x, 0.0f, step->y), record->heading);
        step->x = turned.x, step->y = turned.z;
        record->heading += static_cast<int32_t>(answer);
    }
    return answer;
}

namespace {

constexpr float kDampingBlendRate = 5.0f;  // full weight 0.2 s after the start
constexpr float kHandReachDistance = 30.48f;

KZVECTOR4 DampingNodePosition(const AI_ACTOR* actor, int32_t named_slot) {
    const int32_t bone = actor->skeleton ? AnimSkeleton_GetNamedBone(actor->skeleton, named_slot) : -1;
    if (bone < 0 || !actor->world_matrices) return actor->position;
    const float* row = actor->world_matrices[bone].m[3];
    return Vec(row[0], row[1], row[2], 1.0f);
}

// The surface distance from a point to the nearest collision sphere of any
// other active actor; a large value when there is none.
float DampingNearestObstacle(const AI_ACTOR* actor, const KZVECTOR4& point) {
    float nearest = 1e30f;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (static_cast<const AI_ACTOR*>(other) == actor || !other->collision) continue;
        const COL_SPHERE_SET& set = other->collision->placed_set;
        for (int32_t i = 0; i < set.count; ++i) {
            const KZVECTOR4 d = point - set.spheres[i].centre;
            nearest = std::min(nearest, Length3(d) - set.spheres[i].radius);
        }
    }
    return nearest;
}

void DampingHoldFoot(AI_ACTOR* actor, int32_t which, const KZVECTOR4& offset, float weight) {
    AI_FOOT_OFFSET& foot = actor->pose_corrections.feet[which];
    if (foot.weight > 0.0f && foot.source != AI_FOOT_OFFSET_BY_DAMPING) return;  // someone else's
    foot.offset = offset;
    foot.weight = weight;
    foot.source = AI_FOOT_OFFSET_BY_DAMPING;
}

void DampingReachHand(AI_ACTOR* actor, int32_t entry, int32_t named_slot, float blend) {
    const KZVECTOR4 hand = DampingNodePosition(actor, named_slot);
    const float distance = DampingNearestObstacle(actor, hand);
    MVS_TARGET_LIST* list = &actor->pose_corrections.hand_targets;
    if (distance < kHandReachDistance) {
        TargetList_Set(list, entry, (1.0f - std::max(distance, 0.0f) / kHandReachDistance) * blend, hand, 0);
    } else {
        TargetList_Set(list, entry, 0.0f, hand, 0);
    }
}

}  // namespace

void AI_SetMovementDamping(AI_ACTOR* actor, float weight, float second_weight, const KZVECTOR4& constraint_direction) {
    AI_POSE_CORRECTIONS& corrections = actor->pose_corrections;
    const AI_CLOCK* clock = AI_GetGameClock();
    actor->movement_damping = weight;
    corrections.damping_start = clock ? static_cast<float>(clock->time) : 0.0f;
    corrections.second_damping = second_weight;
    corrections.constraint_direction = constraint_direction;
    corrections.constraint_fresh = 1;
}

void AI_ApplyMovementDamping(AI_ACTOR* actor) {
    const float w = actor->movement_damping;
    if (w == 1.0f) return;
    AI_POSE_CORRECTIONS& corrections = actor->pose_corrections;
    const AI_CLOCK* clock = AI_GetGameClock();
    const float now = clock ? static_cast<float>(clock->time) : corrections.damping_start;
    const float blend = std::min(1.0f, kDampingBlendRate * (now - corrections.damping_start));
    const KZVECTOR4 moved = actor->position - actor->previous_position;
    actor->position.x = actor->previous_position.x + w * moved.x;
    actor->position.z = actor->previous_position.z + w * moved.z;
    constexpr int32_t kFootSlots[2] = {ANM_NAMED_FOOT_B, ANM_NAMED_FOOT_A};
    if (corrections.second_damping != 1.0f) {
        for (int32_t which = 0; which < 2; ++which) {
            KZVECTOR4 from_body = DampingNodePosition(actor, kFootSlots[which]) - actor->position;
            from_body.y = 0.0f, from_body.w = 0.0f;
            DampingHoldFoot(actor, which, from_body * (w - 1.0f), blend);
        }
        DampingReachHand(actor, AI_HAND_TARGET_B, ANM_NAMED_HAND_B, blend);
        DampingReachHand(actor, AI_HAND_TARGET_A, ANM_NAMED_HAND_A, blend);
        return;
    }
    KZVECTOR4& along = corrections.constraint_direction;
    if (corrections.constraint_fresh) {
        const float length = Length3(along);
        if (length > 0.0f) along = along * (1.0f / length);
        corrections.constraint_fresh = 0;
    }
    for (int32_t which = 0; which < 2; ++which) {
        const KZVECTOR4 from_body = DampingNodePosition(actor, kFootSlots[which]) - actor->position;
        const float share = (from_body.x * along.x + from_body.z * along.z) * (w - 1.0f);
        DampingHoldFoot(actor, which, Vec(along.x * share, 0.0f, along.z * share, 0.0f), blend);
    }
}

void TargetList_Set(MVS_TARGET_LIST* list, int32_t index, float weight, const KZVECTOR4& target, int32_t value) {
    if (index < 0 || index >= 6) return;
    list->entries[index] = MVS_TARGET_ENTRY{weight, target, value};
}

bool TargetList_AnyActive(const MVS_TARGET_LIST* list) {
    return std::any_of(std::begin(list->entries), std::end(list->entries),
                       [](const MVS_TARGET_ENTRY& entry) { return entry.weight > 0.0f; });
}

void TargetList_Clear(MVS_TARGET_LIST* list) {
    for (MVS_TARGET_ENTRY& entry : list->entries) entry.weight = 0.0f, entry.value = 0;
}
