#include "basketball/gameflow/gameflow_spot.h"

// Until the game-flow state keeps it, the spot is whatever was last set:
// centre court at start.
namespace {
KZVECTOR4 g_ReferenceSpot{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

KZVECTOR4 GameFlow_GetReferenceSpot() { return g_ReferenceSpot; }
void GameFlow_SetReferenceSpot(const KZVECTOR4& spot) { g_ReferenceSpot = spot; }
