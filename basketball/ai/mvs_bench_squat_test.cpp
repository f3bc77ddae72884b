#include "basketball/ai/mvs_bench_squat.h"

#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

TEST(BenchSquatTest, ASquattingBenchPlayerAnswersOnlyStandUpAndTwoOneShots) {
    struct CASE {
        int32_t kind;
        MVS_REQUEST_ID request;
        bool through;
    };
    const CASE cases[] = {
        {AI_KIND_BENCH_PLAYER, 177, false}, {AI_KIND_BENCH_PLAYER, 178, true},  {AI_KIND_BENCH_PLAYER, 179, true},
        {AI_KIND_BENCH_PLAYER, 180, true},  {AI_KIND_BENCH_PLAYER, 181, false}, {AI_KIND_BENCH_PLAYER, 0, false},
        {AI_KIND_COACH, 0, true},           {AI_KIND_COURT_PLAYER, 177, true},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(BenchSquat_LetsRequestThrough(c.kind, c.request), c.through)
            << "kind " << c.kind << " request " << c.request;
}

TEST(BenchSquatTest, TablesAndSidesFollowTheRequestAndTheHalf) {
    ASSERT_NE(BenchSquat_GetTable(181), nullptr);
    EXPECT_EQ(BenchSquat_GetTable(181)->posture, 3);
    EXPECT_EQ(BenchSquat_GetTable(182)->posture, 2);
    EXPECT_EQ(BenchSquat_GetTable(180), nullptr);
    EXPECT_EQ(BenchSquat_PickAnimation(180, 1, 1), nullptr);
    EXPECT_EQ(BenchSquat_PickAnimation(181, 3, 1), nullptr);
    EXPECT_EQ(BenchSquat_GetSide(nullptr), 2);
}

class BenchSquatStateTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    AI_PLAYER* Squat(int32_t kind) {
        AI_PLAYER* player = players[0][0];
        player->kind = kind;
        player->motion_data->last_request_id = BENCH_SQUAT_HIGH_REQUEST;
        player->controller->input.request = BENCH_SQUAT_HIGH_REQUEST;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_BENCH_SQUAT_STATE>(player)), 0);
        return player;
    }
    static bool IsSquatting(AI_PLAYER* player) {
        return Mvs_GetCurrentState(player)->IsKindOf(MVS_BENCH_SQUAT_STATE::ClassId) != nullptr;
    }
};

TEST_F(BenchSquatStateTest, ABenchPlayerKeepsSquattingThroughOtherRequests) {
    AI_PLAYER* player = Squat(AI_KIND_BENCH_PLAYER);
    ASSERT_TRUE(IsSquatting(player));
    EXPECT_EQ(Mvs_GetQblData(player)->motion_mode_type, 2);
    player->controller->input.request = 177;
    Mvs_GetCurrentState(player)->Update();
    EXPECT_TRUE(IsSquatting(player));
    player->controller->input.request = 178;
    Mvs_GetCurrentState(player)->Update();
    EXPECT_FALSE(IsSquatting(player));
}

TEST_F(BenchSquatStateTest, AnotherActorLeavesTheSquatForAnyRequest) {
    AI_PLAYER* player = Squat(AI_KIND_COACH);
    player->controller->input.request = 177;
    Mvs_GetCurrentState(player)->Update();
    EXPECT_FALSE(IsSquatting(player));
}

TEST_F(BenchSquatStateTest, AnActorStillAskedToSquatGoesOnSquattingUnlocked) {
    AI_PLAYER* player = Squat(AI_KIND_COACH);
    Mvs_GetCurrentState(player)->Update();
    EXPECT_TRUE(IsSquatting(player));
    EXPECT_EQ(player->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
}

}  // namespace
