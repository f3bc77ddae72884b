#include "basketball/ai/pass_multi_anim_util.h"

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/midair_collision_util.h"
#include "basketball/gameflow/gameclock.h"

namespace {

constexpr float kPassStartWindow = 0.3f;
constexpr int32_t kPassHeadingLimit = 11833;  // 65 degrees
constexpr float kPassLowestRoot = 60.96f;

const PASS_MULTI_ANIM_ENTRY* PassEntry(const MultiAnimUtilMatch* match) {
    return static_cast<const PASS_MULTI_ANIM_ENTRY*>(match->entry);
}

int32_t PassSigned16(int64_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xFFFF)); }

// Degrees to 16-bit units, rounded half away from zero.
int32_t PassDegreesToUnits(float degrees) {
    return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f));
}

bool PassIsDefending(AI_ACTOR* actor) {
    AI_QBL_ACTOR* player = KZ_Cast<AI_QBL_ACTOR>(actor);
    return player != nullptr && player->team != nullptr &&
           AiTeam_GetAttackDirection(player->team) != AI_GetOffenseDirection();
}

}  // namespace

int32_t PASS_MULTI_ANIM_UTIL_BASE::IsParticipantValid(const MultiAnimUtilMatch* match,
                                                      const MultiAnimUtilQuery* query, int32_t role_index) {
    AI_ACTOR* actor = match->participants[role_index];
    if (actor == nullptr) return 0;
    if (AI_IsTimedFlagActive(actor) || MidairCollision_GetRootHeight(actor) < kPassLowestRoot) return 0;
    return MULTI_ANIM_UTIL::IsParticipantValid(match, query, role_index);
}

void PASS_MULTI_ANIM_UTIL_BASE::GetStartParams(const MultiAnimUtilEntry* entry, const MultiAnimUtilQuery* query,
                                               MultiAnimUtilMatch* match) {
    MULTI_ANIM_UTIL::GetStartParams(entry, query, match);
    match->start.word = 0;
}

int32_t PassMultiAnim_ApproachFits(float start_speed, float speed, int32_t velocity_heading,
                                   int32_t alignment_heading, int32_t start_heading) {
    const float ratio = start_speed / speed;
    if (!(ratio >= 0.25f && ratio <= 1.5f)) return 0;
    const int32_t error = PassSigned16(static_cast<int64_t>(velocity_heading) - alignment_heading - start_heading);
    return std::abs(error) <= kPassHeadingLimit ? 1 : 0;
}

int32_t PASS_MULTI_ANIM_UTIL_BASE::IsMatchAcceptable(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    (void)query;
    for (int32_t participant = 0; participant < 2; ++participant) {
        if (!IsMovingStart(match, participant)) continue;
        AI_ACTOR* actor = match->participants[participant];
        if (actor == nullptr) return 0;
        const float speed = std::hypot(actor->velocity.x, actor->velocity.z);
        const int32_t heading = static_cast<int32_t>(AI_HeadingOf(actor->velocity.x, actor->velocity.z));
        if (!PassMultiAnim_ApproachFits(GetStartSpeed(match, participant) * match->time_scale, speed, heading,
                                        match->placement[participant].heading,
                                        GetStartHeading(match, participant, match->mirror)))
            return 0;
    }
    return 1;
}

void PassMultiAnim_ComputeStartData(PASS_MULTI_ANIM_ENTRY* entry) {
    const ANM_ANIMATION* animations[2] = {entry->animation_a.animation, entry->animation_b.animation};
    for (int32_t participant = 0; participant < 2; ++participant) {
        entry->start_heading[participant] = 0;
        entry->start_speed[participant] = 0.0f;
        entry->moving_start[participant] = 0;
        if (animations[participant] == nullptr) continue;
        ANM_ROOT_MOTION motion{};
        Anm_GetRootMotionDeltaLooped(&motion, animations[participant], 0.0f, kPassStartWindow);
        const KZVECTOR4& d = motion.displacement;
        entry->start_heading[participant] = static_cast<int32_t>(AI_HeadingOf(d.x, d.z));
        const float span = motion.time > 0.0f ? motion.time : kPassStartWindow;
        entry->start_speed[participant] = std::hypot(d.x, d.z) / span;
        entry->moving_start[participant] = (entry->flags & PASS_MULTI_ANIM_MOVING_FLAGS) != 0 &&
                                                   entry->start_speed[participant] > PASS_MULTI_ANIM_MOVING_SPEED
                                               ? 1
                                               : 0;
    }
}

void PASS_MULTI_ANIM_UTIL::ResolveEntries(MultiAnimUtilEntry* table, int32_t count) {
    PASS_MULTI_ANIM_ENTRY* rows = static_cast<PASS_MULTI_ANIM_ENTRY*>(table);
    for (int32_t i = 0; i < count; ++i) {
        PASS_MULTI_ANIM_ENTRY& row = rows[i];
        if (row.animation_a.animation == nullptr) row.animation_a.animation = Anm_ResolveAnimationRef(row.animation_a.name);
        if (row.animation_b.animation == nullptr) row.animation_b.animation = Anm_ResolveAnimationRef(row.animation_b.name);
        PassMultiAnim_ComputeStartData(&row);
    }
}

int32_t PASS_MULTI_ANIM_UTIL::IsParticipantValid(const MultiAnimUtilMatch* match, const MultiAnimUtilQuery* query,
                                                 int32_t role_index) {
    AI_ACTOR* actor = match->participants[role_index];
    // A user's defender is never pulled into the offense's pass unless a
    // play asks for it.
    if (actor != nullptr && PassIsDefending(actor) && actor->controller != nullptr &&
        actor->controller->flags == 0 && AiTeam_GetOffensePlayWord() == 0)
        return 0;
    return PASS_MULTI_ANIM_UTIL_BASE::IsParticipantValid(match, query, role_index);
}

int32_t PASS_MULTI_ANIM_UTIL::AlignToTargets(const MultiAnimUtilQuery* query, MultiAnimUtilMatch* match) {
    (void)query;
    const PASS_MULTI_ANIM_ENTRY* entry = PassEntry(match);
    for (int32_t participant = 0; participant < 2; ++participant) {
        AI_ACTOR* other = match->participants[1 - participant];
        if (other == nullptr) continue;
        KZVECTOR4 p = match->placement[participant].spot;
        if (entry->has_partner_offset) {
            KZVECTOR4 offset = entry->partner_offset * match->time_scale;
            if (match->mirror) offset.x = -offset.x;
            const float angle = static_cast<float>(other->direction) * (3.14159265f / 32768.0f);
            const float s = std::sin(angle);
            const float c = std::cos(angle);
            p.x += offset.x * c + offset.z * s;
            p.z += -offset.x * s + offset.z * c;
        }
        const int32_t relative = PassDegreesToUnits(match->mirror ? -entry->relative_heading : entry->relative_heading);
        const int32_t toward = static_cast<int32_t>(AI_HeadingOf(other->position.x - p.x, other->position.z - p.z));
        match->placement[participant].heading = PassSigned16(static_cast<int64_t>(toward) - relative);
    }
    return 1;
}

int32_t PASS_MULTI_ANIM_UTIL::IsMovingStart(const MultiAnimUtilMatch* match, int32_t participant) {
    return PassEntry(match)->moving_start[participant];
}

float PASS_MULTI_ANIM_UTIL::GetStartSpeed(const MultiAnimUtilMatch* match, int32_t participant) {
    return PassEntry(match)->start_speed[participant];
}

int32_t PASS_MULTI_ANIM_UTIL::GetStartHeading(const MultiAnimUtilMatch* match, int32_t participant,
                                              int32_t mirrored) {
    const int32_t heading = PassEntry(match)->start_heading[participant];
    return mirrored ? -heading : heading;
}
