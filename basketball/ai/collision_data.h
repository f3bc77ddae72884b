// Every court actor's collision record: the radius the actor-to-actor
// contact code keeps between bodies, its capped copy, which actor classes the
// actor collides with and whether it collides at all. The radius follows the
// body's width and the ball the actor carries, so everything that changes
// either refreshes it.
#pragma once

#include <cstdint>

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
// Proportions back to 1.0, then the height and build factors; the radius follows.
void AI_SetActorBodyScale(AI_QBL_ACTOR* actor, float height, float build);
