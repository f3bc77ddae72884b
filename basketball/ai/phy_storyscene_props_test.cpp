#include "basketball/ai/phy_storyscene_props.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/generic_props.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_test_records.h"

namespace {

// Two scene actors with animators; the story scene is emptied around each
// test.
class StoryProps : public ::testing::Test {
protected:
    StoryProps() : scene(2) {
        PHY_StorySceneFreeAll();
        for (AI_PLAYER* player : scene.players) {
            if (!player->animator) {
                player->animator = new ANIMATION_ANIMATOR(player, nullptr);
                own_animators.push_back(player);
            }
            EXPECT_GE(PHY_StorySceneAddActor(player), 0);
        }
        for (int32_t kind : {22, 38}) {
            props.push_back(std::make_unique<AI_GENERIC_PROP>());
            props.back()->index = kind;
        }
    }
    ~StoryProps() override {
        PHY_StorySceneFreeAll();
        for (AI_PLAYER* player : own_animators) {
            delete player->animator;
            player->animator = nullptr;
        }
    }
    AI_GENERIC_PROP* Pen() { return props[0].get(); }
    AI_GENERIC_PROP* Ball() { return props[1].get(); }
    void SetTime(AI_ACTOR* actor, float time) { actor->animator->primary.time = time; }

    AI_TEST_SCENE scene;
    std::vector<AI_PLAYER*> own_animators;
    std::vector<std::unique_ptr<AI_GENERIC_PROP>> props;
};

TEST_F(StoryProps, TheHundredAndFirstActorIsRefusedAndTheOthersKeepWorking) {
    std::vector<std::unique_ptr<AI_ACTOR>> extras;
    for (int32_t i = 2; i < STORY_MAX_ACTORS; ++i) {
        extras.push_back(std::make_unique<AI_ACTOR>());
        ASSERT_EQ(PHY_StorySceneAddActor(extras.back().get()), i);
    }
    AI_ACTOR refused;
    const int32_t reports = AI_GetReportCount();
    EXPECT_EQ(PHY_StorySceneAddActor(&refused), -1);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
    EXPECT_EQ(PHY_StorySceneGetActorCount(), STORY_MAX_ACTORS);
    EXPECT_EQ(PHY_StorySceneGetActor(STORY_MAX_ACTORS - 1), extras.back().get());
    EXPECT_NE(PHY_StorySceneCreateProp(extras.back().get(), Pen(), 1), nullptr);
    PHY_StorySceneFreeAll();
}

TEST_F(StoryProps, AddingAnActorAgainFreesItsPropsAndKeepsItsIndex) {
    AI_PLAYER* second = scene.players[1];
    ASSERT_NE(PHY_StorySceneCreateProp(second, Pen(), 0), nullptr);
    ASSERT_NE(PHY_StorySceneCreateProp(second, Pen(), 1), nullptr);
    EXPECT_EQ(PHY_StorySceneCreateProp(second, Pen(), 1), PHY_StorySceneFindProp(1, 1)) << "one record per id";
    EXPECT_EQ(PHY_StorySceneGetPropCount(1), 2);
    EXPECT_EQ(PHY_StorySceneAddActor(second), 1);
    EXPECT_EQ(PHY_StorySceneGetPropCount(1), 0);
    EXPECT_EQ(PHY_StorySceneGetActorCount(), 2);
}

TEST_F(StoryProps, AGrabCountsOnlyWhenTheAnimationTimeMovesOn) {
    AI_PLAYER* holder = scene.players[0];
    STORY_PROP* prop = PHY_StorySceneCreateProp(holder, Pen(), 0);
    SetTime(holder, 0.5f);
    PHY_StorySceneTakeProp(holder, 0);
    EXPECT_EQ(prop->held, 1);
    EXPECT_FLOAT_EQ(prop->last_event_time, 0.5f);
    prop->held = 0;
    prop->current_holder = -1;
    PHY_StorySceneTakeProp(holder, 0);  // the same token seen again
    EXPECT_EQ(prop->held, 0);
    EXPECT_EQ(prop->current_holder, -1);
}

TEST_F(StoryProps, ABallReleasedJustBeforeTheCatchIsNotThrown) {
    AI_PLAYER* thrower = scene.players[0];
    AI_PLAYER* catcher = scene.players[1];
    STORY_PROP* ball = PHY_StorySceneCreateProp(thrower, Ball(), 0);
    ASSERT_NE(PHY_StorySceneCreateProp(catcher, Ball(), 3), nullptr);
    const int32_t holders[8] = {0, 0, 1, 3, -1, 0, -1, 0};
    PHY_StorySceneDeclareHolders(holders);
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
    clip.tokens.push_back({STORY_TOKEN_CATCH_A, 0.55f, {3}});
    ANM_TEST_RECORD catch_animation = AnmTest_Build(clip);
    ASSERT_NE(catch_animation.Get(), nullptr);
    catcher->animator->primary.animation = catch_animation.Get();
    AiTrace_Clear();
    EXPECT_NEAR(PHY_StorySceneReleaseProp(thrower, 0, 0.5f), 0.05f, 1e-5f);
    EXPECT_EQ(ball->catcher, 1);
    EXPECT_EQ(ball->held, 0);
    EXPECT_EQ(AiTrace_GetCount(), 0) << "nothing thrown";
    EXPECT_FLOAT_EQ(PHY_StorySceneReleaseProp(thrower, 0, 0.2f), 0.0f) << "early enough: thrown";
    EXPECT_EQ(AiTrace_GetCount(), 1);
    EXPECT_NE(ball->body.world, nullptr) << "a thrown ball flies in the AI world";
    catcher->animator->primary.animation = nullptr;
}

TEST_F(StoryProps, HolderSlotsOutsideTheSceneAreSkippedWithAReport) {
    AI_PLAYER* holder = scene.players[0];
    STORY_PROP* prop = PHY_StorySceneCreateProp(holder, Pen(), 2);
    const int32_t holders[8] = {0, 2, 7, 1, 100000, 5, 1, 4};
    const int32_t reports = AI_GetReportCount();
    PHY_StorySceneDeclareHolders(holders);
    EXPECT_EQ(AI_GetReportCount(), reports + 2);
    ASSERT_EQ(prop->holder_count, 2);
    EXPECT_EQ(prop->holder_actors[1], 1);
    EXPECT_EQ(prop->holder_prop_ids[1], 4);
}

TEST_F(StoryProps, APensKeyframeExpiresAfterAFifthOfASecondABallsNever) {
    AI_PLAYER* holder = scene.players[0];
    for (AI_GENERIC_PROP* kind : {Pen(), Ball()}) {
        STORY_PROP* prop = PHY_StorySceneCreateProp(holder, kind, kind->index);
        STORY_PROP_KEYFRAME keyframe;
        keyframe.time = 1.0f;
        keyframe.holder = 0;
        PHY_StorySceneAddKeyframe(prop, keyframe);
        SetTime(holder, 1.19f);
        PHY_StorySceneExpireKeyframe(prop, 0);
        EXPECT_NE(prop->keyframes, nullptr) << "within 0.2 s it still counts";
        SetTime(holder, 1.21f);
        PHY_StorySceneExpireKeyframe(prop, 0);
        EXPECT_EQ(prop->keyframes == nullptr, kind == Pen()) << kind->index;
    }
}

TEST_F(StoryProps, AThrownBallIsLaunchedTowardTheCatcherOverTheTimeToTheCatch) {
    AI_PLAYER* thrower = scene.players[0];
    AI_PLAYER* catcher = scene.players[1];
    thrower->position = Vec(0, 0, 0, 1);
    catcher->position = Vec(600, 0, 0, 1);
    STORY_PROP* ball = PHY_StorySceneCreateProp(thrower, Ball(), 0);
    ASSERT_NE(PHY_StorySceneCreateProp(catcher, Ball(), 0), nullptr);
    const int32_t holders[8] = {0, 0, 1, 0, -1, 0, -1, 0};
    PHY_StorySceneDeclareHolders(holders);
    ball->body.position = Vec(0, 150, 0, 1);
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(61, 0.0f);
    clip.tokens.push_back({STORY_TOKEN_CATCH_B, 1.5f, {0}});
    ANM_TEST_RECORD catch_animation = AnmTest_Build(clip);
    ASSERT_NE(catch_animation.Get(), nullptr);
    catcher->animator->primary.animation = catch_animation.Get();
    SetTime(thrower, 0.5f);
    EXPECT_FLOAT_EQ(PHY_StorySceneReleaseProp(thrower, 0, -1.0f), 0.0f);
    EXPECT_EQ(ball->catcher, 1);
    // One second of flight to a catcher 600 cm away along x.
    EXPECT_NEAR(ball->body.linear_velocity.x, 600.0f, 60.0f);
    EXPECT_NEAR(ball->body.linear_velocity.z, 0.0f, 1.0f);
    EXPECT_GT(ball->body.linear_velocity.y, 0.0f) << "lofted against gravity";
    catcher->animator->primary.animation = nullptr;
}

TEST_F(StoryProps, KeyframesComeFromThePropsTokensAndPlayWithoutBlending) {
    AI_PLAYER* holder = scene.players[0];
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(61, 0.0f);
    clip.tokens.push_back({STORY_TOKEN_GRAB, 0.3f, {2}});
    clip.tokens.push_back({STORY_TOKEN_RELEASE, 1.2f, {2}});
    clip.tokens.push_back({STORY_TOKEN_GRAB, 0.6f, {5}});
    ANM_TEST_RECORD animation = AnmTest_Build(clip);
    ASSERT_NE(animation.Get(), nullptr);
    holder->animator->primary.animation = animation.Get();
    STORY_PROP* prop = PHY_StorySceneCreateProp(holder, Pen(), 2);
    ASSERT_NE(prop->keyframes, nullptr);
    ASSERT_NE(prop->keyframes->next, nullptr);
    EXPECT_FLOAT_EQ(prop->keyframes->time, 0.3f);
    EXPECT_FLOAT_EQ(prop->keyframes->next->time, 1.2f);
    EXPECT_EQ(prop->keyframes->next->next, nullptr) << "another prop id's token makes none";
    EXPECT_EQ(prop->keyframes->holder, -1) << "an animation without attachment slots samples nothing";

    prop->keyframes->position = Vec(1, 0, 0, 1);
    prop->keyframes->next->position = Vec(2, 0, 0, 1);
    prop->held = 1;
    for (auto [time, x] : {std::pair{0.1f, 1.0f}, {0.9f, 1.0f}, {1.2f, 2.0f}, {5.0f, 2.0f}}) {
        PHY_StoryScenePlayKeyframes(time);
        EXPECT_FLOAT_EQ(prop->body.position.x, x) << time;
    }
    holder->animator->primary.animation = nullptr;
}

TEST_F(StoryProps, TokensWhoseTimeHasComeGrabAndQueriesAnswerOnlyTheHolders) {
    AI_PLAYER* holder = scene.players[0];
    STORY_PROP* prop = PHY_StorySceneCreateProp(holder, Pen(), 1);
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(61, 0.0f);
    clip.tokens.push_back({STORY_TOKEN_GRAB, 0.3f, {1}});
    ANM_TEST_RECORD animation = AnmTest_Build(clip);
    ASSERT_NE(animation.Get(), nullptr);
    holder->animator->primary.animation = animation.Get();
    SetTime(holder, 0.2f);
    PHY_StorySceneProcessTokens();
    EXPECT_EQ(prop->held, 0) << "the grab is still ahead";
    SetTime(holder, 0.4f);
    PHY_StorySceneProcessTokens();
    EXPECT_EQ(prop->held, 1);
    EXPECT_EQ(PHY_StorySceneGetPropObject(1, 0), Pen());
    EXPECT_EQ(PHY_StorySceneGetPropObject(1, 1), nullptr) << "not his prop";
    const KZVECTOR4 missing = PHY_StorySceneGetPropPosition(9, 0);
    EXPECT_EQ(missing.x, 0.0f);
    EXPECT_EQ(missing.w, 1.0f);
    holder->animator->primary.animation = nullptr;
}

}  // namespace
