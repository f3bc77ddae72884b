// Stand-in until the half-court rules are built: no half-court game keeps
// its ball in a frontcourt, so a dead ball never holds the players by it.
#include "basketball/ai/mvs_move_gate.h"

bool AI_IsHalfCourtBallInFrontcourt() { return false; }
