#include "basketball/ai/mvs_finish_moves.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/finish_search.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/shot_services.h"
#include "basketball/ai/shots_test_support.h"

namespace {

struct FinishMovesScene {
    FinishMovesScene() : scene(2), player(scene.players[0]) {
        FinishSearch_Reset();
        ShotPad_Clear();
        basket = AI_GetTeamBasketPosition(player);
        scene.players[1]->position = Vec(-800.0f, 0, -1200.0f, 1);
        scene.ball->AttachPropToActor(player);
        layup = ShotsTest_Clip(1.2f, {{33, 0.35f}, {22, 0.6f}, {34, 0.9f}});
        row.move_kind = 18;
        row.animation = layup.Get();
        move.animation = layup.Get();
    }
    ~FinishMovesScene() {
        FinishSearch_Reset();
        ShotPad_Clear();
    }
    void PlaceAt(float distance) { player->position = Vec(0, 0, basket.z - distance, 1); }
    // A layup found for request 28 from 300 cm; null when none started.
    MVS_STATE* StartLayup() {
        PlaceAt(300.0f);
        FinishSearch_SetAnswer(&row, &move);
        player->controller->input.request = 28;
        return Mvs_TryDriveFinish(player) ? Mvs_GetCurrentState(player) : nullptr;
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    KZVECTOR4 basket{};
    ANM_TEST_RECORD layup;
    FINISH_PACKAGE_ROW row;
    FINISH_MOVE move;
};

}  // namespace

TEST(MvsFinishMoves, RequestFamilies) {
    for (int32_t r = 0; r < 60; ++r) {
        const bool dunk = r >= 32 && r <= 34;
        const bool finish = (r >= 28 && r <= 40) || r == 45 || r == 54 || r == 55;
        EXPECT_EQ(Mvs_IsDunkRequest(r), dunk) << r;
        EXPECT_EQ(Mvs_IsFinishRequest(r), finish) << r;
    }
}

TEST(MvsFinishMoves, NoFinishBeyond579Point12Cm) {
    FinishMovesScene s;
    FinishSearch_SetAnswer(&s.row, &s.move);
    s.player->controller->input.request = 28;
    s.PlaceAt(580.0f);
    EXPECT_FALSE(Mvs_TryDriveFinish(s.player));
    EXPECT_EQ(Mvs_GetShotRecord(s.player), nullptr);
    EXPECT_EQ(s.player->controller->input.request, 28) << "standing still the request is kept";
    s.player->stride_scale = 1.01f;
    EXPECT_TRUE(Mvs_TryDriveFinish(s.player)) << "a bigger player reaches farther";
    ASSERT_NE(Mvs_GetShotRecord(s.player), nullptr);
    EXPECT_EQ(Mvs_GetShotRecord(s.player)->shot_class, MVS_SHOT_CLASS_LAYUP);
    EXPECT_EQ(Mvs_GetShotRecord(s.player)->move_kind, 18);
    EXPECT_EQ(Mvs_GetCurrentState(s.player)->GetStateType(), 22);
}

TEST(MvsFinishMoves, FailedMovingShotLeavesRequest42) {
    FinishMovesScene s;
    s.PlaceAt(300.0f);
    s.player->controller->input.request = 40;
    EXPECT_FALSE(Mvs_TryDriveFinish(s.player));
    EXPECT_EQ(s.player->controller->input.request, 42);
}

TEST(MvsFinishMoves, ShotSelectionStartsALayupOrFallsBackToTheNullState) {
    FinishMovesScene s;
    s.PlaceAt(300.0f);
    s.player->controller->input.request = 28;
    Mvs_ChangeState(Mvs_CreateStateById(s.player, 28), 0);
    EXPECT_EQ(Mvs_GetCurrentState(s.player)->GetStateType(), 1) << "nothing found: the null state";
    FinishSearch_SetAnswer(&s.row, &s.move);
    s.player->controller->input.request = 28;  // the null state spent the first one
    Mvs_ChangeState(Mvs_CreateStateById(s.player, 28), 0);
    ASSERT_EQ(Mvs_GetCurrentState(s.player)->GetStateType(), 22);
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(s.player);
    EXPECT_TRUE(record->flags & MVS_SHOT_RELEASE_STAMP_SET) << "the release is prepared";
    EXPECT_TRUE(s.player->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    EXPECT_EQ(s.player->animator->primary.animation, s.layup.Get());
}

TEST(MvsFinishMoves, PassRequestInTheLastTenthsBeforeTheReleaseBecomesAPassOut) {
    FinishMovesScene s;
    MVS_STATE* layup = s.StartLayup();
    ASSERT_NE(layup, nullptr);
    s.player->velocity = Vec(0, 0, 300.0f);
    // 0.2 s before the release, on the move: the pass waits for a
    // follow-up (none here) and stays pending.
    s.player->controller->input.request = 3;
    s.player->animator->primary.time = 0.15f;
    layup->Update();
    EXPECT_EQ(FinishSearch_GetPassOutCount(), 0);
    EXPECT_EQ(Mvs_GetShotRecord(s.player)->pending_request, 3);
    // 0.1 s before it: a pass out of the shot.
    s.player->animator->primary.time = 0.25f;
    layup->Update();
    EXPECT_EQ(FinishSearch_GetPassOutCount(), 1);
}

TEST(MvsFinishMoves, SlowShooterHandsAnEarlyRequestBackToTheController) {
    FinishMovesScene s;
    MVS_STATE* layup = s.StartLayup();
    ASSERT_NE(layup, nullptr);
    s.player->velocity = Vec(0, 0, 50.0f);
    s.player->controller->input.request = 3;
    s.player->animator->primary.time = 0.1f;
    layup->Update();
    EXPECT_EQ(Mvs_GetShotRecord(s.player)->pending_request, 0);
    EXPECT_EQ(s.player->controller->input.request, 3);
    EXPECT_FALSE(s.player->motion_data->flags & MVS_FLAG_REQUEST_LOCK) << "free to take it";
    EXPECT_EQ(FinishSearch_GetPassOutCount(), 0);
}

TEST(MvsFinishMoves, PastShotReleaseNeedsAShootingMove) {
    FinishMovesScene s;
    EXPECT_FALSE(Mvs_IsPastShotRelease(s.player));
    ShotsTest_EnterScoringState(s.player, 37);
    const ANM_TEST_RECORD clip = ShotsTest_Clip(1.2f, {{33, 0.3f}, {52, 0.5f}, {35, 0.6f}});
    s.player->animator->SetAnimation(clip.Get(), 0.0f, 1.0f);
    s.player->animator->primary.time = 0.55f;
    EXPECT_FALSE(Mvs_IsPastShotRelease(s.player));
    s.player->animator->primary.time = 0.6f;
    EXPECT_TRUE(Mvs_IsPastShotRelease(s.player));
    ShotsTest_EnterScoringState(s.player, 81);
    EXPECT_FALSE(Mvs_IsPastShotRelease(s.player)) << "never in the gather";
}
