#include "basketball/ai/actionsupport_users.h"

#include "basketball/ai/con_feedback.h"
#include "basketball/ai/con_gestures.h"
#include "basketball/ai/con_slots.h"

void ActionSupport_ResetUsers() {
    Con_ResetAllControllers();
    Con_SetFeedbackEnabled(1);
    Con_ClearUserSlotPlayers();
    Con_ClearGestureHistories();
    CallForPass_Create();
}

void ActionSupport_EndUsers() {
    CallForPass_Destroy();
    Con_ResetAllControllers();
}
