#include "basketball/ai/anm_token_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_test_records.h"

namespace {

struct TOKEN_EVENT_SPEC {
    int16_t type;
    std::vector<uint32_t> payload;
};

class TokenEvents : public ::testing::Test {
protected:
    TokenEvents() : scene(1), player(scene.players[0]), data(Mvs_GetQblData(player)) {
        AiTrace_Clear();
        AI_ResetReportCount();
    }
    ~TokenEvents() override { AiTrace_Clear(); }

    // A one-second clip carrying the tokens at 0.5 s; the first one fires.
    void Fire(std::vector<TOKEN_EVENT_SPEC> tokens, bool mirrored = false) {
        ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 0.0f);
        clip.mirrored = mirrored;
        for (TOKEN_EVENT_SPEC& t : tokens) clip.tokens.push_back({t.type, 0.5f, std::move(t.payload)});
        const ANM_TEST_RECORD record = AnmTest_Build(clip);
        ASSERT_NE(record.Get(), nullptr);
        const ANM_TOKEN* token = Anm_GetFirstToken(record.Get());
        while (token && token->type != tokens.front().type) token = Anm_GetNextToken(record.Get(), token);
        ASSERT_NE(token, nullptr);
        const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(token->type);
        ASSERT_NE(reaction, nullptr);
        ASSERT_NE(reaction->callback, nullptr) << token->type;
        reaction->callback(token, record.Get(), player, reaction);
    }
    // The recorded calls of one name, as (first, second) pairs.
    std::vector<std::pair<float, float>> Calls(const char* name) const {
        std::vector<std::pair<float, float>> calls;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
            if (std::strcmp(entry->name, name) == 0) calls.emplace_back(entry->first, entry->second);
        }
        return calls;
    }
    static uint32_t F(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    MVS_QBL_ACTOR_DATA* data;
};

TEST_F(TokenEvents, EveryEventTypeHasAReaction) {
    for (int16_t type : {26, 27, 28, 50, 56, 58, 59, 60, 64, 65, 66, 68, 69, 70, 72, 73, 74, 75, 77, 80, 84, 94, 101,
                         110, 111, 126, 137, 139, 143, 144, 147, 148, 149, 151, 154}) {
        const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(type);
        ASSERT_NE(reaction, nullptr);
        EXPECT_NE(reaction->callback, nullptr) << type;
    }
}

TEST_F(TokenEvents, AShooterGrabsAndLetsGoOfTheRim) {
    Fire({{27, {}}});
    EXPECT_TRUE(Calls("Basket_OnRimContact").empty()) << "only a shooter touches the rim";
    data->current_shot_kind = 5;
    Fire({{27, {}}});
    ASSERT_EQ(Calls("Basket_OnRimContact").size(), 1u);
    EXPECT_EQ(Calls("Basket_OnRimContact")[0].first, 4.0f);
    EXPECT_EQ(Calls("Player:Rim-Grab").size(), 1u);
    EXPECT_NE(data->qbl_flags & 0x100000u, 0u) << "hanging";
    Fire({{28, {}}, {70, {4}}});
    EXPECT_EQ(Calls("Basket_OnRimContact").back().first, 5.0f);
    EXPECT_TRUE(Calls("Player:Rim-Release").empty()) << "the clip's sound token of kind 4 takes its place";
    EXPECT_EQ(data->qbl_flags & 0x100000u, 0u);
    AiTrace_Clear();
    Fire({{26, {}}, {27, {}}});
    EXPECT_TRUE(Calls("Basket_OnRimContact").empty()) << "a touch in a clip that grabs is the grab's";
}

TEST_F(TokenEvents, PresentationReportsFollowEventAndPhase) {
    struct Case {
        uint32_t event, phase;
        float reported_event, value;
    } cases[] = {{0, 2, 81, 1}, {1, 0, 80, 49}, {51, 0, 80, 49}, {3, 0, 80, 2}, {6, 0, 80, 4}, {54, 0, 80, 52}};
    for (const Case& c : cases) {
        AiTrace_Clear();
        Fire({{69, {c.event, c.phase}}});
        const auto calls = Calls("Presentation_ReportEvent");
        ASSERT_EQ(calls.size(), 1u) << c.event << "/" << c.phase;
        EXPECT_EQ(calls[0].first, c.reported_event);
        EXPECT_EQ(calls[0].second, c.value);
    }
    AiTrace_Clear();
    Fire({{69, {5, 0}}});
    EXPECT_EQ(Calls("Presentation_SetFeaturedPlayer").size(), 1u);
    EXPECT_TRUE(Calls("Presentation_ReportEvent").empty());
}

TEST_F(TokenEvents, EffectTokensRangeCheckTheirKindAndBone) {
    Fire({{72, {0, 2, F(0.0f), F(10.0f), F(0.0f)}}});
    const auto spawned = Calls("Arena_SpawnEffect");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, 2.0f) << "effect kind 0 is arena effect 2";
    EXPECT_FLOAT_EQ(spawned[0].second, player->position.y + 10.0f);
    for (const std::vector<uint32_t>& bad : {std::vector<uint32_t>{7, 0, 0, 0, 0}, {0, 5, 0, 0, 0}}) {
        AiTrace_Clear();
        const int32_t reports = AI_GetReportCount();
        Fire({{72, bad}});
        EXPECT_TRUE(Calls("Arena_SpawnEffect").empty());
        EXPECT_EQ(AI_GetReportCount(), reports + 1) << "a bad token is reported";
    }
}

TEST_F(TokenEvents, HandValuesSwapSidesInAMirroredClip) {
    Fire({{50, {0, 2}}});
    EXPECT_EQ(data->hand_values[0], 2);
    EXPECT_EQ(data->hand_values[1], 0);
    Fire({{50, {0, 1}}}, true);
    EXPECT_EQ(data->hand_values[1], 1) << "side 0 of a mirrored clip is the second hand";
    Fire({{50, {2, 0}}});
    EXPECT_EQ(data->hand_values[0], 0);
    EXPECT_EQ(data->hand_values[1], 0);
    Fire({{56, {3}}});
    EXPECT_EQ(data->motion_mode_type, 3);
}

TEST_F(TokenEvents, PropTokensTakeShowAndDropGenericProps) {
    AI_CreateGenericProps();
    Fire({{74, {2}}});
    AI_GENERIC_PROP* third = AI_GetGenericProp(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->owner, player) << "indices 2 and 3 are exchanged";
    Fire({{77, {2}}});
    EXPECT_EQ(third->owner, nullptr);
    EXPECT_EQ(third->hidden, 1);
    const int32_t reports = AI_GetReportCount();
    Fire({{74, {99}}});
    EXPECT_EQ(AI_GetReportCount(), reports + 1) << "no prop 99";
    AI_DestroyGenericProps();
}

TEST_F(TokenEvents, RumbleAndSoundTokens) {
    Fire({{68, {0, 1, 2}}});
    ASSERT_EQ(Calls("Actor_Rumble").size(), 1u);
    EXPECT_EQ(Calls("Actor_Rumble")[0].first, 10.0f) << "target 1, level 2";
    Fire({{68, {0, 3, 0}}});
    EXPECT_EQ(Calls("Actor_Rumble").size(), 1u) << "no target 3";
    Fire({{70, {15}}});
    EXPECT_EQ(Calls("Actor_Rumble").back().first, 5.0f) << "sound kinds 14-16 rumble kind - 10";
    Fire({{70, {40}}});
    ASSERT_EQ(Calls("Player_PlaySoundKind").size(), 1u);
    EXPECT_EQ(Calls("Player_PlaySoundKind")[0].first, 40.0f);
}

TEST_F(TokenEvents, AnnouncerLinesGoToTheNamedPlayerOnly) {
    Fire({{60, {7, 0}}});
    ASSERT_EQ(Calls("Commentary_RequestPlayerLine").size(), 1u);
    EXPECT_EQ(Calls("Commentary_RequestPlayerLine")[0].first, 7.0f);
    const int32_t reports = AI_GetReportCount();
    Fire({{60, {7, 12}}});
    EXPECT_EQ(Calls("Commentary_RequestPlayerLine").size(), 1u);
    EXPECT_EQ(AI_GetReportCount(), reports + 1) << "key 12 is outside the table";
}

TEST_F(TokenEvents, StoryAndStudioTokensOutsideTheirScenesAreReported) {
    for (int16_t type : {139, 151}) {
        const int32_t reports = AI_GetReportCount();
        Fire({{type, {}}});
        EXPECT_EQ(AI_GetReportCount(), reports + 1) << type;
    }
    const int32_t reports = AI_GetReportCount();
    Fire({{137, {}}});
    EXPECT_EQ(AI_GetReportCount(), reports) << "a talk token is quiet without speakers";
}

TEST_F(TokenEvents, AGrabTakesTheNearestHeldBall) {
    Fire({{3, {}}});
    EXPECT_EQ(scene.ball->owner, nullptr) << "a ball nobody holds is not taken";
    scene.ball->holder = player;  // marked held, not yet in his hands
    Fire({{3, {}}});
    EXPECT_EQ(scene.ball->owner, player);
    EXPECT_EQ(scene.ball->state, 7);
    EXPECT_EQ(scene.ball->holder, player);
    scene.ball->DetachPropFromActor();
    scene.ball->holder = nullptr;
}

TEST_F(TokenEvents, DirectorAndPresentationEvents) {
    Fire({{101, {}}});
    Fire({{149, {}}});
    Fire({{84, {}}, {86, {0, 4}}});
    Fire({{84, {}}, {86, {0, 3}}});
    const auto events = Calls("Director_QueueEvent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, 316.0f);
    EXPECT_EQ(events[1].first, 351.0f);
    EXPECT_EQ(events[2].first, 50.0f);
    Fire({{111, {}}});
    EXPECT_EQ(Calls("Presentation_ReportEvent").back().first, 104.0f);
    Fire({{64, {}}});
    EXPECT_EQ(player->token_values[0], 5.0f);
    Fire({{66, {}}});
    EXPECT_EQ(player->token_values[1], 5.0f);
    Fire({{65, {}}});
    EXPECT_EQ(player->token_values[0], 0.0f);
}

}  // namespace
