#include "qbl/roster/headcoach.h"

#include <cmath>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"

namespace {

struct SETTING {
    int offset;  // byte of the head coach's record
    uint8_t low, high, without_coach;
};
constexpr SETTING kSettings[HEAD_COACH_SETTING_COUNT] = {
    {104, 0, 100, 50}, {106, 0, 100, 50}, {105, 0, 100, 50}, {107, 0, 100, 50}, {108, 0, 100, 50},
    {109, 0, 100, 50}, {110, 5, 13, 11},  {216, 0, 100, 50}, {111, 0, 100, 0},  {112, 0, 100, 50},
    {129, 0, 100, 50}, {113, 0, 100, 50}, {114, 0, 100, 0},  {115, 0, 100, 50}, {116, 0, 100, 50},
    {117, 0, 100, 50}, {118, 0, 100, 50}, {119, 0, 100, 50}, {120, 0, 100, 50}, {121, 0, 100, 50},
    {122, 0, 100, 50}, {123, 0, 100, 50}, {124, 0, 100, 50}, {125, 0, 100, 50}, {126, 0, 100, 50},
};
constexpr uint32_t kNoStaffAbilitiesFlag = 1u << 1;
constexpr int kStaffSlotsWithAbilities = 8;
constexpr int kManagerRole = 4;
constexpr int kAbilityLiftsManager = 2;
constexpr int kManagerMoraleAbility = 27;
constexpr int kAbilityLowersStaff = 10;

uint8_t* SettingByte(COACHDATA* coach, int setting) { return reinterpret_cast<uint8_t*>(coach) + kSettings[setting].offset; }
bool IsSetting(int setting) { return setting >= 0 && setting < HEAD_COACH_SETTING_COUNT; }

void CompactAbilities(COACHDATA* coach) {
    auto move = [coach](int from, int to) {
        Coach_SetSpecialAbility(coach, to, Coach_GetSpecialAbility(coach, from));
        Coach_SetSpecialAbility(coach, from, 0);
    };
    if (Coach_GetSpecialAbility(coach, 0) == 0 && Coach_GetSpecialAbility(coach, 1) != 0) move(1, 0);
    if (Coach_GetSpecialAbility(coach, 1) == 0 && Coach_GetSpecialAbility(coach, 2) != 0) {
        move(2, 1);
        if (Coach_GetSpecialAbility(coach, 0) == 0) move(1, 0);
    }
}

int Stars(const TEAMDATA* team, int kind) {
    float stars = Franchise_GetTeamStaffRating(team, kind) * 5.0f * 0.1f;
    stars = stars < 0.0f ? 0.0f : (stars > 5.0f ? 5.0f : stars);
    return static_cast<int>(std::nearbyint(stars));  // halves go to the even neighbour
}

bool WorksForUserTeam(const COACHDATA* coach, const TEAMDATA* user_team) {
    return user_team && Coach_GetTeamId(coach) == user_team->TeamId;
}

}  // namespace

COACHDATA* Team_GetHeadCoach(const TEAMDATA* team) { return Team_GetCoach(team, 0, 0); }

int Team_GetPlaybookId(const TEAMDATA* team) {
    const COACHDATA* head = Team_GetHeadCoach(team);
    return head ? static_cast<int8_t>(head->PlaybookId) : TEAM_DEFAULT_PLAYBOOK;
}
void Team_SetPlaybookId(TEAMDATA* team, int id) {
    if (COACHDATA* head = Team_GetHeadCoach(team)) head->PlaybookId = static_cast<uint8_t>(id);
}

int HeadCoach_GetSetting(const TEAMDATA* team, int setting) {
    if (!IsSetting(setting)) return 0;
    COACHDATA* head = Team_GetHeadCoach(team);
    return head ? *SettingByte(head, setting) : kSettings[setting].without_coach;
}
void HeadCoach_RaiseSetting(TEAMDATA* team, int setting) {
    COACHDATA* head = Team_GetHeadCoach(team);
    if (!head || !IsSetting(setting)) return;
    uint8_t* value = SettingByte(head, setting);
    if (*value < kSettings[setting].high) ++*value;
}
void HeadCoach_LowerSetting(TEAMDATA* team, int setting) {
    COACHDATA* head = Team_GetHeadCoach(team);
    if (!head || !IsSetting(setting)) return;
    uint8_t* value = SettingByte(head, setting);
    if (*value > kSettings[setting].low) --*value;
}
float HeadCoach_GetSettingFraction(const TEAMDATA* team, int setting) {
    if (!Team_GetHeadCoach(team)) return setting == 11 ? 0.5f : 0.0f;
    return static_cast<float>(HeadCoach_GetSetting(team, setting)) * 0.01f;
}

bool Team_HasStaffAbility(const TEAMDATA* team, int ability) {
    if (!team || (team->TeamFlags & kNoStaffAbilitiesFlag)) return false;
    for (int slot = 0; slot < kStaffSlotsWithAbilities; ++slot) {
        const COACHDATA* person = team->Staff[slot];
        if (!person) continue;
        for (int i = 0; i < 3; ++i) {
            int held = Coach_GetSpecialAbility(person, i);
            if (held == 0) break;
            if (held == ability) return true;
        }
    }
    return false;
}

int Team_GetStaffStarsA(const TEAMDATA* team) { return Stars(team, 0); }
int Team_GetStaffStarsB(const TEAMDATA* team) { return Stars(team, 1); }

bool Coach_AddSpecialAbility(COACHDATA* coach, int ability) {
    if (!coach) return false;
    for (int slot = 0; slot < 3; ++slot)
        if (Coach_GetSpecialAbility(coach, slot) == ability) return true;
    for (int slot = 0; slot < 3; ++slot) {
        if (Coach_GetSpecialAbility(coach, slot) != 0) continue;
        Coach_SetSpecialAbility(coach, slot, ability & 0x3F);
        CompactAbilities(coach);
        return true;
    }
    return false;
}

void Coach_ClearSpecialAbilities(COACHDATA* coach) {
    if (!coach) return;
    for (int slot = 2; slot >= 0; --slot) {
        Coach_SetSpecialAbility(coach, slot, 0);
        CompactAbilities(coach);
    }
}

int Coach_GetEffectiveMorale(const COACHDATA* coach) {
    if (!coach) return 0;
    int morale = Coach_GetMorale(coach);
    int role = Coach_GetRole(coach);
    TEAMDATA* user_team = GameMode_GetUserTeam();
    if (role == kManagerRole) {
        if (Team_HasStaffAbility(user_team, kAbilityLiftsManager)) morale += 10;
        float effect = Franchise_GetManagerAbilityEffect(kManagerMoraleAbility);
        if (effect != 0.0f) morale = static_cast<int>(effect * 100.0f + static_cast<float>(morale));
    } else if (role >= 0 && role <= 7 && role != 5) {
        if (WorksForUserTeam(coach, user_team) && Team_HasStaffAbility(user_team, kAbilityLowersStaff) &&
            !Coach_HasSpecialAbility(coach, kAbilityLowersStaff))
            morale -= 10;
    }
    return morale < 0 ? 0 : (morale > 100 ? 100 : morale);
}

int Coach_GetAdjustedStaffRating(const COACHDATA* coach, int kind) {
    if (!coach || kind < 0 || kind > 8) return 0;
    int rating = Coach_GetStaffRating(coach, kind);
    TEAMDATA* office_team = Franchise_GetFrontOfficeTeam();
    bool adjusts = Franchise_IsFrontOfficeMode() && Franchise_GetFrontOfficePerson() &&
                   Coach_GetRole(coach) != kManagerRole && office_team &&
                   Coach_GetTeamId(coach) == office_team->TeamId;
    if (!adjusts) return rating;
    switch (Franchise_GetMoraleBand(Coach_GetRole(coach), Coach_GetEffectiveMorale(coach))) {
        case 0: rating -= 2; break;
        case 1: rating -= 1; break;
        case 4: rating += 1; break;
        default: break;
    }
    return rating < 0 ? 0 : (rating > COACH_MAX_STAFF_RATING ? COACH_MAX_STAFF_RATING : rating);
}

int Coach_GetMoraleTier(const COACHDATA* coach) {
    if (!coach) return 0;
    int morale = Coach_GetEffectiveMorale(coach);
    if (morale >= 80) return 1;
    if (morale >= 60) return 2;
    if (morale >= 40) return 3;
    if (morale >= 20) return 4;
    return 5;
}

uint32_t Coach_GetMoraleTextId(const COACHDATA* coach) {
    static const uint32_t kTexts[6] = {0, 0x0784747F, 0x0E68AD1E, 0x83011474, 0xE569D46B, 0x6680ED11};
    return kTexts[Coach_GetMoraleTier(coach)];
}

COACHDATA* Roster_FindFreeCoach(int n, int role, const COACHDATA* excluded) {
    for (uint32_t i = 0; i < Roster_GetCoachCount(); ++i) {
        COACHDATA* coach = Roster_GetCoachByIndex(i);
        if (coach == excluded || Coach_GetRole(coach) != role) continue;
        uint32_t status = Bits_Get(coach->RoleWord, 28, 2);
        if (status == 2) continue;
        if (Coach_GetTeamId(coach) != COACH_NO_TEAM && status != 1) continue;
        if (n-- == 0) return coach;
    }
    return nullptr;
}
