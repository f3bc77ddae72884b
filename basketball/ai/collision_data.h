// Every court actor's collision record: the radius the actor-to-actor
// contact code keeps between bodies, its capped copy, which actor classes the
// actor collides with and whether it collides at all. The radius follows the
// body's width and the ball the actor carries, so everything that changes
// either refreshes it.
#pragma once

#include <cstdint>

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

struct COL_ACTOR_DATA {
    float radius = 0.0f;
    float capped_radius = 0.0f;
    uint16_t group_mask = 0;
    uint32_t flags = 0;
    uint32_t mask_word = 0x7ff;
    AI_QBL_ACTOR* next_in_chain = nullptr;
    // Push overrides, -1 when unset.
    float overrides[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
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

// Proportions back to 1.0, then the height and build factors; the radius follows.
void AI_SetActorBodyScale(AI_QBL_ACTOR* actor, float height, float build);
