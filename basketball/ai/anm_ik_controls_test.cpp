#include "basketball/ai/anm_ik_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"

namespace {

// A control that stays for a number of updates and logs what it is asked.
class COUNTING_CONTROL : public ANIMATION_IK_CONTROL {
public:
    COUNTING_CONTROL(std::string* log, char name, int updates) : log_(log), name_(name), updates_(updates) {}
    ~COUNTING_CONTROL() override { *log_ += std::string("~") + name_; }
    int32_t Update(float) override { return updates_-- > 0 ? 1 : 0; }
    void AddConstraints(ANIM_IK_CONSTRAINT_LIST*) override { *log_ += std::string("+") + name_; }
    int32_t UsesActor(const ANIMATION_ACTOR*) const override { return 0; }
    void AfterSolve() override { *log_ += std::string("!") + name_; }

private:
    std::string* log_;
    char name_;
    int updates_;
};

class WINDOW_CONTROL : public ANIMATION_IK_CONTROL_NODE_BASE {
public:
    using ANIMATION_IK_CONTROL_NODE_BASE::ANIMATION_IK_CONTROL_NODE_BASE;
    void AddConstraints(ANIM_IK_CONSTRAINT_LIST*) override {}
};

TEST(IkControls, PushAndRemoveKeepTheLinksAndCounts) {
    std::string log;
    ANIMATION_IK_CONTROL_LIST list;
    AI_REF_PTR<ANIMATION_IK_CONTROL> a(new COUNTING_CONTROL(&log, 'a', 5));
    AI_REF_PTR<ANIMATION_IK_CONTROL> b(new COUNTING_CONTROL(&log, 'b', 5));
    AI_REF_PTR<ANIMATION_IK_CONTROL> c(new COUNTING_CONTROL(&log, 'c', 5));
    AnimIk_PushControl(&list, a);
    EXPECT_EQ(list.Get(), a.Get());
    EXPECT_FALSE(a->previous);
    EXPECT_FALSE(a->next);
    AnimIk_PushControl(&list, b);
    AnimIk_PushControl(&list, c);  // c, b, a
    EXPECT_EQ(a->previous.Get(), b.Get());
    AnimIk_RemoveControl(&list, b);
    EXPECT_EQ(c->next.Get(), a.Get());
    EXPECT_EQ(a->previous.Get(), c.Get());
    EXPECT_FALSE(b->next);
    b.Release();
    EXPECT_EQ(log, "~b") << "the last reference deletes it";
    a.Release();
    c.Release();
    AnimIk_ClearControls(&list);
    EXPECT_EQ(log, "~b~c~a");
}

TEST(IkControls, ListUpdateDropsFinishedControlsAndVisitsTheRest) {
    std::string log;
    ANIMATION_IK_CONTROL_LIST list;
    AnimIk_PushControl(&list, AI_REF_PTR<ANIMATION_IK_CONTROL>(new COUNTING_CONTROL(&log, 'a', 2)));
    AnimIk_PushControl(&list, AI_REF_PTR<ANIMATION_IK_CONTROL>(new COUNTING_CONTROL(&log, 'b', 0)));
    AnimIk_UpdateControls(&list, 1.0f / 60.0f);
    EXPECT_EQ(log, "~b+a!a");
    AnimIk_UpdateControls(&list, 1.0f / 60.0f);
    AnimIk_UpdateControls(&list, 1.0f / 60.0f);
    EXPECT_EQ(log, "~b+a!a+a!a~a");
    EXPECT_FALSE(list);
}

TEST(IkControls, NodeWindowRampsInHoldsAndFades) {
    ANIMATION_ACTOR actor;
    // start 1.0, full-in 1.2, fade-out 2.0, end 2.5, weight 0.8.
    WINDOW_CONTROL control(&actor, 1.2, 2.0, 0.2f, 0.5f, 0.8f);
    const struct {
        double time;
        float weight;
    } cases[] = {{0.9, 0.0f}, {1.1, 0.4f}, {1.5, 0.8f}, {2.25, 0.4f}, {2.5, 0.0f}};
    for (const auto& c : cases) {
        actor.animator->frame_start = actor.animator->frame_end = c.time;
        EXPECT_NEAR(control.GetWeight(), c.weight, 1e-5f) << c.time;
    }
    actor.animator->frame_start = actor.animator->frame_end = 1.1;
    EXPECT_TRUE(control.IsFadingIn());
    EXPECT_EQ(control.Update(0.0f), 1);
    // A zero-length fade-out only ends the window; it does not zero it.
    WINDOW_CONTROL sudden(&actor, 1.2, 2.0, 0.2f, 0.0f, 1.0f);
    actor.animator->frame_start = actor.animator->frame_end = 1.5;
    EXPECT_FLOAT_EQ(sudden.GetWeight(), 1.0f);
}

TEST(IkControls, NewAnimationStartsTheFadeOut) {
    ANIMATION_ACTOR actor;
    WINDOW_CONTROL control(&actor, 1.2, 2.0, 0.2f, 0.5f, 0.8f);
    actor.animator->frame_start = actor.animator->frame_end = 1.5;
    actor.animator->blend_duration = 0.2f;
    AnmEvents_Raise(&actor.animator->events, {ANIMATION_EVENT_STARTED, nullptr, nullptr, nullptr});
    EXPECT_NEAR(control.fade_out, 1.5, 1e-6);
    EXPECT_NEAR(control.end, 1.7, 1e-6);
}

TEST(IkControls, FeetWeightFollowsSpeedTiltAndTokens) {
    EXPECT_FLOAT_EQ(AnimIk_FeetWeight(75.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(AnimIk_FeetWeight(40.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimIk_FeetWeight(150.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(AnimIk_FeetWeight(150.0f, 0.6f, 0.0f), (0.67560f - 0.6f) / (0.67560f - 0.49997f), 1e-4f);
    EXPECT_FLOAT_EQ(AnimIk_FeetWeight(150.0f, 0.7f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimIk_FeetWeight(150.0f, 0.0f, 0.75f), 0.25f);
}

}  // namespace
