// The computed half of the offense's transition plan: how many attackers
// are ahead of how many defenders after a change of possession (folded into
// a break size), each attacker's rank in the race to the basket, and which
// lane each player fills. The transition behaviours write the roles and
// lanes of the plan and read the rest.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;

// Roles of a position entry.
constexpr int32_t TRANSITION_ROLE_LEAK_OUT = 3;
constexpr int32_t TRANSITION_ROLE_SLOW_LEAK_OUT = 4;
// Lanes: 1 the +x wing, 2 the middle, 3 the -x wing, 0 none.
constexpr int32_t TRANSITION_LANE_PLUS_WING = 1;
constexpr int32_t TRANSITION_LANE_MIDDLE = 2;
constexpr int32_t TRANSITION_LANE_MINUS_WING = 3;

// Break codes.
constexpr int32_t TRANSITION_BREAK_OPEN_COURT = 0;
constexpr int32_t TRANSITION_BREAK_THREE_ON_ONE = 1;
constexpr int32_t TRANSITION_BREAK_TWO_ON_ONE = 2;
constexpr int32_t TRANSITION_BREAK_THREE_ON_TWO = 3;
constexpr int32_t TRANSITION_BREAK_TWO_ON_TWO = 4;
constexpr int32_t TRANSITION_BREAK_THREE_ON_THREE = 5;
constexpr int32_t TRANSITION_BREAK_ONE_ON_ONE = 6;
constexpr int32_t TRANSITION_BREAK_NONE = 7;

struct TRANSITION_POSITION_ENTRY {
    int32_t role;
    int32_t lane;
    int32_t behaviour_word;
    // 0 for the offense player nearest to the basket.
    int32_t race_rank;
};

// One per world, for the team on offence; all zero while no break runs.
struct TRANSITION_PLAN {
    // Indexed by position slot - 1.
    TRANSITION_POSITION_ENTRY positions[5];
    // 0 no break, 1 primary break, 2 secondary break.
    int32_t state;
    // The break code 0..7 of the numbers situation.
    int32_t advantage_class;
    // Who last received a pass meant for the best shooter, and his distance
    // to the attacked basket then.
    AI_PLAYER* shooter_receiver;
    // Game-clock end of the current break phase.
    float deadline;
    float receiver_distance;
    float outlet_sprint_start;
    // Lane-swap time and flag kept by the team AI.
    float swap_time;
    // 0..3 attackers the offense breaks with (the runner count).
    int32_t break_size;
    // 1 while the one-time continuation test after a defensive rebound waits.
    int32_t rebound_start;
    // 1 once the ball crossed half court during the primary break.
    int32_t crossed;
    int32_t outlet_sprint_seen;
    int32_t outlet_done;
    int32_t swap_flag;
};

TRANSITION_PLAN* Transition_GetPlan();
void Transition_ClearPlan();

// The break code 0..7 of the offense against the defense; writes the break
// size and the race ranks into the plan.
int32_t Transition_CountBreak();
// The offense player in the slot whose entry carries the rank (or lane);
// null when none does.
AI_PLAYER* Transition_GetPlayerByRaceRank(int32_t rank);
AI_PLAYER* Transition_GetPlayerByLane(int32_t lane);
// Seconds the player needs to run to 20 ft short of the end line his team
// attacks.
float Transition_GetRunTime(AI_PLAYER* player);

struct TRANSITION_LANE_ENTRY {
    AI_PLAYER* player;
    float floor_x;
};
// The lane order of the team: 0 the -x wing, 1 the middle, 2 the +x wing,
// 3 and 4 the trailers by run time. A team of more than five leaves `out`
// as it was.
void Transition_AssignLanes(TRANSITION_LANE_ENTRY out[5], AI_TEAM* team, AI_PLAYER* designated_middle);
