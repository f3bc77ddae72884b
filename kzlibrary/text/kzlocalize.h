// Localised text: string tables that map 32-bit text ids to UTF-16 texts, the
// module that keeps the loaded tables, and the parameter handlers that write
// the values of a text's parameter tokens ("{0:PLAYER:NAME}").
//
// Tables arrive in resource packages and are used in place: loading one turns
// its four self-relative fields into addresses and puts it at the front of the
// module's list, so the table loaded last answers first. Everything here runs
// on the main thread.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcehandler.h"

class KZSTRINGBUFFER;
struct KZFORMAT_ARGUMENT_PACK;

// The resource type of string tables.
constexpr string_crc KZLOCALIZE_TABLE_TYPE = 0xEA0D625Du;
// The section their data lives in ("DRAM").
constexpr string_crc KZLOCALIZE_TABLE_SECTION = 0xBB05A9C1u;

// One 128-byte node of a table's static B-tree; node 0 is the root. Child j
// (j < key_count) holds the ids between key j-1 and key j; when child_count
// exceeds key_count the last child holds the ids above the last key. A first
// child of 0 means no children (the root is never a child).
struct LOCALIZE_TEXT_NODE {
    static constexpr int MaxKeys = 15;
    struct ENTRY {
        uint32_t id;
        int32_t text_offset;  // in 16-bit units from the start of the text area
    };
    uint16_t key_count;
    uint16_t child_count;
    uint16_t first_child;
    uint16_t reserved;
    ENTRY entries[MaxKeys];
};
static_assert(sizeof(LOCALIZE_TEXT_NODE) == 128);

// The head of a string table. Stored, each field holds a self-relative value v
// (the field's own address + v - 1; 0 for none); linked, plain addresses.
struct LOCALIZE_TEXT_TABLE {
    LOCALIZE_TEXT_TABLE* next;
    LOCALIZE_TEXT_TABLE* previous;
    const LOCALIZE_TEXT_NODE* nodes;
    const kzwchar* texts;
};
static_assert(sizeof(LOCALIZE_TEXT_TABLE) == 32);

// Whether a table as stored (not linked) keeps every read of a lookup inside
// the room it has: its node array and text area lie within room bytes from
// its start, every node reachable from the root lies there and has at most 15
// keys, and every text starts in the text area and ends before the room does.
// Tables arrive in packages from outside; a table that breaks a rule is never
// linked.
bool LocalizeTextTable_IsSound(const LOCALIZE_TEXT_TABLE* stored, uint64_t room);

// The text of the id in one linked table, or null.
const kzwchar* LocalizeTextTable_Find(const LOCALIZE_TEXT_TABLE* table, uint32_t text_id);
// Turns the stored fields into addresses and back (fields holding 0 stay 0).
void LocalizeTextTable_Relocate(LOCALIZE_TEXT_TABLE* table);
void LocalizeTextTable_MakeSelfRelative(LOCALIZE_TEXT_TABLE* table);

class KZLOCALIZE : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZLOCALIZE", KZLIBRARY::INIT_FUNCTION)

    KZLOCALIZE();
    ~KZLOCALIZE() override;

    // Registers the string-table handler, so that tables in packages loaded
    // from then on are linked.
    void Init() override;

    // The text of the id in the newest table holding it, or null. The text
    // lives as long as its package stays loaded.
    const kzwchar* FindText(uint32_t text_id) const;

    // Puts a relocated table at the front (a table already in the list stays
    // where it is); takes it out again, leaving it linked to itself.
    void LinkTable(LOCALIZE_TEXT_TABLE* table);
    void UnlinkTable(LOCALIZE_TEXT_TABLE* table);
    bool HoldsTable(const LOCALIZE_TEXT_TABLE* table) const;

    // The list head: its next and previous point at itself when empty.
    LOCALIZE_TEXT_TABLE tables;
};

class KZLOCALIZE_RESOURCE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("KZLOCALIZE_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    KZLOCALIZE_RESOURCE_HANDLER() : KZRESOURCEHANDLER(KZLOCALIZE_TABLE_TYPE) {}

    // Links the resource's table into the module's list; 0 when the resource
    // holds no table data or a table that would lead a lookup outside its
    // package section.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    // Unlinks the table and gives it back its stored form.
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override;
};

// The module and its string-table handler, built during static initialisation.
KZLOCALIZE* KZLocalize_Get();
KZLOCALIZE_RESOURCE_HANDLER* KZLocalize_GetResourceHandler();

// Appends the id's text formatted against the pack (whose cursor it resets).
// An unknown id appends nothing and answers 0.
int KZLocalize_AppendText(KZSTRINGBUFFER* buffer, uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack);
// The parameter writer of a text id (value: a uint32_t id): the id's text
// under the token's format words; the empty text for an unknown id.
void KZLocalize_ProcessIdParameter(KZSTRINGBUFFER* buffer, const void* value, const kzwchar* cursor);

// ---------------------------------------------------------------------------
// Parameter tokens

// The name hash (upper-case folded) of the next word of a token: the text up
// to ":", "}" or the end. After ":" the cursor stands past it; at the end on
// the terminator; after "}" on a shared empty text, so that every later read
// answers 0. A null cursor reads 0.
string_crc KZText_ReadTokenCrc(const kzwchar** cursor);

// A writer of the tokens whose first word hashes to its token hash. Handlers
// register while their screen, overlay or mode runs; the newest registration
// of a word shadows older ones.
class KZLOCALIZE_PARAMETER_HANDLER : public KZBASECLASS {
    KZ_CLASS("KZLOCALIZE_PARAMETER_HANDLER", KZBASECLASS)

    explicit KZLOCALIZE_PARAMETER_HANDLER(string_crc token = 0);
    // Leaves the list, so that a handler that dies registered leaves no
    // dangling link behind.
    ~KZLOCALIZE_PARAMETER_HANDLER() override;
    KZLOCALIZE_PARAMETER_HANDLER(const KZLOCALIZE_PARAMETER_HANDLER&) = delete;
    KZLOCALIZE_PARAMETER_HANDLER& operator=(const KZLOCALIZE_PARAMETER_HANDLER&) = delete;

    // Writes the token's value; the cursor stands after the first word.
    virtual void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER* list, KZSTRINGBUFFER* buffer,
                                  const kzwchar** cursor);

    // The first registration links the handler at the front of the list;
    // each one counts.
    void Register();
    // Counts one registration down (nothing when there is none); the last
    // one unlinks the handler.
    void Unregister();
    bool IsLinked() const { return next != this; }

    string_crc token_hash;
    KZLOCALIZE_PARAMETER_HANDLER* previous;
    KZLOCALIZE_PARAMETER_HANDLER* next;
    uint32_t registration_count;
    // What a handler registered with a context works on.
    void* context = nullptr;
};

namespace KZLOCALIZE_PARAMETER_HANDLER_LIST {
// The head of the handler list: token hash 0, writes nothing, counted as
// registered from the start. Destroyed, it lets go of every handler.
class SENTINEL : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL", KZLOCALIZE_PARAMETER_HANDLER)

    SENTINEL();
    ~SENTINEL() override;
};
}  // namespace KZLOCALIZE_PARAMETER_HANDLER_LIST

// The global handler-list head.
KZLOCALIZE_PARAMETER_HANDLER_LIST::SENTINEL* GameText_GetParameterAnchor();

// The writer of a parameter whose value is a handler list (value: the list's
// head): reads the first word and hands the rest of the token to the first
// handler of that word. Nothing for a null cursor, an empty word or a word
// without a handler.
void KZLocalize_DispatchParameter(KZSTRINGBUFFER* buffer, const void* list, const kzwchar* cursor);
