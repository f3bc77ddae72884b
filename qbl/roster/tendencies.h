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

#define KZ_TENDENCY_GROUP(G)                                  \
    int Player_GetTopTendencyG##G(const PLAYERDATA* player);  \
    int Player_GetBottomTendencyG##G(const PLAYERDATA* player);
KZ_TENDENCY_GROUP(0)
KZ_TENDENCY_GROUP(1)
KZ_TENDENCY_GROUP(2)
KZ_TENDENCY_GROUP(3)
KZ_TENDENCY_GROUP(4)
KZ_TENDENCY_GROUP(5)
KZ_TENDENCY_GROUP(6)
KZ_TENDENCY_GROUP(7)
KZ_TENDENCY_GROUP(8)
KZ_TENDENCY_GROUP(9)
KZ_TENDENCY_GROUP(10)
#undef KZ_TENDENCY_GROUP
