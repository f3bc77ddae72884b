#include "qbl/roster/bodymeasures.h"

#include <algorithm>
#include <cmath>

#include "qbl/roster/rosterrecords.h"

float Player_GetHeight(const PLAYERDATA* player) {
    if (!player || !player->BodyValues) return PLAYER_DEFAULT_HEIGHT;
    float height = player->BodyValues[0];
    if (std::isnan(height)) return PLAYER_MIN_HEIGHT;
    return std::clamp(height, PLAYER_MIN_HEIGHT, PLAYER_MAX_HEIGHT);
}
