#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_events.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_test_records.h"

namespace {

class TokenReactions : public ::testing::Test {
protected:
    TokenReactions() : scene(1), player(scene.players[0]), data(Mvs_GetQblData(player)) { AiTrace_Clear(); }
    ~TokenReactions() override { AiTrace_Clear(); }

    // A one-second clip moving at `speed` cm/s carrying one token.
    ANM_TEST_RECORD Clip(int16_t type, std::vector<uint32_t> payload, bool mirrored = false, float speed = 0.0f) {
        ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, speed);
        clip.mirrored = mirrored;
        clip.tokens.push_back({type, 0.5f, std::move(payload)});
        return AnmTest_Build(clip);
    }
    void Fire(const ANM_TEST_RECORD& record) {
        ASSERT_NE(record.Get(), nullptr);
        const ANM_TOKEN* token = Anm_GetFirstToken(record.Get());
        ASSERT_NE(token, nullptr);
        const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(token->type);
        ASSERT_NE(reaction, nullptr);
        ASSERT_NE(reaction->callback, nullptr) << token->type;
        reaction->callback(token, record.Get(), player, reaction);
    }

    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    MVS_QBL_ACTOR_DATA* data;
};

TEST_F(TokenReactions, BallHandTokensSwapInAMirroredClip) {
    struct CASE {
        int16_t type;
        bool mirrored;
        uint64_t bits;
    } cases[] = {{18, false, 2}, {18, true, 4}, {19, false, 4}, {19, true, 2}, {20, true, 6}};
    for (const CASE& c : cases) {
        data->qbl_flags = 0x308 | 0x6;
        Fire(Clip(c.type, {}, c.mirrored));
        EXPECT_EQ(data->qbl_flags & 0x30e, c.bits) << c.type << " mirrored " << c.mirrored;
    }
}

TEST_F(TokenReactions, MotionLevelTokenMeasuresTheRootSpeedWithoutAPayloadLevel) {
    struct CASE {
        uint32_t payload;
        float speed;
        int32_t level;
    } cases[] = {{0, 200.0f, 4}, {0, 50.0f, 1}, {0, 400.0f, 5}, {3, 400.0f, 3}, {6, 0.0f, 6}, {9, 50.0f, 1}};
    for (const CASE& c : cases) {
        data->motion_level = 2;
        Fire(Clip(1, {c.payload}, false, c.speed));
        EXPECT_EQ(data->motion_level, c.level) << c.payload << " at " << c.speed;
    }
}

TEST_F(TokenReactions, LowFlagTokenSetsOnZeroClearsOtherwiseAndSkipsBadIndices) {
    data->qbl_flags = 0;
    Fire(Clip(122, {5, 0}));
    EXPECT_EQ(data->qbl_flags, 1ull << 5);
    Fire(Clip(122, {5, 1}));
    EXPECT_EQ(data->qbl_flags, 0ull);
    Fire(Clip(122, {12, 0}));
    EXPECT_EQ(data->qbl_flags, 0ull) << "bit 12 is no flag of this token";
    Fire(Clip(122, {}));
    EXPECT_EQ(data->qbl_flags, 0ull) << "no payload: skipped";
}

TEST_F(TokenReactions, ReactionTokenExchangesSidesInAMirroredClip) {
    struct CASE {
        uint32_t level;
        bool mirrored;
        float expected;
    } cases[] = {{4, true, 5}, {4, false, 4}, {2, true, 3}, {5, true, 4}, {1, true, 1}, {0, true, 0}};
    for (const CASE& c : cases) {
        AiTrace_Clear();
        Fire(Clip(150, {2, c.level}, c.mirrored));
        ASSERT_EQ(AiTrace_GetCount(), 1);
        EXPECT_STREQ(AiTrace_GetEntry(0)->name, "Mvs_SetReaction");
        EXPECT_EQ(AiTrace_GetEntry(0)->first, 2.0f);
        EXPECT_EQ(AiTrace_GetEntry(0)->second, c.expected) << c.level << " mirrored " << c.mirrored;
    }
    AiTrace_Clear();
    Fire(Clip(150, {2, 6}));
    EXPECT_EQ(AiTrace_GetCount(), 0) << "a level beyond 5 is skipped";
}

TEST_F(TokenReactions, DribbleBeatAndFlagTokens) {
    data->qbl_flags = 0x200;
    Fire(Clip(21, {}));
    EXPECT_EQ(data->qbl_flags, 0x8ull);
    data->qbl_flags = 0x240;
    Fire(Clip(21, {}));
    EXPECT_EQ(data->qbl_flags, 0x148ull) << "a free stick holds the dribble";
    Fire(Clip(29, {}));
    EXPECT_NE(data->qbl_flags & 0x2000000, 0ull);
    Fire(Clip(30, {}));
    EXPECT_EQ(data->qbl_flags & 0x2000000, 0ull);
    Fire(Clip(115, {1, 0}));
    EXPECT_NE(data->qbl_flags & 0x40000000000000ull, 0ull);
    EXPECT_NE(data->qbl_flags & 0x100000000000ull, 0ull);
}

TEST_F(TokenReactions, TheDribbleBeatLocksTheBallInTheHandNearTheBasket) {
    AI_BALL ball;
    ball.AttachPropToActor(player);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateBallHandlerState(player)), 0);
    player->position = AI_GetTeamBasketPosition(player);
    player->position.z -= 300.0f;
    data->motion_level = 4;
    Fire(Clip(21, {}));
    EXPECT_EQ(ball.flags & 0x600000u, 0x600000u);
    EXPECT_EQ(ball.hand_lock_time, 150.0f);
    EXPECT_EQ(ball.hand_lock_weight, 0.25f);
    Fire(Clip(18, {}));
    EXPECT_EQ(ball.flags & 0x600000u, 0u) << "the next ball-hand token ends the lock";
    EXPECT_EQ(ball.hand_lock_time, 0.0f);
    // Walking, no lock.
    data->motion_level = 1;
    Fire(Clip(21, {}));
    EXPECT_EQ(ball.hand_lock_time, 0.0f);
    ball.DetachPropFromActor();
}

TEST_F(TokenReactions, StateReactionsGoByTheCurrentStateType) {
    Fire(Clip(34, {}));
    ASSERT_GE(AiTrace_GetCount(), 1);
    EXPECT_STREQ(AiTrace_GetEntry(AiTrace_GetCount() - 1)->name, "Mvs_Default_OnLand");
    AiTrace_Clear();
    Fire(Clip(10, {}));
    ASSERT_EQ(AiTrace_GetCount(), 1);
    EXPECT_STREQ(AiTrace_GetEntry(0)->name, "Mvs_Motion_ClearBallAction");
    // Types without a reaction of their own keep their flags and no callback.
    EXPECT_EQ(Anm_GetTokenReaction(4)->callback, nullptr);
    EXPECT_EQ(Anm_GetTokenReaction(61)->flags, ANM_TOKEN_FLAG_STOPS_STEP);
    EXPECT_EQ(Anm_GetTokenReaction(155), nullptr);
    EXPECT_EQ(Anm_GetTokenReaction(-1), nullptr);
}

}  // namespace
