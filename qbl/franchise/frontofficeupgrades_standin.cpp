// The front-office upgrade table until the franchise's front office is built:
// a table of owned and active flags, groups of four consecutive upgrades, and
// the manager's level and experience as plain values.
#include "qbl/franchise/frontofficeupgrades.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/offlinepurchases.h"

namespace {
struct FrontOfficeUpgradeState {
    bool owned[FRONTOFFICE_UPGRADE_COUNT] = {};
    bool active[FRONTOFFICE_UPGRADE_COUNT] = {};
    int32_t level = 0;
    int32_t experience = 0;
    int save_requests = 0;
};
FrontOfficeUpgradeState g_FrontOfficeUpgrades;
constexpr int kFrontOfficeUpgradeGroupSize = 4;

bool FrontOfficeUpgradeIndexValid(int index) { return index >= 0 && index < FRONTOFFICE_UPGRADE_COUNT; }
}  // namespace

bool Franchise_IsUpgradeOwned(int index) {
    if (!FrontOfficeUpgradeIndexValid(index)) return false;
    if (index == 0 && Franchise_IsFrontOfficeMode()) return true;
    return g_FrontOfficeUpgrades.owned[index];
}
void Franchise_SetUpgradeOwned(int index, bool owned) {
    if (!FrontOfficeUpgradeIndexValid(index)) return;
    g_FrontOfficeUpgrades.owned[index] = owned;
    // A purchase is saved at once; a merge of a record saves once afterwards.
    if (owned && !OfflinePurchases_IsApplying()) ++g_FrontOfficeUpgrades.save_requests;
}
int Franchise_GetUpgradeGroup(int index) {
    return FrontOfficeUpgradeIndexValid(index) ? index / kFrontOfficeUpgradeGroupSize : -1;
}
void Franchise_ActivateUpgrade(int index) {
    if (!FrontOfficeUpgradeIndexValid(index)) return;
    const int group = Franchise_GetUpgradeGroup(index);
    for (int other = 0; other < FRONTOFFICE_UPGRADE_COUNT; ++other)
        if (Franchise_GetUpgradeGroup(other) == group) g_FrontOfficeUpgrades.active[other] = false;
    g_FrontOfficeUpgrades.active[index] = true;
}
bool Franchise_IsUpgradeActive(int index) {
    return FrontOfficeUpgradeIndexValid(index) && g_FrontOfficeUpgrades.active[index];
}
int32_t Franchise_GetManagerLevel() { return g_FrontOfficeUpgrades.level; }
void Franchise_SetManagerLevel(int32_t level) { g_FrontOfficeUpgrades.level = level; }
int32_t Franchise_GetManagerExperience() { return g_FrontOfficeUpgrades.experience; }
void Franchise_SetManagerExperience(int32_t experience) { g_FrontOfficeUpgrades.experience = experience; }
int Franchise_GetUpgradeSaveRequestCount() { return g_FrontOfficeUpgrades.save_requests; }
void Franchise_ResetFrontOfficeUpgrades() { g_FrontOfficeUpgrades = FrontOfficeUpgradeState{}; }
