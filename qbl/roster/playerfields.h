// Player field getters: the fourteen shot zones, the packed style fields
// between bytes 672 and 743 of the player record, and small accessors of
// the record and the roster used across the game.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr int SHOT_ZONE_COUNT = 14;
constexpr int SHOT_ZONE_COLD = 0;
constexpr int SHOT_ZONE_NEUTRAL = 1;
constexpr int SHOT_ZONE_HOT = 2;

// Zones 1-14.
int Player_GetShotZone(const PLAYERDATA* player, int zone);
void Player_SetShotZone(PLAYERDATA* player, int zone, int value);
// The zones' accessors, one pair per zone (the list serves both files).
#define KZ_SHOT_ZONES(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14)
#define KZ_SHOT_ZONE(N)                                     \
    uint32_t Player_GetShotZone##N(const PLAYERDATA* player); \
    void Player_SetShotZone##N(PLAYERDATA* player, uint32_t value);
KZ_SHOT_ZONES(KZ_SHOT_ZONE)
#undef KZ_SHOT_ZONE

// The after-game update walks these pairs in zone order 1-14, then an end
// entry of nulls.
using SHOT_ZONE_GETTER = uint32_t (*)(const PLAYERDATA* player);
using SHOT_ZONE_SETTER = void (*)(PLAYERDATA* player, uint32_t value);
struct SHOT_ZONE_UPDATE_ENTRY {
    SHOT_ZONE_SETTER Setter;
    SHOT_ZONE_GETTER Getter;
};
extern const SHOT_ZONE_UPDATE_ENTRY g_ShotZoneUpdateTable[SHOT_ZONE_COUNT + 1];
// The in-game overlays draw the zones from zone 14 down to zone 1.
struct SHOT_ZONE_DISPLAY_ENTRY {
    uint32_t ElementHash;
    uint32_t Padding;
    SHOT_ZONE_GETTER Getter;
    uint64_t Zone;
};
static_assert(sizeof(SHOT_ZONE_DISPLAY_ENTRY) == 24);
extern const SHOT_ZONE_DISPLAY_ENTRY g_ShotZoneDisplayTable[SHOT_ZONE_COUNT];

// The packed style fields of bytes 672-743, numbered in record order.
constexpr int PLAYER_PACKED_FIELD_COUNT = 46;
struct PLAYER_PACKED_FIELD {
    uint16_t Byte;
    uint8_t Low;
    uint8_t Width;
};
const PLAYER_PACKED_FIELD* Player_GetPackedFieldDescriptor(int field);
uint32_t Player_GetPackedField(const PLAYERDATA* player, int field);

void Player_SetId(PLAYERDATA* player, uint16_t id);
bool Player_IsCreatedSlot(const PLAYERDATA* player);
bool Player_IsImportSlot(const PLAYERDATA* player);
bool Player_IsSlotInUse(const PLAYERDATA* player);
void Player_SetSlotInUse(PLAYERDATA* player, int value);
bool Player_GetStatusBit12(const PLAYERDATA* player);
void Player_SetStatusBit12(PLAYERDATA* player, int value);
void Player_SetStatusBit10(PLAYERDATA* player, int value);
// The localised last name when the record names a text id, else its own.
const kzwchar* Player_GetLastName(const PLAYERDATA* player);

uint32_t RecordDescriptor_GetValueTextId(int index);
uint32_t Roster_GetDescriptorWord(int index);
TEAMDATA* Schedule_GetHomeTeam(const void* entry);
TEAMDATA* Schedule_GetAwayTeam(const void* entry);
bool Arena_IsKind345(const STADIUMDATA* arena);
int MiniRoster_GetFixedSize();
int MiniRoster_GetSize();
