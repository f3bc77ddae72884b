#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "qbl/franchise/franchise.h"
#include "qbl/franchise/frontofficeupgrades.h"
#include "qbl/gamemodes/careermenu_refresh.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/offlinepurchases.h"

namespace {

static_assert(offsetof(OFFLINE_PURCHASED_DATA, FrontOfficeLevel) == 1606);
static_assert(offsetof(OFFLINE_PURCHASED_DATA, FrontOfficeExperience) == 1608);
static_assert(offsetof(OFFLINE_PURCHASED_DATA, UpgradeOwned) == 1612);

class OfflinePurchases : public ::testing::Test {
protected:
    // A mode record of its own: other tests may leave another one bound.
    OfflinePurchases() : previous_mode_data(GameMode_GetData()), mode_data(std::make_unique<GAMEMODE_DATA>()) {
        GameMode_BindData(mode_data.get());
        ResetAll();
    }
    ~OfflinePurchases() override {
        ResetAll();
        GameMode_BindData(previous_mode_data);
    }
    static void ResetAll() {
        Franchise_ResetFrontOfficeUpgrades();
        Franchise_SetFrontOfficeVariant(false);
        GameMode_Reset();
        OfflinePurchases_ClearSynced();
        std::memset(OfflinePurchases_GetSyncedCopy(), 0, sizeof(OFFLINE_PURCHASED_DATA));
        std::memset(CareerMode_GetData(), 0, CAREERMODE_DATA_SIZE);
    }
    static void StartFrontOffice() {
        GameMode_SetKind(GAMEMODE_FRANCHISE);
        Franchise_SetFrontOfficeVariant(true);
    }
    GAMEMODE_DATA* previous_mode_data;
    std::unique_ptr<GAMEMODE_DATA> mode_data;
    OFFLINE_PURCHASED_DATA record{};
};

TEST_F(OfflinePurchases, CareerBlockIsExactlyTheCareerBytesOfThePurchasedProgress) {
    uint8_t* career = CareerMode_GetData();
    for (int i = 0; i < CAREERMODE_DATA_SIZE; ++i) career[i] = static_cast<uint8_t>(i * 7 + 3);
    OfflinePurchases_CaptureCareer(&record);
    EXPECT_EQ(record.Career[0], career[8375]);
    EXPECT_EQ(record.Career[1604], career[9979]);
    EXPECT_EQ(std::memcmp(record.Career, career + 8375, 1605), 0);
    EXPECT_EQ(record.Unused, 0);
    EXPECT_EQ(record.FrontOfficeLevel, 0);
}

TEST_F(OfflinePurchases, ApplyingTheCareerBlockCopiesBackOnlyThoseBytesAndRebuilds) {
    std::memset(record.Career, 0xAB, sizeof record.Career);
    const int refreshes = CareerMenu_GetRefreshCount();
    OfflinePurchases_ApplyCareer(&record);
    const uint8_t* career = CareerMode_GetData();
    EXPECT_EQ(career[8374], 0);
    EXPECT_EQ(career[8375], 0xAB);
    EXPECT_EQ(career[9979], 0xAB);
    EXPECT_EQ(career[9980], 0);
    EXPECT_EQ(CareerMenu_GetRefreshCount(), refreshes + 1);
}

TEST_F(OfflinePurchases, CaptureFrontOfficeStoresOwnedFlagsLevelAtLeastOneAndExperience) {
    StartFrontOffice();
    Franchise_SetUpgradeOwned(5, true);
    Franchise_SetUpgradeOwned(143, true);
    Franchise_SetManagerLevel(0);
    Franchise_SetManagerExperience(4321);
    OfflinePurchases_CaptureFrontOffice(&record);
    EXPECT_EQ(record.UpgradeOwned[0], 1u);  // always owned in the front-office variant
    EXPECT_EQ(record.UpgradeOwned[5], 1u);
    EXPECT_EQ(record.UpgradeOwned[6], 0u);
    EXPECT_EQ(record.UpgradeOwned[143], 1u);
    EXPECT_EQ(record.FrontOfficeLevel, 1);
    EXPECT_EQ(record.FrontOfficeExperience, 4321u);
}

TEST_F(OfflinePurchases, EmptyRecordTakesNothingAway) {
    StartFrontOffice();
    Franchise_SetUpgradeOwned(9, true);
    Franchise_SetManagerLevel(6);
    Franchise_SetManagerExperience(800);
    OfflinePurchases_ApplyFrontOffice(&record);
    EXPECT_TRUE(Franchise_IsUpgradeOwned(9));
    EXPECT_FALSE(Franchise_IsUpgradeOwned(10));
    EXPECT_EQ(Franchise_GetManagerLevel(), 6);
    EXPECT_EQ(Franchise_GetManagerExperience(), 800);
}

TEST_F(OfflinePurchases, EmptyRecordOnAFreshFrontOfficeRaisesTheLevelToOne) {
    StartFrontOffice();
    OfflinePurchases_ApplyFrontOffice(&record);
    EXPECT_EQ(Franchise_GetManagerLevel(), 1);
}

TEST_F(OfflinePurchases, UpgradeBoughtElsewhereBecomesOwnedAndActiveInItsGroup) {
    StartFrontOffice();
    const int group = Franchise_GetUpgradeGroup(7);
    int other = -1;
    for (int i = 0; i < FRONTOFFICE_UPGRADE_COUNT && other < 0; ++i)
        if (i != 7 && Franchise_GetUpgradeGroup(i) == group) other = i;
    ASSERT_GE(other, 0);
    Franchise_SetUpgradeOwned(other, true);
    Franchise_ActivateUpgrade(other);
    record.UpgradeOwned[7] = 1;
    OfflinePurchases_ApplyFrontOffice(&record);
    EXPECT_TRUE(Franchise_IsUpgradeOwned(7));
    EXPECT_TRUE(Franchise_IsUpgradeActive(7));
    EXPECT_FALSE(Franchise_IsUpgradeActive(other));
    EXPECT_TRUE(Franchise_IsUpgradeOwned(other));
}

TEST_F(OfflinePurchases, UpgradeOwnedOnBothSidesKeepsItsActiveChoice) {
    StartFrontOffice();
    Franchise_SetUpgradeOwned(12, true);
    Franchise_SetUpgradeOwned(13, true);
    Franchise_ActivateUpgrade(13);
    record.UpgradeOwned[12] = 1;
    OfflinePurchases_ApplyFrontOffice(&record);
    EXPECT_TRUE(Franchise_IsUpgradeActive(13));
    EXPECT_FALSE(Franchise_IsUpgradeActive(12));
}

TEST_F(OfflinePurchases, LevelAndExperienceTakeTheLargerSide) {
    struct Case {
        uint16_t record_level;
        int32_t live_level;
        uint32_t record_xp;
        int32_t live_xp;
        int32_t level;
        int32_t xp;
    };
    const Case cases[] = {
        {9, 4, 100, 2000, 9, 2000},
        {2, 4, 5000, 2000, 4, 5000},
        {0, 0, 0, 0, 1, 0},
        // The experience compares signed: a wrapped record value never wins.
        {1, 1, 0xFFFFFFFFu, 10, 1, 10},
    };
    for (const Case& c : cases) {
        ResetAll();
        StartFrontOffice();
        Franchise_SetManagerLevel(c.live_level);
        Franchise_SetManagerExperience(c.live_xp);
        record = OFFLINE_PURCHASED_DATA{};
        record.FrontOfficeLevel = c.record_level;
        record.FrontOfficeExperience = c.record_xp;
        OfflinePurchases_ApplyFrontOffice(&record);
        EXPECT_EQ(Franchise_GetManagerLevel(), c.level) << c.record_level << " vs " << c.live_level;
        EXPECT_EQ(Franchise_GetManagerExperience(), c.xp) << c.record_xp << " vs " << c.live_xp;
    }
}

TEST_F(OfflinePurchases, MergingStartsNoSaveStepButAPurchaseDoes) {
    StartFrontOffice();
    for (int i = 0; i < OFFLINE_PURCHASED_UPGRADE_COUNT; ++i) record.UpgradeOwned[i] = 1;
    const int before = Franchise_GetUpgradeSaveRequestCount();
    OfflinePurchases_ApplyFrontOffice(&record);
    EXPECT_EQ(Franchise_GetUpgradeSaveRequestCount(), before);
    EXPECT_FALSE(OfflinePurchases_IsApplying());
    Franchise_SetUpgradeOwned(3, true);
    EXPECT_EQ(Franchise_GetUpgradeSaveRequestCount(), before + 1);
}

TEST_F(OfflinePurchases, SyncedFlagIsClearedForTheNextModeStart) {
    EXPECT_FALSE(OfflinePurchases_IsSynced());
    OfflinePurchases_SetSynced();
    EXPECT_TRUE(OfflinePurchases_IsSynced());
    OfflinePurchases_ClearSynced();
    EXPECT_FALSE(OfflinePurchases_IsSynced());
    EXPECT_EQ(OfflinePurchases_GetSyncedCopy(), OfflinePurchases_GetSyncedCopy());
}

}  // namespace
