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
