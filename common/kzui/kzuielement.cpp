#include "common/kzui/kzuielement.h"

#include "kzlibrary/core/kzcrc.h"

namespace {

constexpr string_crc kConfigs = KZStringCrcConst("Configs");
constexpr string_crc kConfig = KZStringCrcConst("Config");
constexpr string_crc kTextLabel = KZStringCrcConst("TextLabel");
constexpr string_crc kMaterialKey = 0x656ac9cdu;

// Pre-order search of the subtree below first, siblings included.
template <class MATCH>
KZUIELEMENT* SearchChain(KZUIELEMENT* first, const MATCH& match) {
    for (KZUIELEMENT* e = first; e; e = e->next) {
        if (match(e)) return e;
        if (KZUIELEMENT* found = SearchChain(e->first_child, match)) return found;
    }
    return nullptr;
}

// Binary search over a table of pointers to records keyed by their first word.
template <class ENTRY>
ENTRY* SearchTable(ENTRY* const* table, int32_t count, string_crc key) {
    if (!table) return nullptr;
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const string_crc at = *reinterpret_cast<const string_crc*>(table[middle]);
        if (at == key) return table[middle];
        if (at < key)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// Runs the callback over the list's commands; answers false to stop early.
template <class STEP>
void WalkCommands(const KZUI_EVENT_ENTRY* list, const STEP& step) {
    const KZUI_COMMAND* command = list->commands;
    for (int32_t i = 0; i < list->CommandCount() && command; ++i, command = command->Next()) {
        KZUIVALUE values[3];
        for (int j = 0; j < command->ArgumentCount(); ++j) values[j] = command->Argument(j);
        if (!step(command, values)) return;
    }
}

// The reader of the child-state rule: stops on any command that is not a
// property, and on a "Config" property naming the configuration or "ALL".
class KZUIELEMENT_CONFIG_ITERATOR final : public KZUI_EVENTCOMMAND_ITERATOR_CALLBACK {
    KZ_CLASS("KZUIELEMENT_CONFIG_ITERATOR", KZUI_EVENTCOMMAND_ITERATOR_CALLBACK)
    explicit KZUIELEMENT_CONFIG_ITERATOR(string_crc config) : config_(config) {}
    int32_t HandleCommand(int opcode, int argument_count, KZUIVALUE* values) override {
        if (opcode != 1 || argument_count < 2) return 1;
        if (values[1].GetStringCrc() != kConfig) return 0;
        const string_crc named = values[0].GetStringCrc();
        return named == config_ || named == KZUI_STATE_ALL ? 1 : 0;
    }

private:
    string_crc config_;
};

}  // namespace

string_crc KZUI_COMMAND_TypeOfCode(int code) {
    switch (code) {
        case KZUI_COMMAND_CODE_FLOAT: return KZUIVALUE_FLOAT;
        case KZUI_COMMAND_CODE_INT: return KZUIVALUE_INT;
        case KZUI_COMMAND_CODE_STRING_CRC: return KZUIVALUE_STRING_CRC;
        case KZUI_COMMAND_CODE_DATABASE: return KZUIVALUE_DATABASE;
        case KZUI_COMMAND_CODE_EXPRESSION: return KZUIVALUE_EXPRESSION;
        case KZUI_COMMAND_CODE_TEXT: return KZUIVALUE_TEXT;
        case KZUI_COMMAND_CODE_STRING: return KZUIVALUE_STRING;
        default: return 0;
    }
}

KZUIVALUE KZUI_COMMAND::Argument(int index) const {
    KZUIVALUE value;
    if (index < 0 || index >= ArgumentCount()) return value;
    value.type = KZUI_COMMAND_TypeOfCode(codes[index]);
    value.payload.bits = Payloads()[index];
    // Plain values live in the low four bytes only.
    if (codes[index] <= KZUI_COMMAND_CODE_STRING_CRC) value.payload.bits &= 0xFFFFFFFFu;
    return value;
}

int KZUI_COMMAND::GetArgument(int index, KZUIVALUE* out, KZUIDATABASE* db) const {
    const KZUIVALUE value = Argument(index);
    if (KZUIVALUE::Resolve(value, out, db)) return 1;
    KZUIDATABASE* global = KZUI_GetGlobalDatabase();
    if (value.type == KZUIVALUE_EXPRESSION && global && global != db) return KZUIVALUE::Resolve(value, out, global);
    return 0;
}

KZUI_EVENT_ENTRY* KZUI_STATE_ENTRY::FindEvent(string_crc event_hash) const {
    return SearchTable(events, event_count, event_hash);
}

void KZUIELEMENT::SetFlags(uint8_t bits, int on) {
    callback_flags = on ? static_cast<uint8_t>(callback_flags | bits) : static_cast<uint8_t>(callback_flags & ~bits);
}

KZUIELEMENT* KZUIELEMENT::GetTopmostRoot() {
    if (!parent) return nullptr;
    KZUIELEMENT* top = parent;
    while (top->parent) top = top->parent;
    return top;
}

int KZUIELEMENT::IsInside(const KZUIELEMENT* container) const {
    if (!container) return 0;
    for (const KZUIELEMENT* e = this; e; e = e->parent)
        if (e == container) return 1;
    return 0;
}

int KZUIELEMENT::ChainHasName(string_crc hash) const {
    if (!hash) return 0;
    for (const KZUIELEMENT* e = this; e; e = e->parent)
        if (e->name == hash || e->base_name == hash) return 1;
    return 0;
}

void KZUIELEMENT::Detach() {
    if (parent && parent->first_child == this) parent->first_child = next;
    if (previous) previous->next = next;
    if (next) next->previous = previous;
    next = previous = parent = nullptr;
}

void KZUIELEMENT::InsertBefore(KZUIELEMENT* element, KZUIELEMENT* sibling) {
    if (!sibling) return;
    element->parent = sibling->parent;
    element->previous = sibling->previous;
    element->next = sibling;
    if (sibling->previous) sibling->previous->next = element;
    sibling->previous = element;
    if (element->parent && element->parent->first_child == sibling) element->parent->first_child = element;
}

void KZUIELEMENT::InsertFirstChild(KZUIELEMENT* element, KZUIELEMENT* parent) {
    if (parent->first_child) {
        InsertBefore(element, parent->first_child);
        return;
    }
    element->parent = parent;
    element->next = element->previous = nullptr;
    parent->first_child = element;
}

void KZUIELEMENT::AppendChild(KZUIELEMENT* element, KZUIELEMENT* parent) {
    KZUIELEMENT* last = parent->first_child;
    if (!last) {
        InsertFirstChild(element, parent);
        return;
    }
    while (last->next) last = last->next;
    last->next = element;
    element->previous = last;
    element->next = nullptr;
    element->parent = parent;
}

KZUIELEMENT* KZUIELEMENT::FindChild(string_crc hash) {
    return SearchChain(first_child, [hash](KZUIELEMENT* e) { return e->name == hash; });
}

KZUIELEMENT* KZUIELEMENT::FindChildByAnyName(string_crc hash) {
    return SearchChain(first_child, [hash](KZUIELEMENT* e) { return e->name == hash || e->base_name == hash; });
}

KZUIELEMENT* KZUIELEMENT::FindSibling(string_crc hash) {
    for (KZUIELEMENT* e = next; e && e != this; e = e->next)
        if (e->name == hash) return e;
    return nullptr;
}

KZUIELEMENT* KZUIELEMENT::FindChildByTextLabel(string_crc hash) {
    for (KZUIELEMENT* e = first_child; e; e = e->next) {
        string_crc label = 0;
        if (e->values && e->values->GetStringCrc(kTextLabel, &label) && label == hash) return e;
    }
    return nullptr;
}

KZUIELEMENT* KZUIELEMENT::FindFirstWidget() {
    return SearchChain(first_child, [](KZUIELEMENT* e) { return e->GetWidgetType() != 0; });
}

string_crc KZUIELEMENT::GetState() {
    string_crc state = KZUI_STATE_START;
    if (values) values->GetStringCrc(KZUI_KEY_STATE, &state);
    return state;
}

string_crc KZUIELEMENT::GetWidgetType() {
    string_crc type_hash = 0;
    if (values) values->GetStringCrc(KZUI_KEY_WIDGETTYPE, &type_hash);
    return type_hash;
}

KZUI_STATE_ENTRY* KZUIELEMENT::FindState(string_crc state_hash) const {
    return SearchTable(states, state_count, state_hash);
}

KZUI_EVENT_ENTRY* KZUIELEMENT::FindEventList(string_crc state_hash, string_crc event_hash) const {
    KZUI_STATE_ENTRY* state = FindState(state_hash);
    return state ? state->FindEvent(event_hash) : nullptr;
}

int KZUIELEMENT::ForEachCommand(string_crc state_hash, string_crc event_hash,
                                KZUI_EVENTCOMMAND_ITERATOR_CALLBACK* callback) {
    const KZUI_EVENT_ENTRY* list = FindEventList(state_hash, event_hash);
    if (!list) return 0;
    WalkCommands(list, [callback](const KZUI_COMMAND* command, KZUIVALUE* values) {
        return callback->HandleCommand(command->Opcode(), command->ArgumentCount(), values) != 0;
    });
    return 1;
}

int KZUIELEMENT::ScanCommands(string_crc state_hash, string_crc event_hash,
                              KZUI_EVENTCOMMAND_ITERATOR_CALLBACK* callback) {
    const KZUI_EVENT_ENTRY* list = FindEventList(state_hash, event_hash);
    if (!list) return 2;
    int result = 1;
    WalkCommands(list, [callback, &result](const KZUI_COMMAND* command, KZUIVALUE* values) {
        if (callback->HandleCommand(command->Opcode(), command->ArgumentCount(), values) == 0) return true;
        result = 0;
        return false;
    });
    return result;
}

int KZUIELEMENT::HasEventHandler(string_crc event_hash) { return FindEventList(GetState(), event_hash) ? 1 : 0; }

int32_t KZUIElement_GetInt(KZUIELEMENT* element, string_crc key, int32_t fallback) {
    return element && element->values ? element->values->GetIntOr(key, fallback) : fallback;
}

void KZUIELEMENT_ApplyChildState(KZUIELEMENT* first, const KZUIVALUE& config) {
    const string_crc config_hash = config.GetStringCrc();
    for (KZUIELEMENT* e = first; e; e = e->next) {
        if (e->first_child) KZUIELEMENT_ApplyChildState(e->first_child, config);
        KZUIELEMENT_CONFIG_ITERATOR reader(config_hash);
        const int r = e->ScanCommands(KZUI_STATE_START, kConfigs, &reader);
        if (r != 2 && e->values) e->values->SetValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(r == 0 ? 1 : 0));
        if (e->type == KZUI_TYPE_MATERIALCALLBACK && e->values) {
            KZUIVALUE stored, resolved;
            const bool set = e->values->GetValue(kMaterialKey, &stored) &&
                             KZUIVALUE::Resolve(stored, &resolved, e->values) && resolved.GetInt() != 0;
            if (!set) e->values->SetValue(kMaterialKey, KZUIVALUE::Int(0));
        }
    }
}
