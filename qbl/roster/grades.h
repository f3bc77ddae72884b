// Composite rating grades (13 steps per formula), the team-weighted composite
// rating, and the badge summaries that scouting pages and player cards show.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

struct KZTEXTURE;

constexpr int COMPOSITE_GRADE_COUNT = 13;
constexpr int COMPOSITE_REPORT_SLOTS = 16;
constexpr int BADGE_LAST_SUMMARY_KIND = 77;

// One composite formula: its grade thresholds; the blend itself is evaluated
// by Rating_EvaluateComposite.
struct COMPOSITE_FORMULA {
    int32_t ComponentCount;
    float Thresholds[COMPOSITE_GRADE_COUNT];
    float Scale;
};

const COMPOSITE_FORMULA* CompositeRating_GetFormula(int formula);
int CompositeRating_GetForReportSlot(int slot);
// 0-12: the highest grade whose threshold the value reaches; 0 below the
// first, for a value that is not a number, or for a formula above 15.
int CompositeRating_GetGrade(float value, int formula);
int Player_GetCompositeGrade(const PLAYERDATA* player, int formula, int flag);
int Player_GetReferenceCompositeGrade(const PLAYERDATA* player, int formula);
// Weighted mean over the first `count` roster players (at most 20).
float Team_GetWeightedCompositeRating(const TEAMDATA* team, int formula, int count, const float* weights, int flag);

bool Player_HasAnyBadge(const PLAYERDATA* player);
int Player_CountBadges(const PLAYERDATA* player);
// The n-th kind the player has, in increasing order; 0 when there is none.
int Player_GetNthBadgeKind(const PLAYERDATA* player, int n);

// Name hashes of the badge icon package's two icon tables and the level frames.
constexpr string_crc BADGE_ICON_CONTEXT = 0x62979C8Du;
string_crc Badge_GetIconName(int kind, int level);
string_crc Badge_GetIconName2(int kind, int level);
string_crc Badge_GetLevelFrameName(int kind, int level);
KZTEXTURE* Badge_FindIconTexture(int kind, int level);

// Positions in the personality groups; the last position held wins.
int Player_GetTemperament(const PLAYERDATA* player);
int Player_GetFriendliness(const PLAYERDATA* player);
int Player_GetWorkEthic(const PLAYERDATA* player);
int Player_GetEgo(const PLAYERDATA* player);
int Player_GetMotivation(const PLAYERDATA* player);
