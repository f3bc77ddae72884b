#include "basketball/ai/contact_history.h"

#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"

namespace {

constexpr float kContactEpsilon = 1.0e-6f;
constexpr float kContactVelocityLimit = 914.4f;

bool ContactHasBit(const COL_CONTACT_SET& set, int32_t index) {
    if (index < 0 || index >= CONTACT_INDEX_LIMIT) return false;
    return (set.words[index >> 6] >> (index & 63)) & 1u;
}

void ContactSetBit(COL_CONTACT_SET* set, int32_t index) {
    if (index < 0 || index >= CONTACT_INDEX_LIMIT) return;
    set->words[index >> 6] |= 1ull << (index & 63);
}

int32_t ContactIndexOf(const AI_QBL_ACTOR* actor) { return actor ? actor->actor_id : CONTACT_INDEX_LIMIT; }

int32_t ContactClampFrames(int32_t frames) {
    return frames < 0 ? 0 : (frames > COL_CONTACT_FRAMES ? COL_CONTACT_FRAMES : frames);
}

bool ContactWasIn(const COL_CONTACT_SET* ring, int32_t index, int32_t frames) {
    for (int32_t frame = 0; frame < ContactClampFrames(frames); ++frame)
        if (ContactHasBit(ring[frame], index)) return true;
    return false;
}

int32_t ContactCountFrames(const AI_QBL_ACTOR* actor, int32_t index) {
    const COL_ACTOR_DATA* data = actor ? actor->collision : nullptr;
    if (!data) return 0;
    int32_t count = 0;
    for (const COL_CONTACT_SET& frame : data->contacts)
        if (ContactHasBit(frame, index)) ++count;
    return count;
}

AI_QBL_ACTOR* ContactMostTouchedOf(const AI_QBL_ACTOR* actor, AI_PLAYER* first) {
    AI_QBL_ACTOR* best = nullptr;
    int32_t best_count = 0;
    for (AI_PLAYER* player = first; player; player = player->next_teammate) {
        if (player == actor) continue;
        const int32_t count = Contact_CountFramesWith(actor, player);
        if (count > best_count) {
            best = player;
            best_count = count;
        }
    }
    return best;
}

KZVECTOR4 ContactSub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
KZVECTOR4 ContactAddScaled(const KZVECTOR4& a, const KZVECTOR4& d, float t) {
    return {a.x + d.x * t, a.y + d.y * t, a.z + d.z * t, 1.0f};
}
float ContactDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float ContactClamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// Two spheres given by centre and radius: the push that separates them.
bool ContactSpheres(const KZVECTOR4& a, float radius_a, const KZVECTOR4& b, float radius_b, KZVECTOR4* push) {
    const KZVECTOR4 d = ContactSub(a, b);
    const float length = std::sqrt(ContactDot(d, d));
    const float reach = radius_a + radius_b;
    if (length < kContactEpsilon) {
        *push = {0, 0, 0, 0};
        return true;
    }
    if (length >= reach) return false;
    const float scale = reach / length - 1.0f;
    *push = {d.x * scale, d.y * scale, d.z * scale, 0.0f};
    return true;
}

// Where along the capsule (0..1) a point projects, and whether the end
// caps allow that spot: -1 when the point lies beyond an end without a cap.
float ContactCapsuleParameter(const KZVECTOR4& point, const COL_BODY_PART& capsule) {
    const KZVECTOR4 axis = ContactSub(capsule.end1, capsule.end0);
    const float length_squared = ContactDot(axis, axis);
    // A capsule without length is a sphere at its first end.
    if (length_squared < kContactEpsilon) return 0.0f;
    const float t = ContactDot(ContactSub(point, capsule.end0), axis) / length_squared;
    if (t < 0.0f) return (capsule.cap_flags & COL_PART_CAP_0) ? 0.0f : -1.0f;
    if (t > 1.0f) return (capsule.cap_flags & COL_PART_CAP_1) ? 1.0f : -1.0f;
    return t;
}

// Slot table of a dispatch by (A is a capsule) x 2 + (B is a capsule).
using CONTACT_PART_TEST = bool (*)(const COL_BODY_PART&, const COL_BODY_PART&, KZVECTOR4*, float*, float*);

ZONE_EXCLUSION g_contact_zones[ZONE_EXCLUSION_COUNT] = {};
int32_t g_contact_camera_zone = -1;
int32_t g_contact_interview_zone = -1;

int32_t ContactZoneClaim(int32_t* owner, const KZVECTOR4& centre, float radius) {
    for (int32_t i = 0; i < ZONE_EXCLUSION_COUNT; ++i) {
        if (g_contact_zones[i].in_use) continue;
        g_contact_zones[i] = {centre, radius, 1};
        *owner = i;
        return i;
    }
    *owner = -1;
    return -1;
}

void ContactZoneRelease(int32_t* owner) {
    if (*owner >= 0 && *owner < ZONE_EXCLUSION_COUNT) g_contact_zones[*owner].in_use = 0;
    *owner = -1;
}

}  // namespace

void Contact_MarkRingA(COL_ACTOR_DATA* data, int32_t index) {
    if (data) ContactSetBit(&data->contacts[0], index);
}

void Contact_MarkRingB(COL_ACTOR_DATA* data, int32_t index) {
    if (data) ContactSetBit(&data->pass_contacts[0], index);
}

bool Contact_WasInRingA(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t frames) {
    const COL_ACTOR_DATA* data = actor ? actor->collision : nullptr;
    return data && ContactWasIn(data->contacts, ContactIndexOf(other), frames);
}

bool Contact_WasInRingB(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t frames) {
    const COL_ACTOR_DATA* data = actor ? actor->collision : nullptr;
    return data && ContactWasIn(data->pass_contacts, ContactIndexOf(other), frames);
}

COL_CONTACT_SET Contact_GetRingAUnion(const COL_ACTOR_DATA* data, int32_t frames) {
    COL_CONTACT_SET result{};
    if (!data) return result;
    for (int32_t frame = 0; frame < ContactClampFrames(frames); ++frame) {
        result.words[0] |= data->contacts[frame].words[0];
        result.words[1] |= data->contacts[frame].words[1];
    }
    return result;
}

COL_CONTACT_SET Contact_GetRingSummary(const COL_ACTOR_DATA* data, int32_t index) {
    // running[k - 1] holds the actors seen in at least k entries so far.
    COL_CONTACT_SET running[COL_CONTACT_FRAMES] = {};
    if (!data || index < 1 || index > COL_CONTACT_FRAMES) return {};
    for (const COL_CONTACT_SET& entry : data->contacts) {
        for (int32_t k = COL_CONTACT_FRAMES - 1; k >= 1; --k) {
            running[k].words[0] |= entry.words[0] & running[k - 1].words[0];
            running[k].words[1] |= entry.words[1] & running[k - 1].words[1];
        }
        running[0].words[0] |= entry.words[0];
        running[0].words[1] |= entry.words[1];
    }
    return running[index - 1];
}

int32_t Contact_CountFramesWith(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other) {
    return ContactCountFrames(actor, ContactIndexOf(other));
}

int32_t Contact_CountFramesWithSpecial124(const AI_QBL_ACTOR* actor) {
    return ContactCountFrames(actor, CONTACT_SPECIAL_124);
}

int32_t Contact_CountFramesWithSpecial125(const AI_QBL_ACTOR* actor) {
    return ContactCountFrames(actor, CONTACT_SPECIAL_125);
}

AI_QBL_ACTOR* Contact_FindMostTouchedCourtActor(const AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* best = nullptr;
    int32_t best_count = 0;
    for (int32_t side = 0; side < 2; ++side) {
        const AI_TEAM* team = AI_GetTeam(side);
        AI_QBL_ACTOR* found = team ? ContactMostTouchedOf(actor, team->player_lists[0]) : nullptr;
        const int32_t count = found ? Contact_CountFramesWith(actor, found) : 0;
        if (count > best_count) {
            best = found;
            best_count = count;
        }
    }
    return best;
}

AI_QBL_ACTOR* Contact_FindMostTouchedTeammate(const AI_QBL_ACTOR* actor) {
    return actor && actor->team ? ContactMostTouchedOf(actor, actor->team->player_lists[0]) : nullptr;
}

uint32_t Col_GetStateSectorMask(int32_t type) {
    constexpr uint32_t kAllSectors = 2047;
    constexpr uint32_t kLowerSectors = 1560;
    switch (type) {
        case 10: case 11: case 13: case 14: case 16: case 18: case 21: case 22: case 29: case 31: case 32:
        case 33: case 36: case 37: case 44: case 45: case 48: case 49: case 53: case 54: case 78:
            return kLowerSectors;
        case 38: case 72: case 74: case 77: case 80:
            return 0;
        default:
            return type >= 0 && type < 84 ? kAllSectors : 0;
    }
}

bool Col_SphereSphere(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b) {
    *t_a = *t_b = 0.0f;
    return ContactSpheres(a.end0, a.radius0, b.end0, b.radius0, push);
}

bool Col_SphereCapsule(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b) {
    *t_a = 0.0f;
    const float t = ContactCapsuleParameter(a.end0, b);
    if (t < 0.0f) return false;
    *t_b = t;
    const KZVECTOR4 on_axis = ContactAddScaled(b.end0, ContactSub(b.end1, b.end0), t);
    const float radius = (1.0f - t) * b.radius0 + t * b.radius1;
    return ContactSpheres(a.end0, a.radius0, on_axis, radius, push);
}

bool Col_CapsuleSphere(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b) {
    if (!Col_SphereCapsule(b, a, push, t_b, t_a)) return false;
    *push = {-push->x, -push->y, -push->z, 0.0f};
    return true;
}

bool Col_CapsuleCapsule(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b) {
    const KZVECTOR4 d1 = ContactSub(a.end1, a.end0);
    const KZVECTOR4 d2 = ContactSub(b.end1, b.end0);
    const KZVECTOR4 r = ContactSub(a.end0, b.end0);
    const float aa = ContactDot(d1, d1);
    const float ee = ContactDot(d2, d2);
    const float f = ContactDot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (aa < kContactEpsilon && ee < kContactEpsilon) {
        s = t = 0.0f;
    } else if (aa < kContactEpsilon) {
        t = ContactClamp01(f / ee);
    } else {
        const float c = ContactDot(d1, r);
        if (ee < kContactEpsilon) {
            s = ContactClamp01(-c / aa);
        } else {
            const float bb = ContactDot(d1, d2);
            const float denominator = aa * ee - bb * bb;
            // Parallel segments: start from A's first end and project.
            s = denominator > kContactEpsilon ? ContactClamp01((bb * f - c * ee) / denominator) : 0.0f;
            t = (bb * s + f) / ee;
            if (t < 0.0f) {
                t = 0.0f;
                s = ContactClamp01(-c / aa);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = ContactClamp01((bb - c) / aa);
            }
        }
    }
    // A point on an end without its cap does not count.
    const auto cap_allows = [](const COL_BODY_PART& part, float u, float length_squared) {
        if (length_squared < kContactEpsilon) return true;
        if (u <= 0.0f) return (part.cap_flags & COL_PART_CAP_0) != 0;
        if (u >= 1.0f) return (part.cap_flags & COL_PART_CAP_1) != 0;
        return true;
    };
    if (!cap_allows(a, s, aa) || !cap_allows(b, t, ee)) return false;
    *t_a = s;
    *t_b = t;
    const KZVECTOR4 on_a = ContactAddScaled(a.end0, d1, s);
    const KZVECTOR4 on_b = ContactAddScaled(b.end0, d2, t);
    const float radius_a = (1.0f - s) * a.radius0 + s * a.radius1;
    const float radius_b = (1.0f - t) * b.radius0 + t * b.radius1;
    return ContactSpheres(on_a, radius_a, on_b, radius_b, push);
}

bool Col_TestParts(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b) {
    static constexpr CONTACT_PART_TEST kTests[4] = {Col_SphereSphere, Col_SphereCapsule, Col_CapsuleSphere,
                                                    Col_CapsuleCapsule};
    return kTests[(a.capsule ? 2 : 0) + (b.capsule ? 1 : 0)](a, b, push, t_a, t_b);
}

KZVECTOR4 Col_ComputeLimitedVelocity(const KZVECTOR4& now, const KZVECTOR4& before, float time_scale,
                                     float frame_time) {
    if (frame_time == 0.0f) return {0, 0, 0, 0};
    const float scale = time_scale / frame_time;
    KZVECTOR4 velocity{(now.x - before.x) * scale, (now.y - before.y) * scale, (now.z - before.z) * scale, 0.0f};
    const float length = std::sqrt(ContactDot(velocity, velocity));
    if (length > kContactVelocityLimit) {
        const float shrink = kContactVelocityLimit / length;
        velocity = {velocity.x * shrink, velocity.y * shrink, velocity.z * shrink, 0.0f};
    }
    return velocity;
}

int32_t Zone_Claim(const KZVECTOR4& centre, float radius) {
    return ContactZoneClaim(&g_contact_camera_zone, centre, radius);
}

void Zone_Release() { ContactZoneRelease(&g_contact_camera_zone); }

int32_t Zone_ClaimForInterview(const KZVECTOR4& centre, float radius) {
    return ContactZoneClaim(&g_contact_interview_zone, centre, radius);
}

void Zone_ReleaseForInterview() { ContactZoneRelease(&g_contact_interview_zone); }
const ZONE_EXCLUSION* Zone_GetEntries() { return g_contact_zones; }

void Zone_ResetAll() {
    for (ZONE_EXCLUSION& zone : g_contact_zones) zone = ZONE_EXCLUSION{};
    g_contact_camera_zone = g_contact_interview_zone = -1;
}
