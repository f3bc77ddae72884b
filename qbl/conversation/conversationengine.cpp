#include "qbl/conversation/conversationengine.h"

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {
const char* g_conversation_last_report = "";
uint32_t g_conversation_last_name = 0;
int32_t g_conversation_report_count = 0;

// Stored references are the field's own address plus v minus 1; 0 is none.
template <class T>
void ConversationRelocate(T** field) {
    uint64_t stored = 0;
    static_assert(sizeof(stored) == sizeof(*field));
    __builtin_memcpy(&stored, field, sizeof(stored));
    *field = stored ? reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(field) + stored - 1) : nullptr;
}

template <class T>
void ConversationRelocateConst(const T** field) {
    ConversationRelocate(const_cast<T**>(field));
}

// The index of the entry holding the name, or the place it would go (negative - 1).
int32_t ConversationSearch(const CONVERSATION_CALLBACK_ENTRY* entries, int32_t count, uint32_t name) {
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (entries[middle].name == name) return middle;
        if (entries[middle].name < name) low = middle + 1;
        else high = middle - 1;
    }
    return -low - 1;
}

void ConversationInsert(CONVERSATION_CALLBACK_ENTRY* entries, int32_t* count, int32_t place,
                        const CONVERSATION_CALLBACK_ENTRY& entry) {
    for (int32_t i = *count; i > place; --i) entries[i] = entries[i - 1];
    entries[place] = entry;
    ++*count;
}
}  // namespace

void ConversationEngine_Report(const char* message, uint32_t name) {
    g_conversation_last_report = message;
    g_conversation_last_name = name;
    ++g_conversation_report_count;
    KZReport_Printf(KZStringCrcConst("CONVERSATION"), u"{0} {1:x8}\n", message, name);
}

const char* ConversationEngine_GetLastReport() { return g_conversation_last_report; }
uint32_t ConversationEngine_GetLastReportedName() { return g_conversation_last_name; }
int32_t ConversationEngine_GetReportCount() { return g_conversation_report_count; }

void ConversationSet_Relocate(CONVERSATION_SET* set) {
    if (!set) return;
    ConversationRelocate(&set->root);
    ConversationRelocate(&set->conversations);
    ConversationRelocate(&set->scenes);
    ConversationRelocate(&set->actions);
    ConversationRelocate(&set->transitions);
    ConversationRelocate(&set->arguments);
    for (uint32_t i = 0; i < set->conversation_count; ++i) {
        CONVERSATION& c = set->conversations[i];
        ConversationRelocate(&c.left);
        ConversationRelocate(&c.right);
        ConversationRelocate(&c.first_scene);
        ConversationRelocate(&c.scene_root);
    }
    for (uint32_t i = 0; i < set->scene_count; ++i) {
        CONVERSATION_SCENE& s = set->scenes[i];
        ConversationRelocate(&s.left);
        ConversationRelocate(&s.right);
        ConversationRelocate(&s.first_action);
        ConversationRelocate(&s.first_transition);
    }
    for (uint32_t i = 0; i < set->action_count; ++i) {
        ConversationRelocate(&set->actions[i].next);
        ConversationRelocateConst(&set->actions[i].arguments);
    }
    for (uint32_t i = 0; i < set->transition_count; ++i) {
        ConversationRelocate(&set->transitions[i].next);
        ConversationRelocate(&set->transitions[i].target);
        ConversationRelocateConst(&set->transitions[i].arguments);
    }
}

void ConversationEngine_Clear(CONVERSATION_ENGINE* engine) {
    engine->current_scene = nullptr;
    engine->current_conversation = nullptr;
    engine->conversation_root = nullptr;
    engine->time_in_scene = 0.0f;
    engine->condition_count = 0;
    engine->action_count = 0;
    engine->listener_count = 0;
    engine->chooser = nullptr;
}

void CONVERSATION_ENGINE::RegisterCondition(uint32_t name, CONVERSATION_CONDITION callback, void* context) {
    const int32_t found = ConversationSearch(conditions, condition_count, name);
    if (found >= 0) {
        conditions[found].callback = reinterpret_cast<void*>(callback);
        conditions[found].context = context;
        return;
    }
    // The last place always stays free.
    if (condition_count >= CONVERSATION_CONDITION_CAPACITY - 1) return;
    ConversationInsert(conditions, &condition_count, -found - 1, {name, reinterpret_cast<void*>(callback), context});
}

void CONVERSATION_ENGINE::RegisterAction(uint32_t name, CONVERSATION_ACTION_CALLBACK callback, void* context) {
    const int32_t found = ConversationSearch(actions, action_count, name);
    if (found >= 0 || action_count >= CONVERSATION_ACTION_CAPACITY - 1) return;
    ConversationInsert(actions, &action_count, -found - 1, {name, reinterpret_cast<void*>(callback), context});
}

void CONVERSATION_ENGINE::AddSceneListener(CONVERSATION_SCENE_LISTENER callback, void* context) {
    if (listener_count >= CONVERSATION_LISTENER_CAPACITY - 1) return;
    listeners[listener_count++] = {0, callback, context};
}

void CONVERSATION_ENGINE::SetChooser(CONVERSATION_CHOOSER new_chooser, void* context) {
    chooser = new_chooser;
    chooser_context = context;
}

const CONVERSATION_CALLBACK_ENTRY* CONVERSATION_ENGINE::FindAction(uint32_t name) const {
    const int32_t found = ConversationSearch(actions, action_count, name);
    return found >= 0 ? &actions[found] : nullptr;
}

const CONVERSATION_CALLBACK_ENTRY* CONVERSATION_ENGINE::FindCondition(uint32_t name) const {
    const int32_t found = ConversationSearch(conditions, condition_count, name);
    return found >= 0 ? &conditions[found] : nullptr;
}

void CONVERSATION_ENGINE::AddConversations(const CONVERSATION_SET* set) {
    if (!set) return;
    for (uint32_t i = 0; i < set->action_count; ++i) {
        const CONVERSATION_CALLBACK_ENTRY* entry = FindAction(set->actions[i].name);
        if (!entry || !entry->callback)
            ConversationEngine_Report("CONVERSATION_ENGINE::AddConversations", set->actions[i].name);
    }
    for (uint32_t i = 0; i < set->transition_count; ++i) {
        const uint32_t name = set->transitions[i].condition;
        if (!name) continue;
        const CONVERSATION_CALLBACK_ENTRY* entry = FindCondition(name);
        if (!entry || !entry->callback) ConversationEngine_Report("CONVERSATION_ENGINE::AddConversations", name);
    }
    conversation_root = set->root;
}

CONVERSATION* CONVERSATION_ENGINE::FindConversation(uint32_t id) const {
    CONVERSATION* node = conversation_root;
    while (node && node->id != id) node = id < node->id ? node->left : node->right;
    return node;
}

CONVERSATION_SCENE* CONVERSATION_ENGINE::FindScene(const CONVERSATION* conversation, uint32_t scene_id) {
    CONVERSATION_SCENE* node = conversation ? conversation->scene_root : nullptr;
    while (node && node->id != scene_id) node = scene_id < node->id ? node->left : node->right;
    return node;
}

int CONVERSATION_ENGINE::StartConversation(uint32_t conversation_id) {
    CONVERSATION* conversation = FindConversation(conversation_id);
    if (!conversation) return 0;
    current_conversation = conversation;
    OnStartConversation();
    EnterScene(nullptr, conversation->first_scene);
    return 1;
}

int CONVERSATION_ENGINE::StartConversationAtScene(uint32_t conversation_id, uint32_t scene_id) {
    CONVERSATION* conversation = FindConversation(conversation_id);
    CONVERSATION_SCENE* scene = FindScene(conversation, scene_id);
    if (!scene) return 0;
    current_conversation = conversation;
    OnStartConversation();
    EnterScene(nullptr, scene);
    return 1;
}

void CONVERSATION_ENGINE::EnterScene(CONVERSATION_TRANSITION* transition, CONVERSATION_SCENE* scene) {
    CONVERSATION_SCENE* previous = transition ? current_scene : nullptr;
    current_scene = scene;
    time_in_scene = 0.0f;
    if (scene) {
        OnEnterScene(transition, scene);
        for (const CONVERSATION_ACTION* action = scene->first_action; action; action = action->next) {
            const CONVERSATION_CALLBACK_ENTRY* entry = FindAction(action->name);
            if (!entry || !entry->callback) continue;
            reinterpret_cast<CONVERSATION_ACTION_CALLBACK>(entry->callback)(
                entry->context, static_cast<int32_t>(action->argument_count), action->arguments);
        }
    }
    for (int32_t i = 0; i < listener_count; ++i)
        listeners[i].callback(listeners[i].context, transition, previous, scene);
}

CONVERSATION_CONDITION CONVERSATION_ENGINE::GetConditionCallback(const CONVERSATION_TRANSITION* transition,
                                                                void** out_context) const {
    if (!transition || !transition->condition) return nullptr;
    const CONVERSATION_CALLBACK_ENTRY* entry = FindCondition(transition->condition);
    if (!entry) return nullptr;
    if (out_context) *out_context = entry->context;
    return reinterpret_cast<CONVERSATION_CONDITION>(entry->callback);
}

void CONVERSATION_ENGINE::SetTransitionPolicy(uint32_t index) {
    if (index <= 5) transition_policy = static_cast<int32_t>(index);
}

// Unconditional, unregistered and null-callback conditions all count as satisfied.
bool CONVERSATION_ENGINE::IsTransitionValid(CONVERSATION_TRANSITION* transition) const {
    void* context = nullptr;
    CONVERSATION_CONDITION condition = GetConditionCallback(transition, &context);
    if (!condition) return true;
    return condition(context, transition->argument_count, transition->arguments) != 0;
}

void CONVERSATION_ENGINE::EndConversation() {
    current_scene = nullptr;
    time_in_scene = 0.0f;
    for (int32_t i = 0; i < listener_count; ++i) listeners[i].callback(listeners[i].context, nullptr, nullptr, nullptr);
    current_conversation = nullptr;
}

void CONVERSATION_ENGINE::Update(float elapsed) {
    if (!current_scene) return;
    time_in_scene += elapsed;
    while (current_scene) {
        CONVERSATION_TRANSITION* all[CONVERSATION_TRANSITION_LIST];
        CONVERSATION_TRANSITION* valid[CONVERSATION_TRANSITION_LIST];
        int32_t all_count = 0, valid_count = 0;
        bool any = false;
        for (CONVERSATION_TRANSITION* t = current_scene->first_transition; t; t = t->next) {
            any = true;
            if (all_count < CONVERSATION_TRANSITION_LIST) all[all_count++] = t;
            if (IsTransitionValid(t) && valid_count < CONVERSATION_TRANSITION_LIST) valid[valid_count++] = t;
        }
        if (!any) return EndConversation();
        CONVERSATION_TRANSITION* chosen = nullptr;
        if (chooser) chosen = chooser(chooser_context, valid_count, valid, all_count, all);
        else if (valid_count > 0) chosen = valid[0];
        if (!chosen) return;
        EnterScene(chosen, chosen->target);
        // A transition into no scene ends the conversation instead of leaving
        // it half-ended with a null scene.
        if (!current_scene) return EndConversation();
    }
}
