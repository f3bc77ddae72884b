// Tendencies: the 75 tendency bytes (ratings 58-132) read by index or by
// tendency id, and the strongest and weakest member of each of the 11
// tendency groups.
#pragma once

#include "qbl/roster/rosterrecords.h"

constexpr int TENDENCY_COUNT = 75;
constexpr int TENDENCY_ID_COUNT = 68;
constexpr int TENDENCY_GROUP_COUNT = 11;

int Tendency_GetIndexOfId(int id);
int Player_GetTendencyByte(int index, const PLAYERDATA* player);
int Player_GetTendency(int id, const PLAYERDATA* player);
int Player_GetTopTendency(int group, const PLAYERDATA* player);
int Player_GetBottomTendency(int group, const PLAYERDATA* player);

// The groups' members, one pair per group (the list serves both files).
#define KZ_TENDENCY_GROUPS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10)
#define KZ_TENDENCY_GROUP(G)                                  \
    int Player_GetTopTendencyG##G(const PLAYERDATA* player);  \
    int Player_GetBottomTendencyG##G(const PLAYERDATA* player);
KZ_TENDENCY_GROUPS(KZ_TENDENCY_GROUP)
#undef KZ_TENDENCY_GROUP
