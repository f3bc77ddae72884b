#include "basketball/specialevents/specialevent_hooks.h"

#include <gtest/gtest.h>

namespace {

TEST(ShootoutBalls, PlaceRackPointsAndMoneyBalls) {
    struct CASE {
        int ball, place, rack, points;
        bool money;
    } cases[] = {{0, 0, 0, 2, true},   {1, 1, 0, 1, false},  {4, 4, 0, 1, false}, {5, 0, 1, 2, true},
                 {13, 3, 2, 1, false}, {24, 4, 4, 1, false}, {20, 0, 4, 2, true},  {-1, -1, -1, 0, false},
                 {25, -1, -1, 0, false}};
    for (const CASE& c : cases) {
        EXPECT_EQ(ShootoutBall_GetPlace(c.ball), c.place) << c.ball;
        EXPECT_EQ(ShootoutBall_GetRack(c.ball), c.rack) << c.ball;
        EXPECT_EQ(ShootoutBall_GetPoints(c.ball), c.points) << c.ball;
        EXPECT_EQ(ShootoutBall_IsMoneyBall(c.ball), c.money) << c.ball;
    }
}

TEST(SpecialEventServices, AnswerNeutrallyAndLogTheirCalls) {
    SpecialEvents_ClearCallLog();
    SpecialEvent_StartContest();
    SpecialEvent_UpdateAnnouncer(0.0f);  // no step, no update
    SpecialEvent_UpdateAnnouncer(0.1f);
    CareerStretch_StartGame();
    std::vector<std::string> expected = {"SpecialEvent_StartContest", "SpecialEvent_UpdateAnnouncer", "CareerStretch_StartGame"};
    EXPECT_EQ(SpecialEvents_GetCallLog(), expected);

    EXPECT_FALSE(Presentation_IsBusy());
    EXPECT_FALSE(Skip_IsBlocked());
    EXPECT_EQ(Presentation_GetState(), 1);
    EXPECT_EQ(TutorialDrill_GetManager(), nullptr);
    EXPECT_EQ(Tutorial_ApprovePassTarget(nullptr, nullptr), 0);
    EXPECT_EQ(CareerModeStretchStats_GetStretchSeconds(), -1.0f);
    EXPECT_EQ(CareerModeStretchStats_GetStretchCount(), 0);
    EXPECT_TRUE(Street_AreIntroMovesDone());
    EXPECT_FALSE(Street_IsAnyPlayerBusy());
    int first = 7, count = 7;
    EXPECT_EQ(DunkTable_GetCategory(3, &first, &count), 0);
    EXPECT_EQ(count, 0);
    PLAYERDATA* order[5];
    for (PLAYERDATA*& p : order) p = reinterpret_cast<PLAYERDATA*>(&first);
    Team_GetMatchupRosterOrder(order, nullptr, nullptr);
    for (PLAYERDATA* p : order) EXPECT_EQ(p, nullptr);
    for (const TUTORIAL_DRILL_TABLE& drill : TUTORIAL_DRILL_TABLES) EXPECT_EQ(drill.StepCount, 0);
    SpecialEvents_ClearCallLog();
}

}  // namespace
