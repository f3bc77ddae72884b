// Until the cameras and the second stick reach the AI: every slot plays
// against a settable camera heading (0, looking along +z) and its second
// stick rests unless a test pushes it.
#include "basketball/ai/con_stick_services.h"

namespace {
uint32_t g_con_camera_heading = 0;
uint32_t g_con_second_direction = 0;
float g_con_second_magnitude = 0.0f;
}  // namespace

uint32_t Con_GetSlotCameraHeading(int32_t) { return g_con_camera_heading; }
void Con_GetSecondStick(int32_t, uint32_t* direction, float* magnitude) {
    *direction = g_con_second_direction;
    *magnitude = g_con_second_magnitude;
}
void Con_SetStickServicesForTesting(uint32_t camera_heading, uint32_t second_direction, float second_magnitude) {
    g_con_camera_heading = camera_heading & 0xffffu;
    g_con_second_direction = second_direction & 0xffffu;
    g_con_second_magnitude = second_magnitude;
}
