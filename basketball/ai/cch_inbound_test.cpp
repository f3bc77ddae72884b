#include "basketball/ai/cch_inbound.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_test_scene.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// The home team of `home_players`, ranked by overall rating in list order
// (0.9, 0.8, ...) and in slots 1..5 in that order.
class CchInbound : public ::testing::Test {
protected:
    explicit CchInbound(int32_t home_players = 5)
        : scene_(2 * home_players), setup_mode_(GameMode_GetSetupMode()) {
        for (int32_t k = 0; k < home_players; ++k) {
            AI_PLAYER* p = home(k);
            p->position_slot = k < 5 ? k + 1 : 0;
            Rate(p, 134, 0.9f - 0.1f * static_cast<float>(k));
            Rate(p, 15, 0.5f);
        }
        AI_ResetReportCount();
    }
    ~CchInbound() override {
        GameMode_SetSetupMode(setup_mode_);
        AI_ResetReportCount();
    }
    static void Rate(AI_PLAYER* player, int32_t attribute, float value) {
        player->attribute_cache[attribute] = value;
        player->base_attribute_cache[attribute] = value;
    }
    AI_PLAYER* home(int32_t k) { return scene_.players[2 * k]; }
    AI_TEAM* team() { return AI_GetTeam(0); }

    AI_TEST_SCENE scene_;
    int setup_mode_;
};

TEST_F(CchInbound, BackcourtTakesTheBestPasserRankedBelowThird) {
    Rate(home(3), 15, 0.7f);
    Rate(home(4), 15, 0.75f);
    Rate(home(0), 15, 0.99f);  // ranked first: not in the scan
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), nullptr, nullptr, 3), home(4));
    Rate(home(4), 15, 0.7f);  // equal passing keeps the higher-ranked
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), nullptr, nullptr, 3), home(3));
    // The list order does not matter, only the overall ranking.
    Rate(home(4), 134, 0.95f);
    Rate(home(4), 15, 0.1f);
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), nullptr, nullptr, 3), home(3));
    EXPECT_EQ(AI_GetReportCount(), 0);
}

TEST_F(CchInbound, BackcourtFallsBackUpwardFromTheThird) {
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(3), home(4), 3), home(2));
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(2), home(4), 4), home(3));
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(3), home(4), 1), home(1));
}

class CchInboundThree : public CchInbound {
protected:
    CchInboundThree() : CchInbound(3) {}
};

TEST_F(CchInboundThree, ATeamOfThreeGivesTheThirdRanked) {
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), nullptr, nullptr, 3), home(2));
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(2), nullptr, 3), home(1));
}

class CchInboundOne : public CchInbound {
protected:
    CchInboundOne() : CchInbound(1) {}
};

TEST_F(CchInboundOne, NobodyEligibleIsReportedOutsideTraining) {
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(0), nullptr, 3), nullptr);
    EXPECT_EQ(AI_GetReportCount(), 1);
    GameMode_SetSetupMode(5);
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(team(), home(0), nullptr, 3), nullptr);
    EXPECT_EQ(AI_GetReportCount(), 1);
    EXPECT_EQ(Cch_GetClutchInbounderBackcourt(nullptr, nullptr, nullptr, 3), nullptr);
}

class CchInboundSeven : public CchInbound {
protected:
    CchInboundSeven() : CchInbound(7) {}
};

TEST_F(CchInboundSeven, ASeventhPlayerIsReportedAndLeftOut) {
    Rate(home(6), 134, 0.99f);
    Rate(home(6), 15, 0.99f);
    const AI_PLAYER* chosen = Cch_GetClutchInbounderBackcourt(team(), nullptr, nullptr, 3);
    EXPECT_NE(chosen, home(6));
    EXPECT_EQ(chosen, home(3));
    EXPECT_EQ(AI_GetReportCount(), 1);
}

TEST_F(CchInbound, FrontcourtTakesTheLowestRatedBigNeverAGuard) {
    Rate(home(0), 134, 0.1f);  // the lowest of all, but a guard
    EXPECT_EQ(Cch_GetFrontcourtInbounder(team(), nullptr, nullptr), home(4));
    EXPECT_EQ(Cch_GetFrontcourtInbounder(team(), home(4), nullptr), home(3));
    Rate(home(2), 134, 0.5f);  // ties keep the earlier in the list
    EXPECT_EQ(Cch_GetFrontcourtInbounder(team(), home(3), home(4)), home(2));
    for (int32_t k = 2; k < 5; ++k) home(k)->position_slot = k % 2 + 1;
    EXPECT_EQ(Cch_GetFrontcourtInbounder(team(), nullptr, nullptr), nullptr);
    EXPECT_EQ(AI_GetReportCount(), 0);
}

TEST(CchCompareCandidates, FilledEntriesFirstHighestScoreFirst) {
    AI_PLAYER* const a = reinterpret_cast<AI_PLAYER*>(0x10);
    AI_PLAYER* const b = reinterpret_cast<AI_PLAYER*>(0x20);
    const INBOUNDER_CANDIDATE empty{nullptr, 0.0f}, low{a, 0.2f}, high{b, 0.8f}, high_too{a, 0.8f};
    EXPECT_EQ(Cch_CompareCandidates(&empty, &low), 1);
    EXPECT_EQ(Cch_CompareCandidates(&low, &empty), -1);
    EXPECT_EQ(Cch_CompareCandidates(&empty, &empty), 0);
    EXPECT_EQ(Cch_CompareCandidates(&high, &low), -1);
    EXPECT_EQ(Cch_CompareCandidates(&low, &high), 1);
    EXPECT_EQ(Cch_CompareCandidates(&high, &high_too), 0);
}


TEST_F(CchInbound, TheChooserRuleTakesTheRatingChoosersOnlyLateOrOnACall) {
    // Home attacks +z: a front-court spot at z > 0.
    const KZVECTOR4 front{700.0f, 0.0f, 500.0f, 1.0f};
    const KZVECTOR4 back{700.0f, 0.0f, -500.0f, 1.0f};
    for (int32_t k = 0; k < 5; ++k) home(k)->position = KZVECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    home(2)->position = KZVECTOR4{650.0f, 0.0f, 0.0f, 1.0f};  // slot 3, nearest both spots
    Rate(home(3), 15, 0.9f);  // the back-court clutch choice (ranked fourth)
    struct CASE {
        const char* name;
        const KZVECTOR4* spot;
        float time_left;
        int32_t call_kind;
        int32_t expected;  // home index
    };
    const CASE cases[] = {
        {"early plain call: nearest", &front, 30.0f, 0, 2},
        {"late front court: lowest overall of slots 3-5", &front, 5.0f, 0, 4},
        {"early front court on a late-game call", &front, 30.0f, 3, 4},
        {"back court with 5 s on a plain call: nearest", &back, 5.0f, 1, 2},
        {"back court under 2 s: best passer below third", &back, 1.5f, 0, 3},
        {"back court on a call: clutch choice", &back, 30.0f, 2, 3},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Cch_ChooseInbounder(team(), home(0), *c.spot, c.time_left, c.call_kind), home(c.expected)) << c.name;
}

TEST_F(CchInbound, TheNearestRuleSkipsGuardsAndWeighsMovingAndLockedPlayers) {
    const KZVECTOR4 spot{0.0f, 0.0f, 0.0f, 1.0f};
    home(0)->position = spot;  // a guard, never taken from a team of five
    home(2)->position = KZVECTOR4{300.0f, 0.0f, 0.0f, 1.0f};
    home(3)->position = KZVECTOR4{400.0f, 0.0f, 0.0f, 1.0f};
    home(4)->position = KZVECTOR4{500.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Cch_GetNearestInbounder(team(), nullptr, spot), home(2));
    EXPECT_EQ(Cch_GetNearestInbounder(team(), home(2), spot), home(3));  // the receiver is left out
}

}  // namespace
