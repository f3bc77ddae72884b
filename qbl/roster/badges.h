// Badges: 78 kinds packed into the four badge words of the player record.
// Kinds 0-27 and 63 are single bits (personality traits and the on-court
// coach), the others skill badges with levels 0-3. Six personality groups
// hold at most one member each. Also the badge and attribute descriptors,
// groups and their display order, and the badge progress table.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int BADGE_KIND_COUNT = 78;

enum BADGE_KIND : int {
    BADGE_NONE = 0,
    BADGE_ALPHA_DOG = 1,
    BADGE_BETA_DOG = 2,
    BADGE_CLOSER = 6,
    BADGE_LOW_FRIENDLINESS = 17,
    BADGE_HIGH_FRIENDLINESS = 18,
    BADGE_SMALL_EGO = 19,
    BADGE_BIG_EGO = 20,
    BADGE_HIGH_WORK_ETHIC = 21,
    BADGE_VERY_HIGH_WORK_ETHIC = 22,
    BADGE_NEGATIVELY_MOTIVATED = 23,
    BADGE_POSITIVELY_MOTIVATED = 24,
    BADGE_EXPRESSIVE = 25,
    BADGE_UNPREDICTABLE = 26,
    BADGE_LAID_BACK = 27,
    BADGE_MICROWAVE = 28,
    BADGE_UNFAZED = 29,
    BADGE_DIMER = 62,
    BADGE_ON_COURT_COACH = 63,
    BADGE_PERIMETER_LOCKDOWN = 66,
    BADGE_POST_LOCKDOWN = 67,
    BADGE_TRANSITION_FINISHER = 77,
};

const char* Badge_GetName(int kind);
int Badge_GetMaxLevel(int kind);
int Badge_GetGroup(int kind);
int Badge_GetGroupDisplayRank(int group);

int Player_GetBadgeLevel(const PLAYERDATA* player, int kind, int personality_as_3);
bool Player_HasBadge(const PLAYERDATA* player, int kind);
float Player_GetBadgeStrength(const PLAYERDATA* player, int kind);
float Player_GetInjuryAdjustedBadge(const PLAYERDATA* player, int kind);
// Without raw, a level above 0 for a personality kind sets its whole group.
void Player_SetBadgeLevel(PLAYERDATA* player, int kind, int level, int raw);
void Player_SetBadgeOwned(PLAYERDATA* player, int kind, int on, int raw);

// Personality groups by state (0 none where the group has no kind).
void Player_SetTemperament(PLAYERDATA* player, int state);
void Player_SetFriendliness(PLAYERDATA* player, int state);
void Player_SetWorkEthic(PLAYERDATA* player, int state);
void Player_SetLeadership(PLAYERDATA* player, int state);
void Player_SetEgo(PLAYERDATA* player, int state);
void Player_SetMotivation(PLAYERDATA* player, int state);

// Descriptors: 13 words per kind / attribute; the ids are this game's own
// (name hashes of token names), content of its text and resource data.
constexpr int DESCRIPTOR_WORDS = 13;
const uint32_t* Badge_GetDescriptor(int kind);
uint32_t Badge_GetNameTextId(int kind);
uint32_t Badge_GetShortDescriptionTextId(int kind);
uint32_t Badge_GetDescriptionTextId(int kind);
uint32_t Badge_GetDescriptorWord4(int kind);
uint32_t Badge_GetDescriptorWord5(int kind);
uint32_t Badge_GetFamilyIconId(int kind);
uint32_t Badge_GetDescriptorWord8(int kind);
uint32_t Badge_GetLevelTextId(int kind, int level);
uint32_t Badge_GetPageTextId(int index);
const uint32_t* Attribute_GetDescriptor(int attribute);
uint32_t Attribute_GetNameHash(int attribute);
uint32_t Attribute_GetDescriptorWord1(int attribute);
uint32_t Attribute_GetDescriptorWord3(int attribute);
uint32_t Attribute_GetDescriptorWord4(int attribute);
uint32_t Attribute_GetLongDescriptionTextId(int attribute);
uint32_t Attribute_GetShortDescriptionTextId(int attribute);
uint32_t Attribute_GetAbbreviationTextId(int attribute);

// -1, 0 or 1; names compare through name_of (the localised name of a kind),
// the badge name itself when null.
int Badge_CompareForDisplay(int kind_a, int level_a, int kind_b, int level_b);

struct BADGE_PROGRESS {
    int32_t Value;
    int32_t FirstThreshold;
    int32_t SecondThreshold;
};
BADGE_PROGRESS* Badge_GetProgressTable();
void Badge_ResetProgressTable();
