#include "basketball/ai/inbound_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/gametypes/gametype.h"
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

}  // namespace
