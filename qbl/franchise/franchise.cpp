#include "qbl/franchise/franchise.h"

#include "qbl/gamemodes/gamemode.h"

namespace {

constexpr int kManagerAbilities = 64;

bool g_FrontOfficeVariant = false;
TEAMDATA* g_FrontOfficeTeam = nullptr;
float g_AbilityEffects[kManagerAbilities] = {};

}  // namespace

bool Franchise_IsFrontOfficeMode() { return GameMode_GetKind() == GAMEMODE_FRANCHISE && g_FrontOfficeVariant; }
void Franchise_SetFrontOfficeVariant(bool front_office) { g_FrontOfficeVariant = front_office; }
TEAMDATA* Franchise_GetFrontOfficeTeam() { return Franchise_IsFrontOfficeMode() ? g_FrontOfficeTeam : nullptr; }
void Franchise_SetFrontOfficeTeam(TEAMDATA* team) { g_FrontOfficeTeam = team; }
float Franchise_GetManagerAbilityEffect(int ability) {
    return ability >= 0 && ability < kManagerAbilities ? g_AbilityEffects[ability] : 0.0f;
}
void Franchise_SetManagerAbilityEffect(int ability, float effect) {
    if (ability >= 0 && ability < kManagerAbilities) g_AbilityEffects[ability] = effect;
}
void Franchise_OnPersonMoraleChange(COACHDATA* person) {}
