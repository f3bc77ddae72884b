// The store of local users' profiles and the lookups from users,
// controllers and game sides to them. One user plays alone with two guest
// profiles for local opponents, or ten users each own a profile and a
// controller (multi-user).
#pragma once

#include <cstdint>

#include "common/userdata/userprofile.h"

struct TEAMDATA;

constexpr int32_t USERDATA_SINGLE_USER_COUNT = 3;
constexpr int32_t USERDATA_MULTI_USER_COUNT = 10;
// The index answered for "no user" by the controller lookup.
constexpr int32_t USERDATA_NO_USER_INDEX = 2147483647;

// The primary (signed-in) user's index, -1 when nobody is signed in.
void UserData_SetPrimaryUserIndex(int32_t index);
int32_t UserData_GetPrimaryUserIndex();
// Entry 0 of the single-user store while somebody is signed in, else null.
USER_PROFILE* UserData_GetPrimaryUser();
USER_PROFILE* UserData_GetUserByIndex(int32_t index);
// A profile's index: its position in the store, the primary index for the
// single-user entry 0 (0 when nobody is signed in), and one past the store
// (3 single-user, 10 multi-user) for a profile outside it.
int32_t UserData_GetUserIndex(const USER_PROFILE* profile);
int32_t UserData_GetUserIndexForController(int32_t controller);
bool UserData_IsUserActive(int32_t index);
// Marks entry index active and copies the profile into it; null for a null profile.
USER_PROFILE* UserData_InstallProfile(int32_t index, const USER_PROFILE* profile);
// Copies the source over the target when the source asks for it (its copy
// flag), keeping the target's run-time AI-profile buffers.
void UserData_CopyProfile(USER_PROFILE* target, const USER_PROFILE* source);
// A name that is not null, not empty and not only blanks.
bool UserData_IsNameValid(const kzwchar* text);
// Guest profiles 1 and 2 of the single-user store, for tests and set-up.
USER_PROFILE* UserData_GetSingleUserEntry(int32_t entry);

// The profile's name; for null the text shown for nobody.
const kzwchar* UserProfile_GetName(const USER_PROFILE* profile);
// Copies at most 128 characters and always terminates.
void UserProfile_SetName(USER_PROFILE* profile, const kzwchar* text);

// The favourite team, null when none or when it is no longer a team one may
// pick (the id is then forgotten).
TEAMDATA* UserData_GetFavoriteTeam(USER_PROFILE* profile);
void UserData_SetFavoriteTeam(USER_PROFILE* profile, const TEAMDATA* team);

// Story scenes the user watched, kept sorted; at most 1,023 ids (a further
// id is refused with a report).
void UserData_AddSceneView(USER_PROFILE* profile, uint32_t scene_id);
bool UserData_HasViewedScene(const USER_PROFILE* profile, uint32_t scene_id);
// How many scene views were refused because the list was full.
int32_t UserData_GetRefusedSceneViewCount();

// Guest seats: side codes 0 home, 1 away, 2 a third seat, 3 unseated.
constexpr int32_t USERDATA_SIDE_UNSEATED = 3;
void UserData_PrepareGuests();
void UserData_SeatGuest(int32_t seat, int32_t side);
USER_PROFILE* UserData_GetGuestProfileForSide(int32_t side);
void UserData_UnseatSide(int32_t side);
void UserData_UnseatHomeAndAway();
