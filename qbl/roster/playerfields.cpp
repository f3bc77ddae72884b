#include "qbl/roster/playerfields.h"

#include <cstring>

#include "kzlibrary/text/kzlocalize.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterpacking.h"

namespace {

struct ZONE {
    int byte;
    int low;
};
// Zone k (1-14) lives in a word of the record that also holds other fields.
constexpr ZONE kZones[SHOT_ZONE_COUNT] = {{440, 22}, {340, 10}, {440, 24}, {340, 12}, {444, 0},  {440, 26}, {440, 28},
                                          {344, 11}, {440, 30}, {348, 11}, {680, 28}, {444, 2},  {460, 23}, {340, 8}};

constexpr PLAYER_PACKED_FIELD kPackedFields[PLAYER_PACKED_FIELD_COUNT] = {
    {672, 28, 3},
    {676, 28, 3},
    {680, 28, 2},
    {684, 29, 3},
    {688, 0, 7},
    {688, 27, 5},
    {692, 22, 5},
    {692, 27, 5},
    {696, 0, 7},
    {696, 7, 7},
    {696, 14, 7},
    {696, 21, 5},
    {696, 26, 3},
    {696, 29, 3},
    {700, 0, 7},
    {700, 7, 7},
    {700, 14, 7},
    {700, 21, 5},
    {704, 0, 5},
    {704, 5, 5},
    {704, 10, 5},
    {704, 15, 5},
    {704, 20, 5},
    {704, 25, 5},
    {708, 0, 5},
    {708, 5, 5},
    {708, 10, 5},
    {708, 15, 5},
    {708, 20, 5},
    {708, 25, 5},
    {712, 0, 5},
    {712, 5, 5},
    {712, 10, 5},
    {712, 15, 5},
    {720, 25, 7},
    {724, 7, 3},
    {724, 10, 7},
    {724, 17, 7},
    {724, 24, 7},
    {728, 5, 3},
    {736, 16, 5},
    {736, 21, 5},
    {736, 26, 5},
    {740, 0, 5},
    {740, 5, 5},
    {740, 10, 5},
};

uint32_t ReadWord(const PLAYERDATA* player, int byte) {
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(player) + byte, sizeof word);
    return word;
}
void WriteWord(PLAYERDATA* player, int byte, uint32_t word) {
    memcpy(reinterpret_cast<uint8_t*>(player) + byte, &word, sizeof word);
}

constexpr int kCreatedSlot = 1;
constexpr int kImportSlot = 2;
constexpr int kMiniRosterRecords = 71136;
constexpr int kMiniRosterFixed = 220;

}  // namespace

int Player_GetShotZone(const PLAYERDATA* player, int zone) {
    if (!player || zone < 1 || zone > SHOT_ZONE_COUNT) return 0;
    const ZONE& z = kZones[zone - 1];
    return static_cast<int>(Bits_Get(ReadWord(player, z.byte), z.low, 2));
}

void Player_SetShotZone(PLAYERDATA* player, int zone, int value) {
    if (!player || zone < 1 || zone > SHOT_ZONE_COUNT) return;
    const ZONE& z = kZones[zone - 1];
    uint32_t word = ReadWord(player, z.byte);
    Bits_Set(&word, z.low, 2, static_cast<uint32_t>(value));
    WriteWord(player, z.byte, word);
}

#define KZ_SHOT_ZONE(N)                                                                                   \
    uint32_t Player_GetShotZone##N(const PLAYERDATA* player) { return Player_GetShotZone(player, N); }   \
    void Player_SetShotZone##N(PLAYERDATA* player, uint32_t value) {                                      \
        Player_SetShotZone(player, N, static_cast<int>(value));                                           \
    }
KZ_SHOT_ZONES(KZ_SHOT_ZONE)
#undef KZ_SHOT_ZONE

const SHOT_ZONE_UPDATE_ENTRY g_ShotZoneUpdateTable[SHOT_ZONE_COUNT + 1] = {
    {Player_SetShotZone1, Player_GetShotZone1},   {Player_SetShotZone2, Player_GetShotZone2},
    {Player_SetShotZone3, Player_GetShotZone3},   {Player_SetShotZone4, Player_GetShotZone4},
    {Player_SetShotZone5, Player_GetShotZone5},   {Player_SetShotZone6, Player_GetShotZone6},
    {Player_SetShotZone7, Player_GetShotZone7},   {Player_SetShotZone8, Player_GetShotZone8},
    {Player_SetShotZone9, Player_GetShotZone9},   {Player_SetShotZone10, Player_GetShotZone10},
    {Player_SetShotZone11, Player_GetShotZone11}, {Player_SetShotZone12, Player_GetShotZone12},
    {Player_SetShotZone13, Player_GetShotZone13}, {Player_SetShotZone14, Player_GetShotZone14},
    {nullptr, nullptr},
};

const SHOT_ZONE_DISPLAY_ENTRY g_ShotZoneDisplayTable[SHOT_ZONE_COUNT] = {
    {0xdbd8bbc3, 0, Player_GetShotZone14, 14}, {0xacdf8b55, 0, Player_GetShotZone13, 13},
    {0x35d6daef, 0, Player_GetShotZone12, 12}, {0x42d1ea79, 0, Player_GetShotZone11, 11},
    {0xdcb57fda, 0, Player_GetShotZone10, 10}, {0xabb24f4c, 0, Player_GetShotZone9, 9},
    {0x32bb1ef6, 0, Player_GetShotZone8, 8},   {0x45bc2e60, 0, Player_GetShotZone7, 7},
    {0xd50333f1, 0, Player_GetShotZone6, 6},   {0xa2040367, 0, Player_GetShotZone5, 5},
    {0xef76a5d1, 0, Player_GetShotZone4, 4},   {0x98719547, 0, Player_GetShotZone3, 3},
    {0x0178c4fd, 0, Player_GetShotZone2, 2},   {0x767ff46b, 0, Player_GetShotZone1, 1},
};

const PLAYER_PACKED_FIELD* Player_GetPackedFieldDescriptor(int field) {
    return field >= 0 && field < PLAYER_PACKED_FIELD_COUNT ? &kPackedFields[field] : nullptr;
}

uint32_t Player_GetPackedField(const PLAYERDATA* player, int field) {
    const PLAYER_PACKED_FIELD* f = Player_GetPackedFieldDescriptor(field);
    if (!player || !f) return 0;
    return Bits_Get(ReadWord(player, f->Byte), f->Low, f->Width);
}

void Player_SetId(PLAYERDATA* player, uint16_t id) {
    if (!player) return;
    player->PlayerId = id;
    Roster_MarkPlayerIdsDirty(player);
}
bool Player_IsCreatedSlot(const PLAYERDATA* player) { return player && Player_GetSlotKind(player) == kCreatedSlot; }
bool Player_IsImportSlot(const PLAYERDATA* player) { return player && Player_GetSlotKind(player) == kImportSlot; }
bool Player_IsSlotInUse(const PLAYERDATA* player) { return player && Player_IsInUse(player); }
void Player_SetSlotInUse(PLAYERDATA* player, int value) {
    if (player) Bits_Set(&player->StatusWord, 7, 1, (value & 0xFF) != 0);
}
bool Player_GetStatusBit12(const PLAYERDATA* player) { return player && Bits_Get(player->StatusWord, 12, 1); }
void Player_SetStatusBit12(PLAYERDATA* player, int value) {
    if (player) Bits_Set(&player->StatusWord, 12, 1, (value & 0xFF) != 0);
}
void Player_SetStatusBit10(PLAYERDATA* player, int value) {
    if (player) Bits_Set(&player->StatusWord, 10, 1, (value & 0xFF) != 0);
}

const kzwchar* Player_GetLastName(const PLAYERDATA* player) {
    if (!player) return nullptr;
    if (player->LastNameTextId != 0) {
        // A text table that is not loaded leaves the record's own name.
        const kzwchar* localised = KZLocalize_Get()->FindText(player->LastNameTextId);
        if (localised) return localised;
    }
    return player->LastName;
}

uint32_t RecordDescriptor_GetValueTextId(int index) {
    if (index < 0 || index > 20) return 0;
    if (index >= 1 && index <= 5) return 0x5fb89f9a;
    return index == 6 ? 0x9c9d7dc9 : 0x46a44a7f;
}

uint32_t Roster_GetDescriptorWord(int index) {
    static const uint32_t kTexts[14] = {0xe7666a9e, 0xa3246e06, 0xfa190221, 0x84a5d7c7, 0x8f397603,
                                        0x3e9f8c9f, 0xa8b8cfc2, 0x4f601d99, 0xdd98bbe0, 0x68e1a458,
                                        0xd4faa776, 0x23e0e420, 0xf37b1eb7, 0xa3cd5fa5};
    if (index >= 0 && index < 14) return kTexts[index];
    if (index >= 60 && index < 72) return static_cast<uint32_t>(Date_GetDaysInMonth(2001, index - 60));
    // Words 14-58 hold the record book's qualifying stat ids and news
    // baselines; they arrive with the record book.
    return 0;
}

TEAMDATA* Schedule_GetHomeTeam(const void* entry) {
    if (!entry) return nullptr;
    uint16_t index;
    memcpy(&index, static_cast<const uint8_t*>(entry) + 4, sizeof index);
    return GameMode_GetTeam(index);
}
TEAMDATA* Schedule_GetAwayTeam(const void* entry) {
    if (!entry) return nullptr;
    uint16_t index;
    memcpy(&index, static_cast<const uint8_t*>(entry) + 6, sizeof index);
    return GameMode_GetTeam(index);
}

bool Arena_IsKind345(const STADIUMDATA* arena) {
    if (!arena) return false;
    uint32_t word;
    memcpy(&word, reinterpret_cast<const uint8_t*>(arena) + 96, sizeof word);
    uint32_t kind = Bits_Get(word, 11, 3);
    return kind >= 3 && kind <= 5;
}

int MiniRoster_GetFixedSize() { return kMiniRosterFixed; }
int MiniRoster_GetSize() { return kMiniRosterRecords + kMiniRosterFixed + Roster_GetReservedCount(); }
