#include "common/conversation/freethrow_meter.h"

int32_t FreeThrowMeter_Grade(float meter_value) {
    if (meter_value == 0.0f) return 3;
    if (meter_value < -0.25f) return 1;
    if (meter_value < 0.0f) return 2;
    return meter_value < 0.25f ? 4 : 5;
}
