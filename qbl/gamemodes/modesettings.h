// The options of the long-running modes that other records consult. The
// full settings block lives with the game settings; until it does, this
// module keeps the few options already read, at their defaults.
#pragma once

// Whether a franchise lets staff members take special abilities; on by
// default.
bool ModeSettings_GetStaffAbilitiesAllowed();
void ModeSettings_SetStaffAbilitiesAllowed(bool allowed);

// Injury effects of user-controlled and of other teams, 0-100 (50 default),
// stopping at the ends.
int ModeSettings_GetUserInjuryEffects();
void ModeSettings_SetUserInjuryEffects(int value);
int ModeSettings_GetCPUInjuryEffects();
void ModeSettings_SetCPUInjuryEffects(int value);
// How often players get hurt in games, for user-controlled and other teams,
// 0-100 (50 default), stopping at the ends.
int ModeSettings_GetUserInjuryFrequency();
void ModeSettings_SetUserInjuryFrequency(int value);
int ModeSettings_GetCPUInjuryFrequency();
void ModeSettings_SetCPUInjuryFrequency(int value);
