#include <gtest/gtest.h>

#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/officials_test_helpers.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

// The formation rows are chosen against the standard court's half length.
class InboundFormation : public ::testing::Test {
protected:
    InboundFormation() { CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD); }
};

TEST_F(InboundFormation, ABaselineInboundUnderTheAttackedBasketMirrorsToTheBallsSide) {
    const float behind = CourtGeometry_Get()->HalfLength + 30.0f;
    struct CASE {
        float ball_x;
        int32_t attack;
        float x, z;
    };
    for (const CASE& c : {CASE{-200.0f, 1, -649.833618f, 1097.28f}, CASE{-200.0f, -1, -649.833618f, -1097.28f},
                          CASE{0.0f, 1, 649.833618f, 1097.28f}}) {
        SCOPED_TRACE(c.ball_x);
        const KZVECTOR4 spot = Inbound_GetFormationSpot(1, c.ball_x, behind * static_cast<float>(c.attack), c.attack);
        EXPECT_FLOAT_EQ(spot.x, c.x);
        EXPECT_FLOAT_EQ(spot.z, c.z);
        EXPECT_FLOAT_EQ(spot.y, 0.0f);
        EXPECT_FLOAT_EQ(spot.w, 1.0f);
    }
}

TEST_F(InboundFormation, TheRowFollowsTheBallsDepthAlongTheAttack) {
    const float half = CourtGeometry_Get()->HalfLength;
    EXPECT_FLOAT_EQ(Inbound_GetFormationSpot(1, 10.0f, 100.0f, 1).z, 599.846436f);   // frontcourt
    EXPECT_FLOAT_EQ(Inbound_GetFormationSpot(1, 10.0f, -100.0f, 1).z, -749.808044f);  // backcourt
    EXPECT_FLOAT_EQ(Inbound_GetFormationSpot(1, 10.0f, -half - 1.0f, 1).z, -990.599976f);
    EXPECT_FLOAT_EQ(Inbound_GetFormationSpot(2, 10.0f, half, 1).z, 1203.045654f);  // on the line: frontcourt
}

class InboundParticipants : public ::testing::Test {
protected:
    InboundParticipants() {
        *Inbound_GetSetupWords() = INBOUND_SETUP_WORDS{};
        Play_ClearState();
    }
    ~InboundParticipants() override {
        *Inbound_GetSetupWords() = INBOUND_SETUP_WORDS{};
        Inbound_ClearRecord();
        Play_ClearState();
    }
    AI_TEAM* home() { return AI_GetTeam(0); }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(InboundParticipants, ASetPlaysReceiverEqualToItsInbounderGivesWayToSlotOneOrTwo) {
    INBOUND_SETUP_WORDS* words = Inbound_GetSetupWords();
    words->mode = 1;
    struct CASE {
        int32_t slot;
        int32_t receiver_slot;
    };
    for (const CASE& c : {CASE{3, 1}, CASE{1, 2}}) {
        SCOPED_TRACE(c.slot);
        words->play_word = PlayRef_WithSlot(PlayRef_WithSlot(0, PLAY_REF_INBOUNDER_SHIFT, c.slot), PLAY_REF_FIRST_SHIFT,
                                            c.slot);
        Inbound_ChooseParticipants(home());
        const INBOUND_RECORD* record = Inbound_GetRecord();
        EXPECT_EQ(record->participants[INBOUND_INBOUNDER], world_.Attacker(c.slot - 1));
        EXPECT_EQ(record->participants[INBOUND_RECEIVER], world_.Attacker(c.receiver_slot - 1));
        // The other three follow in slot order, nobody twice.
        for (int32_t k = 2; k < 5; ++k) {
            ASSERT_NE(record->participants[k], nullptr);
            EXPECT_NE(record->participants[k], record->participants[INBOUND_INBOUNDER]);
            EXPECT_NE(record->participants[k], record->participants[INBOUND_RECEIVER]);
        }
        EXPECT_LT(record->participants[2]->position_slot, record->participants[3]->position_slot);
    }
}

TEST_F(InboundParticipants, AnOrdinaryInboundHandsTheBallToTheDesignatedPlayer) {
    home()->game_record->designated_player = world_.Attacker(2);
    Inbound_ChooseParticipants(home());
    EXPECT_EQ(Inbound_GetRecord()->participants[INBOUND_RECEIVER], world_.Attacker(2));
    EXPECT_NE(Inbound_GetRecord()->participants[INBOUND_INBOUNDER], world_.Attacker(2));
    home()->game_record->designated_player = nullptr;
    Inbound_ChooseParticipants(home());
    EXPECT_EQ(Inbound_GetRecord()->participants[INBOUND_RECEIVER], world_.Attacker(0));
}

TEST_F(InboundParticipants, TheComputedSpotsStartAtTheBall) {
    GameFlow_GetState()->restart_spot = KZVECTOR4{-300.0f, 0.0f, 200.0f, 1.0f};
    Inbound_ChooseParticipants(home());
    KZVECTOR4 spots[5];
    Inbound_ComputeSpots(spots, home());
    EXPECT_FLOAT_EQ(spots[0].x, -300.0f);
    EXPECT_FLOAT_EQ(spots[0].z, 200.0f);
    EXPECT_FLOAT_EQ(spots[1].x, -349.9104f);
    EXPECT_FLOAT_EQ(spots[1].z, 599.846436f);
    GameFlow_GetState()->restart_spot = KZVECTOR4{0, 0, 0, 1};
}

TEST_F(InboundParticipants, TheOfficialOnTheBallsSideAndEndAdministersTheInbound) {
    AI_OFFICIAL* officials[3] = {};
    OfficialsTest_MakeThree(world_.scene.world, officials);
    const float half = CourtGeometry_Get()->HalfLength;
    struct CASE {
        float x, z;
        int32_t number;  // 0: nobody
    };
    // Home attacks +z: on a sideline the side official (1 on -x) or the
    // +x official whose end is not the attacked one (2); on an end line
    // the official of that end.
    for (const CASE& c : {CASE{-800.0f, 300.0f, 1}, CASE{800.0f, 300.0f, 2}, CASE{100.0f, half + 20.0f, 3},
                          CASE{100.0f, -half - 20.0f, 2}, CASE{0.0f, 300.0f, 0}}) {
        SCOPED_TRACE(c.number);
        GameFlow_GetState()->restart_spot = KZVECTOR4{c.x, 0.0f, c.z, 1.0f};
        GameFlow_SetAdministeringOfficial(officials[2], false);
        Inbound_ChooseOfficial(home());
        AI_QBL_ACTOR* chosen = GameFlow_GetAdministeringOfficial();
        EXPECT_EQ(chosen, c.number ? officials[c.number - 1] : nullptr);
    }
    Inbound_GetSetupWords()->skip_official = 1;
    GameFlow_SetAdministeringOfficial(officials[2], false);
    Inbound_ChooseOfficial(home());
    EXPECT_EQ(GameFlow_GetAdministeringOfficial(), officials[2]);  // skipped: left as it was
    EXPECT_NE(Inbound_GetRecord()->participants[INBOUND_RECEIVER], nullptr);  // the participants still are
    GameFlow_SetAdministeringOfficial(nullptr, false);
    GameFlow_GetState()->restart_spot = KZVECTOR4{0, 0, 0, 1};
    for (AI_OFFICIAL* official : officials) delete official;
}

}  // namespace
