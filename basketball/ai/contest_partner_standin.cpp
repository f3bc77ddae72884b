// No two-player catch contest keeps a partner yet: every receiver is alone.
#include "basketball/ai/mvs_contact_services.h"

int32_t Mvs_GetContestPartnerSideClass(AI_ACTOR* receiver) { return (void)receiver, 0; }
