#include "basketball/ai/actionsupport_users.h"

#include "basketball/ai/con_feedback.h"
#include "basketball/ai/con_gestures.h"
#include "basketball/ai/con_user_slots.h"

void ActionSupport_ResetUsers() {
    Con_ResetAllControllers();
    Con_SetFeedbackEnabled(1);
    Con_ClearGestureHistories();
    // Controllers reset, user-slot players and stick histories cleared, the
    // call-for-pass command made.
    Con_WorldStart();
}

void ActionSupport_EndUsers() {
    Con_WorldEnd();
    Con_ResetAllControllers();
}
