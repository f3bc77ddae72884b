#include "common/userdata/userprofile.h"

namespace {
bool g_multi_user = false;
USER_PROFILE* g_bound[10] = {};
}  // namespace

bool UserData_IsMultiUser() { return g_multi_user; }
void UserData_SetMultiUser(bool multi_user) { g_multi_user = multi_user; }

USER_PROFILE* UserData_GetUserForController(int32_t slot) { return slot >= 0 && slot < 10 ? g_bound[slot] : nullptr; }

void UserData_BindUserToController(int32_t slot, USER_PROFILE* profile) {
    if (slot >= 0 && slot < 10) g_bound[slot] = profile;
}
