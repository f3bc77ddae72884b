// How the ball handler's stick is shaped before the dribble graph reads it:
// defenders in front cap how hard he may push, a defender on the basket
// line bends a user's drive around him, and the cap is held for an eighth
// of a second so the dribble does not flicker between speeds. Also the
// handler's profile flags and rating-paced playback rate.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// The stick level and release timer the shaping keeps between frames.
struct MVS_STICK_SHAPER {
    float releaseTimer = 0.0f;
    int32_t stickLevel = 6;
};

// The stick magnitude below which a drive slows down: 0.625 for a computer
// actor; for a user 0.75 below motion level 2, 0.8 at 2-3, 0.7 above.
float Mvs_GetSlowDownLimit(bool user_controlled, int32_t motion_level);
// One opponent's cap on the stick: nothing (1) while the stick points well
// away from him or he is far, down to 0 when pushed straight into him.
float Mvs_GetDefenderStickCap(int32_t angle_off_stick, float distance);
// Holds or releases the cap for the frame and updates the stick level;
// answers the stick magnitude after the cap.
float Mvs_ApplyStickCap(MVS_STICK_SHAPER* shaper, float cap, float slow_down_limit, float magnitude);
// A user's drive into a defender on the basket line is pushed to the edge
// of the cone around him (half-width 9102 at 152.4 cm or closer, none at
// 304.8 cm); the direction unchanged outside it.
uint32_t Mvs_PushStickOutOfDefenderCone(uint32_t stick_direction, uint32_t defender_heading, float defender_distance);

// Body class from height (cm) and weight: 2 big (205.64 cm and 221), 1 tall
// (195.48 cm), 0 otherwise.
int32_t Mvs_GetBodyClass(float height, float weight);
// The profile flags of a ball handler: the speed tier's flags, body class,
// ball-handling band (rating 12 as 0..100) and the situation rule.
uint32_t Mvs_GetBallHandlerProfileFlags(uint32_t tier_flags, bool is_player, int32_t body_class, float rating12,
                                        bool situation_rule);
// Playback rate of a mode paced by ball handling: 0.95 at rating 0, 1.0 at
// 0.5, 1.05 at 0.99.
float Mvs_GetBallHandlingRate(float rating12);

// The frame's shaping of the ball handler's stick in live play: the attack
// case bends a user's drive around the defender on the basket line; other
// frames cap the magnitude by the defenders in front. dt advances the
// release timer.
void Mvs_ShapeBallHandlerStick(AI_QBL_ACTOR* actor, MVS_STICK_SHAPER* shaper, int32_t mode, uint32_t mode_flags,
                               float dt, float* magnitude, uint32_t* direction);

// The playback rate a dribble slot wants: a paced slot (mode flags 0x1c00)
// follows the handler's speed against the clip's, within 0.75..1 of his rate
// scale; a ball-handling slot (0x4000) a player's handling curve; else 1.
float Mvs_GetBallHandlerSlotRate(uint32_t mode_flags, float speed_ratio, float rate_scale, bool is_player,
                                 float rating12);
// A paced dribble eases its rate toward the target by 0.25 a second.
float Mvs_StepDribbleRate(float rate, float target, float dt);

// Defender pressure on the handler: 2 when his path to the basket is
// blocked, 1 near the basket, else 0.
int32_t Mvs_ClassifyDefenderPressure(bool path_blocked, bool near_basket);
// The input record's flag words: the stick-busy bit, a running rotation
// gesture, the pressure class and whether he is 40 ft or more out.
struct MVS_BALL_HANDLER_INPUT_FLAGS {
    uint32_t first;
    uint32_t second;
};
MVS_BALL_HANDLER_INPUT_FLAGS Mvs_GetBallHandlerInputFlags(uint64_t motion_flags, bool rotation_gesture, int32_t pressure,
                                                         float distance_to_basket);
