// How many actors of each class a game spawns: the row of the current set-up
// mode's census table, adjusted for the game type and the two rosters.
#pragma once

#include <cstdint>

enum ACTOR_CENSUS_COUNT : int {
    CENSUS_HOME_COURT = 0,
    CENSUS_HOME_BENCH = 1,
    CENSUS_AWAY_COURT = 2,
    CENSUS_AWAY_BENCH = 3,
    CENSUS_COACHES = 4,
    CENSUS_ASSISTANT_COACHES = 5,
    CENSUS_OFFICIALS = 6,
    CENSUS_BALLS = 7,
    CENSUS_CHEERLEADERS = 8,
    CENSUS_MASCOTS = 9,
    CENSUS_CAMERAMEN = 10,
    CENSUS_MOP_BOYS = 11,
    CENSUS_UNUSED = 12,
    CENSUS_BALL_BOYS = 13,
    CENSUS_SPECIAL_EVENT = 14,
    CENSUS_ANNOUNCERS = 15,
    CENSUS_EXTRAS = 16,
    CENSUS_CROWD = 17,
    CENSUS_SIDELINE_REPORTERS = 18,
    CENSUS_COUNT = 19,
};

constexpr int CENSUS_MODE_KINDS = 14;
// A court count in the table that stands for the game type's players per side.
constexpr int32_t CENSUS_PLAYERS_PER_SIDE = -1;

struct ACTOR_CENSUS {
    int32_t Counts[CENSUS_COUNT];

    // Copies the row of the current set-up mode and adjusts it: court counts
    // of -1 become the game type's players per side, bench counts are cut to
    // what each roster holds beyond its court players, the dunk contest has
    // no special-event value. A mode without a row gives an empty census and
    // a report.
    void Fill();
};
