// The general manager's front-office upgrade table, level and experience:
// what the front-office variant of the franchise sells for virtual currency.
#pragma once
#include <cstdint>

constexpr int FRONTOFFICE_UPGRADE_COUNT = 144;

// Owned state of an upgrade (index 0 always counts as owned while the
// front-office variant runs); false outside 0..143.
bool Franchise_IsUpgradeOwned(int index);
// Marks an upgrade owned or not. Marking it owned starts the franchise's
// save step unless an offline purchases record is being applied.
void Franchise_SetUpgradeOwned(int index, bool owned);
// Makes the upgrade the active one of its group: the group's other members
// are switched off.
void Franchise_ActivateUpgrade(int index);
bool Franchise_IsUpgradeActive(int index);
int Franchise_GetUpgradeGroup(int index);

// The general manager's level and experience points.
int32_t Franchise_GetManagerLevel();
void Franchise_SetManagerLevel(int32_t level);
int32_t Franchise_GetManagerExperience();
void Franchise_SetManagerExperience(int32_t experience);

// Tests: how often marking an upgrade owned asked for the franchise's save
// step, and a reset of the whole table.
int Franchise_GetUpgradeSaveRequestCount();
void Franchise_ResetFrontOfficeUpgrades();
