// Two actors bumping into each other: who reacts, the context key and the
// situation descriptor that select the reaction in the collision models
// (a motion resource of its own in "motion.iff"), and the start of the
// reacting actor's collision state.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct COL_REACTION_PLAN;
struct MVS_MOTION_MODEL_ENTRY;

// The collision models' name in the motion resources.
constexpr uint32_t COL_MODELS_NAME = 0x3e7eb781u;
// The key every collision model may relax, and the per-kind exclusions.
constexpr uint64_t COL_MODEL_RELAXABLE = 0x9c00u;
constexpr uint64_t COL_PLAYER_KIND_MASK = 0x7f200u;
constexpr uint64_t COL_OTHER_KIND_MASK = 0x200u;
constexpr uint64_t COL_PICK_KEY = 0x1166u;

// Impact classes of the situation descriptor.
constexpr uint64_t COL_IMPACT_LIGHT = 0x100u;
constexpr uint64_t COL_IMPACT_SOFT = 0x200u;
constexpr uint64_t COL_IMPACT_MEDIUM = 0x400u;
constexpr uint64_t COL_IMPACT_HARD = 0x800u;

// Mode 0: either may react; 1: a reacts with the pick key; 2 and more: a
// reacts unless his motion data allows the full choice. True when a
// collision state was started.
bool Mvs_TryStartCollision(AI_ACTOR* a, AI_ACTOR* b, int mode);
// The actor who stays (the other reacts), or null. The tie flag is set
// once the ordinary rules could not tell the two apart.
AI_ACTOR* Mvs_ChooseCollisionWinner(AI_ACTOR* a, AI_ACTOR* b, float mass_ratio, int32_t* reset_value,
                                    int32_t* tie, int32_t* second_reset_value);
bool Mvs_FindCollisionReaction(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, const KZVECTOR4& reactor_velocity,
                               const KZVECTOR4& other_velocity, bool closing, int32_t mode, COL_REACTION_PLAN* plan);
bool Col_CanBeDisplaced(AI_ACTOR* actor, AI_ACTOR* other);
// The default contact handler of two actors; answers 0.
int32_t Col_OnActorsCollide(AI_ACTOR* a, AI_ACTOR* b);
// Finds the collision models among the loaded motion resources and
// resolves their reactions' animations; false when none is loaded.
bool Col_LoadCollisionModels();
// Uses an already relocated model resource (tests).
bool Col_UseCollisionModels(const void* header);
void Col_ReleaseCollisionModels();

uint64_t Col_GetContextKey(AI_ACTOR* reactor, AI_ACTOR* other, int32_t mode);
uint64_t Col_BuildDescriptor(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, int32_t heading_to_other,
                             int32_t heading_to_reactor, const KZVECTOR4& reactor_velocity,
                             const KZVECTOR4& other_velocity, bool closing, int32_t mode, uint64_t* reset_mask);
uint64_t Col_GetImpactClass(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, const KZVECTOR4& reactor_velocity,
                            const KZVECTOR4& other_velocity, bool forced, bool with_other);
bool Col_IsMainCloser(AI_ACTOR* x, AI_ACTOR* y, const KZVECTOR4& vx, const KZVECTOR4& vy);
float Col_GetClosingSpeed(AI_ACTOR* x, AI_ACTOR* y, const KZVECTOR4& velocity);
bool Col_IsCharging(AI_ACTOR* x, AI_ACTOR* holder, bool forced);
