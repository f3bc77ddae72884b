#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/datastore/settingscontainers.h"
#include "common/frontendscreens/saveslots.h"
#include "common/settings/settingsdata.h"
#include "kzlibrary/text/kztext_testing.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"

namespace {

class GameModeSaveDescription : public ::testing::Test {
protected:
    void SetUp() override {
        GameMode_BindData(&record_);
        record_.SaveSlot = 7;
        GameModeSaveMgr_ResetTables();
        player_.FirstName = first_;
        player_.LastName = last_;
        team_.TeamName = team_name_;
        team_.CityName = city_;
        team_.TeamId = 12;
    }
    void TearDown() override {
        GameMode_BindData(nullptr);
        CareerMode_SetPlayerData(nullptr, nullptr);
        Franchise_SetFrontOfficeVariant(false);
        Franchise_SetFrontOfficeTeam(nullptr);
        Franchise_SetGameModeSetting(0);
        GameModeSaveMgr_ResetTables();
    }
    std::u16string Described() {
        GameMode_UpdateSaveDescription();
        return GameModeSaveMgr_GetSlotInfo(7).description;
    }
    kztest::LINKED_TEXT_TABLE texts_{{
        {GAMEMODE_DESCRIPTION_CAREER, u"Career:"},
        {GAMEMODE_DESCRIPTION_CAREER_PLAYER, u"{0}"},
        {GAMEMODE_DESCRIPTION_CAREER_TEAM, u"@{0}"},
        {GAMEMODE_DESCRIPTION_CAREER_END, u"."},
        {GAMEMODE_DESCRIPTION_FRONT_OFFICE, u"FO"},
        {GAMEMODE_DESCRIPTION_FRANCHISE_SETTING, u"FS"},
        {GAMEMODE_DESCRIPTION_FRANCHISE, u"FR"},
        {GAMEMODE_DESCRIPTION_WITH_TEAM, u"{0}/{1}"},
        {GAMEMODE_DESCRIPTION_WITH_DATE, u"{0}-date"},
    }};
    GAMEMODE_DATA record_{};
    PLAYERDATA player_{};
    TEAMDATA team_{};
    kzwchar first_[4] = u"Ann";
    kzwchar last_[4] = u"Lee";
    kzwchar team_name_[6] = u"Bulls";
    kzwchar city_[5] = u"Bath";
};

TEST_F(GameModeSaveDescription, SlotZeroLeavesEveryEntryAlone) {
    record_.Mode = GAMEMODE_CAREERMODE;
    record_.SaveSlot = 0;
    CareerMode_SetPlayerData(&player_, &team_);
    GameMode_UpdateSaveDescription();
    for (int32_t slot = 1; slot <= SAVESLOT_COUNT; ++slot) {
        EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(slot).kind, 0u) << slot;
        EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(slot).description[0], 0) << slot;
    }
}

TEST_F(GameModeSaveDescription, ACareerNamesItsTeamUnlessItIsTheFreeAgentPool) {
    record_.Mode = GAMEMODE_CAREERMODE;
    CareerMode_SetPlayerData(&player_, &team_);
    EXPECT_EQ(Described(), u"Career:Ann Lee@Bath Bulls.");
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).kind, static_cast<uint32_t>(GameMode_GetSaveKind()));
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).kind, 2u) << "offline career";
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).online, 0u);
    team_.TeamId = GAMEMODE_FREE_AGENT_TEAM_ID;
    EXPECT_EQ(Described(), u"Career:Ann Lee.");
}

TEST_F(GameModeSaveDescription, AFranchiseTitleFollowsItsVariantAndSetting) {
    record_.Mode = GAMEMODE_FRANCHISE;
    EXPECT_EQ(Described(), u"FR-date");
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).kind, 4u);
    Franchise_SetGameModeSetting(1);
    EXPECT_EQ(Described(), u"FS-date");
    Franchise_SetFrontOfficeVariant(true);
    EXPECT_EQ(Described(), u"FO-date") << "front office without its team";
    Franchise_SetFrontOfficeTeam(&team_);
    EXPECT_EQ(Described(), u"FO/Bath Bulls");
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).kind, 3u);
    EXPECT_EQ(GameModeSaveMgr_GetSlotInfo(7).online, 0u);
}

TEST_F(GameModeSaveDescription, TheDescriptionIsCutTo63Characters) {
    record_.Mode = GAMEMODE_CAREERMODE;
    std::u16string long_name(100, u'x');
    std::vector<kzwchar> name(long_name.begin(), long_name.end());
    name.push_back(0);
    player_.LastName = name.data();
    player_.FirstName = nullptr;
    CareerMode_SetPlayerData(&player_, nullptr);
    const std::u16string described = Described();
    EXPECT_EQ(described.size(), 63u) << "the record keeps its terminator";
    EXPECT_EQ(described, u"Career:" + std::u16string(56, u'x'));
}

}  // namespace

namespace {

TEST(GameModeLocalSettings, TheCopyIsPutBackOnce) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    const float volume = user->CrowdVolume;
    GameMode_SaveLocalSettings();
    user->CrowdVolume = 0.125f;
    GameMode_RestoreLocalSettings();
    EXPECT_EQ(user->CrowdVolume, volume);
    user->CrowdVolume = 0.125f;
    GameMode_RestoreLocalSettings();  // nothing held any more
    EXPECT_EQ(user->CrowdVolume, 0.125f);
    user->CrowdVolume = volume;
}

}  // namespace
