// The injury catalogue: 130 injury types (type 0 is "no injury") over 23 body
// parts, and the pure operations on it that every mode shares: choosing an
// injury weighted by likelihood and the player's durability, rolling its
// length, grading how far it has healed, and the rating factor and badge
// change it imposes. The catalogue is constant data built into the program.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct PLAYERDATA;
struct KZRANDOM;

constexpr int INJURY_BODY_PART_COUNT = 23;
constexpr int INJURY_TYPE_COUNT = 130;
constexpr int INJURY_BADGE_KINDS = 80;
constexpr int INJURY_RATED_ATTRIBUTES = 136;
constexpr int INJURY_TUNING_COUNT = 140;

// Length units: minutes of game time, or days. One day is 1,440 minutes.
constexpr int INJURY_UNIT_MINUTES = 0;
constexpr int INJURY_UNIT_DAYS = 1;
constexpr int INJURY_MINUTES_PER_DAY = 1440;

// Property bits with a fixed meaning (property bit n is word bit n + 10).
constexpr int INJURY_PROPERTY_FADES_WITH_RECOVERY = 0;
constexpr int INJURY_PROPERTY_CANNOT_PLAY = 2;
constexpr int INJURY_PROPERTY_PLAYABLE = 4;
constexpr int INJURY_PROPERTY_CAN_WORSEN = 6;
constexpr int INJURY_PROPERTY_IN_PLAY = 9;

struct INJURY_TYPE_RECORD {
    // Bits 0-4 body part, 5-9 category, 10-20 property bits, 21 minimum unit,
    // 22-30 minimum amount, 31 maximum unit.
    uint32_t packed;
    // Bits 0-8 maximum amount, 9-13 the grade the card-team mode reports.
    uint32_t packedMaximum;
    string_crc nameHash;
    float likelihood;  // multiplies the body part's weight when choosing
    float severity;    // 0-1: how fully the part's rating factors apply
    int32_t relatedType;
    uint32_t tags;  // tag numbers 0-15 as bits

    int BodyPart() const { return static_cast<int>(packed & 0x1F); }
    int Category() const { return static_cast<int>((packed >> 5) & 0x1F); }
    uint32_t Properties() const { return (packed >> 10) & 0x7FF; }
    bool HasProperty(int bit) const { return (Properties() >> bit) & 1u; }
    int MinimumUnit() const { return static_cast<int>((packed >> 21) & 1); }
    int MinimumAmount() const { return static_cast<int>((packed >> 22) & 0x1FF); }
    int MaximumUnit() const { return static_cast<int>(packed >> 31); }
    int MaximumAmount() const { return static_cast<int>(packedMaximum & 0x1FF); }
    int CardGrade() const { return static_cast<int>((packedMaximum >> 9) & 0x1F); }
};

struct INJURY_BODY_PART_HALF {
    float ratingFactor[INJURY_RATED_ATTRIBUTES];  // 1 = unaffected
    int8_t badgeDelta[INJURY_BADGE_KINDS];
};

struct INJURY_BODY_PART_RECORD {
    float weight;  // the part's base likelihood; the 23 weights sum to 1
    INJURY_BODY_PART_HALF halves[2];
};

// Durability ratings 0-100 per body part: unsided, side 1, side 2.
struct INJURY_DURABILITY_TABLE {
    int32_t rows[INJURY_BODY_PART_COUNT][3];
};

struct INJURY_FILTER {
    uint32_t requiredProperties;
    uint32_t excludedProperties;
    uint32_t bodyPartMask;
    uint32_t categoryMask;
    int32_t side;         // 0 any, 1, 2
    int32_t relatedType;  // 0 any
};

struct INJURY_CHOICE {
    int32_t type;
    int32_t side;  // 0 unsided, 1, 2
};

// The AI's random streams: A for general draws, B for injury choices.
KZRANDOM* AI_GetRandomStreamA();
KZRANDOM* AI_GetRandomStreamB();
void AI_SeedRandomStreams(uint32_t seed);

// A type outside 0-129 reads as type 0.
const INJURY_TYPE_RECORD* AI_GetInjuryType(int type);
string_crc AI_GetInjuryNameHash(int type);
bool AI_InjuryHasProperty(int type, int bit);
const INJURY_BODY_PART_RECORD* AI_GetInjuryBodyPart(int part);
int AI_IsBodyPartSided(int part);
string_crc AI_GetBodyPartNameHash(int part);
string_crc AI_GetBodyPartSideNameHash(int part, int side);
// The body-part region name the card-team mode reports ("NONE" ... "LEGS").
const char* AI_GetBodyPartRegionName(int part);
int AI_GetInjurySideSlot(int part, int side);
int AI_GetBodyPartDurabilityAttribute(int part, int side);
int AI_GetBodyPartDurabilityAltIndex(int part, int side);
int AI_GetBodyPartDurabilityRatingIndex(int part, int side);
bool AI_InjuryHasTag(int type, int n);
bool AI_InjuryHasTags(int type);
int AI_PickInjuryTag(int type);
bool AI_IsInjuryPlayable(int type);
bool AI_AreInjuriesRelated(int new_type, int current_type, int fallback);
int AI_GetMaxInjuryDays();
int AI_GetAttributeInjuryFlag(int attribute);
// The tuning block: entry 1 is the injury-frequency cut-off 0.75, entries
// 134-139 the multipliers of the in-game situation classes 0-5.
const float* AI_GetInjuryTuning();
// Grade thresholds: table 0 (A) and 1 (B), five fractions each.
const float* AI_GetInjuryGradeThresholds(int table);

float Math_EvaluateCurve3(float x, const float curve[6]);
// The durability curve: 3x the chance at 25 or less, 1x at 75, half at 99+.
float AI_GetDurabilityCurveValue(float durability);

void AI_ChooseInjury(INJURY_CHOICE* out, const INJURY_DURABILITY_TABLE* durability, const INJURY_FILTER* filter);
void AI_FillDurabilityFromRatings(INJURY_DURABILITY_TABLE* table, const PLAYERDATA* player);
void AI_ChooseInjuryForPlayer(INJURY_CHOICE* out, const PLAYERDATA* player, const INJURY_FILTER* filter);
void AI_RollInjuryLength(int type, int lowest_unit, int highest_unit, int* out_unit, int* out_amount);
int Player_GetExpectedInjuryDays(const PLAYERDATA* player, int type, int side);

// 0-4 from the days left and the days since the injury began; 4 cannot play.
int AI_GetInjuryGradeAfter(int type, int remaining_days, int elapsed_days);
// The same, counting the days from the injury date to the mode's date.
int AI_GetInjuryGrade(int type, int remaining_days, uint32_t injury_date);
bool AI_CanPlayWithInjury(int type, int remaining_days, uint32_t injury_date);
int Player_GetInjuryGrade(const PLAYERDATA* player, int slot);

float AI_GetInjuryRatingFactor(const PLAYERDATA* player, int type, int side, int attribute);
float Player_GetInjuryRatingFactor(const PLAYERDATA* player, int slot, int attribute);
int AI_GetInjuryBadgeDelta(const PLAYERDATA* player, int slot, int badge);

// Franchise and career modes with a current date count injuries in days and
// grade them; elsewhere an injury is simply playable or not.
bool AI_AreInjuriesSeasonal();
// The roster's name for the same question.
bool GameMode_HasCalendar();
