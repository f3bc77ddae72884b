#include "basketball/ai/defense_guard.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_test_behaviours.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

// Stands for the help-commit behaviour built elsewhere: only its name counts.
using GUARD_TEST_HELPCOMMIT = BHV_NAMED_TEST_BEHAVIOUR<KZStringCrcConst("BHV_HELPCOMMIT")>;

class GuardMover : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), 0);
        GameType_StartNormalGame();
        GameType_SetGameState(10);
        AI_SetOffenseDirection(1);
        AI_CreateTeams();
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        defender_ = new AI_PLAYER(nullptr);
        man_ = new AI_PLAYER(nullptr);
        defender_->SetTeam(AI_GetTeam(1));
        man_->SetTeam(AI_GetTeam(0));
        defender_->position = {0, 0, 0, 1};
        man_->position = {0, 0, 600, 1};
        AI_ResetDefenderSlots();
        Route_ResetQueries();
    }
    void TearDown() override {
        delete defender_;
        delete man_;
        AI_DestroyTeams();
        GameType_DestroyCurrent();
        GameFlow_SetRestartEndTime(-1.0e9f);
        AI_ResetDefenderSlots();
    }
    CON_COMMAND& Command() { return defender_->controller->input; }

    AI_PLAYER* defender_ = nullptr;
    AI_PLAYER* man_ = nullptr;
    float distance_ = 3.4e38f;
};

TEST_F(GuardMover, ASpotOutsideTheCourtIsPulledInsideBothLines) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    AI_GUARD_POSITION guard;
    guard.spot = {court->HalfWidth + 200.0f, 0, -court->HalfLength - 50.0f, 1};
    AI_MoveToGuardPosition(defender_, nullptr, &guard, &distance_, 0);
    EXPECT_FLOAT_EQ(guard.spot.x, court->HalfWidth - 30.48f);
    EXPECT_FLOAT_EQ(guard.spot.z, -(court->HalfLength - 30.48f));
    const AI_DEFENDER_SLOT* slot = AI_GetDefenderSlot(defender_);
    ASSERT_NE(slot, nullptr);
    EXPECT_FLOAT_EQ(slot->last_spot.x, guard.spot.x);
}

TEST_F(GuardMover, WithinTheArriveRadiusTheDefenderStopsAndKeepsHisHeading) {
    AI_GUARD_POSITION guard;
    guard.spot = {20, 0, 0, 1};
    Command().stickSpeed = 0.7f;
    Command().stickDirection = 0x1234;
    AI_MoveToGuardPosition(defender_, nullptr, &guard, &distance_, 0);
    EXPECT_EQ(Command().stickSpeed, 0.0f);
    EXPECT_EQ(Command().stickDirection, 0x1234u);
    EXPECT_FLOAT_EQ(distance_, 20.0f);
}

TEST_F(GuardMover, FarSpotsAreRunAtAndNearOnesApproachedSlower) {
    struct CASE {
        float z;
        float minimum, maximum;
    };
    for (const CASE& c : {CASE{1000.0f, 1.0f, 1.0f}, CASE{100.0f, 0.4f, 0.625f}}) {
        AI_GUARD_POSITION guard;
        guard.spot = {0, 0, c.z, 1};
        Command().stickSpeed = 0.5f;
        AI_MoveToGuardPosition(defender_, nullptr, &guard, &distance_, 0);
        EXPECT_GE(Command().stickSpeed, c.minimum) << c.z;
        EXPECT_LE(Command().stickSpeed, c.maximum) << c.z;
    }
}

TEST_F(GuardMover, SoonAfterPlayResumesThereIsNoMirroringAndNoHurry) {
    // A man running across, whom a settled defender would shadow.
    man_->controller->input.stickSpeed = 1.0f;
    static_cast<AI_ACTOR*>(man_)->velocity = {450, 0, 0, 0};
    AI_GUARD_POSITION guard;
    guard.spot = {0, 0, 1000, 1};
    guard.man = man_;
    GameFlow_SetRestartEndTime(Bhv_GetGameTime() - 1.0f);
    AI_MoveToGuardPosition(defender_, man_, &guard, &distance_, 0);
    EXPECT_LE(Command().stickSpeed, 0.635f);
    const uint32_t straight = Actor_GetHeadingTo(defender_, guard.spot) & 0xFFFFu;
    EXPECT_EQ(Command().stickDirection, straight);
    // Once play has settled the defender's heading leans toward the man's run.
    GameFlow_SetRestartEndTime(-1.0e9f);
    man_->position = {0, 0, 150, 1};
    guard.spot = {0, 0, 50, 1};
    AI_MoveToGuardPosition(defender_, man_, &guard, &distance_, 0);
    EXPECT_NE(Command().stickDirection, Actor_GetHeadingTo(defender_, guard.spot) & 0xFFFFu);
}

TEST_F(GuardMover, AHelpCommitRunsStraightWithoutPathPlanning) {
    Bhv_PushActorBehaviour(defender_, new GUARD_TEST_HELPCOMMIT);
    AI_SteerDefender(defender_, {0, 0, 800, 1}, 1.0f, 30.0f, man_);
    EXPECT_EQ(Route_GetQueryCount(), 0);
    Bhv_PopBehavioursTo(defender_, 0);
    AI_SteerDefender(defender_, {0, 0, 800, 1}, 1.0f, 30.0f, man_);
    EXPECT_EQ(Route_GetQueryCount(), 1);
}

TEST_F(GuardMover, BandsAreChosenInTheirOrder) {
    EXPECT_FLOAT_EQ(AI_GetGuardBand(AI_GUARD_MAN_TO_MAN | AI_GUARD_HURRIED, 0).arrive, 22.86f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(0, 1).arrive, 22.86f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(AI_GUARD_HURRIED | AI_GUARD_LOOSE, 0).full_speed, 182.88f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(AI_GUARD_MAN_TO_MAN | AI_GUARD_LOOSE, 0).arrive, 28.956f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(AI_GUARD_LOOSE | AI_GUARD_FAR_SAG, 0).slow, 213.36f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(AI_GUARD_FAR_SAG, 0).sprint_margin, 457.2f);
    EXPECT_FLOAT_EQ(AI_GetGuardBand(0, 0).run, 121.92f);
}

TEST_F(GuardMover, UrgencyGrowsWithAnOpenLaneAndDepth) {
    // Nobody else in the lane: fully open.
    EXPECT_FLOAT_EQ(AI_GetDriveLaneOpenness(man_), 1.0f);
    const float urgency = AI_GetGuardUrgency(defender_, man_, 1);
    EXPECT_GE(urgency, 1.0f);
    EXPECT_LE(urgency, 2.5f);
    // The defender standing in the man's path closes the lane.
    defender_->position = man_->position;
    defender_->position.z += 100.0f;
    EXPECT_LT(AI_GetDriveLaneOpenness(man_), 1.0f);
}

}  // namespace
