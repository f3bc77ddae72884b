// The user-profile table: its creation at start-up and the binding of the
// first two profiles to the main module's profile-binding table.
#pragma once

void UserProfile_InitTable();
void UserProfile_BindDefaults();
