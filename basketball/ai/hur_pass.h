// Pass-lead heuristics: where a pass should meet a running receiver and how
// fast he should run to get there. The lead velocity, the catch window
// between the earliest and the latest catch point a ball from the passer can
// reach, and the corrections that keep the window clear of the passer, in
// shooting range and out of the basket's zone, then refined by bisection
// over the ball speed the pass would need. Floor centimetres, cm/s, seconds,
// 16-bit angles.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PASS_RECORD;

// The fastest and slowest ball speeds the intercept window starts from.
constexpr float HUR_PASS_FAST_SPEED = 1950.72f;
constexpr float HUR_PASS_SLOW_SPEED = 199.9488f;

// Writes the receiver's lead velocity (y 0) and returns the lead speed.
float Hur_CalculateReceiverPassLeadVelocity(KZVECTOR4* out_velocity, AI_ACTOR* passer, AI_ACTOR* receiver,
                                            const PASS_RECORD* record, const KZVECTOR4& receiver_position,
                                            const KZVECTOR4& destination, bool basket_flag, bool full_speed);
float Hur_RaiseLeadSpeed(AI_ACTOR* passer, AI_ACTOR* receiver, float speed, const KZVECTOR4& direction, float factor,
                         float run_speed, bool directed);
// A turn beyond 45 degrees caps the speed at 152.4 and rescales the velocity.
void Hur_CapTurningLeadSpeed(int32_t turn, float* speed, KZVECTOR4* velocity);
void Hur_SolvePassInterceptWindow(KZVECTOR4* early, KZVECTOR4* late, const KZVECTOR4& passer_position,
                                  float fast_speed, float slow_speed, float release_delay,
                                  const KZVECTOR4& receiver_position, const KZVECTOR4& lead_velocity);
// The fast ball speeds of the last intercept search: the start and each
// change, in order (a test aid).
int32_t Hur_GetLastInterceptFastSpeeds(const float** speeds);
void Hur_KeepLeadWindowClearOfPasser(KZVECTOR4* early, KZVECTOR4* late, const KZVECTOR4& passer_position,
                                     const KZVECTOR4& receiver_position);
bool Hur_ClampLeadToShootingRange(KZVECTOR4* point, AI_ACTOR* receiver, const KZVECTOR4& basket, bool spacing);
void Hur_AdjustLeadWindowToShootingRange(KZVECTOR4* early, KZVECTOR4* late, AI_ACTOR* receiver,
                                         const KZVECTOR4& basket, bool spacing, bool ignore_frontcourt,
                                         bool direct_clamp);
void Hur_KeepLeadOutOfBasketZone(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver, const KZVECTOR4& point,
                                 const KZVECTOR4& basket, bool corner);
float Hur_GetReachTowardPoint(AI_ACTOR* actor, const KZVECTOR4& point);
bool Hur_CutLeadAtStandingOpponent(KZVECTOR4* out_end, AI_ACTOR* receiver, const KZVECTOR4& start,
                                   const KZVECTOR4& end);
float Hur_GetReceiverTurnTime(AI_ACTOR* receiver, const KZVECTOR4& point);
int32_t Hur_RefineLeadWindow(KZVECTOR4* early, KZVECTOR4* late, AI_ACTOR* receiver, float lead_speed,
                             float turn_time, AI_ACTOR* passer, const KZVECTOR4& release_point, float release_delay,
                             uint32_t pass_flags, uint32_t speed_flags, bool catch_point_adjusted);

// Floor helpers the pass code shares: the 16-bit heading of (x, z), the
// absolute signed difference of two headings, floor distance.
uint32_t Hur_Heading(float x, float z);
int32_t Hur_AngleDifference(uint32_t a, uint32_t b);
float Hur_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b);
// Floor point of the segment a-b nearest p (clamped to its ends).
KZVECTOR4 Hur_NearestOnSegment(const KZVECTOR4& a, const KZVECTOR4& b, const KZVECTOR4& p);
// The actor's team, and the team opposing it: the other of the game's two teams.
class AI_TEAM;
AI_TEAM* Hur_GetTeam(AI_ACTOR* actor);
AI_TEAM* Hur_GetOpposingTeam(AI_ACTOR* actor);
// The actor's floor speed (cm/s) and his facing.
float Hur_ActorSpeed(const AI_ACTOR* actor);
uint32_t Hur_ActorFacing(AI_ACTOR* actor);
