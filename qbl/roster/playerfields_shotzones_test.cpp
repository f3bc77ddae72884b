#include "qbl/roster/playerfields.h"

#include <gtest/gtest.h>

#include <cstring>

#include "qbl/roster/rosterrecords.h"

namespace {

TEST(ShotZones, EachZoneKeepsItsOwnTwoBits) {
    for (int zone = 1; zone <= SHOT_ZONE_COUNT; ++zone) {
        PLAYERDATA player;
        memset(&player, 0, sizeof player);
        Player_SetShotZone(&player, zone, 2);
        for (int other = 1; other <= SHOT_ZONE_COUNT; ++other) {
            EXPECT_EQ(Player_GetShotZone(&player, other), other == zone ? 2 : 0) << zone << " " << other;
        }
    }
    PLAYERDATA player;
    memset(&player, 0, sizeof player);
    uint32_t word = 3u << 8;  // zone 14 sits in bits 8-9 of the word at byte 340
    memcpy(reinterpret_cast<uint8_t*>(&player) + 340, &word, 4);
    EXPECT_EQ(Player_GetShotZone(&player, 14), 3);
    EXPECT_EQ(Player_GetShotZone(&player, 0), 0);
    EXPECT_EQ(Player_GetShotZone(&player, 15), 0);
    EXPECT_EQ(Player_GetShotZone(nullptr, 3), 0);
}

}  // namespace
