#include "qbl/roster/tendencies.h"

namespace {

struct GROUP {
    int first_id;
    int last_id;
};
constexpr GROUP kGroups[TENDENCY_GROUP_COUNT] = {{1, 6},   {7, 11},  {12, 23}, {24, 25}, {26, 29}, {30, 32},
                                                 {33, 41}, {42, 43}, {44, 58}, {59, 60}, {61, 67}};

// Walks the group's ids upwards; a later id wins only when strictly better,
// so ties go to the lowest id.
int Extreme(int group, const PLAYERDATA* player, bool top) {
    if (group < 0 || group >= TENDENCY_GROUP_COUNT) return 0;
    int best_id = kGroups[group].first_id;
    int best = Player_GetTendency(best_id, player);
    for (int id = best_id + 1; id <= kGroups[group].last_id; ++id) {
        int value = Player_GetTendency(id, player);
        if (top ? value > best : value < best) {
            best = value;
            best_id = id;
        }
    }
    return best_id;
}

}  // namespace

int Tendency_GetIndexOfId(int id) {
    if (id < 0 || id >= TENDENCY_ID_COUNT) return -1;
    if (id <= 6) return id;
    if (id <= 41) return id + 4;
    return id + 7;
}

int Player_GetTendencyByte(int index, const PLAYERDATA* player) {
    if (!player || index < 0 || index >= TENDENCY_COUNT) return 0;
    int value = player->Ratings[58 + index];
    return value > 100 ? 100 : value;
}

int Player_GetTendency(int id, const PLAYERDATA* player) {
    return Player_GetTendencyByte(Tendency_GetIndexOfId(id), player);
}

int Player_GetTopTendency(int group, const PLAYERDATA* player) { return Extreme(group, player, true); }
int Player_GetBottomTendency(int group, const PLAYERDATA* player) { return Extreme(group, player, false); }

#define KZ_TENDENCY_GROUP(G)                                                                                   \
    int Player_GetTopTendencyG##G(const PLAYERDATA* player) { return Extreme(G, player, true); }               \
    int Player_GetBottomTendencyG##G(const PLAYERDATA* player) { return Extreme(G, player, false); }
KZ_TENDENCY_GROUPS(KZ_TENDENCY_GROUP)
#undef KZ_TENDENCY_GROUP
