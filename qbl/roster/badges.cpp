#include "qbl/roster/badges.h"

#include <cstdio>
#include <cstring>

#include "basketball/ai/injurytypes.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

const char* const kBadgeNames[BADGE_KIND_COUNT] = {
    "NONE", "AlphaDog", "BetaDog", "RoadDog", "PrimeTime", "CoolAndCollected", "Closer", "FierceCompetitor",
    "SparkPlug", "Swagger", "MindGames", "Enforcer", "Mentor", "HeartAndSoul", "FloorGeneral", "DefensiveAnchor",
    "Hardened", "LowFriendliness", "HighFriendliness", "SmallEgo", "BigEgo", "HighWorkEthic", "VeryHighWorkEthic",
    "NegativelyMotivated", "PositivelyMotivated", "Expressive", "Unpredictable", "LaidBack", "Microwave", "Unfazed",
    "VolumeShooter", "CornerSpecialist", "DeadeyeJumpShooter", "LimitlessRange", "FadeAce", "ShotCreator",
    "AirAlley", "Posterizer", "SpinLayin", "HopStepper", "KingOfEuros", "Acrobat", "TearDropper", "HustlePoints",
    "ScreenOutlet", "BankIsOpen", "PostSpinTechnician", "PostDropStepper", "PostHopShot", "PostStepbackShot",
    "UpAndUnder", "KillerCrossover", "DribbleSpin", "StepbackFreeze", "BehindBack", "HesitationStunner", "InAndOut",
    "PetMove", "FlashyPasser", "BreakStarter", "PickAndRollMaestro", "AlleyOoper", "Dimer", "OnCourtCoach",
    "Scrapper", "TenaciousRebounder", "PerimeterLockdown", "PostLockdown", "ChargeCard", "PickDodger", "Interceptor",
    "PickPocket", "Eraser", "ChasedownArtist", "Bruiser", "BrickWall", "OneManFastbreak", "TransitionFinisher"};

struct PACKING {
    int word;
    int low;
    int width;
};

bool IsValidKind(int kind) { return kind >= 0 && kind < BADGE_KIND_COUNT; }
bool IsSingleBit(int kind) { return (kind >= 0 && kind <= 27) || kind == BADGE_ON_COURT_COACH; }

PACKING PackingOf(int kind) {
    if (kind <= 27) return {0, kind, 1};
    if (kind <= 29) return {0, 28 + 2 * (kind - 28), 2};
    if (kind <= 45) return {1, 2 * (kind - 30), 2};
    if (kind <= 61) return {2, 2 * (kind - 46), 2};
    if (kind == 62) return {3, 0, 2};
    if (kind == 63) return {3, 2, 1};
    return {3, 3 + 2 * (kind - 64), 2};
}

// Exclusive personality groups: the kind of each state, 0 where none.
constexpr int kGroupStates = 4;
struct PERSONALITY_GROUP {
    int kinds[kGroupStates];
};
constexpr PERSONALITY_GROUP kLeadership = {{0, BADGE_BETA_DOG, BADGE_ALPHA_DOG, 0}};
constexpr PERSONALITY_GROUP kFriendliness = {{BADGE_LOW_FRIENDLINESS, 0, BADGE_HIGH_FRIENDLINESS, 0}};
constexpr PERSONALITY_GROUP kWorkEthic = {{0, BADGE_HIGH_WORK_ETHIC, BADGE_VERY_HIGH_WORK_ETHIC, 0}};
constexpr PERSONALITY_GROUP kEgo = {{BADGE_SMALL_EGO, 0, BADGE_BIG_EGO, 0}};
constexpr PERSONALITY_GROUP kMotivation = {{BADGE_NEGATIVELY_MOTIVATED, 0, BADGE_POSITIVELY_MOTIVATED, 0}};
constexpr PERSONALITY_GROUP kTemperament = {{0, BADGE_UNPREDICTABLE, BADGE_EXPRESSIVE, BADGE_LAID_BACK}};
const PERSONALITY_GROUP* const kGroups[] = {&kLeadership, &kFriendliness, &kWorkEthic, &kEgo, &kMotivation, &kTemperament};

const PERSONALITY_GROUP* GroupOf(int kind, int* state) {
    if (kind == 0) return nullptr;
    for (const PERSONALITY_GROUP* group : kGroups) {
        for (int s = 0; s < kGroupStates; ++s) {
            if (group->kinds[s] == kind) {
                *state = s;
                return group;
            }
        }
    }
    return nullptr;
}

void SetGroupState(PLAYERDATA* player, const PERSONALITY_GROUP& group, int state) {
    for (int s = 0; s < kGroupStates; ++s) {
        int kind = group.kinds[s];
        if (kind) Player_SetBadgeLevel(player, kind, s == state ? Badge_GetMaxLevel(kind) : 0, 1);
    }
}

int StoredLevel(const PLAYERDATA* player, int kind) {
    PACKING p = PackingOf(kind);
    return static_cast<int>(Bits_Get(player->BadgeWords[p.word], p.low, p.width));
}

// Descriptor tables: every id is the name hash of a token formed from the
// kind's or attribute's name; the table is filled on first use.
uint32_t g_BadgeDescriptors[BADGE_KIND_COUNT][DESCRIPTOR_WORDS];
uint32_t g_AttributeDescriptors[PLAYER_RATING_COUNT][DESCRIPTOR_WORDS];
uint32_t g_BadgePageTexts[14];
bool g_DescriptorsReady = false;

uint32_t TokenHash(const char* format, const char* name, int number) {
    char token[96];
    snprintf(token, sizeof token, format, name, number);
    return KZString_CrcNarrow(token, KZSTRING_WHOLE_TEXT);
}

void EnsureDescriptors() {
    if (g_DescriptorsReady) return;
    const uint32_t common_type = KZString_CrcNarrow("BADGE_DESCRIPTOR", KZSTRING_WHOLE_TEXT);
    for (int kind = 0; kind < BADGE_KIND_COUNT; ++kind) {
        uint32_t* row = g_BadgeDescriptors[kind];
        row[2] = common_type;
        if (kind == 0) continue;
        const char* name = kBadgeNames[kind];
        row[3] = TokenHash("BADGE_%s_NAME", name, 0);
        row[4] = TokenHash("BADGE_%s_ICON", name, 0);
        row[5] = TokenHash("BADGE_%s_CARD", name, 0);
        row[6] = IsSingleBit(kind) ? TokenHash("BADGE_FAMILY_PERSONALITY", "", 0) : TokenHash("BADGE_FAMILY_SKILL", "", 0);
        row[7] = TokenHash("BADGE_%s_SHORT_DESCRIPTION", name, 0);
        row[8] = TokenHash("BADGE_%s_SUMMARY", name, 0);
        row[9] = TokenHash("BADGE_%s_DESCRIPTION", name, 0);
        for (int level = 1; level <= 3; ++level) row[9 + level] = TokenHash("%s_LEVEL_%d", name, level);
    }
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute) {
        uint32_t* row = g_AttributeDescriptors[attribute];
        row[0] = TokenHash("ATTRIBUTE_%s%d", "", attribute);
        row[1] = TokenHash("ATTRIBUTE_%s%d_CARD", "", attribute);
        row[3] = TokenHash("ATTRIBUTE_%s%d_ICON", "", attribute);
        row[4] = TokenHash("ATTRIBUTE_%s%d_GROUP", "", attribute);
        row[9] = TokenHash("ATTRIBUTE_%s%d_LONG_DESCRIPTION", "", attribute);
        row[10] = TokenHash("ATTRIBUTE_%s%d_SHORT_DESCRIPTION", "", attribute);
        row[11] = TokenHash("ATTRIBUTE_%s%d_ABBREVIATION", "", attribute);
    }
    for (int index = 0; index < 14; ++index) g_BadgePageTexts[index] = TokenHash("BADGE_PAGE_%s%d", "", index);
    g_DescriptorsReady = true;
}

uint32_t BadgeWord(int kind, int word) {
    if (!IsValidKind(kind)) return 0;
    EnsureDescriptors();
    return g_BadgeDescriptors[kind][word];
}
uint32_t AttributeWord(int attribute, int word) {
    if (attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0;
    EnsureDescriptors();
    return g_AttributeDescriptors[attribute][word];
}

BADGE_PROGRESS g_Progress[BADGE_KIND_COUNT];

BADGE_PROGRESS DefaultProgress(int kind) {
    static const int k500[] = {28, 29, 31, 32, 33, 35, 37, 42, 46, 57, 60, 62, 66, 67, 70, 72, 74, 77};
    static const int k250[] = {30, 36, 39, 40, 43, 45, 48, 49, 52, 54, 55, 56, 58, 59, 64};
    if (kind == 0 || kind == 63) return {0, 200, 300};
    if (kind <= 27) return {0, 2, 3};
    for (int k : k500) {
        if (k == kind) return {0, 500, 1000};
    }
    for (int k : k250) {
        if (k == kind) return {0, 250, 500};
    }
    return {0, 350, 700};
}

}  // namespace

const char* Badge_GetName(int kind) { return IsValidKind(kind) ? kBadgeNames[kind] : ""; }

int Badge_GetMaxLevel(int kind) {
    if (!IsValidKind(kind)) return 0;
    return IsSingleBit(kind) ? 1 : 3;
}

int Badge_GetGroup(int kind) {
    if ((kind >= 1 && kind <= 27) || kind == 63) return 1;
    if (kind >= 28 && kind <= 35) return 3;
    if (kind == 36 || kind == 37 || (kind >= 74 && kind <= 77)) return 6;
    if (kind >= 38 && kind <= 50) return 2;
    if (kind >= 51 && kind <= 62) return 4;
    if (kind == 64 || kind == 65) return 7;
    if (kind >= 66 && kind <= 73) return 5;
    return 0;
}

int Badge_GetGroupDisplayRank(int group) {
    static const int kRanks[8] = {0, 1, 7, 6, 5, 3, 2, 4};
    return group >= 0 && group < 8 ? kRanks[group] : 0;
}

int Player_GetBadgeLevel(const PLAYERDATA* player, int kind, int personality_as_3) {
    if (!player || !IsValidKind(kind)) return 0;
    int level = StoredLevel(player, kind);
    if (IsSingleBit(kind) && personality_as_3 && level) return 3;
    return level;
}

bool Player_HasBadge(const PLAYERDATA* player, int kind) { return Player_GetBadgeLevel(player, kind, 0) > 0; }

float Player_GetBadgeStrength(const PLAYERDATA* player, int kind) {
    if (!player || !IsValidKind(kind)) return 0.0f;
    int level = StoredLevel(player, kind);
    if (IsSingleBit(kind)) return level ? 1.0f : 0.0f;
    return static_cast<float>(level) * 0.33333334f;
}

float Player_GetInjuryAdjustedBadge(const PLAYERDATA* player, int kind) {
    if (!player || !IsValidKind(kind)) return 0.0f;
    int adjusted = StoredLevel(player, kind) + AI_GetInjuryBadgeDelta(player, 0, kind);
    if (!IsSingleBit(kind)) adjusted /= 3;
    return adjusted <= 0 ? 0.0f : 1.0f;
}

void Player_SetBadgeLevel(PLAYERDATA* player, int kind, int level, int raw) {
    if (!player || !IsValidKind(kind)) return;
    int state = 0;
    const PERSONALITY_GROUP* group = GroupOf(kind, &state);
    if (!raw && level > 0 && group) {
        SetGroupState(player, *group, state);
        return;
    }
    int stored = IsSingleBit(kind) ? (level >= 1 ? 1 : 0) : (level > 3 ? 3 : (level < 0 ? 0 : level));
    PACKING p = PackingOf(kind);
    Bits_Set(&player->BadgeWords[p.word], p.low, p.width, static_cast<uint32_t>(stored));
}

void Player_SetBadgeOwned(PLAYERDATA* player, int kind, int on, int raw) {
    Player_SetBadgeLevel(player, kind, on ? Badge_GetMaxLevel(kind) : 0, raw);
}

void Player_SetTemperament(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kTemperament, state); }
void Player_SetFriendliness(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kFriendliness, state); }
void Player_SetWorkEthic(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kWorkEthic, state); }
void Player_SetLeadership(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kLeadership, state); }
void Player_SetEgo(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kEgo, state); }
void Player_SetMotivation(PLAYERDATA* player, int state) { if (player) SetGroupState(player, kMotivation, state); }

const uint32_t* Badge_GetDescriptor(int kind) {
    if (!IsValidKind(kind)) return nullptr;
    EnsureDescriptors();
    return g_BadgeDescriptors[kind];
}
uint32_t Badge_GetNameTextId(int kind) { return BadgeWord(kind, 3); }
uint32_t Badge_GetShortDescriptionTextId(int kind) { return BadgeWord(kind, 7); }
uint32_t Badge_GetDescriptionTextId(int kind) { return BadgeWord(kind, 9); }
uint32_t Badge_GetDescriptorWord4(int kind) { return BadgeWord(kind, 4); }
uint32_t Badge_GetDescriptorWord5(int kind) { return BadgeWord(kind, 5); }
uint32_t Badge_GetFamilyIconId(int kind) { return BadgeWord(kind, 6); }
uint32_t Badge_GetDescriptorWord8(int kind) { return BadgeWord(kind, 8); }
uint32_t Badge_GetLevelTextId(int kind, int level) {
    if (level < 0 || level > 3) return 0;
    return BadgeWord(kind, level <= 1 ? 10 : 9 + level);
}
uint32_t Badge_GetPageTextId(int index) {
    if (index < 0 || index >= 14) return 0;
    EnsureDescriptors();
    return g_BadgePageTexts[index];
}
const uint32_t* Attribute_GetDescriptor(int attribute) {
    if (attribute < 0 || attribute >= PLAYER_RATING_COUNT) return nullptr;
    EnsureDescriptors();
    return g_AttributeDescriptors[attribute];
}
uint32_t Attribute_GetNameHash(int attribute) { return AttributeWord(attribute, 0); }
uint32_t Attribute_GetDescriptorWord1(int attribute) { return AttributeWord(attribute, 1); }
uint32_t Attribute_GetDescriptorWord3(int attribute) { return AttributeWord(attribute, 3); }
uint32_t Attribute_GetDescriptorWord4(int attribute) { return AttributeWord(attribute, 4); }
uint32_t Attribute_GetLongDescriptionTextId(int attribute) { return AttributeWord(attribute, 9); }
uint32_t Attribute_GetShortDescriptionTextId(int attribute) { return AttributeWord(attribute, 10); }
uint32_t Attribute_GetAbbreviationTextId(int attribute) { return AttributeWord(attribute, 11); }

int Badge_CompareForDisplay(int kind_a, int level_a, int kind_b, int level_b) {
    if (level_a == 0) return level_b != 0 ? -1 : 0;
    if (level_b == 0) return 1;
    int rank_a = Badge_GetGroupDisplayRank(Badge_GetGroup(kind_a));
    int rank_b = Badge_GetGroupDisplayRank(Badge_GetGroup(kind_b));
    if (rank_a != rank_b) return rank_a < rank_b ? -1 : 1;
    if (level_a != level_b) return level_a < level_b ? -1 : 1;
    // The localised names are this game's badge names until the text tables
    // carry translations.
    return strcmp(Badge_GetName(kind_a), Badge_GetName(kind_b)) < 0 ? 1 : -1;
}

BADGE_PROGRESS* Badge_GetProgressTable() { return g_Progress; }
void Badge_ResetProgressTable() {
    for (int kind = 0; kind < BADGE_KIND_COUNT; ++kind) g_Progress[kind] = DefaultProgress(kind);
}
