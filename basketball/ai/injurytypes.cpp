#include "basketball/ai/injurytypes.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"

namespace {

// ---------------------------------------------------------------------------
// Random streams.

KZRANDOM g_StreamA;
KZRANDOM g_StreamB;
bool g_StreamsSeeded = false;

void EnsureStreams() {
    if (g_StreamsSeeded) return;
    AI_SeedRandomStreams(1);
}

uint32_t NextA() { return static_cast<uint32_t>(KZRandom_Next(AI_GetRandomStreamA())); }
uint32_t NextB() { return static_cast<uint32_t>(KZRandom_Next(AI_GetRandomStreamB())); }
float UnitA() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandomStreamA())); }
float UnitB() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandomStreamB())); }

// ---------------------------------------------------------------------------
// The type catalogue.

constexpr int kMinutes = INJURY_UNIT_MINUTES;
constexpr int kDays = INJURY_UNIT_DAYS;

struct TYPE_ROW {
    int part, category;
    uint32_t properties;
    int minimumUnit, minimumAmount, maximumUnit, maximumAmount, cardGrade;
    float likelihood, severity;
    int related;
    uint32_t tags;
    const char* name;
};

// One row per type, in type order. Property bits: 0 fades with recovery,
// 2 cannot play, 4 may play injured, 6 can turn into the related type, 9 can
// happen in play (0x210 is the usual in-game injury).
constexpr TYPE_ROW kTypeRows[INJURY_TYPE_COUNT] = {
#include "basketball/ai/injurytypes_rows.inc"
};

constexpr INJURY_TYPE_RECORD Pack(const TYPE_ROW& row) {
    uint32_t packed = static_cast<uint32_t>(row.part) | (static_cast<uint32_t>(row.category) << 5) |
                      (row.properties << 10) | (static_cast<uint32_t>(row.minimumUnit) << 21) |
                      (static_cast<uint32_t>(row.minimumAmount) << 22) | (static_cast<uint32_t>(row.maximumUnit) << 31);
    uint32_t maximum = static_cast<uint32_t>(row.maximumAmount) | (static_cast<uint32_t>(row.cardGrade) << 9);
    string_crc hash = row.name ? KZStringCrcConst(row.name) : 0;
    return {packed, maximum, hash, row.likelihood, row.severity, row.related, row.tags};
}

struct TYPE_TABLE {
    INJURY_TYPE_RECORD records[INJURY_TYPE_COUNT];
    constexpr TYPE_TABLE() : records{} {
        for (int type = 0; type < INJURY_TYPE_COUNT; ++type) records[type] = Pack(kTypeRows[type]);
    }
};
constexpr TYPE_TABLE kTypes;

// ---------------------------------------------------------------------------
// Body parts.

constexpr float kBodyPartWeights[INJURY_BODY_PART_COUNT] = {
    0.0437f, 0.1196f, 0.0358f, 0.1172f, 0.027f,  0.0265f, 0.0387f, 0.0234f, 0.0808f, 0.0162f, 0.008f,  0.0041f,
    0.0498f, 0.0078f, 0.0137f, 0.0202f, 0.1188f, 0.0237f, 0.0308f, 0.0375f, 0.044f,  0.0174f, 0.0953f,
};

constexpr const char* kBodyPartNames[INJURY_BODY_PART_COUNT] = {
    nullptr,    "HEAD",   "EYE",      "NOSE",    "NECK",   "CHEST", "RIBS",  "ABDOMEN",
    "BACK",     "SHOULDER", "UPPER_ARM", "ELBOW", "FOREARM", "WRIST", "HAND",  "FINGER",
    "HIP",      "GROIN",  "THIGH",    "KNEE",    "ANKLE",  "ACHILLES", "FOOT",
};

// A run of attributes that a body part's injury weakens to a factor.
struct FACTOR_RUN {
    int part, half, first, last;
    float factor;
};

// Shooting lives in 7-15, finishing in 0-6, athleticism in 16-18, defence
// in 26-28, ball skills in 31-33. Half 1 of the arm parts is the weak arm.
constexpr FACTOR_RUN kFactorRuns[] = {
    {1, 0, 0, 15, 0.9f},   {1, 0, 31, 32, 0.9f},  {2, 0, 0, 5, 0.93f},   {2, 0, 7, 15, 0.85f},
    {3, 0, 7, 15, 0.95f},  {4, 0, 0, 6, 0.9f},    {4, 0, 16, 18, 0.9f},  {5, 0, 0, 0, 0.48f},
    {5, 0, 1, 6, 0.8f},    {5, 0, 16, 18, 0.85f}, {6, 0, 0, 6, 0.8f},    {6, 0, 26, 28, 0.85f},
    {7, 0, 0, 6, 0.85f},   {7, 0, 16, 18, 0.85f}, {8, 0, 0, 6, 0.7f},    {8, 0, 16, 18, 0.7f},
    {8, 0, 26, 28, 0.75f}, {9, 0, 7, 15, 0.75f},  {9, 0, 31, 32, 0.85f}, {9, 1, 7, 15, 0.9f},
    {10, 0, 7, 15, 0.8f},  {10, 1, 7, 15, 0.92f}, {11, 0, 7, 15, 0.8f},  {11, 1, 7, 15, 0.93f},
    {12, 0, 7, 15, 0.85f}, {12, 1, 7, 15, 0.95f}, {13, 0, 7, 15, 0.75f}, {13, 0, 31, 32, 0.8f},
    {13, 1, 7, 15, 0.9f},  {14, 0, 7, 15, 0.7f},  {14, 0, 31, 33, 0.75f}, {14, 1, 7, 15, 0.9f},
    {15, 0, 7, 15, 0.85f}, {15, 0, 31, 32, 0.9f}, {15, 1, 7, 15, 0.95f}, {16, 0, 16, 18, 0.75f},
    {16, 0, 0, 6, 0.85f},  {17, 0, 16, 18, 0.7f}, {18, 0, 16, 18, 0.75f}, {18, 0, 2, 6, 0.85f},
    {19, 0, 16, 18, 0.65f}, {19, 0, 2, 6, 0.75f}, {19, 0, 26, 28, 0.8f}, {20, 0, 16, 18, 0.7f},
    {20, 0, 2, 6, 0.8f},   {21, 0, 16, 18, 0.6f}, {21, 0, 2, 6, 0.7f},   {22, 0, 16, 18, 0.75f},
    {22, 0, 2, 6, 0.85f},
};

struct BODY_PART_TABLE {
    INJURY_BODY_PART_RECORD records[INJURY_BODY_PART_COUNT] = {};
    BODY_PART_TABLE() {
        for (int part = 0; part < INJURY_BODY_PART_COUNT; ++part) {
            records[part].weight = kBodyPartWeights[part];
            for (INJURY_BODY_PART_HALF& half : records[part].halves)
                for (float& factor : half.ratingFactor) factor = 1.0f;
        }
        for (const FACTOR_RUN& run : kFactorRuns)
            for (int attribute = run.first; attribute <= run.last; ++attribute)
                records[run.part].halves[run.half].ratingFactor[attribute] = run.factor;
    }
};

const BODY_PART_TABLE& BodyParts() {
    static const BODY_PART_TABLE table;
    return table;
}

string_crc HashOf(const char* text) { return text ? KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT) : 0; }

// Durability numbers of a part: attribute (side 1 / side 2) and the second
// numbering that one other caller reads.
struct DURABILITY_ROW {
    int part, attribute, altIndex;
};
constexpr DURABILITY_ROW kDurabilityRows[] = {
    {2, 42, 26}, {4, 43, 27}, {8, 44, 28}, {9, 45, 29}, {13, 47, 31}, {16, 49, 33}, {18, 51, 35}, {20, 53, 37},
    {21, 55, 39},
};
constexpr int kGeneralDurability = 36;
constexpr int kGeneralAltIndex = 25;

const DURABILITY_ROW* FindDurabilityRow(int part) {
    for (const DURABILITY_ROW& row : kDurabilityRows)
        if (row.part == part) return &row;
    return nullptr;
}

// A side 1 or 2 as asked; any other side is a coin toss on stream A.
int PickSideA(int side) {
    if (side == 1 || side == 2) return side;
    return UnitA() >= 0.5f ? 2 : 1;
}

bool IsSidedRow(const DURABILITY_ROW* row) { return row && AI_IsBodyPartSided(row->part); }

// ---------------------------------------------------------------------------
// Tables of numbers.

constexpr float kGradeThresholds[2][5] = {
    {0.95f, 0.85f, 0.75f, 0.65f, 0.0f},
    {0.85f, 0.7f, 0.4f, 0.0f, std::numeric_limits<float>::lowest()},
};

constexpr float kDurabilityCurve[6] = {25.0f, 75.0f, 99.0f, 3.0f, 1.0f, 0.5f};

struct TUNING_BLOCK {
    float values[INJURY_TUNING_COUNT] = {};
    TUNING_BLOCK() {
        values[0] = 1.0f;
        values[1] = 0.75f;
        const float situations[6] = {0.8f, 0.5f, 0.8f, 1.1f, 1.5f, 0.9f};
        for (int i = 0; i < 6; ++i) values[134 + i] = situations[i];
    }
};
const TUNING_BLOCK kTuningBlock;

bool AttributeCarriesFlag(int attribute) {
    return attribute == 1 || attribute == 2 || attribute == 19 || (attribute >= 29 && attribute <= 35) ||
           attribute == 37 || attribute == 41;
}

int g_MaxInjuryDays = -1;

}  // namespace

// ---------------------------------------------------------------------------

KZRANDOM* AI_GetRandomStreamA() {
    EnsureStreams();
    return &g_StreamA;
}
KZRANDOM* AI_GetRandomStreamB() {
    EnsureStreams();
    return &g_StreamB;
}
void AI_SeedRandomStreams(uint32_t seed) {
    g_StreamsSeeded = true;
    KZRandom_Seed(&g_StreamA, seed);
    KZRandom_Seed(&g_StreamB, seed ^ 0x5EEDB00Bu);
}

const INJURY_TYPE_RECORD* AI_GetInjuryType(int type) {
    if (type < 0 || type >= INJURY_TYPE_COUNT) type = 0;
    return &kTypes.records[type];
}
string_crc AI_GetInjuryNameHash(int type) { return AI_GetInjuryType(type)->nameHash; }
bool AI_InjuryHasProperty(int type, int bit) { return AI_GetInjuryType(type)->HasProperty(bit); }

const INJURY_BODY_PART_RECORD* AI_GetInjuryBodyPart(int part) {
    if (part < 0 || part >= INJURY_BODY_PART_COUNT) part = 0;
    return &BodyParts().records[part];
}
int AI_IsBodyPartSided(int part) { return part >= 9 && part <= 22 ? 1 : 0; }

string_crc AI_GetBodyPartNameHash(int part) {
    if (part < 0 || part >= INJURY_BODY_PART_COUNT || !kBodyPartNames[part]) return 0;
    char name[48];
    snprintf(name, sizeof name, "BODY_PART_%s", kBodyPartNames[part]);
    return HashOf(name);
}

string_crc AI_GetBodyPartSideNameHash(int part, int side) {
    if (!AI_IsBodyPartSided(part)) return AI_GetBodyPartNameHash(part);
    char name[48];
    snprintf(name, sizeof name, "BODY_PART_%s_%s", kBodyPartNames[part], side == 1 ? "LEFT" : "RIGHT");
    return HashOf(name);
}

const char* AI_GetBodyPartRegionName(int part) {
    if (part >= 1 && part <= 4) return "HEAD";
    if (part >= 5 && part <= 8) return "UPPER_BODY";
    if (part >= 9 && part <= 15) return "ARMS";
    if (part == 16) return "LOWER_BODY";
    if (part >= 17 && part <= 22) return "LEGS";
    return "NONE";
}

int AI_GetInjurySideSlot(int part, int side) {
    struct SLOT_ROW {
        int part, first;
    };
    constexpr SLOT_ROW kSlots[] = {{10, 7}, {11, 7}, {12, 3}, {13, 5}, {14, 3}, {15, 1}, {18, 11}, {19, 9}, {20, 13}};
    for (const SLOT_ROW& row : kSlots) {
        if (row.part != part) continue;
        if (side != 1 && side != 2) side = UnitB() < 0.5f ? 1 : 2;
        return side == 1 ? row.first : row.first + 1;
    }
    return 0;
}

namespace {
// One of a part's two durability numbers; side 2 of a sided part is the next one.
int DurabilityNumber(int part, int side, int DURABILITY_ROW::*number, int general) {
    const DURABILITY_ROW* row = FindDurabilityRow(part);
    int picked = PickSideA(side);
    if (!row) return general;
    return IsSidedRow(row) && picked == 2 ? row->*number + 1 : row->*number;
}
}  // namespace

int AI_GetBodyPartDurabilityAttribute(int part, int side) {
    return DurabilityNumber(part, side, &DURABILITY_ROW::attribute, kGeneralDurability);
}

int AI_GetBodyPartDurabilityAltIndex(int part, int side) {
    return DurabilityNumber(part, side, &DURABILITY_ROW::altIndex, kGeneralAltIndex);
}

// The roster numbers its ratings as the injury code numbers its attributes.
int AI_GetBodyPartDurabilityRatingIndex(int part, int side) { return AI_GetBodyPartDurabilityAttribute(part, side); }

bool AI_InjuryHasTag(int type, int n) {
    if (n <= 0 || n > 15) return false;
    return (AI_GetInjuryType(type)->tags >> n) & 1u;
}
bool AI_InjuryHasTags(int type) { return (AI_GetInjuryType(type)->tags & 0xFFFFu) != 0; }

int AI_PickInjuryTag(int type) {
    uint32_t tags = AI_GetInjuryType(type)->tags & 0xFFFFu;
    int count = __builtin_popcount(tags);
    if (count == 0) return 0;
    int k = static_cast<int>(NextB() % static_cast<uint32_t>(count));
    for (int bit = 0; bit < 16; ++bit) {
        if (!((tags >> bit) & 1u)) continue;
        if (k-- == 0) return bit;
    }
    return 0;
}

bool AI_IsInjuryPlayable(int type) {
    if (type == 0) return true;
    const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
    return record->HasProperty(INJURY_PROPERTY_PLAYABLE) && !record->HasProperty(INJURY_PROPERTY_CANNOT_PLAY);
}

bool AI_AreInjuriesRelated(int new_type, int current_type, int fallback) {
    if (current_type == 0) return fallback == 0;
    if (new_type == 0 || new_type == current_type) return true;
    return AI_GetInjuryType(current_type)->relatedType == new_type ||
           AI_GetInjuryType(new_type)->relatedType == current_type;
}

int AI_GetMaxInjuryDays() {
    if (g_MaxInjuryDays >= 0) return g_MaxInjuryDays;
    int most = 0;
    for (const INJURY_TYPE_RECORD& record : kTypes.records) {
        int days = record.MaximumUnit() == INJURY_UNIT_DAYS ? record.MaximumAmount() : 1;
        if (days > most) most = days;
    }
    g_MaxInjuryDays = most;
    return most;
}

int AI_GetAttributeInjuryFlag(int attribute) { return AttributeCarriesFlag(attribute) ? 1 : 0; }
const float* AI_GetInjuryTuning() { return kTuningBlock.values; }
const float* AI_GetInjuryGradeThresholds(int table) { return kGradeThresholds[table == 1 ? 1 : 0]; }

float Math_EvaluateCurve3(float x, const float curve[6]) {
    const bool upper = x > curve[1];
    const float x0 = upper ? curve[1] : curve[0];
    const float x1 = upper ? curve[2] : curve[1];
    const float y0 = upper ? curve[4] : curve[3];
    const float y1 = upper ? curve[5] : curve[4];
    float y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    float low = y0 < y1 ? y0 : y1;
    float high = y0 < y1 ? y1 : y0;
    return y < low ? low : (y > high ? high : y);
}

float AI_GetDurabilityCurveValue(float durability) { return Math_EvaluateCurve3(durability, kDurabilityCurve); }

// ---------------------------------------------------------------------------
// Choosing.

namespace {

bool PassesFilter(int type, const INJURY_TYPE_RECORD& record, const INJURY_FILTER& filter) {
    if (filter.relatedType != 0 && filter.relatedType != type && filter.relatedType != record.relatedType &&
        AI_GetInjuryType(filter.relatedType)->relatedType != type)
        return false;
    uint32_t properties = record.Properties();
    if ((properties & filter.requiredProperties) != filter.requiredProperties) return false;
    if (properties & filter.excludedProperties) return false;
    if (!((filter.categoryMask >> record.Category()) & 1u)) return false;
    return (filter.bodyPartMask >> record.BodyPart()) & 1u;
}

float DurabilityFactor(const INJURY_DURABILITY_TABLE* durability, int part) {
    if (!durability) return 1.0f;
    int column = AI_IsBodyPartSided(part) ? 1 : 0;
    return AI_GetDurabilityCurveValue(static_cast<float>(durability->rows[part][column]));
}

}  // namespace

void AI_ChooseInjury(INJURY_CHOICE* out, const INJURY_DURABILITY_TABLE* durability, const INJURY_FILTER* filter) {
    if (!out || !filter) return;
    static float weights[INJURY_TYPE_COUNT][3];
    float total = 0.0f;
    for (int type = 0; type < INJURY_TYPE_COUNT; ++type) weights[type][0] = weights[type][1] = weights[type][2] = 0.0f;
    for (int type = 1; type < INJURY_TYPE_COUNT; ++type) {
        const INJURY_TYPE_RECORD& record = kTypes.records[type];
        if (!PassesFilter(type, record, *filter)) continue;
        int part = record.BodyPart();
        float weight = AI_GetInjuryBodyPart(part)->weight * record.likelihood * DurabilityFactor(durability, part);
        if (filter->side == 1 || filter->side == 2) {
            weights[type][filter->side] = weight;
            total += weight;
        } else if (AI_IsBodyPartSided(part)) {
            weights[type][1] = weights[type][2] = weight;
            total += 2.0f * weight;
        } else {
            weights[type][0] = weight;
            total += weight;
        }
    }
    out->type = 0;
    out->side = filter->side;
    float draw = UnitB() * total;
    float cumulative = 0.0f;
    for (int type = 1; type < INJURY_TYPE_COUNT; ++type) {
        for (int slot = 0; slot < 3; ++slot) {
            if (weights[type][slot] == 0.0f) continue;
            cumulative += weights[type][slot];
            if (draw <= cumulative) {
                out->type = type;
                out->side = slot;
                return;
            }
        }
    }
}

void AI_FillDurabilityFromRatings(INJURY_DURABILITY_TABLE* table, const PLAYERDATA* player) {
    if (!table) return;
    for (int part = 0; part < INJURY_BODY_PART_COUNT; ++part) {
        int32_t* row = table->rows[part];
        row[0] = row[1] = row[2] = 0;
        if (AI_IsBodyPartSided(part)) {
            row[1] = Player_GetRating(player, AI_GetBodyPartDurabilityAttribute(part, 1));
            row[2] = Player_GetRating(player, AI_GetBodyPartDurabilityAttribute(part, 2));
        } else {
            row[0] = Player_GetRating(player, AI_GetBodyPartDurabilityAttribute(part, 1));
        }
    }
}

void AI_ChooseInjuryForPlayer(INJURY_CHOICE* out, const PLAYERDATA* player, const INJURY_FILTER* filter) {
    INJURY_DURABILITY_TABLE table;
    AI_FillDurabilityFromRatings(&table, player);
    AI_ChooseInjury(out, &table, filter);
}

// ---------------------------------------------------------------------------
// Lengths and grades.

void AI_RollInjuryLength(int type, int lowest_unit, int highest_unit, int* out_unit, int* out_amount) {
    if (!out_unit || !out_amount) return;
    const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
    int minimum_unit = record->MinimumUnit(), minimum = record->MinimumAmount();
    int maximum_unit = record->MaximumUnit(), maximum = record->MaximumAmount();
    int highest = lowest_unit > highest_unit ? lowest_unit : highest_unit;
    if (minimum_unit < lowest_unit) {
        minimum_unit = lowest_unit, minimum = 1;
        if (maximum_unit < lowest_unit) maximum_unit = lowest_unit, maximum = 1;
    }
    if (maximum_unit > highest) {
        maximum_unit = highest, maximum = 200;
        if (minimum_unit > highest) minimum_unit = highest, minimum = 200;
    }
    if (minimum_unit == maximum_unit) {
        int span = maximum - minimum;
        // The catalogue keeps minimum <= maximum; a broken row gives its minimum.
        int drawn = span > 0 ? static_cast<int>(NextA() % static_cast<uint32_t>(span + 1)) : 0;
        *out_unit = minimum_unit;
        *out_amount = minimum + drawn;
        return;
    }
    uint32_t top = static_cast<uint32_t>(maximum) * INJURY_MINUTES_PER_DAY;
    uint32_t bottom = static_cast<uint32_t>(minimum);
    uint32_t minutes = top > bottom ? bottom + NextA() % (top - bottom + 1) : bottom;
    if (minutes < 48) {
        *out_unit = INJURY_UNIT_MINUTES;
        *out_amount = static_cast<int>(minutes);
    } else {
        *out_unit = INJURY_UNIT_DAYS;
        *out_amount = static_cast<int>(minutes / INJURY_MINUTES_PER_DAY) + 1;
    }
}

int Player_GetExpectedInjuryDays(const PLAYERDATA* player, int type, int side) {
    int unit = 0, days = 0;
    AI_RollInjuryLength(type, INJURY_UNIT_DAYS, INJURY_UNIT_DAYS, &unit, &days);
    int part = AI_GetInjuryType(type)->BodyPart();
    float durability = static_cast<float>(Player_GetRating(player, AI_GetBodyPartDurabilityRatingIndex(part, side)));
    float d = static_cast<float>(days);
    return static_cast<int>(std::nearbyint(d - durability * 0.01f * 0.25f * d));
}

int AI_GetInjuryGradeAfter(int type, int remaining_days, int elapsed_days) {
    if (type == 0) return 0;
    const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
    if (record->HasProperty(INJURY_PROPERTY_CANNOT_PLAY)) return 4;
    float remaining = static_cast<float>(remaining_days);
    float total = remaining + static_cast<float>(elapsed_days);
    float healed = total > 0.0f ? 1.0f - remaining / total : 1.0f;
    const float* thresholds = AI_GetInjuryGradeThresholds(record->HasProperty(INJURY_PROPERTY_PLAYABLE) ? 1 : 0);
    for (int grade = 0; grade < 5; ++grade)
        if (healed >= thresholds[grade]) return grade;
    return 4;
}

int AI_GetInjuryGrade(int type, int remaining_days, uint32_t injury_date) {
    int elapsed = Date_DaysBetween(injury_date, GameMode_GetToday());
    return AI_GetInjuryGradeAfter(type, remaining_days, elapsed > 0 ? elapsed : 0);
}

bool AI_CanPlayWithInjury(int type, int remaining_days, uint32_t injury_date) {
    return AI_GetInjuryGrade(type, remaining_days, injury_date) != 4;
}

int Player_GetInjuryGrade(const PLAYERDATA* player, int slot) {
    if (!player) return 0;
    return AI_GetInjuryGrade(Player_GetInjuryType(player, slot), Player_GetInjuryDuration(player, slot),
                             Player_GetInjuryDate(player, slot));
}

// ---------------------------------------------------------------------------
// Effects on ratings and badges.

namespace {

// Arm parts whose weak-arm half applies: the side away from the shooting hand.
const INJURY_BODY_PART_HALF& HalfFor(const PLAYERDATA* player, int part, int side) {
    const INJURY_BODY_PART_RECORD* record = AI_GetInjuryBodyPart(part);
    bool arm = part == 9 || part == 10 || part == 12 || part == 13 || part == 14;
    bool handed = player && Player_IsLeftHanded(player);
    bool second = arm && ((!handed && side == 1) || (handed && side != 1));
    return record->halves[second ? 1 : 0];
}

}  // namespace

float AI_GetInjuryRatingFactor(const PLAYERDATA* player, int type, int side, int attribute) {
    if (type == 0 || attribute < 0 || attribute >= INJURY_RATED_ATTRIBUTES) return 1.0f;
    const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
    float factor = HalfFor(player, record->BodyPart(), side).ratingFactor[attribute];
    float severity = record->severity;
    return (1.0f - severity) * (1.0f - factor) + factor;
}

float Player_GetInjuryRatingFactor(const PLAYERDATA* player, int slot, int attribute) {
    if (!player) return 1.0f;
    return AI_GetInjuryRatingFactor(player, Player_GetInjuryType(player, slot), Player_GetInjurySide(player, slot),
                                    attribute);
}

int AI_GetInjuryBadgeDelta(const PLAYERDATA* player, int slot, int badge) {
    if (!player || badge < 0 || badge >= INJURY_BADGE_KINDS) return 0;
    int type = Player_GetInjuryType(player, slot);
    if (type == 0) return 0;
    int part = AI_GetInjuryType(type)->BodyPart();
    return HalfFor(player, part, Player_GetInjurySide(player, slot)).badgeDelta[badge];
}

bool AI_AreInjuriesSeasonal() {
    uint32_t kind = GameMode_GetKind();
    return (kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE) && GameMode_GetToday() != 0;
}

bool GameMode_HasCalendar() { return AI_AreInjuriesSeasonal(); }
