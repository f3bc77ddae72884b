#include "basketball/ai/bhv_referee_position.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_referee.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

constexpr float kW = 762.0f;
constexpr float kL = 1432.56f;

class RefereePosition : public ::testing::Test {
protected:
    void SetUp() override {
        OfficialsTest_MakeThree(scene_.world, officials_);
        AI_SetGameBall(scene_.ball);
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetOffenseDirection(1);
        // The players stand far from every corner unless a test moves them.
        for (AI_PLAYER* player : scene_.players) player->position = Vec(0, 0, 0, 1);
    }
    void TearDown() override {
        GameType_DestroyCurrent();
        AI_SetOffenseDirection(1);
        AI_SetGameBall(nullptr);
        for (AI_OFFICIAL* official : officials_) delete official;
    }
    void PutBall(float x, float z) {
        scene_.ball->holder = nullptr;
        scene_.ball->body.position = Vec(x, 100, z, 1);
    }
    AI_OFFICIAL* Official(int32_t number) { return officials_[number - 1]; }

    AI_TEST_SCENE scene_{2};
    AI_OFFICIAL* officials_[3] = {};
};

TEST_F(RefereePosition, TheSignsFollowTheOfficialNumber) {
    const int32_t expected[5][2] = {{0, 0}, {-1, 0}, {1, -1}, {1, 1}, {0, 0}};
    for (int32_t number = 0; number <= 4; ++number) {
        EXPECT_EQ(Referee_GetSideSign(number), expected[number][0]) << number;
        EXPECT_EQ(Referee_GetEndSign(number), expected[number][1]) << number;
    }
}

// Official 1 works the -x sideline in either attack direction: his spot
// follows the ball along z, but stays at least 182.88 into the front court
// and within the free-throw lines (609.6 when placed at once).
TEST_F(RefereePosition, OfficialOneNeverLeadsAndStaysInTheFrontCourtRange) {
    struct Case {
        int32_t direction;
        float ball_z;
        int32_t initial;
        float expected_z;
    };
    const Case cases[] = {
        {1, 0.0f, 0, 182.88f},     {1, -900.0f, 0, 182.88f},    {1, 500.0f, 0, 500.0f},
        {1, 1300.0f, 0, 853.44f},  {1, 1300.0f, 1, 609.6f},     {-1, 0.0f, 0, -182.88f},
        {-1, 700.0f, 0, -182.88f}, {-1, -1300.0f, 0, -853.44f}, {-1, -1300.0f, 1, -609.6f},
    };
    for (const Case& c : cases) {
        AI_SetOffenseDirection(c.direction);
        PutBall(0.0f, c.ball_z);
        EXPECT_FALSE(Referee_IsLead(Official(1)));
        const KZVECTOR4 spot = Referee_GetBaseSpot(Official(1), c.initial);
        EXPECT_FLOAT_EQ(spot.x, -(kW + 30.48f)) << c.direction << " " << c.ball_z;
        EXPECT_NEAR(spot.z, c.expected_z, 0.01f) << c.direction << " " << c.ball_z << " " << c.initial;
    }
}

// A change of possession flips the attack direction: officials 2 and 3
// trade the lead in the same frame.
TEST_F(RefereePosition, APossessionChangeSwapsTheLeadOfOfficialsTwoAndThree) {
    for (int32_t number = 1; number <= 3; ++number) Bhv_PushRefereeObserveGame(Official(number), 1);
    PutBall(600.0f, 300.0f);
    auto spot_of = [&](int32_t number) {
        BHV_REFEREEOBSERVEGAME* observe = Bhv_GetTopAs<BHV_REFEREEOBSERVEGAME>(Official(number));
        observe->Update(Official(number));
        return observe->watch_point;
    };
    EXPECT_TRUE(Referee_IsLead(Official(3)));
    EXPECT_FLOAT_EQ(spot_of(3).z, kL + 91.44f);
    EXPECT_FLOAT_EQ(spot_of(2).x, kW + 30.48f);
    AI_SetOffenseDirection(-1);
    EXPECT_TRUE(Referee_IsLead(Official(2)));
    EXPECT_FALSE(Referee_IsLead(Official(3)));
    EXPECT_FLOAT_EQ(spot_of(2).z, -(kL + 91.44f));
    EXPECT_FLOAT_EQ(spot_of(3).x, kW + 30.48f);
    EXPECT_FLOAT_EQ(spot_of(1).x, -(kW + 30.48f));
}

// The former lead, standing under his basket, first heads along his end
// line for the corner outside his own end before going up the sideline.
TEST_F(RefereePosition, TheFormerLeadWalksAlongHisEndLineFirst) {
    AI_OFFICIAL* official = Official(3);
    official->position = Vec(0.0f, 0.0f, kL + 91.44f, 1.0f);
    AI_SetOffenseDirection(-1);
    PutBall(0.0f, -300.0f);
    BHV_REFEREEOBSERVEGAME observe;
    observe.watch_point = Referee_GetBaseSpot(official, 0);
    const KZVECTOR4 target = observe.AdjustTarget(official);
    // Along the end line (z kept) toward his sideline; the settled official's
    // dead zone lets x move at most 60.96 short of the sideline spot.
    EXPECT_FLOAT_EQ(target.z, kL + 91.44f);
    EXPECT_FLOAT_EQ(target.x, kW + 30.48f - 60.96f);
    EXPECT_EQ(observe.flag_word, 0);
}

// A lead short of the end line runs outside his sideline; in the corner he
// steps in along the end line as far as the nearest player leaves room.
TEST_F(RefereePosition, TheLeadStepsInAlongTheEndLineByTheRoomAtTheCorner) {
    AI_OFFICIAL* official = Official(3);
    PutBall(0.0f, 600.0f);
    BHV_REFEREEOBSERVEGAME observe;
    observe.watch_point = Vec(600.0f, 0.0f, kL + 91.44f, 1.0f);
    official->position = Vec(300.0f, 0.0f, 900.0f, 1.0f);
    EXPECT_FLOAT_EQ(observe.AdjustTarget(official).x, kW + 30.48f);
    official->position = Vec(kW - 100.0f, 0.0f, kL - 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(observe.AdjustTarget(official).x, kW - 243.84f);
    EXPECT_EQ(observe.flag_word, 1);
    // A player 250 cm from the corner: the official steps in 250 - 91.44.
    scene_.players[0]->position = Vec(kW - 250.0f, 0.0f, kL, 1.0f);
    EXPECT_NEAR(observe.AdjustTarget(official).x, kW - (250.0f - 91.44f), 0.01f);
}

// Free throws: the +x sideline spot moves 121.92 inside the court when a
// bench player stands within 182.88 of it.
TEST_F(RefereePosition, ABenchPlayerNearTheFreeThrowSpotMovesTheOfficialInside) {
    GameType_SetGameState(14);
    EXPECT_FLOAT_EQ(Referee_GetBaseSpot(Official(2), 0).x, kW + 30.48f);
    EXPECT_FLOAT_EQ(Referee_GetBaseSpot(Official(2), 0).z, 670.56f);
    EXPECT_FLOAT_EQ(Referee_GetBaseSpot(Official(1), 0).z, 304.8f);
    EXPECT_FLOAT_EQ(Referee_GetBaseSpot(Official(3), 0).x, 0.0f);
    AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
    AI_PLAYER bench(scene_.world);
    bench.position = Vec(kW + 100.0f, 0.0f, 700.0f, 1.0f);
    EXPECT_FLOAT_EQ(Referee_GetBaseSpot(Official(2), 0).x, kW - 121.92f);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
}

// A person standing at the sideline on the official's path is stepped
// around at 91.44; one behind him is ignored.
TEST_F(RefereePosition, TheSidelineMoveStepsAroundACoachAhead) {
    AI_SetNewPlayerKind(AI_KIND_BENCH_PLAYER);
    AI_PLAYER bench(scene_.world);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_OFFICIAL* official = Official(2);
    official->position = Vec(kW + 30.48f, 0.0f, 0.0f, 1.0f);
    bench.position = Vec(kW + 30.48f, 0.0f, 150.0f, 1.0f);
    KZVECTOR4 target = Vec(kW + 30.48f, 0.0f, 800.0f, 1.0f);
    int32_t hold = 0;
    EXPECT_FALSE(Referee_MoveAvoidingSideline(official, &target, 1.0f, &hold));
    EXPECT_EQ(hold, 1);
    // The detour lies 91.44 off the person, to the court side (-x).
    EXPECT_NEAR(target.x, kW + 30.48f - 91.44f, 0.01f);
    EXPECT_NEAR(target.z, 150.0f, 0.01f);
    // Behind him: nothing changes.
    bench.position = Vec(kW + 30.48f, 0.0f, -150.0f, 1.0f);
    target = Vec(kW + 30.48f, 0.0f, 800.0f, 1.0f);
    EXPECT_FALSE(Referee_MoveAvoidingSideline(official, &target, 1.0f, &hold));
    EXPECT_EQ(hold, 0);
    EXPECT_FLOAT_EQ(target.z, 800.0f);
}

// With substitutions pending for the team whose bench half the official
// is in, he keeps to the line instead of stepping outside it.
TEST_F(RefereePosition, PendingSubstitutionsKeepTheOfficialOnTheLine) {
    AI_GetTeam(0)->sideline_point = Vec(kW + 200.0f, 0.0f, 400.0f, 1.0f);
    AI_OFFICIAL* official = Official(2);
    official->position = Vec(kW + 30.48f, 0.0f, 300.0f, 1.0f);
    PutBall(0.0f, -200.0f);
    BHV_REFEREEOBSERVEGAME observe;
    observe.watch_point = Vec(kW + 30.48f, 0.0f, 182.88f, 1.0f);
    EXPECT_FLOAT_EQ(observe.AdjustTarget(official).x, kW + 30.48f);
    Team_SetLineupChangePending(0, 1);
    EXPECT_FLOAT_EQ(observe.AdjustTarget(official).x, kW);
    Team_SetLineupChangePending(0, 0);
}

}  // namespace
