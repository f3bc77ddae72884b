#include "basketball/ai/mvs_postread.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/mvs_lineup.h"
#include "basketball/ai/mvs_scoring_contact.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

int32_t ContactTestTraceCount(const char* name) {
    int32_t count = 0;
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::strcmp(AiTrace_GetEntry(i)->name, name) == 0) ++count;
    return count;
}

TEST(PostMoveRead, BiteChancesFollowTheRatingCurves) {
    struct CASE {
        float rating;
        int32_t kind;
        float chance;
    };
    for (const CASE& c : {CASE{0.6f, 1, 0.56f}, CASE{0.6f, POST_MOVE_SPECIAL_KIND, 0.028f}, CASE{0.1f, 1, 0.15f},
                          CASE{1.0f, 1, 1.0f}, CASE{0.4f, POST_MOVE_SPECIAL_KIND, 0.0f}}) {
        EXPECT_NEAR(PostMove_GetBiteChance(c.rating, c.kind), c.chance, 1e-5f) << c.rating << " " << c.kind;
    }
    EXPECT_EQ(PostMove_GetNextPhase(0), 1);
    EXPECT_EQ(PostMove_GetNextPhase(2), 0);
}

TEST(PostMoveRead, AnAiDefenderWhoBitesAdvancesTheMove) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* attacker = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    POST_MOVE_WORDS& words = *PostMove_GetWords();
    // A sure bite: top rating on an ordinary move expecting reaction 2.
    words = POST_MOVE_WORDS{0, 1, 2, 0, 2};
    for (float& value : defender->attribute_cache) value = 1.0f;
    ASSERT_EQ(PostMove_ReadDefender(attacker, defender), 1);
    EXPECT_EQ(words.phase, 1);
    EXPECT_FLOAT_EQ(defender->controller->input.stickSpeed, 1.0f);
    EXPECT_EQ(defender->behaviour_data->saved_command.stickSpeed, 1.0f);
    // No expected reaction: nothing is read.
    words = POST_MOVE_WORDS{0, 1, -1, 0, 0};
    EXPECT_EQ(PostMove_ReadDefender(attacker, defender), 0);
    // A kind-5 move (a bite one time in ten at the top rating) fools a
    // defender who bites.
    KZRandom_Seed(KZRandom_GetGlobal(), 77);
    int32_t bites = 0;
    for (int32_t i = 0; i < 400; ++i) {
        words = POST_MOVE_WORDS{0, POST_MOVE_SPECIAL_KIND, 1, 0, 0};
        if (!PostMove_ReadDefender(attacker, defender)) continue;
        ++bites;
        EXPECT_EQ(words.phase, POST_MOVE_FOOLED_PHASE);
    }
    EXPECT_NEAR(bites, 40, 25);
    words = POST_MOVE_WORDS{0, 0, -1, 0, 0};
}

// ---- scoring counter ----

TEST(ScoringContact, OnlyAScorerFasterThan228CmPerSecondCanCounter) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* scorer = scene.players[0];
    AI_PLAYER* defender = scene.players[1];
    scorer->position = Vec(0, 0, 0, 1);
    const uint32_t to_basket = AI_GetHeadingToBasket(scorer);
    const float angle = static_cast<float>(to_basket) * (6.2831853f / 65536.0f);
    defender->position = Vec(50.0f * std::sin(angle), 0, 50.0f * std::cos(angle), 1);
    scene.ball->AttachPropToActor(scorer);
    scorer->velocity = Vec(0, 0, 228.0f, 0);
    EXPECT_FALSE(ScoringCounter_IsEligible(scorer, defender));
    scorer->velocity = Vec(0, 0, 229.0f, 0);
    EXPECT_TRUE(ScoringCounter_IsEligible(scorer, defender));
    // No counter animation is authored: nothing starts.
    EXPECT_EQ(MVS_TryScoringCounter(scorer, defender), 0);
    // A team-mate never counters.
    EXPECT_FALSE(ScoringCounter_IsEligible(scorer, scene.players[0]));
    scene.ball->DetachPropFromActor();
    EXPECT_FALSE(ScoringCounter_IsEligible(scorer, defender));
    EXPECT_EQ(ScoringCounter_OffsetToAngle(10.0f), 1820);
    EXPECT_EQ(ScoringCounter_OffsetToAngle(-10.0f), -1820);
}

// ---- line-ups ----

TEST(TeamLineUps, AStoredSequenceIsPlayedAndAMissingOneOnlyWithAFallback) {
    AiTrace_Clear();
    LineUp_ClearStore();
    auto* stored = reinterpret_cast<MULTI_ACTOR_SEQUENCE*>(LineUp_GetEntry(1, 1));
    LineUp_GetEntry(1, 1)->sequence = stored;
    EXPECT_EQ(LineUp_Play(1, 1, 0, 0, 0), 1);
    EXPECT_EQ(ContactTestTraceCount("LineUp_BuildFallback"), 0);
    EXPECT_EQ(ContactTestTraceCount("LineUp_PlaceTeam"), 1);
    EXPECT_EQ(LineUp_Play(0, 0, 1, 0, 0), 0);
    EXPECT_EQ(LineUp_Play(0, 0, 0, 0, 1), 0);
    EXPECT_EQ(ContactTestTraceCount("LineUp_BuildFallback"), 0);
    // Without a stored one the fallback is asked for (and here there is none).
    EXPECT_EQ(LineUp_Play(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ContactTestTraceCount("LineUp_BuildFallback"), 1);
    LineUp_ClearStore();
    AiTrace_Clear();
    LineUp_BuildBoth(2, 0, 0);
    ASSERT_EQ(ContactTestTraceCount("LineUp_BuildTeam"), 2);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->second, 0.0f);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(1)->second, 1.0f);
    EXPECT_EQ(LineUp_GetParticipantFlags(0, 0, true), 72u | 0x101u);
    EXPECT_EQ(LineUp_GetParticipantFlags(2, 1, false), 40u | 4u);
    AiTrace_Clear();
}

}  // namespace
