// The UI system's root list, event delivery, queues and per-frame update.
#include <cstring>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzuispreadsheet.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "common/kzui/kzuiwidget.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/kzonline/kzlog.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

KZUI_DIAGNOSTIC g_diagnostics[KZUI_DIAGNOSTIC_RING_SIZE];
int32_t g_diagnostic_index = 0;

constexpr string_crc kKindWidget = KZStringCrcConst("Widget");
constexpr string_crc kKindEventScript = KZStringCrcConst("EventScript");
constexpr string_crc kKindChildState = 0x4dc1bc1au;
constexpr string_crc kConfigEventA = 0x4dc1bc1au;
constexpr string_crc kConfigEventB = 0x8bf22056u;
constexpr string_crc kChildStateKey = 0x169cee22u;
constexpr string_crc kSkipUpdateKey = 0x040d8b2bu;
constexpr string_crc kDrawFilter = KZStringCrcConst("DrawFilter");
constexpr string_crc kTimer = KZStringCrcConst("Timer");
constexpr string_crc kSystemDisableEvents = KZStringCrcConst("DisableEvents");
constexpr string_crc kSceneRate = KZStringCrcConst("SceneRate");
constexpr string_crc kSceneTime = KZStringCrcConst("SceneTime");
constexpr string_crc kSceneStart = KZStringCrcConst("SceneStart");
constexpr string_crc kSceneEnd = KZStringCrcConst("SceneEnd");
constexpr string_crc kSceneLooped = KZStringCrcConst("SceneLooped");
constexpr string_crc kPrePush = KZStringCrcConst("PrePush");
constexpr string_crc kPush = KZStringCrcConst("Push");
constexpr string_crc kPop = KZStringCrcConst("Pop");
constexpr string_crc kPopped = KZStringCrcConst("Popped");
constexpr string_crc kReportChannel = KZStringCrcConst("KZUI");
constexpr string_crc kMenuChannel = KZStringCrcConst("MENU");

template <class NODE>
void LinkAfter(NODE* node, NODE* where) {
    if (node->forward != node) return;  // already in a list: stays where it is
    node->back = where;
    node->forward = where->forward;
    where->forward->back = node;
    where->forward = node;
}

template <class NODE>
void Unlink(NODE* node) {
    node->back->forward = node->forward;
    node->forward->back = node->back;
    node->back = node->forward = node;
}

float FloatOr(KZUIDATABASE* db, string_crc key) { return db ? db->GetFloatOr(key, 0.0f) : 0.0f; }

}  // namespace

void KZUI_RecordDiagnostic(int32_t code, uint32_t value) {
    g_diagnostics[g_diagnostic_index] = {code, value};
    g_diagnostic_index = (g_diagnostic_index + 1) % KZUI_DIAGNOSTIC_RING_SIZE;
}

const KZUI_DIAGNOSTIC* KZUI_GetDiagnostics(int32_t* next_index) {
    if (next_index) *next_index = g_diagnostic_index;
    return g_diagnostics;
}

void KZUI_ClearDiagnostics() {
    std::memset(g_diagnostics, 0, sizeof g_diagnostics);
    g_diagnostic_index = 0;
}

bool KZUI_HasDiagnostic(int32_t code, uint32_t value, bool any_value) {
    for (const KZUI_DIAGNOSTIC& d : g_diagnostics)
        if (d.code == code && (any_value || d.value == value)) return true;
    return false;
}

KZUIGAMEEVENTHANDLER::~KZUIGAMEEVENTHANDLER() { Unlink(this); }
KZUIELEMENTCALLBACKHANDLER::~KZUIELEMENTCALLBACKHANDLER() { Unlink(this); }

KZUI::KZUI() { Reset(); }

KZUI* KZUI_Get() {
    static KZUI ui;
    return &ui;
}

void KZUI::Reset() {
    root_head_ = KZUIELEMENT{};
    root_head_.next = root_head_.previous = &root_head_;
    stash_head_ = KZUIELEMENT{};
    stash_head_.next = stash_head_.previous = &stash_head_;
    while (game_handlers_.forward != &game_handlers_) Unlink(game_handlers_.forward);
    while (callback_handlers_.forward != &callback_handlers_) Unlink(callback_handlers_.forward);
    current_root = current_element = nullptr;
    pointer = KZUI_POINTER_HIT{};
    pointer_hit_callback = nullptr;
    pointer_position[0] = pointer_position[1] = pointer_centred[0] = pointer_centred[1] = 0.0f;
    viewport = KZUI_VIEWPORT_OVERRIDE{};
    half_width = 640.0f;
    half_height = 360.0f;
    pause_timer = pause_time_scale = 0.0f;
    updated_this_frame = 0;
    heap_report_requested = 0;
    for (int32_t& count : heap_report_counts) count = 0;
    flag_word = 0;
    pending_count = 0;
    timed_count = 0;
    read_ = write_ = -1;
    trace_index_ = 0;
    draw_tree = nullptr;
    draw_sink = nullptr;
    camera_depth = lighting_depth = -1;
    for (const KZSCENE_CAMERA*& camera : cameras) camera = nullptr;
    hold_view = hold_lighting = animated_camera_groups = 0;
    view_camera[0] = view_camera[1] = view_projection[0] = view_projection[1] = KZUI_MATRIX::Identity();
    current_view = 1;
    current_camera = KZUI_MATRIX::Identity();
    text_picking = 1;
    view_matrix[0] = view_matrix[1] = KZUI_MATRIX::Identity();
    measuring_text = nullptr;
    for (auto& list : material_handlers_)
        for (KZUIMATERIALCALLBACKHANDLER*& handler : list) handler = nullptr;
    for (KZUILIGHTING& record : lighting) record.Init();
    // The UI's default lighting: four built-in lights, all switched off.
    lighting[9].SetLight(KZUILIGHT{}, 0);
    KZUI_ClearDiagnostics();
}

void KZUI::Start() {
    read_ = write_ = -1;
    timed_count = 0;
}

void KZUI::SetScreenSize(float width, float height) {
    half_width = width / 2;
    half_height = height / 2;
}

void KZUI::SetPointer(float x, float y, int32_t button_repeat, int32_t button_state) {
    pointer_position[0] = x;
    pointer_position[1] = y;
    const float centred_x = 2 * half_width * (x - 0.5f);
    const float centred_y = 2 * half_height * (y - 0.5f);
    pointer.moved = centred_x != pointer_centred[0] || centred_y != pointer_centred[1] ? 1 : 0;
    pointer_centred[0] = centred_x;
    pointer_centred[1] = centred_y;
    SetPointerButtons(button_repeat, button_state);
}

void KZUI::SetPointerButtons(int32_t button_repeat, int32_t button_state) {
    pointer.button_repeat = button_repeat;
    pointer.button_state = button_state;
}

void KZUI::ClearPointerHit() {
    pointer.element = nullptr;
    pointer.scene = pointer.text = nullptr;
    pointer.valid = 0;
    pointer.depth_near = pointer.depth_far = 0.0f;
}

void KZUI::SetViewportOverride(int32_t x, int32_t y, int32_t width, int32_t height) {
    viewport = {x, y, width, height, 1};
}

void KZUI::ClearViewportOverride() {
    const KZSCREEN_SETTINGS& screen = KZScreen_GetDisplay()->settings;
    viewport = {0, 0, static_cast<int32_t>(screen.width), static_cast<int32_t>(screen.height), 0};
}

void KZUI::GetViewWindow(float window[8]) const {
    const float first[4] = {-half_width, half_height, -4.0f, 0.0f};
    const float second[4] = {half_width, -half_height, -20000.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        window[i] = first[i];
        window[4 + i] = second[i];
    }
    if (!viewport.on) return;
    window[0] = static_cast<float>(viewport.x);
    window[1] = static_cast<float>(viewport.y);
    window[4] = static_cast<float>(viewport.width);
    window[5] = static_cast<float>(viewport.height);
}

// --- root list -------------------------------------------------------------

void KZUI::LinkRoot(KZUIELEMENT* element, KZUIELEMENT* head) {
    // Descending priority; a new root goes before older roots of its priority.
    KZUIELEMENT* at = head->next;
    while (at != head && at->priority > element->priority) at = at->next;
    element->next = at;
    element->previous = at->previous;
    at->previous->next = element;
    at->previous = element;
}

void KZUI::UnlinkRoot(KZUIELEMENT* element) {
    if (element->previous) element->previous->next = element->next;
    if (element->next) element->next->previous = element->previous;
    element->next = element->previous = nullptr;
}

KZUIELEMENT* KZUI::FindIn(const KZUIELEMENT* head, string_crc name) const {
    for (KZUIELEMENT* e = head->next; e != head; e = e->next)
        if (e->name == name) return e;
    return nullptr;
}

KZUIELEMENT* KZUI::GetFirstRoot() const { return root_head_.next != &root_head_ ? root_head_.next : nullptr; }

KZUIELEMENT* KZUI::GetNextRoot(KZUIELEMENT* root) const {
    return root && root->next != &root_head_ ? root->next : nullptr;
}

bool KZUI::IsRoot(const KZUIELEMENT* element) const {
    for (const KZUIELEMENT* e = root_head_.next; e != &root_head_; e = e->next)
        if (e == element) return true;
    return false;
}

bool KZUI::IsStashed(const KZUIELEMENT* element) const {
    for (const KZUIELEMENT* e = stash_head_.next; e != &stash_head_; e = e->next)
        if (e == element) return true;
    return false;
}

namespace {
constexpr string_crc kLogPushRoot = KZStringCrcConst("KZUI::PushRoot");
constexpr string_crc kLogPopRoot = KZStringCrcConst("KZUI::PopRoot");
// A name the root log leaves out.
constexpr string_crc kLogUnloggedRoot = 0x6607757bu;

// Roots coming and going go to the structured log while it is on.
void LogRootChange(string_crc event, string_crc logged_name, string_crc name) {
    KZLOG* log = KZLog_GetGeneral();
    if (!log->enabled || name == 0 || name == kLogUnloggedRoot) return;
    KZLog_WriteEvent(log, event, __LINE__, KZFormatArgs(logged_name));
}
}  // namespace

void KZUI::PushRoot(KZUIELEMENT* element, int8_t priority, int32_t draw_filter) {
    if (!element) return;
    // Linking an element that is in a list already would corrupt both lists:
    // report it and leave it where it is.
    if (element->next || element->previous || element->parent) {
        KZReport_Printf(kReportChannel, u"KZUI::PushRoot: the element {0} is still linked\n", element->name);
        return;
    }
    element->priority = priority;
    LogRootChange(kLogPushRoot, (element->flags & KZUIELEMENT_FLAG_CLONE) ? element->base_name : element->name,
                  element->name);
    SendElementCallback(kPrePush, element);
    BindTree(element);
    LinkRoot(element, &root_head_);
    current_root = element;
    SubtreeWalk(element, 0, KZUI_EVENT_INIT);
    AttachWidgets(element);
    KZUISPREADSHEET_CreateTree(element, this);
    BindMaterialCallbacks(element);
    ProcessPostedEvents();
    KZUIVALUE stored, resolved;
    if (!(element->values->GetValue(kDrawFilter, &stored) && KZUIVALUE::Resolve(stored, &resolved, element->values)))
        element->values->SetValue(kDrawFilter, KZUIVALUE::Int(draw_filter));
    SendElementCallback(kPush, element);
    current_root = nullptr;
}

void KZUI::PopRoot(KZUIELEMENT* element) {
    if (!element || !IsRoot(element)) return;
    LogRootChange(kLogPopRoot, element->name, element->name);
    UnlinkRoot(element);
    DetachWidgets(element);
    KZUISPREADSHEET_ReleaseTree(element, this);
    SendElementCallback(kPop, element);
    ReleaseDatabases(element);
    SendElementCallback(kPopped, element);
}

bool KZUI::QueuePushRoot(KZUIELEMENT* element, int8_t priority, int32_t draw_filter) {
    if (pending_count >= KZUI_PENDING_ROOT_LIMIT) {
        KZReport_Printf(kReportChannel, u"KZUI: pending root operations full, push of {0} dropped\n",
                        element ? element->name : 0u);
        return false;
    }
    pending_[pending_count++] = {element, 1, priority, draw_filter};
    return true;
}

bool KZUI::QueueRemoveRoot(KZUIELEMENT* element) {
    if (pending_count >= KZUI_PENDING_ROOT_LIMIT) {
        KZReport_Printf(kReportChannel, u"KZUI: pending root operations full, removal of {0} dropped\n",
                        element ? element->name : 0u);
        return false;
    }
    pending_[pending_count++] = {element, 0, 0, 0};
    return true;
}

bool KZUI::StashElement(string_crc name) {
    KZUIELEMENT* element = FindIn(&root_head_, name);
    if (!element) return false;
    if (name) KZReport_Printf(kMenuChannel, u"StashElement: {0}\n", name);
    UnlinkRoot(element);
    element->next = &stash_head_;
    element->previous = stash_head_.previous;
    stash_head_.previous->next = element;
    stash_head_.previous = element;
    return true;
}

bool KZUI::RestoreStashedElement(string_crc name) {
    KZUIELEMENT* element = FindIn(&stash_head_, name);
    if (!element) return false;
    KZReport_Printf(kMenuChannel, u"RestoreStashedElement: {0}\n", name);
    UnlinkRoot(element);
    LinkRoot(element, &root_head_);
    return true;
}

// --- trees -----------------------------------------------------------------

void KZUI::BindTree(KZUIELEMENT* element) {
    if (!element->values) {
        auto* db = new KZUIELEMENTVALUEDATABASE();
        db->owner = element;
        element->values = db;
    }
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) BindTree(child);
}

void KZUI::ReleaseDatabases(KZUIELEMENT* element) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) ReleaseDatabases(child);
    if (element->values) {
        element->values->Clear();
        delete element->values;
        element->values = nullptr;
    }
}

// Creates the widgets of the subtree in pre-order, noting the new ones.
static void CreateWidgets(KZUIELEMENT* element, std::vector<KZUIELEMENT*>* created) {
    constexpr string_crc kIsWidgetClone = KZStringCrcConst("IsWidgetClone");
    const bool clone = element->values && element->values->GetIntOr(kIsWidgetClone, 0) == 1;
    if (!element->HasWidget() && !clone) {
        const string_crc type = element->GetWidgetType();
        KZUIWIDGET_FACTORY factory = KZUI_FindWidgetType(type);
        if (KZUIWIDGET* widget = factory ? factory() : nullptr) {
            widget->type_hash = type;
            element->extension = widget;
            element->flags |= KZUIELEMENT_FLAG_WIDGET;
            created->push_back(element);
        }
    }
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) CreateWidgets(child, created);
}

void KZUI::AttachWidgets(KZUIELEMENT* element) {
    // Every widget exists before any attaches, and a widget attaches after
    // the widgets of its descendants and later siblings (reverse pre-order),
    // so it can see them.
    std::vector<KZUIELEMENT*> created;
    CreateWidgets(element, &created);
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        static_cast<KZUIWIDGET*>((*it)->extension)->Attach(this, *it);
}

void KZUI::DetachWidgets(KZUIELEMENT* element) {
    if (element->HasWidget()) {
        auto* widget = static_cast<KZUIWIDGET*>(element->extension);
        widget->Detach(this, element);
        delete widget;
        element->extension = nullptr;
        element->flags &= static_cast<uint16_t>(~KZUIELEMENT_FLAG_WIDGET);
    }
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) DetachWidgets(child);
}

void KZUI::PrepareElementTree(KZUIELEMENT* element) {
    BindTree(element);
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (SubtreeWalk(child, 0, KZUI_EVENT_INIT)) {
            ProcessPostedEvents();
            return;
        }
    }
    LookupAndRun(element, KZUI_EVENT_INIT);
    ProcessPostedEvents();
}

void KZUI::ActivateElementTree(KZUIELEMENT* element) {
    BindTree(element);
    SubtreeWalk(element, 0, KZUI_EVENT_INIT);
    AttachWidgets(element);
    ProcessPostedEvents();
}

void KZUI::ReleaseElementTree(KZUIELEMENT* element) {
    DetachWidgets(element);
    ReleaseDatabases(element);
}

// --- delivery --------------------------------------------------------------

void KZUI::Trace(string_crc event, KZUIELEMENT* element, string_crc state, string_crc kind) {
    trace_[trace_index_] = {0, event, element ? element->name : 0u, state, kind};
    trace_index_ = (trace_index_ + 1) % KZUI_TRACE_SIZE;
}

KZUI::FOUND KZUI::Lookup(KZUIELEMENT* element, string_crc event, const KZUI_EVENT_ENTRY** list) {
    current_element = element;
    const string_crc state = element->GetState();
    if (element->HasWidget()) {
        auto* widget = static_cast<KZUIWIDGET*>(element->extension);
        if (widget->HandleEvent(this, element, event)) {
            Trace(event, element, state, kKindWidget);
            return FOUND::WIDGET_TOOK_IT;
        }
    }
    if (KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element); sheet && sheet->HandleEvent(element, this, event)) {
        Trace(event, element, state, kKindWidget);
        return FOUND::WIDGET_TOOK_IT;
    }
    string_crc found_in = state;
    *list = element->FindEventList(state, event);
    if (!*list && state != KZUI_STATE_ALL) {
        *list = element->FindEventList(KZUI_STATE_ALL, event);
        found_in = KZUI_STATE_ALL;
    }
    if (*list) {
        Trace(event, element, found_in, kKindEventScript);
        return FOUND::LIST;
    }
    KZUIVALUE config;
    if ((event == kConfigEventA || event == kConfigEventB) && element->first_child && element->values &&
        element->values->GetValue(kChildStateKey, &config)) {
        string_crc hash = 0;
        if (config.type == KZUIVALUE_INT)
            hash = static_cast<string_crc>(config.payload.i);
        else if (config.type == KZUIVALUE_EXPRESSION)
            hash = config.GetStringCrc(KZUI_GetGlobalDatabase());
        else
            hash = config.GetStringCrc();
        Trace(event, element, state, kKindChildState);
        KZUIELEMENT_ApplyChildState(element->first_child, KZUIVALUE::StringCrc(hash));
    }
    return FOUND::NOTHING;
}

int KZUI::LookupAndRun(KZUIELEMENT* element, string_crc event) {
    const KZUI_EVENT_ENTRY* list = nullptr;
    switch (Lookup(element, event, &list)) {
        case FOUND::WIDGET_TOOK_IT: return 1;
        case FOUND::LIST: return RunEventCommands(list, element);
        default: return 0;
    }
}

int KZUI::SendEvent(KZUIELEMENT* element, string_crc event) { return element ? LookupAndRun(element, event) : 0; }

int KZUI::SubtreeWalk(KZUIELEMENT* element, string_crc filter, string_crc event) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        if (SubtreeWalk(child, filter, event)) return 1;
    if (filter == 0 || filter == element->name || filter == element->base_name) return LookupAndRun(element, event);
    return 0;
}

int KZUI::SendEventToElement(string_crc element_name, string_crc event) {
    KZUIELEMENT* root = GetFirstRoot();
    while (root) {
        current_root = root;
        if (SubtreeWalk(root, element_name, event)) {
            current_root = nullptr;
            return 1;
        }
        // A handler may have popped the root: then its link is gone.
        KZUIELEMENT* next = root->next;
        if (!next || next == &root_head_ || !IsRoot(next)) break;
        root = next;
    }
    current_root = nullptr;
    return 0;
}

int KZUI::SendEventToChildElements(KZUIELEMENT* element, string_crc filter, string_crc event) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        if (SubtreeWalk(child, filter, event)) return 1;
    return 0;
}

bool KZUI::CollectOne(KZUIELEMENT* element, string_crc event, PAIR* pairs, int32_t* count) {
    const KZUI_EVENT_ENTRY* list = nullptr;
    const FOUND found = Lookup(element, event, &list);
    if (found == FOUND::WIDGET_TOOK_IT) return true;
    if (found == FOUND::LIST) {
        if (*count >= KZUI_COLLECT_LIMIT) {
            KZReport_Printf(kReportChannel, u"KZUI: more than 64 handlers for event {0}, element {1} dropped\n",
                            event, element->name);
            return false;
        }
        pairs[(*count)++] = {element, list};
    }
    return false;
}

bool KZUI::Collect(KZUIELEMENT* element, string_crc filter, string_crc event, PAIR* pairs, int32_t* count) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (Collect(child, filter, event, pairs, count)) return true;
        if (filter == 0 || filter == child->name || filter == child->base_name)
            if (CollectOne(child, event, pairs, count)) return true;
    }
    return false;
}

int KZUI::RunPairs(const PAIR* pairs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        current_element = pairs[i].element;
        KZUIELEMENT* top = pairs[i].element->GetTopmostRoot();
        current_root = top ? top : pairs[i].element;
        if (RunEventCommands(pairs[i].list, pairs[i].element)) return 1;
    }
    return 0;
}

int KZUI::SendEventToChildren(KZUIELEMENT* element, string_crc event) {
    if (!element) return 0;
    current_root = element;
    PAIR pairs[KZUI_COLLECT_LIMIT];
    int32_t count = 0;
    if (Collect(element, 0, event, pairs, &count) || CollectOne(element, event, pairs, &count)) {
        current_root = nullptr;
        return 1;
    }
    current_root = nullptr;
    return RunPairs(pairs, count);
}

int KZUI::BroadcastEvent(string_crc element_name, string_crc event) {
    PAIR pairs[KZUI_COLLECT_LIMIT];
    int32_t count = 0;
    for (KZUIELEMENT* root = GetFirstRoot(); root; root = GetNextRoot(root)) {
        current_root = root;
        bool taken = Collect(root, element_name, event, pairs, &count);
        if (!taken && (element_name == 0 || element_name == root->name || element_name == root->base_name))
            taken = CollectOne(root, event, pairs, &count);
        if (taken) {
            current_root = nullptr;
            return 1;
        }
    }
    current_root = nullptr;
    return RunPairs(pairs, count);
}

KZUI_POSTED_EVENT* KZUI::PostEvent(string_crc element_name, string_crc event) {
    int32_t slot = 0;
    if (read_ < 0) {
        read_ = write_ = 0;
    } else {
        slot = (write_ + 1) % KZUI_POSTED_CAPACITY;
        if (slot == read_) return nullptr;  // full: the event is lost
        write_ = slot;
    }
    posted_[slot] = {element_name, event};
    return &posted_[slot];
}

int32_t KZUI::PendingPosts() const {
    if (read_ < 0) return 0;
    return (write_ - read_ + KZUI_POSTED_CAPACITY) % KZUI_POSTED_CAPACITY + 1;
}

void KZUI::PostEventToDescendants(KZUIELEMENT* element, string_crc event) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        PostEvent(child->name, event);
        PostEventToDescendants(child, event);
    }
}

void KZUI::PostTimedEvent(string_crc element_name, string_crc event, float delay) {
    if ((flag_word & KZUI_FLAG_PAUSED) && pause_time_scale == 0.0f) return;
    if (timed_count >= KZUI_TIMED_CAPACITY - 1) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_TIMED_TABLE_FULL, 0);
        return;
    }
    timed_[timed_count++] = {element_name, event, delay};
}

void KZUI::ProcessPostedEvents() {
    for (int32_t i = 0; i < KZUI_DRAIN_LIMIT && read_ >= 0; ++i) {
        const KZUI_POSTED_EVENT taken = posted_[read_];
        if (read_ == write_)
            read_ = write_ = -1;
        else
            read_ = (read_ + 1) % KZUI_POSTED_CAPACITY;
        SendEventToElement(taken.element, taken.event);
    }
}

int KZUI::SendGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second,
                        KZUIELEMENT* source) {
    if (source && source->values && source->values->GetIntOr(kSystemDisableEvents, 0) != 0) return 0;
    for (KZUIGAMEEVENTHANDLER* h = game_handlers_.forward; h != &game_handlers_;) {
        KZUIGAMEEVENTHANDLER* next = h->forward;
        if (h->HandleGameEvent(event, first, second, source)) return 1;
        h = next;
    }
    return 0;
}

int KZUI::SendElementCallback(string_crc callback, KZUIELEMENT* element) {
    if (!element) return 0;
    if (auto* own = KZ_Cast<KZUIELEMENT_HANDLER>(element->handler))
        if (own->HandleCallback(callback, element)) return 1;
    if (element->HasWidget() && static_cast<KZUIWIDGET*>(element->extension)->HandleEvent(this, element, callback))
        return 1;
    for (KZUIELEMENTCALLBACKHANDLER* h = callback_handlers_.forward; h != &callback_handlers_;) {
        KZUIELEMENTCALLBACKHANDLER* next = h->forward;
        if (h->HandleElementCallback(callback, element)) return 1;
        h = next;
    }
    return 0;
}

void KZUI::AddGameEventHandler(KZUIGAMEEVENTHANDLER* handler) { LinkAfter(handler, game_handlers_.back); }
void KZUI::PrependGameEventHandler(KZUIGAMEEVENTHANDLER* handler) { LinkAfter(handler, &game_handlers_); }
void KZUI::AddElementCallbackHandler(KZUIELEMENTCALLBACKHANDLER* handler) {
    LinkAfter<KZUIELEMENTCALLBACKHANDLER>(handler, callback_handlers_.back);
}
void KZUI::PrependElementCallbackHandler(KZUIELEMENTCALLBACKHANDLER* handler) {
    LinkAfter<KZUIELEMENTCALLBACKHANDLER>(handler, &callback_handlers_);
}
void KZUI::RemoveHandler(KZUIGAMEEVENTHANDLER* handler) { Unlink(handler); }
void KZUI::RemoveHandler(KZUIELEMENTCALLBACKHANDLER* handler) { Unlink(handler); }

// --- per frame -------------------------------------------------------------

void KZUI::UpdateTimedEvents(float frame_seconds) {
    for (int32_t i = 0; i < timed_count;) {
        KZUI_TIMED_EVENT& entry = timed_[i];
        entry.delay -= frame_seconds;
        if (entry.delay > 0.0f) {
            ++i;
            continue;
        }
        PostEvent(entry.element, entry.event);
        entry = timed_[--timed_count];  // the moved entry is examined next
    }
}

void KZUI::Update(float frame_seconds) {
    *KZUIDatabase_GetCounters() = KZUIDATABASE_COUNTERS{};
    updated_this_frame = 1;
    KZUI_ClearDiagnostics();
    flag_word = (flag_word & ~KZUI_FLAG_PAUSED) | ((flag_word & KZUI_FLAG_PAUSE_REQUEST) ? KZUI_FLAG_PAUSED : 0);
    if (flag_word & KZUI_FLAG_PAUSED) {
        if (pause_timer > 0.0f) pause_timer -= frame_seconds;
        frame_seconds *= pause_time_scale;
    }
    UpdateTimedEvents(frame_seconds);
    ProcessPostedEvents();
    for (int32_t i = 0; i < pending_count; ++i) {
        const KZUI_PENDING_ROOT& op = pending_[i];
        if (op.push)
            PushRoot(op.element, op.priority, op.draw_filter);
        else
            PopRoot(op.element);
    }
    pending_count = 0;
    if (pointer.valid && pointer_hit_callback) pointer_hit_callback(this);
    for (KZUIELEMENT* root = GetFirstRoot(); root;) {
        KZUIELEMENT* next = GetNextRoot(root);
        if (!(root->flags & KZUIELEMENT_FLAG_NO_UPDATE)) {
            current_root = root;
            UpdateElement(root, frame_seconds, frame_seconds != 0.0f);
        }
        root = next && IsRoot(next) ? next : nullptr;
    }
    last_frame_time = frame_seconds;
    current_root = current_element = nullptr;
    if (heap_report_requested) {
        WriteHeapReport(KZUI_GetSystem()->heap);
        heap_report_requested = 0;
    }
}

void KZUI::WriteHeapReport(KZHEAPINTERFACE* heap) {
    if (!heap) return;
    KZHEAPLOCK walk{};
    KZHeapLock_Enter(&walk, heap, 0, 0);
    for (void* block = heap->BeginWalk(&walk); block; block = heap->NextWalk(&walk)) {
        const uint64_t size = heap->GetBlockSize(&walk, block);
        const uint64_t overhead = heap->GetBlockOverhead(&walk, block);
        if (heap->IsFreeBlock(&walk, block)) {
            KZReport_Printf(kReportChannel, u"F:{0}, {1}, 0, 0\n", size, overhead);
            continue;
        }
        string_crc file = 0;
        heap->GetBlockFileHash(&file, &walk, block);
        KZReport_Printf(kReportChannel, u"A:{0}, {1}, {2}, {3}\n", size, overhead, file,
                        heap->GetBlockLine(&walk, block));
        for (int k = 0; k < 4; ++k)
            if (size == (8u << k)) ++heap_report_counts[k];
    }
    KZHeapLock_Leave(&walk);
    KZReport_Printf(kReportChannel, u"\n\nTotals:  8:{0}, 16:{1}, 32:{2}, 64:{3}\n", heap_report_counts[0],
                    heap_report_counts[1], heap_report_counts[2], heap_report_counts[3]);
}

void KZUI::AdvanceSceneTime(KZUIELEMENT* element, float frame_seconds) {
    KZUIDATABASE* db = element->values;
    const float rate = FloatOr(db, kSceneRate);
    if (rate == 0.0f) return;
    const float old = FloatOr(db, kSceneTime);
    const float start = FloatOr(db, kSceneStart);
    const float end = FloatOr(db, kSceneEnd);
    const bool looped = db->GetIntOr(kSceneLooped, 0) != 0;
    float t = old + rate * frame_seconds;
    bool end_reached = false, start_reached = false;
    if (rate > 0.0f && t >= end) {
        if (looped) {
            t -= end - start;
        } else {
            t = end;
            end_reached = old != end;
        }
    } else if (rate < 0.0f && t <= start) {
        if (looped) {
            t += end - start;
        } else {
            t = start;
            start_reached = old != start;
        }
    }
    db->SetValue(kSceneTime, KZUIVALUE::Float(t));
    if (end_reached)
        LookupAndRun(element, KZUI_EVENT_ANIMATION_END);
    else if (start_reached)
        LookupAndRun(element, KZUI_EVENT_ANIMATION_START);
}

void KZUI::UpdateElement(KZUIELEMENT* element, float frame_seconds, bool advance) {
    KZUIDATABASE* db = element->values;
    if (!db || db->GetIntOr(kSkipUpdateKey, 0) != 0) return;
    current_element = element;
    if ((element->callback_flags & KZUIELEMENT_CALLBACK_UPDATE) || element->type == KZUI_TYPE_CALLBACK)
        SendElementCallback(KZUI_CALLBACK_UPDATE, element);
    float timer = 0.0f;
    if (advance && db->GetFloat(kTimer, &timer)) {
        if (timer <= 0.0f) {
            db->RemoveValue(kTimer);
        } else if (timer - frame_seconds > 0.0f) {
            db->SetValue(kTimer, KZUIVALUE::Float(timer - frame_seconds));
        } else {
            db->RemoveValue(kTimer);
            LookupAndRun(element, KZUI_EVENT_TIMER_END);
        }
    }
    const string_crc type = element->type;
    if (type == KZUI_TYPE_SPREADSHEET) KZUISPREADSHEET_UpdateElement(element, this, frame_seconds);
    if (type == KZUI_TYPE_SPRITE || type == KZUI_TYPE_CALLBACK || type == KZUI_TYPE_TEXT ||
        type == KZUI_TYPE_SCENETEXT || type == KZUI_TYPE_SPREADSHEET)
        return;
    if (type == KZUI_TYPE_SCENE3D || type == KZUI_TYPE_GROUP) {
        if (advance) AdvanceSceneTime(element, frame_seconds);
        if (type == KZUI_TYPE_SCENE3D) return;
    }
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        UpdateElement(child, frame_seconds, advance);
}

void KZUI::Render(KZUIELEMENT* element, int32_t draw_mask) {
    if (!element) {
        if (!updated_this_frame) KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_RENDER_WITHOUT_UPDATE, 0);
        updated_this_frame = 0;
        if (flag_word & KZUI_FLAG_DRAWING_OFF) return;
    }
    camera_depth = lighting_depth = -1;
    auto draw = [this](KZUIELEMENT* root) {
        current_root = root;
        if (draw_tree)
            draw_tree(this, root);
        else
            DrawElement(root, KZUI_MATRIX::Identity());
    };
    if (element) {
        draw(element);
    } else {
        for (KZUIELEMENT* root = GetFirstRoot(); root; root = GetNextRoot(root)) {
            const int32_t filter = root->values ? root->values->GetIntOr(kDrawFilter, 1) : 1;
            if (draw_mask & filter) draw(root);
        }
    }
    current_root = nullptr;
    DrawDebugOverlays();
}
