#include "basketball/ai/play_roles.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/late_game.h"
#include "basketball/ai/teamai_test_scene.h"
#include "qbl/coaching/playdata.h"

namespace {

class PlayRoles : public ::testing::Test {
protected:
    PlayRoles() { Play_ClearState(); }
    ~PlayRoles() override {
        Play_ClearState();
        PlayData_SetPlayList(nullptr, 0);
        Inbound_ClearRecord();
        if (COACH_TEAM_RECORD* record = Coach_GetTeamRecord(home())) record->late_game_offense = nullptr;
    }
    AI_TEAM* home() { return AI_GetTeam(0); }
    // Role k is the home player of slot k + 1, starting on spot (k * 100, 300).
    void SetUpRoles() {
        PLAY_STATE* state = Play_GetState();
        for (int32_t k = 0; k < 5; ++k) {
            state->role_players[k] = world_.Attacker(k);
            state->start_spots[k] = KZVECTOR4{static_cast<float>(k) * 100.0f, 0.0f, 300.0f, 1.0f};
            world_.Place(world_.Attacker(k), static_cast<float>(k) * 100.0f, 300.0f);
        }
        state->spots_valid = 1;
        state->step_role_mask = 0x1F;
    }
    void CallLateGamePlay() {
        called_.kind = 3;
        Coach_GetTeamRecord(home())->late_game_offense = &called_;
    }
    static bool HasMoveOrder(AI_PLAYER* p) {
        return Bhv_IsActorTopBehaviour(p, Bhv_IsClassId<KZStringCrcConst("BHV_MOVETOPOINT")>);
    }

    TEAMAI_TEST_SCENE world_;
    LATEGAME_OFFENSE_STRATEGY called_{};
};

TEST_F(PlayRoles, WithoutAPlayRecordTheRolesAreSlotsOneToFive) {
    AI_PLAYER* roles[5] = {};
    EXPECT_EQ(Play_AssignRoles(home(), roles, 0x12345u, nullptr), 0x12345u);
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(roles[k], world_.Attacker(k));
}

TEST_F(PlayRoles, AnInboundPlayCarriesTheInboundersSlotExceptInLivePlay) {
    PLAY_RECORD play{};
    play.Id = 1;
    play.Info = 4u << PLAY_INFO_KIND_SHIFT;
    PlayData_SetPlayList(&play, 1);
    const uint32_t reference = PlayRef_Make(1, 0);
    Inbound_GetRecord()->participants[0] = world_.Attacker(3);  // slot 4
    GameType_SetGameState(8);
    AI_PLAYER* roles[5] = {};
    uint32_t completed = Play_AssignRoles(home(), roles, reference, nullptr);
    EXPECT_EQ(PlayRef_GetSlot(completed, PLAY_REF_INBOUNDER_SHIFT), 4);
    EXPECT_EQ(roles[0], world_.Attacker(0));
    GameType_SetGameState(10);
    completed = Play_AssignRoles(home(), roles, reference, nullptr);
    EXPECT_EQ(PlayRef_GetSlot(completed, PLAY_REF_INBOUNDER_SHIFT), 0);
}

TEST_F(PlayRoles, APlayWhosePositionsMatterStartsWithTwoPlayersOffButWaitsForThree) {
    SetUpRoles();
    CallLateGamePlay();
    GameType_SetGameState(10);
    bool user_moved = true;
    world_.Place(world_.Attacker(1), 100.0f, 1000.0f);
    world_.Place(world_.Attacker(2), 200.0f, 1000.0f);
    EXPECT_TRUE(Play_ArePlayersSet(home(), &user_moved));
    EXPECT_FALSE(user_moved);
    EXPECT_TRUE(HasMoveOrder(world_.Attacker(1)));  // the far ones are ordered to their spots
    world_.Place(world_.Attacker(3), 300.0f, 1000.0f);
    EXPECT_FALSE(Play_ArePlayersSet(home(), &user_moved));
}

TEST_F(PlayRoles, APlainPossessionWaitsForEveryoneWithinTwelveFeet) {
    SetUpRoles();
    GameType_SetGameState(10);
    bool user_moved = false;
    world_.Place(world_.Attacker(4), 400.0f, 300.0f + 350.0f);  // 11.5 ft off
    EXPECT_TRUE(Play_ArePlayersSet(home(), &user_moved));
    world_.Place(world_.Attacker(4), 400.0f, 300.0f + 380.0f);  // 12.5 ft off
    EXPECT_FALSE(Play_ArePlayersSet(home(), &user_moved));
}

TEST_F(PlayRoles, APlayerThreeFeetFromHisSpotIsNotReorderedOutsideAnInbound) {
    GameType_SetGameState(10);
    const KZVECTOR4 spot{0.0f, 0.0f, 300.0f, 1.0f};
    world_.Place(world_.Attacker(0), 0.0f, 300.0f + 91.44f);
    Play_SendPlayerToSpot(world_.Attacker(0), home(), spot, 0);
    EXPECT_FALSE(HasMoveOrder(world_.Attacker(0)));
    GameType_SetGameState(8);
    Play_SendPlayerToSpot(world_.Attacker(0), home(), spot, 0);
    EXPECT_TRUE(HasMoveOrder(world_.Attacker(0)));
}

TEST_F(PlayRoles, InAnInboundTheWalkIsFastFarAwayAndSlowClose) {
    GameType_SetGameState(8);
    const KZVECTOR4 spot{0.0f, 0.0f, 0.0f, 1.0f};
    world_.Place(world_.Attacker(0), 500.0f, 0.0f);
    EXPECT_EQ(Play_GetMoveSpeedKind(home(), world_.Attacker(0), spot), 3);
    world_.Place(world_.Attacker(0), 400.0f, 0.0f);
    EXPECT_EQ(Play_GetMoveSpeedKind(home(), world_.Attacker(0), spot), 4);
}

TEST_F(PlayRoles, FillingRolesAddsTheMissingSlotsInOrder) {
    AI_PLAYER* roles[5] = {nullptr, world_.Attacker(3), nullptr, nullptr, nullptr};
    Play_FillRoles(roles, home());
    EXPECT_EQ(roles[0], world_.Attacker(0));
    EXPECT_EQ(roles[1], world_.Attacker(3));
    EXPECT_EQ(roles[2], world_.Attacker(1));
    EXPECT_EQ(roles[3], world_.Attacker(2));
    EXPECT_EQ(roles[4], world_.Attacker(4));
}

TEST_F(PlayRoles, WithoutACallEachLaterPlayerWaitsATenthLongerUpToFourTenths) {
    SetUpRoles();
    GameType_SetGameState(8);
    // All five far behind their spots, the first role farthest.
    for (int32_t k = 0; k < 5; ++k) world_.Place(world_.Attacker(k), static_cast<float>(k) * 100.0f, -800.0f - 100.0f * static_cast<float>(4 - k));
    Play_SendPlayersToSpots(home(), false);
    for (int32_t k = 0; k < 5; ++k) {
        AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(world_.Attacker(k)));
        ASSERT_TRUE(Bhv_IsOfClass(top, BHV_WAITTIME::ClassId)) << k;
        EXPECT_NEAR(static_cast<BHV_WAITTIME*>(top.Get())->end_time, 0.1f * static_cast<float>(k), 1e-5f) << k;
    }
}

}  // namespace
