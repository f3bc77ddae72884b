#include "qbl/gamemodes/modecloudsettings.h"

#include <algorithm>
#include <cstring>

// The career and franchise data blocks are not built yet: their cloud
// settings are the facts a test sets, and applying a block only records it
// (stand-in until the career and the franchise data exist).
namespace {
MODECLOUD_MODE_FACTS g_facts{};
uint32_t g_pending_word = 0;
constexpr uint32_t kModeBlockBytes = 2188;
}  // namespace

MODECLOUD_MODE_FACTS* ModeCloud_GetModeFacts() { return &g_facts; }

void CareerMode_WriteCloudSettings(uint8_t* block) { std::memset(block, g_facts.career_byte, kModeBlockBytes); }
void CareerMode_ApplyCloudSettings(const uint8_t* block) {
    ++g_facts.career_applies;
    g_facts.career_applied_first_byte = block[0];
}
bool CareerMode_IsCloudSaveHeld() { return g_facts.career_held; }
bool OnlinePark_IsActive() { return g_facts.online_park; }

void Franchise_WriteCloudSettings(uint8_t* block) {
    std::memset(block, 0, kModeBlockBytes);
    std::memcpy(block, g_facts.franchise_words, sizeof g_facts.franchise_words);
    const uint32_t users = static_cast<uint32_t>(std::max(g_facts.franchise_users, 1));
    std::memcpy(block + sizeof g_facts.franchise_words, &users, 4);
    std::memcpy(block + sizeof g_facts.franchise_words + 4, &g_facts.franchise_extra_word, 4);
}
void Franchise_ApplySharedCloudSettings(const uint8_t* block) {
    ++g_facts.franchise_applies;
    std::memcpy(&g_facts.franchise_applied_first_word, block, 4);
}
void Franchise_SetPendingSaveWord(uint32_t word) { g_pending_word = word; }
uint32_t Franchise_GetPendingSaveWord() { return g_pending_word; }
void Franchise_WaitForFileWork() {}
