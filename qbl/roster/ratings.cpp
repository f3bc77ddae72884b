#include "qbl/roster/ratings.h"

#include <cmath>

#include "kzlibrary/featurecode/kzfeaturecode.h"

#include "basketball/ai/injurytypes.h"
#include "common/conversation/gamestate.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterdb.h"

namespace {

constexpr int kOverallValidBit = 10;
constexpr int kCachedOverallLow = 11;
constexpr int kRateAllPositionsBit = 19;
constexpr float kRawToDisplay = 0.33333334f;

bool g_RatingsChanged = false;
bool g_RatingsChangedSticky = false;

// Boost kinds 0-5 of a boost list raise these groups.
constexpr int kBoostKindGroup[6] = {2, 1, 6, 3, 4, 5};

// ---------------------------------------------------------------------------
// Overall-rating tables. Rows (0, 0), (0, 2), (4, 0) and (4, 5) are the
// game's tuning; every other row of positions 0-4 is authored for this game
// from them: positions 1-3 blend the point-guard and centre rows, and the
// other player types take their position's type-0 row. Position 5 weighs
// nothing, and attributes 41-135 weigh nothing anywhere.
constexpr int kWeightedAttributes = 41;
constexpr float kRowPoint0[kWeightedAttributes] = {
    2, 4, 0.25f, 0.25f, 0.25f, 1.5f, 1.5f, 3, 3, 3, 3, 3, 5.85f, 5.5f, 5.5f, 5.5f, 0.25f, 0.25f, 1, 3, 1,
    0.25f, 0.25f, 1.75f, 3, 5.5f, 5.5f, 2, 0, 0.1f, 0.25f, 5.5f, 5.5f, 2.5f, 1.55f, 1, 1, 0.5f, 3, 2, 3};
constexpr float kRowPoint2[kWeightedAttributes] = {
    4, 4.5f, 0.25f, 0.25f, 0.45f, 2, 2, 4, 4, 6, 6, 3, 6.5f, 6.5f, 6.5f, 6.5f, 0.25f, 0.25f, 0.25f, 1.25f, 0.25f,
    0.1f, 0.1f, 0.5f, 1, 2.5f, 2.5f, 0.5f, 0, 0.1f, 0.25f, 5, 5, 2, 1, 1, 1, 0.5f, 3, 2, 4};
constexpr float kRowCentre0[kWeightedAttributes] = {
    5, 1, 3, 3, 3, 3, 4, 1, 2, 0.5f, 0.5f, 3, 1, 0.5f, 0.5f, 0.5f, 5, 5, 5, 2, 1,
    2.5f, 0.25f, 0.75f, 3, 3.5f, 5.5f, 4.25f, 5.5f, 0.5f, 0.25f, 2.25f, 2, 2.5f, 3.25f, 1, 1, 0.5f, 3, 2, 3};
constexpr float kRowCentre5[kWeightedAttributes] = {
    3.5f, 0.5f, 3, 3, 3, 2, 2, 0.5f, 0.5f, 0.25f, 0.25f, 2, 0.25f, 0.25f, 0.25f, 0.25f, 8, 13, 14, 1.5f, 1.5f,
    2.5f, 0.25f, 0.5f, 2, 2, 4, 2.5f, 5, 0.5f, 0.25f, 1.5f, 1.5f, 4, 3.25f, 1, 1, 0.5f, 1.25f, 1, 2};

constexpr float kHeightWeight[5] = {3.25f, 3.25f, 3.5f, 4.0f, 4.0f};
constexpr float kHeightLow[5] = {175.26f, 182.88f, 193.04f, 198.12f, 203.2f};
constexpr float kHeightHigh[5] = {198.12f, 203.2f, 208.28f, 213.36f, 218.44f};
constexpr float kScaleLow[5] = {46.73f, 44.08f, 39.85f, 40.22f, 40.3f};
constexpr float kScaleHigh[5] = {93.8f, 91.48f, 89.33f, 92.2f, 92.28f};

float AuthoredWeight(int attribute, int position, int type) {
    if (attribute >= kWeightedAttributes || position < 0 || position > 4) return 0.0f;
    if (position == 0) return (type == 2 ? kRowPoint2 : kRowPoint0)[attribute];
    if (position == 4) return (type == 5 ? kRowCentre5 : kRowCentre0)[attribute];
    float share = static_cast<float>(position) / 4.0f;
    return kRowPoint0[attribute] * (1.0f - share) + kRowCentre0[attribute] * share;
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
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
    return static_cast<int>(static_cast<int64_t>(KZFeatureCode_GetList()->GetInt64(n.feature)));
}

// ---------------------------------------------------------------------------
// Encoding.

int Rating_RawToDisplay(int raw) {
    float display = static_cast<float>(raw & 0xFF) * kRawToDisplay + 25.0f;
    return Clamp(RoundToInt(display), RATING_MIN, RATING_MAX);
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
float Rating_ToUnit(int rating) { return static_cast<float>(Clamp(rating, RATING_MIN, RATING_MAX)) * 0.01f; }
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
        Player_SetStoredRating(player, attribute, Clamp(Player_GetStoredRating(player, attribute) + changes[attribute], 0, 255));
    }
}

int Player_GetAttributeBoost(const PLAYERDATA* player, int attribute) {
    if (!player) return 0;
    // The career's training boost and the online park's boosts join this sum
    // once the career and the park exist; neither runs yet.
    return SumListBoosts(player, attribute);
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
        int value = Player_GetBaseAttributeByIndex(player, attribute) + Player_GetAttributeBoost(player, attribute);
        return Clamp(value, RATING_MIN, RATING_MAX);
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
    return Clamp(value, RATING_MIN, RATING_MAX);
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
    int p = position < 0 ? 0 : (position > 4 ? 4 : position);
    float height = PlayerHeight(player);
    float height_rating = ClampF((height - kHeightLow[p]) * 74.0f / (kHeightHigh[p] - kHeightLow[p]) + 25.0f, 25.0f, 99.0f);
    float blended = (kHeightWeight[p] * height_rating + total) / (kHeightWeight[p] + weight_sum);
    float grade = ClampF((blended - kScaleLow[p]) * 59.0f / (kScaleHigh[p] - kScaleLow[p]) + 40.0f, 40.0f, 99.0f);
    return grade * 0.01f;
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
        float weight = Injury_GetBodyPart(part)->Weight;
        if (Injury_IsTwoSidedPart(part)) {
            for (int side = 1; side <= 2; ++side) {
                int attribute = Injury_GetDurabilityAttribute(part, side);
                total += weight * 0.5f * static_cast<float>(Player_GetRatingByMode(player, attribute, mode));
            }
        } else {
            total += weight * static_cast<float>(Player_GetRatingByMode(player, Injury_GetDurabilityAttribute(part, 1), mode));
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
            int value = static_cast<int>(player->FranchiseRating * 100.0f);
            return Clamp(value, 0, 99);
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

int Player_GetGameRating(const PLAYERDATA* player, int attribute, const TEAMDATA* team) {
    if (attribute >= 0 && attribute < RATED_ATTRIBUTE_COUNT)
        return player ? Player_GetGameAttributeByIndex(player, attribute, team, 0) : 0;
    return Player_GetRating(player, attribute);
}

void Player_SetRating(PLAYERDATA* player, int attribute, int rating) {
    if (attribute < 0 || attribute >= RATED_ATTRIBUTE_COUNT) return;
    Player_SetAttributeByIndex(player, attribute, Clamp(rating, RATING_MIN, RATING_MAX));
}

void Player_UpdateOverallRating(PLAYERDATA* player) {
    if (!player) return;
    bool all_positions = Bits_Get(player->HistoryWord, kRateAllPositionsBit, 1) != 0;
    int position = PositionOf(player) > 4 ? 4 : PositionOf(player);
    int first = all_positions ? 0 : position;
    int last = all_positions ? 4 : position;
    float best = 0.0f;
    int best_type = 0;
    for (int p = first; p <= last; ++p) {
        for (int type = 0; type < OVERALL_PLAYER_TYPES; ++type) {
            float value = Player_ComputeOverall(player, p, type, 0, nullptr, 1);
            if (value > best) {
                best = value;
                best_type = type;
            }
        }
    }
    if (all_positions) Bits_Set(&player->HistoryWord, kRateAllPositionsBit, 1, 0);
    Player_SetPlayerType(player, best_type);
    int overall = RoundToInt(ClampF(best, 0.25f, 0.99f) * 100.0f);
    Bits_Set(&player->TypeWord, kCachedOverallLow, 8, static_cast<uint32_t>(overall));
    if (Player_GetBaseAttributeByIndex(player, ATTRIBUTE_LIFTED_BY_OVERALL) < overall)
        Player_SetAttributeByIndex(player, ATTRIBUTE_LIFTED_BY_OVERALL, overall);
    Bits_Set(&player->TypeWord, kOverallValidBit, 1, 1);
}

int Player_GetCachedOverall(PLAYERDATA* player) {
    if (!player) return 0;
    if (!Bits_Get(player->TypeWord, kOverallValidBit, 1)) Player_UpdateOverallRating(player);
    return static_cast<int>(Bits_Get(player->TypeWord, kCachedOverallLow, 8));
}

int Player_GetOverallRating(const PLAYERDATA* player) {
    if (!player) return 0;
    if (Bits_Get(player->TypeWord, kOverallValidBit, 1)) return static_cast<int>(Bits_Get(player->TypeWord, kCachedOverallLow, 8));
    return RoundToInt(ClampF(Player_GetOverallRatingValue(player), 0.25f, 0.99f) * 100.0f);
}

float Rating_EvaluateComposite(const PLAYERDATA* player, int formula, int flag) {
    (void)formula;
    (void)flag;
    // Until the composite formula records exist every formula blends the
    // attributes as the overall rating does.
    return player ? Player_GetOverallRatingValue(player) * 100.0f : 0.0f;
}

float Rating_EvaluateCompositeInGame(int formula, int argument, const PLAYERDATA* player) {
    (void)argument;
    return Rating_EvaluateComposite(player, formula, 1);
}

bool Roster_GetRatingsChanged() { return g_RatingsChanged; }
bool Roster_GetRatingsChangedSticky() { return g_RatingsChangedSticky; }
void Roster_ClearRatingsChanged() { g_RatingsChanged = false; }
