// The least of the free-throw meter: a record that keeps what the shooter's
// states tell it and answers the reading a caller left in it. No overlay is
// drawn and no pad feedback is given yet.
#include "common/conversation/freethrow_meter.h"

namespace {

FREE_THROW_METER ft_meter_record{0, 0, -1, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0};

}  // namespace

FREE_THROW_METER* FreeThrowMeter_Get() { return &ft_meter_record; }

void FreeThrowMeter_Reset() { ft_meter_record = FREE_THROW_METER{0, 0, -1, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0}; }

void FreeThrowMeter_SetUp() {
    ft_meter_record.state = 0;
    ft_meter_record.phase = 0;
    ft_meter_record.timed_out = 0;
    ft_meter_record.released = 0;
    ++ft_meter_record.set_up_count;
}

void FreeThrowMeter_SetUserSlot(int32_t slot) { ft_meter_record.user_slot = slot; }
void FreeThrowMeter_SetTimedOut(int32_t flag) { ft_meter_record.timed_out = flag; }

void FreeThrowMeter_Warn(int32_t flag) {
    if (!flag || ft_meter_record.state != 0) return;
    ft_meter_record.state = 1;
    ++ft_meter_record.warn_count;
}

void FreeThrowMeter_SetDone() { ft_meter_record.state = 2; }

void FreeThrowMeter_Hide(int32_t shot_by_button) {
    ft_meter_record.shot_by_button = shot_by_button;
    ft_meter_record.phase = 2;
}

void FreeThrowMeter_Arm(int32_t on) { ft_meter_record.armed = on; }
void FreeThrowMeter_SetScoringSide(int32_t home_team_shoots) { ft_meter_record.scoring_side = home_team_shoots; }
void FreeThrowMeter_SetUpFromAnimation(const ANM_ANIMATION* shoot_animation) { (void)shoot_animation; }
void FreeThrowMeter_SetSpeed(float value) { ft_meter_record.speed = value; }
void FreeThrowMeter_PadFeedback(AI_QBL_ACTOR* shooter) { (void)shooter; }
void FreeThrow_UpdateDistraction(AI_QBL_ACTOR* shooter) { (void)shooter; }

float FreeThrowMeter_GetValue() { return ft_meter_record.value; }
int32_t FreeThrowMeter_IsPerfect() { return ft_meter_record.perfect; }
int32_t FreeThrowMeter_IsReleased() { return ft_meter_record.released; }
int32_t FreeThrowMeter_IsAutomatic() { return ft_meter_record.automatic; }
