#include "qbl/roster/coach.h"

#include <initializer_list>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modesettings.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterstrings.h"

namespace {

struct COACH_FIELD {
    int word;  // byte offset of the 32-bit word in the record
    int low;
    int width;
};

uint32_t* Word(COACHDATA* coach, int offset) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(coach) + offset);
}
uint32_t ReadCoachField(const COACHDATA* coach, COACH_FIELD f) {
    return Bits_Get(*Word(const_cast<COACHDATA*>(coach), f.word), f.low, f.width);
}
void WriteField(COACHDATA* coach, COACH_FIELD f, uint32_t value) { Bits_Set(Word(coach, f.word), f.low, f.width, value); }

constexpr COACH_FIELD kStaffRatings[9] = {{152, 5, 4},  {152, 9, 4},  {152, 13, 4}, {152, 17, 4}, {152, 21, 4},
                                    {152, 25, 4}, {156, 0, 4},  {156, 4, 4},  {160, 12, 4}};
constexpr COACH_FIELD kSecondRatings[8] = {{156, 8, 4},  {156, 12, 4}, {156, 16, 4}, {156, 20, 4},
                                     {156, 24, 4}, {156, 28, 4}, {160, 0, 4},  {160, 4, 4}};
constexpr COACH_FIELD kAbilities[3] = {{160, 22, 6}, {164, 0, 6}, {164, 6, 6}};
constexpr COACH_FIELD kRoleTraits[6] = {{164, 15, 3}, {164, 18, 3}, {164, 21, 3}, {164, 27, 3}, {164, 12, 3}, {164, 24, 3}};
constexpr COACH_FIELD kTraits[6] = {{208, 0, 3}, {208, 3, 3}, {208, 6, 3}, {208, 12, 3}, {168, 4, 3}, {208, 9, 3}};
constexpr COACH_FIELD kSlotValues[6] = {{144, 25, 5}, {168, 9, 5}, {208, 15, 5}, {152, 0, 5}, {208, 20, 5}, {212, 0, 5}};
constexpr COACH_FIELD kRole = {168, 0, 4};
constexpr COACH_FIELD kStatus = {168, 28, 2};
constexpr int kRoleWithTraits = 5;
constexpr int kMaxSlotValue = 21;

int ClampCoachValue(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int Coach_GetStaffRating(const COACHDATA* coach, int kind) {
    return coach && kind >= 0 && kind <= 8 ? static_cast<int>(ReadCoachField(coach, kStaffRatings[kind])) : 0;
}
void Coach_SetStaffRating(COACHDATA* coach, int kind, int value) {
    if (coach && kind >= 0 && kind <= 8)
        WriteField(coach, kStaffRatings[kind], static_cast<uint32_t>(ClampCoachValue(value, 0, COACH_MAX_STAFF_RATING)));
}
int Coach_GetSecondRating(const COACHDATA* coach, int kind) {
    return coach && kind >= 0 && kind <= 7 ? static_cast<int>(ReadCoachField(coach, kSecondRatings[kind])) : 0;
}
void Coach_SetSecondRating(COACHDATA* coach, int kind, int value) {
    if (coach && kind >= 0 && kind <= 7)
        WriteField(coach, kSecondRatings[kind], static_cast<uint32_t>(ClampCoachValue(value, 0, COACH_MAX_STAFF_RATING)));
}

int Coach_GetSpecialAbility(const COACHDATA* coach, int slot) {
    if (!coach || slot < 0 || slot > 2) return 0;
    COACH_FIELD f = kAbilities[slot];
    return Bits_GetSigned(*Word(const_cast<COACHDATA*>(coach), f.word), f.low, f.width);
}
void Coach_SetSpecialAbility(COACHDATA* coach, int slot, int id) {
    if (coach && slot >= 0 && slot <= 2) WriteField(coach, kAbilities[slot], static_cast<uint32_t>(id));
}

int Coach_CountSpecialAbilities(const COACHDATA* coach) {
    int count = 0;
    for (int slot = 0; slot < 3; ++slot) count += Coach_GetSpecialAbility(coach, slot) != 0;
    return count;
}

bool Coach_HasSpecialAbility(const COACHDATA* coach, int id) {
    for (int slot = 0; slot < 3; ++slot) {
        int ability = Coach_GetSpecialAbility(coach, slot);
        if (ability == id) return true;
        if (ability == 0) return false;
    }
    return false;
}

bool Coach_AbilitiesCompatible(int a, int b) {
    if (a == 0 || b == 0) return false;
    if (a == b) return true;
    static const std::initializer_list<int> kGroups[] = {{20, 21}, {22, 23, 24}, {26, 31}, {7, 9}, {3, 5}};
    for (const auto& group : kGroups) {
        bool has_a = false, has_b = false;
        for (int id : group) {
            has_a |= id == a;
            has_b |= id == b;
        }
        if (has_a && has_b) return true;
    }
    return false;
}

bool Coach_CanTakeAbility(const COACHDATA* coach, int id) {
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE && !ModeSettings_GetStaffAbilitiesAllowed() && id != 0) return false;
    for (int slot = 0; slot < 3; ++slot)
        if (Coach_AbilitiesCompatible(Coach_GetSpecialAbility(coach, slot), id)) return false;
    return true;
}

int Coach_GetRole(const COACHDATA* coach) {
    return coach ? Bits_GetSigned(coach->RoleWord, kRole.low, kRole.width) : 0;
}
void Coach_SetRole(COACHDATA* coach, int role) {
    if (coach) WriteField(coach, kRole, static_cast<uint32_t>(role));
}

int Coach_GetRoleTrait(const COACHDATA* coach, int n) {
    if (!coach || n < 1 || n > 6 || Coach_GetRole(coach) != kRoleWithTraits) return 0;
    return static_cast<int>(ReadCoachField(coach, kRoleTraits[n - 1]));
}
void Coach_SetRoleTrait(COACHDATA* coach, int n, int value) {
    if (coach && n >= 1 && n <= 6 && Coach_GetRole(coach) == kRoleWithTraits)
        WriteField(coach, kRoleTraits[n - 1], static_cast<uint32_t>(value) & 7);
}
int Coach_GetTrait(const COACHDATA* coach, int n) {
    return coach && n >= 1 && n <= 6 ? static_cast<int>(ReadCoachField(coach, kTraits[n - 1])) : 0;
}
void Coach_SetTrait(COACHDATA* coach, int n, int value) {
    if (coach && n >= 1 && n <= 6) WriteField(coach, kTraits[n - 1], static_cast<uint32_t>(value) & 7);
}
int Coach_GetSlotValue(const COACHDATA* coach, int n) {
    return coach && n >= 0 && n <= 5 ? static_cast<int>(ReadCoachField(coach, kSlotValues[n])) : 0;
}
void Coach_SetSlotValue(COACHDATA* coach, int n, int value) {
    if (coach && n >= 0 && n <= 5 && value >= 0 && value <= kMaxSlotValue)
        WriteField(coach, kSlotValues[n], static_cast<uint32_t>(value));
}

int Coach_GetTeamId(const COACHDATA* coach) { return coach ? coach->TeamIdWord & COACH_NO_TEAM : COACH_NO_TEAM; }
void Coach_SetTeamId(COACHDATA* coach, int team_id) {
    if (coach) coach->TeamIdWord = static_cast<uint16_t>((coach->TeamIdWord & ~COACH_NO_TEAM) | (team_id & COACH_NO_TEAM));
}

bool Coach_IsAvailable(const COACHDATA* coach) { return coach && ReadCoachField(coach, kStatus) == 1; }
bool Coach_IsStatus2(const COACHDATA* coach) { return coach && ReadCoachField(coach, kStatus) == 2; }
bool Coach_HasNoTeam(const COACHDATA* coach) { return coach && Coach_GetTeamId(coach) == COACH_NO_TEAM; }
bool Coach_IsUnemployedOrAvailable(const COACHDATA* coach) { return Coach_HasNoTeam(coach) || Coach_IsAvailable(coach); }

int Coach_GetMorale(const COACHDATA* coach) { return coach ? (coach->Morale > 100 ? 100 : coach->Morale) : 0; }

void Coach_SetMorale(COACHDATA* coach, int value) {
    if (!coach || !Franchise_IsFrontOfficeMode()) return;
    int before = coach->Morale;
    coach->Morale = static_cast<uint8_t>(ClampCoachValue(value, 0, 100));
    if (GameMode_GetKind() == GAMEMODE_FRANCHISE && value != before) Franchise_OnPersonMoraleChange(coach);
}

void Coach_ChangeMorale(COACHDATA* coach, int delta) {
    if (!coach || !Franchise_IsFrontOfficeMode()) return;
    Coach_SetMorale(coach, Coach_GetMorale(coach) + Coach_AdjustMoraleDelta(Coach_GetRole(coach), delta));
}

int Coach_AdjustMoraleDelta(int role, int delta) {
    constexpr int kMoraleShieldAbility = 10;
    if (!Franchise_IsFrontOfficeMode() || role != kRoleWithTraits || delta >= 0) return delta;
    if (!Franchise_GetFrontOfficeTeam()) return delta;
    float effect = Franchise_GetManagerAbilityEffect(kMoraleShieldAbility);
    return static_cast<int>(static_cast<float>(delta) - effect * static_cast<float>(delta));
}

namespace {

void SetPooledName(kzwchar** field, const kzwchar* text) {
    if (!text) return;
    if (Roster_IsPoolString(text)) {
        *field = const_cast<kzwchar*>(text);
        return;
    }
    if (kzwchar* copy = Roster_AllocString(text, KZString_WideLength(text) + 1)) *field = copy;
}

}  // namespace

void Coach_SetNameText1(COACHDATA* coach, const kzwchar* text) {
    if (coach) SetPooledName(&coach->NameText1, text);
}
void Coach_SetNameText2(COACHDATA* coach, const kzwchar* text) {
    if (coach) SetPooledName(&coach->NameText2, text);
}

void Roster_NormaliseCoachReferences() {
    for (uint32_t i = 0; i < Roster_GetCoachCount(); ++i) {
        COACHDATA* coach = Roster_GetCoachByIndex(i);
        if (coach->ReferenceId == 0) coach->ReferenceId = COACH_NO_REFERENCE;
    }
}
