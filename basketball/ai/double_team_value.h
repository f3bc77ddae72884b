// The inputs of the double-team value gathered in one record, so that the
// rule itself can be read (and checked) apart from where each input comes
// from: shooting, scoring, rhythm, the clock and the floor position.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;

struct DOUBLE_TEAM_VALUE_INPUTS {
    float shootingSkill;
    float rating12;
    float rating6;
    float rating136;
    float helperManRating136;
    bool helperHasMan;
    float teamPoints;
    float playerPoints;
    int32_t rhythmLevel;
    // Game seconds left in regulation (the period's time in overtime).
    float remainingTime;
    bool ballFar;
    // Shot attempts of the ball handler, his made shots and his team's.
    int32_t attempts;
    float made;
    float teamMade;
    bool pinned;
};

// The value of doubling from its inputs; -1 early in the game.
float DoubleTeam_ComputeValue(const DOUBLE_TEAM_VALUE_INPUTS& in);
// Fills the inputs for a ball handler; false when he is not to be doubled
// whatever the inputs (a user defends, he is too far out or too close with
// the close-range flag, a weak shooter from outside).
bool DoubleTeam_GatherValueInputs(AI_TEAM* team, AI_ACTOR* ball_handler, AI_ACTOR* helper,
                                  DOUBLE_TEAM_VALUE_INPUTS* out);
