#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/settings/unitformats.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

class UnitFormats : public testing::Test {
protected:
    void TearDown() override {
        Settings_SetHeightFormat(0);
        Settings_SetWeightFormat(0);
    }
};

TEST(BodyMeasures, PlayerWithoutRecordGetsTheDefaults) {
    PLAYERDATA player = BlankPlayer();
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 184.1f);
    EXPECT_FLOAT_EQ(Player_GetWingspan(&player), 196.8f);
    Player_SetHeight(&player, 200.0f);  // nowhere to store it
    Player_SetWingspan(&player, 210.0f);
    Player_SetBodyFactor9(&player, 1.2f);
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 184.1f);
    EXPECT_EQ(Player_GetBodyFactor9(&player), 1.0f);
}

TEST_F(UnitFormats, HeightIsHeldToItsLimitsAndStepsByFormat) {
    float body[14] = {200.0f, 210.0f, 0, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    PLAYERDATA player = BlankPlayer();
    player.BodyValues = body;
    Player_SetHeight(&player, 250.0f);
    EXPECT_FLOAT_EQ(body[0], 231.2f);
    Player_SetHeight(&player, 230.0f);
    Player_StepHeightUp(&player);
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 231.2f);
    Settings_SetHeightFormat(2);
    Player_StepHeightDown(&player);
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 230.2f);
    Player_SetHeight(&player, 100.0f);
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 137.0f);
    body[0] = NAN;
    EXPECT_FLOAT_EQ(Player_GetHeight(&player), 137.0f);
    Player_SetBodyFactor11(&player, 1.04f);
    EXPECT_FLOAT_EQ(body[11], 1.04f);
    EXPECT_FLOAT_EQ(Player_GetWingspan(&player), 210.0f);
    Player_StepHeightUp(nullptr);
}

TEST_F(UnitFormats, WeightStepsStopAtTheLimits) {
    PLAYERDATA player = BlankPlayer();
    player.Weight = 146.0f;
    Settings_SetWeightFormat(1);
    Player_StepWeightDown(&player);
    EXPECT_FLOAT_EQ(player.Weight, 145.0f);  // not 143.8
    Player_StepWeightUp(&player);
    EXPECT_FLOAT_EQ(player.Weight, 147.2f);
    Settings_SetWeightFormat(2);
    player.Weight = 349.5f;
    Player_StepWeightUp(&player);
    EXPECT_FLOAT_EQ(player.Weight, 350.0f);
}

TEST(BodyMeasures, SizeFactorPlacesHeightAndWeightInThePositionRange) {
    float body[14] = {188.0f};
    PLAYERDATA player = BlankPlayer();
    player.BodyValues = body;
    player.Weight = 190.0f;
    Player_SetPosition(&player, 0);
    // d = 10.2 / 20.32, e = 25 / 45, s = 0.8 d + 0.2 e.
    const float d = 10.2f / 20.32f, e = 25.0f / 45.0f;
    EXPECT_NEAR(d, 0.502f, 0.001f);
    EXPECT_NEAR(Player_GetRawSizeFactor(&player), 0.8f * d + 0.2f * e, 1e-5f);
    EXPECT_NEAR(Player_GetRawSizeFactor(&player), 0.513f, 0.001f);
    EXPECT_NEAR(Player_GetSizeFactor(&player), 0.513f, 0.001f);
    EXPECT_EQ(Player_GetGuardFactor(&player), 1.0f);
    Player_SetPosition(&player, 3);
    EXPECT_FLOAT_EQ(Player_GetBigFactor(&player), 0.9f);
    Player_SetPosition(&player, 5);
    EXPECT_EQ(Player_GetGuardFactor(&player), 0.0f);
    EXPECT_EQ(Player_GetBigFactor(&player), 0.0f);
    EXPECT_EQ(Position_GetTableValue(3), 0.0f);
}

// Tier tables for positions 0-3; the centre's table has only four entries.
class PositionTiers : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        for (int p = 0; p < 4; ++p) m_Builder->Reserve(ROSTER_TABLE_POSITION_RATINGS + p, 5);
        m_Builder->Reserve(ROSTER_TABLE_POSITION_RATINGS + 4, 4);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        const uint8_t falling[5] = {90, 80, 70, 60, 50}, rising[5] = {10, 20, 30, 40, 50};
        for (int tier = 0; tier < 5; ++tier) {
            auto* entry = static_cast<uint8_t*>(Roster_GetRecord(ROSTER_TABLE_POSITION_RATINGS + 0, tier));
            entry[1] = falling[tier];  // attribute 6
            entry[5] = rising[tier];   // attribute 1
            entry[2] = 70;             // equal bytes: falling
        }
    }
    void TearDown() override { Roster_Bind(nullptr); }
    std::unique_ptr<RosterImageBuilder> m_Builder;
};

TEST_F(PositionTiers, EntriesExistOnlyInsideTheTable) {
    EXPECT_NE(Roster_GetPositionTier(0, 4), nullptr);
    EXPECT_EQ(Roster_GetPositionTier(0, 5), nullptr);
    EXPECT_EQ(Roster_GetPositionTier(0, -1), nullptr);
    EXPECT_EQ(Roster_GetPositionTier(5, 0), nullptr);
    EXPECT_EQ(Roster_GetPositionTier(4, 4), nullptr);
}

TEST_F(PositionTiers, FallingAndRisingThresholds) {
    PLAYERDATA player = BlankPlayer();
    Player_SetPosition(&player, 0);
    struct CASE {
        int rating, value, falling_tier;
    } falling[] = {{6, 85, 1}, {6, 90, 0}, {6, 40, 4}, {6, 50, 4}};
    for (const CASE& c : falling) {
        Player_SetAttributeByIndex(&player, c.rating, c.value);
        ASSERT_EQ(Player_GetAttributeByIndex(&player, c.rating), c.value);
        EXPECT_EQ(Player_GetRatingTier01(&player), c.falling_tier) << c.value;
    }
    struct CASE2 {
        int value, tier;
    } rising[] = {{25, 2}, {30, 2}, {60, 4}};
    for (const CASE2& c : rising) {
        Player_SetAttributeByIndex(&player, 1, c.value);
        EXPECT_EQ(Player_GetRatingTier05(&player), c.tier) << c.value;
    }
    Player_SetAttributeByIndex(&player, 8, 71);
    EXPECT_EQ(Player_GetRatingTier02(&player), 0);  // 71 >= 70 with equal bytes read as falling
    Player_SetAttributeByIndex(&player, 8, 69);
    EXPECT_EQ(Player_GetRatingTier02(&player), 4);
}

TEST_F(PositionTiers, NoPositionOrShortTableAnswersFourWithoutReading) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAttributeByIndex(&player, 6, 99);
    Player_SetPosition(&player, 5);
    EXPECT_EQ(Player_GetRatingTier01(&player), 4);
    Player_SetPosition(&player, 4);
    EXPECT_EQ(Player_GetRatingTier01(&player), 4);
    Player_SetPosition(&player, 1);  // a full table of zeros: falling, tier 0
    EXPECT_EQ(Player_GetRatingTier01(&player), 0);
}

}  // namespace
