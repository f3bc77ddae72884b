// Shot contest choice in a world of ten players: team 0 attacks +z, team 1
// defends; everybody stands far from the shot unless a test places him.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/def_contest.h"
#include "basketball/ai/def_gambles.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr int32_t kContestFacingMinusZ = 32768;

// The contests the choice started, in order.
struct CONTEST_TEST_CALL {
    AI_QBL_ACTOR* contester;
    bool already_started;
};
std::vector<CONTEST_TEST_CALL> g_contest_test_calls;
bool g_contest_test_answer = true;

bool ContestTestStarter(AI_QBL_ACTOR* contester, AI_QBL_ACTOR* shooter, int32_t shot_kind, bool kind7, bool started) {
    (void)shooter, (void)shot_kind, (void)kind7;
    g_contest_test_calls.push_back(CONTEST_TEST_CALL{contester, started});
    return g_contest_test_answer;
}

int32_t Defense_GetReactCallCount() { return static_cast<int32_t>(g_contest_test_calls.size()); }
AI_QBL_ACTOR* Defense_GetReactContester(int32_t index) { return g_contest_test_calls.at(index).contester; }
int32_t Defense_GetReactStartedFlag(int32_t index) { return g_contest_test_calls.at(index).already_started ? 1 : 0; }
void Defense_ClearReactCalls() { g_contest_test_calls.clear(); }

class DefContestTest : public ::testing::Test {
protected:
    DefContestTest() {
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 100.0f * static_cast<float>(n), -900);
            world.Place(world.Defender(n), -600.0f + 100.0f * static_cast<float>(n), -1000);
            world.Defender(n)->direction = kContestFacingMinusZ;
        }
        world.Place(Shooter(), 0, BasketZ() - 500);
        AI_GetGameBall()->body.position = KZVECTOR4{0, 200, BasketZ() - 500, 1};
        // 100 cm of reach in the default quarter second to the release.
        PassServices_SetRunSpeeds(640.08f, 400.0f);
        Defense_ClearReactCalls();
        g_contest_test_answer = true;
        Def_SetContestStarterForTesting(ContestTestStarter);
        Def_ClearChargeWatch();
    }
    ~DefContestTest() override {
        PassServices_SetRunSpeeds(640.08f, 640.08f);
        Defense_ClearReactCalls();
        Def_SetContestStarterForTesting(nullptr);
        Def_ClearChargeWatch();
        AiPlayerFacts_Clear();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    AI_PLAYER* Shooter() { return world.Attacker(0); }
    // A defender straight between the shooter and the basket, facing him.
    void PlaceInFront(AI_PLAYER* defender, float distance) {
        world.Place(defender, 0, BasketZ() - 500 + distance);
        defender->direction = kContestFacingMinusZ;
    }
    void SetBlockRating(AI_PLAYER* defender, float rating) {
        AI_PLAYER_FACTS facts = AiPlayerFacts_Make(defender, nullptr, 1);
        facts.Attributes[21] = rating;
        AiPlayerFacts_Set(facts);
    }
    AI_QBL_ACTOR* First() {
        AI_QBL_ACTOR* first = nullptr;
        Def_FindShotContesters(Shooter(), 1, &first, &second_, &release_);
        return first;
    }

    TEAMAI_TEST_SCENE world;
    AI_QBL_ACTOR* second_ = nullptr;
    KZVECTOR4 release_{};
};

TEST_F(DefContestTest, ADefenderTurnedAwayFromTheShooterIsNotRanked) {
    PlaceInFront(world.Defender(1), 150);
    PlaceInFront(world.Defender(2), 170);
    // The heading from him to the shooter is 32768: 23666 away is the limit.
    world.Defender(1)->direction = kContestFacingMinusZ - 23666;
    EXPECT_EQ(First(), world.Defender(1));
    world.Defender(1)->direction = kContestFacingMinusZ - 23667;
    EXPECT_EQ(First(), world.Defender(2));
    EXPECT_EQ(second_, nullptr);
}

TEST_F(DefContestTest, AFarDefenderWhoCannotGetNearTheReleaseInTimeIsSkipped) {
    // 100 cm of reach: from 230 cm he ends 130 cm short of the release
    // point, over the 122.53 limit; from 222 cm he ends 122 cm short.
    PlaceInFront(world.Defender(1), 230);
    EXPECT_EQ(release_.z, 0.0f);
    AI_QBL_ACTOR* first = First();
    EXPECT_NEAR(release_.z, BasketZ() - 500, 1e-3f);
    // Nobody ranked: the defender nearest the ball takes it all the same.
    EXPECT_EQ(first, world.Defender(1));
    EXPECT_EQ(second_, nullptr);
    PlaceInFront(world.Defender(2), 240);
    EXPECT_EQ(First(), world.Defender(1)) << "nearest to the ball, not ranked";
    PlaceInFront(world.Defender(2), 222);
    EXPECT_EQ(First(), world.Defender(2));
    EXPECT_EQ(second_, nullptr);
}

TEST_F(DefContestTest, TheMatchupDefenderCountsSevenTenthsOfHisDistance) {
    world.MatchUp(0);
    world.Place(world.Defender(0), 0, BasketZ() - 500 + 170);  // 170 x 0.7 = 119
    world.Defender(0)->direction = kContestFacingMinusZ;
    world.Place(world.Defender(1), 40, BasketZ() - 500 + 118.5f);  // about 125
    world.Defender(1)->direction = kContestFacingMinusZ;
    SetBlockRating(world.Defender(0), 50);
    SetBlockRating(world.Defender(1), 50);
    EXPECT_EQ(First(), world.Defender(0));
    // The helper a little nearer (113 cm) wins; the matchup defender he
    // displaced is second.
    world.Place(world.Defender(1), 40, BasketZ() - 500 + 105.7f);
    EXPECT_EQ(First(), world.Defender(1));
    EXPECT_EQ(second_, world.Defender(0));
    // A better shot blocker ranked second is swapped to first.
    SetBlockRating(world.Defender(0), 80);
    EXPECT_EQ(First(), world.Defender(0));
    EXPECT_EQ(second_, world.Defender(1));
}

TEST_F(DefContestTest, ADefenderBehindTheShooterCountsUpToTwiceHisDistance) {
    // 100 cm behind (180 degrees off the basket line): 200; 150 cm in front: 150.
    world.Place(world.Defender(1), 0, BasketZ() - 600);
    world.Defender(1)->direction = 0;
    PlaceInFront(world.Defender(2), 150);
    EXPECT_EQ(First(), world.Defender(2));
    PlaceInFront(world.Defender(2), 210);
    EXPECT_EQ(First(), world.Defender(1));
}

TEST_F(DefContestTest, ADefenderAlreadyInABlockStateIsNotRanked) {
    PlaceInFront(world.Defender(1), 100);
    PlaceInFront(world.Defender(2), 150);
    MvsStateTypes_Set(world.Defender(1), 13);
    EXPECT_EQ(First(), world.Defender(2));
    MvsStateTypes_Set(world.Defender(1), 0);
    EXPECT_EQ(First(), world.Defender(1));
}

TEST_F(DefContestTest, ContestArmsTheChargeWatchAndStartsTheBestContester) {
    PlaceInFront(world.Defender(1), 100);
    Def_ContestShot(Shooter(), 1);
    EXPECT_EQ(Def_GetChargeWatchShooter(), Shooter());
    EXPECT_EQ(Def_GetChargeWatchMask(), 0xFFFFFFFFu);
    ASSERT_EQ(Defense_GetReactCallCount(), 1);
    EXPECT_EQ(Defense_GetReactContester(0), world.Defender(1));
    EXPECT_EQ(Defense_GetReactStartedFlag(0), 0);
    // A kind-7 shot tracks no shooter.
    Def_ContestShot(Shooter(), 7);
    EXPECT_EQ(Def_GetChargeWatchShooter(), nullptr);
}

TEST_F(DefContestTest, ASecondContesterGoesWhenTheFirstDidNotStart) {
    // Defender 2, found after defender 1 and nearer, is best; 1 is second
    // and no better a contester.
    PlaceInFront(world.Defender(1), 150);
    PlaceInFront(world.Defender(2), 100);
    Def_ContestShot(Shooter(), 1);
    ASSERT_EQ(Defense_GetReactCallCount(), 1);
    EXPECT_EQ(Defense_GetReactContester(0), world.Defender(2));
    Defense_ClearReactCalls();
    g_contest_test_answer = false;
    Def_ContestShot(Shooter(), 1);
    ASSERT_EQ(Defense_GetReactCallCount(), 2);
    EXPECT_EQ(Defense_GetReactContester(1), world.Defender(1));
    EXPECT_EQ(Defense_GetReactStartedFlag(1), 0);
}

TEST_F(DefContestTest, TheOwnDefenderContestsWhenCloseAndInTheWay) {
    world.MatchUp(0);
    // The best contester is a helper; the matchup defender is 200 cm
    // toward the basket but counted behind the helper.
    PlaceInFront(world.Defender(1), 100);
    PlaceInFront(world.Defender(0), 200);
    Def_ContestShot(Shooter(), 1);
    ASSERT_EQ(Defense_GetReactCallCount(), 2);
    EXPECT_EQ(Defense_GetReactContester(0), world.Defender(1));
    EXPECT_EQ(Defense_GetReactContester(1), world.Defender(0));
    EXPECT_EQ(Defense_GetReactStartedFlag(1), 1);
    // Beyond 243.84 cm he stays home.
    Defense_ClearReactCalls();
    PlaceInFront(world.Defender(0), 250);
    Def_ContestShot(Shooter(), 1);
    EXPECT_EQ(Defense_GetReactCallCount(), 1);
}

TEST_F(DefContestTest, AnotherContestSkipsTheExcludedDefender) {
    // Defender 2, found after defender 1 and nearer, is best; 1 is second.
    PlaceInFront(world.Defender(2), 100);
    PlaceInFront(world.Defender(1), 150);
    AI_QBL_ACTOR* first = First();
    ASSERT_EQ(first, world.Defender(2));
    ASSERT_EQ(second_, world.Defender(1));
    Def_ContestShotExcept(world.Defender(2), Shooter(), 0, 1);
    ASSERT_EQ(Defense_GetReactCallCount(), 1);
    EXPECT_EQ(Defense_GetReactContester(0), world.Defender(1));
    EXPECT_EQ(Defense_GetReactStartedFlag(0), 1);
    // Excluding someone else leaves the best one the contest.
    Defense_ClearReactCalls();
    Def_ContestShotExcept(world.Defender(1), Shooter(), 1, 1);
    ASSERT_EQ(Defense_GetReactCallCount(), 1);
    EXPECT_EQ(Defense_GetReactContester(0), world.Defender(2));
    EXPECT_EQ(Defense_GetReactStartedFlag(0), 0);
    // Not handed to a defender who already runs a block.
    Defense_ClearReactCalls();
    ASSERT_EQ(Bhv_PushActorBehaviour(world.Defender(1), new BHV_BLOCK(world.Defender(1), Shooter(), 0, -1, 0)), 1);
    Def_ContestShotExcept(world.Defender(2), Shooter(), 1, 1);
    EXPECT_EQ(Defense_GetReactCallCount(), 0);
}

}  // namespace
