// The least of an actor's ambient context: every actor shows the test
// settings' context, every space test passes, a held ball blocks the ambient
// animations, and the facial, look-at and emotion requests are recorded.
#include "basketball/ai/ambient_context.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "common/ai/ai_calltrace.h"

namespace {

AMBIENT_TEST_SETTINGS ambient_settings{};

}  // namespace

AMBIENT_TEST_SETTINGS* Ambient_GetTestSettings() { return &ambient_settings; }
void Ambient_ResetTestSettings() { ambient_settings = AMBIENT_TEST_SETTINGS{}; }

void Ambient_BuildContext(AI_ACTOR* actor, int32_t value, int32_t multi, int32_t flag, AMBIENT_CONTEXT* out) {
    (void)actor, (void)value, (void)multi, (void)flag;
    *out = ambient_settings.context;
}

void Ambient_MirrorContextWords(const uint64_t in[2], uint64_t out[2]) {
    out[0] = in[0];
    out[1] = in[1];
}

int32_t Ambient_PassesSpaceTest(AI_ACTOR* actor, int32_t fit_value, int32_t value) {
    (void)actor, (void)fit_value, (void)value;
    return 1;
}

int32_t Ambient_PassesBallTest(AI_ACTOR* actor) {
    AI_BALL* ball = AI_GetActorBall(actor);
    return ball && ball->state == AIBALL_STATE_HELD ? 0 : 1;
}

float Ambient_GetContextBlendTime() { return 0.2f; }

void Ambient_RefreshFacialState(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("Ambient_RefreshFacialState");
}

void Ambient_SetContextLookAt(AI_ACTOR* actor, int32_t value, const uint64_t words[2], int32_t situation_class) {
    (void)actor, (void)words;
    AiTrace_Record("Ambient_SetContextLookAt", static_cast<float>(value), static_cast<float>(situation_class));
}

void Ambient_RequestEmotion(AI_ACTOR* actor, int32_t level, float intensity) {
    (void)actor;
    AiTrace_Record("Ambient_RequestEmotion", static_cast<float>(level), intensity);
}

float Ambient_GetMoodIntensity(AI_ACTOR* actor) {
    (void)actor;
    return 0.0f;
}

float Ambient_GetCrowdLevel() { return 0.0f; }

int32_t Ambient_IsStrongEmotionAnimation(const void* animation) {
    (void)animation;
    return 0;
}

int32_t Ambient_IsStorySwitchOn() { return ambient_settings.story_switch; }
int32_t Ambient_IsStorySecondSwitchOn() { return ambient_settings.story_second_switch; }
int32_t Ambient_HasStoryBehaviour(AI_ACTOR* actor) {
    (void)actor;
    return ambient_settings.story_behaviour;
}
int32_t Ambient_IsEndSituationModeActive() { return ambient_settings.end_situation_mode; }
AI_ACTOR* Ambient_GetSecondFeaturedActor() { return ambient_settings.second_featured; }
float Ambient_GetTimeSinceStoppageMark() { return ambient_settings.time_since_stoppage; }

int32_t Ambient_GetFacingTargetPoint(AI_ACTOR* actor, uint32_t bit, KZVECTOR4* out) {
    (void)actor;
    if (ambient_settings.facing_bit == 0 || static_cast<uint32_t>(ambient_settings.facing_bit) != bit) return 0;
    *out = ambient_settings.facing_point;
    return 1;
}

int32_t Mvs_IsInFlaggedMotionNode(AI_ACTOR* actor) {
    (void)actor;
    return 0;
}

int32_t Mvs_IsLocomotionBusy(AI_ACTOR* actor) {
    (void)actor;
    return 0;
}
