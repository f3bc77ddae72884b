#include "common/settings/gamesnapshot.h"

#include <algorithm>
#include <cstring>

#include "common/audio/audio.h"
#include "common/input/controlbinding.h"
#include "common/input/controllerprofilepack.h"
#include "common/input/pcinputdevices.h"
#include "common/lockstep/lockstep.h"
#include "common/settings/settingsbits.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bitstream.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

static_assert(GAME_SNAPSHOT_MODE_SETTINGS_AT ==
              BitStream_BytesForBits(GLOBAL_DATA_PACKED_BITS + GLOBAL_USER_DATA_PACKED_BITS +
                                     GAME_SETUP_RULES_PACKED_BITS));
static_assert(GAME_SNAPSHOT_SETUP_AT == GAME_SNAPSHOT_MODE_SETTINGS_AT + MODE_SETTINGS_PACKED_BYTES);
static_assert(GAME_SNAPSHOT_AUDIO_AT == GAME_SNAPSHOT_SETUP_AT + GAME_SNAPSHOT_SETUP_BYTES);
static_assert(GAME_SNAPSHOT_PROFILES_AT == GAME_SNAPSHOT_AUDIO_AT + AUDIO_STATE_BLOCK_BYTES);
static_assert(GAME_SNAPSHOT_BINDINGS_AT == (GAME_SNAPSHOT_PROFILES_AT + CONTROLLER_PROFILES_PACKED_BYTES + 3) / 4 * 4);
static_assert(GAME_SNAPSHOT_BYTES == GAME_SNAPSHOT_BINDINGS_AT + sizeof(CONTROL_BINDING_DATA));
static_assert(GAME_SNAPSHOT_SETUP_STREAM_BITS == 96 + GAMEMODE_USER_SLOTS * GAME_SNAPSHOT_USER_SLOT_BITS);
static_assert(GAME_SNAPSHOT_SETUP_STREAM_BYTES == BitStream_BytesForBits(GAME_SNAPSHOT_SETUP_STREAM_BITS));

// The text whose name hash stands in for a slot that has a profile but no
// remembered one.
constexpr uint32_t kGameSnapshotDefaultNameTextId = 0x07F3A63B;
// A roster index byte that names no team.
constexpr uint8_t kGameSnapshotNoTeam = 0xFF;

// --- the set-up part: fields and what they name ---

struct GAME_SNAPSHOT_SETUP_FIELDS {
    uint16_t ArenaId;
    uint8_t QuickGameLock;
    uint8_t SidesChanged;
    uint8_t HomeRosterIndex;
    uint8_t AwayRosterIndex;
    uint8_t HomeTeamId;
    uint8_t AwayTeamId;
    uint16_t HomeUniformId;
    uint16_t AwayUniformId;
    USER_SLOT_RECORD Slots[GAMEMODE_USER_SLOTS];
};

// What the fields name in the roster, and whether they all exist.
struct GAME_SNAPSHOT_SETUP_TARGETS {
    STADIUMDATA* Arena = nullptr;
    TEAMDATA* HomeTeam = nullptr;
    TEAMDATA* AwayTeam = nullptr;
    UNIFORMDATA* HomeUniform = nullptr;
    UNIFORMDATA* AwayUniform = nullptr;
    bool Valid = true;
};

int32_t GameSnapshotSignExtend(uint64_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    return static_cast<int32_t>((static_cast<uint32_t>(value) ^ sign)) - static_cast<int32_t>(sign);
}

uint32_t GameSnapshotProfileId(const USER_PROFILE* profile) { return profile ? profile->UniqueId & 0x7FFFFFFFu : 0; }

uint32_t GameSnapshotNameHash(const kzwchar* name) { return KZString_CrcWide(name, KZSTRING_WHOLE_TEXT); }

uint32_t GameSnapshotProfileNameHash(const USER_PROFILE* profile) {
    return profile ? GameSnapshotNameHash(profile->Name) : 0;
}

uint32_t GameSnapshotDefaultNameHash() {
    const KZLOCALIZE* localize = KZLocalize_Get();
    return GameSnapshotNameHash(localize ? localize->FindText(kGameSnapshotDefaultNameTextId) : nullptr);
}

uint8_t GameSnapshotTeamIndex(const TEAMDATA* team) {
    return team ? static_cast<uint8_t>(Roster_GetTeamIndex(team)) : kGameSnapshotNoTeam;
}

GAME_SNAPSHOT_SETUP_FIELDS GameSnapshotCollectSetup() {
    GAME_SNAPSHOT_SETUP_FIELDS fields{};
    const GAMEMODE_SETUP* setup = GameMode_GetSetup();
    fields.ArenaId = setup->Arena ? setup->Arena->ArenaId : 0;
    fields.QuickGameLock = setup->QuickGameLockFlag == 1 ? 1 : 0;
    fields.SidesChanged = setup->SidesChangedFlag == 1 ? 1 : 0;
    fields.HomeRosterIndex = GameSnapshotTeamIndex(setup->HomeTeam);
    fields.AwayRosterIndex = GameSnapshotTeamIndex(setup->AwayTeam);
    fields.HomeTeamId = static_cast<uint8_t>(setup->HomeTeamId);
    fields.AwayTeamId = static_cast<uint8_t>(setup->AwayTeamId);
    fields.HomeUniformId = setup->HomeUniform ? setup->HomeUniform->UniformId : 0;
    fields.AwayUniformId = setup->AwayUniform ? setup->AwayUniform->UniformId : 0;
    for (int i = 0; i < GAMEMODE_USER_SLOTS; ++i) {
        const GAMEMODE_USER_SLOT& slot = setup->Slots[i];
        USER_SLOT_RECORD& record = fields.Slots[i];
        GameSetupSnapshot_PackUserSlot(slot, &record);
        if (!slot.Profile) continue;
        record.ProfileId = GameSnapshotProfileId(slot.Profile);
        record.ProfileNameHash = GameSnapshotProfileNameHash(slot.Profile);
        record.PreviousProfileId = GameSnapshotProfileId(slot.PreviousProfile);
        record.PreviousProfileNameHash = slot.PreviousProfile ? GameSnapshotProfileNameHash(slot.PreviousProfile)
                                                              : GameSnapshotDefaultNameHash();
    }
    return fields;
}

void GameSnapshotWriteSetupFields(const GAME_SNAPSHOT_SETUP_FIELDS& fields, uint8_t* out) {
    BITSTREAM_WRITER writer(out, GAME_SNAPSHOT_SETUP_STREAM_BYTES);
    writer.WriteBits(fields.ArenaId, 16);
    for (uint8_t byte : {fields.QuickGameLock, fields.SidesChanged, fields.HomeRosterIndex, fields.AwayRosterIndex,
                         fields.HomeTeamId, fields.AwayTeamId})
        writer.WriteBits(byte, 8);
    writer.WriteBits(fields.HomeUniformId, 16);
    writer.WriteBits(fields.AwayUniformId, 16);
    for (const USER_SLOT_RECORD& record : fields.Slots) UserSlotRecord_Write(record, &writer);
    writer.Finish();
}

GAME_SNAPSHOT_SETUP_FIELDS GameSnapshotReadSetupFields(const uint8_t* bytes) {
    BITSTREAM_READER reader(bytes, GAME_SNAPSHOT_SETUP_STREAM_BYTES);
    GAME_SNAPSHOT_SETUP_FIELDS fields{};
    fields.ArenaId = static_cast<uint16_t>(reader.ReadBits(16));
    for (uint8_t* byte : {&fields.QuickGameLock, &fields.SidesChanged, &fields.HomeRosterIndex,
                          &fields.AwayRosterIndex, &fields.HomeTeamId, &fields.AwayTeamId})
        *byte = static_cast<uint8_t>(reader.ReadBits(8));
    fields.HomeUniformId = static_cast<uint16_t>(reader.ReadBits(16));
    fields.AwayUniformId = static_cast<uint16_t>(reader.ReadBits(16));
    for (USER_SLOT_RECORD& record : fields.Slots) record = UserSlotRecord_Read(&reader);
    return fields;
}

STADIUMDATA* GameSnapshotFindArena(uint16_t id) {
    for (uint32_t i = 0; i < Roster_GetArenaCount(); ++i)
        if (STADIUMDATA* arena = Roster_GetArenaByIndex(i); arena && arena->ArenaId == id) return arena;
    return nullptr;
}

// A damaged or foreign snapshot must not point the set-up at records that
// are not there. The no-team index and a zero arena id name nothing; a
// zero uniform id is a uniform when the roster has one of that id.
GAME_SNAPSHOT_SETUP_TARGETS GameSnapshotResolve(const GAME_SNAPSHOT_SETUP_FIELDS& fields) {
    GAME_SNAPSHOT_SETUP_TARGETS targets;
    auto team = [&](uint8_t index) -> TEAMDATA* {
        if (index == kGameSnapshotNoTeam) return nullptr;
        if (index >= Roster_GetTeamCount()) targets.Valid = false;
        return targets.Valid ? Roster_GetTeamByIndex(index) : nullptr;
    };
    auto uniform = [&](uint16_t id) -> UNIFORMDATA* {
        UNIFORMDATA* found = Roster_FindUniformById(id);
        if (id && !found) targets.Valid = false;
        return found;
    };
    if (fields.ArenaId) {
        targets.Arena = GameSnapshotFindArena(fields.ArenaId);
        targets.Valid = targets.Arena != nullptr;
    }
    targets.HomeTeam = team(fields.HomeRosterIndex);
    targets.AwayTeam = team(fields.AwayRosterIndex);
    targets.HomeUniform = uniform(fields.HomeUniformId);
    targets.AwayUniform = uniform(fields.AwayUniformId);
    return targets;
}

// The record a kept profile played in: by its id first, else by its name.
int GameSnapshotFindProfileRecord(const GAME_SNAPSHOT_SETUP_FIELDS& fields, const USER_PROFILE* profile) {
    const uint32_t id = GameSnapshotProfileId(profile);
    for (int l = 0; l < GAMEMODE_USER_SLOTS; ++l)
        if (fields.Slots[l].ProfileId == id) return l;
    const uint32_t hash = GameSnapshotProfileNameHash(profile);
    for (int l = 0; l < GAMEMODE_USER_SLOTS; ++l)
        if (fields.Slots[l].ProfileNameHash == hash) return l;
    return -1;
}

// Users signed in now keep their seats from the snapshot when they played
// in it; other slots that have input take the remaining player seats.
void GameSnapshotAssignSlots(const GAME_SNAPSHOT_SETUP_FIELDS& fields) {
    USER_PROFILE* kept[GAMEMODE_USER_SLOTS];
    for (int i = 0; i < GAMEMODE_USER_SLOTS; ++i) {
        GAMEMODE_USER_SLOT* slot = GameMode_GetUserSlot(i);
        GameSetupSnapshot_UnpackUserSlot(fields.Slots[i], slot);
        kept[i] = slot->Profile;
        slot->Side = slot->PreviousSide = 0;
        slot->Profile = slot->PreviousProfile = nullptr;
    }
    bool used[GAMEMODE_USER_SLOTS] = {};
    bool seated[GAMEMODE_USER_SLOTS] = {};
    for (int k = 0; k < GAMEMODE_USER_SLOTS; ++k) {
        if (!kept[k]) continue;
        const int l = GameSnapshotFindProfileRecord(fields, kept[k]);
        if (l < 0) continue;
        const USER_SLOT_RECORD& record = fields.Slots[l];
        GAMEMODE_USER_SLOT* slot = GameMode_GetUserSlot(k);
        used[l] = seated[k] = true;
        GameSetupSnapshot_UnpackUserSlot(record, slot);
        slot->Profile = kept[k];
        if (record.PreviousProfileId == GameSnapshotProfileId(kept[k]) ||
            record.PreviousProfileNameHash == GameSnapshotProfileNameHash(kept[k]))
            slot->PreviousProfile = kept[k];
    }
    for (int l = 0; l < GAMEMODE_USER_SLOTS; ++l) {
        GAMEMODE_USER_SLOT* slot = GameMode_GetUserSlot(l);
        if (seated[l] || !Lockstep_IsSlotInputValid(l, 0) || slot->Side != 0 || slot->Profile) continue;
        for (int r = 0; r < GAMEMODE_USER_SLOTS; ++r) {
            if (used[r] || fields.Slots[r].Side == 0) continue;
            used[r] = true;
            GameSetupSnapshot_UnpackUserSlot(fields.Slots[r], slot);
            slot->Profile = kept[l];
            break;
        }
    }
}

void GameSnapshotApplySetup(const GAME_SNAPSHOT_SETUP_FIELDS& fields, const GAME_SNAPSHOT_SETUP_TARGETS& targets) {
    GameMode_SetArena(targets.Arena);
    GameMode_SetHomeTeam(targets.HomeTeam);
    GameMode_SetAwayTeam(targets.AwayTeam);
    GameMode_SetHomeUniform(targets.HomeUniform);
    GameMode_SetAwayUniform(targets.AwayUniform);
    GameMode_SetHomeTeamId(fields.HomeTeamId);
    GameMode_SetAwayTeamId(fields.AwayTeamId);
    GameMode_SetQuickGameLockFlag(fields.QuickGameLock == 1 ? 1 : 0);
    GameMode_SetSidesChangedFlag(fields.SidesChanged == 1 ? 1 : 0);
    GameSnapshotAssignSlots(fields);
}

// --- user-slot preferences: 32 bits of sub-fields ---

uint32_t GameSnapshotPackUnit(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

uint32_t GameSnapshotPackPreferences(const GAMEMODE_CONTROLLER_PREFERENCES& p) {
    uint32_t packed = 0;
    auto put = [&packed](uint32_t value, int bits) { packed = (packed << bits) | (value & ((1u << bits) - 1)); };
    put(p.Preference1 != 0, 1);
    put(p.Preference2 != 0, 1);
    put(static_cast<uint32_t>(std::clamp(p.Preference3, 0, 2)), 2);
    put(p.Preference4 != 0, 1);
    put(static_cast<uint32_t>(std::clamp(p.ControllerShotContest, 0, 2)), 2);
    put(static_cast<uint32_t>(std::min(p.Preference6, 2)), 4);
    put(GameSnapshotPackUnit(p.ControllerDefensiveAssist), 8);
    put(GameSnapshotPackUnit(p.Preference8), 8);
    for (int32_t flag : {p.ControllerPassingIcons, p.ControllerDefensiveIcons, p.Preference11,
                         p.ControllerIconLeadPassing, p.Preference13})
        put(flag != 0, 1);
    return packed;
}

void GameSnapshotUnpackPreferences(uint32_t packed, GAMEMODE_CONTROLLER_PREFERENCES* p) {
    int left = 32;
    auto take = [&](int bits) {
        left -= bits;
        return (packed >> left) & ((1u << bits) - 1);
    };
    constexpr float kUnit = 0.003921569f;
    p->Preference1 = static_cast<int32_t>(take(1));
    p->Preference2 = static_cast<int32_t>(take(1));
    p->Preference3 = static_cast<int32_t>(take(2));
    p->Preference4 = static_cast<int32_t>(take(1));
    p->ControllerShotContest = static_cast<int32_t>(take(2));
    p->Preference6 = GameSnapshotSignExtend(take(4), 4);
    p->ControllerDefensiveAssist = static_cast<float>(take(8)) * kUnit;
    p->Preference8 = static_cast<float>(take(8)) * kUnit;
    for (int32_t* flag : {&p->ControllerPassingIcons, &p->ControllerDefensiveIcons, &p->Preference11,
                          &p->ControllerIconLeadPassing, &p->Preference13})
        *flag = static_cast<int32_t>(take(1));
}

void GameSnapshotResetPads() {
    for (int32_t controller = 0; controller < 8; ++controller) {
        PCINPUT_DEVICE* device = PCInputDevices_Get(controller);
        device->buttons = device->previousButtons = 0;
        device->heldSeconds = 0.0f;
    }
}

}  // namespace

void GameSetupSnapshot_PackUserSlot(const GAMEMODE_USER_SLOT& slot, USER_SLOT_RECORD* record) {
    record->Side = slot.Side;
    record->PreviousSide = slot.PreviousSide;
    record->ControllerConfig = slot.ControllerConfig;
    record->PositionSlot = slot.Block.PositionSlot;
    record->ConfigFlag = slot.ConfigFlag != 0 ? 1 : 0;
    record->Preferences = GameSnapshotPackPreferences(slot.Block.Preferences);
    record->Preference14 = slot.Block.Preferences.ControllerVibrate != 0 ? 1 : 0;
}

void GameSetupSnapshot_UnpackUserSlot(const USER_SLOT_RECORD& record, GAMEMODE_USER_SLOT* slot) {
    slot->Side = record.Side;
    slot->PreviousSide = record.PreviousSide;
    slot->ControllerConfig = record.ControllerConfig;
    slot->Block.PositionSlot = record.PositionSlot;
    slot->ConfigFlag = record.ConfigFlag;
    GameSnapshotUnpackPreferences(record.Preferences, &slot->Block.Preferences);
    slot->Block.Preferences.ControllerVibrate = static_cast<int32_t>(record.Preference14);
}

void UserSlotRecord_Write(const USER_SLOT_RECORD& record, BITSTREAM_WRITER* writer) {
    writer->WriteBits(static_cast<uint32_t>(record.Side), 2);
    writer->WriteBits(static_cast<uint32_t>(record.PreviousSide), 2);
    writer->WriteBits(static_cast<uint32_t>(record.ControllerConfig), 2);
    writer->WriteBits(static_cast<uint32_t>(record.PositionSlot), 5);
    writer->WriteBits(static_cast<uint32_t>(record.ConfigFlag), 8);
    writer->WriteBits(record.Preferences, 32);
    writer->WriteBits(record.Preference14, 1);
    writer->WriteBits(record.PreviousProfileId, 31);
    writer->WriteBits(record.ProfileId, 31);
    writer->WriteBits(record.PreviousProfileNameHash, 32);
    writer->WriteBits(record.ProfileNameHash, 32);
}

USER_SLOT_RECORD UserSlotRecord_Read(BITSTREAM_READER* reader) {
    USER_SLOT_RECORD record{};
    record.Side = static_cast<int32_t>(reader->ReadBits(2));
    record.PreviousSide = static_cast<int32_t>(reader->ReadBits(2));
    record.ControllerConfig = GameSnapshotSignExtend(reader->ReadBits(2), 2);
    record.PositionSlot = GameSnapshotSignExtend(reader->ReadBits(5), 5);
    record.ConfigFlag = static_cast<int32_t>(reader->ReadBits(8));
    record.Preferences = static_cast<uint32_t>(reader->ReadBits(32));
    record.Preference14 = static_cast<uint32_t>(reader->ReadBits(1));
    record.PreviousProfileId = static_cast<uint32_t>(reader->ReadBits(31));
    record.ProfileId = static_cast<uint32_t>(reader->ReadBits(31));
    record.PreviousProfileNameHash = static_cast<uint32_t>(reader->ReadBits(32));
    record.ProfileNameHash = static_cast<uint32_t>(reader->ReadBits(32));
    return record;
}

void GameSetupSnapshot_Write(uint8_t* out) { GameSnapshotWriteSetupFields(GameSnapshotCollectSetup(), out); }

uint32_t GameSetupSnapshot_GetSize() { return GAME_SNAPSHOT_SETUP_BYTES; }

bool GameSnapshot_UnpackSetup(const uint8_t* bytes, uint32_t size) {
    if (!bytes || size < GAME_SNAPSHOT_SETUP_STREAM_BYTES) return false;
    const GAME_SNAPSHOT_SETUP_FIELDS fields = GameSnapshotReadSetupFields(bytes);
    const GAME_SNAPSHOT_SETUP_TARGETS targets = GameSnapshotResolve(fields);
    if (!targets.Valid) return false;
    GameSnapshotApplySetup(fields, targets);
    return true;
}

void GameSettingsSnapshot_Write(uint8_t* out) {
    BITSTREAM_WRITER records(out + GAME_SNAPSHOT_RECORDS_AT, GAME_SNAPSHOT_MODE_SETTINGS_AT);
    SettingsRecords_WriteBits(&records);
    records.Finish();
    ModeSettings_PackBits(out + GAME_SNAPSHOT_MODE_SETTINGS_AT);
    GameSetupSnapshot_Write(out + GAME_SNAPSHOT_SETUP_AT);
    Audio_WriteStateBlock(out + GAME_SNAPSHOT_AUDIO_AT);
    ControllerProfiles_Pack(ControllerProfiles_Get(), out + GAME_SNAPSHOT_PROFILES_AT);
    std::memcpy(out + GAME_SNAPSHOT_BINDINGS_AT, ControlBinding_GetData(), sizeof(CONTROL_BINDING_DATA));
}

bool GameSnapshot_Unpack(const uint8_t* bytes, uint32_t size) {
    if (!bytes || size < GAME_SNAPSHOT_BYTES) return false;
    const GAME_SNAPSHOT_SETUP_FIELDS fields = GameSnapshotReadSetupFields(bytes + GAME_SNAPSHOT_SETUP_AT);
    const GAME_SNAPSHOT_SETUP_TARGETS targets = GameSnapshotResolve(fields);
    if (!targets.Valid) return false;
    // Bindings from a damaged image would index past their tables later on.
    CONTROL_BINDING_DATA bindings;
    std::memcpy(&bindings, bytes + GAME_SNAPSHOT_BINDINGS_AT, sizeof bindings);
    if (!ControlBinding_IsBlockValid(bindings)) return false;
    BITSTREAM_READER records(bytes + GAME_SNAPSHOT_RECORDS_AT, GAME_SNAPSHOT_MODE_SETTINGS_AT);
    SettingsRecords_ReadBits(&records);
    ModeSettings_UnpackBits(bytes + GAME_SNAPSHOT_MODE_SETTINGS_AT);
    GameSnapshotApplySetup(fields, targets);
    Audio_ReadStateBlock(bytes + GAME_SNAPSHOT_AUDIO_AT);
    ControllerProfiles_Unpack(ControllerProfiles_Get(), bytes + GAME_SNAPSHOT_PROFILES_AT);
    *ControlBinding_GetData() = bindings;
    GameSnapshotResetPads();
    return true;
}
