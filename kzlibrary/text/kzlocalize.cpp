#include "kzlibrary/text/kzlocalize.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzring.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzformat.h"

// ---------------------------------------------------------------------------
// Tables

namespace {

// Node indices are 16-bit: a sound tree never needs more steps than that,
// while a corrupt one whose children lead back up would walk for ever.
constexpr int kMaxNodeVisits = 0x10000;

uint64_t ReadField(const void* field) {
    uint64_t value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

void WriteField(void* field, uint64_t value) { std::memcpy(field, &value, sizeof value); }

template <class FIELD_OP>
void ForEachField(LOCALIZE_TEXT_TABLE* table, FIELD_OP op) {
    void* fields[] = {&table->next, &table->previous, &table->nodes, &table->texts};
    for (void* field : fields) {
        const uint64_t value = ReadField(field);
        if (value) WriteField(field, op(reinterpret_cast<uint64_t>(field), value));
    }
}

}  // namespace

void LocalizeTextTable_Relocate(LOCALIZE_TEXT_TABLE* table) {
    ForEachField(table, [](uint64_t at, uint64_t value) { return at + value - 1; });
}

void LocalizeTextTable_MakeSelfRelative(LOCALIZE_TEXT_TABLE* table) {
    ForEachField(table, [](uint64_t at, uint64_t address) { return address - at + 1; });
}

namespace {

// The byte offset from the table's start that a stored field points at, or -1.
int64_t StoredTarget(const LOCALIZE_TEXT_TABLE* stored, const void* field) {
    const uint64_t value = ReadField(field);
    if (value == 0) return -1;
    const uint64_t at = static_cast<uint64_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(stored));
    const uint64_t target = at + value - 1;  // wraps for targets before the table
    return target > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(target);
}

// Every text a node names starts in the text area and reaches its terminator
// before the room ends. Units already known to lead to a terminator are
// marked, so that shared tails are walked once.
class TEXT_CHECK {
public:
    TEXT_CHECK(const kzwchar* texts, uint64_t units) : texts_(texts), known_(units, 0) {}
    bool Terminated(int32_t offset) {
        if (offset < 0 || static_cast<uint64_t>(offset) >= known_.size()) return false;
        uint64_t end = static_cast<uint64_t>(offset);
        while (end < known_.size() && !known_[end] && texts_[end] != 0) ++end;
        if (end == known_.size()) return false;
        for (uint64_t at = static_cast<uint64_t>(offset); at <= end; ++at) known_[at] = 1;
        return true;
    }

private:
    const kzwchar* texts_;
    std::vector<uint8_t> known_;
};

}  // namespace

bool LocalizeTextTable_IsSound(const LOCALIZE_TEXT_TABLE* stored, uint64_t room) {
    if (!stored || room < sizeof(LOCALIZE_TEXT_TABLE)) return false;
    const int64_t nodes_at = StoredTarget(stored, &stored->nodes);
    const int64_t texts_at = StoredTarget(stored, &stored->texts);
    if (nodes_at < 0 || texts_at < 0 || nodes_at % 4 != 0 || texts_at % 2 != 0) return false;
    if (static_cast<uint64_t>(nodes_at) + sizeof(LOCALIZE_TEXT_NODE) > room || static_cast<uint64_t>(texts_at) > room)
        return false;
    const char* base = reinterpret_cast<const char*>(stored);
    const auto* nodes = reinterpret_cast<const LOCALIZE_TEXT_NODE*>(base + nodes_at);
    const uint64_t node_room = std::min<uint64_t>((room - nodes_at) / sizeof(LOCALIZE_TEXT_NODE), 0x10000);
    TEXT_CHECK texts(reinterpret_cast<const kzwchar*>(base + texts_at), (room - texts_at) / sizeof(kzwchar));

    std::vector<uint8_t> seen(node_room, 0);
    std::vector<uint32_t> pending{0};
    seen[0] = 1;
    while (!pending.empty()) {
        const LOCALIZE_TEXT_NODE& node = nodes[pending.back()];
        pending.pop_back();
        if (node.key_count > LOCALIZE_TEXT_NODE::MaxKeys) return false;
        for (int i = 0; i < node.key_count; ++i)
            if (!texts.Terminated(node.entries[i].text_offset)) return false;
        if (node.child_count == 0) continue;
        const uint64_t last = uint64_t{node.first_child} + node.child_count - 1;
        if (node.first_child == 0 || last >= node_room) return false;
        for (uint64_t child = node.first_child; child <= last; ++child)
            if (!seen[child]) {
                seen[child] = 1;
                pending.push_back(static_cast<uint32_t>(child));
            }
    }
    return true;
}

const kzwchar* LocalizeTextTable_Find(const LOCALIZE_TEXT_TABLE* table, uint32_t text_id) {
    if (!table || !table->nodes || !table->texts) return nullptr;
    uint32_t index = 0;
    for (int visits = 0; visits < kMaxNodeVisits; ++visits) {
        const LOCALIZE_TEXT_NODE& node = table->nodes[index];
        // A node has room for 15 keys; a larger count must not read past it.
        const int keys = node.key_count < LOCALIZE_TEXT_NODE::MaxKeys ? node.key_count : LOCALIZE_TEXT_NODE::MaxKeys;
        uint32_t next = node.child_count > node.key_count ? node.first_child + node.child_count - 1u : 0u;
        for (int i = 0; i < keys; ++i) {
            const LOCALIZE_TEXT_NODE::ENTRY& entry = node.entries[i];
            if (text_id == entry.id)
                return entry.text_offset >= 0 ? table->texts + entry.text_offset : nullptr;
            if (text_id < entry.id) {
                next = i < node.child_count ? node.first_child + static_cast<uint32_t>(i) : 0u;
                break;
            }
        }
        if (next == 0 || next > 0xFFFF) return nullptr;
        index = next;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The module

KZLOCALIZE::KZLOCALIZE() : tables{&tables, &tables, nullptr, nullptr} {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), this, 0);
}

KZLOCALIZE::~KZLOCALIZE() {
    while (!KZRing_IsEmpty(&tables)) KZRing_Unlink(tables.next);
}

void KZLOCALIZE::Init() { KZResource_GetGlobal()->RegisterHandler(KZLocalize_GetResourceHandler()); }

const kzwchar* KZLOCALIZE::FindText(uint32_t text_id) const {
    for (const LOCALIZE_TEXT_TABLE* table = tables.next; table != &tables; table = table->next)
        if (const kzwchar* text = LocalizeTextTable_Find(table, text_id)) return text;
    return nullptr;
}

bool KZLOCALIZE::HoldsTable(const LOCALIZE_TEXT_TABLE* table) const {
    for (const LOCALIZE_TEXT_TABLE* at = tables.next; at != &tables; at = at->next)
        if (at == table) return true;
    return false;
}

void KZLOCALIZE::LinkTable(LOCALIZE_TEXT_TABLE* table) {
    if (!table || table == &tables || HoldsTable(table)) return;
    KZRing_LinkAfter(table, &tables);
}

void KZLOCALIZE::UnlinkTable(LOCALIZE_TEXT_TABLE* table) {
    if (!HoldsTable(table)) return;
    KZRing_Unlink(table);
}

namespace {

// The bytes from the address to the end of the package section holding it;
// false when no section of the package holds it.
bool RoomInSection(const KZSTATICCONTEXT_FILE* package, const void* address, uint64_t* room) {
    for (int32_t i = 0, count = package ? package->GetSectionCount() : 0; i < count; ++i) {
        const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (!section->memory_block || !KZStaticContextSection_HoldsAddress(section, address)) continue;
        *room = section->memory_block + section->size - reinterpret_cast<uint64_t>(address);
        return true;
    }
    return false;
}

}  // namespace

int KZLOCALIZE_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                      KZRESOURCECONTEXT* context) {
    auto* table = static_cast<LOCALIZE_TEXT_TABLE*>(ResourceContext_FindByType(record, context, KZLOCALIZE_TABLE_SECTION));
    if (!table) return 0;
    KZLOCALIZE* module = KZLocalize_Get();
    // A table initialised twice keeps its addresses: relocating them again
    // would turn them into garbage.
    if (module->HoldsTable(table)) return 1;
    uint64_t room = 0;
    if (!RoomInSection(package ? package : (context ? context->package : nullptr), table, &room) ||
        !LocalizeTextTable_IsSound(table, room))
        return 0;
    LocalizeTextTable_Relocate(table);
    module->LinkTable(table);
    return 1;
}

int KZLOCALIZE_RESOURCE_HANDLER::DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) {
    auto* table = static_cast<LOCALIZE_TEXT_TABLE*>(ResourceContext_FindByType(record, package, KZLOCALIZE_TABLE_SECTION));
    KZLOCALIZE* module = KZLocalize_Get();
    if (!table || !module->HoldsTable(table)) return 1;
    module->UnlinkTable(table);
    LocalizeTextTable_MakeSelfRelative(table);
    return 1;
}

KZLOCALIZE* KZLocalize_Get() {
    static KZLOCALIZE module;
    return &module;
}

KZLOCALIZE_RESOURCE_HANDLER* KZLocalize_GetResourceHandler() {
    static KZLOCALIZE_RESOURCE_HANDLER handler;
    return &handler;
}

int KZLocalize_AppendText(KZSTRINGBUFFER* buffer, uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) {
    if (pack) pack->cursor = 0;
    const kzwchar* text = KZLocalize_Get()->FindText(text_id);
    if (!text || !buffer) return 0;
    return buffer->FormatV(text, pack);
}

void KZLocalize_ProcessIdParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor) {
    const kzwchar* text = value ? KZLocalize_Get()->FindText(*static_cast<const uint32_t*>(value)) : nullptr;
    if (!text) text = u"";
    KZString_ProcessWideStringParameter(buffer, &text, cursor);
}

// ---------------------------------------------------------------------------
// Parameter tokens

string_crc KZText_ReadTokenCrc(const kzwchar** cursor) {
    static const kzwchar kEmptyText[1] = {0};
    if (!cursor || !*cursor) return 0;
    const kzwchar* word = *cursor;
    int length = 0;
    while (word[length] && word[length] != ':' && word[length] != '}') ++length;
    const string_crc hash = length ? KZString_CrcWideUpper(word, length) : 0;
    if (word[length] == ':')
        *cursor = word + length + 1;
    else if (word[length] == '}')
        *cursor = kEmptyText;
    else
        *cursor = word + length;
    return hash;
}

KZLOCALIZE_PARAMETER_HANDLER::KZLOCALIZE_PARAMETER_HANDLER(string_crc token)
    : token_hash(token), previous(this), next(this), registration_count(0) {}

KZLOCALIZE_PARAMETER_HANDLER::~KZLOCALIZE_PARAMETER_HANDLER() { KZRing_Unlink(this); }

void KZLOCALIZE_PARAMETER_HANDLER::ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER*, const kzwchar**) {}

void KZLOCALIZE_PARAMETER_HANDLER::Register() {
    if (registration_count == 0) {
        KZRing_Unlink(this);
        KZRing_LinkAfter(this, GameText_GetParameterAnchor());
    }
    ++registration_count;
}

void KZLOCALIZE_PARAMETER_HANDLER::Unregister() {
    if (registration_count == 0) return;
    if (--registration_count == 0) KZRing_Unlink(this);
}

KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL::SENTINEL() { registration_count = 1; }

KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL::~SENTINEL() {
    while (!KZRing_IsEmpty(this)) KZRing_Unlink(next);
}

KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL* GameText_GetParameterAnchor() {
    static KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL sentinel;
    return &sentinel;
}

void KZLocalize_DispatchParameter(KZSTRINGBUFFER* buffer, const void* list, const kzwchar* cursor) {
    if (!cursor || !list) return;
    auto* head = const_cast<KZLOCALIZE_PARAMETER_HANDLER*>(static_cast<const KZLOCALIZE_PARAMETER_HANDLER*>(list));
    const string_crc word = KZText_ReadTokenCrc(&cursor);
    if (word == 0) return;
    for (KZLOCALIZE_PARAMETER_HANDLER* handler = head->next; handler != head; handler = handler->next)
        if (handler->token_hash == word) {
            handler->ProcessParameter(head, buffer, &cursor);
            return;
        }
}
