// What the paired collision and hand-off animations decide: which entries of
// a pair list are usable (their timing cached at preparation), where the two
// actors must stand and face for a pair, whether a candidate's directions,
// distances and ranges fit, how it scores (lower is better), and how the
// airborne actors launch. Three collision kinds share these rules: two
// players meeting in the air, an airborne player coming down on a grounded
// one (one launching actor), and a dribbler driving into a defender.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct ANM_ANIMATION;
struct ANM_MULTI_ANIMATION;

enum COLLISION_MULTI_KIND : int32_t {
    COLLISION_MULTI_MIDAIR = 0,
    COLLISION_MULTI_AIR_TO_GROUND = 1,
    COLLISION_MULTI_DRIBBLER_SMASH = 2,
};

// Entry flags: usable when actor 0 is slow, usable when he is fast.
constexpr uint32_t COLLISION_MULTI_SLOW_OK = 0x200000u;
constexpr uint32_t COLLISION_MULTI_FAST_OK = 0x400000u;
// An actor is fast above this floor speed, cm/s.
constexpr float COLLISION_MULTI_FAST_SPEED = 259.08f;

struct COLLISION_MULTI_ENTRY {
    // The pair, normal and mirrored (null: none).
    const ANM_MULTI_ANIMATION* pair = nullptr;
    const ANM_MULTI_ANIMATION* mirrored_pair = nullptr;
    // How far the meeting point sits toward actor 0.
    float placement_weight = 0.5f;
    uint32_t flags = COLLISION_MULTI_SLOW_OK | COLLISION_MULTI_FAST_OK;
    // The time in both animations at which the actors are aligned.
    float sync_time = 0.0f;
    float distance_range[2] = {0.0f, 100.0f};     // feet from the basket
    int32_t facing_range[2] = {-180, 180};        // degrees
    int32_t basket_angle_range[2] = {-180, 180};  // degrees
    // Cached by the preparation.
    float contact_time[2] = {};
    float contact_height[2] = {};
    int32_t post_sync_heading[2] = {};
    float sync_height[2] = {};
    float relative_offset[2] = {};  // x, z of actor 1 in actor 0's frame
    int32_t relative_facing = 0;
    int32_t launching_actor = 0;
};

struct COLLISION_MULTI_TARGET {
    KZVECTOR4 position{0, 0, 0, 1};
    int32_t facing = 0;
    float launch_speed = 0.0f;
    float gravity = 0.0f;
};

struct COLLISION_MULTI_CANDIDATE {
    const COLLISION_MULTI_ENTRY* entry = nullptr;
    int32_t mirrored = 0;
    int32_t primary = 0;
    AI_ACTOR* actors[2] = {};
    // Animation time over real time, and the time scale.
    float time_ratio = 1.0f;
    float time_scale = 1.0f;
    float animation_time = 0.0f;
    float skeleton_scale = 1.0f;
    COLLISION_MULTI_TARGET targets[2];
};

// The caller's wanted move: each actor's velocity.
struct COLLISION_MULTI_REQUEST {
    KZVECTOR4 velocity[2] = {};
};

// Caches the timing of every entry; an entry whose contact does not come
// after its sync time is reported and dropped (its pair cleared). Answers
// how many entries stay usable.
int32_t CollisionMulti_PrepareEntries(COLLISION_MULTI_KIND kind, COLLISION_MULTI_ENTRY* entries, int32_t count);
// The hand-off entries: per actor the root speed up to token 16, and per
// actor and variant the direction to it, the whole displacement and turn.
struct HANDOFF_MULTI_ENTRY {
    const ANM_MULTI_ANIMATION* pair = nullptr;
    const ANM_MULTI_ANIMATION* mirrored_pair = nullptr;
    float speed[2] = {};
    int32_t direction[2][2] = {};
    KZVECTOR4 displacement[2][2] = {};
    int32_t turn[2][2] = {};
};
int32_t HandOffMulti_PrepareEntries(HANDOFF_MULTI_ENTRY* entries, int32_t count);

// The x of the relative offset; fills the entry's offset and facing.
float MidairCollision_ComputeSyncOffset(COLLISION_MULTI_ENTRY* entry);
void MidairCollision_GetActorLaunchVelocity(AI_ACTOR* actor, KZVECTOR4* out);
void CollisionMulti_GetLaunchVelocities(AI_ACTOR* actor0, AI_ACTOR* actor1, KZVECTOR4* out0, KZVECTOR4* out1);
void CollisionMulti_PlaceActors(COLLISION_MULTI_KIND kind, COLLISION_MULTI_CANDIDATE* candidate);
float CollisionMulti_ScoreCandidate(const COLLISION_MULTI_CANDIDATE* candidate);
bool CollisionMulti_TestDirections(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_REQUEST& request,
                                   const COLLISION_MULTI_CANDIDATE* candidate);
bool CollisionMulti_TestDistances(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate);
bool CollisionMulti_TestEntryRanges(const COLLISION_MULTI_CANDIDATE* candidate);
// The squared distance an actor may still be from his target: 106.68 cm
// straight ahead for a fast actor, down to 45.72 cm.
float CollisionMulti_AllowedDistanceSquared(AI_ACTOR* actor, const KZVECTOR4& target);
void CollisionMulti_GetVerticalLaunch(COLLISION_MULTI_KIND kind, const COLLISION_MULTI_CANDIDATE* candidate,
                                      int32_t index, int32_t flag, float* speed, float* gravity);
// The root correction of the primary actor that brings his root motion to
// the contact in line with the velocity asked for: the floor correction,
// the current animation time and the contact time.
struct COLLISION_ROOT_CORRECTION {
    float x = 0.0f;
    float z = 0.0f;
    float y = 0.0f;
    float animation_time = 0.0f;
    float contact_time = 0.0f;
};
float CollisionMulti_GetRootCorrection(const COLLISION_MULTI_CANDIDATE* candidate, const KZVECTOR4& velocity,
                                       COLLISION_ROOT_CORRECTION* out);
// 1 for parallel vectors, falling 0.34 over 60 degrees, 0.66 beyond.
float CollisionMulti_GetDirectionFitness(const KZVECTOR4& a, const KZVECTOR4& b);

// Floor geometry.
int32_t Geom_AngleBetween(const KZVECTOR4& a, const KZVECTOR4& b);
KZVECTOR4 Geom_BuildLaneQuad(KZVECTOR4 corners[4], const KZVECTOR4& start, const KZVECTOR4& end, float start_half_width,
                             float end_half_width, float back_extension, float front_extension);
