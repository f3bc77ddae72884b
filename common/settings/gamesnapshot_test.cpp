#include "common/settings/gamesnapshot.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "common/audio/audio.h"
#include "common/datastore/settingscontainers.h"
#include "common/input/controlbinding.h"
#include "common/input/controllerprofilepack.h"
#include "common/input/pcinputdevices.h"
#include "common/lockstep/lockstep.h"
#include "common/settings/settingsbits.h"
#include "common/settings/settingsdata.h"
#include "common/userdata/userdata.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bitstream.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

void ResetSnapshotState() {
    GameMode_InitSetup();
    GlobalData_SetDefaults(GameDataStore_GetSavedItems());
    GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
    GameModeSettings_SetDefaults(GameDataStore_GetGameModeSettings());
    ControllerProfiles_Clear();
    ControlBinding_ResetDefaults();
    Lockstep_ResetSlots();
    std::vector<uint8_t> zeros(AUDIO_STATE_BLOCK_BYTES);
    Audio_ReadStateBlock(zeros.data());
}

template <class RECORD>
uint32_t* Words(RECORD* record) {
    return reinterpret_cast<uint32_t*>(record);
}

class GameSnapshotTest : public ::testing::Test {
protected:
    GameSnapshotTest() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 5));
        ResetSnapshotState();
    }
    ~GameSnapshotTest() override {
        ResetSnapshotState();
        Roster_Bind(nullptr);
    }
    // A set-up whose every part names a record the roster has.
    static void ChooseGame() {
        GameMode_SetArena(Roster_GetArenaByIndex(1));
        GameMode_SetHomeTeam(Roster_GetTeamByIndex(3));
        GameMode_SetAwayTeam(Roster_GetTeamByIndex(4));
        GameMode_SetHomeUniform(Roster_GetUniformByIndex(0));
        GameMode_SetAwayUniform(Roster_GetUniformByIndex(1));
        GameMode_SetHomeTeamId(0x1234);
        GameMode_SetAwayTeamId(7);
        GameMode_SetQuickGameLockFlag(1);
        GameMode_SetSidesChangedFlag(5);  // only 1 counts as set
    }
    static std::unique_ptr<USER_PROFILE> Profile(uint32_t id, const char16_t* name) {
        auto profile = std::make_unique<USER_PROFILE>();
        profile->UniqueId = id;
        UserProfile_SetName(profile.get(), name);
        return profile;
    }
    static std::vector<uint8_t> SetupImage() {
        std::vector<uint8_t> bytes(GAME_SNAPSHOT_SETUP_BYTES, 0);
        GameSetupSnapshot_Write(bytes.data());
        return bytes;
    }
    RosterImageBuilder builder_;
};

// --- the records as bit streams ---

TEST_F(GameSnapshotTest, ModeSettingsPackIntoExactly137BytesWithTwoPaddingBits) {
    for (uint32_t i = 0; i < sizeof(GAMEMODE_SETTINGS_DATA) / 4; ++i)
        Words(GameDataStore_GetGameModeSettings())[i] = 0xFFFFFFFFu;
    std::vector<uint8_t> bytes(MODE_SETTINGS_PACKED_BYTES + 1, 0xAA);
    ModeSettings_PackBits(bytes.data());
    EXPECT_EQ(MODE_SETTINGS_PACKED_BYTES, 137);
    EXPECT_EQ(bytes[136] & 3, 0);
    EXPECT_EQ(bytes[136] >> 2, 0x3F);
    EXPECT_EQ(bytes[137], 0xAA) << "nothing past the stream";
}

TEST_F(GameSnapshotTest, ModeSettingsReadBackWithFlagsAsZeroOrOne) {
    uint32_t* words = Words(GameDataStore_GetGameModeSettings());
    words[0] = 0xDEADBEEF;  // a word
    words[1] = 5;           // a flag
    words[70] = 9;          // the last flag
    std::vector<uint8_t> bytes(MODE_SETTINGS_PACKED_BYTES);
    ModeSettings_PackBits(bytes.data());
    GameModeSettings_SetDefaults(GameDataStore_GetGameModeSettings());
    ModeSettings_UnpackBits(bytes.data());
    EXPECT_EQ(words[0], 0xDEADBEEFu);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[70], 1u);
}

TEST_F(GameSnapshotTest, SettingsRecordsStreamKeepsEachFieldAtItsWidth) {
    uint32_t* saved = Words(GameDataStore_GetSavedItems());
    saved[1] = 0x3F000000;  // GameSpeed 0.5 as float bits
    saved[3] = 0xFFFFFFFF;  // an unsigned count: 31 bits
    saved[5] = 7;           // a flag
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    user->Playlist.Tracks[255].Value = 0xCAFEF00D;
    std::memcpy(user->CareerProfileBlock.LongText, "AB\0stale", 8);
    user->CareerProfileBlock.Pad[0] = 0x77;  // padding travels nowhere
    user->CareerProfileBlock.Value = 0x12345678;
    GameDataStore_GetSetupRules()->Words[64] = 0xC0FFEE;

    std::vector<uint8_t> bytes(GAME_SNAPSHOT_MODE_SETTINGS_AT);
    BITSTREAM_WRITER writer(bytes.data(), static_cast<int>(bytes.size()));
    SettingsRecords_WriteBits(&writer);
    writer.Finish();
    EXPECT_FALSE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetLength(), 2556);
    EXPECT_EQ(bytes.back() & 3, 0) << "968 + 18,607 + 871 bits end two bits short of a byte";

    ResetSnapshotState();
    BITSTREAM_READER reader(bytes.data(), static_cast<int>(bytes.size()));
    SettingsRecords_ReadBits(&reader);
    EXPECT_EQ(saved[1], 0x3F000000u);
    EXPECT_EQ(saved[3], 0x7FFFFFFFu);
    EXPECT_EQ(saved[5], 1u);
    EXPECT_EQ(user->Playlist.Tracks[255].Value, 0xCAFEF00Du);
    EXPECT_STREQ(user->CareerProfileBlock.LongText, "AB");
    EXPECT_EQ(std::memcmp(user->CareerProfileBlock.LongText + 2, "\0\0\0\0\0\0", 6), 0)
        << "bytes after the terminator go out as zeros";
    EXPECT_EQ(user->CareerProfileBlock.Pad[0], 0);
    EXPECT_EQ(user->CareerProfileBlock.Value, 0x12345678u);
    EXPECT_EQ(GameDataStore_GetSetupRules()->Words[64], 0xC0FFEEu);
}

// --- user slots ---

TEST_F(GameSnapshotTest, UserSlotPreferencesFollowTheirPackingRules) {
    struct CASE {
        float unit;
        float read_back;
    };
    const CASE cases[] = {{0.5f, 0.49803925f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const CASE& c : cases) {
        GAMEMODE_USER_SLOT slot{};
        slot.Block.Preferences.ControllerDefensiveAssist = c.unit;
        slot.Block.Preferences.Preference8 = c.unit;
        USER_SLOT_RECORD record{};
        GameSetupSnapshot_PackUserSlot(slot, &record);
        GAMEMODE_USER_SLOT back{};
        GameSetupSnapshot_UnpackUserSlot(record, &back);
        EXPECT_FLOAT_EQ(back.Block.Preferences.ControllerDefensiveAssist, c.read_back) << c.unit;
        EXPECT_EQ(back.Block.Preferences.Preference8, c.read_back) << c.unit;
    }
    GAMEMODE_USER_SLOT slot{};
    slot.Block.Preferences.Preference3 = 3;
    slot.Block.Preferences.ControllerShotContest = -1;
    slot.Block.Preferences.Preference6 = 5;
    slot.Block.Preferences.Preference13 = 4;
    slot.Block.Preferences.ControllerVibrate = 1;
    slot.ControllerConfig = -2;
    slot.Block.PositionSlot = -3;
    slot.ConfigFlag = 9;
    USER_SLOT_RECORD record{};
    GameSetupSnapshot_PackUserSlot(slot, &record);
    std::vector<uint8_t> bytes(32);
    BITSTREAM_WRITER writer(bytes.data(), 32);
    UserSlotRecord_Write(record, &writer);
    writer.Finish();
    BITSTREAM_READER reader(bytes.data(), 32);
    GAMEMODE_USER_SLOT back{};
    GameSetupSnapshot_UnpackUserSlot(UserSlotRecord_Read(&reader), &back);
    EXPECT_EQ(back.Block.Preferences.Preference3, 2);
    EXPECT_EQ(back.Block.Preferences.ControllerShotContest, 0);
    EXPECT_EQ(back.Block.Preferences.Preference6, 2);
    EXPECT_EQ(back.Block.Preferences.Preference13, 1);
    EXPECT_EQ(back.Block.Preferences.ControllerVibrate, 1);
    EXPECT_EQ(back.ControllerConfig, -2);
    EXPECT_EQ(back.Block.PositionSlot, -3);
    EXPECT_EQ(back.ConfigFlag, 1);

    slot.Block.Preferences.Preference6 = -3;  // negative values keep their sign
    GameSetupSnapshot_PackUserSlot(slot, &record);
    GameSetupSnapshot_UnpackUserSlot(record, &back);
    EXPECT_EQ(back.Block.Preferences.Preference6, -3);
}

// Bits [from, from + count) of a stream, most significant first.
uint64_t StreamBits(const std::vector<uint8_t>& bytes, int from, int count) {
    BITSTREAM_READER reader(bytes.data(), static_cast<int>(bytes.size()));
    if (from > 0) {
        for (int skipped = 0; skipped < from; skipped += 32) reader.ReadBits(std::min(32, from - skipped));
    }
    return reader.ReadBits(count);
}

TEST_F(GameSnapshotTest, ASlotWritesItsProfilesIdsAndNameHashesOrZeros) {
    auto ann = Profile(0x11, u"Ann");
    GameMode_GetUserSlot(1)->Profile = ann.get();
    GameMode_GetUserSlot(1)->PreviousProfile = ann.get();
    const std::vector<uint8_t> bytes = SetupImage();
    constexpr int kSlot0Ids = 96 + 52;
    EXPECT_EQ(StreamBits(bytes, kSlot0Ids, 62), 0u) << "slot without profile: zero ids";
    EXPECT_EQ(StreamBits(bytes, kSlot0Ids + 62, 64), 0u) << "and zero name hashes";
    constexpr int kSlot1Ids = kSlot0Ids + GAME_SNAPSHOT_USER_SLOT_BITS;
    const uint32_t hash = KZString_CrcWide(u"Ann", KZSTRING_WHOLE_TEXT);
    EXPECT_EQ(StreamBits(bytes, kSlot1Ids, 31), 0x11u);
    EXPECT_EQ(StreamBits(bytes, kSlot1Ids + 31, 31), 0x11u);
    EXPECT_EQ(StreamBits(bytes, kSlot1Ids + 62, 32), hash);
    EXPECT_EQ(StreamBits(bytes, kSlot1Ids + 94, 32), hash);
}

TEST_F(GameSnapshotTest, TheSetupStreamFills235BytesAndLeavesTheRestOfItsRoom) {
    ChooseGame();
    std::vector<uint8_t> bytes(GAME_SNAPSHOT_SETUP_BYTES, 0xAA);
    GameSetupSnapshot_Write(bytes.data());
    EXPECT_EQ(GameSetupSnapshot_GetSize(), 332u);
    EXPECT_EQ(bytes[234] & 0x0F, 0) << "1,876 bits end with four padding bits";
    for (uint32_t i = GAME_SNAPSHOT_SETUP_STREAM_BYTES; i < GAME_SNAPSHOT_SETUP_BYTES; ++i)
        ASSERT_EQ(bytes[i], 0xAA) << i;
    EXPECT_EQ(StreamBits(bytes, 0, 16), Roster_GetArenaByIndex(1)->ArenaId);
    EXPECT_EQ(StreamBits(bytes, 16, 8), 1u);
    EXPECT_EQ(StreamBits(bytes, 24, 8), 0u);
    EXPECT_EQ(StreamBits(bytes, 48, 8), 0x34u) << "the team id's low byte";
}

// --- reading the set-up back ---

TEST_F(GameSnapshotTest, ReadingTheSetupRestoresArenaTeamsUniformsAndFlags) {
    ChooseGame();
    const std::vector<uint8_t> bytes = SetupImage();
    GameMode_InitSetup();
    ASSERT_TRUE(GameSnapshot_UnpackSetup(bytes.data(), GAME_SNAPSHOT_SETUP_BYTES));
    EXPECT_EQ(GameMode_GetArena(), Roster_GetArenaByIndex(1));
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(3));
    EXPECT_EQ(GameMode_GetAwayTeam(), Roster_GetTeamByIndex(4));
    EXPECT_EQ(GameMode_GetHomeUniform(), Roster_GetUniformByIndex(0));
    EXPECT_EQ(GameMode_GetAwayUniform(), Roster_GetUniformByIndex(1));
    EXPECT_EQ(GameMode_GetHomeTeamId(), 0x34);
    EXPECT_EQ(GameMode_GetAwayTeamId(), 7);
    EXPECT_EQ(GameMode_GetQuickGameLockFlag(), 1u);
    EXPECT_EQ(GameMode_GetSidesChangedFlag(), 0u);
}

TEST_F(GameSnapshotTest, SignedInUsersFindTheirOwnSeatsByIdThenByName) {
    auto ann = Profile(0x11, u"Ann");
    auto bob = Profile(0x22, u"Bob");
    GAMEMODE_USER_SLOT* recorded_ann = GameMode_GetUserSlot(3);
    recorded_ann->Profile = recorded_ann->PreviousProfile = ann.get();
    recorded_ann->Side = 1;
    recorded_ann->Block.PositionSlot = 4;
    GAMEMODE_USER_SLOT* recorded_bob = GameMode_GetUserSlot(5);
    recorded_bob->Profile = bob.get();
    recorded_bob->Side = 2;
    recorded_bob->Block.PositionSlot = 2;
    const std::vector<uint8_t> bytes = SetupImage();

    GameMode_InitSetup();
    bob->UniqueId = 0x99;  // only the name still matches
    GameMode_GetUserSlot(0)->Profile = ann.get();
    GameMode_GetUserSlot(7)->Profile = bob.get();
    ASSERT_TRUE(GameSnapshot_UnpackSetup(bytes.data(), GAME_SNAPSHOT_SETUP_BYTES));
    EXPECT_EQ(GameMode_GetUserSlot(0)->Profile, ann.get());
    EXPECT_EQ(GameMode_GetUserSlot(0)->PreviousProfile, ann.get());
    EXPECT_EQ(GameMode_GetUserSlot(0)->Side, 1);
    EXPECT_EQ(GameMode_GetUserSlot(0)->Block.PositionSlot, 4);
    EXPECT_EQ(GameMode_GetUserSlot(7)->Profile, bob.get());
    EXPECT_EQ(GameMode_GetUserSlot(7)->PreviousProfile, nullptr) << "recorded without a remembered profile";
    EXPECT_EQ(GameMode_GetUserSlot(7)->Side, 2);
    EXPECT_EQ(GameMode_GetUserSlot(7)->Block.PositionSlot, 2);
    EXPECT_EQ(GameMode_GetUserSlot(3)->Side, 0) << "the recorded seat's own slot is cleared";
    EXPECT_EQ(GameMode_GetUserSlot(3)->Profile, nullptr);
}

TEST_F(GameSnapshotTest, SlotsWithInputTakeTheRemainingPlayerSeatsInOrder) {
    GameMode_GetUserSlot(2)->Side = 2;
    GameMode_GetUserSlot(2)->Block.PositionSlot = 6;
    GameMode_GetUserSlot(4)->Side = 1;
    const std::vector<uint8_t> bytes = SetupImage();

    GameMode_InitSetup();
    Lockstep_SetSlotFrame(1, 0, true, 0);
    Lockstep_SetSlotFrame(6, 0, true, 0);
    Lockstep_SetSlotFrame(8, 0, true, 0);
    ASSERT_TRUE(GameSnapshot_UnpackSetup(bytes.data(), GAME_SNAPSHOT_SETUP_BYTES));
    EXPECT_EQ(GameMode_GetUserSlot(1)->Side, 2);
    EXPECT_EQ(GameMode_GetUserSlot(1)->Block.PositionSlot, 6);
    EXPECT_EQ(GameMode_GetUserSlot(6)->Side, 1);
    EXPECT_EQ(GameMode_GetUserSlot(8)->Side, 0) << "no player seat left";
    EXPECT_EQ(GameMode_GetUserSlot(2)->Side, 0) << "a slot without input keeps no seat";
}

TEST_F(GameSnapshotTest, ASetupNamingMissingRecordsChangesNothing) {
    struct CASE {
        const char* what;
        int bit;
        int bits;
        uint32_t value;
    };
    const CASE cases[] = {
        {"unknown arena", 0, 16, 0xFFFF},
        {"home index past the teams", 32, 8, 0xFE},
        {"away index past the teams", 40, 8, 0xFE},
        {"unknown home uniform", 64, 16, 0xFFFF},
        {"unknown away uniform", 80, 16, 0xFFFF},
    };
    ChooseGame();
    const std::vector<uint8_t> good = SetupImage();
    for (const CASE& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Overwrite the field in place.
        for (int i = 0; i < c.bits; ++i) {
            const int bit = c.bit + i;
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
            const bool set = (c.value >> (c.bits - 1 - i)) & 1;
            bytes[bit / 8] = static_cast<uint8_t>(set ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
        }
        GameMode_InitSetup();
        EXPECT_FALSE(GameSnapshot_UnpackSetup(bytes.data(), GAME_SNAPSHOT_SETUP_BYTES)) << c.what;
        EXPECT_EQ(GameMode_GetHomeTeam(), nullptr) << c.what;
        EXPECT_EQ(GameMode_GetArena(), nullptr) << c.what;
    }
    EXPECT_FALSE(GameSnapshot_UnpackSetup(good.data(), GAME_SNAPSHOT_SETUP_STREAM_BYTES - 1));
    EXPECT_FALSE(GameSnapshot_UnpackSetup(nullptr, GAME_SNAPSHOT_SETUP_BYTES));
}

// --- the whole image ---

TEST_F(GameSnapshotTest, TheImagePlacesEachPartAtItsOffset) {
    ChooseGame();
    ControllerProfiles_Get()->count = 2;
    ControllerProfiles_Get()->profiles[1].secondary[74] = 0xBEEF;
    std::vector<uint8_t> image(GAME_SNAPSHOT_BYTES, 0xAA);
    GameSettingsSnapshot_Write(image.data());

    std::vector<uint8_t> mode(MODE_SETTINGS_PACKED_BYTES);
    ModeSettings_PackBits(mode.data());
    EXPECT_EQ(std::memcmp(image.data() + 2556, mode.data(), mode.size()), 0);
    const std::vector<uint8_t> setup = SetupImage();
    EXPECT_EQ(std::memcmp(image.data() + 2693, setup.data(), GAME_SNAPSHOT_SETUP_STREAM_BYTES), 0);
    EXPECT_EQ(image[2693 + 235], 0xAA);
    std::vector<uint8_t> profiles(CONTROLLER_PROFILES_PACKED_BYTES);
    ControllerProfiles_Pack(ControllerProfiles_Get(), profiles.data());
    EXPECT_EQ(CONTROLLER_PROFILES_PACKED_BYTES, 19104u);
    EXPECT_EQ(std::memcmp(image.data() + 49661, profiles.data(), profiles.size()), 0);
    for (uint32_t i = 68765; i < 68768; ++i) EXPECT_EQ(image[i], 0xAA) << "not written: " << i;
    EXPECT_EQ(std::memcmp(image.data() + 68768, ControlBinding_GetData(), 7632), 0);
    EXPECT_EQ(image.size(), 76400u);
}

TEST_F(GameSnapshotTest, ReadingTheImageRestoresEverythingAndClearsThePads) {
    ChooseGame();
    Words(GameDataStore_GetSavedItems())[7] = 9;
    GameDataStore_GetUserSavedItems()->TimeFormat = 1;
    Words(GameDataStore_GetGameModeSettings())[0] = 0x5150;
    ControllerProfiles_Get()->count = 2;
    ControllerProfiles_Get()->profiles[1].secondary[74] = 0xBEEF;
    ControlBinding_GetData()->sensitivity = 7.0f;
    std::vector<uint8_t> audio(AUDIO_STATE_BLOCK_BYTES, 0x5A);
    Audio_ReadStateBlock(audio.data());
    std::vector<uint8_t> image(GAME_SNAPSHOT_BYTES);
    GameSettingsSnapshot_Write(image.data());

    ResetSnapshotState();
    PCInputDevices_Get(7)->buttons = 0x10;
    EXPECT_FALSE(GameSnapshot_Unpack(image.data(), GAME_SNAPSHOT_BYTES - 1));
    EXPECT_EQ(GameDataStore_GetUserSavedItems()->TimeFormat, 0) << "a short image changes nothing";
    ASSERT_TRUE(GameSettingsSnapshot_Read(image.data(), GAME_SNAPSHOT_BYTES));
    EXPECT_EQ(Words(GameDataStore_GetSavedItems())[7], 9u);
    EXPECT_EQ(GameDataStore_GetUserSavedItems()->TimeFormat, 1);
    EXPECT_EQ(Words(GameDataStore_GetGameModeSettings())[0], 0x5150u);
    EXPECT_EQ(ControllerProfiles_Get()->profiles[1].secondary[74], 0xBEEF);
    EXPECT_EQ(ControlBinding_GetData()->sensitivity, 7.0f);
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(3));
    EXPECT_EQ(PCInputDevices_Get(7)->buttons, 0u);
    std::vector<uint8_t> audio_back(AUDIO_STATE_BLOCK_BYTES);
    Audio_WriteStateBlock(audio_back.data());
    EXPECT_EQ(audio_back, audio);
}

TEST_F(GameSnapshotTest, AnImageWithABrokenSetupChangesNothing) {
    ChooseGame();
    std::vector<uint8_t> image(GAME_SNAPSHOT_BYTES);
    GameSettingsSnapshot_Write(image.data());
    image[GAME_SNAPSHOT_SETUP_AT + 4] = 0xFE;  // the home team's index
    GameDataStore_GetUserSavedItems()->TimeFormat = 1;
    EXPECT_FALSE(GameSnapshot_Unpack(image.data(), GAME_SNAPSHOT_BYTES));
    EXPECT_EQ(GameDataStore_GetUserSavedItems()->TimeFormat, 1);
}

TEST_F(GameSnapshotTest, AnImageWithBrokenBindingsChangesNothing) {
    ChooseGame();
    std::vector<uint8_t> image(GAME_SNAPSHOT_BYTES);
    GameSettingsSnapshot_Write(image.data());
    const int32_t too_many = 999;
    std::memcpy(image.data() + GAME_SNAPSHOT_BINDINGS_AT + offsetof(CONTROL_BINDING_DATA, profile_count), &too_many, 4);
    GameDataStore_GetUserSavedItems()->TimeFormat = 1;
    const int32_t profiles = ControlBinding_GetData()->profile_count;
    EXPECT_FALSE(GameSnapshot_Unpack(image.data(), GAME_SNAPSHOT_BYTES));
    EXPECT_EQ(GameDataStore_GetUserSavedItems()->TimeFormat, 1);
    EXPECT_EQ(ControlBinding_GetData()->profile_count, profiles);
}

}  // namespace
