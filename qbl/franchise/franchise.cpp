#include "qbl/franchise/franchise.h"

#include "qbl/gamemodes/gamemode.h"

namespace {

bool g_FrontOfficeVariant = false;

}  // namespace

bool Franchise_IsFrontOfficeMode() { return GameMode_GetKind() == GAMEMODE_FRANCHISE && g_FrontOfficeVariant; }
void Franchise_SetFrontOfficeVariant(bool front_office) { g_FrontOfficeVariant = front_office; }
TEAMDATA* Franchise_GetFrontOfficeTeam() { return nullptr; }
float Franchise_GetManagerAbilityEffect(int ability) { return 0.0f; }
void Franchise_OnPersonMoraleChange(COACHDATA* person) {}
