// What the shooting moves ask of the pads, the lockstep session and the
// game flow, beside the frame's time step.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
struct MVS_SHOT_RECORD;

// The logical analog input of the shot stick and the shot button.
constexpr int32_t PAD_SHOT_STICK_INPUT = 5;
constexpr int32_t PAD_SHOT_BUTTON = 9;

// The magnitude (0..1) and 16-bit direction of a slot's logical input, and
// whether a logical button is held.
float Pad_ReadInput(int32_t slot, int32_t input);
uint32_t Pad_ReadDirection(int32_t slot, int32_t input);
bool Pad_IsInputHeld(int32_t slot, int32_t input);
// Seconds between a user's press and the frame that sees it.
float Lockstep_GetInputLatency(int32_t slot);
// The game's statistics and events hear of a shot attempt.
void GameFlow_NoteShotAttempt(MVS_SHOT_RECORD* record, AI_ACTOR* shooter);

// The player's shooting rating 0..1 for a shot from the distance.
float ShotSupport_GetRangeRating(AI_PLAYER* player, float distance);

// Lets tests play a user's pad: the input's magnitude and direction and the
// held button of one slot; latency of every slot.
void ShotPad_Set(int32_t slot, int32_t input, float magnitude, uint32_t direction, bool held);
void ShotPad_SetLatency(float seconds);
void ShotPad_Clear();
int32_t ShotPad_GetNotedAttempts();

// The game time of the current frame (1/30 s before the first update).
float Mvs_GetFrameStep();

class MVS_ACTOR_DATA;
// The actor's time-varying reaction noise at a game time, 0..1.
float MvsActorData_GetReactionNoise(const MVS_ACTOR_DATA* data, double game_time);

// A scripted scene's forced shot outcome: 1 make, -1 miss, 0 none.
int32_t ShotLaunch_GetForcedOutcome();
void ShotLaunch_SetForcedOutcome(int32_t outcome);
