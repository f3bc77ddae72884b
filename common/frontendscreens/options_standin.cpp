#include "common/frontendscreens/options.h"

#include "common/input/controllermanager.h"
#include "common/lockstep/lockstep.h"

namespace {
int32_t g_primary_controller = 0;
}  // namespace

int32_t Options_GetPrimaryController() { return g_primary_controller; }

void Options_SetPrimaryController(int32_t slot) {
    g_primary_controller = slot;
    if (!Lockstep_IsOnline() && slot >= 0 && slot < LOCKSTEP_SLOT_COUNT) ControllerManager_SetAllowedMask(1u << slot);
}

namespace {
TEAMDATA* g_chosen_home = nullptr;
TEAMDATA* g_chosen_away = nullptr;
}  // namespace

bool ModeSelect_HasChosenTeams() { return g_chosen_home && g_chosen_away; }
TEAMDATA* ModeSelect_GetChosenHomeTeam() { return g_chosen_home; }
TEAMDATA* ModeSelect_GetChosenAwayTeam() { return g_chosen_away; }

void ModeSelect_SetChosenTeams(TEAMDATA* home, TEAMDATA* away) {
    g_chosen_home = home;
    g_chosen_away = away;
}
