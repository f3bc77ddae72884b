#include "common/userdata/userprofile.h"

namespace {
bool g_multi_user = false;
}  // namespace

bool UserData_IsMultiUser() { return g_multi_user; }
void UserData_SetMultiUser(bool multi_user) { g_multi_user = multi_user; }
