// Stand-in until the motion interface carries each actor's running model:
// every actor's top running speed is the full scale of the speed quantiser.
#include "basketball/ai/court_queries.h"

float Motion_GetTopRunningSpeed(AI_ACTOR* actor) {
    (void)actor;
    return 457.2f;
}
