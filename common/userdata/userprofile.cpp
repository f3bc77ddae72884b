#include "common/userdata/userprofile.h"

// Profiles have no records yet: nothing to create or bind.
void UserProfile_InitTable() {}
void UserProfile_BindDefaults() {}

namespace {
int32_t g_primary_index = 0;
}  // namespace

int32_t UserProfile_GetPrimaryIndex() { return g_primary_index; }
void UserProfile_SetPrimaryIndex(int32_t index) { g_primary_index = index; }
// No profile records exist yet, so no profile has a name.
const kzwchar* UserProfile_GetName(int32_t) { return nullptr; }
