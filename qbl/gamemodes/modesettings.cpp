#include "qbl/gamemodes/modesettings.h"

namespace {

bool g_StaffAbilitiesAllowed = true;

}  // namespace

bool ModeSettings_GetStaffAbilitiesAllowed() { return g_StaffAbilitiesAllowed; }
void ModeSettings_SetStaffAbilitiesAllowed(bool allowed) { g_StaffAbilitiesAllowed = allowed; }

namespace {
int g_UserInjuryEffects = 50;
int g_CPUInjuryEffects = 50;
int g_UserInjuryFrequency = 50;
int g_CPUInjuryFrequency = 50;
int Slider(int value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }
}  // namespace

int ModeSettings_GetUserInjuryEffects() { return g_UserInjuryEffects; }
void ModeSettings_SetUserInjuryEffects(int value) { g_UserInjuryEffects = Slider(value); }
int ModeSettings_GetCPUInjuryEffects() { return g_CPUInjuryEffects; }
void ModeSettings_SetCPUInjuryEffects(int value) { g_CPUInjuryEffects = Slider(value); }
int ModeSettings_GetUserInjuryFrequency() { return g_UserInjuryFrequency; }
void ModeSettings_SetUserInjuryFrequency(int value) { g_UserInjuryFrequency = Slider(value); }
int ModeSettings_GetCPUInjuryFrequency() { return g_CPUInjuryFrequency; }
void ModeSettings_SetCPUInjuryFrequency(int value) { g_CPUInjuryFrequency = Slider(value); }
