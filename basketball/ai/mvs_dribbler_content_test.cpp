// The dribbler graph as the build writes it: a ball handler who stands with
// the stick at rest plays the stand slot, and each authored bounce of it
// runs the beat reaction once.
#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

struct BEAT_COUNTER : ANIMATION_EVENT_SUBSCRIBER {
    void AnimTokenHit(const ANIMATION_EVENT* event) override {
        if (event->token->type == 21) beat_times.push_back(event->token->time);
        if (event->token->type == 47) ++catches;
    }
    std::vector<float> beat_times;
    int catches = 0;
};

class DribblerContent : public ::testing::Test {
protected:
    DribblerContent() : package_("DRIBBLERCONTENT:"), context_(*package_.Context()), loaded_(package_.Loaded()) {
        // Game code finds graphs and clips through the directory.
        if (loaded_) package_.LinkToDirectory();
    }

    ANM_TEST_PACKAGE package_;
    KZSTATICCONTEXT& context_;
    const bool loaded_;
};

TEST_F(DribblerContent, EveryGraphIsBuiltAndNamesBuiltClips) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    for (const char* name : {"animgraph_dribbler", "animgraph_motion_offball_directional",
                             "animgraph_motion_onball_directional", "animgraph_motion_intense_forward",
                             "animgraph_motion_bridge_forward", "animgraph_deny", "animgraph_postup"}) {
        const ANIM_GRAPH* graph = Mvs_FindAnimGraph(KZStringCrcConst(name));
        ASSERT_NE(graph, nullptr) << name;
        const auto* slots = reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
        for (int32_t i = 0; i < graph->slot_count; ++i) EXPECT_NE(slots[i].animation, 0u) << name << " slot " << i;
    }
    const ANIM_GRAPH* dribbler = Mvs_FindAnimGraph(MVS_DRIBBLER_GRAPH);
    EXPECT_EQ(dribbler->slot_count, 4);
    EXPECT_GT(dribbler->transition_count, 0);
}

TEST_F(DribblerContent, AStandingBallHandlerPlaysTheStandSlotAndEachBeatFiresOnce) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_BALL ball;
    ball.AttachPropToActor(player);
    player->controller->input.stickSpeed = 0.0f;
    BEAT_COUNTER counter;
    ASSERT_TRUE(player->animator->events.AddSubscriber(&counter));

    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateBallHandlerState(player)), 0);
    const ANM_ANIMATION* stand = Anm_FindAnimation(&context_, KZStringCrcConst("dribble_stand"), 1);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(player->animator->primary.animation, stand);
    int authored = 0;
    for (const ANM_TOKEN* token = Anm_GetFirstToken(stand); token; token = Anm_GetNextToken(stand, token))
        authored += token->type == 21 ? 1 : 0;
    ASSERT_GE(authored, 2);

    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(player);
    data->last_request_id = 0;  // nothing else is asked of him
    data->qbl_flags = 0x200;
    const float step = 1.0f / 60.0f;
    const int frames = static_cast<int>(stand->duration / step);  // one pass through the loop
    for (int i = 0; i < frames; ++i) {
        player->animator->Advance(step);
        Mvs_UpdateActor(player, step);
        ASSERT_EQ(player->animator->primary.animation, stand) << "the stick rests: the stand slot plays on";
        ASSERT_NE(Mvs_GetCurrentState(player)->IsKindOf(MVS_BALL_HANDLER_STATE::ClassId), nullptr);
    }
    EXPECT_EQ(static_cast<int>(counter.beat_times.size()), authored);
    for (size_t i = 1; i < counter.beat_times.size(); ++i) EXPECT_NE(counter.beat_times[i], counter.beat_times[i - 1]);
    EXPECT_EQ(counter.catches, authored);
    EXPECT_NE(data->qbl_flags & 0x8, 0u);
    EXPECT_EQ(data->qbl_flags & 0x200, 0u);
    player->animator->events.RemoveSubscriber(&counter);
    ball.DetachPropFromActor();
}

TEST_F(DribblerContent, PushingTheStickRunsAtTheNextBounceWindow) {
    if (!loaded_) GTEST_SKIP() << "qbl_animations.iff was not built";
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_BALL ball;
    ball.AttachPropToActor(player);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateBallHandlerState(player)), 0);
    player->motion_data->last_request_id = 0;
    const ANM_ANIMATION* run = Anm_FindAnimation(&context_, KZStringCrcConst("dribble_run"), 1);
    player->controller->input.stickSpeed = 1.0f;
    player->controller->input.stickDirection = AI_GetHeadingToBasket(player);
    bool ran = false;
    for (int i = 0; i < 120 && !ran; ++i) {
        player->animator->Advance(1.0f / 60.0f);
        Mvs_UpdateActor(player, 1.0f / 60.0f);
        ran = player->animator->primary.animation == run;
    }
    EXPECT_TRUE(ran);
    // Without the ball he goes back to his default state.
    ball.DetachPropFromActor();
    Mvs_UpdateActor(player, 1.0f / 60.0f);
    EXPECT_EQ(Mvs_GetCurrentState(player)->IsKindOf(MVS_BALL_HANDLER_STATE::ClassId), nullptr);
}


}  // namespace
