// Every court actor's collision record: the radius the actor-to-actor
// contact code keeps between bodies, its capped copy, which actor classes the
// actor collides with and whether it collides at all. The radius follows the
// body's width and the ball the actor carries, so everything that changes
// either refreshes it.
#pragma once

#include <cstdint>

#include "basketball/ai/ball_actor_contact.h"
#include "basketball/ai/collision_spheres.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr uint32_t COL_FLAG_COLLIDABLE = 1u << 0;
constexpr uint32_t COL_FLAG_CLASS_A = 1u << 8;
constexpr uint32_t COL_FLAG_CLASS_B = 1u << 9;

// A default body's radius, and the radius of an actor carrying the ball and
// of the smaller sideline people.
constexpr float COL_PLAYER_RADIUS = 30.48f;
constexpr float COL_BALL_CARRIER_RADIUS = 39.624f;
constexpr float COL_SIDELINE_RADIUS = 24.384f;
constexpr float COL_LARGE_MASCOT_RADIUS = 45.72f;

// Which actors (by collision index, bit i) an actor touched in one
// collision frame; bits 0..9 are the ten court players.
struct COL_CONTACT_SET {
    uint64_t words[2];
};
constexpr int32_t COL_CONTACT_FRAMES = 8;
constexpr int32_t COL_RING_LIMIT = 10;
constexpr int32_t COL_GRACE_FRAMES = 8;
// Four frames at 30 Hz.
constexpr float COL_GRACE_SECONDS = 0.13333334f;
// The push priority of a record whose class bit B is set.
constexpr uint16_t COL_CLASS_B_PRIORITY = 2002;

struct COL_ACTOR_DATA {
    float radius = 0.0f;
    float capped_radius = 0.0f;
    uint16_t group_mask = 0;
    uint32_t flags = 0;
    // The capsule kinds 0..10 that take part (all at set-up).
    uint32_t mask_word = 0x7ff;
    AI_QBL_ACTOR* next_in_chain = nullptr;
    // Push overrides, -1 when unset.
    float overrides[4] = {-1.0f, -1.0f, -1.0f, -1.0f};

    // The last eight collision frames, newest first, and the collision
    // pass's own bank beside them.
    COL_CONTACT_SET contacts[COL_CONTACT_FRAMES] = {};
    COL_CONTACT_SET pass_contacts[COL_CONTACT_FRAMES] = {};
    const COL_SPHERE_SET* sphere_template = nullptr;
    // The actor's own spheres placed in the world, their floor rectangle
    // {min x, min z, max x, max z} and the centres before the last placement.
    COL_SPHERE placed[COL_SPHERE_COUNT] = {};
    COL_SPHERE_SET placed_set{COL_SPHERE_COUNT, placed};
    float bounds[4] = {};
    KZVECTOR4 centre_snapshot[COL_SPHERE_COUNT] = {};
    uint16_t push_priorities[3] = {};
    // The next actor of the ring of actors that must not push each other
    // apart (one paired animation); null outside a ring.
    AI_QBL_ACTOR* ring_next = nullptr;
    int32_t grace_frames = 0;
    float grace_end_time = 0.0f;
    uint32_t grace_value = 0;
    float suppress_end_time = 0.0f;
    COL_PART_REACTION reactions[COL_REACTION_PART_COUNT] = {};
    // How the ball may touch this body inside a physics step.
    AI_BALL_CONTACT_RECORD ball_contact;

    COL_ACTOR_DATA() { Col_InitPartReactions(this); }
    COL_ACTOR_DATA(const COL_ACTOR_DATA&) = delete;
    COL_ACTOR_DATA& operator=(const COL_ACTOR_DATA&) = delete;
};

// The seven body proportions of an actor: index 2 the width scale, 5 the
// height factor, 6 the build factor.
constexpr int32_t COL_BODY_WIDTH = 2;
constexpr int32_t COL_BODY_HEIGHT = 5;
constexpr int32_t COL_BODY_BUILD = 6;

float Col_GetActorRadius(AI_QBL_ACTOR* actor);
// Stores the radius and its copy capped at a default body's radius times the
// width scale; nothing for an actor without a record.
void Col_RefreshActorRadius(AI_QBL_ACTOR* actor);
// Gives the actor its record (group mask and class bits by kind); the old
// one, if any, is replaced.
void Col_CreateActorCollisionData(AI_QBL_ACTOR* actor);
// Frees the records of every actor of the four actor lists.
void Col_DestroyActorCollisionData();
// How much of a push between two court players goes through: 1 unless both
// are court players; towards `a` (0.1-1) as they drive their sticks into
// each other. The flag lets the actors' override factors decide `a`.
float Col_GetPushFactor(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other, bool use_overrides);
// The summed mass of the contact chain from the actor (at most ten actors).
float Col_GetChainMass(AI_QBL_ACTOR* actor);

// The one collision lock: the collision pass keeps the locking actor where it
// is until the end time (game-clock seconds).
struct COL_COLLISION_LOCK {
    KZVECTOR4 position{};
    AI_QBL_ACTOR* actor = nullptr;
    AI_QBL_ACTOR* second_actor = nullptr;
    float end_time = 0.0f;
    uint32_t words[3] = {};
};
void Col_SetCollisionLock(AI_QBL_ACTOR* actor, const KZVECTOR4& position, float seconds, uint32_t word1,
                          uint32_t word2, uint32_t word3);
COL_COLLISION_LOCK* Col_GetCollisionLock();

// The group mask back to its kind's.
void Col_ResetGroupMask(AI_QBL_ACTOR* actor);

// The collision ring. Linking refuses (changing nothing) more than ten
// actors, an actor already in a ring or one listed twice; one actor makes a
// ring of himself. Unlinking clears every link from the record on and
// answers the steps it moved on (at most eleven).
void Col_LinkGroup(AI_QBL_ACTOR* const* actors, int32_t count);
int32_t Col_UnlinkGroup(COL_ACTOR_DATA* record);
bool Col_IsInGroup(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other);

// Grace: eight collision frames and four 30 Hz frames of game clock.
void Col_StartGrace(COL_ACTOR_DATA* record, uint32_t value);
void Col_SetSuppressEndTime(COL_ACTOR_DATA* record, float seconds);

// Pushes a collision frame's contact set in as the newest of the eight.
void Col_RecordContactFrame(COL_ACTOR_DATA* record, const COL_CONTACT_SET& contacts);
// Whether at least n of the eight recorded frames touched an actor of the mask.
bool Col_CountContactFrames(const AI_QBL_ACTOR* actor, const COL_CONTACT_SET& mask, int32_t n);
bool Col_CountContactFramesWithPlayers(const AI_QBL_ACTOR* actor, int32_t n);
// Clears both contact banks.
void Col_ClearContactHistory(COL_ACTOR_DATA* record);

// 2002 with class bit B, else the largest of the three push priorities.
uint16_t Col_GetEffectivePushPriority(const COL_ACTOR_DATA* record);
// 1 when this record pushes harder, -1 when the other does; on a tie the
// record with class bit A yields (0 when both or neither have it).
int32_t Col_ComparePriority(const COL_ACTOR_DATA* record, const COL_ACTOR_DATA* other);

// The long-axis band of the two sideline marker groups, widened by 60.96 cm
// on each side (from 0 and 0 when there are none); the second group is the
// first again when both sides are one team.
struct COL_SIDELINE_BAND {
    float minimum;
    float maximum;
};
COL_SIDELINE_BAND Col_ComputeSidelineBand(const KZVECTOR4* first, int32_t first_count, const KZVECTOR4* second,
                                          int32_t second_count);
// The band of the running game, computed by the world's collision start.
const COL_SIDELINE_BAND* Col_GetSidelineBand();
void Col_InitSidelineBand();

// Proportions back to 1.0, then the height and build factors; the radius follows.
void AI_SetActorBodyScale(AI_QBL_ACTOR* actor, float height, float build);
