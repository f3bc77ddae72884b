// The user-profile table: its creation at start-up and the binding of the
// first two profiles to the main module's profile-binding table.
#pragma once

void UserProfile_InitTable();
void UserProfile_BindDefaults();

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// The profile index of the primary user (0 until profiles exist).
int32_t UserProfile_GetPrimaryIndex();
void UserProfile_SetPrimaryIndex(int32_t index);
// A profile's name, or null when the profile has none.
const kzwchar* UserProfile_GetName(int32_t index);

constexpr int32_t USERPROFILE_COUNT = 10;
constexpr int32_t USERPROFILE_TIP_COUNT = 11;
// The profile the menus act for (-1 none).
int32_t UserProfile_GetCurrent();
void UserProfile_SetCurrent(int32_t index);
// The current profile's byte counter of a tip; null without a current profile.
uint8_t* UserProfile_GetTipCounter(int32_t tip_index);

// What the rating reads need of a user's profile: the street park he belongs
// to (0 none, 1-3) and the attribute groups (bit n for group n) he unlocked.
struct USER_PROFILE {
    int32_t parkAffiliation = 0;
    uint32_t unlockedGroups = 0;
    const kzwchar* name = nullptr;  // the name the user chose
};
constexpr int32_t USERDATA_CONTROLLER_COUNT = 16;
// The profile of the user on a controller, null when none signed in there.
const USER_PROFILE* UserData_GetUserForController(int32_t controller);
void UserData_SetUserForController(int32_t controller, const USER_PROFILE* profile);
// The name shown for a user slot with no profile: "Player n" (n = index + 1).
const kzwchar* UserData_GetDefaultUserName(int32_t index);
// The number a controller slot shows on screen (slot + 1; 0 outside the slots).
int32_t UserData_GetControllerNumber(int32_t slot);

// The platform's signed-in user on a controller slot (first field its UTF-8
// name); null when none is bound there.
struct PLATFORM_USER {
    const char* name;
};
const PLATFORM_USER* PlatformUser_GetForSlot(int32_t slot);
void PlatformUser_SetForSlot(int32_t slot, const PLATFORM_USER* user);

// Whether several users play at one machine (the controller slot, not the
// pad, numbers the icons then); false until user data exists.
bool UserData_IsMultiUser();
void UserData_SetMultiUser(bool multi_user);
