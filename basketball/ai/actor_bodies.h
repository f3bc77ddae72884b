// The bodies the people of a game are built on: every actor kind takes the
// skeleton description and the animation set of one of three bodies (adult
// male, adult female, child). Crowd members take both from the crowd system
// instead.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct ANIMATION_SKELETON;

enum AI_BODY : int32_t {
    AI_BODY_ADULT_MALE = 0,
    AI_BODY_ADULT_FEMALE = 1,
    AI_BODY_CHILD = 2,
    AI_BODY_COUNT = 3,
    // Crowd members: the crowd system's own body.
    AI_BODY_CROWD = -1,
};

struct AI_BODY_DESCRIPTION {
    // The animation set's resource name and its hash.
    const char* animation_set_name;
    string_crc animation_set;
    // The skeleton description's name and its hash.
    const char* skeleton_name;
    string_crc skeleton;
    // Heights relative to the adult male body.
    float height_scale;
};

// Null outside the three bodies.
const AI_BODY_DESCRIPTION* AI_GetBodyDescription(int32_t body);
// The body of an actor kind (1-14): officials, coaches, mascots, cameramen,
// ball boys, announcers and extras are adult men, cheerleaders and the
// sideline reporter adult women, mop boys children; AI_BODY_CROWD for crowd
// members; AI_BODY_ADULT_MALE for any other kind.
int32_t AI_GetBodyOfKind(int32_t kind);
// The body's skeleton: the players' skeleton, its bind offsets scaled by the
// body's height.
const ANIMATION_SKELETON* AI_GetBodySkeleton(int32_t body);
