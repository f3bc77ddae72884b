// The locomotion update: each frame the current locomotion mode decides on
// a target selection (mode, model, node, candidate), the switch is held
// back until the request has disagreed with the current motion for the
// minimum time of the table, then the old mode is left and the new one
// entered, which plays the target's animation.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class MVS_MOTION_MODE;
struct ANM_ANIMATION;
struct MVS_MOTION_RECORD;
struct MVS_MOTION_SELECTION;

// Decision flag bits.
constexpr uint32_t MVS_DECIDE_RESTART = 0x1u;
constexpr uint32_t MVS_DECIDE_NO_CHANGE = 0x2u;
constexpr uint32_t MVS_DECIDE_ANIM_OVER = 0x8u;
constexpr uint32_t MVS_DECIDE_CHANGE_BITS = 0xf0u;
constexpr uint32_t MVS_DECIDE_LOCKED = 0x100u;
constexpr uint32_t MVS_DECIDE_STATE = 0x4000u;

MVS_MOTION_MODE* Mvs_Motion_GetMode(int32_t mode);
// Seconds the request must disagree with the current motion before a
// switch from one mode to the other.
float Mvs_Motion_MinimumTime(int32_t from, int32_t to);
// 16-bit signed difference a - b.
inline int32_t Mvs_AngleDiff(int32_t a, int32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

// Holds a decision back while the request has not disagreed with the
// current motion for the minimum time toward the target's mode: its change
// bits go and the target is marked held back.
uint32_t Mvs_Motion_HoldBack(MVS_MOTION_RECORD* record, uint32_t decision);
// The modes a switch from `from` toward `target` asks (bit = mode).
uint32_t Mvs_Motion_ModesAskedFor(int32_t from, int32_t target);
uint32_t Mvs_Motion_CompareSelections(const MVS_MOTION_SELECTION* a, const MVS_MOTION_SELECTION* b);
bool Mvs_Motion_IsContinuous(AI_ACTOR* actor, int32_t index);
bool Mvs_Motion_NeedsRestart(AI_ACTOR* actor, MVS_MOTION_RECORD* record, uint32_t flags);
bool Mvs_Motion_IsRequestHonoured(AI_ACTOR* actor);
uint32_t Mvs_Motion_Evaluate(AI_ACTOR* actor, uint32_t flags);
bool Mvs_Motion_ExitMode(AI_ACTOR* actor, uint32_t flags);
int32_t Mvs_Motion_SwitchMode(AI_ACTOR* actor, uint32_t* flags);
uint32_t Mvs_Motion_UpdateState(AI_ACTOR* actor, uint32_t flags);
void Mvs_Motion_AnimOver(AI_ACTOR* actor, const ANM_ANIMATION* animation, uint32_t flags);
void Mvs_Motion_FixStateNodeMode(AI_ACTOR* actor, MVS_MOTION_SELECTION* selection);
// Starts or resumes locomotion (flags 1 a normal start, 0x200 fresh).
void Mvs_Motion_Start(AI_ACTOR* actor, uint32_t flags);
// Fills the input triples from the motion request or the destination.
void Mvs_Motion_PrepareDecision(AI_ACTOR* actor);

// Throttle carried into a start: up by 0.2 (0.401..1) after a gait token or
// from 0.2 on; at most 0.2 while the hold timer runs.
float Mvs_Motion_CarryThrottle(float throttle, float hold_timer, bool gait_token);
// The playback rate of a speed code given the seconds per centimetre of
// the node's root motion (codes -2, -3 and other negatives are speeds).
float Mvs_Motion_RateFromSpeedCode(float code, float seconds_per_cm);
float Mvs_Motion_GetNodeEndTime(const MVS_MOTION_SELECTION* selection);
float Mvs_Motion_GetNodePlaybackRate(AI_ACTOR* actor, const MVS_MOTION_SELECTION* selection, int32_t flag,
                                     KZVECTOR4* out_velocity);
float Mvs_Motion_GetFacingAlignment(AI_ACTOR* actor, const KZVECTOR4& direction);
// A requested blend, capped at 0.3 s in game states 8, 12, 17, 18 and at
// the animation's length less 0.2 s; 0 and -1 pass.
float Mvs_Motion_CapBlendTime(float blend, float duration, int32_t game_state);
// Caps a destination correction at 152.4 cm per second of frame time; a
// correction that is not finite is dropped.
KZVECTOR4 Mvs_Motion_CapCorrection(const KZVECTOR4& correction, float dt);
// Turn class of an angle: 256..2048 by the thresholds passed, plus 64 for
// a positive angle, 128 for a negative one; 0 when none is passed.
int32_t Mvs_Motion_GetTurnClass(int32_t angle, const int32_t thresholds[4]);
// The classes a shift query asks for: 0x80000 toward a forward run, else
// by how the facing change w sits in its quarter turn (0x40000 none, 0x40200
// a small turn, 0x40800 a larger one, plus the side 64 or 128).
uint32_t Mvs_Motion_GetShiftClass(int32_t w, int32_t requested_mode, int32_t facing_change);
// Allowed target modes (bit = mode) of the current mode for the gait.
uint32_t Mvs_Motion_GetAllowedModes(AI_ACTOR* actor, uint32_t flags, uint32_t gait);
uint32_t Mvs_Motion_GetGaitRequest(AI_ACTOR* actor);
