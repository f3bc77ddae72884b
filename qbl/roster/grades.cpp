#include "qbl/roster/grades.h"

#include <cmath>
#include <cstdio>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr COMPOSITE_FORMULA kFormulas[COMPOSITE_FORMULA_COUNT] = {
    {3, {24, 48, 54, 60, 65, 69, 72, 75, 78, 82, 85, 88, 92}, 24.0f},
    {2, {24, 57, 65, 67, 69, 71, 73, 75, 78, 80, 83, 85, 88}, 24.0f},
    {7, {24, 55, 58, 61, 65, 68, 71, 74, 77, 81, 84, 87, 90}, 24.0f},
    {7, {24, 45, 49, 53, 57, 61, 65, 69, 73, 77, 81, 86, 90}, 24.0f},
    {8, {24, 59, 62, 64, 66, 68, 70, 73, 76, 79, 83, 85, 88}, 24.0f},
    {6, {24, 43, 50, 54, 59, 63, 68, 74, 78, 81, 84, 87, 90}, 24.0f},
    {4, {24, 35, 43, 48, 55, 60, 65, 70, 74, 78, 83, 86, 92}, 24.0f},
    {8, {24, 48, 54, 60, 65, 69, 72, 74, 76, 78, 80, 83, 87}, 24.0f},
    {4, {24, 45, 53, 57, 61, 64, 68, 73, 76, 78, 81, 83, 87}, 24.0f},
    {6, {24, 48, 54, 60, 63, 67, 70, 74, 76, 79, 82, 84, 87}, 24.0f},
    {2, {24, 48, 54, 57, 61, 64, 68, 72, 75, 78, 81, 84, 90}, 24.0f},
    {3, {24, 42, 47, 52, 57, 62, 67, 72, 77, 82, 87, 90, 95}, 24.0f},
    {3, {24, 47, 52, 56, 60, 64, 67, 71, 74, 77, 82, 85, 89}, 24.0f},
    {5, {24, 45, 54, 57, 60, 63, 67, 70, 73, 76, 80, 87, 90}, 24.0f},
    {1, {24, 55, 60, 64, 67, 69, 72, 75, 78, 81, 84, 88, 93}, 24.0f},
    {1, {24, 45, 50, 55, 63, 67, 69, 72, 77, 82, 86, 88, 93}, 24.0f},
};

constexpr int kReportSlotFormula[COMPOSITE_REPORT_SLOTS] = {9, 9, 8, 8, 13, 10, 6, 7, 3, 12, 12, 12, 13, 12, 14, 15};

bool IsFormula(int formula) { return formula >= 0 && formula < COMPOSITE_FORMULA_COUNT; }

bool HasKind(const PLAYERDATA* player, int kind) { return Player_GetBadgeLevel(player, kind, 0) > 0; }

// Walks a personality group: the last held kind's position, else the empty one.
int PersonalityPosition(const PLAYERDATA* player, const int* kinds, int count, int empty) {
    int position = empty;
    if (!player) return position;
    for (int i = 0; i < count; ++i)
        if (kinds[i] > 0 && HasKind(player, kinds[i])) position = i;
    return position;
}

constexpr int kBadgeGroups = 8;
constexpr int kBadgeLevels = 4;

// The package's names: "badge_icon_<group>_<level>" (personality groups 0
// and 1 use one picture for every level), "badge_icon2_...", and the frames.
string_crc IconName(const char* table, int kind, int level) {
    int group = Badge_GetGroup(kind);
    if (group < 0 || group >= kBadgeGroups || level < 0 || level >= kBadgeLevels) return 0;
    if (group <= 1) level = 0;
    char name[48];
    std::snprintf(name, sizeof name, "%s_%d_%d", table, group, level);
    return KZStringCrcConst(name);
}

}  // namespace

const COMPOSITE_FORMULA* CompositeRating_GetFormula(int formula) {
    return IsFormula(formula) ? &kFormulas[formula] : nullptr;
}

int CompositeRating_GetForReportSlot(int slot) {
    return slot >= 0 && slot < COMPOSITE_REPORT_SLOTS ? kReportSlotFormula[slot] : 0;
}

int CompositeRating_GetGrade(float value, int formula) {
    if (!IsFormula(formula) || std::isnan(value)) return 0;
    for (int grade = COMPOSITE_GRADE_COUNT - 1; grade >= 0; --grade)
        if (value >= kFormulas[formula].Thresholds[grade]) return grade;
    return 0;
}

int Player_GetCompositeGrade(const PLAYERDATA* player, int formula, int flag) {
    if (!IsFormula(formula)) return 0;
    return CompositeRating_GetGrade(Rating_EvaluateComposite(player, formula, flag), formula);
}

int Player_GetReferenceCompositeGrade(const PLAYERDATA* player, int formula) {
    if (!IsFormula(formula)) return 0;
    return CompositeRating_GetGrade(Rating_EvaluateReferenceComposite(player, formula), formula);
}

float Team_GetWeightedCompositeRating(const TEAMDATA* team, int formula, int count, const float* weights, int flag) {
    if (!team || !weights || !IsFormula(formula) || count <= 0) return 0.0f;
    float sum = 0.0f, total = 0.0f;
    for (int i = 0; i < TEAM_ROSTER_SLOTS && i < count && team->Roster[i]; ++i) {
        sum += weights[i] * Rating_EvaluateComposite(team->Roster[i], formula, flag);
        total += weights[i];
    }
    return total > 0.0f ? sum / total : 0.0f;
}

bool Player_HasAnyBadge(const PLAYERDATA* player) { return Player_GetNthBadgeKind(player, 0) != 0; }

int Player_CountBadges(const PLAYERDATA* player) {
    int count = 0;
    if (!player) return 0;
    for (int kind = 1; kind <= BADGE_LAST_SUMMARY_KIND; ++kind) count += HasKind(player, kind) ? 1 : 0;
    return count;
}

int Player_GetNthBadgeKind(const PLAYERDATA* player, int n) {
    if (!player || n < 0 || n > BADGE_LAST_SUMMARY_KIND + 1) return 0;
    for (int kind = 0; kind <= BADGE_LAST_SUMMARY_KIND; ++kind)
        if (HasKind(player, kind) && n-- == 0) return kind;
    return 0;
}

string_crc Badge_GetIconName(int kind, int level) { return IconName("badge_icon", kind, level); }
string_crc Badge_GetIconName2(int kind, int level) { return IconName("badge_icon2", kind, level); }

string_crc Badge_GetLevelFrameName(int kind, int level) {
    const bool four_levels = Badge_GetMaxLevel(kind) >= 3;
    if (level < 0 || level >= (four_levels ? 4 : 2)) return 0;
    char name[40];
    std::snprintf(name, sizeof name, "badge_frame%s_%d", four_levels ? "" : "_short", level);
    return KZStringCrcConst(name);
}

KZTEXTURE* Badge_FindIconTexture(int kind, int level) {
    if (kind == 0) return nullptr;
    return static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, BADGE_ICON_CONTEXT,
                                                                        Badge_GetIconName(kind, level),
                                                                        KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
}

int Player_GetTemperament(const PLAYERDATA* player) {
    static constexpr int kKinds[] = {0, 26, 25, 27};
    return PersonalityPosition(player, kKinds, 4, 0);
}
int Player_GetFriendliness(const PLAYERDATA* player) {
    static constexpr int kKinds[] = {17, 0, 18};
    return PersonalityPosition(player, kKinds, 3, 1);
}
int Player_GetWorkEthic(const PLAYERDATA* player) {
    static constexpr int kKinds[] = {0, 21, 22};
    return PersonalityPosition(player, kKinds, 3, 0);
}
int Player_GetEgo(const PLAYERDATA* player) {
    static constexpr int kKinds[] = {19, 0, 20};
    return PersonalityPosition(player, kKinds, 3, 1);
}
int Player_GetMotivation(const PLAYERDATA* player) {
    static constexpr int kKinds[] = {23, 0, 24};
    return PersonalityPosition(player, kKinds, 3, 1);
}
