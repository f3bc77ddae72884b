// Starting a pick-up of a loose ball: whether the ball is close, the entry
// flags of the mirrored animations, the reach and turn limits of a
// candidate and the choice between candidates, the start itself and the
// dead-ball rule that sends the nearer of two players to the ball.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_BALL;
class AI_QBL_ACTOR;

// The distance within which a ball counts as close, by the heading
// difference between the actor and the ball: 97.536 cm straight ahead,
// 91.44 cm at 45 degrees, 60.96 cm at 90 degrees and beyond.
float Pickup_GetCloseDistance(int32_t heading_difference);
bool Mvs_IsPickUpClose(AI_ACTOR* actor, AI_BALL* ball);
// The entry flags of an animation's mirrored form (side bits swapped).
uint32_t Pickup_MirrorFlags(uint32_t flags);
// The reach test of a candidate: sideways and forward errors within
// max(30.48, distance) x reach factor, a turn of at most 45 degrees and a
// placement speed (a / time) of at most reach factor x 60.96 cm/s.
bool Pickup_PassesReach(float sideways_error, float forward_error, float distance, float turn_degrees,
                        float placement_distance, float time_to_pick_up, float reach_factor);
// Whether a candidate replaces the best so far: a non-sliding one beats a
// sliding best; otherwise the cheaper wins unless it slides over a
// non-sliding best.
bool Pickup_IsBetterCandidate(float best_cost, bool best_slides, float cost, bool slides);
// 1 when the pick-up started.
int32_t MVS_PickUpBall(AI_ACTOR* actor, AI_BALL* ball, int32_t forced, float rate_limit);
// A player goes after a free ball: refused when the ball's bit is not in
// his mask or, unless forced, when someone carries it or it flies above his
// reach; otherwise the pick-up start decides. 1 when it started.
int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* player, AI_BALL* ball, int32_t forced, float factor);
// The same for the game ball.
int32_t Mvs_StartLooseBallPickup(AI_QBL_ACTOR* player, int32_t forced, float factor);
// A dead ball in live play: the nearer team's candidate picks it up, else
// the other's.
void MVS_DeadBallPickUp();
