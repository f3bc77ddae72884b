#include "common/userdata/userprofile.h"

// Profiles have no records yet: nothing to create or bind.
void UserProfile_InitTable() {}
void UserProfile_BindDefaults() {}
