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
