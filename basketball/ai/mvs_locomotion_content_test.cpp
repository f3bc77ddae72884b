// The locomotion on the content the build writes next to the program: the
// clips of "qbl_animations.iff" and the motion resource of "motion.iff".
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_locomotion_content.h"
#include "basketball/ai/mvs_locomotion.h"
#include "basketball/ai/mvs_motion_queries.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_motion_state.h"
#include "common/ai/ai_clock.h"

namespace {

class LocomotionContent : public ::testing::Test {
protected:
    LOCOMOTION_CONTENT content_;
    const bool loaded_ = content_.loaded;
};

TEST_F(LocomotionContent, EveryCandidateNamesABuiltClip) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    EXPECT_EQ(Mvs_Motion_GetResourceHandler()->refused, 0);
    ASSERT_GE(Mvs_Motion_GetModelCount(), MVS_MOTION_MIN_MODELS);
    const MVS_MOTION_HEADER* h = Mvs_Motion_GetResource();
    const auto* candidates = reinterpret_cast<const MVS_MOTION_CANDIDATE*>(h->candidates);
    int32_t animated = 0;
    for (int32_t i = 0; i < h->candidateCount; ++i) {
        const MVS_MOTION_CANDIDATE* c = &candidates[i];
        if (c->kind != MVS_KIND_ANIMATION && c->kind != MVS_KIND_ANGLE) continue;
        EXPECT_NE(Mvs_Candidate_Animation(c), nullptr) << "candidate " << i;
        ++animated;
    }
    EXPECT_GT(animated, 40);
}

// The general search picks the intended candidate for eight directions of
// travel against the facing at four speeds.
TEST_F(LocomotionContent, GeneralSearchPicksTheIntendedCandidate) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    const MVS_MOTION_MODEL_ENTRY* model = Mvs_Motion_ChooseModel(player, nullptr);
    ASSERT_EQ(model, Mvs_Motion_GetModel(0)) << "a player without the ball runs on the first model";
    const int32_t directions[8] = {0, 8192, 16384, 24576, 32767, -24576, -16384, -8192};
    const struct {
        float speed;
        bool standing;
    } speeds[4] = {{0.0f, true}, {0.25f, false}, {0.6f, false}, {1.0f, false}};
    for (const auto& s : speeds) {
        const MVS_MOTION_NODE* node = Mvs_Motion_ChooseNode(player, nullptr, s.speed, model, nullptr, nullptr);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->minSpeed <= s.speed && s.speed <= node->maxSpeed);
        for (int32_t d : directions) {
            const MVS_MOTION_CANDIDATE* c = Mvs_Motion_SearchGeneral(player, d, 0, node, nullptr, 0);
            ASSERT_NE(c, nullptr) << "speed " << s.speed << " direction " << d;
            MVS_MOTION_SELECTION selection{0, model, node, c, 0.0f, 0};
            const int32_t mode = Mvs_Motion_ModeOfSelection(&selection);
            if (s.standing) {
                EXPECT_EQ(mode, MVS_MODE_STAND);
                continue;
            }
            EXPECT_LE(std::abs(Mvs_AngleDiff(Mvs_Candidate_Turn(c), d)), 1) << "speed " << s.speed << " direction " << d;
            EXPECT_EQ(mode, d == 0 ? MVS_MODE_FORWARD : MVS_MODE_DIRECTIONAL);
        }
    }
}

TEST_F(LocomotionContent, AStandingPlayerMovesToAPointAndStandsThere) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AnimActor_PlaceAt(player, Vec(0, 0, 0, 1), 0);
    player->controller->input.request = 0;
    player->motion_data->last_request_id = 0;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->current.mode, MVS_MODE_STAND);
    const KZVECTOR4 goal = Vec(0, 0, 1000.0f, 1);
    ASSERT_TRUE(Mvs_Motion_MoveTo(player, goal, 0, 0));
    AI_CLOCK* clock = AI_GetGameClock();
    std::set<int32_t> modes_seen;
    constexpr float kStep = 1.0f / 60.0f;
    float top_speed = 0.0f;
    int32_t frame = 0;
    for (; frame < 900; ++frame) {
        clock->last_step = kStep;
        clock->time += kStep;
        Mvs_UpdateActor(player, kStep);
        AnimActor_Update(player, kStep);
        AnimActor_EndFrame(player);
        modes_seen.insert(record->current.mode);
        top_speed = std::max(top_speed, static_cast<ANIMATION_ACTOR*>(player)->speed);
        if (record->current.flags & MVS_MOTION_FLAG_DEST_ARRIVED) break;
    }
    ASSERT_LT(frame, 900) << "the player never arrived";
    const float dx = player->position.x - goal.x, dz = player->position.z - goal.z;
    EXPECT_LE(dx * dx + dz * dz, 3716.1206f) << "stood at " << player->position.x << ", " << player->position.z;
    EXPECT_EQ(record->current.mode, MVS_MODE_STAND);
    EXPECT_TRUE(modes_seen.count(MVS_MODE_FORWARD)) << "it ran";
    EXPECT_TRUE(modes_seen.count(MVS_MODE_STOP)) << "it stopped";
    EXPECT_GT(top_speed, 250.0f);
    EXPECT_FALSE(Mvs_Motion_NeedsMoveTo(player, goal, 0, 100.0f)) << "no new move is asked";
}

TEST_F(LocomotionContent, AnAnimationEndSwitchesAtOnce) {
    if (!loaded_) GTEST_SKIP() << "motion.iff or qbl_animations.iff was not built";
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->controller->input.request = 0;
    player->motion_data->last_request_id = 0;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    MVS_MOTION_RECORD* record = Mvs_GetMotionRecord(player);
    // Running: the requested selection is the run node's forward loop.
    Mvs_Motion_ReselectNode(player, 1.0f, 0, 0, &record->requested);
    ASSERT_EQ(record->requested.mode, MVS_MODE_FORWARD);
    record->current.mode = MVS_MODE_LAUNCH;
    record->target = record->requested;
    record->mismatchTime = 0.0f;
    ASSERT_GT(Mvs_Motion_MinimumTime(MVS_MODE_LAUNCH, MVS_MODE_FORWARD), record->mismatchTime);
    Mvs_Motion_AnimOver(player, nullptr, MVS_DECIDE_NO_CHANGE);
    EXPECT_EQ(record->current.mode, MVS_MODE_FORWARD) << "not held back by the minimum time";
    EXPECT_EQ(record->atAnimOver.mode, MVS_MODE_LAUNCH);
    EXPECT_EQ(player->animator->primary.animation, Mvs_Candidate_Animation(record->current.candidate));
}

}  // namespace
