// Steals of a pass: a defender who reads a pass steps into its path. The
// plan a catch-row search made for him waits in the plan cache until his
// steal state starts; the incoming ball's side picks the row; a hand or body
// contact deflects the ball; the hands' targets are kept within the arms'
// reach.
#pragma once

#include <cstdint>

#include "basketball/ai/ball_reach.h"

class AI_ACTOR;

constexpr int32_t STEAL_PASS_PLAN_KEY = 39;
// A cached plan older than this many world steps is not used.
constexpr int32_t STEAL_PLAN_MAX_AGE = 60;
constexpr int32_t STEAL_PLAN_SLOTS = 16;

// Stores a plan for the player slot under the key, stamped with the step.
void Mvs_StorePlan(int32_t slot, const ContactSearchResult& plan, int32_t key, int32_t step);
// Copies the slot's plan out and empties the slot when its key matches and
// it is at most 60 steps old; otherwise 0 and the slot is left.
int32_t Mvs_FetchPlan(ContactSearchResult* out, int32_t slot, int32_t key, int32_t step);
void Mvs_ClearPlanCache();

// The incoming ball's heading relative to the defender and its class:
// 0 head-on, 1 and 2 the sides, 3 and 4 from behind.
int32_t Mvs_GetIncomingBallAngle(uint32_t reference_heading, const KZVECTOR4& actor_position,
                                 const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, int32_t raw);
int32_t Mvs_ClassifyIncomingBall(uint32_t reference_heading, const KZVECTOR4& actor_position,
                                 const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, int32_t inner,
                                 int32_t outer);
int32_t Mvs_GetReachRowForClass(int32_t ball_class);
// The heading a steal aims for: the ball's own heading turned by the class.
uint32_t Mvs_GetStealTargetHeading(uint32_t ball_heading, int32_t ball_class);

// The deflection chance of a pass touched by a stealer and its roll: the
// ball is deflected only when the roll lies below the chance.
float Mvs_GetStealDeflectionChance(float steal_rating, float slider, bool user_side, int32_t difficulty);
bool Mvs_StealRollDeflects(float roll, float chance);
// A body contact counts within a ball's radius and a hundredth of an inch.
constexpr float STEAL_BODY_CONTACT_REACH = 11.92548f + 0.254f;
bool Mvs_IsBodyContactInReach(float horizontal_distance);
// The contact mask of a reach entry's hands (mirrored swaps them).
uint32_t Mvs_GetHandContactMask(uint64_t entry_flags, int32_t mirrored);

// Keeps a hand's reach target within the arm: on the sphere of the arm's
// reach around its root, and swung 30 degrees out when it points across at
// the other arm. Hand 17 is the left hand, 13 the right.
KZVECTOR4 BallClamp_HandTarget(const KZVECTOR4& target, const KZVECTOR4& arm_root, const KZVECTOR4& other_root,
                               float standing_height, int32_t hand_bone);
float BallClamp_GetArmReach(float standing_height);
