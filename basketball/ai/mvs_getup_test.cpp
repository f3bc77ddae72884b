#include "basketball/ai/mvs_getup.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/anm_test_records.h"

namespace {

class MvsGetUp : public ::testing::Test {
protected:
    MvsGetUp() : scene(2), actor(scene.players[0]), clip(AnmTest_Build(AnmTest_RootClip(31, 0.0f))) {
        KZRandom_Seed(AI_GetRandom(), 11);
        GameType_StartNormalGame();
        GameType_SetGameState(9);
        for (MVS_ANIM_REF& ref : getups) ref.animation = clip.Get();
        Mvs_SetGetUpTables(getups, injured, nullptr);
    }
    ~MvsGetUp() override {
        Mvs_SetGetUpTables(nullptr, nullptr, nullptr);
        GameType_DestroyCurrent();
    }
    AI_TEST_SCENE scene;
    AI_PLAYER* actor;
    ANM_TEST_RECORD clip;
    MVS_ANIM_REF getups[MVS_GETUP_TABLE_SIZE];
    MVS_INJURED_GETUP_ENTRY injured[MVS_INJURED_GETUP_TABLE_SIZE];
};

TEST_F(MvsGetUp, GettingUpIsQuickerOnlyWhilePlayGoesOn) {
    struct Case {
        int32_t game_state;
        float rate;
    };
    for (const Case& c : {Case{10, 1.25f}, Case{9, 1.1f}, Case{8, 1.1f}, Case{14, 1.1f}}) {
        GameType_SetGameState(c.game_state);
        EXPECT_FLOAT_EQ(Mvs_GetUpPlayRate(), c.rate) << c.game_state;
    }
}

TEST_F(MvsGetUp, AFallEndsInTheGetUpOfItsKindWithTheActorLocked) {
    Mvs_StartGetUpAfterFall(actor, 0);
    EXPECT_FALSE(Mvs_GetCurrentState(actor)->IsKindOf(MVS_GET_UP_STATE::ClassId)) << "kind 0 is no fall";
    Mvs_StartGetUpAfterFall(actor, 3);
    auto* state = static_cast<MVS_GET_UP_STATE*>(Mvs_GetCurrentState(actor));
    ASSERT_TRUE(state->IsKindOf(MVS_GET_UP_STATE::ClassId));
    EXPECT_EQ(state->index, 3);
    EXPECT_EQ(state->GetStateType(), 44);
    EXPECT_NE(actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK, 0u);
    // A locked actor is not taken out of his state.
    Mvs_StartGetUpAfterFall(actor, 2);
    EXPECT_EQ(Mvs_GetCurrentState(actor), state);
    Mvs_SetActorTimedFlag(actor);
    state->end_word = 1;
    Mvs_FinishGetUp(actor);
    EXPECT_EQ(state->end_word, 0);
    EXPECT_EQ(AI_IsTimedFlagActive(actor->motion_data), 0);
}

TEST_F(MvsGetUp, TheTwoActorGetUpIsNeverTriedDuringPlayOrAnInbound) {
    for (int32_t game_state : {8, 10}) {
        GameType_SetGameState(game_state);
        EXPECT_EQ(Mvs_TryTwoPlayerGetUp(actor, 1), 0);
    }
}

TEST(InjuryFlags, OnlyKindsOneToThreeOnEitherSideGetUp) {
    struct Case {
        int32_t kind, side;
        uint32_t flags;
    };
    const Case cases[] = {{0, 0, 0},       {4, 0, 0},       {1, 2, 0},       {1, -1, 0},
                          {1, 0, 0xa000u}, {1, 1, 0xc000u}, {2, 0, 0x12000u}, {3, 1, 0x14000u}};
    for (const Case& c : cases) EXPECT_EQ(Mvs_InjuryGetUpFlags(c.kind, c.side), c.flags) << c.kind << "/" << c.side;
    EXPECT_EQ(Mvs_MirrorInjuryFlags(0x2000u), 0x4000u);
    EXPECT_EQ(Mvs_MirrorInjuryFlags(0x4000u), 0x2000u);
    EXPECT_EQ(Mvs_MirrorInjuryFlags(0x8000u | 0x40u | 0x200u), 0x8000u | 0x80u | 0x100u);
}

TEST_F(MvsGetUp, AnEntryFittingBothWaysCountsTwiceInTheChoice) {
    ANM_TEST_RECORD mirrored_clip = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    ANM_TEST_RECORD other_clip = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    // Entry 0 serves both sides plain (so its mirror does too); entry 1 only side 0.
    injured[0] = {{0, clip.Get()}, {0, mirrored_clip.Get()}, 0x8000u | 0x2000u | 0x4000u};
    injured[1] = {{0, other_clip.Get()}, {0, nullptr}, 0x8000u | 0x2000u};
    int32_t counts[3] = {0, 0, 0};
    for (int32_t i = 0; i < 600; ++i) {
        int32_t mirrored = -1;
        const ANM_ANIMATION* chosen = Mvs_ChooseInjuredGetUp(0x8000u | 0x2000u, &mirrored);
        ASSERT_NE(chosen, nullptr);
        ++counts[chosen == clip.Get() ? 0 : chosen == mirrored_clip.Get() ? 1 : 2];
    }
    for (int32_t c : counts) EXPECT_GT(c, 140) << "three even candidates";
    EXPECT_EQ(Mvs_ChooseInjuredGetUp(0x10000u | 0x2000u, nullptr), nullptr) << "no entry for kinds 2-3";
}

TEST_F(MvsGetUp, AnInjuryWithoutAGetUpEndsInTheDefaultState) {
    injured[0] = {{0, clip.Get()}, {0, nullptr}, 0x8000u | 0x2000u};
    for (int32_t kind : {0, 4}) {
        Mvs_StartInjury(actor, clip.Get(), kind, 0);
        MVS_STATE* state = Mvs_GetCurrentState(actor);
        ASSERT_TRUE(state->IsKindOf(MVS_INJURED_STATE::ClassId));
        EXPECT_EQ(state->GetStateType(), 74);
        AI_REF_PTR<MVS_STATE> held(state);
        state->AnimOver(nullptr, -1);
        EXPECT_FALSE(Mvs_GetCurrentState(actor)->IsKindOf(MVS_INJURED_GET_UP_STATE::ClassId)) << kind;
    }
    Mvs_StartInjury(actor, clip.Get(), 1, 0);
    AI_REF_PTR<MVS_STATE> held(Mvs_GetCurrentState(actor));
    held->AnimOver(nullptr, -1);
    EXPECT_TRUE(Mvs_GetCurrentState(actor)->IsKindOf(MVS_INJURED_GET_UP_STATE::ClassId)) << "kind 1 side 0 gets up";
}

}  // namespace
