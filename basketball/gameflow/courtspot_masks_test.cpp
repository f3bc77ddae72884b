#include "basketball/gameflow/courtspot_masks.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "kzlibrary/core/kzlibrary_lists.h"

namespace {

class CourtSpotMasks : public testing::Test {
protected:
    CourtSpotMasks() { CourtSpot_InitTables(); }
};

TEST_F(CourtSpotMasks, MirrorsSwapTheSidesAndKeepTheCentre) {
    const struct {
        int32_t spot, mirror;
    } cases[] = {{4, 5}, {5, 4}, {22, 23}, {23, 22}, {0, 0}, {6, 6}, {15, 15}, {-1, -1}, {24, 24}};
    for (const auto& c : cases) EXPECT_EQ(CourtSpot_Mirror(c.spot), c.mirror) << c.spot;
    EXPECT_EQ(CourtSpot_MirrorMask((1u << 7) | (1u << 6) | (1u << 31)), (1u << 8) | (1u << 6) | (1u << 31));
    EXPECT_EQ(CourtSpot_MirrorMask(1u << 23), 1u << 22);
}

TEST_F(CourtSpotMasks, RightRowsMirrorTheLeftRowBelowThem) {
    EXPECT_EQ(CourtSpot_GetNearMask(7), (1u << 6) | (1u << 9) | (1u << 16));
    EXPECT_EQ(CourtSpot_GetNearMask(8), (1u << 6) | (1u << 10) | (1u << 17));
    EXPECT_EQ(CourtSpot_GetWideMask(23), (1u << 12) | (1u << 14) | (1u << 17) | (1u << 19) | (1u << 20) | (1u << 22));
    // Taking the tables up again changes nothing.
    CourtSpot_InitTables();
    EXPECT_EQ(CourtSpot_GetNearMask(8), (1u << 6) | (1u << 10) | (1u << 17));
}

TEST_F(CourtSpotMasks, AThirdLeftSpotClosesTheLeftSide) {
    OFFENSE_ALIGNMENT_BLOCK block{};
    block.free_spots = block.second_free_spots = 0xFFFFFFu;
    AI_PLAYER player(nullptr);
    player.position_slot = 2;
    OffenseAlignment_TakeSpot(&block, &player, {1, 0, 2, 1}, 4, 0);
    OffenseAlignment_TakeSpot(&block, &player, {1, 0, 2, 1}, 11, 0);
    EXPECT_NE(block.free_spots & (1u << 22), 0u);
    EXPECT_EQ(block.free_spots & (1u << 9), 0u) << "near spot 11";
    EXPECT_NE(block.second_free_spots & (1u << 9), 0u) << "the second mask loses only the spot";
    OffenseAlignment_TakeSpot(&block, &player, {3, 0, 4, 1}, 22, 0);
    EXPECT_EQ(block.left_count, 3);
    EXPECT_EQ(block.free_spots & 0x552A90u, 0u);
    EXPECT_EQ(block.taken_slots, 1u << 1);
    EXPECT_EQ(block.spots[1], 22);
    EXPECT_FLOAT_EQ(block.positions[1].x, 3.0f);
    // The wide variant blocks its extra spots in both masks.
    OFFENSE_ALIGNMENT_BLOCK wide{};
    wide.free_spots = wide.second_free_spots = 0xFFFFFFu;
    OffenseAlignment_TakeSpot(&wide, &player, {}, 7, 1);
    EXPECT_EQ(wide.second_free_spots & (1u << 20), 0u);
    EXPECT_EQ(wide.free_spots & (1u << 15), 0u);
}

TEST(CourtSpotMaskTables, FillThemselvesAtStartUp) {
    bool listed = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node; node = KZLibrary_NextInitFunction(node)) {
        if (auto* call = KZ_Cast<KZLIBRARY::INIT_FUNCTION_CALL>(node)) listed |= call->function == &CourtSpot_InitTables;
    }
    EXPECT_TRUE(listed);
}

}  // namespace
