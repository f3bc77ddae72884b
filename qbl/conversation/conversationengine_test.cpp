#include "qbl/conversation/conversationengine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/conversation/conversationhelper.h"
#include "qbl/conversation/defaultconversationengine.h"

namespace {
std::vector<uint32_t> g_conversation_trace;
int g_conversation_gate = 0;

int ConversationTestOpenGate(void*, int32_t, const CONVERSATION_ARGUMENT*) { return g_conversation_gate; }
int ConversationTestNever(void*, int32_t, const CONVERSATION_ARGUMENT*) { return 0; }
void ConversationTestNoteAction(void*, int32_t, const CONVERSATION_ARGUMENT* arguments) {
    g_conversation_trace.push_back(arguments ? arguments[0].value : 0);
}
void ConversationTestOtherAction(void*, int32_t, const CONVERSATION_ARGUMENT*) { g_conversation_trace.push_back(999); }
void ConversationTestListener(void*, CONVERSATION_TRANSITION*, CONVERSATION_SCENE*, CONVERSATION_SCENE* entered) {
    g_conversation_trace.push_back(entered ? 1000 + entered->id : 2000);
}

constexpr uint32_t kNote = KZStringCrcConst("note");
constexpr uint32_t kGate = KZStringCrcConst("gate");

// Scenes 1 -> 2 -> 3 (gated) -> 4 (no transitions); each notes its id.
struct CHAIN {
    CONVERSATION_ARGUMENT ids[4] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};
    CONVERSATION_ACTION actions[4] = {};
    CONVERSATION_SCENE scenes[4] = {};
    CONVERSATION_TRANSITION transitions[3] = {};
    CONVERSATION conversation{};
    CONVERSATION_SET set{};

    CHAIN() {
        for (int i = 0; i < 4; ++i) {
            actions[i] = {nullptr, kNote, 1, &ids[i]};
            scenes[i].id = static_cast<uint32_t>(i + 1);
            scenes[i].first_action = &actions[i];
        }
        for (int i = 0; i < 3; ++i) {
            transitions[i] = {nullptr, i == 2 ? kGate : 0u, 0, &scenes[i + 1], 0, 0, nullptr};
            scenes[i].first_transition = &transitions[i];
        }
        // Scene tree: 2 at the root, 1 left, 3 right, 4 right of 3.
        scenes[1].left = &scenes[0];
        scenes[1].right = &scenes[2];
        scenes[2].right = &scenes[3];
        conversation = {nullptr, nullptr, &scenes[0], &scenes[1], 77, 0};
        set.root = &conversation;
        set.conversations = &conversation;
        set.conversation_count = 1;
        set.actions = actions;
        set.action_count = 4;
        set.transitions = transitions;
        set.transition_count = 3;
    }
};

class ConversationEngine : public ::testing::Test {
protected:
    void SetUp() override {
        g_conversation_trace.clear();
        g_conversation_gate = 0;
        engine.RegisterAction(kNote, ConversationTestNoteAction, nullptr);
        engine.RegisterCondition(kGate, ConversationTestOpenGate, nullptr);
        engine.AddSceneListener(ConversationTestListener, nullptr);
        engine.AddConversations(&chain.set);
    }
    CONVERSATION_ENGINE engine;
    CHAIN chain;
};

TEST_F(ConversationEngine, SatisfiedScenesRunInOneUpdateAndAGateHoldsTheConversation) {
    ASSERT_EQ(engine.StartConversation(77), 1);
    EXPECT_EQ(g_conversation_trace, (std::vector<uint32_t>{1, 1001}));
    g_conversation_trace.clear();
    engine.Update(0.5f);
    EXPECT_EQ(g_conversation_trace, (std::vector<uint32_t>{2, 1002, 3, 1003}));
    EXPECT_EQ(engine.current_scene, &chain.scenes[2]);
    engine.Update(0.5f);
    EXPECT_FLOAT_EQ(engine.time_in_scene, 0.5f) << "a held scene keeps counting";
    g_conversation_gate = 1;
    g_conversation_trace.clear();
    engine.Update(0.1f);
    // Scene 4 has no transitions: entered and ended in the same update.
    EXPECT_EQ(g_conversation_trace, (std::vector<uint32_t>{4, 1004, 2000}));
    EXPECT_EQ(engine.current_scene, nullptr);
    EXPECT_EQ(engine.current_conversation, nullptr);
}

TEST_F(ConversationEngine, StartsAtASceneOnlyWhenBothIdsExist) {
    EXPECT_EQ(engine.StartConversation(5), 0);
    EXPECT_EQ(engine.StartConversationAtScene(77, 9), 0);
    EXPECT_EQ(engine.current_conversation, nullptr);
    EXPECT_EQ(engine.StartConversationAtScene(77, 4), 1);
    EXPECT_EQ(engine.current_scene, &chain.scenes[3]);
    EXPECT_EQ(CONVERSATION_ENGINE::FindScene(&chain.conversation, 3), &chain.scenes[2]);
}

TEST_F(ConversationEngine, UnregisteredConditionsCountAsSatisfiedAndAreReportedOnLoad) {
    CONVERSATION_ENGINE bare;
    const int32_t reports = ConversationEngine_GetReportCount();
    bare.AddConversations(&chain.set);
    // Four actions and the gated transition name nothing registered.
    EXPECT_EQ(ConversationEngine_GetReportCount(), reports + 5);
    EXPECT_EQ(ConversationEngine_GetLastReportedName(), kGate);
    bare.StartConversation(77);
    bare.Update(0.1f);
    EXPECT_EQ(bare.current_scene, nullptr) << "every transition passed and the last scene ended it";
    // A first scene without transitions ends at the next update, after its actions ran.
    EXPECT_EQ(bare.StartConversationAtScene(77, 4), 1);
    EXPECT_EQ(bare.current_scene, &chain.scenes[3]);
    bare.Update(0.1f);
    EXPECT_EQ(bare.current_scene, nullptr);
}

TEST_F(ConversationEngine, ATransitionIntoNoSceneEndsTheConversation) {
    chain.transitions[0].target = nullptr;
    engine.StartConversation(77);
    g_conversation_trace.clear();
    engine.Update(0.1f);
    EXPECT_EQ(engine.current_scene, nullptr);
    EXPECT_EQ(engine.current_conversation, nullptr);
    EXPECT_EQ(g_conversation_trace, (std::vector<uint32_t>{2000, 2000}));
    engine.Update(0.1f);  // idle: nothing
    EXPECT_EQ(g_conversation_trace.size(), 2u);
}

TEST(ConversationRegistration, ConditionsKeepTheSecondActionsTheFirstAndTablesLeaveTheirLastPlaceFree) {
    CONVERSATION_ENGINE engine;
    engine.RegisterCondition(5, ConversationTestNever, nullptr);
    engine.RegisterCondition(5, ConversationTestOpenGate, nullptr);
    EXPECT_EQ(engine.FindCondition(5)->callback, reinterpret_cast<void*>(ConversationTestOpenGate));
    engine.RegisterAction(5, ConversationTestNoteAction, nullptr);
    engine.RegisterAction(5, ConversationTestOtherAction, nullptr);
    EXPECT_EQ(engine.FindAction(5)->callback, reinterpret_cast<void*>(ConversationTestNoteAction));

    for (uint32_t name = 100; name < 200; ++name) engine.RegisterCondition(name, ConversationTestNever, nullptr);
    EXPECT_EQ(engine.condition_count, 31);
    for (uint32_t name = 100; name < 300; ++name) engine.RegisterAction(name, ConversationTestNoteAction, nullptr);
    EXPECT_EQ(engine.action_count, 127);
    for (int32_t i = 1; i < engine.condition_count; ++i)
        EXPECT_LT(engine.conditions[i - 1].name, engine.conditions[i].name);

    CONVERSATION_TRANSITION unconditional{};
    EXPECT_EQ(engine.GetConditionCallback(&unconditional, nullptr), nullptr);
    unconditional.condition = 12345;
    EXPECT_EQ(engine.GetConditionCallback(&unconditional, nullptr), nullptr);
    engine.SetTransitionPolicy(6);
    EXPECT_EQ(engine.transition_policy, 0);
    engine.SetTransitionPolicy(5);
    EXPECT_EQ(engine.transition_policy, 5);
}

TEST(ConversationSetData, StoredReferencesBecomeAddresses) {
    // A set of one conversation with one scene, stored self-relative plus one.
    struct STORED {
        CONVERSATION_SET set;
        CONVERSATION conversation;
        CONVERSATION_SCENE scene;
    } stored{};
    auto store = [](void* field, const void* target) {
        const uint64_t v = reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(field) + 1;
        std::memcpy(field, &v, sizeof(v));
    };
    store(&stored.set.root, &stored.conversation);
    store(&stored.set.conversations, &stored.conversation);
    store(&stored.set.scenes, &stored.scene);
    stored.set.conversation_count = 1;
    stored.set.scene_count = 1;
    store(&stored.conversation.first_scene, &stored.scene);
    store(&stored.conversation.scene_root, &stored.scene);
    stored.conversation.id = 3;
    stored.scene.id = 8;
    ConversationSet_Relocate(&stored.set);
    EXPECT_EQ(stored.set.root, &stored.conversation);
    EXPECT_EQ(stored.conversation.first_scene, &stored.scene);
    EXPECT_EQ(stored.set.actions, nullptr);
    DEFAULT_CONVERSATION_ENGINE engine;
    engine.AddConversations(&stored.set);
    EXPECT_EQ(engine.StartConversationAtScene(3, 8), 1);
}

TEST(ConversationConditions, OperatorsCompareByNameByIndexAndUnsigned) {
    EXPECT_EQ(CompareByName(5, KZStringCrcConst("GreaterThan"), 3), 1);
    EXPECT_EQ(ConversationEngineHelper_CompareValues(5, 1, 3), 1);
    EXPECT_EQ(CompareByName(5, KZStringCrcConst("Bigger"), 3), 0);
    EXPECT_EQ(ConversationEngineHelper_CompareValues(5, 6, 3), 0);
    EXPECT_STREQ(ConversationEngine_GetLastReport(), "Invalid Operator!");
    EXPECT_EQ(CompareByNameUnsigned(0x90000000u, KZStringCrcConst("GreaterThan"), 0x10000000u), 1);
    EXPECT_EQ(CompareByName(static_cast<int32_t>(0x90000000u), KZStringCrcConst("GreaterThan"), 0x10000000), 0);
    int32_t index = -1;
    EXPECT_TRUE(ConversationEngineHelper_MapStringCRCToComparisonOperator(KZStringCrcConst("NotEquals"), &index));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(ConversationEngineHelper_MapStringCRCToWhichPlayer(KZStringCrcConst("Rival"), &index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(ConversationEngineHelper_MapStringCRCToScreenFadeColor(KZStringCrcConst("GREEN"), &index));
    EXPECT_STREQ(ConversationEngine_GetLastReport(), "Conversation Passed in Bad StringCrc, check the schema!");
}

CONVERSATION_ARGUMENT ConversationName(uint32_t hash) { return {CONVERSATION_ARGUMENT_NAME, hash}; }
CONVERSATION_ARGUMENT ConversationInteger(int32_t value) {
    return {CONVERSATION_ARGUMENT_INTEGER, static_cast<uint32_t>(value)};
}

// A career team named by a chosen hash.
class TEAM_NAMED_ENGINE : public DEFAULT_CONVERSATION_ENGINE {
public:
    uint32_t GetCareerTeamNameCrc() override { return 0x90000000u; }
};

TEST(ConversationConditions, RegisteredConditionsCheckTheirArgumentsAndReadTheEngine) {
    TEAM_NAMED_ENGINE engine;
    engine.RegisterCallbacks();
    auto holds = [&](uint32_t name, std::vector<CONVERSATION_ARGUMENT> arguments) {
        CONVERSATION_TRANSITION transition{};
        transition.condition = name;
        transition.argument_count = static_cast<int32_t>(arguments.size());
        transition.arguments = arguments.data();
        void* context = nullptr;
        CONVERSATION_CONDITION condition = engine.GetConditionCallback(&transition, &context);
        return condition ? condition(context, transition.argument_count, transition.arguments) : -1;
    };
    const uint32_t greater = KZStringCrcConst("GreaterThan");
    EXPECT_EQ(holds(KZStringCrcConst("compare_team_crc"),
                    {ConversationName(CONVERSATION_CAREER_TEAM), ConversationName(greater), ConversationName(0x10000000u)}),
              1);
    EXPECT_EQ(holds(KZStringCrcConst("compare_team_crc"),
                    {ConversationName(0x1234u), ConversationName(greater), ConversationName(0x10000000u)}),
              0)
        << "only the career team";
    engine.counter = 4;
    EXPECT_EQ(holds(KZStringCrcConst("misc_comparison"),
                    {ConversationInteger(3), ConversationName(KZStringCrcConst("Counter")), ConversationName(greater)}),
              1);
    EXPECT_EQ(holds(KZStringCrcConst("misc_comparison"),
                    {ConversationName(3), ConversationName(KZStringCrcConst("Counter")), ConversationName(greater)}),
              0)
        << "an operand of the wrong type";
    engine.random_result = 7;
    EXPECT_EQ(holds(0xFD6C2741u, {ConversationInteger(7), ConversationName(0xE8831F5Du), ConversationInteger(7)}), 1);
    EXPECT_EQ(holds(KZStringCrcConst("compare_value"),
                    {ConversationName(0x12345678u), ConversationName(KZStringCrcConst("Equals")), ConversationInteger(0)}),
              0)
        << "an unknown named value";
    EXPECT_EQ(holds(CONVERSATION_ELSE, {}), 0);
    engine.flow_step = 7;
    EXPECT_EQ(holds(0x87EDBD7Bu, {ConversationName(KZStringCrcConst("End"))}), 1);
}
}  // namespace
