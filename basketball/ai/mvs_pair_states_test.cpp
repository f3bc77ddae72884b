#include "basketball/ai/mvs_pair_states.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_clock.h"

namespace {

TEST(MvsAnimgraphMotion, DirectionClassKeepsItsRangeWithin910) {
    EXPECT_EQ(Mvs_GetDirectionClass(0, 4096 + 900, 256, 0), 256u);
    EXPECT_EQ(Mvs_GetDirectionClass(0, 4096 + 1000, 256, 0), 1u);
    EXPECT_EQ(Mvs_GetDirectionClass(0, -4096 - 900, 256, 0), 256u);
    EXPECT_EQ(Mvs_GetDirectionClass(0, 4096 + 900, 0, 0), 1u) << "no previous class";
    struct CASE {
        int32_t table, difference;
        uint32_t expected;
    } cases[] = {
        {0, 0, 256},      {0, 32767, 64},    {0, -32768, 128}, {0, 15000, 4},
        {1, 10500, 4},    {2, 10500, 4},     {0, 10500, 1},    {2, -20000, 32},
        {0, -20000, 8},   {0, 65536 + 5000, 1},  // wraps as a 16-bit angle
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(Mvs_GetDirectionClass(c.table, c.difference, 0, 0), c.expected) << c.table << " " << c.difference;
    }
    // A mirrored slot swaps the sides.
    EXPECT_EQ(Mvs_GetDirectionClass(0, 6000, 0, 1), 2u);
    EXPECT_EQ(Mvs_GetDirectionClass(0, 6000 + 900, 2, 1), 2u);
    EXPECT_EQ(Mvs_GetDirectionClass(0, 0, 0, 1), 256u);
    EXPECT_EQ(Mvs_GetDirectionClassTable(12, 1), 0);
    EXPECT_EQ(Mvs_GetDirectionClassTable(1, 4), 1);
    EXPECT_EQ(Mvs_GetDirectionClassTable(5, 1), 2);
}

TEST(MvsAnimgraphMotion, StickAsksForASpeedLevel) {
    EXPECT_EQ(Mvs_GetWantedSpeedLevel(0.39f, 1, 0), 1);
    EXPECT_EQ(Mvs_GetWantedSpeedLevel(0.5f, 0, 0), 3);
    EXPECT_EQ(Mvs_GetWantedSpeedLevel(0.625f, 0, 0), 4);
    EXPECT_EQ(Mvs_GetWantedSpeedLevel(0.9f, 1, 0), 6);
    EXPECT_EQ(Mvs_GetWantedSpeedLevel(0.9f, 1, 0x2000), 5);
}

class MvsPostup : public ::testing::Test {
protected:
    MvsPostup() : scene(2) {
        offense = scene.players[0];  // attacks +z
        defense = scene.players[1];
    }
    void PlaceOffenseFromBasket(float distance) {
        const KZVECTOR4 basket = AI_GetTeamBasketPosition(offense);
        offense->position = Vec(basket.x, 0, basket.z - distance, 1);
        defense->position = Vec(basket.x, 0, basket.z - distance + 100.0f, 1);
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* offense;
    AI_PLAYER* defense;
};

TEST_F(MvsPostup, FromTwentyFeetOnlyTheKindsThatIgnoreDistanceGoOn) {
    PlaceOffenseFromBasket(610.0f);
    EXPECT_EQ(Mvs_FindPostupDefender(offense), defense);
    for (int32_t kind : {0, 1, 4}) {
        EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, kind), MVS_PAIR_OUT_OF_RANGE) << kind;
        EXPECT_EQ(Mvs_TryStartPostupPair(offense, nullptr, kind), 0) << kind;
    }
    for (int32_t kind : {2, 3}) EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, kind), MVS_PAIR_NO_ENTRY) << kind;
    PlaceOffenseFromBasket(400.0f);
    EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, 0), MVS_PAIR_NO_ENTRY);
    // Both players stay where they were.
    EXPECT_EQ(Mvs_GetCurrentState(offense)->ClassIdOf(), MVS_QBL_NULL_STATE::ClassId);
}

TEST_F(MvsPostup, ADefenderPostedUpUnderASecondAgoIsLeftAloneByKindsZeroAndOne) {
    PlaceOffenseFromBasket(400.0f);
    AI_CLOCK* clock = AI_GetGameClock();
    Mvs_GetQblData(defense)->postup_end_time = clock->time - 0.9;
    for (int32_t kind : {0, 1}) EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, kind), MVS_PAIR_TOO_SOON) << kind;
    for (int32_t kind : {2, 3, 4}) EXPECT_NE(Mvs_CheckPostupPair(offense, nullptr, kind), MVS_PAIR_TOO_SOON) << kind;
    Mvs_GetQblData(defense)->postup_end_time = clock->time - 1.0;
    EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, 0), MVS_PAIR_NO_ENTRY);
}

TEST_F(MvsPostup, NeedsAnOpponentWithinSevenFeet) {
    PlaceOffenseFromBasket(400.0f);
    defense->position.z -= 400.0f;
    EXPECT_EQ(Mvs_FindPostupDefender(offense), nullptr);
    EXPECT_EQ(Mvs_CheckPostupPair(offense, nullptr, 0), MVS_PAIR_NO_DEFENDER);
    // A locked defender in another kind of state cannot be taken.
    defense->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_CheckPostupPair(offense, defense, 0), MVS_PAIR_DEFENDER_BUSY);
}

}  // namespace
