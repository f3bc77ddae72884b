#include "basketball/ai/con_controller.h"

int32_t Con_DefaultInputCallback(CON_CONTROLLER* controller) {
    controller->input.request = 0;
    controller->input.requestArgument = 0;
    return 0;
}
