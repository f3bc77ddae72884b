#include "common/settings/settingsbits.h"

#include <cstring>

#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bitstream.h"

namespace {

enum class SETTINGSBITS_KIND : uint8_t { WORD, TEXT, SKIP };

// A run of consecutive fields of one width: `count` 32-bit words written
// with `bits` bits each, `count` text characters, or `count` padding bytes
// that are not written.
struct SETTINGSBITS_RUN {
    uint16_t count;
    uint8_t bits;
    SETTINGSBITS_KIND kind = SETTINGSBITS_KIND::WORD;
};

constexpr SETTINGSBITS_RUN Text(uint16_t count) { return {count, 8, SETTINGSBITS_KIND::TEXT}; }
constexpr SETTINGSBITS_RUN Skip(uint16_t count) { return {count, 0, SETTINGSBITS_KIND::SKIP}; }

constexpr SETTINGSBITS_RUN kSettingsBitsGlobalData[] = {
    {3, 32}, {2, 31}, {2, 1}, {1, 32}, {1, 1},  {4, 32}, {9, 31}, {3, 32}, {3, 1},
    {1, 32}, {13, 1}, {1, 32}, {13, 1}, {3, 32}, {20, 1}, {1, 31}, {1, 1}, {1, 31},
};

// The playlist is a flag, three words and its track pairs; the career
// block two texts, a flag and a word.
constexpr SETTINGSBITS_RUN kSettingsBitsUserData[] = {
    {1, 32}, {1, 1}, {2, 32}, {9, 1}, {1, 32}, {13, 1}, {9, 32},
    {1, 1}, {3, 32}, {2 * SETTINGS_PLAYLIST_TRACKS, 32},
    {1, 32},
    Text(17), Text(40), Skip(3), {1, 1}, {1, 32},
    {1, 32}, {1, 31}, {2, 32}, {1, 1}, {2, 32}, {2, 1}, {1, 32}, {4, 1},
    {6, 32}, {3, 1}, {8, 32}, {3, 1}, {12, 32}, {2, 1}, {3, 32},
};

constexpr SETTINGSBITS_RUN kSettingsBitsSetupRules[] = {
    {1, 1}, {7, 32}, {5, 1}, {2, 32}, {13, 1}, {6, 32}, {20, 1}, {11, 32},
};

constexpr SETTINGSBITS_RUN kSettingsBitsModeSettings[] = {
    {1, 32}, {1, 1}, {3, 32}, {2, 1},  {5, 32}, {1, 1},  {1, 32},
    {9, 1},  {2, 32}, {4, 1}, {1, 32}, {10, 1}, {20, 32}, {11, 1},
};

template <size_t N>
constexpr int SettingsBitsTotal(const SETTINGSBITS_RUN (&runs)[N]) {
    int bits = 0;
    for (const SETTINGSBITS_RUN& run : runs) bits += run.count * run.bits;
    return bits;
}

template <size_t N>
constexpr int SettingsBitsBytes(const SETTINGSBITS_RUN (&runs)[N]) {
    int bytes = 0;
    for (const SETTINGSBITS_RUN& run : runs) bytes += run.count * (run.kind == SETTINGSBITS_KIND::WORD ? 4 : 1);
    return bytes;
}

static_assert(SettingsBitsTotal(kSettingsBitsGlobalData) == GLOBAL_DATA_PACKED_BITS);
static_assert(SettingsBitsBytes(kSettingsBitsGlobalData) == sizeof(GLOBAL_DATA_RECORD));
static_assert(SettingsBitsTotal(kSettingsBitsUserData) == GLOBAL_USER_DATA_PACKED_BITS);
static_assert(SettingsBitsBytes(kSettingsBitsUserData) == sizeof(GLOBAL_USER_DATA_RECORD));
static_assert(SettingsBitsTotal(kSettingsBitsSetupRules) == GAME_SETUP_RULES_PACKED_BITS);
static_assert(SettingsBitsBytes(kSettingsBitsSetupRules) == sizeof(GAME_SETUP_RULES));
static_assert(SettingsBitsTotal(kSettingsBitsModeSettings) == MODE_SETTINGS_PACKED_BITS);
static_assert(SettingsBitsBytes(kSettingsBitsModeSettings) == sizeof(GAMEMODE_SETTINGS_DATA));

uint64_t SettingsBitsFieldValue(uint32_t word, int bits) {
    if (bits == 1) return word != 0 ? 1 : 0;
    return bits == 32 ? word : word & ((1u << bits) - 1);
}

// Texts go out up to their terminator and as zeros after it, so stale
// bytes behind a shorter text never leave the machine.
void SettingsBitsWriteText(BITSTREAM_WRITER* writer, const uint8_t* text, int count) {
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        ended = ended || text[i] == 0;
        writer->WriteBits(ended ? 0 : text[i], 8);
    }
}

template <size_t N>
void SettingsBitsWrite(BITSTREAM_WRITER* writer, const void* record, const SETTINGSBITS_RUN (&runs)[N]) {
    const uint8_t* at = static_cast<const uint8_t*>(record);
    for (const SETTINGSBITS_RUN& run : runs) {
        if (run.kind == SETTINGSBITS_KIND::TEXT) SettingsBitsWriteText(writer, at, run.count);
        if (run.kind != SETTINGSBITS_KIND::WORD) {
            at += run.count;
            continue;
        }
        for (int i = 0; i < run.count; ++i, at += 4) {
            uint32_t word;
            std::memcpy(&word, at, 4);
            writer->WriteBits(SettingsBitsFieldValue(word, run.bits), run.bits);
        }
    }
}

template <size_t N>
void SettingsBitsRead(BITSTREAM_READER* reader, void* record, const SETTINGSBITS_RUN (&runs)[N]) {
    uint8_t* at = static_cast<uint8_t*>(record);
    for (const SETTINGSBITS_RUN& run : runs) {
        if (run.kind == SETTINGSBITS_KIND::TEXT)
            for (int i = 0; i < run.count; ++i) at[i] = static_cast<uint8_t>(reader->ReadBits(8));
        if (run.kind != SETTINGSBITS_KIND::WORD) {
            at += run.count;
            continue;
        }
        for (int i = 0; i < run.count; ++i, at += 4) {
            const uint32_t word = static_cast<uint32_t>(reader->ReadBits(run.bits));
            std::memcpy(at, &word, 4);
        }
    }
}

}  // namespace

void SettingsRecords_WriteBits(BITSTREAM_WRITER* writer) {
    SettingsBitsWrite(writer, GameDataStore_GetSavedItems(), kSettingsBitsGlobalData);
    SettingsBitsWrite(writer, GameDataStore_GetUserSavedItems(), kSettingsBitsUserData);
    SettingsBitsWrite(writer, GameDataStore_GetSetupRules(), kSettingsBitsSetupRules);
}

void SettingsRecords_ReadBits(BITSTREAM_READER* reader) {
    SettingsBitsRead(reader, GameDataStore_GetSavedItems(), kSettingsBitsGlobalData);
    SettingsBitsRead(reader, GameDataStore_GetUserSavedItems(), kSettingsBitsUserData);
    SettingsBitsRead(reader, GameDataStore_GetSetupRules(), kSettingsBitsSetupRules);
}

void ModeSettings_PackBits(uint8_t* buffer) {
    BITSTREAM_WRITER writer(buffer, MODE_SETTINGS_PACKED_BYTES);
    SettingsBitsWrite(&writer, GameDataStore_GetGameModeSettings(), kSettingsBitsModeSettings);
    writer.Finish();
}

void ModeSettings_UnpackBits(const uint8_t* buffer) {
    BITSTREAM_READER reader(buffer, MODE_SETTINGS_PACKED_BYTES);
    SettingsBitsRead(&reader, GameDataStore_GetGameModeSettings(), kSettingsBitsModeSettings);
}
