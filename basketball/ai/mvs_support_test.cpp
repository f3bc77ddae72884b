#include "basketball/ai/mvs_support.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state_identity.h"

namespace {

class SUPPORT_TEST_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(SUPPORT_TEST_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("SUPPORT_TEST_STATE"); }
    int32_t GetStateType() const override { return type; }
    int32_t type = 0;
};

void SupportSetFrameStep(float step) { AI_GetGameClock()->last_step = step; }

TEST(MvsSupport, TryChangeStateOnABusyActorReleasesTheNewState) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_STATE* before = Mvs_GetCurrentState(player);
    player->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    auto* refused = new SUPPORT_TEST_STATE(player);
    AI_REF_PTR<MVS_STATE> watch(refused);
    EXPECT_FALSE(Mvs_TryChangeState(AI_REF_PTR<MVS_STATE>(refused)));
    EXPECT_EQ(Mvs_GetCurrentState(player), before);
    EXPECT_EQ(refused->reference_count, 1) << "only the test's own reference is left";
    player->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    EXPECT_TRUE(Mvs_TryChangeState(watch));
    EXPECT_EQ(Mvs_GetCurrentState(player), refused);
}

TEST(MvsSupport, ResetToNullStateClearsBusyAndKeepsAnEarlierWarp) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    for (bool warping : {false, true}) {
        MVS_ACTOR_DATA* data = player->motion_data;
        data->flags |= MVS_FLAG_REQUEST_LOCK;
        data->flags = warping ? (data->flags | MVS_FLAG_WARP) : (data->flags & ~MVS_FLAG_WARP);
        player->controller->queuedCount = 2;
        Mvs_ResetToNullState(player);
        EXPECT_EQ(data->flags & MVS_FLAG_WARP, warping ? MVS_FLAG_WARP : 0u);
        EXPECT_EQ(player->controller->queuedCount, 0);
        ASSERT_NE(Mvs_GetCurrentState(player), nullptr);
    }
}

TEST(MvsSupport, TurnsAreBoundedByRateTimesStep) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    SupportSetFrameStep(0.5f);
    Mvs_SetActorDirection(player, 0);
    EXPECT_EQ(Mvs_TurnBy(player, 4000, 0.0f), 0) << "rate 0 does not turn";
    EXPECT_EQ(Mvs_GetActorDirection(player), 0u);
    EXPECT_EQ(Mvs_TurnBy(player, 4000, 2000.0f), 1000);
    EXPECT_EQ(Mvs_GetActorDirection(player), 1000u);
    EXPECT_EQ(Mvs_TurnBy(player, -300, 2000.0f), -300) << "a small turn is taken whole";
    EXPECT_EQ(Mvs_TurnTo(player, 0xff00, 100000.0f), -0x100 - 700) << "the short way round";
    EXPECT_EQ(Mvs_GetActorDirection(player), 0xff00u);
}

TEST(MvsSupport, DirectionClassesFollowTheirSectorTables) {
    const int32_t reference = 0x3000;
    const int32_t class8[8] = {2, 1, 1, 0, 0, 3, 3, 2};
    const int32_t class16[16] = {4, 3, 3, 2, 2, 1, 1, 0, 0, 7, 7, 6, 6, 5, 5, 4};
    for (int32_t sector = 0; sector < 16; ++sector) {
        const int32_t heading = reference + sector * 0x1000 + 0x800;
        EXPECT_EQ(Mvs_GetDirectionClass16(heading, reference), class16[sector]) << sector;
        EXPECT_EQ(Mvs_GetDirectionClass8(heading, reference), class8[sector / 2]) << sector;
    }
}

TEST(MvsSupport, StepBitsAndClearFlags) {
    EXPECT_EQ(Mvs_StepBits(1, 1, 0), 2);
    EXPECT_EQ(Mvs_StepBits(1, 0, 0), 1);
    EXPECT_EQ(Mvs_StepBits(2, 0, 2), 1);
    EXPECT_EQ(Mvs_StepBits(0, 1, 1), 0);
    uint64_t flags = ~0ull;
    Mvs_ClearFlags(&flags);
    EXPECT_EQ(flags, ~0xf4010ull);
}

TEST(MvsSupport, PickCollisionStatesAndCourtClamp) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    for (int32_t type : {41, 42, 44, 45}) {
        auto* state = new SUPPORT_TEST_STATE(player);
        state->type = type;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        EXPECT_EQ(Mvs_IsInPickCollision(player), type >= 42 && type <= 44) << type;
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    KZVECTOR4 point = Vec(court->HalfWidth + 50.0f, 0, -court->HalfLength + 10.0f, 1);
    EXPECT_FLOAT_EQ(Mvs_ClampToCourt(&point, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(point.x, court->HalfWidth - 30.0f);
    EXPECT_FLOAT_EQ(point.z, -court->HalfLength + 30.0f);
}

}  // namespace
