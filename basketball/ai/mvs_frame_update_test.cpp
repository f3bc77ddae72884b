#include "basketball/ai/mvs_frame_update.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/anm_test_records.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class FRAME_TEST_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(FRAME_TEST_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("FRAME_TEST_STATE"); }
    int32_t GetStateType() const override { return type; }
    int32_t type = 0;
};

void EnterFrameTestState(AI_ACTOR* actor, int32_t type) {
    auto* state = new FRAME_TEST_STATE(actor);
    state->type = type;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
}

TEST(MvsFrameUpdate, SpeedClassComesFromTheRootSpeedUnlessATagSaysOtherwise) {
    struct Case {
        float root_speed;
        int32_t expected;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{100.0f, 1}, Case{130.0f, 4}, Case{300.0f, 4}, Case{310.0f, 5}}) {
        ANM_TEST_RECORD record = AnmTest_Build(AnmTest_RootClip(31, c.root_speed));
        ASSERT_NE(record.Get(), nullptr);
        EXPECT_EQ(Anm_GetSpeedClass(record.Get(), 0.5f), c.expected) << c.root_speed;
    }
    ANM_CLIP_SOURCE tagged = AnmTest_RootClip(31, 130.0f);
    tagged.tokens.push_back({1, 0.2f, {3}});
    ANM_TEST_RECORD record = AnmTest_Build(tagged);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_EQ(Anm_GetSpeedClass(record.Get(), 0.5f), 3) << "a passed class-3 tag overrides";
    EXPECT_EQ(Anm_GetSpeedClass(record.Get(), 0.1f), 4) << "a tag still ahead does not";
    EXPECT_EQ(Anm_GetSpeedClass(nullptr, 0.0f), 0);
}

TEST(MvsFrameUpdate, AStoppedBallHandlerLeadsContactsOutsideTheHoldingStates) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    if (!player->collision) Col_CreateActorCollisionData(player);
    ASSERT_NE(player->collision, nullptr);
    uint16_t& priority = player->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT];
    player->velocity = Vec(0, 0, 0);
    player->controller->input.stickSpeed = 0.0f;
    struct Case {
        int32_t state_type;
        bool has_ball;
        int32_t expected;
    };
    for (const Case& c : {Case{29, true, 0}, Case{12, true, 0}, Case{31, true, 0}, Case{15, true, 1002},
                          Case{15, false, 0}}) {
        if (c.has_ball && !scene.ball->owner) scene.ball->AttachPropToActor(player);
        if (!c.has_ball && scene.ball->owner) scene.ball->DetachPropFromActor();
        EnterFrameTestState(player, c.state_type);
        priority = 7;
        Mvs_UpdateActorTimers(player, 0.1f);
        EXPECT_EQ(priority, c.expected) << c.state_type << " ball " << c.has_ball;
        EXPECT_GT(data->stopped_time, 0.0f);
        EXPECT_EQ(data->moving_time, 0.0f);
    }
}

TEST(MvsFrameUpdate, AMovingActorCountsMovingAndStickTimes) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    player->velocity = Vec(0, 0, 0);
    player->controller->input.stickSpeed = 0.8f;  // past 0.4: moving whatever the speed
    Mvs_UpdateActorTimers(player, 0.25f);
    Mvs_UpdateActorTimers(player, 0.25f);
    EXPECT_FLOAT_EQ(data->moving_time, 0.5f);
    EXPECT_EQ(data->stopped_time, 0.0f);
    EXPECT_FLOAT_EQ(data->stick_active_time, 0.5f);
    EXPECT_EQ(data->stick_idle_time, 0.0f);
    player->controller->input.stickSpeed = 0.0f;
    Mvs_UpdateActorTimers(player, 0.25f);
    EXPECT_EQ(data->moving_time, 0.0f);
    EXPECT_FLOAT_EQ(data->stick_idle_time, 0.25f);
    EXPECT_EQ(data->stick_active_time, 0.0f);
}

TEST(MvsFrameUpdate, ThePassUpdatesEveryCourtActorOnceWithOrWithoutABallHandler) {
    AI_TEST_SCENE scene(4);
    AI_GetGameClock()->last_step = 0.125f;
    for (bool with_handler : {false, true}) {
        if (with_handler) scene.ball->AttachPropToActor(scene.players[2]);
        for (AI_PLAYER* player : scene.players) Mvs_GetQblData(player)->stopped_time = 0.0f;
        Mvs_UpdateAllActors();
        for (AI_PLAYER* player : scene.players)
            EXPECT_FLOAT_EQ(Mvs_GetQblData(player)->stopped_time, 0.125f) << with_handler;
    }
}

}  // namespace

namespace {

TEST(MvsFrameUpdate, AnAnimationThatWouldCarryTheActorOffTheCourtIsNotPicked) {
    AI_TEST_SCENE scene(1);
    KZRandom_Seed(AI_GetRandom(), 3);
    AI_PLAYER* player = scene.players[0];
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    player->position = Vec(0, 0, court->HalfLength - 100.0f, 1);
    Mvs_SetActorDirection(player, 0);  // facing +z, toward the end line
    ANM_TEST_RECORD short_walk = AnmTest_Build(AnmTest_RootClip(31, 100.0f));  // 100 cm
    ANM_TEST_RECORD long_run = AnmTest_Build(AnmTest_RootClip(31, 400.0f));    // 400 cm
    const ANM_ANIMATION* entries[2] = {long_run.Get(), short_walk.Get()};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Mvs_PickAnimInsideCourt(player, entries, 2), short_walk.Get());
    player->position = Vec(0, 0, 0, 1);
    bool saw[2] = {false, false};
    for (int i = 0; i < 50; ++i) {
        const ANM_ANIMATION* picked = Mvs_PickAnimInsideCourt(player, entries, 2);
        saw[picked == long_run.Get() ? 0 : 1] = true;
    }
    EXPECT_TRUE(saw[0] && saw[1]) << "both fit at mid-court and both are picked";
    const ANM_ANIMATION* none[1] = {long_run.Get()};
    player->position = Vec(0, 0, court->HalfLength, 1);
    EXPECT_EQ(Mvs_PickAnimInsideCourt(player, none, 1), nullptr);
}

}  // namespace
