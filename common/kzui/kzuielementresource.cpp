#include "common/kzui/kzuielementresource.h"

#include <algorithm>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

// Collects every link field of a tree (and the event entries whose commands
// it covers) without writing, so that a tree is changed only once it is
// known to be sound.
class TREE_WALK {
public:
    // stored: the links are relative and are checked against [low, high).
    TREE_WALK(bool stored, const void* begin, const void* end)
        : stored_(stored), low_(reinterpret_cast<uintptr_t>(begin)), high_(reinterpret_cast<uintptr_t>(end)) {}

    bool Walk(KZUIELEMENT* root) {
        std::vector<KZUIELEMENT*> pending{root};
        while (!pending.empty()) {
            KZUIELEMENT* element = pending.back();
            pending.pop_back();
            if (!Visit(element, &pending)) return false;
        }
        std::sort(links_.begin(), links_.end());
        links_.erase(std::unique(links_.begin(), links_.end()), links_.end());
        return true;
    }

    const std::vector<uint64_t*>& Links() const { return links_; }
    const std::vector<KZUI_EVENT_ENTRY*>& Events() const { return events_; }

private:
    // The record a link names (null for none); false when it leaves the block.
    template <class T>
    bool Target(uint64_t* field, uint64_t bytes, uint64_t alignment, T** out) {
        *out = nullptr;
        if (*field == 0) return true;
        const uint64_t address = stored_ ? reinterpret_cast<uint64_t>(field) + *field - 1 : *field;
        if (stored_ && (address < low_ || address >= high_ || bytes > high_ - address || address % alignment))
            return false;
        links_.push_back(field);
        *out = reinterpret_cast<T*>(address);
        return true;
    }

    bool TextEnds(const kzwchar* text) const {
        if (!stored_) return true;
        for (auto at = reinterpret_cast<uintptr_t>(text); at + 2 <= high_; at += 2)
            if (*reinterpret_cast<const kzwchar*>(at) == 0) return true;
        return false;
    }

    bool Visit(KZUIELEMENT* element, std::vector<KZUIELEMENT*>* pending) {
        // Child and sibling links that lead back to a record already walked
        // would make the walk endless.
        if (std::find(elements_.begin(), elements_.end(), element) != elements_.end()) return false;
        elements_.push_back(element);
        if (!VisitStates(element)) return false;
        KZUIELEMENT *child = nullptr, *next = nullptr, *other = nullptr;
        if (!Target(reinterpret_cast<uint64_t*>(&element->first_child), 96, 8, &child) ||
            !Target(reinterpret_cast<uint64_t*>(&element->next), 96, 8, &next) ||
            !Target(reinterpret_cast<uint64_t*>(&element->previous), 96, 8, &other) ||
            !Target(reinterpret_cast<uint64_t*>(&element->parent), 96, 8, &other))
            return false;
        if (next) pending->push_back(next);
        if (child) pending->push_back(child);
        return true;
    }

    bool VisitStates(KZUIELEMENT* element) {
        if (element->state_count < 0) return false;
        KZUI_STATE_ENTRY** table = nullptr;
        if (!Target(reinterpret_cast<uint64_t*>(&element->states), 8ull * element->state_count, 8, &table))
            return false;
        if (!table) return element->state_count == 0;
        for (int32_t i = 0; i < element->state_count; ++i) {
            KZUI_STATE_ENTRY* state = nullptr;
            if (!Target(reinterpret_cast<uint64_t*>(&table[i]), sizeof(KZUI_STATE_ENTRY), 8, &state)) return false;
            if (state && !VisitEvents(state)) return false;
        }
        return true;
    }

    bool VisitEvents(KZUI_STATE_ENTRY* state) {
        if (state->event_count < 0) return false;
        KZUI_EVENT_ENTRY** events = nullptr;
        if (!Target(reinterpret_cast<uint64_t*>(&state->events), 8ull * state->event_count, 8, &events)) return false;
        if (!events) return state->event_count == 0;
        for (int32_t i = 0; i < state->event_count; ++i) {
            KZUI_EVENT_ENTRY* event = nullptr;
            if (!Target(reinterpret_cast<uint64_t*>(&events[i]), sizeof(KZUI_EVENT_ENTRY), 8, &event)) return false;
            if (event && !VisitCommands(event)) return false;
        }
        return true;
    }

    bool VisitCommands(KZUI_EVENT_ENTRY* event) {
        if (std::find(events_.begin(), events_.end(), event) != events_.end()) return true;  // shared list
        const bool resolved = (event->command_word & 1) != 0;
        // Stored lists carry the bit clear; a set bit in stored data is corrupt.
        if (stored_ && resolved) return false;
        if (!stored_ && !resolved) return true;
        events_.push_back(event);
        KZUI_COMMAND* command = nullptr;
        if (!Target(reinterpret_cast<uint64_t*>(&event->commands), 8, 8, &command)) return false;
        for (int32_t i = 0; i < event->CommandCount(); ++i) {
            if (!command) return false;
            const auto at = reinterpret_cast<uintptr_t>(command);
            if (stored_ && (at < low_ || static_cast<uint64_t>(command->Size()) > high_ - at)) return false;
            auto* payloads = reinterpret_cast<uint64_t*>(command + 1);
            for (int j = 0; j < command->ArgumentCount(); ++j) {
                const int code = command->codes[j];
                if (code < KZUI_COMMAND_CODE_DATABASE || code > KZUI_COMMAND_CODE_STRING) continue;
                kzwchar* text = nullptr;
                if (!Target(&payloads[j], 2, code == KZUI_COMMAND_CODE_DATABASE ? 8 : 2, &text)) return false;
                if (text && code != KZUI_COMMAND_CODE_DATABASE && !TextEnds(text)) return false;
            }
            command = reinterpret_cast<KZUI_COMMAND*>(at + command->Size());
        }
        return true;
    }

    bool stored_;
    uintptr_t low_, high_;
    std::vector<uint64_t*> links_;
    std::vector<KZUI_EVENT_ENTRY*> events_;
    std::vector<KZUIELEMENT*> elements_;
};

struct UI_RESOURCE {
    string_crc name;
    KZUIELEMENT* element;
};
std::vector<UI_RESOURCE> g_ui_resources;  // sorted by name; capacity managed by hand
std::vector<KZRESOURCECONTEXT*> g_layout_contexts;
KZUI_RESOURCE_LOOKUP g_resource_lookup = nullptr;

constexpr string_crc kResource = KZStringCrcConst("Resource");
constexpr string_crc kOverrideCameraScene = KZStringCrcConst("OverrideCameraScene");
constexpr string_crc kInitValues = KZStringCrcConst("InitValues");
constexpr string_crc kTexture = KZStringCrcConst("TXTR");
constexpr string_crc kScene = KZStringCrcConst("SCNE");

// Reads the "Resource" and "OverrideCameraScene" properties of the
// element's initial values.
class KZUIELEMENT_RESOURCE_NAME_ITERATOR final : public KZUI_EVENTCOMMAND_ITERATOR_CALLBACK {
    KZ_CLASS("KZUIELEMENT_RESOURCE_NAME_ITERATOR", KZUI_EVENTCOMMAND_ITERATOR_CALLBACK)
    int32_t HandleCommand(int opcode, int argument_count, KZUIVALUE* values) override {
        if (opcode != 1 || argument_count < 2) return 1;
        const string_crc key = values[0].GetStringCrc();
        if (key == kResource) main = values[1].GetStringCrc();
        if (key == kOverrideCameraScene) second = values[1].GetStringCrc();
        return 1;
    }
    string_crc main = 0;
    string_crc second = 0;
};

// Scenes and textures are looked for where the drawing finds them, unless a
// lookup of their own was installed.
bool Available(string_crc name, string_crc type) {
    if (g_resource_lookup) return g_resource_lookup(name, type);
    return type == kScene ? KZUI_FindScene(name) != nullptr : KZUI_FindTexture(name) != nullptr;
}

// The second (camera scene) resource: 1 when absent or available.
int CheckSecond(const KZUIELEMENT* element, string_crc second) {
    if (second && !Available(second, kScene)) KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, element->name);
    return 1;
}

}  // namespace

bool KZUIElement_ResolveTree(KZUIELEMENT* root, const void* begin, const void* end) {
    if (!root) return false;
    TREE_WALK walk(true, begin, end);
    if (!walk.Walk(root)) return false;
    for (uint64_t* link : walk.Links())
        if (*link) *link = reinterpret_cast<uint64_t>(link) + *link - 1;
    for (KZUI_EVENT_ENTRY* event : walk.Events()) event->command_word |= 1;
    return true;
}

void KZUIElement_UnresolveTree(KZUIELEMENT* root) {
    if (!root) return;
    TREE_WALK walk(false, nullptr, nullptr);
    walk.Walk(root);
    for (uint64_t* link : walk.Links())
        if (*link) *link = *link - reinterpret_cast<uint64_t>(link) + 1;
    for (KZUI_EVENT_ENTRY* event : walk.Events()) event->command_word &= ~1u;
}

int KZUIELEMENT_RESOURCEHANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                      KZRESOURCECONTEXT* context) {
    auto* root = static_cast<KZUIELEMENT*>(ResourceItem_FindData(record, package, context));
    if (!root) return 0;
    if (record->initialised) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(root, sizeof(KZUIELEMENT), package, context, &begin, &end)) return 0;
    return KZUIElement_ResolveTree(root, begin, end) ? 1 : 0;
}

int KZUIELEMENT_RESOURCEHANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                        KZRESOURCECONTEXT* context) {
    auto* root = static_cast<KZUIELEMENT*>(ResourceItem_FindData(record, package, context));
    if (!root) return 0;
    if (record->initialised) KZUIElement_UnresolveTree(root);
    return 1;
}

KZUIELEMENT_RESOURCEHANDLER* KZUIElement_GetResourceHandler() {
    static KZUIELEMENT_RESOURCEHANDLER handler;
    return &handler;
}

void KZUIElement_RegisterResourceHandler() { KZResource_GetGlobal()->LinkBack(KZUIElement_GetResourceHandler()); }

bool KZUI_AddUIResource(string_crc name, KZUIELEMENT* element) {
    auto at = std::lower_bound(g_ui_resources.begin(), g_ui_resources.end(), name,
                               [](const UI_RESOURCE& r, string_crc n) { return r.name < n; });
    if (at != g_ui_resources.end() && at->name == name) return false;
    const auto index = at - g_ui_resources.begin();
    if (g_ui_resources.size() == g_ui_resources.capacity())
        g_ui_resources.reserve(std::max<size_t>(8, g_ui_resources.capacity() * 2));
    g_ui_resources.insert(g_ui_resources.begin() + index, {name, element});
    return true;
}

int KZUI_RemoveUIResource(string_crc name) {
    auto at = std::lower_bound(g_ui_resources.begin(), g_ui_resources.end(), name,
                               [](const UI_RESOURCE& r, string_crc n) { return r.name < n; });
    if (at == g_ui_resources.end() || at->name != name) return 0;
    const size_t capacity = g_ui_resources.capacity();
    g_ui_resources.erase(at);
    const size_t count = g_ui_resources.size();
    // Give memory back when the array empties or falls to half of a large capacity.
    if (count == 0 || (count == capacity / 2 && count > 7)) {
        std::vector<UI_RESOURCE> exact;
        exact.reserve(count);
        exact.assign(g_ui_resources.begin(), g_ui_resources.end());
        g_ui_resources.swap(exact);
    }
    return 1;
}

int32_t KZUI_GetUIResourceCapacity() { return static_cast<int32_t>(g_ui_resources.capacity()); }
int32_t KZUI_GetUIResourceCount() { return static_cast<int32_t>(g_ui_resources.size()); }

void KZUI_AddLayoutContext(KZRESOURCECONTEXT* context) {
    if (context && std::find(g_layout_contexts.begin(), g_layout_contexts.end(), context) == g_layout_contexts.end())
        g_layout_contexts.push_back(context);
}

void KZUI_RemoveLayoutContext(KZRESOURCECONTEXT* context) {
    g_layout_contexts.erase(std::remove(g_layout_contexts.begin(), g_layout_contexts.end(), context),
                            g_layout_contexts.end());
}

KZUIELEMENT* KZUI_FindLayout(string_crc name) {
    auto at = std::lower_bound(g_ui_resources.begin(), g_ui_resources.end(), name,
                               [](const UI_RESOURCE& r, string_crc n) { return r.name < n; });
    if (at != g_ui_resources.end() && at->name == name) return at->element;
    return static_cast<KZUIELEMENT*>(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, KZUIELEMENT_TYPE));
}

void* KZUI_FindContextResource(string_crc resolve_hash, string_crc name, string_crc type) {
    for (KZRESOURCECONTEXT* context : g_layout_contexts) {
        KZRESOURCECONTEXT* holder = nullptr;
        KZSTATICCONTEXT_RESOURCE* record = context->FindResourceSimple(name, type, &holder);
        if (!record || !record->initialised) continue;
        if (void* data = ResourceContext_FindByType(record, holder ? holder : context, resolve_hash)) return data;
    }
    return nullptr;
}

void KZUI_ResetUIResources() {
    std::vector<UI_RESOURCE>().swap(g_ui_resources);
    g_layout_contexts.clear();
    g_resource_lookup = nullptr;
}

void KZUI_SetResourceLookup(KZUI_RESOURCE_LOOKUP lookup) { g_resource_lookup = lookup; }

int KZUIElement_CheckResources(KZUIELEMENT* element) {
    if (!element) return 1;
    KZUIELEMENT_RESOURCE_NAME_ITERATOR names;
    element->ForEachCommand(KZUI_STATE_START, kInitValues, &names);
    if (element->type == KZUI_TYPE_SPRITE || element->type == KZUI_TYPE_SCENE3D) {
        const string_crc type = element->type == KZUI_TYPE_SPRITE ? kTexture : kScene;
        if (!names.main || !Available(names.main, type))
            KZUI_RecordDiagnostic(names.main ? KZUI_DIAGNOSTIC_MISSING_RESOURCE : KZUI_DIAGNOSTIC_NO_RESOURCE_NAMED,
                                  element->name);
        return CheckSecond(element, names.second);
    }
    if (element->type == KZUI_TYPE_GROUP) {
        int result = CheckSecond(element, names.second);
        for (KZUIELEMENT* child = element->first_child; child && result == 1; child = child->next)
            result = KZUIElement_CheckResources(child);
        return result;
    }
    return 1;
}
