// The help graph that the build writes into "motion.iff": found by the
// load, one start entry for every ball index of every help kind, and a
// plan over it that names a helper.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

class DefenseHelpContent : public ::testing::Test {
protected:
    void SetUp() override {
        if (!content_.loaded) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
        ASSERT_TRUE(DefenseHelp_LoadGraph());
    }
    void TearDown() override { DefenseHelp_ReleaseGraph(); }
    LOCOMOTION_CONTENT content_;
};

int32_t CountKind(const MVS_MOTION_NODE* entry, int32_t tree, uint16_t kind) {
    MVS_MOTION_TREE_ITERATOR it;
    MvsTree_Begin(&it, Mvs_Node_Tree(entry, tree));
    int32_t count = 0;
    while (const MVS_MOTION_CANDIDATE* c = MvsTree_Next(&it)) count += c->kind == kind ? 1 : 0;
    return count;
}

TEST_F(DefenseHelpContent, EveryKindHasAStartEntryForEveryBallIndex) {
    for (int32_t kind = 0; kind < DEFENSE_HELP_KINDS; ++kind) {
        for (int32_t ball = 1; ball <= 9; ++ball) {
            const MVS_MOTION_NODE* entry = DefenseHelp_FindStartEntry(kind, ball);
            ASSERT_NE(entry, nullptr) << "kind " << kind << " ball index " << ball;
            EXPECT_TRUE(entry->flags & (1u << ball));
            // A help node per other index and a rotate node per target.
            EXPECT_EQ(CountKind(entry, DEFENSE_HELP_TREE, DEFENSE_HELP_NODE_KIND), 8);
            EXPECT_EQ(CountKind(entry, DEFENSE_ROTATE_TREE, DEFENSE_ROTATE_NODE_KIND), 8);
        }
    }
}

TEST_F(DefenseHelpContent, AuthoredGraphNamesAHelperForADrive) {
    BHV_DEFENSE_TEST_SCENE world;
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    DefenseHelp_ResetAll();
    Def_SetPressureLevelForTesting(1);
    for (int32_t n = 0; n < 5; ++n) world.MatchUp(n);
    const int32_t indexes[5] = {2, 5, 6, 7, 1};
    const float spots[5][2] = {{500, 900}, {250, 1250}, {-250, 1250}, {-300, 900}, {0, 600}};
    uint32_t occupied = 0;
    for (int32_t n = 0; n < 5; ++n) {
        world.Place(world.Defender(n), spots[n][0], spots[n][1]);
        DefenseHelp_SetDefenderSpot(world.Defender(n), indexes[n], KZVECTOR4{spots[n][0], 0, spots[n][1], 1});
        occupied |= 1u << indexes[n];
    }
    AI_GetGameBall()->body.position = KZVECTOR4{500, 100, 950, 1};
    DefenseHelp_BeginPlan(AI_GetTeam(1), 2, occupied);
    int32_t active = 0;
    for (int32_t kind = 0; kind < DEFENSE_HELP_KINDS; ++kind) {
        DefenseHelp_SearchKind(kind, DefenseHelp_GetResult(kind), DefenseHelp_GetSet(kind));
        const DEFENSE_HELP_RESULT* result = DefenseHelp_GetResult(kind);
        if (result->helpIndex == 0) continue;
        ++active;
        EXPECT_NE(result->helpIndex, 2);
        EXPECT_TRUE(occupied & (1u << result->helpIndex));
        EXPECT_NE(DefenseHelp_GetSet(kind)->actors[2], nullptr);
    }
    EXPECT_EQ(active, DEFENSE_HELP_KINDS);
    DefenseHelp_ResetAll();
    Def_SetPressureLevelForTesting(0);
    GameType_DestroyCurrent();
}

}  // namespace
