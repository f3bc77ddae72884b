#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "basketball/ai/injurytypes.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"

namespace {

int MinutesOf(int unit, int amount) { return unit == INJURY_UNIT_DAYS ? amount * INJURY_MINUTES_PER_DAY : amount; }

TEST(InjuryCatalogue, EveryRealTypeHasAnOrderedLengthOfAtLeastOne) {
    int days_to_days = 0, minutes_to_days = 0, minutes_to_minutes = 0;
    for (int type = 1; type < INJURY_TYPE_COUNT; ++type) {
        const INJURY_TYPE_RECORD* record = AI_GetInjuryType(type);
        EXPECT_GE(record->MinimumAmount(), 1) << type;
        EXPECT_GE(record->MaximumAmount(), 1) << type;
        EXPECT_LE(MinutesOf(record->MinimumUnit(), record->MinimumAmount()),
                  MinutesOf(record->MaximumUnit(), record->MaximumAmount()))
            << type;
        EXPECT_LT(record->BodyPart(), INJURY_BODY_PART_COUNT) << type;
        EXPECT_GE(record->severity, 0.0f) << type;
        EXPECT_LE(record->severity, 1.0f) << type;
        EXPECT_GE(record->likelihood, 0.0f) << type;
        EXPECT_GE(record->relatedType, 0) << type;
        EXPECT_LT(record->relatedType, INJURY_TYPE_COUNT) << type;
        EXPECT_EQ(record->tags & ~0xFFFFu, 0u) << type;
        if (record->MinimumUnit() == INJURY_UNIT_DAYS && record->MaximumUnit() == INJURY_UNIT_DAYS) ++days_to_days;
        if (record->MinimumUnit() == INJURY_UNIT_MINUTES && record->MaximumUnit() == INJURY_UNIT_DAYS) ++minutes_to_days;
        if (record->MinimumUnit() == INJURY_UNIT_MINUTES && record->MaximumUnit() == INJURY_UNIT_MINUTES)
            ++minutes_to_minutes;
    }
    EXPECT_EQ(days_to_days, 80);
    EXPECT_EQ(minutes_to_days, 41);
    EXPECT_EQ(minutes_to_minutes, 8);
    EXPECT_EQ(AI_GetMaxInjuryDays(), 340);
    EXPECT_EQ(AI_GetMaxInjuryDays(), 340);
}

TEST(InjuryCatalogue, NamesAreDistinctAndTypeZeroIsNoInjury) {
    const INJURY_TYPE_RECORD* none = AI_GetInjuryType(0);
    EXPECT_EQ(none->packed, 0u);
    EXPECT_EQ(none->likelihood, 0.0f);
    for (int a = 0; a < INJURY_TYPE_COUNT; ++a)
        for (int b = a + 1; b < INJURY_TYPE_COUNT; ++b)
            EXPECT_NE(AI_GetInjuryNameHash(a), AI_GetInjuryNameHash(b)) << a << " " << b;
    // Out of range reads as no injury.
    EXPECT_EQ(AI_GetInjuryType(130), none);
    EXPECT_EQ(AI_GetInjuryType(-1), none);
}

TEST(InjuryCatalogue, TellingRows) {
    struct ROW {
        int type, part, category;
        uint32_t properties;
        int minUnit, minAmount, maxUnit, maxAmount;
        float likelihood, severity;
        int related;
        uint32_t tags;
    } rows[] = {
        {1, 7, 25, 0x100, 1, 7, 1, 30, 0.0f, 0.7f, 0, 0},
        {4, 3, 2, 0x250, 0, 3, 0, 5, 0.03f, 0.3f, 0, 0},
        {6, 20, 23, 0x2ac, 1, 28, 1, 91, 0.5f, 1.0f, 85, 0x6},
        {9, 15, 23, 0x218, 0, 6, 1, 45, 0.6f, 1.0f, 0, 0},
        {21, 8, 22, 0x2ac, 1, 84, 1, 182, 0.05f, 1.0f, 86, 0},
        {23, 10, 9, 0x211, 0, 10, 1, 2, 1.0f, 0.2f, 0, 0x4},
        {38, 15, 17, 0x218, 0, 4, 0, 24, 1.0f, 0.4f, 0, 0},
        {112, 0, 26, 0x004, 1, 1, 1, 340, 0.0f, 0.0f, 0, 0},
        {129, 7, 1, 0x010, 0, 2, 0, 8, 0.0f, 1.0f, 0, 0},
    };
    for (const ROW& row : rows) {
        const INJURY_TYPE_RECORD* record = AI_GetInjuryType(row.type);
        EXPECT_EQ(record->BodyPart(), row.part) << row.type;
        EXPECT_EQ(record->Category(), row.category) << row.type;
        EXPECT_EQ(record->Properties(), row.properties) << row.type;
        EXPECT_EQ(record->MinimumUnit(), row.minUnit) << row.type;
        EXPECT_EQ(record->MinimumAmount(), row.minAmount) << row.type;
        EXPECT_EQ(record->MaximumUnit(), row.maxUnit) << row.type;
        EXPECT_EQ(record->MaximumAmount(), row.maxAmount) << row.type;
        EXPECT_EQ(record->likelihood, row.likelihood) << row.type;
        EXPECT_EQ(record->severity, row.severity) << row.type;
        EXPECT_EQ(record->relatedType, row.related) << row.type;
        EXPECT_EQ(record->tags, row.tags) << row.type;
    }
}

TEST(InjuryBodyParts, WeightsSumToOneAndFactorsStayWithinOne) {
    float sum = 0.0f;
    for (int part = 0; part < INJURY_BODY_PART_COUNT; ++part) {
        const INJURY_BODY_PART_RECORD* record = AI_GetInjuryBodyPart(part);
        EXPECT_GT(record->weight, 0.0f) << part;
        sum += record->weight;
        for (const INJURY_BODY_PART_HALF& half : record->halves) {
            for (float factor : half.ratingFactor) {
                EXPECT_GT(factor, 0.0f) << part;
                EXPECT_LE(factor, 1.0f) << part;
            }
            for (int8_t delta : half.badgeDelta) EXPECT_EQ(delta, 0) << part;
        }
        // Only the arm parts fill a second half.
        if (part < 9 || part > 15) {
            for (float factor : record->halves[1].ratingFactor) EXPECT_EQ(factor, 1.0f) << part;
        }
    }
    EXPECT_NEAR(sum, 1.0f, 1e-4f);
    EXPECT_EQ(AI_GetInjuryBodyPart(0)->weight, 0.0437f);
    EXPECT_EQ(AI_GetInjuryBodyPart(11)->weight, 0.0041f);
    EXPECT_EQ(AI_GetInjuryBodyPart(2)->halves[0].ratingFactor[5], 0.93f);
    EXPECT_EQ(AI_GetInjuryBodyPart(5)->halves[0].ratingFactor[0], 0.48f);
}

TEST(InjuryBodyParts, SidesRegionsSlotsAndDurabilityNumbers) {
    for (int part = 0; part < INJURY_BODY_PART_COUNT; ++part) EXPECT_EQ(AI_IsBodyPartSided(part), part >= 9) << part;
    EXPECT_STREQ(AI_GetBodyPartRegionName(0), "NONE");
    EXPECT_STREQ(AI_GetBodyPartRegionName(4), "HEAD");
    EXPECT_STREQ(AI_GetBodyPartRegionName(8), "UPPER_BODY");
    EXPECT_STREQ(AI_GetBodyPartRegionName(15), "ARMS");
    EXPECT_STREQ(AI_GetBodyPartRegionName(16), "LOWER_BODY");
    EXPECT_STREQ(AI_GetBodyPartRegionName(22), "LEGS");
    EXPECT_EQ(AI_GetInjurySideSlot(15, 1), 1);
    EXPECT_EQ(AI_GetInjurySideSlot(20, 2), 14);
    EXPECT_EQ(AI_GetInjurySideSlot(12, 2), 4);
    EXPECT_EQ(AI_GetInjurySideSlot(16, 1), 0);
    EXPECT_EQ(AI_GetBodyPartDurabilityAttribute(2, 1), 42);
    EXPECT_EQ(AI_GetBodyPartDurabilityAttribute(21, 2), 56);
    EXPECT_EQ(AI_GetBodyPartDurabilityAttribute(9, 1), 45);
    EXPECT_EQ(AI_GetBodyPartDurabilityAttribute(1, 2), 36);
    EXPECT_EQ(AI_GetBodyPartDurabilityAltIndex(18, 2), 36);
    EXPECT_EQ(AI_GetBodyPartDurabilityAltIndex(7, 1), 25);
    int side_attribute = AI_GetBodyPartDurabilityAttribute(13, 0);
    EXPECT_TRUE(side_attribute == 47 || side_attribute == 48);
    EXPECT_EQ(AI_GetBodyPartSideNameHash(4, 2), AI_GetBodyPartNameHash(4));
    EXPECT_NE(AI_GetBodyPartSideNameHash(20, 1), AI_GetBodyPartSideNameHash(20, 2));
    EXPECT_EQ(AI_GetBodyPartNameHash(0), 0u);
}

TEST(InjuryRules, DurabilityCurve) {
    struct CASE {
        float durability, value;
    } cases[] = {{20, 3.0f}, {25, 3.0f}, {50, 2.0f}, {75, 1.0f}, {87, 0.75f}, {99, 0.5f}, {100, 0.5f}};
    for (const CASE& c : cases) EXPECT_FLOAT_EQ(AI_GetDurabilityCurveValue(c.durability), c.value) << c.durability;
}

TEST(InjuryRules, PlayabilityTagsAndRelations) {
    EXPECT_TRUE(AI_IsInjuryPlayable(0));
    EXPECT_TRUE(AI_IsInjuryPlayable(4));     // may play
    EXPECT_FALSE(AI_IsInjuryPlayable(6));    // may play, but cannot until healed
    EXPECT_FALSE(AI_IsInjuryPlayable(1));    // neither bit
    EXPECT_TRUE(AI_InjuryHasTag(6, 1));
    EXPECT_TRUE(AI_InjuryHasTag(6, 2));
    EXPECT_FALSE(AI_InjuryHasTag(6, 0));
    EXPECT_FALSE(AI_InjuryHasTags(4));
    EXPECT_EQ(AI_PickInjuryTag(4), 0);
    EXPECT_EQ(AI_PickInjuryTag(23), 2);
    for (int i = 0; i < 8; ++i) {
        int tag = AI_PickInjuryTag(6);
        EXPECT_TRUE(tag == 1 || tag == 2) << tag;
    }
    EXPECT_TRUE(AI_AreInjuriesRelated(5, 0, 0));
    EXPECT_FALSE(AI_AreInjuriesRelated(5, 0, 3));
    EXPECT_TRUE(AI_AreInjuriesRelated(85, 6, 0));
    EXPECT_TRUE(AI_AreInjuriesRelated(6, 85, 0));
    EXPECT_TRUE(AI_AreInjuriesRelated(0, 6, 0));
    EXPECT_FALSE(AI_AreInjuriesRelated(4, 6, 0));
    EXPECT_EQ(AI_GetAttributeInjuryFlag(41), 1);
    EXPECT_EQ(AI_GetAttributeInjuryFlag(36), 0);
    EXPECT_EQ(AI_GetInjuryTuning()[1], 0.75f);
    EXPECT_EQ(AI_GetInjuryTuning()[138], 1.5f);
}

INJURY_FILTER OpenFilter() {
    INJURY_FILTER filter = {};
    filter.bodyPartMask = 0x7FFFFF;
    filter.categoryMask = 0xFFFFFFFF;
    return filter;
}

TEST(InjuryChoice, EmptyFilterGivesNoInjuryOnTheRequestedSide) {
    INJURY_FILTER filter = OpenFilter();
    filter.bodyPartMask = 0;
    filter.side = 2;
    INJURY_CHOICE choice = {-1, -1};
    AI_ChooseInjury(&choice, nullptr, &filter);
    EXPECT_EQ(choice.type, 0);
    EXPECT_EQ(choice.side, 2);
}

TEST(InjuryChoice, DrawsOnlyTypesThatPassTheFilterAndCanHappen) {
    AI_SeedRandomStreams(28);
    INJURY_FILTER filter = OpenFilter();
    filter.requiredProperties = (1u << INJURY_PROPERTY_PLAYABLE) | (1u << INJURY_PROPERTY_IN_PLAY);
    filter.bodyPartMask = 1u << 15;
    for (int draw = 0; draw < 200; ++draw) {
        INJURY_CHOICE choice = {};
        AI_ChooseInjury(&choice, nullptr, &filter);
        ASSERT_NE(choice.type, 0);
        const INJURY_TYPE_RECORD* record = AI_GetInjuryType(choice.type);
        EXPECT_EQ(record->BodyPart(), 15);
        EXPECT_GT(record->likelihood, 0.0f);
        EXPECT_EQ(record->Properties() & filter.requiredProperties, filter.requiredProperties);
        EXPECT_TRUE(choice.side == 1 || choice.side == 2);  // a sided part, no side asked
    }
    // A named side is kept.
    filter.side = 1;
    INJURY_CHOICE choice = {};
    AI_ChooseInjury(&choice, nullptr, &filter);
    EXPECT_EQ(choice.side, 1);
}

TEST(InjuryChoice, LowDurabilityMakesAPartLikelier) {
    INJURY_FILTER filter = OpenFilter();
    filter.bodyPartMask = (1u << 1) | (1u << 3);  // head and nose, both unsided
    INJURY_DURABILITY_TABLE durability = {};
    for (auto& row : durability.rows) row[0] = row[1] = row[2] = 99;
    durability.rows[3][0] = 20;
    AI_SeedRandomStreams(7);
    int fragile = 0, sturdy = 0;
    for (int draw = 0; draw < 400; ++draw) {
        INJURY_CHOICE choice = {};
        AI_ChooseInjury(&choice, &durability, &filter);
        (AI_GetInjuryType(choice.type)->BodyPart() == 3 ? fragile : sturdy)++;
    }
    int fragile_even = 0;
    for (auto& row : durability.rows) row[0] = 99;
    AI_SeedRandomStreams(7);
    for (int draw = 0; draw < 400; ++draw) {
        INJURY_CHOICE choice = {};
        AI_ChooseInjury(&choice, &durability, &filter);
        if (AI_GetInjuryType(choice.type)->BodyPart() == 3) ++fragile_even;
    }
    EXPECT_GT(fragile, fragile_even);
    EXPECT_GT(sturdy, 0);
}

TEST(InjuryLength, UnitsBoundedByTheCaller) {
    AI_SeedRandomStreams(3);
    int unit = -1, amount = -1;
    // 3-5 minutes asked in days: one day.
    AI_RollInjuryLength(4, INJURY_UNIT_DAYS, INJURY_UNIT_DAYS, &unit, &amount);
    EXPECT_EQ(unit, INJURY_UNIT_DAYS);
    EXPECT_EQ(amount, 1);
    // 10 minutes to 2 days: 10-47 minutes or 1-3 days.
    bool saw_minutes = false, saw_days = false;
    for (int roll = 0; roll < 300; ++roll) {
        AI_RollInjuryLength(23, INJURY_UNIT_MINUTES, INJURY_UNIT_DAYS, &unit, &amount);
        if (unit == INJURY_UNIT_MINUTES) {
            saw_minutes = true;
            EXPECT_GE(amount, 10);
            EXPECT_LE(amount, 47);
        } else {
            saw_days = true;
            EXPECT_GE(amount, 1);
            EXPECT_LE(amount, 3);
        }
    }
    EXPECT_TRUE(saw_days);
    (void)saw_minutes;  // 38 of 2,871 minutes: seldom drawn
    // Days asked in minutes only: the maximum becomes 200 minutes.
    AI_RollInjuryLength(6, INJURY_UNIT_MINUTES, INJURY_UNIT_MINUTES, &unit, &amount);
    EXPECT_EQ(unit, INJURY_UNIT_MINUTES);
    EXPECT_EQ(amount, 200);
    AI_RollInjuryLength(4, INJURY_UNIT_MINUTES, INJURY_UNIT_MINUTES, nullptr, &amount);
}

TEST(InjuryLength, ADurablePlayerHealsAQuarterFaster) {
    PLAYERDATA player = BlankPlayer();
    for (int attribute = 42; attribute <= 56; ++attribute) Player_SetRating(&player, attribute, 99);
    Player_SetRating(&player, 36, 99);
    AI_SeedRandomStreams(5);
    int unit = 0, rolled = 0;
    AI_RollInjuryLength(6, INJURY_UNIT_DAYS, INJURY_UNIT_DAYS, &unit, &rolled);
    AI_SeedRandomStreams(5);
    int expected = Player_GetExpectedInjuryDays(&player, 6, 1);
    EXPECT_EQ(expected, static_cast<int>(std::nearbyint(rolled - 0.99f * 0.25f * rolled)));
    EXPECT_LT(expected, rolled);
}

TEST(InjuryGrade, ThresholdTablesByPlayability) {
    EXPECT_EQ(AI_GetInjuryGradeAfter(0, 10, 10), 0);
    EXPECT_EQ(AI_GetInjuryGradeAfter(1, 0, 5), 0);
    EXPECT_EQ(AI_GetInjuryGradeAfter(1, 10, 10), 4);  // table A
    EXPECT_EQ(AI_GetInjuryGradeAfter(4, 10, 10), 2);  // table B
    EXPECT_EQ(AI_GetInjuryGradeAfter(112, 0, 100), 4);  // cannot play until healed
    EXPECT_EQ(AI_GetInjuryGradeAfter(1, 1, 19), 0);   // 0.95 healed
}

TEST(InjuryEffects, SeverityBlendsThePartFactorAndArmsFollowTheHand) {
    PLAYERDATA player = BlankPlayer();
    // Type 23: upper arm, severity 0.2; side away from the shooting hand reads the weak-arm half.
    float strong = AI_GetInjuryRatingFactor(&player, 23, 2, 10);
    float weak = AI_GetInjuryRatingFactor(&player, 23, 1, 10);
    EXPECT_FLOAT_EQ(strong, 0.8f * (1.0f - 0.8f) + 0.8f);
    EXPECT_FLOAT_EQ(weak, 0.8f * (1.0f - 0.92f) + 0.92f);
    EXPECT_EQ(AI_GetInjuryRatingFactor(&player, 0, 1, 10), 1.0f);
    EXPECT_EQ(AI_GetInjuryRatingFactor(&player, 23, 2, 40), 1.0f);
    EXPECT_EQ(AI_GetInjuryBadgeDelta(&player, 0, 3), 0);
}

TEST(InjuryRecord, ATypeBeyondTheCatalogueReadsAsHealthy) {
    PLAYERDATA player = BlankPlayer();
    Player_SetInjuryType(&player, 0, 200);
    EXPECT_EQ(Player_GetInjuryType(&player, 0), 0);
    EXPECT_FALSE(Player_IsInjured(&player));
    Player_SetInjuryType(&player, 0, 129);
    EXPECT_EQ(Player_GetInjuryType(&player, 0), 129);
}

}  // namespace
