// UI elements: the records every screen, menu and overlay tree is made of.
// Trees are authored off line and used in place after loading, so the record,
// its state table, its event lists and its packed commands are also the
// stored form (see kzuielementresource.h for the byte layout).
#pragma once

#include <cstdint>

#include "common/kzui/kzuivalue.h"

class KZUIDATABASE;
class KZUIWIDGET;

constexpr string_crc KZUIELEMENT_TYPE = KZStringCrcConst("KZUIELEMENT");

// Element types.
constexpr string_crc KZUI_TYPE_GROUP = KZStringCrcConst("Group");
constexpr string_crc KZUI_TYPE_TEXT = KZStringCrcConst("Text");
constexpr string_crc KZUI_TYPE_SCENETEXT = KZStringCrcConst("SceneText");
constexpr string_crc KZUI_TYPE_SPRITE = KZStringCrcConst("Sprite");
constexpr string_crc KZUI_TYPE_SCENE3D = KZStringCrcConst("Scene3d");
constexpr string_crc KZUI_TYPE_SPREADSHEET = KZStringCrcConst("Spreadsheet");
constexpr string_crc KZUI_TYPE_CALLBACK = KZStringCrcConst("Callback");
constexpr string_crc KZUI_TYPE_MATERIALCALLBACK = KZStringCrcConst("MaterialCallback");
constexpr string_crc KZUI_TYPE_OPTIONSLIST = KZStringCrcConst("OptionsList");

// Well-known states and keys.
constexpr string_crc KZUI_STATE_START = KZStringCrcConst("START_STATE");
constexpr string_crc KZUI_STATE_ALL = KZStringCrcConst("ALL");
constexpr string_crc KZUI_KEY_STATE = KZStringCrcConst("State");
constexpr string_crc KZUI_KEY_VISIBLE = KZStringCrcConst("Visible");
constexpr string_crc KZUI_KEY_WIDGETTYPE = KZStringCrcConst("WidgetType");

// Callback flags.
constexpr uint8_t KZUIELEMENT_CALLBACK_PREDRAW = 0x01;
constexpr uint8_t KZUIELEMENT_CALLBACK_POSTDRAW = 0x02;
constexpr uint8_t KZUIELEMENT_CALLBACK_UPDATE = 0x04;
constexpr uint8_t KZUIELEMENT_CALLBACK_MENU_PREDRAW = 0x08;
constexpr uint8_t KZUIELEMENT_CALLBACK_MENU_POSTDRAW = 0x10;
constexpr uint8_t KZUIELEMENT_CALLBACK_MATERIAL_BOUND = 0x80;
// Element flags.
constexpr uint16_t KZUIELEMENT_FLAG_CLONE = 0x0004;
constexpr uint16_t KZUIELEMENT_FLAG_WIDGET = 0x0008;
constexpr uint16_t KZUIELEMENT_FLAG_NO_UPDATE = 0x1000;

// Packed command: head byte (opcode in bits 0-5, argument count in 6-7), one
// type code byte per argument, four zero bytes, then 8 bytes per argument.
struct KZUI_COMMAND {
    uint8_t head;
    uint8_t codes[3];
    uint32_t zero;

    int Opcode() const { return head & 0x3F; }
    int ArgumentCount() const { return head >> 6; }
    int Size() const { return 8 + 8 * ArgumentCount(); }
    const uint64_t* Payloads() const { return reinterpret_cast<const uint64_t*>(this + 1); }
    const KZUI_COMMAND* Next() const {
        return reinterpret_cast<const KZUI_COMMAND*>(reinterpret_cast<const uint8_t*>(this) + Size());
    }
    // The value of argument index ("INT" 0 past the count).
    KZUIVALUE Argument(int index) const;
    // The argument resolved in db (the global database asked again for an
    // expression); 0 when it does not resolve.
    int GetArgument(int index, KZUIVALUE* out, KZUIDATABASE* db) const;
};
static_assert(sizeof(KZUI_COMMAND) == 8);

constexpr int KZUI_COMMAND_CODE_FLOAT = 0;
constexpr int KZUI_COMMAND_CODE_INT = 1;
constexpr int KZUI_COMMAND_CODE_STRING_CRC = 2;
constexpr int KZUI_COMMAND_CODE_DATABASE = 3;
constexpr int KZUI_COMMAND_CODE_EXPRESSION = 4;
constexpr int KZUI_COMMAND_CODE_TEXT = 5;
constexpr int KZUI_COMMAND_CODE_STRING = 6;
// The value type of a command type code (0 for an unknown code).
string_crc KZUI_COMMAND_TypeOfCode(int code);

struct KZUI_EVENT_ENTRY {
    string_crc event;
    // Bit 0: links inside the commands resolved; bits 1-30: command count.
    uint32_t command_word;
    KZUI_COMMAND* commands;

    int32_t CommandCount() const { return static_cast<int32_t>((command_word >> 1) & 0x3FFFFFFF); }
};
static_assert(sizeof(KZUI_EVENT_ENTRY) == 16);

struct KZUI_STATE_ENTRY {
    string_crc state;
    int32_t event_count;
    KZUI_EVENT_ENTRY** events;

    KZUI_EVENT_ENTRY* FindEvent(string_crc event_hash) const;
};
static_assert(sizeof(KZUI_STATE_ENTRY) == 16);

// Receives each command of an event list with its three argument values.
class KZUI_EVENTCOMMAND_ITERATOR_CALLBACK : public KZBASECLASS {
    KZ_CLASS("KZUI_EVENTCOMMAND_ITERATOR_CALLBACK", KZBASECLASS)
    virtual int32_t HandleCommand(int opcode, int argument_count, KZUIVALUE* values) = 0;
};

struct KZUIELEMENT {
    string_crc name;
    string_crc base_name;
    string_crc type;
    uint32_t reserved0;
    KZUIDATABASE* values;
    int32_t state_count;
    uint32_t reserved1;
    KZUI_STATE_ENTRY** states;
    int8_t priority;
    uint8_t callback_flags;
    uint16_t flags;
    uint32_t reserved2;
    KZUIELEMENT* first_child;
    KZUIELEMENT* next;
    KZUIELEMENT* previous;
    KZUIELEMENT* parent;
    KZBASECLASS* handler;
    void* extension;

    void SetFlags(uint8_t bits, int on);
    void SetHandler(KZBASECLASS* object) { handler = object; }
    int HasWidget() const { return (flags & KZUIELEMENT_FLAG_WIDGET) ? 1 : 0; }
    KZUIELEMENT* GetTopmostRoot();
    int IsInside(const KZUIELEMENT* container) const;
    int ChainHasName(string_crc hash) const;
    void Detach();
    static void InsertBefore(KZUIELEMENT* element, KZUIELEMENT* sibling);
    static void InsertFirstChild(KZUIELEMENT* element, KZUIELEMENT* parent);
    static void AppendChild(KZUIELEMENT* element, KZUIELEMENT* parent);

    KZUIELEMENT* FindChild(string_crc hash);
    KZUIELEMENT* FindChildByAnyName(string_crc hash);
    KZUIELEMENT* FindSibling(string_crc hash);
    KZUIELEMENT* FindChildByTextLabel(string_crc hash);
    KZUIELEMENT* FindFirstWidget();

    // The current state: "State" as a name hash, "START_STATE" when absent.
    string_crc GetState();
    string_crc GetWidgetType();
    KZUI_STATE_ENTRY* FindState(string_crc state_hash) const;
    // The list for (state, event); null when there is none.
    KZUI_EVENT_ENTRY* FindEventList(string_crc state_hash, string_crc event_hash) const;
    // 0 without a list, else 1; stops when the callback answers 0.
    int ForEachCommand(string_crc state_hash, string_crc event_hash, KZUI_EVENTCOMMAND_ITERATOR_CALLBACK* callback);
    // 2 without a list, 0 at the first command the callback answers nonzero, else 1.
    int ScanCommands(string_crc state_hash, string_crc event_hash, KZUI_EVENTCOMMAND_ITERATOR_CALLBACK* callback);
    int HasEventHandler(string_crc event_hash);
};
static_assert(sizeof(KZUIELEMENT) == 96);

// The element's value as an integer (resolved), or the fallback when the
// element has no values or the key is absent.
int32_t KZUIElement_GetInt(KZUIELEMENT* element, string_crc key, int32_t fallback);

// The child-state rule: each element of the chain from first (children
// first) shows or hides itself by whether its "Configs" list names the
// configuration.
void KZUIELEMENT_ApplyChildState(KZUIELEMENT* first, const KZUIVALUE& config);

// Told about each copy as it is made (and about each clone before it is destroyed).
class KZUIELEMENT_CLONE_CALLBACK : public KZBASECLASS {
    KZ_CLASS("KZUIELEMENT_CLONE_CALLBACK", KZBASECLASS)
    virtual void OnClone(KZUIELEMENT* clone, int32_t index) = 0;
};

// Elements in the subtree (the element and its descendants).
int32_t KZUIELEMENT_CountSubtree(const KZUIELEMENT* element);
// Copies template's subtree into consecutive records at *cursor (advanced),
// named "<name>_Clone_<operation>_<counter>" and flagged as clones, each with
// a copy of its template's values; *counter counts the elements made.
KZUIELEMENT* KZUIELEMENT_Clone(KZUIELEMENT* source, KZUIELEMENT** cursor, int32_t* counter);
// count copies of a live element, one block each; a copy whose block cannot
// be had is skipped. The clones are not linked anywhere.
void KZUIELEMENT_CloneElement(KZUIELEMENT* element, int32_t count, KZUIELEMENT_CLONE_CALLBACK* callback,
                              KZUIELEMENT** out);
// Detaches and frees clones made one per block; null entries and elements
// that are not clones are passed over.
void KZUIELEMENT_DestroyClones(KZUIELEMENT** elements, int32_t count, KZUIELEMENT_CLONE_CALLBACK* callback);
// The global count of clone operations.
int32_t KZUIELEMENT_GetCloneOperationCount();
