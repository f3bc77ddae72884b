#include "basketball/ai/inbound_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/gameflow/gameflow_state.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class InboundSetup : public ::testing::Test {
protected:
    InboundSetup() : scene_(2) {
        Inbound_ClearRecord();
        INBOUND_RECORD* record = Inbound_GetRecord();
        record->participants[0] = scene_.players[0];
        record->participants[1] = scene_.players[1];
        record->spots[0] = KZVECTOR4{0.0f, 0.0f, CourtGeometry_Get()->HalfLength + 50.0f, 1.0f};
        record->spots[1] = KZVECTOR4{300.0f, 0.0f, 0.0f, 1.0f};
        record->valid = 1;
    }
    ~InboundSetup() override {
        Inbound_ClearRecord();
        TeamAi_SetPhase3ForTests(false);
        GameFlow_SetReadyFlagForTests(true);
        GameType_SetRuleFlag(5, 0);
    }
    AI_PLAYER* player(int32_t i) { return scene_.players[i]; }
    static float FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    AI_TEST_SCENE scene_;
};

TEST(InboundFacing, TheInbounderFacesIntoTheCourt) {
    AI_TEST_SCENE scene(0);
    const float length = CourtGeometry_Get()->HalfLength;
    const float width = CourtGeometry_Get()->HalfWidth;
    EXPECT_EQ(Inbound_GetInbounderFacing(KZVECTOR4{0.0f, 0.0f, length + 30.0f, 1.0f}), 0x8000u);
    EXPECT_EQ(Inbound_GetInbounderFacing(KZVECTOR4{0.0f, 0.0f, -length - 30.0f, 1.0f}), 0u);
    EXPECT_EQ(Inbound_GetInbounderFacing(KZVECTOR4{width + 30.0f, 0.0f, 100.0f, 1.0f}), 0xC000u);
    EXPECT_EQ(Inbound_GetInbounderFacing(KZVECTOR4{-width - 30.0f, 0.0f, 100.0f, 1.0f}), 0x4000u);
}

TEST_F(InboundSetup, KeepNearLeavesANearParticipantAndBringsAFarOneToTwentyFeet) {
    const KZVECTOR4 spot = Inbound_GetRecord()->spots[1];
    player(1)->position = KZVECTOR4{spot.x + 457.2f, 0.0f, spot.z, 1.0f};  // 15 ft away
    Inbound_PlaceParticipant(1, true);
    EXPECT_FLOAT_EQ(player(1)->position.x, spot.x + 457.2f);
    EXPECT_EQ(Mvs_GetActorDirection(player(1)), 0xC000u);  // toward the spot, -x

    player(1)->position = KZVECTOR4{spot.x, 0.0f, spot.z + 914.4f, 1.0f};  // 30 ft away
    Inbound_PlaceParticipant(1, true);
    EXPECT_NEAR(FloorDistance(player(1)->position, spot), 609.6f, 1e-3f);
    EXPECT_NEAR(player(1)->position.x, spot.x, 1e-3f);
    EXPECT_GT(player(1)->position.z, spot.z);
    EXPECT_EQ(Mvs_GetActorDirection(player(1)), 0x8000u);
}

TEST_F(InboundSetup, PlacingOnTheSpotTurnsTheInbounderInAndTheOthersToTheBall) {
    Inbound_PlaceParticipant(0, false);
    EXPECT_NEAR(FloorDistance(player(0)->position, Inbound_GetRecord()->spots[0]), 0.0f, 1e-3f);
    EXPECT_EQ(Mvs_GetActorDirection(player(0)), 0x8000u);
    Inbound_PlaceParticipant(1, false);
    EXPECT_NEAR(FloorDistance(player(1)->position, Inbound_GetRecord()->spots[1]), 0.0f, 1e-3f);
    const KZVECTOR4& from = Inbound_GetRecord()->spots[1];
    const KZVECTOR4& to = Inbound_GetRecord()->spots[0];
    EXPECT_EQ(Mvs_GetActorDirection(player(1)), AI_HeadingOf(to.x - from.x, to.z - from.z) & 0xffffu);
}

TEST_F(InboundSetup, NothingMovesWithoutAValidRecordOrParticipant) {
    const KZVECTOR4 before = player(0)->position;
    Inbound_GetRecord()->valid = 0;
    Inbound_PlaceParticipant(0, false);
    EXPECT_FLOAT_EQ(player(0)->position.z, before.z);
    Inbound_GetRecord()->valid = 1;
    Inbound_PlaceParticipant(3, false);  // absent
    Inbound_PlaceParticipant(7, false);  // no such index
    EXPECT_FLOAT_EQ(player(0)->position.z, before.z);
}

TEST(InboundStick, TheInbounderOnlyPassesAlongTheLine) {
    TeamAi_SetPhase3ForTests(true);
    struct CASE {
        uint32_t direction;
        float speed;
        uint32_t result;
    };
    const CASE cases[] = {
        {0x1000, 0.0f, 0x1000}, {0x3000, 0.8f, 0x4000}, {0xD000, 0.8f, 0xC000}, {0x7000, 0.0f, 0x7000},
    };
    for (const CASE& c : cases) {
        float speed = 0.8f;
        uint32_t direction = c.direction;
        EXPECT_TRUE(Inbound_FilterInbounderStick(&speed, &direction));
        EXPECT_EQ(speed, c.speed) << c.direction;
        EXPECT_EQ(direction, c.result) << c.direction;
    }
    float speed = 0.8f;
    uint32_t direction = 0x3000;
    GameFlow_SetReadyFlagForTests(false);
    Inbound_FilterInbounderStick(&speed, &direction);
    EXPECT_EQ(speed, 0.0f);
    GameFlow_SetReadyFlagForTests(true);
    speed = 0.8f;
    GameType_SetRuleFlag(5, 1);
    Inbound_FilterInbounderStick(&speed, &direction);
    EXPECT_EQ(speed, 0.0f);
    GameType_SetRuleFlag(5, 0);
    TeamAi_SetPhase3ForTests(false);
    speed = 0.8f;
    EXPECT_FALSE(Inbound_FilterInbounderStick(&speed, &direction));
    EXPECT_EQ(speed, 0.8f);
}


// Ten players, home (even) on offense attacking +z; the home players 0 and
// 2 are the inbounder and the receiver of a valid record.
class InboundStaging : public ::testing::Test {
protected:
    InboundStaging() : scene_(10) {
        GameType_StartNormalGame();
        GameType_SetGameState(8);
        GameFlow_GetState()->offense = AI_GetTeam(0);
        GameFlow_GetState()->defense = AI_GetTeam(1);
        Inbound_ClearRecord();
        INBOUND_RECORD* record = Inbound_GetRecord();
        record->participants[0] = scene_.players[0];
        record->participants[1] = scene_.players[2];
        record->valid = 1;
        AiTrace_Clear();
    }
    ~InboundStaging() override {
        Inbound_ClearRecord();
        GameFlow_GetState()->offense = nullptr;
        GameFlow_GetState()->defense = nullptr;
        GameType_SetRuleFlag(5, 0);
        GameType_SetRuleFlag(10, 0);
        TeamAi_SetPhase3ForTests(false);
        GameType_DestroyCurrent();
    }
    AI_PLAYER* player(int32_t i) { return scene_.players[i]; }
    static KZVECTOR4 InboundTarget(AI_PLAYER* p) {
        KZVECTOR4 target{};
        EXPECT_TRUE(Inbound_GetInboundPosition(p, &target));
        return target;
    }

    AI_TEST_SCENE scene_;
};

TEST_F(InboundStaging, TheInbounderThrowsAndWalksAndTheReceiverComesForTheBall) {
    Inbound_AssignBehaviours();
    EXPECT_TRUE(Bhv_HasInbounderThrowPass(player(0)));
    EXPECT_TRUE(Bhv_HasInbounderMoveToPoint(player(0)));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player(2), Bhv_IsReceiveHalfCourtInbound));
    EXPECT_EQ(player(0)->controller->input.stickSpeed, 0.0f);
    EXPECT_NE(player(0)->controller->flags & 0x2u, 0u);
    // The other three of the offense get their inbound places.
    for (int32_t i : {4, 6, 8}) EXPECT_NE(Bhv_GetStack(player(i))->depth, 0) << i;
}

TEST_F(InboundStaging, InLivePlayOnlyTheReceiverIsGivenABehaviour) {
    GameType_SetGameState(10);
    Inbound_AssignBehaviours();
    EXPECT_FALSE(Bhv_HasInbounderThrowPass(player(0)));
    EXPECT_FALSE(Bhv_HasInbounderMoveToPoint(player(0)));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player(2), Bhv_IsReceiveHalfCourtInbound));
}

TEST_F(InboundStaging, OffensePlayersAlternateSidesBetweenTwelveAndEighteenFeet) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        KZRandom_Seed(seed);
        const bool odd = (KZRandom_Next(KZRandom_GetGlobal()) & 1u) != 0;
        KZRandom_Seed(seed);
        Inbound_SpreadPlayers(player(0), player(2));
        const KZVECTOR4 first = InboundTarget(player(4));
        const KZVECTOR4 second = InboundTarget(player(6));
        EXPECT_EQ(first.x < 0.0f, odd) << seed;  // an odd bit sends the first to -x
        EXPECT_EQ(second.x < 0.0f, !odd) << seed;
        for (const KZVECTOR4& t : {first, second}) {
            EXPECT_GE(std::fabs(t.x), 365.76f);
            EXPECT_LT(std::fabs(t.x), 548.64f);
            EXPECT_GE(t.z, CourtGeometry_Get()->FreeThrowLineZ);  // toward the attacked baseline
        }
    }
}

TEST_F(InboundStaging, HalfCourtRulesScatterTheAwayTeamBetweenLaneLineAndBaseline) {
    GameType_SetRuleFlag(10, 1);
    player(3)->flags |= 1u;  // out of play: stays put
    Inbound_SpreadPlayers(player(0), player(2));
    KZVECTOR4 unused{};
    EXPECT_FALSE(Inbound_GetInboundPosition(player(3), &unused));
    EXPECT_FALSE(Inbound_GetInboundPosition(player(4), &unused));  // the home side is not moved
    for (int32_t i : {1, 5, 7, 9}) {
        const KZVECTOR4 t = InboundTarget(player(i));
        EXPECT_GE(std::fabs(t.x), 243.84f) << i;
        EXPECT_LT(std::fabs(t.x), 487.68f) << i;
        EXPECT_GE(t.z, CourtGeometry_Get()->FreeThrowLineZ) << i;
        EXPECT_LE(t.z, CourtGeometry_Get()->HalfLength) << i;
    }
    player(3)->flags &= ~1u;
}

TEST_F(InboundStaging, UserInputKeepsOnlyInboundCommandsAndTheInbounderStick) {
    CON_CONTROLLER* inbounder = player(0)->controller;
    inbounder->input.stickSpeed = 0.8f;
    inbounder->input.stickDirection = 0x3000;
    TeamAi_SetPhase3ForTests(true);
    Inbound_FilterUserInput(player(0));
    EXPECT_EQ(inbounder->input.stickDirection, 0x4000u);
    EXPECT_EQ(inbounder->input.stickSpeed, 0.8f);

    // A defender gets the controller's inbound adjustment, not the filter.
    CON_CONTROLLER* defender = player(1)->controller;
    defender->input.stickSpeed = 0.8f;
    defender->input.stickDirection = 0x1000;
    Inbound_FilterUserInput(player(1));
    EXPECT_EQ(defender->input.stickSpeed, 0.8f);
    EXPECT_EQ(AiTrace_CountNamed("Con_AdjustInboundDefence"), 1);

    // Outside the inbound nothing but the command cut applies.
    GameType_SetGameState(10);
    inbounder->input.stickDirection = 0x1000;
    Inbound_FilterUserInput(player(0));
    EXPECT_EQ(inbounder->input.stickSpeed, 0.8f);
}

TEST_F(InboundStaging, HalfCourtRulesStopADefenderWalkingOntoTheCheckPoint) {
    GameType_SetRuleFlag(5, 1);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float base = court->FreeThrowLineZ - 182.88f;
    const float point_z = ((base - 243.84f) + base) * 0.5f;
    player(1)->position = KZVECTOR4{0.0f, 0.0f, point_z - 100.0f, 1.0f};
    CON_CONTROLLER* defender = player(1)->controller;
    defender->input.stickSpeed = 0.8f;
    defender->input.stickDirection = 0x0800;  // nearly straight at the point (+z)
    Inbound_FilterUserInput(player(1));
    EXPECT_EQ(defender->input.stickSpeed, 0.0f);
    defender->input.stickSpeed = 0.8f;
    defender->input.stickDirection = 0x8000;  // away from it
    Inbound_FilterUserInput(player(1));
    EXPECT_EQ(defender->input.stickSpeed, 0.8f);
}

}  // namespace
