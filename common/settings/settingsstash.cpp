#include "common/settings/settingsstash.h"

#include <cstring>

#include <algorithm>
#include <vector>

#include "basketball/arena/tunedata.h"
#include "common/datastore/settingscontainers.h"
#include "common/input/controllerprofilepack.h"
#include "common/input/pcinputdevices.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "common/settings/settingssave.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bitstream.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

bool g_stash_valid = false;
GAME_SNAPSHOT_SETUP g_applied_setup{};

constexpr uint32_t kUserSlotBytes = sizeof(GAMEMODE_USER_SLOT_BLOCK);
constexpr uint32_t kRulesBytes = sizeof(GAME_SETUP_RULES);

// The stash the boot allocated, when it holds the whole layout.
uint8_t* Stash() {
    return Settings_GetStashSize() >= SettingsStash_GetLayout().bytes ? static_cast<uint8_t*>(Settings_GetStash())
                                                                       : nullptr;
}

bool OnlineRules() { return GameMode_GetSetup()->OnlineRulesFlag != 0; }

uint32_t SystemLanguage() { return KZSystem_Get()->GetLanguage(); }

void RestoreSlotPreferences(GAMEMODE_USER_SLOT* slot) {
    GAMEMODE_USER_SLOT_BLOCK& block = slot->Block;
    const int32_t locked_player = block.LockedPlayerId;
    block = {};
    block.LockedPlayerId = locked_player;
    GAMEMODE_CONTROLLER_PREFERENCES& preferences = block.Preferences;
    preferences.ControllerShotContest = 1;
    preferences.Preference6 = 1;
    preferences.Preference8 = 0.5f;
    preferences.ControllerPassingIcons = 1;
    preferences.ControllerDefensiveIcons = 1;
    preferences.Preference11 = 1;
    preferences.ControllerIconLeadPassing = 1;
    preferences.ControllerVibrate = 1;
    slot->Profile = slot->PreviousProfile = nullptr;
    slot->Controller = slot->PreviousController = 0;
}

// --- game snapshots ---

void WriteSetup(const GAME_SNAPSHOT_SETUP& setup, uint8_t* out) {
    BITSTREAM_WRITER writer(out, GAME_SNAPSHOT_SETUP_BYTES);
    writer.WriteBits(setup.arenaId, 16);
    for (uint8_t value : {setup.presentationFlags[0], setup.presentationFlags[1], setup.homeRosterIndex,
                          setup.awayRosterIndex, setup.setupBytes[0], setup.setupBytes[1]})
        writer.WriteBits(value, 8);
    writer.WriteBits(setup.homeUniformId, 16);
    writer.WriteBits(setup.awayUniformId, 16);
    for (const GAME_SNAPSHOT_USER_SLOT& slot : setup.slots) {
        writer.WriteBits(slot.userId, 32);
        writer.WriteBits(slot.nameHash, 32);
        writer.WriteBits(slot.sideBits, 32);
        for (uint32_t word : slot.words) writer.WriteBits(word, 32);
    }
    writer.Finish();
}

GAME_SNAPSHOT_SETUP ReadSetup(const uint8_t* bytes) {
    BITSTREAM_READER reader(bytes, GAME_SNAPSHOT_SETUP_BYTES);
    GAME_SNAPSHOT_SETUP setup{};
    setup.arenaId = static_cast<uint16_t>(reader.ReadBits(16));
    for (uint8_t* value : {&setup.presentationFlags[0], &setup.presentationFlags[1], &setup.homeRosterIndex,
                           &setup.awayRosterIndex, &setup.setupBytes[0], &setup.setupBytes[1]})
        *value = static_cast<uint8_t>(reader.ReadBits(8));
    setup.homeUniformId = static_cast<uint16_t>(reader.ReadBits(16));
    setup.awayUniformId = static_cast<uint16_t>(reader.ReadBits(16));
    for (GAME_SNAPSHOT_USER_SLOT& slot : setup.slots) {
        slot.userId = static_cast<uint32_t>(reader.ReadBits(32));
        slot.nameHash = static_cast<uint32_t>(reader.ReadBits(32));
        slot.sideBits = static_cast<uint32_t>(reader.ReadBits(32));
        for (uint32_t& word : slot.words) word = static_cast<uint32_t>(reader.ReadBits(32));
    }
    return setup;
}

STADIUMDATA* FindArena(uint16_t id) {
    for (uint32_t i = 0; i < Roster_GetArenaCount(); ++i)
        if (STADIUMDATA* arena = Roster_GetArenaByIndex(i); arena && arena->ArenaId == id) return arena;
    return nullptr;
}

// A snapshot names its arena, teams and uniforms by id and index; a
// damaged or foreign one must not point the set-up at records that are not
// there.
bool SetupIsConsistent(const GAME_SNAPSHOT_SETUP& setup) {
    return FindArena(setup.arenaId) && setup.homeRosterIndex < Roster_GetTeamCount() &&
           setup.awayRosterIndex < Roster_GetTeamCount() && Roster_FindUniformById(setup.homeUniformId) &&
           Roster_FindUniformById(setup.awayUniformId);
}

// Slots with a controller take, in slot order, the first unused snapshot
// slot that allows a player, unless they are already occupied.
void AssignUserSlots(const GAME_SNAPSHOT_SETUP& setup) {
    bool used[GAMEMODE_USER_SLOTS] = {};
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
        GAMEMODE_USER_SLOT* target = GameMode_GetUserSlot(slot);
        if (target->Controller < 0 || target->Side != 0) continue;
        for (int n = 0; n < GAMEMODE_USER_SLOTS; ++n) {
            uint32_t sides = setup.slots[n].sideBits & 3u;
            if (used[n] || sides == 0) continue;
            used[n] = true;
            target->Side = sides == 3u ? static_cast<int32_t>(GAMEMODE_SIDE_HOME) : static_cast<int32_t>(sides);
            break;
        }
    }
}

void ApplySetup(const GAME_SNAPSHOT_SETUP& setup) {
    GameMode_SetArena(FindArena(setup.arenaId));
    GameMode_SetHomeTeam(Roster_GetTeamByIndex(setup.homeRosterIndex));
    GameMode_SetHomeUniform(Roster_FindUniformById(setup.homeUniformId));
    GameMode_SetAwayTeam(Roster_GetTeamByIndex(setup.awayRosterIndex));
    GameMode_SetAwayUniform(Roster_FindUniformById(setup.awayUniformId));
    g_applied_setup = setup;
    for (uint8_t& flag : g_applied_setup.presentationFlags) flag = flag == 1 ? 1 : 0;
    AssignUserSlots(setup);
}

}  // namespace

SETTINGS_STASH_LAYOUT SettingsStash_GetLayout() {
    const uint64_t sliders = TuneData_GetPackedSize();
    SETTINGS_STASH_LAYOUT layout;
    layout.secondSlidersAt = SETTINGS_SAVE_SLIDERS_AT + sliders;
    layout.rulesAt = layout.secondSlidersAt + sliders;
    layout.userSlotsAt = layout.rulesAt + kRulesBytes;
    layout.bytes = layout.userSlotsAt + GAMEMODE_USER_SLOTS * kUserSlotBytes;
    return layout;
}

void Settings_WriteUserSettings(uint8_t* out) {
    SettingsSave_WriteFront(out);
    TuneData_Pack(out + SettingsStash_GetLayout().secondSlidersAt);
}

void Settings_ReadUserSettings(const uint8_t* in) {
    SettingsSave_Apply(in);
    TuneData_Unpack(in + SettingsStash_GetLayout().secondSlidersAt);
}

void SaveBuffer_PackSettings() {
    uint8_t* stash = Stash();
    if (!stash) return;
    g_stash_valid = true;
    Settings_WriteUserSettings(stash);
    const SETTINGS_STASH_LAYOUT layout = SettingsStash_GetLayout();
    std::memcpy(stash + layout.rulesAt, &GameMode_GetSetup()->Rules, kRulesBytes);
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        std::memcpy(stash + layout.userSlotsAt + slot * kUserSlotBytes, &GameMode_GetUserSlot(slot)->Block,
                    kUserSlotBytes);
}

void SaveBuffer_UnpackSettings() {
    uint8_t* stash = Stash();
    if (!stash || !g_stash_valid) {
        Settings_RestoreAllDefaults();
        return;
    }
    g_stash_valid = false;
    Settings_ReadUserSettings(stash);
    const SETTINGS_STASH_LAYOUT layout = SettingsStash_GetLayout();
    std::memcpy(&GameMode_GetSetup()->Rules, stash + layout.rulesAt, kRulesBytes);
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        std::memcpy(&GameMode_GetUserSlot(slot)->Block, stash + layout.userSlotsAt + slot * kUserSlotBytes,
                    kUserSlotBytes);
    GameMode_SetDefaultTeams();
}

bool SaveBuffer_IsSettingsValid() { return g_stash_valid; }

void Settings_RestoreGameplayDefaults() {
    TuneData_SelectPreset(0);
    // Under online rules the session's rules decide the user options.
    if (OnlineRules()) return;
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    user->AudioMixPreset = 0;
    AudioMix_ApplyPreset();
    user->MenuSpeechVolume = 1.0f;
    user->MenuMusicVolume = user->Volume09 = 0.7f;
    user->CommentaryLanguage = Settings_DefaultCommentaryLanguage(SystemLanguage());
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) RestoreSlotPreferences(GameMode_GetUserSlot(slot));
}

void Settings_RestoreAllDefaults() { Settings_RestoreDefaults(); }

void GameSetup_RestoreDefaults() {
    GameMode_InitSetup();
    GlobalData_SetDefaults(GameDataStore_GetSavedItems());
    GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
    Settings_RestoreDefaults();
    // Teams 25 and 10 with their first uniforms and the home arena, and
    // every slot's controller -1.
    GameMode_ApplyStartupDefaults();
}

void GameSnapshot_PackSetup(const GAME_SNAPSHOT_SETUP& setup, uint8_t* out) { WriteSetup(setup, out); }

bool GameSnapshot_UnpackSetup(const uint8_t* bytes, uint32_t size) {
    if (!bytes || size < GAME_SNAPSHOT_SETUP_BYTES) return false;
    GAME_SNAPSHOT_SETUP setup = ReadSetup(bytes);
    if (!SetupIsConsistent(setup)) return false;
    ApplySetup(setup);
    return true;
}

namespace {
struct SNAPSHOT_LAYOUT {
    uint32_t saved_items = 0;
    uint32_t user_saved_items = saved_items + sizeof(GLOBAL_DATA_RECORD);
    uint32_t options = user_saved_items + sizeof(GLOBAL_USER_DATA_RECORD);
    uint32_t block = options + sizeof(GAME_SETUP_RULES);
    uint32_t setup = block + GAME_SNAPSHOT_SLIDER_BYTES;
    uint32_t audio = setup + GAME_SNAPSHOT_SETUP_BYTES;
    uint32_t profiles = audio + 2 * GAME_SNAPSHOT_AUDIO_TABLE_BYTES;
    uint32_t bindings = (profiles + CONTROLLER_PROFILES_PACKED_BYTES + 3) / 4 * 4;
    uint32_t end = bindings + GAME_SNAPSHOT_CONTROL_BINDING_BYTES;
};
constexpr SNAPSHOT_LAYOUT kSnapshot{};
static_assert(kSnapshot.end == GAME_SNAPSHOT_BYTES);

// The sliders travel in the image's fixed room: packed whole, then as much
// as the room holds (and back the same way).
void PackSliders(uint8_t* out) {
    std::vector<uint8_t> packed(TuneData_GetPackedSize());
    TuneData_Pack(packed.data());
    std::memcpy(out, packed.data(), std::min<size_t>(packed.size(), GAME_SNAPSHOT_SLIDER_BYTES));
}

void UnpackSliders(const uint8_t* in) {
    std::vector<uint8_t> packed(TuneData_GetPackedSize());
    TuneData_Pack(packed.data());
    std::memcpy(packed.data(), in, std::min<size_t>(packed.size(), GAME_SNAPSHOT_SLIDER_BYTES));
    TuneData_Unpack(packed.data());
}
}  // namespace

void GameSnapshot_Pack(const GAME_SNAPSHOT_SETUP& setup, uint8_t* out) {
    std::memset(out, 0, GAME_SNAPSHOT_BYTES);
    std::memcpy(out + kSnapshot.saved_items, GameDataStore_GetSavedItems(), sizeof(GLOBAL_DATA_RECORD));
    std::memcpy(out + kSnapshot.user_saved_items, GameDataStore_GetUserSavedItems(), sizeof(GLOBAL_USER_DATA_RECORD));
    std::memcpy(out + kSnapshot.options, &GameMode_GetSetup()->Rules, sizeof(GAME_SETUP_RULES));
    PackSliders(out + kSnapshot.block);
    WriteSetup(setup, out + kSnapshot.setup);
    ControllerProfiles_Pack(ControllerProfiles_Get(), out + kSnapshot.profiles);
}

bool GameSnapshot_Unpack(const uint8_t* bytes, uint32_t size) {
    if (!bytes || size < GAME_SNAPSHOT_BYTES) return false;
    GAME_SNAPSHOT_SETUP setup = ReadSetup(bytes + kSnapshot.setup);
    if (!SetupIsConsistent(setup)) return false;
    std::memcpy(GameDataStore_GetSavedItems(), bytes + kSnapshot.saved_items, sizeof(GLOBAL_DATA_RECORD));
    std::memcpy(GameDataStore_GetUserSavedItems(), bytes + kSnapshot.user_saved_items, sizeof(GLOBAL_USER_DATA_RECORD));
    std::memcpy(&GameMode_GetSetup()->Rules, bytes + kSnapshot.options, sizeof(GAME_SETUP_RULES));
    UnpackSliders(bytes + kSnapshot.block);
    ApplySetup(setup);
    ControllerProfiles_Unpack(ControllerProfiles_Get(), bytes + kSnapshot.profiles);
    for (int32_t controller = 0; controller < 8; ++controller) {
        PCINPUT_DEVICE* device = PCInputDevices_Get(controller);
        device->buttons = device->previousButtons = 0;
        device->heldSeconds = 0.0f;
    }
    return true;
}

const GAME_SNAPSHOT_SETUP* GameSnapshot_GetAppliedSetup() { return &g_applied_setup; }
