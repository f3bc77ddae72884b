// The franchise engine as far as the roster records need it so far: which
// variant runs and the hooks the staff records call. The engine itself comes
// later; until then no franchise runs its general-manager variant unless a
// franchise start says so.
#pragma once

struct COACHDATA;
struct TEAMDATA;

// Game-mode kind 1 running the general-manager (single-team) variant.
bool Franchise_IsFrontOfficeMode();
// Chosen when a franchise starts.
void Franchise_SetFrontOfficeVariant(bool front_office);
// The general manager's team; null outside the variant or without one.
TEAMDATA* Franchise_GetFrontOfficeTeam();
void Franchise_SetFrontOfficeTeam(TEAMDATA* team);
// The effect fraction (0-1) of the general manager's special ability, 0 when
// he has none.
float Franchise_GetManagerAbilityEffect(int ability);
void Franchise_SetManagerAbilityEffect(int ability, float effect);
// Called after a staff member's morale changed in the franchise.
void Franchise_OnPersonMoraleChange(COACHDATA* person);
