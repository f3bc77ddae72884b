// The rating-driven inbounder choosers of the team AI: who throws the ball
// in when the restart is in the back court late in a period, and who when it
// is in the front court. The inbound chooser falls back on the nearest
// player when they name nobody. Both read the team and its ratings only.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;
class AI_TEAM;

// One entry of the back-court candidate table.
struct INBOUNDER_CANDIDATE {
    AI_PLAYER* player;
    float score;
};
constexpr int32_t INBOUNDER_CANDIDATE_COUNT = 6;

// Of the players ranked from `start_rank` down by overall rating, the best
// passer (attribute 15); else the next better-ranked player upward. Neither
// excluded player is chosen (either may be null). Null, reported outside a
// training situation, when nobody qualifies.
AI_PLAYER* Cch_GetClutchInbounderBackcourt(AI_TEAM* team, AI_PLAYER* excluded, AI_PLAYER* also_excluded,
                                           int32_t start_rank);
// The front-court player (slot 3 or higher) with the lowest overall rating;
// null when none qualifies.
AI_PLAYER* Cch_GetFrontcourtInbounder(AI_TEAM* team, AI_PLAYER* excluded, AI_PLAYER* also_excluded);
// Sort callback over INBOUNDER_CANDIDATE entries: filled entries before
// empty ones, higher scores first.
int Cch_CompareCandidates(const void* a, const void* b);



// The inbound chooser's rule for the inbounder once the receiver is known:
// late in a period (or with a late-game call) the rating choosers by the
// half the spot lies in, else (or when they name nobody) the nearest
// front-court player. `call_kind` is the team's current offensive call.
AI_PLAYER* Cch_ChooseInbounder(AI_TEAM* team, AI_PLAYER* receiver, const KZVECTOR4& spot, float period_time_left,
                               int32_t call_kind);
// The nearest-player rule: slots 3 to 5 (all slots with fewer than five
// players) without the receiver, by floor distance to the spot plus 4 ft
// while his motion data holds flag 0 and 8 ft while a user holds him on a
// locked position.
AI_PLAYER* Cch_GetNearestInbounder(AI_TEAM* team, AI_PLAYER* receiver, const KZVECTOR4& spot);
