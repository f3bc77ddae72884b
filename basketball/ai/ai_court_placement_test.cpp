#include "basketball/ai/ai_court_placement.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr float kPlaceW = 762.0f;
constexpr float kPlaceL = 1432.56f;

// The facing into the court and the administering official's spot, from
// spots beyond either end line and either sideline, and on the edges.
TEST(CourtPlacementSpots, TheInboundFacingAndOfficialSpotFollowTheLineCrossed) {
    AI_TEST_SCENE scene(0);
    struct Case {
        KZVECTOR4 spot;
        int32_t facing;
        float official_x;
        float official_z;
    };
    const Case cases[] = {
        {{100.0f, 0, kPlaceL + 50.0f, 1}, 0x8000, 100.0f - 365.76f, kPlaceL + 50.0f},
        {{-100.0f, 0, -(kPlaceL + 50.0f), 1}, 0, -100.0f + 365.76f, -(kPlaceL + 50.0f)},
        {{kPlaceW + 10.0f, 0, 300.0f, 1}, 0xC000, kPlaceW + 10.0f, 300.0f - 365.76f},
        {{-(kPlaceW + 10.0f), 0, -300.0f, 1}, 0x4000, -(kPlaceW + 10.0f), -300.0f + 365.76f},
        // |z| exactly L is a sideline spot: the facing runs along x.
        {{kPlaceW + 10.0f, 0, kPlaceL, 1}, 0xC000, kPlaceW + 10.0f, kPlaceL - 365.76f},
        // |x| exactly W: the official stands 365.76 along x toward the axis.
        {{kPlaceW, 0, 300.0f, 1}, 0xC000, kPlaceW - 365.76f, 300.0f},
        {{-kPlaceW, 0, 300.0f, 1}, 0x4000, -kPlaceW + 365.76f, 300.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AI_GetInboundFacing(c.spot), c.facing) << c.spot.x << " " << c.spot.z;
        const KZVECTOR4 official = AI_GetInboundOfficialSpot(c.spot);
        EXPECT_NEAR(official.x, c.official_x, 0.01f) << c.spot.x << " " << c.spot.z;
        EXPECT_NEAR(official.z, c.official_z, 0.01f) << c.spot.x << " " << c.spot.z;
    }
}

TEST(CourtPlacementSpots, SetUpModeEightPutsBothTeamsOnTheSameSixSpots) {
    const AI_SETUP_ROW& row = AI_GetSetupRow(8);
    ASSERT_EQ(row.home_count, 6);
    ASSERT_EQ(row.away_count, 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(row.home_spots[i].x, 792.48f);
        EXPECT_FLOAT_EQ(row.away_spots[i].x, row.home_spots[i].x);
        EXPECT_FLOAT_EQ(row.away_spots[i].z, row.home_spots[i].z);
    }
    EXPECT_FLOAT_EQ(row.home_spots[5].z, 1371.6f);
    EXPECT_EQ(row.assistant_coaches, 0);
    // Every row places three officials; only mode 13 mirrors the first.
    for (int32_t mode = 0; mode < AI_SETUP_MODE_COUNT; ++mode) {
        EXPECT_EQ(AI_GetSetupRow(mode).official_count, 3) << mode;
        EXPECT_FLOAT_EQ(AI_GetSetupRow(mode).official_spots[0].x, mode == 13 ? 459.8f : -459.8f) << mode;
        EXPECT_EQ(AI_GetSetupRow(mode).official_spots[2].give_ball, 1) << mode;
    }
    EXPECT_EQ(&AI_GetSetupRow(99), &AI_GetSetupRow(0));
}

class CourtPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        OfficialsTest_MakeThree(scene_.world, officials_);
        AI_SetGameBall(scene_.ball);
        GameType_StartNormalGame();
        AI_SetOffenseDirection(1);
        Inbound_ClearRecord();
        JumpBall_SetJumpers(nullptr, nullptr);
        JumpBall_ResetTossCount();
        SequenceServices_Reset();
        GameFlow_GetState()->offense = AI_GetTeam(0);
        GameFlow_GetState()->defense = AI_GetTeam(1);
    }
    void TearDown() override {
        GameFlow_GetState()->offense = nullptr;
        GameFlow_GetState()->defense = nullptr;
        if (scene_.ball->holder) scene_.ball->DetachPropFromActor();
        Inbound_ClearRecord();
        JumpBall_SetJumpers(nullptr, nullptr);
        SequenceServices_Reset();
        GameType_DestroyCurrent();
        AI_SetGameBall(nullptr);
        for (AI_OFFICIAL*& official : officials_) {
            delete official;
            official = nullptr;
        }
    }
    AI_PLAYER* Player(int32_t i) { return scene_.players[static_cast<size_t>(i)]; }

    AI_TEST_SCENE scene_{10};
    AI_OFFICIAL* officials_[3] = {};
};

TEST_F(CourtPlacement, SetUpModeEightPlacesBothTeamsOnTheSharedSpots) {
    GameSetup_SetMode(8, false);
    AI_PlaceActorsForSetup();
    for (int32_t side = 0; side < 2; ++side) {
        float z = 609.6f;
        for (AI_PLAYER* player = AI_GetTeam(side)->player_lists[0]; player; player = player->next_teammate) {
            EXPECT_FLOAT_EQ(player->position.x, 792.48f);
            EXPECT_NEAR(player->position.z, z, 0.01f);
            EXPECT_EQ(player->direction & 0xffff, 0x4000);
            EXPECT_EQ(player->controller->controlMode, 1);
            z += 152.4f;
        }
    }
    // Officials take the spots in list order; the third spot carries the ball.
    AI_QBL_ACTOR* first = AI_GetOfficialGroups()[0].next->actor;
    AI_QBL_ACTOR* third = AI_NextInGroup(AI_NextInGroup(first));
    EXPECT_FLOAT_EQ(first->position.x, -459.8f);
    EXPECT_FLOAT_EQ(third->position.z, -933.6f);
    EXPECT_EQ(scene_.ball->holder, third);
}

// With an administering official the ball goes to him on his spot facing
// into the court; without one in live play nobody gets it; in an inbound
// the inbounder does.
TEST_F(CourtPlacement, TheInboundBallGoesToTheAdministeringOfficialOrTheInbounder) {
    GameType_SetGameState(8);
    GameFlow_GetState()->restart_spot = Vec(kPlaceW, 0.0f, 300.0f, 1.0f);
    INBOUND_RECORD* record = Inbound_GetRecord();
    record->valid = 1;
    record->participants[0] = Player(0);
    record->spots[0] = Vec(kPlaceW + 30.0f, 0.0f, 300.0f, 1.0f);
    GameFlow_SetAdministeringOfficial(officials_[1], false);
    AI_PlaceForInboundRestart(0);
    EXPECT_EQ(scene_.ball->holder, officials_[1]);
    EXPECT_NEAR(officials_[1]->position.x, kPlaceW - 365.76f, 0.01f);
    EXPECT_EQ(officials_[1]->direction & 0xffff, 0xC000);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(officials_[1], Bhv_IsOfficiateInbound));
    EXPECT_TRUE(Bhv_FindActorBehaviour(officials_[0], Bhv_IsRefereeObserveGame));
    EXPECT_EQ(Officials_GetMode(), 2);
    EXPECT_FLOAT_EQ(Player(0)->position.x, kPlaceW + 30.0f) << "the inbounder is warped onto his spot";

    GameFlow_SetAdministeringOfficial(nullptr, false);
    GameType_SetGameState(10);
    AI_PlaceForInboundRestart(0);
    EXPECT_EQ(scene_.ball->holder, nullptr);
    EXPECT_EQ(scene_.ball->state, 8);
    GameType_SetGameState(8);
    AI_PlaceForInboundRestart(0);
    EXPECT_EQ(scene_.ball->holder, Player(0));
}

// Five against four: each team's tallest jumps, not its centre.
TEST_F(CourtPlacement, WithFiveAgainstFourTheTallestJump) {
    for (int32_t i = 0; i < 10; ++i) {
        Player(i)->position_slot = i / 2 + 1;
        Player(i)->body_scales[5] = 1.0f;
    }
    Player(2)->body_scales[5] = 1.2f;  // home, slot 2
    Player(5)->body_scales[5] = 1.1f;  // away, slot 3
    AI_QBL_ACTOR* home = nullptr;
    AI_QBL_ACTOR* away = nullptr;
    JumpBall_ChooseJumpers(&home, &away);
    EXPECT_EQ(home, Player(8)) << "five on each team: the position-5 players";
    EXPECT_EQ(away, Player(9));
    Player(9)->SetTeam(nullptr);
    JumpBall_ChooseJumpers(&home, &away);
    EXPECT_EQ(home, Player(2));
    EXPECT_EQ(away, Player(5));
    Player(9)->SetTeam(AI_GetTeam(1));
}

TEST_F(CourtPlacement, AJumpBallWithoutItsOfficialBecomesAnInbound) {
    GameType_SetGameState(7);
    delete officials_[0];
    officials_[0] = nullptr;
    AiTrace_Clear();
    GameFlow_UpdateJumpBall();
    EXPECT_EQ(GameType_GetGameState(), 8);
    EXPECT_EQ(OfficialsTest_CountTrace("GameFlow_ReplaceJumpBallWithInbound"), 1);
}

// A ball at rest sets the toss up: official 1 holds it and tosses, the
// jumpers tip and the others watch; a second set-up counts as a re-toss.
TEST_F(CourtPlacement, ABallAtRestSetsTheTossUp) {
    GameType_SetGameState(7);
    for (int32_t i = 0; i < 10; ++i) Player(i)->position_slot = i / 2 + 1;
    scene_.ball->state = 0;
    GameFlow_UpdateJumpBall();
    EXPECT_EQ(JumpBall_GetTossCount(), 1);
    EXPECT_EQ(scene_.ball->holder, officials_[0]);
    EXPECT_TRUE(Ref_HasTossJumpBall(officials_[0]));
    EXPECT_EQ(Officials_GetMode(), 3);
    EXPECT_TRUE(Bhv_HasTipBall(Player(8)));
    EXPECT_TRUE(Bhv_HasTipBall(Player(9)));
    EXPECT_TRUE(Bhv_FindActorBehaviour(Player(0), Bhv_IsWatchTipBall));
    EXPECT_NE(Player(0)->controller->aiOverride & 0x1u, 0u);
    // Held by the official: no new set-up.
    GameFlow_UpdateJumpBall();
    EXPECT_EQ(JumpBall_GetTossCount(), 1);
    JumpBall_RequestRetoss();
    GameFlow_UpdateJumpBall();
    EXPECT_EQ(JumpBall_GetTossCount(), 2);
}

// The user's player shoots with his tallest team-mate under the basket
// as retriever; the others watch; the ball comes to the shooter.
TEST_F(CourtPlacement, FreeThrowPracticePairsTheUsersPlayerWithHisTallestTeamMate) {
    for (int32_t i = 0; i < 10; ++i) Player(i)->body_scales[5] = 1.0f;
    Player(4)->controller->slot = 0;
    Player(6)->body_scales[5] = 1.3f;
    Player(7)->body_scales[5] = 1.5f;  // taller, but on the other team
    Practice_BeginFreeThrowPractice(0);
    EXPECT_EQ(GameType_GetGameState(), 14);
    EXPECT_TRUE(Bhv_FindActorBehaviour(Player(4), Bhv_IsFTShooter));
    EXPECT_TRUE(Bhv_FindActorBehaviour(Player(6), Bhv_IsFTPracticeGopher));
    EXPECT_TRUE(Bhv_FindActorBehaviour(Player(1), Bhv_IsFTWatchBehind));
    EXPECT_EQ(FreeThrowTrip_Get()->shooter, Player(4));
    EXPECT_EQ(FreeThrowTrip_Get()->kind, 1);
    EXPECT_EQ(FreeThrowTrip_GetRemaining(), 2);
    EXPECT_EQ(GameFlow_GetState()->offense, AI_GetTeam(0));
    EXPECT_EQ(scene_.ball->holder, Player(4));
    EXPECT_NE(Player(0)->controller->aiOverride & 0x8u, 0u);
    FreeThrowTrip_Begin(nullptr, 0);
}

TEST_F(CourtPlacement, WithoutAUserThePracticeShooterIsTheFirstCourtPlayer) {
    for (int32_t i = 0; i < 10; ++i) Player(i)->controller->slot = -1;
    Player(3)->controller->slot = 2;
    AI_QBL_ACTOR* first_user = nullptr;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (!first_user && actor->kind == AI_KIND_COURT_PLAYER && actor->controller->slot >= 0) first_user = actor;
    Practice_ChooseFreeThrowPair(0);
    EXPECT_EQ(FreeThrowTrip_Get()->shooter, first_user);
    FreeThrowTrip_Begin(nullptr, 0);
}

TEST_F(CourtPlacement, TheCourtResetPopsThePlayersAndSendsTheOfficialsToObserve) {
    Bhv_PushActorBehaviour(Player(0), AI_New<BHV_WATCHTIPBALL>());
    AI_ResetCourtActors();
    EXPECT_FALSE(Bhv_FindActorBehaviour(Player(0), Bhv_IsWatchTipBall));
    for (AI_OFFICIAL* official : officials_) EXPECT_TRUE(Bhv_IsActorTopBehaviour(official, Bhv_IsRefereeObserveGame));
    EXPECT_EQ(Officials_GetMode(), 2);
}

// Practice: the users line up in rows of five from the centre, facing the
// attacked basket.
TEST_F(CourtPlacement, PracticeUsersLineUpInRowsOfFive) {
    GameSetup_SetMode(4, false);
    for (int32_t i = 0; i < 10; ++i) Player(i)->controller->slot = -1;
    AI_QBL_ACTOR* users[6] = {};
    int32_t count = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor && count < 6; actor = AI_NextInList(actor)) {
        if (actor->kind != AI_KIND_COURT_PLAYER) continue;
        actor->controller->slot = count;
        users[count++] = actor;
    }
    ASSERT_EQ(count, 6);
    AI_PlaceActorsForSetup();
    const float expected[6][2] = {{0, 0}, {-274.32f, 0}, {274.32f, 0}, {-548.64f, 0}, {548.64f, 0}, {0, 274.32f}};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(users[i]->position.x, expected[i][0], 0.01f) << i;
        EXPECT_NEAR(users[i]->position.z, expected[i][1], 0.01f) << i;
    }
    EXPECT_EQ(users[0]->direction & 0xffff, 0) << "facing the basket at +z";
}

// From beyond the end line behind the offence with nobody back on defence,
// the second receiver goes just past mid-court, and the receivers trade
// spots when the first stands on the other side from the inbound.
TEST_F(CourtPlacement, ABackcourtBaselineInboundSendsTheSecondReceiverPastMidCourt) {
    GameType_SetGameState(8);
    const KZVECTOR4 spot{200.0f, 0.0f, -(kPlaceL + 30.0f), 1.0f};
    GameFlow_GetState()->restart_spot = spot;
    for (AI_PLAYER* player = AI_GetTeam(1)->player_lists[0]; player; player = player->next_teammate)
        player->position = Vec(0.0f, 0.0f, 600.0f, 1.0f);
    INBOUND_RECORD* record = Inbound_GetRecord();
    record->valid = 1;
    record->participants[0] = Player(0);
    record->participants[1] = Player(2);
    record->participants[2] = Player(4);
    record->spots[0] = Vec(200.0f, 0.0f, -(kPlaceL + 30.0f), 1.0f);
    record->spots[1] = Vec(-300.0f, 0.0f, -900.0f, 1.0f);
    record->spots[2] = Vec(300.0f, 0.0f, -700.0f, 1.0f);
    AI_PlaceForInboundRestart(0);
    EXPECT_EQ(AI_IsBackcourtDefenderMarked(), 0);
    EXPECT_FLOAT_EQ(record->spots[1].x, 300.0f);
    EXPECT_FLOAT_EQ(Player(2)->position.x, 300.0f);
    EXPECT_FLOAT_EQ(record->spots[2].z, 152.4f);
    EXPECT_FLOAT_EQ(Player(4)->position.z, 152.4f);
    EXPECT_FLOAT_EQ(Player(4)->position.x, -300.0f);
    // After an injury scene (flag 1) nothing is rearranged.
    record->spots[2] = Vec(300.0f, 0.0f, -700.0f, 1.0f);
    AI_PlaceForInboundRestart(1);
    EXPECT_FLOAT_EQ(record->spots[2].z, -700.0f);
}

// The official holding the ball more than 4 s wakes an idle jumper.
TEST_F(CourtPlacement, AnIdleJumperGetsHisTipAgainAfterFourSeconds) {
    GameType_SetGameState(7);
    for (int32_t i = 0; i < 10; ++i) Player(i)->position_slot = i / 2 + 1;
    scene_.ball->state = 0;
    scene_.world->game_clock.time = 10.0;
    GameFlow_UpdateJumpBall();
    ASSERT_EQ(scene_.ball->holder, officials_[0]);
    Bhv_PopBehaviour(Player(8));
    scene_.world->game_clock.time = 10.0 + 4.0;
    GameFlow_UpdateJumpBall();
    EXPECT_FALSE(Bhv_HasTipBall(Player(8)));
    scene_.world->game_clock.time = 10.0 + 4.01;
    GameFlow_UpdateJumpBall();
    EXPECT_TRUE(Bhv_HasTipBall(Player(8)));
}

}  // namespace
