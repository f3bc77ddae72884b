#include "qbl/gamemodes/offlinepurchases.h"
#include <algorithm>
#include <cstring>
#include "qbl/franchise/frontofficeupgrades.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/careermenu_refresh.h"

static_assert(OFFLINE_PURCHASED_CAREER_AT + OFFLINE_PURCHASED_CAREER_SIZE <= CAREERMODE_DATA_SIZE);
static_assert(OFFLINE_PURCHASED_UPGRADE_COUNT == FRONTOFFICE_UPGRADE_COUNT);

namespace {
OFFLINE_PURCHASED_DATA g_OfflinePurchasesSynced{};
bool g_OfflinePurchasesSyncedFlag = false;
bool g_OfflinePurchasesApplying = false;
}  // namespace

void OfflinePurchases_CaptureCareer(OFFLINE_PURCHASED_DATA* record) {
    std::memcpy(record->Career, CareerMode_GetData() + OFFLINE_PURCHASED_CAREER_AT, OFFLINE_PURCHASED_CAREER_SIZE);
}

void OfflinePurchases_ApplyCareer(const OFFLINE_PURCHASED_DATA* record) {
    std::memcpy(CareerMode_GetData() + OFFLINE_PURCHASED_CAREER_AT, record->Career, OFFLINE_PURCHASED_CAREER_SIZE);
    CareerMenu_RefreshCreatedPlayer();
}

void OfflinePurchases_CaptureFrontOffice(OFFLINE_PURCHASED_DATA* record) {
    for (int i = 0; i < OFFLINE_PURCHASED_UPGRADE_COUNT; ++i)
        record->UpgradeOwned[i] = Franchise_IsUpgradeOwned(i) ? 1u : 0u;
    record->FrontOfficeLevel = static_cast<uint16_t>(std::max<int32_t>(Franchise_GetManagerLevel(), 1));
    record->FrontOfficeExperience = static_cast<uint32_t>(Franchise_GetManagerExperience());
}

void OfflinePurchases_ApplyFrontOffice(const OFFLINE_PURCHASED_DATA* record) {
    g_OfflinePurchasesApplying = true;
    for (int i = 0; i < OFFLINE_PURCHASED_UPGRADE_COUNT; ++i) {
        const bool bought_elsewhere = record->UpgradeOwned[i] != 0;
        const bool owned_here = Franchise_IsUpgradeOwned(i);
        Franchise_SetUpgradeOwned(i, bought_elsewhere || owned_here);
        if (bought_elsewhere && !owned_here) Franchise_ActivateUpgrade(i);
    }
    const int32_t level = std::max<int32_t>({record->FrontOfficeLevel, Franchise_GetManagerLevel(), 1});
    Franchise_SetManagerLevel(level);
    const int32_t experience =
        std::max(static_cast<int32_t>(record->FrontOfficeExperience), Franchise_GetManagerExperience());
    Franchise_SetManagerExperience(experience);
    g_OfflinePurchasesApplying = false;
}

bool OfflinePurchases_IsApplying() { return g_OfflinePurchasesApplying; }
OFFLINE_PURCHASED_DATA* OfflinePurchases_GetSyncedCopy() { return &g_OfflinePurchasesSynced; }
bool OfflinePurchases_IsSynced() { return g_OfflinePurchasesSyncedFlag; }
void OfflinePurchases_SetSynced() { g_OfflinePurchasesSyncedFlag = true; }
void OfflinePurchases_ClearSynced() { g_OfflinePurchasesSyncedFlag = false; }
