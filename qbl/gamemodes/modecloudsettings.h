// What the cloud records of mode settings read from and apply to the modes:
// the career's settings (and the online park mode's, which lives in the
// career data), the franchise's 144 setting words with its user count and
// one more word, and the franchise's pending save word.
#pragma once

#include <cstdint>

constexpr int32_t FRANCHISE_CLOUD_SETTING_WORDS = 144;

void CareerMode_WriteCloudSettings(uint8_t* block);
void CareerMode_ApplyCloudSettings(const uint8_t* block);
// The career data's flag that holds cloud saves back.
bool CareerMode_IsCloudSaveHeld();
bool OnlinePark_IsActive();

void Franchise_WriteCloudSettings(uint8_t* block);
void Franchise_ApplySharedCloudSettings(const uint8_t* block);
void Franchise_SetPendingSaveWord(uint32_t word);
uint32_t Franchise_GetPendingSaveWord();
// Waits until the data store's file work is done.
void Franchise_WaitForFileWork();

// Tests: the values the stand-ins answer and what they were given.
struct MODECLOUD_MODE_FACTS {
    uint32_t franchise_words[FRANCHISE_CLOUD_SETTING_WORDS];
    int32_t franchise_users;
    uint32_t franchise_extra_word;
    uint8_t career_byte;  // every byte of the career's block
    bool career_held;
    bool online_park;
    int32_t career_applies;
    uint8_t career_applied_first_byte;
    int32_t franchise_applies;
    uint32_t franchise_applied_first_word;
};
MODECLOUD_MODE_FACTS* ModeCloud_GetModeFacts();
