// The free-throw meter as the shooter's states see it: they set it up for
// each attempt, feed it the user slot, the speed and the countdown's
// warnings, and read back the meter value (0 is a perfect release), the
// perfect and released flags and whether the meter runs by itself.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
struct ANM_ANIMATION;

// What the meter knows of the attempt under way.
struct FREE_THROW_METER {
    int32_t state;           // 0 idle, 1 warning given, 2 done
    int32_t phase;           // 2 once hidden
    int32_t user_slot;       // -1 for the computer
    int32_t timed_out;
    int32_t shot_by_button;
    int32_t armed;
    int32_t set_up_count;
    int32_t warn_count;
    int32_t scoring_side;    // 1 when the home team shoots
    float speed;
    float animation_length;
    float release_token_time;
    // The reading of the last release.
    float value;
    int32_t perfect;
    int32_t released;
    int32_t automatic;
};

// The grade of a meter value: exactly 0 is 3; below -0.25 is 1; from -0.25
// up to 0 is 2; above 0 and below 0.25 is 4; from 0.25 on is 5.
int32_t FreeThrowMeter_Grade(float meter_value);

// Back to the defaults: idle, no user slot, no reading.
void FreeThrowMeter_Reset();
void FreeThrowMeter_SetUp();
void FreeThrowMeter_SetUserSlot(int32_t slot);
void FreeThrowMeter_SetTimedOut(int32_t flag);
void FreeThrowMeter_Warn(int32_t flag);
void FreeThrowMeter_SetDone();
void FreeThrowMeter_Hide(int32_t shot_by_button);
void FreeThrowMeter_Arm(int32_t on);
void FreeThrowMeter_SetScoringSide(int32_t home_team_shoots);
void FreeThrowMeter_SetUpFromAnimation(const ANM_ANIMATION* shoot_animation);
void FreeThrowMeter_SetSpeed(float value);
void FreeThrowMeter_PadFeedback(AI_QBL_ACTOR* shooter);
// The opponents' attempt to put the shooter off.
void FreeThrow_UpdateDistraction(AI_QBL_ACTOR* shooter);

float FreeThrowMeter_GetValue();
int32_t FreeThrowMeter_IsPerfect();
int32_t FreeThrowMeter_IsReleased();
int32_t FreeThrowMeter_IsAutomatic();

// The whole record, for the meter's drawing and for tests, which set the
// reading a user's release would leave.
FREE_THROW_METER* FreeThrowMeter_Get();
