#include "qbl/roster/ratings.h"

#include <algorithm>
#include <cmath>

#include "kzlibrary/featurecode/kzfeaturecode.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/injurytypes.h"
#include "common/online/online.h"
#include "common/userdata/userprofile.h"
#include "common/conversation/gamestate.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"

namespace {

constexpr int kOverallValidBit = 10;
constexpr int kPositionCenter = 4;
constexpr int kCachedOverallLow = 11;
constexpr int kRateAllPositionsBit = 19;
constexpr float kRawToDisplay = 0.33333334f;
// Points a street profile adds to the attributes of a group it has unlocked.
constexpr int kUnlockedGroupBonus = 5;
// Any boost beyond the rating span changes nothing more; the bound keeps the
// modifier sums far from overflow.
constexpr int64_t kMaxParkBoost = 1000;

bool g_RatingsChanged = false;
bool g_RatingsChangedSticky = false;

// Boost kinds 0-5 of a boost list raise these groups.
constexpr int kBoostKindGroup[6] = {2, 1, 6, 3, 4, 5};

// ---------------------------------------------------------------------------
// Overall-rating weights. Every profile of a position weighs the same in
// total (the per-position sums below), so profiles only shift emphasis and
// scores of one position stay comparable. Profile 0 of the point guard and of
// the two big positions are the tuned base rows; the wing rows blend them.
// Each further profile raises a few attributes to fixed weights and scales
// the rest of the row down to keep the sum; zero weights stay zero.
constexpr int kWeightedAttributes = 41;
constexpr float kRowPoint[kWeightedAttributes] = {
    2, 4, 0.25f, 0.25f, 0.25f, 1.5f, 1.5f, 3, 3, 3, 3, 3, 5.85f, 5.5f, 5.5f, 5.5f, 0.25f, 0.25f, 1, 3, 1,
    0.25f, 0.25f, 1.75f, 3, 5.5f, 5.5f, 2, 0, 0.1f, 0.25f, 5.5f, 5.5f, 2.5f, 1.55f, 1, 1, 0.5f, 3, 2, 3};
constexpr float kRowBig[kWeightedAttributes] = {
    5, 1, 3, 3, 3, 3, 4, 1, 2, 0.5f, 0.5f, 3, 1, 0.5f, 0.5f, 0.5f, 5, 5, 5, 2, 1,
    2.5f, 0.25f, 0.75f, 3, 3.5f, 5.5f, 4.25f, 5.5f, 0.5f, 0.25f, 2.25f, 2, 2.5f, 3.25f, 1, 1, 0.5f, 3, 2, 3};
constexpr float kPositionWeightSum[OVERALL_POSITIONS] = {96.75f, 96.75f, 96.5f, 96.0f, 96.0f, 0.0f};
// Share of the big row in the blended base row of each position.
constexpr float kBigRowShare[5] = {0.0f, 0.25f, 0.5f, 1.0f, 1.0f};

struct PROFILE_RAISE {
    int attribute;
    float weight;
};
// Profiles 1-8: the attributes each one raises (profile 0 raises none).
constexpr int kMaxRaises = 4;
constexpr PROFILE_RAISE kProfileRaises[OVERALL_PLAYER_TYPES][kMaxRaises] = {
    {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}},
    {{12, 9}, {13, 8}, {14, 8}, {-1, 0}},
    {{7, 6}, {8, 6}, {9, 6}, {10, 6}},
    {{31, 9}, {32, 9}, {-1, 0}, {-1, 0}},
    {{2, 6}, {3, 6}, {4, 6}, {-1, 0}},
    {{16, 2.75f}, {17, 9}, {18, 9}, {-1, 0}},
    {{24, 7}, {26, 8}, {27, 6}, {-1, 0}},
    {{25, 8}, {21, 6}, {19, 6}, {-1, 0}},
    {{0, 9}, {1, 10}, {-1, 0}, {-1, 0}},
};

using WEIGHT_ROW = float[kWeightedAttributes];

void BuildBaseRow(int position, WEIGHT_ROW row) {
    float share = kBigRowShare[position];
    float sum = 0.0f;
    for (int a = 0; a < kWeightedAttributes; ++a) {
        row[a] = kRowPoint[a] * (1.0f - share) + kRowBig[a] * share;
        sum += row[a];
    }
    float scale = kPositionWeightSum[position] / sum;
    for (int a = 0; a < kWeightedAttributes; ++a) row[a] *= scale;
}

void ApplyProfile(int profile, WEIGHT_ROW row, float total) {
    bool raised[kWeightedAttributes] = {};
    float raised_sum = 0.0f;
    for (const PROFILE_RAISE& raise : kProfileRaises[profile]) {
        if (raise.attribute < 0 || row[raise.attribute] <= 0.0f) continue;
        row[raise.attribute] = raise.weight;
        raised[raise.attribute] = true;
        raised_sum += raise.weight;
    }
    float rest = 0.0f;
    for (int a = 0; a < kWeightedAttributes; ++a)
        if (!raised[a]) rest += row[a];
    if (rest <= 0.0f || raised_sum == 0.0f) return;
    float scale = (total - raised_sum) / rest;
    for (int a = 0; a < kWeightedAttributes; ++a)
        if (!raised[a]) row[a] *= scale;
}

struct WEIGHT_TABLE {
    float rows[OVERALL_POSITIONS][OVERALL_PLAYER_TYPES][kWeightedAttributes] = {};
    WEIGHT_TABLE() {
        for (int position = 0; position < 5; ++position) {
            for (int profile = 0; profile < OVERALL_PLAYER_TYPES; ++profile) {
                float* row = rows[position][profile];
                BuildBaseRow(position, row);
                ApplyProfile(profile, row, kPositionWeightSum[position]);
            }
        }
        // The tuned base rows are kept exactly as tuned.
        for (int a = 0; a < kWeightedAttributes; ++a) {
            rows[0][0][a] = kRowPoint[a];
            rows[3][0][a] = rows[4][0][a] = kRowBig[a];
        }
    }
};

const WEIGHT_TABLE& Weights() {
    static const WEIGHT_TABLE table;
    return table;
}

constexpr float kHeightWeight[5] = {3.25f, 3.25f, 3.5f, 4.0f, 4.0f};
constexpr float kHeightLow[5] = {175.26f, 182.88f, 193.04f, 198.12f, 203.2f};
constexpr float kHeightHigh[5] = {198.12f, 203.2f, 208.28f, 213.36f, 218.44f};
constexpr float kScaleLow[5] = {46.73f, 44.08f, 39.85f, 40.22f, 40.3f};
constexpr float kScaleHigh[5] = {93.8f, 91.48f, 89.33f, 92.2f, 92.28f};

float AuthoredWeight(int attribute, int position, int profile) {
    if (attribute >= kWeightedAttributes || position < 0 || position >= OVERALL_POSITIONS) return 0.0f;
    return Weights().rows[position][profile][attribute];
}

int RatingClamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
float ClampF(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

int RoundToInt(float value) { return static_cast<int>(std::lround(value)); }

int PositionOf(const PLAYERDATA* player) { return Player_GetPosition(player); }
int TypeOf(const PLAYERDATA* player) {
    int type = Player_GetPlayerType(player);
    return type >= 0 && type < OVERALL_PLAYER_TYPES ? type : 0;
}

float PlayerHeight(const PLAYERDATA* player) {
    // The primary profile's own created player carries his height in the
    // profile's block; profiles join here once they keep one.
    if (player->BodyValues) return ClampF(player->BodyValues[0], 137.0f, 231.2f);
    return RATING_DEFAULT_HEIGHT_CM;
}

int SumListBoosts(const PLAYERDATA* player, int attribute) {
    int group = Attribute_GetGroup(attribute);
    int sum = 0;
    for (auto* entry = static_cast<const PLAYERACCESSORYDATA*>(player->BoostList); entry;
         entry = static_cast<const PLAYERACCESSORYDATA*>(entry->Next)) {
        if (entry->Kind >= 0 && entry->Kind < 6 && kBoostKindGroup[entry->Kind] == group) sum += entry->Value;
    }
    if (attribute < RATED_ATTRIBUTE_COUNT) {
        for (auto* record = static_cast<const PLAYERBOOSTDATA*>(player->ModifierList); record;
             record = static_cast<const PLAYERBOOSTDATA*>(record->Next)) {
            sum += record->Values[attribute];
        }
    }
    return sum;
}

void MarkRatingsChanged(PLAYERDATA* player) {
    Bits_Set(&player->TypeWord, kOverallValidBit, 1, 0);
    g_RatingsChanged = true;
    g_RatingsChangedSticky = true;
}

// The park neighbourhood boosts, tunable through feature codes; each reads
// under the hash of its name without the class prefix.
class KZFEATURECODE_BOLT_HAVEN_BOOST : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_BOLT_HAVEN_BOOST", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_BOLT_HAVEN_BOOST() { ConstructInt64(KZStringCrcConst("BOLT_HAVEN_BOOST"), 4); }
};
class KZFEATURECODE_DUNESIDE_SHORE_BOOST : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_DUNESIDE_SHORE_BOOST", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_DUNESIDE_SHORE_BOOST() { ConstructInt64(KZStringCrcConst("DUNESIDE_SHORE_BOOST"), 3); }
};
class KZFEATURECODE_MILL_QUARTER_BOOST : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_MILL_QUARTER_BOOST", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_MILL_QUARTER_BOOST() { ConstructInt64(KZStringCrcConst("MILL_QUARTER_BOOST"), 5); }
};
KZFEATURECODE_BOLT_HAVEN_BOOST g_BoltHavenBoost;
KZFEATURECODE_DUNESIDE_SHORE_BOOST g_DunesideShoreBoost;
KZFEATURECODE_MILL_QUARTER_BOOST g_MillQuarterBoost;

struct NEIGHBOURHOOD {
    string_crc feature;
    int groups[2];
};
constexpr NEIGHBOURHOOD kNeighbourhoods[3] = {{KZStringCrcConst("BOLT_HAVEN_BOOST"), {6, 4}},
                                              {KZStringCrcConst("DUNESIDE_SHORE_BOOST"), {1, 2}},
                                              {KZStringCrcConst("MILL_QUARTER_BOOST"), {3, 5}}};

}  // namespace

int Rating_GetNeighbourhoodBoost(int neighbourhood, int group) {
    if (neighbourhood < 1 || neighbourhood > 3) return 0;
    const NEIGHBOURHOOD& n = kNeighbourhoods[neighbourhood - 1];
    if (group != n.groups[0] && group != n.groups[1]) return 0;
    // Overrides arrive as 64-bit values from the online service: saturate
    // before narrowing so a huge override cannot wrap into a penalty.
    int64_t boost = KZFeatureCode_GetList()->GetInt64(n.feature);
    return static_cast<int>(std::clamp<int64_t>(boost, -kMaxParkBoost, kMaxParkBoost));
}

// ---------------------------------------------------------------------------
// Encoding.

int Rating_RawToDisplay(int raw) {
    float display = static_cast<float>(raw & 0xFF) * kRawToDisplay + 25.0f;
    return RatingClamp(RoundToInt(display), RATING_MIN, RATING_MAX);
}
int Rating_DisplayToRaw(int display) { return 3 * display - 75; }
float Rating_RawToDisplayFloat(int raw) {
    float display = static_cast<float>(raw) * kRawToDisplay + 25.0f;
    if (display <= 25.0f) return 25.0f;
    if (display >= 99.0f) return 99.0f;
    return display;
}
int Rating_FromHeight(float height_cm) {
    float rating = (height_cm - 137.0f) * 74.0f / 94.2f + 25.0f;
    if (rating <= 25.0f) return 25;
    if (rating >= 99.0f) return 99;
    return static_cast<int>(rating);
}
float Rating_ToUnit(int rating) { return static_cast<float>(RatingClamp(rating, RATING_MIN, RATING_MAX)) * 0.01f; }
int Rating_FromUnit(float value) {
    if (value <= 0.25f) return 25;
    if (value >= 0.99f) return 99;
    return RoundToInt(value * 100.0f);
}
bool Rating_IsComputed(int attribute) { return attribute >= 133 && attribute <= 135; }
bool Rating_IsDurability(int attribute) {
    return attribute == 36 || (attribute >= 42 && attribute <= 56) || attribute == 135;
}
int Attribute_GetGroup(int attribute) {
    if (attribute < 0) return 0;
    if (attribute <= 4) return 1;
    if (attribute <= 11) return 2;
    if (attribute <= 15) return 3;
    if (attribute <= 18) return 4;
    if (attribute <= 28) return 5;
    if (attribute <= 35 || attribute == 37 || attribute == 135) return 6;
    return 0;
}
float Rating_GetOverallWeight(int attribute, int position, int player_type) {
    if (attribute < 0 || attribute >= PLAYER_RATING_COUNT || player_type < 0 || player_type >= OVERALL_PLAYER_TYPES)
        return 0.0f;
    return AuthoredWeight(attribute, position, player_type);
}

// ---------------------------------------------------------------------------
// Stored values and boosts.

int Player_GetStoredRating(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0) return 0;
    if (attribute < RATED_ATTRIBUTE_COUNT) return player->Ratings[attribute];
    if (attribute <= TENDENCY_LAST_ATTRIBUTE) return player->Ratings[attribute] > 100 ? 100 : player->Ratings[attribute];
    return 0;
}

void Player_SetStoredRating(PLAYERDATA* player, int attribute, int value) {
    if (!player || attribute < 0 || attribute > TENDENCY_LAST_ATTRIBUTE) return;
    player->Ratings[attribute] = static_cast<uint8_t>(value < 0 ? 0 : value);
    Bits_Set(&player->TypeWord, kOverallValidBit, 1, 0);
}

void Player_ApplyRatingChanges(PLAYERDATA* player) {
    if (!player || GameMode_GetKind() == GAMEMODE_CAREERMODE) return;
    int changes[PLAYER_RATING_COUNT];
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute)
        changes[attribute] = Franchise_GetRatingChange(player, attribute);
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute) {
        if (changes[attribute] == 0) continue;
        Player_SetStoredRating(player, attribute, RatingClamp(Player_GetStoredRating(player, attribute) + changes[attribute], 0, 255));
    }
}

int Player_GetAttributeBoost(const PLAYERDATA* player, int attribute) {
    if (!player) return 0;
    // The career's training boost joins this sum once the career exists.
    return SumListBoosts(player, attribute);
}

int Player_GetControllerIndex(const PLAYERDATA* player) {
    const auto* actor = player ? static_cast<const AI_ACTOR*>(player->Actor) : nullptr;
    if (!actor || !actor->controller) return -1;
    return actor->controller->slot;
}

int Player_GetStreetMatchModifier(const PLAYERDATA* player, int attribute) {
    if (Online_GetMatchType() != ONLINE_MATCH_TYPE_STREET) return 0;
    int controller = Player_GetControllerIndex(player);
    if (controller == -1) return 0;
    const USER_PROFILE* profile = UserData_GetUserForController(controller);
    if (!profile) return 0;
    int group = Attribute_GetGroup(attribute);
    int unlocked = (group > 0 && (profile->unlockedGroups & (1u << group))) ? kUnlockedGroupBonus : 0;
    return unlocked + Rating_GetNeighbourhoodBoost(profile->parkAffiliation, group);
}

int Player_GetAttributeModifier(const PLAYERDATA* player, int attribute) {
    if (!player) return 0;
    return Player_GetAttributeBoost(player, attribute) + Player_GetStreetMatchModifier(player, attribute);
}

// ---------------------------------------------------------------------------
// Attribute families.

int Player_GetBaseAttributeByIndex(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0 || attribute >= RATED_ATTRIBUTE_COUNT) return 0;
    return Rating_RawToDisplay(player->Ratings[attribute]);
}

int Player_GetAttributeByIndex(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0) return 0;
    if (attribute < RATED_ATTRIBUTE_COUNT) {
        int value = Player_GetBaseAttributeByIndex(player, attribute) + Player_GetAttributeModifier(player, attribute);
        return RatingClamp(value, RATING_MIN, RATING_MAX);
    }
    return Player_GetStoredRating(player, attribute);
}

bool Player_SetAttributeByIndex(PLAYERDATA* player, int attribute, int rating) {
    if (!player || attribute < 0 || attribute >= RATED_ATTRIBUTE_COUNT) return false;
    player->Ratings[attribute] = static_cast<uint8_t>((rating - 25) * 3);
    if (!Roster_IsInDatabase(player)) return false;
    MarkRatingsChanged(player);
    return true;
}

int Player_GetGameAttributeWithBaseByIndex(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int flag,
                                           int base) {
    int value = base;
    if (!Game_IsActive() && GameMode_GetKind() == GAMEMODE_FRANCHISE) {
        value += Franchise_GetAttributeBonus(player, attribute) +
                 Franchise_GetRatingChange(player, attribute, team, flag);
    }
    value += Franchise_GetStaffAttributeBonus(player, attribute, team, flag);
    value = static_cast<int>(Player_GetInjuryFactor(player, attribute) * static_cast<float>(value));
    return RatingClamp(value, RATING_MIN, RATING_MAX);
}

int Player_GetGameAttributeByIndex(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int flag) {
    return Player_GetGameAttributeWithBaseByIndex(player, attribute, team, flag,
                                                  Player_GetAttributeByIndex(player, attribute));
}

#define KZ_RATED_ATTRIBUTE(NN, K)                                                                                  \
    int Player_GetAttribute##NN(const PLAYERDATA* player) { return Player_GetAttributeByIndex(player, K); }       \
    int Player_GetBaseAttribute##NN(const PLAYERDATA* player) { return Player_GetBaseAttributeByIndex(player, K); } \
    bool Player_SetAttribute##NN(PLAYERDATA* player, int rating) {                                                 \
        return Player_SetAttributeByIndex(player, K, rating);                                                      \
    }                                                                                                              \
    int Player_GetGameAttribute##NN(const PLAYERDATA* player, const TEAMDATA* team, int flag) {                    \
        return Player_GetGameAttributeByIndex(player, K, team, flag);                                              \
    }                                                                                                              \
    int Player_GetGameAttributeWithBase##NN(const PLAYERDATA* player, const TEAMDATA* team, int flag, int base) {  \
        return Player_GetGameAttributeWithBaseByIndex(player, K, team, flag, base);                                \
    }
#define KZ_TENDENCY_ATTRIBUTE(NN, K)                                                                         \
    int Player_GetAttribute##NN(const PLAYERDATA* player) { return Player_GetStoredRating(player, K); }     \
    void Player_SetAttribute##NN(PLAYERDATA* player, int value) {                                            \
        if (player) player->Ratings[K] = static_cast<uint8_t>(value);                                        \
    }
#include "qbl/roster/ratings_family.inc"
#undef KZ_RATED_ATTRIBUTE
#undef KZ_TENDENCY_ATTRIBUTE

// ---------------------------------------------------------------------------
// Snapshot.

float Player_GetRatingSnapshot(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0.0f;
    int stored = player->RatingSnapshot[attribute];
    if (attribute < RATED_ATTRIBUTE_COUNT) return Rating_RawToDisplayFloat(stored);
    return static_cast<float>(stored);
}
int Player_GetRatingSnapshotInt(const PLAYERDATA* player, int attribute) {
    return RoundToInt(Player_GetRatingSnapshot(player, attribute));
}
void Player_SetRatingSnapshot(PLAYERDATA* player, int attribute, int value) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return;
    int stored = attribute < RATED_ATTRIBUTE_COUNT ? Rating_DisplayToRaw(value) : value;
    player->RatingSnapshot[attribute] = static_cast<uint8_t>(stored);
}
void Player_TakeRatingSnapshot(PLAYERDATA* player) {
    if (!player) return;
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute)
        Player_SetRatingSnapshot(player, attribute, Player_GetRawRating(player, attribute));
}

// ---------------------------------------------------------------------------
// Overall and durability.

float Player_ComputeOverall(const PLAYERDATA* player, int position, int player_type, int in_game, const TEAMDATA* team,
                            int use_own_team) {
    if (!player) return 0.40f;
    // NONE carries no weights and no score range: such a player rates 40.
    if (position < 0 || position >= PLAYER_POSITION_NONE) return 0.40f;
    const TEAMDATA* rating_team = (use_own_team || !team) ? player->Team : team;
    float total = 0.0f;
    float weight_sum = 0.0f;
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute) {
        float weight = Rating_GetOverallWeight(attribute, position, player_type);
        if (weight <= 0.0f) continue;
        int rating = in_game ? Player_GetGameRating(player, attribute, rating_team)
                             : Player_GetRawRating(player, attribute);
        total += weight * static_cast<float>(rating);
        weight_sum += weight;
    }
    int p = position;
    float height = PlayerHeight(player);
    float height_rating = ClampF((height - kHeightLow[p]) * 74.0f / (kHeightHigh[p] - kHeightLow[p]) + 25.0f, 25.0f, 99.0f);
    float blended = (kHeightWeight[p] * height_rating + total) / (kHeightWeight[p] + weight_sum);
    float grade = ClampF((blended - kScaleLow[p]) * 59.0f / (kScaleHigh[p] - kScaleLow[p]) + 40.0f, 40.0f, 99.0f);
    return grade * 0.01f;
}

int Player_GetProjectedOverall(const FRANCHISE_ROSTER_ENTRY* entry, const TEAMDATA* team, int mode) {
    if (!entry || !entry->Player) return 0;
    const PLAYERDATA* player = entry->Player;
    const int p = PositionOf(player);
    if (p < 0 || p >= PLAYER_POSITION_NONE) return 0;
    const int type = TypeOf(player);
    float sum = 0.0f;
    for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute) {
        const float weight = Rating_GetOverallWeight(attribute, p, type);
        if (weight <= 0.0f) continue;
        sum += std::round(weight * static_cast<float>(Franchise_GetProjectedAttribute(entry, attribute, team, mode)));
    }
    const float e = kHeightWeight[p];
    const float t = ClampF(e * (PlayerHeight(player) - kHeightLow[p]) / (kHeightHigh[p] - kHeightLow[p]), 0.0f, e);
    return static_cast<int>(
        std::lround(40.0f + 59.0f * ((t + sum) * 0.01f - kScaleLow[p]) / (kScaleHigh[p] - kScaleLow[p])));
}

float Player_GetOverallRatingValue(const PLAYERDATA* player) {
    return player ? Player_ComputeOverall(player, PositionOf(player), TypeOf(player), 0, nullptr, 1) : 0.0f;
}
float Player_GetOverallAtPosition(const PLAYERDATA* player, int position) {
    return player ? Player_ComputeOverall(player, position, TypeOf(player), 0, nullptr, 1) : 0.0f;
}
float Player_GetGameOverall(const PLAYERDATA* player) {
    return player ? Player_ComputeOverall(player, PositionOf(player), TypeOf(player), 1, player->Team, 1) : 0.0f;
}
float Player_GetGameOverallForTeam(const PLAYERDATA* player, const TEAMDATA* team, int use_own_team) {
    return player ? Player_ComputeOverall(player, PositionOf(player), TypeOf(player), 1, team, use_own_team) : 0.0f;
}
float Player_GetOverallTypeZero(const PLAYERDATA* player, int in_game) {
    return player ? Player_ComputeOverall(player, PositionOf(player), 0, in_game, player->Team, 1) : 0.0f;
}

int Player_GetRatingByMode(const PLAYERDATA* player, int attribute, int mode) {
    switch (mode) {
        case 0: return Player_GetRawRating(player, attribute);
        case 1: return Player_GetRating(player, attribute);
        case 2: return player ? Player_GetGameRating(player, attribute, player->Team) : 0;
        default: return 0;
    }
}

int Player_GetDurabilityRating(const PLAYERDATA* player, int mode) {
    if (!player) return 0;
    float total = 0.0f;
    float weight_sum = 0.0f;
    for (int part = 0; part < INJURY_BODY_PART_COUNT; ++part) {
        float weight = AI_GetInjuryBodyPart(part)->weight;
        if (AI_IsBodyPartSided(part)) {
            for (int side = 1; side <= 2; ++side) {
                int attribute = AI_GetBodyPartDurabilityAttribute(part, side);
                total += weight * 0.5f * static_cast<float>(Player_GetRatingByMode(player, attribute, mode));
            }
        } else {
            total += weight * static_cast<float>(Player_GetRatingByMode(player, AI_GetBodyPartDurabilityAttribute(part, 1), mode));
        }
        weight_sum += weight;
    }
    return weight_sum > 0.0f ? static_cast<int>(total / weight_sum) : 0;
}

float Player_GetCompositeRating(const PLAYERDATA* player, int formula, int argument) {
    if (formula < 0 || formula >= COMPOSITE_FORMULA_COUNT) return 0.0f;
    return Rating_EvaluateComposite(player, formula, argument);
}

float Player_GetGameCompositeRating(const PLAYERDATA* player, int formula, int argument) {
    if (!player || formula < 0 || formula >= COMPOSITE_FORMULA_COUNT) return 0.0f;
    if (!Game_IsActive()) return Player_GetCompositeRating(player, formula, 1);
    if (!player->Actor) return 0.0f;
    return Rating_EvaluateCompositeInGame(formula, argument, player);
}

// ---------------------------------------------------------------------------
// The simulation's rating formulas, in the least form the roster needs until
// the simulation's own versions replace them.

namespace {
int ComputedRating(const PLAYERDATA* player, int attribute, bool for_play) {
    switch (attribute) {
        case ATTRIBUTE_OVERALL: return Player_GetOverallRating(player);
        case ATTRIBUTE_SECOND_COMPUTED: {
            float composite = Player_GetAthleticComposite(player, 0);
            return composite >= 0.0f ? static_cast<int>(std::min(composite, 0.99f) * 100.0f) : 0;
        }
        case ATTRIBUTE_DURABILITY: return Player_GetDurabilityRating(player, for_play ? 1 : 0);
        default: return 0;
    }
}
}  // namespace

int Player_GetRating(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0;
    if (attribute <= TENDENCY_LAST_ATTRIBUTE) return Player_GetAttributeByIndex(player, attribute);
    return ComputedRating(player, attribute, true);
}

int Player_GetRawRating(const PLAYERDATA* player, int attribute) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0;
    if (attribute < RATED_ATTRIBUTE_COUNT) return Player_GetBaseAttributeByIndex(player, attribute);
    if (attribute <= TENDENCY_LAST_ATTRIBUTE) return Player_GetStoredRating(player, attribute);
    return ComputedRating(player, attribute, false);
}

int Player_GetContextRating(const PLAYERDATA* player, int attribute, const TEAMDATA* team) {
    if (!player || attribute < 0 || attribute >= PLAYER_RATING_COUNT) return 0;
    if (attribute < RATED_ATTRIBUTE_COUNT) return Player_GetGameAttributeByIndex(player, attribute, team, 0);
    switch (attribute) {
        case ATTRIBUTE_OVERALL: return Player_GetContextOverallForTeam(player, team, 0);
        case ATTRIBUTE_SECOND_COMPUTED: {
            float composite = Player_GetAthleticComposite(player, 1);
            return composite >= 0.0f ? static_cast<int>(std::min(composite, 0.99f) * 100.0f) : 0;
        }
        case ATTRIBUTE_DURABILITY: return Player_GetDurabilityRating(player, 2);
        default: return Player_GetStoredRating(player, attribute);
    }
}

int Player_GetContextRatingSafe(const PLAYERDATA* player, int attribute) {
    return player ? Player_GetContextRating(player, attribute, nullptr) : 0;
}

int Player_GetGameRating(const PLAYERDATA* player, int attribute, const TEAMDATA* team) {
    return Player_GetContextRating(player, attribute, team);
}

float Player_GetAthleticComposite(const PLAYERDATA* player, int use_context) {
    if (!player) return 0.25f;
    int position = PositionOf(player);
    if (position < 0 || position >= PLAYER_POSITION_NONE) return 0.25f;
    int profile = TypeOf(player);
    auto value = [&](int attribute) {
        return static_cast<float>(use_context ? Player_GetContextRating(player, attribute, player->Team)
                                              : Player_GetRawRating(player, attribute));
    };
    float w17 = Rating_GetOverallWeight(17, position, profile);
    float w18 = Rating_GetOverallWeight(18, position, profile);
    float w33 = Rating_GetOverallWeight(33, position, profile);
    float height_term = 0.4f * kHeightWeight[position];
    float inches = PlayerHeight(player) * 0.39370078f;
    float blended = (height_term * inches + w17 * value(17) + w18 * value(18) + 0.2f * w33 * value(33)) /
                    (w17 + w18 + 0.2f * w33 + height_term);
    float score = (40.0f + 59.0f * (blended - kScaleLow[position]) / (kScaleHigh[position] - kScaleLow[position])) * 0.01f;
    return ClampF(score, 0.25f, 0.99f);
}

float Player_GetRawAthleticComposite(const PLAYERDATA* player) { return Player_GetAthleticComposite(player, 0); }

int Lineup_GetSlotMinutes(int slot, int count) {
    constexpr int kGameMinutes = 48;
    const int starter_minutes = static_cast<int>(0.7f * kGameMinutes);
    if (slot < 0 || slot >= count) return 0;
    if (slot < 5) return starter_minutes;
    return (kGameMinutes - starter_minutes) * 5 / std::max(count - 5, 1);
}

void Player_SetRating(PLAYERDATA* player, int attribute, int value) {
    if (!player || attribute < 0 || attribute > TENDENCY_LAST_ATTRIBUTE) return;
    if (attribute < RATED_ATTRIBUTE_COUNT) {
        Player_SetAttributeByIndex(player, attribute, value);
        return;
    }
    // Plain values: the byte alone, no flags and no cache to drop.
    player->Ratings[attribute] = static_cast<uint8_t>(value);
}

void Player_AdjustRating(PLAYERDATA* player, int attribute, int delta, int cap) {
    if (!player || attribute < 0 || attribute > TENDENCY_LAST_ATTRIBUTE) return;
    bool encoded = attribute < RATED_ATTRIBUTE_COUNT;
    int current = encoded ? Player_GetBaseAttributeByIndex(player, attribute) : Player_GetStoredRating(player, attribute);
    int adjusted = std::min(std::max(current + delta, RATING_MIN), cap);
    if (encoded)
        Player_SetAttributeByIndex(player, attribute, adjusted);
    else
        player->Ratings[attribute] = static_cast<uint8_t>(adjusted);
}

float Player_ComputeBestOverall(const PLAYERDATA* player, int position_mask, int profile_mask, int use_context,
                                int* out_position, int* out_profile) {
    float best = 0.0f;
    int best_position = PLAYER_POSITION_NONE;
    int best_profile = 0;
    if (player) {
        for (int position = 0; position < OVERALL_POSITIONS; ++position) {
            if (!(position_mask & (1 << position))) continue;
            for (int profile = 0; profile < OVERALL_PLAYER_TYPES; ++profile) {
                if (!(profile_mask & (1 << profile))) continue;
                float score = Player_ComputeOverall(player, position, profile, use_context, player->Team, 1);
                // Strictly higher only: ties keep the lower position, then profile.
                if (score > best) {
                    best = score;
                    best_position = position;
                    best_profile = profile;
                }
            }
        }
    }
    if (out_position) *out_position = best_position;
    if (out_profile) *out_profile = best_profile;
    return best;
}

void Player_UpdateOverallRating(PLAYERDATA* player) {
    if (!player) return;
    constexpr int kAllProfiles = (1 << OVERALL_PLAYER_TYPES) - 1;
    int position_mask;
    if (Bits_Get(player->HistoryWord, kRateAllPositionsBit, 1)) {
        position_mask = 0x1F;
        Bits_Set(&player->HistoryWord, kRateAllPositionsBit, 1, 0);
    } else {
        // A player without a position is rated as a centre; his position stays.
        int position = PositionOf(player);
        position_mask = 1 << (position >= PLAYER_POSITION_NONE ? kPositionCenter : position);
    }
    int best_profile = 0;
    float best = Player_ComputeBestOverall(player, position_mask, kAllProfiles, 0, nullptr, &best_profile);
    Player_SetPlayerType(player, best_profile);
    int overall = RoundToInt(ClampF(best, 0.25f, 0.99f) * 100.0f);
    Bits_Set(&player->TypeWord, kCachedOverallLow, 8, static_cast<uint32_t>(overall));
    if (Player_GetBaseAttributeByIndex(player, ATTRIBUTE_LIFTED_BY_OVERALL) < overall)
        Player_SetAttributeByIndex(player, ATTRIBUTE_LIFTED_BY_OVERALL, overall);
    Bits_Set(&player->TypeWord, kOverallValidBit, 1, 1);
}

void Player_RefreshOverall(PLAYERDATA* player, int force) {
    if (!player) return;
    if (force || !Bits_Get(player->TypeWord, kOverallValidBit, 1)) Player_UpdateOverallRating(player);
}

void Player_ForceOverallUpdate(PLAYERDATA* player) { Player_RefreshOverall(player, 1); }

int Player_GetCachedOverall(PLAYERDATA* player) {
    if (!player) return 0;
    Player_RefreshOverall(player, 0);
    return static_cast<int>(Bits_Get(player->TypeWord, kCachedOverallLow, 8));
}

float Player_GetCachedOverallFraction(PLAYERDATA* player) {
    return ClampF(static_cast<float>(Player_GetCachedOverall(player)) / 99.0f, 0.0f, 1.0f);
}

namespace {
int OverallFromScore(float score) { return score > 0.25f ? RoundToInt(std::min(score, 0.99f) * 100.0f) : 25; }
}  // namespace

int Player_GetOverallRating(const PLAYERDATA* player) {
    if (!player) return 0;
    return OverallFromScore(Player_GetOverallRatingValue(player));
}

int Player_GetContextOverallForTeam(const PLAYERDATA* player, const TEAMDATA* team, int own_team) {
    if (!player) return 0;
    return OverallFromScore(Player_GetGameOverallForTeam(player, team, own_team || !team));
}

int Player_GetContextOverall(const PLAYERDATA* player) { return Player_GetContextOverallForTeam(player, nullptr, 1); }

namespace {
RATING_COMPOSITE_EVALUATOR g_composite_evaluator = nullptr;
}  // namespace

void Rating_SetCompositeEvaluator(RATING_COMPOSITE_EVALUATOR evaluator) { g_composite_evaluator = evaluator; }

float Rating_EvaluateComposite(const PLAYERDATA* player, int formula, int flag) {
    if (g_composite_evaluator) return g_composite_evaluator(player, formula, flag);
    // Until the composite formula records exist every formula blends the
    // attributes as the overall rating does.
    return player ? Player_GetOverallRatingValue(player) * 100.0f : 0.0f;
}

// Until the category formulas exist every category reads as the overall.
int Player_GetCategoryRating(const PLAYERDATA* player, int category_type) {
    (void)category_type;
    return player ? Player_GetOverallRating(player) : 0;
}

// Until the roster-wide ranges are computed the raw factor stands as it is.
void Rating_GetSizeFactorRange(int position, float* low, float* high) {
    (void)position;
    *low = 0.0f;
    *high = 1.0f;
}

float Rating_EvaluateReferenceComposite(const PLAYERDATA* player, int formula) {
    return Rating_EvaluateComposite(player, formula, 0);
}

float Rating_EvaluateCompositeInGame(int formula, int argument, const PLAYERDATA* player) {
    (void)argument;
    return Rating_EvaluateComposite(player, formula, 1);
}

bool Roster_GetRatingsChanged() { return g_RatingsChanged; }
bool Roster_GetRatingsChangedSticky() { return g_RatingsChangedSticky; }
void Roster_ClearRatingsChanged() { g_RatingsChanged = false; }
