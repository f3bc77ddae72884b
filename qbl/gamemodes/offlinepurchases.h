// The offline purchases record: what the career's created player and the
// front office bought with virtual currency, kept apart from the mode's save
// so a lost save or another machine does not lose it. The layout is saved
// and uploaded: keep it byte for byte.
#pragma once
#include <cstdint>

constexpr int OFFLINE_PURCHASED_CAREER_AT = 8375;     // in the career data block
constexpr int OFFLINE_PURCHASED_CAREER_SIZE = 1605;   // career bytes 8,375..9,979
constexpr int OFFLINE_PURCHASED_UPGRADE_COUNT = 144;

#pragma pack(push, 1)
struct OFFLINE_PURCHASED_DATA {
    uint8_t Career[OFFLINE_PURCHASED_CAREER_SIZE];
    uint8_t Unused;
    uint16_t FrontOfficeLevel;
    uint32_t FrontOfficeExperience;
    uint32_t UpgradeOwned[OFFLINE_PURCHASED_UPGRADE_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(OFFLINE_PURCHASED_DATA) == 2188);

void OfflinePurchases_CaptureCareer(OFFLINE_PURCHASED_DATA* record);
// Copies the career block back and has the created player's derived values rebuilt.
void OfflinePurchases_ApplyCareer(const OFFLINE_PURCHASED_DATA* record);
void OfflinePurchases_CaptureFrontOffice(OFFLINE_PURCHASED_DATA* record);
// Merges the record into the live front office; never takes anything away.
void OfflinePurchases_ApplyFrontOffice(const OFFLINE_PURCHASED_DATA* record);
bool OfflinePurchases_IsApplying();

// The record as last fetched from or sent to the online storage, and whether
// it was fetched since the program started.
OFFLINE_PURCHASED_DATA* OfflinePurchases_GetSyncedCopy();
bool OfflinePurchases_IsSynced();
void OfflinePurchases_SetSynced();
void OfflinePurchases_ClearSynced();
