#include "kzlibrary/text/kzlocalize.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzring.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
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

int KZLOCALIZE_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                      KZRESOURCECONTEXT* context) {
    auto* table = static_cast<LOCALIZE_TEXT_TABLE*>(ResourceContext_FindByType(record, context, KZLOCALIZE_TABLE_SECTION));
    if (!table) return 0;
    KZLOCALIZE* module = KZLocalize_Get();
    // A table initialised twice keeps its addresses: relocating them again
    // would turn them into garbage.
    if (module->HoldsTable(table)) return 1;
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
