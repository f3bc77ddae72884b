#include "basketball/ai/defense_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class DefenseHelpers : public ::testing::Test {
protected:
    DefenseHelpers() : saved_court_(*CourtGeometry_Get()) {
        CourtGeometry_Set(CourtGeometry_Get(), 0);
        AI_SetOffenseDirection(1);
        Defense_Reset();
    }
    ~DefenseHelpers() override {
        Defense_Reset();
        *CourtGeometry_Get() = saved_court_;
    }
    DEFENSE_MATCHUP_RECORD record_{};
    COURT_GEOMETRY saved_court_;
};

int32_t Degrees(float degrees) { return static_cast<int32_t>(std::round(degrees * 65536.0f / 360.0f)); }

TEST_F(DefenseHelpers, ADoubleTeamStartsOnlyFromIdle) {
    Defense_StartDoubleTeam(2);
    EXPECT_EQ(Defense_GetTeamBlock()->double_team_state, 2);
    Defense_StartDoubleTeam(1);
    EXPECT_EQ(Defense_GetTeamBlock()->double_team_state, 2) << "a running double team is kept";
    Defense_Reset();
    EXPECT_EQ(Defense_GetTeamBlock()->double_team_state, 0);
}

TEST_F(DefenseHelpers, SpacingCountsFromTheBasketOrTheEndLine) {
    struct CASE {
        int32_t mode, slot;
        float basket, end_line, gap, remaining;
    };
    const CASE cases[] = {
        {0, 3, 900.0f, 2000.0f, 914.4f, 14.4f},
        {0, 0, 900.0f, 2000.0f, 792.48f, -107.52f},
        {1, 0, 900.0f, 1000.0f, -1280.16f, 280.16f},
        {3, 4, 900.0f, 1000.0f, -914.4f, -85.6f},
    };
    for (const CASE& c : cases) {
        Defense_Reset();
        record_.press_mode = c.mode;
        record_.attacker_slot = c.slot;
        record_.basket_distance = c.basket;
        record_.end_line_distance = c.end_line;
        Defense_UpdateSpacing(&record_);
        EXPECT_FLOAT_EQ(record_.gap, c.gap) << c.mode << " " << c.slot;
        EXPECT_NEAR(record_.remaining, c.remaining, 1e-3f) << c.mode << " " << c.slot;
        EXPECT_EQ(record_.too_close, c.remaining > 0.0f ? 1 : 0);
    }
    // Once too close the attacker's slot keeps 182.88 cm more room.
    Defense_UpdateSpacing(&record_);
    Defense_Reset();
    record_.press_mode = 0;
    record_.attacker_slot = 3;
    record_.basket_distance = 900.0f;
    Defense_UpdateSpacing(&record_);
    Defense_UpdateSpacing(&record_);
    EXPECT_FLOAT_EQ(record_.extra, 182.88f);
}

TEST_F(DefenseHelpers, TheLaneCutHoldsWithHysteresis) {
    const struct {
        float distance;
        int32_t gap, on;
    } steps[] = {{190.0f, 0x5000, 0}, {180.0f, 0x5000, 1}, {200.0f, 15000, 1}, {200.0f, 14000, 0}, {180.0f, 0x3000, 0}};
    for (const auto& step : steps) {
        record_.lane_distance = step.distance;
        record_.lane_angle_gap = step.gap;
        Defense_UpdateLaneGate(&record_);
        EXPECT_EQ(record_.lane_cut, step.on) << step.distance << " " << step.gap;
    }
    record_.lane_distance = 31000.0f;
    Defense_UpdateLaneGate(&record_);
    EXPECT_EQ(record_.lane_far, 1);
}

TEST_F(DefenseHelpers, TheGateAngleKeepsItsSideWithHysteresis) {
    record_.base_angle = 0;
    record_.angle = 5000;
    EXPECT_EQ(Defense_GetGateAngle(&record_), 5000u) << "near the base: the wanted angle";
    record_.angle = 20000;
    EXPECT_EQ(Defense_GetGateAngle(&record_), 7282u);
    record_.angle = 33000;
    EXPECT_EQ(Defense_GetGateAngle(&record_), 7282u) << "held on its side up to 33678";
    record_.angle = 34000;
    EXPECT_EQ(Defense_GetGateAngle(&record_), static_cast<uint32_t>(65536 - 7282));
    record_.angle = 32500;
    EXPECT_EQ(Defense_GetGateAngle(&record_), static_cast<uint32_t>(65536 - 7282)) << "back only below 31858";
}

TEST_F(DefenseHelpers, ShadingLeansTowardTheAttackersFacing) {
    record_.direction = {0, 0, 1, 0};
    record_.basket_distance = 609.6f;
    record_.weight = 0.5f;
    record_.attacker_facing = 0;
    KZVECTOR4 out;
    Defense_GetShadeOffset(&out, &record_);
    EXPECT_FLOAT_EQ(out.x, 0.0f) << "facing the attack: no shade";
    record_.attacker_facing = -Degrees(40.0f);
    Defense_GetShadeOffset(&out, &record_);
    EXPECT_NEAR(out.x, -30.0f, 0.05f);
    record_.attacker_facing = Degrees(40.0f);
    Defense_GetShadeOffset(&out, &record_);
    EXPECT_NEAR(out.x, 30.0f, 0.05f);
    record_.basket_distance = 200.0f;  // inside 304.8 cm: nothing
    Defense_GetShadeOffset(&out, &record_);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
}

TEST_F(DefenseHelpers, TheStanceFacesTheBasketNearItAndAngledAway) {
    const float basket = CourtGeometry_Get()->HalfLength - 160.02f;
    record_.point = {0, 0, basket - 100.0f, 1};
    EXPECT_EQ(Defense_GetStanceHeading(&record_, 0), 0);
    // Far out on the right of the attacked half: 45 degrees off the basket line.
    record_.point = {300, 0, basket - 300.0f, 1};
    const int32_t h = Degrees(-45.0f);
    EXPECT_NEAR(Defense_GetStanceHeading(&record_, 0), h + Degrees(-30.0f), 2);
    // The other half: a fixed angle by the distance across.
    record_.point = {100, 0, -500, 1};
    EXPECT_EQ(Defense_GetStanceHeading(&record_, 0), Degrees(-45.0f - 10.0f * 100.0f / 274.32f));
    EXPECT_EQ(Defense_GetStanceHeading(&record_, 3), Degrees(20.0f - 5.0f * 100.0f / 274.32f));
    record_.point.x = -100;
    EXPECT_EQ(Defense_GetStanceHeading(&record_, 0), -Degrees(-45.0f - 10.0f * 100.0f / 274.32f));
}

TEST_F(DefenseHelpers, ThePaintIsClearUnlessATeammateStandsOnTheBasketPoint) {
    const float basket = CourtGeometry_Get()->HalfLength - 160.02f;
    AI_ACTOR player, mate, opponent;
    AiPlayerFacts_Clear();
    AiPlayerFacts_Set(AiPlayerFacts_Make(&player, nullptr, 0));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&mate, nullptr, 0));
    AiPlayerFacts_Set(AiPlayerFacts_Make(&opponent, nullptr, 1));
    player.position = {50, 0, basket - 150, 1};
    opponent.position = {0, 0, basket, 1};
    const struct {
        float offset;
        int32_t clear;
    } cases[] = {{20.0f, 0}, {30.0f, 1}, {300.0f, 1}};
    for (const auto& c : cases) {
        // 30 cm off the basket point is 900 squared: not below 609.6.
        mate.position = {c.offset, 0, basket, 1};
        EXPECT_EQ(Defense_IsPaintClear(&player), c.clear) << c.offset;
    }
    player.position = {600, 0, 0, 1};
    EXPECT_EQ(Defense_IsPaintClear(&player), 0) << "outside the paint";
    EXPECT_EQ(Defense_IsPaintClear(nullptr), 0);
    AiPlayerFacts_Clear();
}

}  // namespace
