// The rating-driven inbounder choosers of the team AI: who throws the ball
// in when the restart is in the back court late in a period, and who when it
// is in the front court. The inbound chooser falls back on the nearest
// player when they name nobody. Both read the team and its ratings only.
#pragma once

#include <cstdint>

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
