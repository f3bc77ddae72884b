// What the ambient animation choices ask of an actor's situation: the
// context an entry must match (context words, style bits, badges, mood
// bits), the space and ball-holding tests, the facing targets of the context
// bits, and the facial, look-at and emotion requests a chosen animation
// makes. The situation answers (story switches, featured actors, situation
// modes) are settable until their owners are built.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

struct AMBIENT_CONTEXT {
    uint64_t words[2] = {0, 0};
    uint32_t style_bits = 0;
    uint32_t badges = 0;
    uint32_t mood_bits = 1;
};

// The actor's context for a game value, multi flag and flag.
void Ambient_BuildContext(AI_ACTOR* actor, int32_t value, int32_t multi, int32_t flag, AMBIENT_CONTEXT* out);
// The context words as seen by a mirrored animation.
void Ambient_MirrorContextWords(const uint64_t in[2], uint64_t out[2]);
// Whether the entry's fit value finds room around the actor.
int32_t Ambient_PassesSpaceTest(AI_ACTOR* actor, int32_t fit_value, int32_t value);
// Whether the actor may play an ambient animation with what he holds.
int32_t Ambient_PassesBallTest(AI_ACTOR* actor);
// Blend time of an ambient animation's start, seconds.
float Ambient_GetContextBlendTime();
void Ambient_RefreshFacialState(AI_ACTOR* actor);
void Ambient_SetContextLookAt(AI_ACTOR* actor, int32_t value, const uint64_t words[2], int32_t situation_class);
void Ambient_RequestEmotion(AI_ACTOR* actor, int32_t level, float intensity);
// The actor's mood intensity and the crowd's level added to an emotion.
float Ambient_GetMoodIntensity(AI_ACTOR* actor);
float Ambient_GetCrowdLevel();
// Whether the animation is one of the strong-emotion animations.
int32_t Ambient_IsStrongEmotionAnimation(const void* animation);

// The story's two switches, a story behaviour on the actor's stack, an
// active situation mode of kinds 5, 6 or 12, the second featured actor and
// the seconds since the last stoppage mark.
int32_t Ambient_IsStorySwitchOn();
int32_t Ambient_IsStorySecondSwitchOn();
int32_t Ambient_HasStoryBehaviour(AI_ACTOR* actor);
int32_t Ambient_IsEndSituationModeActive();
AI_ACTOR* Ambient_GetSecondFeaturedActor();
float Ambient_GetTimeSinceStoppageMark();
// The point a facing bit (2, 4, 8, 16 or 64) looks at; 0 when it has none.
int32_t Ambient_GetFacingTargetPoint(AI_ACTOR* actor, uint32_t bit, KZVECTOR4* out);

// Test settings: the context every actor shows, the switches and marks.
struct AMBIENT_TEST_SETTINGS {
    AMBIENT_CONTEXT context;
    int32_t story_switch = 0;
    int32_t story_second_switch = 0;
    int32_t story_behaviour = 0;
    int32_t end_situation_mode = 0;
    AI_ACTOR* second_featured = nullptr;
    float time_since_stoppage = 100.0f;
    int32_t facing_bit = 0;
    KZVECTOR4 facing_point{0, 0, 0, 1};
};
AMBIENT_TEST_SETTINGS* Ambient_GetTestSettings();
void Ambient_ResetTestSettings();
