// Who touched whom: each player's collision record keeps the actors it was
// in contact with over the last eight collision frames (two kinds of
// contact), and the queries here answer from it. Beside them sit the part
// tests of body collision (sphere and capsule overlaps and their pushes),
// the body sectors a motion state lets react, and the exclusion zones that
// the camera and the interview scene claim on the floor.
#pragma once

#include <cstdint>

#include "basketball/ai/collision_data.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Actor indices at or above this never match a ring bit.
constexpr int32_t CONTACT_INDEX_LIMIT = 128;
// Two special contact partners, counted apart.
constexpr int32_t CONTACT_SPECIAL_124 = 124;
constexpr int32_t CONTACT_SPECIAL_125 = 125;

// Marks the index in the current frame's entry of ring A (the contacts) or
// ring B (the second kind).
void Contact_MarkRingA(COL_ACTOR_DATA* data, int32_t index);
void Contact_MarkRingB(COL_ACTOR_DATA* data, int32_t index);
// Whether the other actor is in one of the actor's last n entries (the
// current frame first).
bool Contact_WasInRingA(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t frames);
bool Contact_WasInRingB(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other, int32_t frames);
COL_CONTACT_SET Contact_GetRingAUnion(const COL_ACTOR_DATA* data, int32_t frames);
// The actors found in at least `index` (1-8) of the eight ring-A entries.
COL_CONTACT_SET Contact_GetRingSummary(const COL_ACTOR_DATA* data, int32_t index);
int32_t Contact_CountFramesWith(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other);
int32_t Contact_CountFramesWithSpecial124(const AI_QBL_ACTOR* actor);
int32_t Contact_CountFramesWithSpecial125(const AI_QBL_ACTOR* actor);
// The court player (other than the actor) touched in the most frames, the
// first in list order on a tie; null when nobody was touched.
AI_QBL_ACTOR* Contact_FindMostTouchedCourtActor(const AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* Contact_FindMostTouchedTeammate(const AI_QBL_ACTOR* actor);

// The body sectors (11 bits) a motion state of the type lets react.
uint32_t Col_GetStateSectorMask(int32_t motion_state_type);

// A body part: a sphere (end 0 and radius 0) or a capsule from end 0 to
// end 1 whose radius runs from radius 0 to radius 1; a capsule's end caps
// count only when their flag is set.
constexpr uint32_t COL_PART_CAP_0 = 0x1;
constexpr uint32_t COL_PART_CAP_1 = 0x2;
struct COL_BODY_PART {
    KZVECTOR4 end0{0, 0, 0, 1};
    float radius0 = 0.0f;
    KZVECTOR4 end1{0, 0, 0, 1};
    float radius1 = 0.0f;
    uint32_t cap_flags = COL_PART_CAP_0 | COL_PART_CAP_1;
    bool capsule = false;
};

// Each answers whether the parts overlap; the push moves A out of B (B
// takes its negation), the t values say where along each capsule (0..1)
// the contact lies.
bool Col_SphereSphere(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b);
bool Col_SphereCapsule(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b);
bool Col_CapsuleSphere(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b);
bool Col_CapsuleCapsule(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b);
// The test of the pair's kinds.
bool Col_TestParts(const COL_BODY_PART& a, const COL_BODY_PART& b, KZVECTOR4* push, float* t_a, float* t_b);

// (now - before) x scale / frame time, at most 914.4 cm/s long; zero for a
// frame time of 0.
KZVECTOR4 Col_ComputeLimitedVelocity(const KZVECTOR4& now, const KZVECTOR4& before, float time_scale,
                                     float frame_time);

// Exclusion zones on the floor, shared by the camera and the interview
// scene: a claim takes the first free entry (-1 when all four are taken).
constexpr int32_t ZONE_EXCLUSION_COUNT = 4;
struct ZONE_EXCLUSION {
    KZVECTOR4 centre;
    float radius;
    int32_t in_use;
};
int32_t Zone_Claim(const KZVECTOR4& centre, float radius);
void Zone_Release();
int32_t Zone_ClaimForInterview(const KZVECTOR4& centre, float radius);
void Zone_ReleaseForInterview();
const ZONE_EXCLUSION* Zone_GetEntries();
// Frees every entry and forgets both owners (a new world).
void Zone_ResetAll();
