#include "basketball/ai/teamai_transition.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

// A scene whose even players (the home team, attacking +z) have the ball.
class TransitionBreak : public ::testing::Test {
protected:
    explicit TransitionBreak(int32_t players = 10) : scene_(players), saved_direction_(AI_GetOffenseDirection()) {
        AI_SetOffenseDirection(1);
        Transition_ClearPlan();
    }
    ~TransitionBreak() override {
        AI_SetOffenseDirection(saved_direction_);
        Transition_ClearPlan();
    }
    // Puts player i `distance` short of the home basket, `x` off the axis.
    void Place(int32_t i, float distance, float x = 0.0f) {
        scene_.players[i]->position = KZVECTOR4{x, 0.0f, CourtGeometry_Get()->BasketZ - distance, 1.0f};
    }
    AI_PLAYER* player(int32_t i) { return scene_.players[i]; }

    AI_TEST_SCENE scene_;
    int saved_direction_;
};

class TransitionTwoOnOne : public TransitionBreak {
protected:
    TransitionTwoOnOne() : TransitionBreak(3) {}
};

class TransitionFiveOnFive : public TransitionBreak {};

class TransitionLoneAttacker : public TransitionBreak {
protected:
    TransitionLoneAttacker() : TransitionBreak(4) {}
};

TEST_F(TransitionLoneAttacker, NobodyBackIsAnOpenCourtForOne) {
    player(2)->SetTeam(AI_GetTeam(1));
    Place(0, 200.0f);
    Place(1, 1500.0f);
    Place(2, 1550.0f, 300.0f);
    Place(3, 1600.0f);
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_OPEN_COURT);
    EXPECT_EQ(Transition_GetPlan()->break_size, 1);
}

TEST_F(TransitionLoneAttacker, OneBackWithMoreCloseIsNoBreak) {
    player(2)->SetTeam(AI_GetTeam(1));  // one attacker against three
    Place(0, 300.0f);
    Place(1, 100.0f);
    Place(3, 2500.0f);
    Place(2, 2600.0f);
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_ONE_ON_ONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 1);
    // Within 13.75 ft but not 10 ft, and not ahead of him: not back, yet
    // close enough to kill the break.
    Place(3, 350.0f, 100.0f);
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_NONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 0);
}

TEST_F(TransitionTwoOnOne, TwoAheadOfOneDefenderBack) {
    Place(0, 600.0f);
    Place(2, 500.0f, 100.0f);
    Place(1, 100.0f);
    player(0)->position_slot = 1;
    player(2)->position_slot = 2;
    AI_TEAM* home = AI_GetTeam(0);
    home->slots[1] = player(0);
    home->slots[2] = player(2);
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_TWO_ON_ONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 2);
    EXPECT_EQ(Transition_GetPlayerByRaceRank(0), player(2));
    EXPECT_EQ(Transition_GetPlayerByRaceRank(1), player(0));
    EXPECT_EQ(Transition_GetPlayerByRaceRank(2), nullptr);
    Transition_GetPlan()->positions[0].lane = TRANSITION_LANE_MIDDLE;
    EXPECT_EQ(Transition_GetPlayerByLane(TRANSITION_LANE_MIDDLE), player(0));
    EXPECT_EQ(Transition_GetPlayerByLane(TRANSITION_LANE_PLUS_WING), nullptr);
    // Out of play, the nearer one never counts as ahead.
    player(2)->flags |= 1u;
    Transition_CountBreak();
    EXPECT_EQ(Transition_GetPlayerByRaceRank(0), player(0));
    EXPECT_EQ(Transition_GetPlayerByRaceRank(1), player(2));
}

TEST_F(TransitionFiveOnFive, FourDefendersBackIsNoBreakWhateverTheAttackers) {
    for (int32_t i = 0; i < 10; i += 2) Place(i, 600.0f + 50.0f * static_cast<float>(i));
    for (int32_t i = 1; i < 8; i += 2) Place(i, 40.0f * static_cast<float>(i));
    Place(9, 2000.0f, 600.0f);
    Transition_GetPlan()->break_size = 3;
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_NONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 0);
}

TEST_F(TransitionFiveOnFive, ThreeAttackersAgainstOneBackIsThreeOnOne) {
    Place(0, 400.0f, -300.0f);
    Place(2, 450.0f, 300.0f);
    Place(4, 500.0f);
    Place(6, 2200.0f);
    Place(8, 2300.0f);
    Place(1, 50.0f);
    for (int32_t i = 3; i < 10; i += 2) Place(i, 2500.0f + 10.0f * static_cast<float>(i));
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_THREE_ON_ONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 3);
}

TEST(TransitionNoOffense, NoAttackersIsNoBreakOfSizeZero) {
    AI_TEST_SCENE scene(1);  // only a home player; the away team has the ball
    const int saved = AI_GetOffenseDirection();
    AI_SetOffenseDirection(-1);
    Transition_ClearPlan();
    Transition_GetPlan()->break_size = 2;
    EXPECT_EQ(Transition_CountBreak(), TRANSITION_BREAK_NONE);
    EXPECT_EQ(Transition_GetPlan()->break_size, 0);
    AI_SetOffenseDirection(saved);
    Transition_ClearPlan();
}

// The home five in their own half, guards (slots 1, 2) out wide.
class TransitionLanes : public TransitionBreak {
protected:
    TransitionLanes() {
        const float x[5] = {-500.0f, 500.0f, 0.0f, 100.0f, -100.0f};
        for (int32_t k = 0; k < 5; ++k) {
            player(2 * k)->position_slot = k + 1;
            Place(2 * k, 2000.0f, x[k]);
        }
        for (TRANSITION_LANE_ENTRY& entry : out_) entry = {nullptr, -1.0f};
    }
    TRANSITION_LANE_ENTRY out_[5];
};

TEST_F(TransitionLanes, GuardsTakeTheWingsAndTheQuickestBigTheMiddle) {
    // The slot-4 big stands nearer the -x wing than the guard, but pays
    // for being a big man on a wing.
    Place(6, 2000.0f, -480.0f);
    Transition_AssignLanes(out_, AI_GetTeam(0), nullptr);
    EXPECT_EQ(out_[0].player, player(0));
    EXPECT_EQ(out_[2].player, player(2));
    EXPECT_EQ(out_[1].player, player(4));
    EXPECT_FLOAT_EQ(out_[0].floor_x, -500.0f);
    EXPECT_FLOAT_EQ(out_[2].floor_x, 500.0f);
    // The two trailers run the same time: the later in the list first.
    EXPECT_EQ(out_[3].player, player(8));
    EXPECT_EQ(out_[4].player, player(6));
}

TEST_F(TransitionLanes, TrailersGoByRunTimeAndADesignatedManRunsTheMiddle) {
    Place(6, 1000.0f, 100.0f);  // well ahead of the other big
    Transition_AssignLanes(out_, AI_GetTeam(0), player(8));
    EXPECT_EQ(out_[1].player, player(8));
    EXPECT_EQ(out_[3].player, player(6));
    EXPECT_EQ(out_[4].player, player(4));
}

TEST_F(TransitionLanes, RunTimeIsToTwentyFeetShortOfTheEndLine) {
    player(0)->position.z = 0.0f;
    EXPECT_NEAR(Transition_GetRunTime(player(0)), (CourtGeometry_Get()->HalfLength - 609.6f) / 457.2f, 1e-5f);
    player(1)->position.z = 0.0f;  // the away side attacks -z: the same run
    EXPECT_NEAR(Transition_GetRunTime(player(1)), (CourtGeometry_Get()->HalfLength - 609.6f) / 457.2f, 1e-5f);
}

class TransitionCrowd : public TransitionBreak {
protected:
    TransitionCrowd() : TransitionBreak(12) {}
};

TEST_F(TransitionCrowd, MoreThanFiveGivesNoAnswer) {
    TRANSITION_LANE_ENTRY out[5];
    for (TRANSITION_LANE_ENTRY& entry : out) entry = {nullptr, -7.0f};
    Transition_AssignLanes(out, AI_GetTeam(0), nullptr);
    for (const TRANSITION_LANE_ENTRY& entry : out) {
        EXPECT_EQ(entry.player, nullptr);
        EXPECT_EQ(entry.floor_x, -7.0f);
    }
}

}  // namespace
