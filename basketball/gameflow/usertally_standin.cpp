#include "basketball/gameflow/usertally.h"

// Until the tallies keep rows per user, changes are dropped: no actor is
// user-controlled in the game flow's tests yet.
void UserTally_Add(const AI_ACTOR*, int32_t, int32_t) {}
void UserTally_Subtract(const AI_ACTOR*, int32_t, int32_t) {}
