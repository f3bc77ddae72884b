// Pad feedback: each of the ten user slots has four vibration channels (two
// body motors, two trigger motors). Moves and events post envelopes into the
// channels; once per world update the envelopes advance and their levels go
// to the pads. Also the pass-call timers, which keep a user's pass choice
// from offering the same receiver again too soon.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
struct CON_CONTROLLER;

constexpr int32_t CON_FEEDBACK_CHANNELS = 4;
constexpr int32_t CON_FEEDBACK_EFFECTS = 18;
constexpr uint32_t CON_FLAG_NO_FEEDBACK = 0x20000;

// One channel's envelope: nothing while time A is above time B, the level
// until time A falls to time C, then a ramp that ends at full output.
struct CON_FEEDBACK_REQUEST {
    int32_t priority;
    float timeA;
    float timeB;
    float timeC;
    float level;
};

void Con_SetFeedbackEnabled(int32_t enabled);
int32_t Con_IsFeedbackEnabled();
CON_FEEDBACK_REQUEST* Con_GetFeedbackRequest(int32_t slot, int32_t channel);
// What a channel sent to the pad at the last update (tests and the HUD).
float Con_GetFeedbackOutput(int32_t slot, int32_t channel);

void Con_PostFeedback(CON_CONTROLLER* controller, int32_t priority, float sustain, float duration, float fade,
                      float level, int32_t channel);
void Con_PlayFeedbackEffect(AI_QBL_ACTOR* actor, int32_t effect, float time, float scale01, float scale2, float scale3);
void Con_PlayFeedbackEffectForMove(AI_QBL_ACTOR* actor, int32_t effect, float time, float level);
void Con_PostMotorLevels(CON_CONTROLLER* controller, float time, float level0, float level1);
void Con_StopFeedback(int32_t slot);
void Con_ResetAllControllers();
// Advances a channel by dt and answers its output; an expired channel is cleared.
float Con_AdvanceFeedbackChannel(CON_FEEDBACK_REQUEST* request, float dt);
void Con_UpdateFeedback();

class CON_CALL_FOR_PASS : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("CON_CALL_FOR_PASS", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    AI_ACTOR* ballHandler = nullptr;
    float positionTimers[6] = {};
};

void CallForPass_Create();
void CallForPass_Destroy();
CON_CALL_FOR_PASS* CallForPass_Get();
void CallForPass_Update(float dt);
bool CallForPass_IsBlocked(const AI_ACTOR* handler, int32_t position);
