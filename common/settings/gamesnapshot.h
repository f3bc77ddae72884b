// Game snapshots: everything a recorded game needs to replay as it was
// played — the settings records, the game-mode settings, the game set-up
// (arena, teams, uniforms, the ten user slots), the audio state, the
// controller profiles and the control bindings — in one fixed image, and
// the set-up part alone, which menu saves also carry.
#pragma once

#include <cstdint>

struct GAMEMODE_USER_SLOT;

// The image's parts, as byte offsets from its start.
constexpr uint32_t GAME_SNAPSHOT_RECORDS_AT = 0;
constexpr uint32_t GAME_SNAPSHOT_MODE_SETTINGS_AT = 2556;
constexpr uint32_t GAME_SNAPSHOT_SETUP_AT = 2693;
constexpr uint32_t GAME_SNAPSHOT_AUDIO_AT = 3025;
constexpr uint32_t GAME_SNAPSHOT_PROFILES_AT = 49661;
constexpr uint32_t GAME_SNAPSHOT_BINDINGS_AT = 68768;
constexpr uint32_t GAME_SNAPSHOT_BYTES = 76400;

// The set-up part: GAME_SNAPSHOT_SETUP_BYTES of room, of which the bit
// stream fills the first GAME_SNAPSHOT_SETUP_STREAM_BYTES.
constexpr uint32_t GAME_SNAPSHOT_SETUP_BYTES = 332;
constexpr uint32_t GAME_SNAPSHOT_SETUP_STREAM_BITS = 1876;
constexpr uint32_t GAME_SNAPSHOT_SETUP_STREAM_BYTES = 235;
constexpr int GAME_SNAPSHOT_USER_SLOT_BITS = 178;

// Writes the whole image of the current settings and set-up.
void GameSettingsSnapshot_Write(uint8_t* out);
// Restores everything from an image. False, with nothing changed, for a
// short image, one whose set-up names an arena, team or uniform the roster
// lacks, or one whose control bindings break their rules.
bool GameSnapshot_Unpack(const uint8_t* bytes, uint32_t size);
// The name the replay code knows the reader by.
inline bool GameSettingsSnapshot_Read(const uint8_t* bytes, uint32_t size) { return GameSnapshot_Unpack(bytes, size); }

// The set-up part alone: written into GAME_SNAPSHOT_SETUP_BYTES (the room
// after the stream is left as it is), and read back into the game set-up
// (false, with nothing changed, as above).
void GameSetupSnapshot_Write(uint8_t* out);
uint32_t GameSetupSnapshot_GetSize();
bool GameSnapshot_UnpackSetup(const uint8_t* bytes, uint32_t size);

// One user slot as the snapshot stores it: the slot's own fields, its
// preferences squeezed into one word (floats as n / 255), and who played
// in it, by profile id and name hash (zero without a profile).
struct USER_SLOT_RECORD {
    int32_t Side;
    int32_t PreviousSide;
    int32_t ControllerConfig;
    int32_t PositionSlot;
    int32_t ConfigFlag;
    uint32_t Preferences;
    uint32_t Preference14;
    uint32_t PreviousProfileId;
    uint32_t ProfileId;
    uint32_t PreviousProfileNameHash;
    uint32_t ProfileNameHash;
};
// Between a slot and the slot's own fields of a record (the profile
// fields are left alone).
void GameSetupSnapshot_PackUserSlot(const GAMEMODE_USER_SLOT& slot, USER_SLOT_RECORD* record);
void GameSetupSnapshot_UnpackUserSlot(const USER_SLOT_RECORD& record, GAMEMODE_USER_SLOT* slot);

class BITSTREAM_WRITER;
class BITSTREAM_READER;
void UserSlotRecord_Write(const USER_SLOT_RECORD& record, BITSTREAM_WRITER* writer);
USER_SLOT_RECORD UserSlotRecord_Read(BITSTREAM_READER* reader);
