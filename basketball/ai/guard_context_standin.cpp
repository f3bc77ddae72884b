// Until the basket-radius tables of the guarding behaviours are built, the
// context's update hook keeps no radius and skips the radius rules.
#include "basketball/ai/guard_context.h"

void GuardContext_SetBasketRadius(DEF_GUARD_CONTEXT* context) {
    context->basketRadius = 0.0f;
    context->basketRadiusExtra = 0.0f;
    context->skip = 1;
}
