// The user-profile table: its creation at start-up and the binding of the
// first two profiles to the main module's profile-binding table.
#pragma once

void UserProfile_InitTable();
void UserProfile_BindDefaults();

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// The profile index of the primary user (-1 while nobody is signed in); the
// same index as UserData_GetPrimaryUserIndex.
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

constexpr int32_t USER_PROFILE_NAME_CHARS = 129;  // terminator included
constexpr int32_t USER_PROFILE_SCENE_CAPACITY = 1024;
// One place of the scene list stays free: the list holds at most 1,023 ids.
constexpr int32_t USER_PROFILE_SCENE_LIMIT = USER_PROFILE_SCENE_CAPACITY - 1;
constexpr int32_t USER_PROFILE_AI_BUFFER_COUNT = 6;

// Everything kept about one local person. The created player, front-office
// data, camera and controller choices and online records join as their
// owners are built.
struct USER_PROFILE {
    uint64_t CloudSaveId = 0;
    uint32_t UniqueId = 0;
    kzwchar Name[USER_PROFILE_NAME_CHARS] = {};
    int32_t FavoriteTeamId = -1;
    // Run-time buffers of the user's AI profile; never saved.
    void* aiProfile[USER_PROFILE_AI_BUFFER_COUNT] = {};
    // Set on a profile that UserData_CopyProfile may take over.
    bool copyFlag = false;
    uint32_t ViewedStoryScenes[USER_PROFILE_SCENE_CAPACITY] = {};
    uint32_t viewedSceneCount = 0;
    // The street park the user belongs to (0 none, 1-3) and the attribute
    // groups (bit n for group n) he unlocked, as the rating reads need them.
    int32_t parkAffiliation = 0;
    uint32_t unlockedGroups = 0;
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
