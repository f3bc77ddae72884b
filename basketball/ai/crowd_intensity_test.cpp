#include "basketball/ai/crowd_intensity.h"

#include <gtest/gtest.h>

#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

class CrowdIntensity : public testing::Test {
protected:
    CrowdIntensity() {
        GameFlow_ResetFacts();
        GameType_ResetFacts();
        GameMode_InitSetup();
        CrowdIntensity_SetBaseSetting(0.5f);
        CrowdIntensity_Init();
    }
    ~CrowdIntensity() override {
        GameFlow_ResetFacts();
        GameMode_InitSetup();
    }

    static void SetGame(int period, float time_left, int home_margin) {
        GAMEFLOW_FACTS facts{period, 720.0f, time_left, 1, {home_margin, -home_margin}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
    }
};

TEST_F(CrowdIntensity, ClosenessRunsFromTiedToBlowOut) {
    SetGame(2, 300.0f, 0);
    EXPECT_EQ(GameStats_GetCloseGameLevel(), 0);
    for (int period : {1, 4, 5}) {
        SetGame(period, 10.0f, -25);
        EXPECT_EQ(GameStats_GetCloseGameLevel(), 6) << period;
    }
    // Three to four shot clocks left in the fourth: column 3.
    const std::pair<int, int> cases[] = {{4, 0}, {5, 1}, {7, 2}, {9, 3}};
    for (const auto& [margin, level] : cases) {
        SetGame(4, 80.0f, margin);
        EXPECT_EQ(GameStats_GetCloseGameLevel(), level) << margin;
    }
}

TEST_F(CrowdIntensity, AnEleventhBoostIsDroppedAndBoostsEndAtTheirLastPoint) {
    for (int i = 0; i < 11; ++i) Intensity_AddBoost(5, 50, 10, 50, 15, 20, 20, i);
    EXPECT_EQ(Intensity_CountActiveBoosts(), 10);
    CROWD_INTENSITY_STATE* state = CrowdIntensity_GetState();
    state->level = state->home_level = 0.0f;
    Intensity_UpdateBoosts(0.5f);  // each boost at its second point: +0.5
    EXPECT_NEAR(state->level, 5.0f, 1e-4f);
    Intensity_UpdateBoosts(1.5f);  // 2.0 s: past the last point
    EXPECT_EQ(Intensity_CountActiveBoosts(), 0);
}

TEST_F(CrowdIntensity, CompressedSlotsTendToOne) {
    CROWD_INTENSITY_STATE* state = CrowdIntensity_GetState();
    state->outputs[0] = 0.75f;
    state->outputs[1] = 0.4f;
    EXPECT_FLOAT_EQ(Intensity_GetCompressedSlot(0), 1.0f - 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(Intensity_GetCompressedSlot(1), 0.4f);
    EXPECT_FLOAT_EQ(Intensity_GetCompressedSlot(9), 0.0f);
}

TEST_F(CrowdIntensity, ATiedFinishHoldsEveryLevelAtTheBase) {
    for (float left : {170.0f, 10.0f}) {
        SetGame(4, left, 0);
        CrowdIntensity_Init();
        CrowdIntensity_Update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(Intensity_GetOverall(), 0.5f) << left;
        EXPECT_FLOAT_EQ(CrowdIntensity_GetOutputs()[5], 0.5f * CrowdIntensity_GetState()->proximity * 0.5f + 0.25f);
    }
}

TEST_F(CrowdIntensity, PracticeHasNoPeriodCurve) {
    GameMode_SetSetupMode(4);
    SetGame(2, 300.0f, 3);
    CrowdIntensity_Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Intensity_GetOverall(), 0.0f);
}

TEST_F(CrowdIntensity, TheHomeLevelRisesByAtMostATenthPerFrame) {
    SetGame(2, 700.0f, 10);
    CrowdIntensity_Update(1.0f / 60.0f);
    const float first = CrowdIntensity_GetState()->home_level;
    SetGame(4, 100.0f, 1);
    CrowdIntensity_Update(1.0f / 60.0f);
    EXPECT_LE(CrowdIntensity_GetState()->home_level, first * 1.1f + 1e-6f);
    EXPECT_GT(CrowdIntensity_GetState()->home_level, first);
}

TEST_F(CrowdIntensity, TheSwellFadesAfterFourSeconds) {
    Intensity_StartSwell(0.0f);
    CROWD_INTENSITY_STATE* state = CrowdIntensity_GetState();
    EXPECT_FLOAT_EQ(state->since_event, 4.0f);
    EXPECT_FLOAT_EQ(Intensity_GetSwellLevel(), state->noise_bias);
    state->since_event = 4.25f;
    EXPECT_NEAR(Intensity_GetSwellLevel(), state->noise_bias * 0.5f, 1e-5f);
}

TEST_F(CrowdIntensity, ThePresentationOverrideEndsAfterTwoSeconds) {
    Intensity_StartPresentationMoment();
    CROWD_INTENSITY_STATE* state = CrowdIntensity_GetState();
    EXPECT_EQ(state->crowd_state, CROWD_STATE_PRESENTATION);
    state->override_on = 1;
    state->override_start_level = 0.7f;
    Intensity_UpdateOverride(1.0f);
    EXPECT_FLOAT_EQ(state->override_level, 0.7f);
    Intensity_UpdateOverride(1.5f);
    EXPECT_FALSE(Intensity_IsOverrideOn());
}

TEST(CrowdHotPlayer, AScoringRunLiftsTheCrowdLateInTheGame) {
    struct CASE {
        const char* name;
        CROWD_HOT_PLAYER_FACTS facts;
        float factor;
    };
    const CASE cases[] = {
        // 20 points in 2.5 periods against 16 a game: g = 20 / (0.625 x 16) = 2 -> 1.5.
        {"hot", {3, 0.5f, 20.0f, 0, 0, 0, 720}, 1.5f},
        // g = 12 / (0.5 x 16) = 1.5 -> 1.25.
        {"warm", {3, 0.0f, 12.0f, 0, 0, 0, 720}, 1.25f},
        {"first half", {2, 0.5f, 30.0f, 0, 0, 0, 720}, 1.0f},
        {"late second period", {2, 0.75f, 30.0f, 0, 0, 0, 720}, 1.5f},
        {"ten points", {4, 0.0f, 10.0f, 0, 0, 0, 720}, 1.0f},
        // Career: 20 points a season over two full games = 10 a game; 12 in
        // 0.5 games: g = 2.4 -> 1.5.
        {"career rate", {3, 0.0f, 12.0f, 2, 20.0f, 2 * 4 * 720.0f, 720}, 1.5f},
        // No season minutes: no rate to compare with.
        {"no minutes", {3, 0.0f, 30.0f, 1, 20.0f, 0.0f, 720}, 1.0f},
    };
    for (const CASE& c : cases) EXPECT_FLOAT_EQ(CrowdIntensity_GetHotPlayerFactor(c.facts), c.factor) << c.name;
}

}  // namespace
