#include "qbl/roster/shotzones.h"

#include <cstdint>
#include <cstring>

#include "qbl/roster/rosterrecords.h"

namespace {

struct ZONE_FIELD {
    uint16_t offset;  // of the 32-bit word in the player record
    uint8_t low;
};

// Zones 1-14 in order; the words are shared with other packed fields.
constexpr ZONE_FIELD kZones[PLAYER_SHOT_ZONE_COUNT] = {
    {440, 22}, {340, 10}, {440, 24}, {340, 12}, {444, 0}, {440, 26}, {440, 28},
    {344, 11}, {440, 30}, {348, 11}, {680, 28}, {444, 2}, {460, 23}, {340, 8},
};
constexpr int kZoneBits = 2;

bool IsZone(int zone) { return zone >= 1 && zone <= PLAYER_SHOT_ZONE_COUNT; }

}  // namespace

int Player_GetShotZone(const PLAYERDATA* player, int zone) {
    if (!player || !IsZone(zone)) return 0;
    const ZONE_FIELD& f = kZones[zone - 1];
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(player) + f.offset, sizeof word);
    return static_cast<int>(Bits_Get(word, f.low, kZoneBits));
}

void Player_SetShotZone(PLAYERDATA* player, int zone, int grade) {
    if (!player || !IsZone(zone)) return;
    const ZONE_FIELD& f = kZones[zone - 1];
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(player) + f.offset, sizeof word);
    Bits_Set(&word, f.low, kZoneBits, static_cast<uint32_t>(grade));
    memcpy(reinterpret_cast<uint8_t*>(player) + f.offset, &word, sizeof word);
}
