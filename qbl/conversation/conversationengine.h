// The conversation engine: a conversation is a graph of scenes authored in
// data. Entering a scene runs its actions once; every frame the engine tests
// the scene's transitions, each guarded by a named condition, and follows the
// one its chooser picks. A scene without transitions ends the conversation.
// The engine knows nothing of what names mean: conditions and actions are
// callbacks registered by name hash.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

constexpr uint32_t CONVERSATION_RESOURCE_TYPE = 0xE41E1914u;  // "CONVERSATIONS"
constexpr int32_t CONVERSATION_CONDITION_CAPACITY = 32;
constexpr int32_t CONVERSATION_ACTION_CAPACITY = 128;
constexpr int32_t CONVERSATION_LISTENER_CAPACITY = 4;
constexpr int32_t CONVERSATION_TRANSITION_LIST = 128;

enum CONVERSATION_ARGUMENT_TYPE : uint32_t {
    CONVERSATION_ARGUMENT_INTEGER = 0,
    CONVERSATION_ARGUMENT_FLOAT = 1,  // the IEEE single's bits
    CONVERSATION_ARGUMENT_NAME = 2,
};

struct CONVERSATION_ARGUMENT {
    uint32_t type;
    uint32_t value;
};

struct CONVERSATION_ACTION {
    CONVERSATION_ACTION* next;
    uint32_t name;
    uint32_t argument_count;
    const CONVERSATION_ARGUMENT* arguments;
};

struct CONVERSATION_SCENE;

struct CONVERSATION_TRANSITION {
    CONVERSATION_TRANSITION* next;
    uint32_t condition;  // 0: unconditional
    uint32_t padding;
    CONVERSATION_SCENE* target;
    int32_t argument_count;
    uint32_t padding2;
    const CONVERSATION_ARGUMENT* arguments;
};

struct CONVERSATION_SCENE {
    CONVERSATION_SCENE* left;  // the scene tree, ordered by id (unsigned)
    CONVERSATION_SCENE* right;
    CONVERSATION_ACTION* first_action;
    CONVERSATION_TRANSITION* first_transition;
    uint32_t id;
    uint32_t padding;
};

struct CONVERSATION {
    CONVERSATION* left;  // the conversation tree, ordered by id (unsigned)
    CONVERSATION* right;
    CONVERSATION_SCENE* first_scene;
    CONVERSATION_SCENE* scene_root;
    uint32_t id;
    uint32_t padding;
};

// The header of a conversation set; its references are stored self-relative
// plus one (0: none) and turned into addresses by ConversationSet_Relocate.
struct CONVERSATION_SET {
    CONVERSATION* root;
    CONVERSATION* conversations;
    CONVERSATION_SCENE* scenes;
    CONVERSATION_ACTION* actions;
    CONVERSATION_TRANSITION* transitions;
    CONVERSATION_ARGUMENT* arguments;
    uint32_t conversation_count;
    uint32_t scene_count;
    uint32_t action_count;
    uint32_t transition_count;
};

static_assert(sizeof(CONVERSATION_ACTION) == 24);
static_assert(sizeof(CONVERSATION_TRANSITION) == 40);
static_assert(sizeof(CONVERSATION_SCENE) == 40);
static_assert(sizeof(CONVERSATION) == 40);
static_assert(sizeof(CONVERSATION_SET) == 64);

// Turns every stored reference of a set into an address, in place.
void ConversationSet_Relocate(CONVERSATION_SET* set);

using CONVERSATION_CONDITION = int (*)(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments);
using CONVERSATION_ACTION_CALLBACK = void (*)(void* context, int32_t count, const CONVERSATION_ARGUMENT* arguments);
using CONVERSATION_SCENE_LISTENER = void (*)(void* context, CONVERSATION_TRANSITION* transition,
                                             CONVERSATION_SCENE* previous, CONVERSATION_SCENE* entered);
using CONVERSATION_CHOOSER = CONVERSATION_TRANSITION* (*)(void* context, int32_t valid_count,
                                                          CONVERSATION_TRANSITION** valid, int32_t all_count,
                                                          CONVERSATION_TRANSITION** all);

struct CONVERSATION_CALLBACK_ENTRY {
    uint32_t name;
    void* callback;
    void* context;
};

struct CONVERSATION_LISTENER_ENTRY {
    uint32_t unused;
    CONVERSATION_SCENE_LISTENER callback;
    void* context;
};

class CONVERSATION_ENGINE : public KZBASECLASS {
    KZ_CLASS("CONVERSATION_ENGINE", KZBASECLASS)

    CONVERSATION_ENGINE() = default;
    ~CONVERSATION_ENGINE() override = default;

    virtual void OnStartConversation() {}
    virtual void OnEnterScene(CONVERSATION_TRANSITION*, CONVERSATION_SCENE*) {}
    virtual void RegisterCallbacks() {}
    virtual void OnSceneChanged(CONVERSATION_TRANSITION*, CONVERSATION_SCENE*, CONVERSATION_SCENE*) {}

    // Binary search by name: a second registration of a condition replaces
    // it, of an action is ignored. Full tables (31 conditions, 127 actions)
    // refuse new names.
    void RegisterCondition(uint32_t name, CONVERSATION_CONDITION callback, void* context);
    void RegisterAction(uint32_t name, CONVERSATION_ACTION_CALLBACK callback, void* context);
    void AddSceneListener(CONVERSATION_SCENE_LISTENER callback, void* context);
    void SetChooser(CONVERSATION_CHOOSER chooser, void* context);
    // Reports every name the set uses that is not registered, then takes the set.
    void AddConversations(const CONVERSATION_SET* set);
    int StartConversation(uint32_t conversation_id);
    int StartConversationAtScene(uint32_t conversation_id, uint32_t scene_id);
    void EnterScene(CONVERSATION_TRANSITION* transition, CONVERSATION_SCENE* scene);
    void Update(float elapsed);
    CONVERSATION* FindConversation(uint32_t id) const;
    static CONVERSATION_SCENE* FindScene(const CONVERSATION* conversation, uint32_t scene_id);
    CONVERSATION_CONDITION GetConditionCallback(const CONVERSATION_TRANSITION* transition, void** out_context) const;
    void SetTransitionPolicy(uint32_t index);
    // The registered action, or null.
    const CONVERSATION_CALLBACK_ENTRY* FindAction(uint32_t name) const;
    const CONVERSATION_CALLBACK_ENTRY* FindCondition(uint32_t name) const;

    CONVERSATION_SCENE* current_scene = nullptr;
    CONVERSATION* current_conversation = nullptr;
    CONVERSATION* conversation_root = nullptr;
    float time_in_scene = 0.0f;
    int32_t condition_count = 0;
    CONVERSATION_CALLBACK_ENTRY conditions[CONVERSATION_CONDITION_CAPACITY] = {};
    int32_t action_count = 0;
    CONVERSATION_CALLBACK_ENTRY actions[CONVERSATION_ACTION_CAPACITY] = {};
    int32_t listener_count = 0;
    CONVERSATION_LISTENER_ENTRY listeners[CONVERSATION_LISTENER_CAPACITY] = {};
    CONVERSATION_CHOOSER chooser = nullptr;
    void* chooser_context = nullptr;
    int32_t counter = 0;
    int32_t random_result = 0;
    int32_t selected_player_kind = 0;
    int32_t transition_policy = 0;
    int32_t flow_step = 0;

private:
    void EndConversation();
    bool IsTransitionValid(CONVERSATION_TRANSITION* transition) const;
};

// Scratch engines clear their tables before registering (the integers are kept).
void ConversationEngine_Clear(CONVERSATION_ENGINE* engine);
// The text and the name of the last report of the engine (tests and the
// debug overlay read it).
const char* ConversationEngine_GetLastReport();
uint32_t ConversationEngine_GetLastReportedName();
int32_t ConversationEngine_GetReportCount();
void ConversationEngine_Report(const char* message, uint32_t name);
