// Props of story scenes (a phone, a contract, a ball tossed between actors):
// each scene actor keeps records of the generic props it handles, and the
// actors' animation tokens declare who may hold a prop, when it is grabbed
// and when it is let go. A held prop follows its holder; a released prop
// waits for its catcher.
#pragma once

#include <cstdint>

#include "basketball/ai/physics_body.h"

class AI_ACTOR;
class AI_GENERIC_PROP;

constexpr int32_t STORY_MAX_ACTORS = 100;
constexpr int32_t STORY_MAX_HOLDERS = 4;
constexpr int32_t STORY_PROP_KIND_BALL = 38;
// Animation tokens of the props.
constexpr int32_t STORY_TOKEN_HOLDERS = 131;
constexpr int32_t STORY_TOKEN_GRAB = 144;
constexpr int32_t STORY_TOKEN_CATCH_A = 145;
constexpr int32_t STORY_TOKEN_CATCH_B = 146;
constexpr int32_t STORY_TOKEN_RELEASE = 148;
// A thrown prop needs at least this long in the air.
constexpr float STORY_MIN_THROW_TIME = 0.1f;
// A held prop's keyframe counts for this long after its time.
constexpr float STORY_KEYFRAME_LIFETIME = 0.2f;

struct STORY_PROP_KEYFRAME {
    KZVECTOR4 joint17{0, 0, 0, 1};
    KZVECTOR4 joint13{0, 0, 0, 1};
    KZVECTOR4 position{0, 0, 0, 1};
    KZQUAT orientation{0, 0, 0, 1};
    float time = 0.0f;
    int32_t holder = -1;
    STORY_PROP_KEYFRAME* next = nullptr;
};

struct STORY_PROP {
    AI_GENERIC_PROP* generic_prop = nullptr;
    PHYSICS_BODY body;
    int32_t prop_id = 0;
    STORY_PROP_KEYFRAME* keyframes = nullptr;
    int32_t held = 0;
    STORY_PROP* next = nullptr;
    int32_t holder_count = 0;
    int32_t holder_actors[STORY_MAX_HOLDERS] = {-1, -1, -1, -1};
    int32_t holder_prop_ids[STORY_MAX_HOLDERS] = {0, 0, 0, 0};
    int32_t current_holder = -1;
    int32_t catcher = -1;
    float last_event_time = -1.0f;
};

// Adds an actor (answers its index); an actor added again loses its props
// and keeps its index; the 101st is refused with a report (-1).
int32_t PHY_StorySceneAddActor(AI_ACTOR* actor);
// The actor's index, or -1 with a report.
int32_t Phy_StorySceneGetActorIndex(AI_ACTOR* actor);
int32_t PHY_StorySceneGetActorCount();
AI_ACTOR* PHY_StorySceneGetActor(int32_t index);
int32_t PHY_StorySceneGetPropCount(int32_t actor_index);
// The actor's record of the prop id, or null.
STORY_PROP* PHY_StorySceneFindProp(int32_t actor_index, int32_t prop_id);
// Makes the actor's record of the prop id (or keeps the one it has).
STORY_PROP* PHY_StorySceneCreateProp(AI_ACTOR* actor, AI_GENERIC_PROP* generic_prop, int32_t prop_id);
// Inserts a keyframe after every earlier one; the record owns it.
void PHY_StorySceneAddKeyframe(STORY_PROP* prop, const STORY_PROP_KEYFRAME& keyframe);
// A holder declaration (token 131 payload: four actor slot, prop id pairs,
// a negative slot marking an empty pair): every named record of that actor
// learns the holders. Pairs naming no scene actor are skipped with a report.
void PHY_StorySceneDeclareHolders(const int32_t payload[2 * STORY_MAX_HOLDERS]);
// A grab at the actor's animation time; only a time later than the last
// grab counts.
void PHY_StorySceneTakeProp(AI_ACTOR* actor, int32_t prop_id);
void PHY_StorySceneTakePropNow(AI_ACTOR* actor, int32_t prop_id);
// Lets the prop go at time t (the actor's animation time when negative);
// answers the time until the next holder's catch when the prop is not
// thrown, else 0.
float PHY_StorySceneReleaseProp(AI_ACTOR* actor, int32_t prop_id, float t);
// Drops the first keyframe of a prop that does not keep them (all but the
// balls and the few kinds that stay put) once the actor's animation is more
// than 0.2 s past it.
void PHY_StorySceneExpireKeyframe(STORY_PROP* prop, int32_t actor_index);
void PHY_StorySceneReleaseAllProps();
// Launches a ball-kind prop so that it reaches the catcher's attachment slot
// (his animation sampled at the catch time) after the flight time.
void PHY_StorySceneThrowProp(STORY_PROP* prop, int32_t catcher, int32_t catcher_prop_id, float catch_time,
                             float flight_time);
// A held prop follows its holder's attachment slot when the slot carries
// the prop's kind; otherwise the prop has no current holder.
void PHY_StoryScenePlaceHeldProp(STORY_PROP* prop, int32_t actor_index);
void PHY_StorySceneCheckPropHolder(STORY_PROP* prop, int32_t actor_index);
// The frame's placement of the scene's props (kinds 10 and up); answers the
// actor count.
int32_t PHY_StorySceneUpdateProps();
// Every held prop at its last keyframe at or before the time (the first one
// before it); no blending.
void PHY_StoryScenePlayKeyframes(float time);
// The grab and release tokens whose time has come, per scene actor.
void PHY_StorySceneProcessTokens();
// The prop's body position or orientation; (0, 0, 0, 1) without the prop.
KZVECTOR4 PHY_StorySceneGetPropPosition(int32_t prop_id, int32_t actor_index);
KZQUAT PHY_StorySceneGetPropOrientation(int32_t prop_id, int32_t actor_index);
// The generic prop, only for its current holder or its catcher.
AI_GENERIC_PROP* PHY_StorySceneGetPropObject(int32_t prop_id, int32_t actor_index);
KZVECTOR4 PHY_StorySceneGetLastPropPosition();
// Forgets actors and props without freeing them (the owners free them).
void PHY_StorySceneReset();
void PHY_StorySceneFreeAll();
