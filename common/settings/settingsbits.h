// The settings records as bit streams (most significant bit first): each
// field in the order of its record with the width of its kind (a flag 1
// bit, an unsigned count 31 bits, other words 32, a text character 8), so
// the records travel in fewer bytes than their memory form. Game snapshots
// carry them this way.
#pragma once

#include <cstdint>

class BITSTREAM_WRITER;
class BITSTREAM_READER;

constexpr int GLOBAL_DATA_PACKED_BITS = 968;
constexpr int GLOBAL_USER_DATA_PACKED_BITS = 18607;
constexpr int GAME_SETUP_RULES_PACKED_BITS = 871;
constexpr int MODE_SETTINGS_PACKED_BITS = 1094;
constexpr int MODE_SETTINGS_PACKED_BYTES = (MODE_SETTINGS_PACKED_BITS + 7) / 8;

// The general settings, the user settings and the set-up rules of the data
// store, one after the other; and back (flags read as 0 or 1).
void SettingsRecords_WriteBits(BITSTREAM_WRITER* writer);
void SettingsRecords_ReadBits(BITSTREAM_READER* reader);

// The game-mode settings in their own MODE_SETTINGS_PACKED_BYTES, the last
// byte padded with zero bits; and back.
void ModeSettings_PackBits(uint8_t* buffer);
void ModeSettings_UnpackBits(const uint8_t* buffer);
