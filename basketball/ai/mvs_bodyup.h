// Body-ups: a ball handler and the defender who meets him play a matched
// pair of animations. This holds who may body up whom, the outcome roll
// and the pause before the next body-up.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state_catalogue.h"

class MVS_BODYUP_OFFENSE_STATE : public MVS_BALL_HANDLER_STATE {
    MVS_STATE_IDENTITY(MVS_BODYUP_OFFENSE_STATE, MVS_BALL_HANDLER_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Bodyup Offense"); }
    int32_t GetStateType() const override { return 3; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_BODYUP_OFFENSE_STATE>(actor); }
    // Neither player bodies up again for half a second.
    void End() override;
    int32_t outcome = 0;
    int32_t bodyup_type = 0;
};

class MVS_BODYUP_DEFENSE_STATE : public MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_BODYUP_DEFENSE_STATE, MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Bodyup Defense"); }
    int32_t GetStateType() const override { return 4; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_BODYUP_DEFENSE_STATE>(actor); }
    void End() override;
};

// Seconds after a body-up before either player bodies up again.
constexpr float BODYUP_COOLDOWN = 0.5f;

// The defender a body-up of the type meets: the cheapest opponent within
// 152.4 cm by distance and bearing off the reference heading; null for none.
AI_ACTOR* BodyUp_FindDefender(AI_ACTOR* ball_handler, int32_t type);
// No body-up near the centre line: from -30.48 to 76.2 cm along the ball
// handler's attack direction.
bool BodyUp_IsInCentreBand(AI_ACTOR* ball_handler);
// Whether the actor's body-up pause has run out.
bool BodyUp_IsCooledDown(AI_ACTOR* actor);
// The checks both players must pass before a body-up can start (the
// shootout, the pause of both, locks, the type's motion needs).
int32_t BodyUp_CanStart(AI_ACTOR* ball_handler, AI_ACTOR* defender, int32_t type);
// 1 when a body-up started.
int32_t BodyUp_TryStart(AI_ACTOR* ball_handler, int32_t type);
// The outcome 0, 1 or 2 from the chances a and b, with the draws given.
int32_t BodyUp_RollOutcomeWith(float a, float b, float u, float v);
int32_t BodyUp_RollOutcome(float a, float b);
