// What the stick history asks of the cameras and the input layer: the
// camera heading a user slot plays against and the slot's second stick.
#pragma once

#include <cstdint>

uint32_t Con_GetSlotCameraHeading(int32_t slot);
void Con_GetSecondStick(int32_t slot, uint32_t* direction, float* magnitude);
void Con_SetStickServicesForTesting(uint32_t camera_heading, uint32_t second_direction, float second_magnitude);
