// Starting and releasing a pass: the passer's receiver, animation, timing
// and the receiver's catch are set up at the start; the release token puts
// the ball into flight to the planned catch point.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct PassSetup;

// Runs a pass of the request (style 0 chest, 1 bounce, 3 lob); false when no
// receiver, animation or catch row was found or the passer holds no ball.
bool Pass_Execute(AI_ACTOR* passer, int32_t request, int32_t setup_style);
// At the release token of a pass state: the ball leaves the hands in pass
// flight; false when the state holds no valid pass or the passer no ball.
bool Pass_Release(AI_ACTOR* passer);
// Hand-offs are not played yet: always refuses.
bool Handoff_Start(AI_ACTOR* passer, AI_ACTOR* receiver, PassSetup* setup, int32_t kind);
