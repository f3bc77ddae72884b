#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_pair_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_clock.h"

namespace {

class MvsPairFrame : public ::testing::Test {
protected:
    MvsPairFrame() : scene(2) {
        offense = scene.players[0];
        defense = scene.players[1];
    }
    // Puts both players in their states of a pair, linked to each other.
    template <typename OFFENSE, typename DEFENSE>
    void Pair(OFFENSE** out_offense, DEFENSE** out_defense) {
        auto* o = AI_New<OFFENSE>(offense);
        auto* d = AI_New<DEFENSE>(defense);
        ASSERT_TRUE(o && d);
        o->partner = defense;
        d->partner = offense;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(o), 0);
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(d), 0);
        ASSERT_EQ(Mvs_GetCurrentState(offense), o);
        ASSERT_EQ(Mvs_GetCurrentState(defense), d);
        *out_offense = o;
        *out_defense = d;
    }
    static void HandOn(AI_ACTOR* actor) {
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
    }
    static bool IsIn(AI_ACTOR* actor, KZCLASSID id) {
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        return state && state->IsKindOf(id) != nullptr;
    }

    AI_TEST_SCENE scene;
    AI_PLAYER* offense;
    AI_PLAYER* defense;
};

TEST_F(MvsPairFrame, AnEndedPostUpReleasesTheDefenderAndStampsBothEnds) {
    MVS_POSTUP2_OFFENSE_STATE* o = nullptr;
    MVS_POSTUP2_DEFENSE_STATE* d = nullptr;
    Pair(&o, &d);
    AI_CLOCK* clock = AI_GetGameClock();
    clock->time = 42.0;
    HandOn(offense);
    EXPECT_DOUBLE_EQ(Mvs_GetQblData(offense)->postup_end_time, 42.0);
    EXPECT_EQ(d->partner, nullptr);
    EXPECT_EQ(d->offenseDone, 1);
    // The defender leaves on his next frame and stamps his own end.
    clock->time = 42.5;
    d->Update();
    EXPECT_FALSE(IsIn(defense, MVS_POSTUP2_DEFENSE_STATE::ClassId));
    EXPECT_DOUBLE_EQ(Mvs_GetQblData(defense)->postup_end_time, 42.5);
    // So the same defender is not posted up again at once.
    EXPECT_EQ(Mvs_CheckPostupPair(offense, defense, 0), MVS_PAIR_TOO_SOON);
}

TEST_F(MvsPairFrame, APostUpDefenderLeavingFirstUnlinksTheOffense) {
    MVS_POSTUP2_OFFENSE_STATE* o = nullptr;
    MVS_POSTUP2_DEFENSE_STATE* d = nullptr;
    Pair(&o, &d);
    HandOn(defense);
    EXPECT_EQ(o->partner, nullptr);
    EXPECT_TRUE(IsIn(offense, MVS_POSTUP2_OFFENSE_STATE::ClassId));
}

TEST_F(MvsPairFrame, AnEndedDenialUnlinksTheDefenderAndCountsAsRecentForASecond) {
    MVS_DENY_OFFENSE_STATE* o = nullptr;
    MVS_DENY_DEFENSE_STATE* d = nullptr;
    Pair(&o, &d);
    AI_GetGameClock()->time = 10.0;
    HandOn(offense);
    EXPECT_DOUBLE_EQ(Mvs_GetQblData(offense)->deny_end_time, 11.0);
    EXPECT_EQ(d->partner, nullptr);
    d->Update();
    EXPECT_FALSE(IsIn(defense, MVS_DENY_DEFENSE_STATE::ClassId)) << "a defender without his man is handed on";
}

TEST_F(MvsPairFrame, ADenyOffenseLeavesWhenPlayIsNotLive) {
    MVS_DENY_OFFENSE_STATE* o = nullptr;
    MVS_DENY_DEFENSE_STATE* d = nullptr;
    Pair(&o, &d);
    o->Update();  // the test scene plays no live game
    EXPECT_FALSE(IsIn(offense, MVS_DENY_OFFENSE_STATE::ClassId));
    EXPECT_EQ(d->partner, nullptr);
}

TEST(MvsDenyRequest, TheStickAndButtonPickTheRequest) {
    struct CASE {
        float stick;
        bool button;
        uint32_t expected;
    } cases[] = {{0.0f, true, 0x1}, {0.39f, false, 0x1}, {0.4f, false, 0x8},
                 {0.89f, true, 0x8}, {0.9f, true, 0x10}, {1.0f, false, 0x2}};
    for (const CASE& c : cases) EXPECT_EQ(Mvs_DecideDenyRequest(c.stick, c.button), c.expected) << c.stick;
}

}  // namespace
