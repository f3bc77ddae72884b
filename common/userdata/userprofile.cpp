#include "common/userdata/userprofile.h"

#include "common/module/standin.h"
#include "common/userdata/userdata.h"

// Profiles have no records yet: nothing to create or bind (stand-ins until
// the user profiles are built).
void UserProfile_InitTable() { StandIn_NoteCall("UserProfile_InitTable"); }
void UserProfile_BindDefaults() { StandIn_NoteCall("UserProfile_BindDefaults"); }

// The name of the user with that index; null when there is none.
const kzwchar* UserProfile_GetName(int32_t index) {
    const USER_PROFILE* profile = UserData_GetUserByIndex(index);
    return profile ? profile->Name : nullptr;
}

namespace {
int32_t g_current_profile = -1;
uint8_t g_tip_counters[USERPROFILE_COUNT][USERPROFILE_TIP_COUNT] = {};
}  // namespace

int32_t UserProfile_GetCurrent() { return g_current_profile; }

void UserProfile_SetCurrent(int32_t index) {
    g_current_profile = index >= 0 && index < USERPROFILE_COUNT ? index : -1;
}

uint8_t* UserProfile_GetTipCounter(int32_t tip_index) {
    if (g_current_profile < 0 || tip_index < 0 || tip_index >= USERPROFILE_TIP_COUNT) return nullptr;
    return &g_tip_counters[g_current_profile][tip_index];
}

namespace {
const USER_PROFILE* g_controller_users[USERDATA_CONTROLLER_COUNT] = {};
}  // namespace

const USER_PROFILE* UserData_GetUserForController(int32_t controller) {
    if (controller < 0 || controller >= USERDATA_CONTROLLER_COUNT) return nullptr;
    return g_controller_users[controller];
}

void UserData_SetUserForController(int32_t controller, const USER_PROFILE* profile) {
    if (controller >= 0 && controller < USERDATA_CONTROLLER_COUNT) g_controller_users[controller] = profile;
}

const kzwchar* UserData_GetDefaultUserName(int32_t index) {
    static const kzwchar* const kNames[USERDATA_CONTROLLER_COUNT] = {
        u"Player 1", u"Player 2",  u"Player 3",  u"Player 4",  u"Player 5",  u"Player 6",  u"Player 7",  u"Player 8",
        u"Player 9", u"Player 10", u"Player 11", u"Player 12", u"Player 13", u"Player 14", u"Player 15", u"Player 16"};
    return index >= 0 && index < USERDATA_CONTROLLER_COUNT ? kNames[index] : nullptr;
}

int32_t UserData_GetControllerNumber(int32_t slot) {
    return slot >= 0 && slot < USERDATA_CONTROLLER_COUNT ? slot + 1 : 0;
}

namespace {
const PLATFORM_USER* g_platform_users[USERDATA_CONTROLLER_COUNT] = {};
}  // namespace

const PLATFORM_USER* PlatformUser_GetForSlot(int32_t slot) {
    return slot >= 0 && slot < USERDATA_CONTROLLER_COUNT ? g_platform_users[slot] : nullptr;
}
void PlatformUser_SetForSlot(int32_t slot, const PLATFORM_USER* user) {
    if (slot >= 0 && slot < USERDATA_CONTROLLER_COUNT) g_platform_users[slot] = user;
}
