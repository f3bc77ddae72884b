// Option items: the small global objects through which a row of an options
// screen reaches its value (a setting, a mode's data, a creator's feature).
// An item holds the functions that step, activate and print the value; the
// options list calls them. Items and the availability functions that hide
// or dim rows register by a 32-bit id (0: unregistered, reachable only
// through row tables) in construction order, so a lookup answers the first
// constructed of equal ids.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kztypes.h"

class KZTEXT;
class KZSTRINGBUFFER;
struct MENUKIT_MENU_STACK;
struct MENU_OPTION_ROW;
class MENU_OPTION_ITEM_INTERFACE;

constexpr uint32_t MENU_OPTION_ROW_HIDDEN = 0x1;
constexpr uint32_t MENU_OPTION_ROW_DISABLED = 0x2;

// The part of a row that items and availability functions receive.
struct MENU_OPTION_ROW_STATE {
    uint64_t owner = 0;              // the row owner's word (a creator's feature record, ...)
    MENU_OPTION_ROW* row = nullptr;  // set when the list is built
    uint32_t flags = 0;
};

enum MENU_OPTION_ROW_KIND : int32_t {
    MENU_OPTION_SLIDER = 0,
    MENU_OPTION_TOGGLE = 1,
    MENU_OPTION_TOGGLE_SELECT = 2,
    MENU_OPTION_USERTEXT = 3,
    MENU_OPTION_PASSWORD = 4,
    MENU_OPTION_SELECT = 5,
    MENU_OPTION_TITLE_ONLY_SELECT = 6,
    MENU_OPTION_HEADER = 7,
    MENU_OPTION_COLOR = 8,
    MENU_OPTION_BREADCRUMBS = 9,
};
// The kind of a row whose kind word has this name hash (-1 when none).
int32_t MenuOptionRow_KindFromName(string_crc name);

using MENU_OPTION_AVAILABILITY = void (*)(MENUKIT_MENU_STACK* stack, MENU_OPTION_ROW_STATE* state);

struct MENU_OPTION_ROW {
    int32_t kind = MENU_OPTION_HEADER;
    uint32_t name = 0;         // text id of the label
    uint32_t description = 0;  // help text id of the focused row (0: none)
    MENU_OPTION_ITEM_INTERFACE* item = nullptr;
    MENU_OPTION_AVAILABILITY availability = nullptr;
    MENU_OPTION_ROW_STATE state;
};
// The row tables of the menus and modes are built with this layout.
static_assert(sizeof(MENU_OPTION_ROW) == 56);
// The name used by the item callbacks of the settings screens.
using MENU_OPTION_ENTRY = MENU_OPTION_ROW;
using MENU_OPTION_STATE = MENU_OPTION_ROW_STATE;

// Item function contracts: step functions answer non-zero when the value
// changed; display functions print the value into the text.
using MENU_OPTION_STEP_FUNCTION = int32_t (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state,
                                              int32_t play_sound, MENU_OPTION_ROW* row);
using MENU_OPTION_ACTIVATE = int32_t (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state);
using MENU_OPTION_DISPLAY_FUNCTION = void (*)(KZTEXT* text, MENU_OPTION_ROW_STATE* state);
using MENU_OPTION_FLOAT_FUNCTION = float (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state);
using MENU_OPTION_CHARACTERS_FUNCTION = const kzwchar* (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state);
using MENU_OPTION_STRING_FUNCTION = KZSTRINGBUFFER* (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state);
using MENU_OPTION_OPTIONS_FUNCTION = uint32_t (*)(MENU_OPTION_ITEM_INTERFACE* item, MENU_OPTION_ROW_STATE* state);

// A node of one of the two global registries (circular, with a sentinel).
struct MENU_OPTION_REGISTRY_NODE {
    MENU_OPTION_REGISTRY_NODE* next = nullptr;
    MENU_OPTION_REGISTRY_NODE* previous = nullptr;
    void* owner = nullptr;  // the item or availability function holding the node
};
using MENU_OPTION_ITEM_INTERFACE_NODE = MENU_OPTION_REGISTRY_NODE;
using MENU_OPTION_ACTIVATE_FUNCTION_NODE = MENU_OPTION_REGISTRY_NODE;

// The plain item: no value (header rows carry one so their name prints).
class MENU_OPTION_ITEM_INTERFACE : public KZBASECLASS {
    KZ_CLASS("MENU_OPTION_ITEM_INTERFACE", KZBASECLASS)

    explicit MENU_OPTION_ITEM_INTERFACE(uint32_t id);
    ~MENU_OPTION_ITEM_INTERFACE() override;
    MENU_OPTION_ITEM_INTERFACE(const MENU_OPTION_ITEM_INTERFACE&) = delete;
    MENU_OPTION_ITEM_INTERFACE& operator=(const MENU_OPTION_ITEM_INTERFACE&) = delete;

    virtual int32_t Next(MENU_OPTION_ROW_STATE* state, int32_t play_sound, MENU_OPTION_ROW* row);
    virtual int32_t Previous(MENU_OPTION_ROW_STATE* state, int32_t play_sound, MENU_OPTION_ROW* row);
    virtual int32_t Activate(MENU_OPTION_ROW_STATE* state);
    virtual void DisplayValue(MENU_OPTION_ROW_STATE* state, KZTEXT* text);
    virtual void WriteName(MENU_OPTION_ROW_STATE* state, KZTEXT* text);
    virtual void WriteDescription(MENU_OPTION_ROW_STATE* state, KZTEXT* text);
    virtual uint32_t GetColor(MENU_OPTION_ROW_STATE* state, int32_t which);
    virtual int32_t GetLastIndex(MENU_OPTION_ROW_STATE* state);
    virtual int32_t GetFirstIndex(MENU_OPTION_ROW_STATE* state);
    virtual int32_t GetCurrentIndex(MENU_OPTION_ROW_STATE* state);
    virtual float GetMaximum(MENU_OPTION_ROW_STATE* state);
    virtual float GetMinimum(MENU_OPTION_ROW_STATE* state);
    virtual float GetValue(MENU_OPTION_ROW_STATE* state);
    virtual const kzwchar* GetCharacterSet(MENU_OPTION_ROW_STATE* state);
    virtual KZSTRINGBUFFER* GetString(MENU_OPTION_ROW_STATE* state);
    virtual uint32_t GetKeyboardOptions(MENU_OPTION_ROW_STATE* state);

    // The names the item callbacks' conventions use.
    void Display(MENU_OPTION_ROW_STATE* state, KZTEXT* text) { DisplayValue(state, text); }
    const kzwchar* GetAllowedCharacters(MENU_OPTION_ROW_STATE* state) { return GetCharacterSet(state); }
    KZSTRINGBUFFER* GetTextBuffer(MENU_OPTION_ROW_STATE* state) { return GetString(state); }

    uint32_t GetId() const { return id; }
    bool IsRegistered() const { return node.next != &node; }

    MENU_OPTION_ITEM_INTERFACE_NODE node;
    uint32_t id = 0;
};

class MENU_OPTION_ITEM_DISPLAY_INTERFACE : public MENU_OPTION_ITEM_INTERFACE {
    KZ_CLASS("MENU_OPTION_ITEM_DISPLAY_INTERFACE", MENU_OPTION_ITEM_INTERFACE)
    MENU_OPTION_ITEM_DISPLAY_INTERFACE(MENU_OPTION_DISPLAY_FUNCTION display, uint32_t id);
    void DisplayValue(MENU_OPTION_ROW_STATE* state, KZTEXT* text) override;
    MENU_OPTION_DISPLAY_FUNCTION display = nullptr;
};

class MENU_OPTION_ITEM_TOGGLE_INTERFACE : public MENU_OPTION_ITEM_DISPLAY_INTERFACE {
    KZ_CLASS("MENU_OPTION_ITEM_TOGGLE_INTERFACE", MENU_OPTION_ITEM_DISPLAY_INTERFACE)
    MENU_OPTION_ITEM_TOGGLE_INTERFACE(MENU_OPTION_STEP_FUNCTION next, MENU_OPTION_STEP_FUNCTION previous,
                                      MENU_OPTION_DISPLAY_FUNCTION display, uint32_t id);
    int32_t Next(MENU_OPTION_ROW_STATE* state, int32_t play_sound, MENU_OPTION_ROW* row) override;
    int32_t Previous(MENU_OPTION_ROW_STATE* state, int32_t play_sound, MENU_OPTION_ROW* row) override;
    MENU_OPTION_STEP_FUNCTION next = nullptr;
    MENU_OPTION_STEP_FUNCTION previous = nullptr;
};

// Prints its own value: a percentage for a 0-1 range, hundredths for a
// fractional range, the whole value otherwise.
class MENU_OPTION_ITEM_SLIDER_INTERFACE : public MENU_OPTION_ITEM_TOGGLE_INTERFACE {
    KZ_CLASS("MENU_OPTION_ITEM_SLIDER_INTERFACE", MENU_OPTION_ITEM_TOGGLE_INTERFACE)
    MENU_OPTION_ITEM_SLIDER_INTERFACE(MENU_OPTION_STEP_FUNCTION next, MENU_OPTION_STEP_FUNCTION previous,
                                      MENU_OPTION_FLOAT_FUNCTION maximum, MENU_OPTION_FLOAT_FUNCTION minimum,
                                      MENU_OPTION_FLOAT_FUNCTION value, uint32_t id);
    void DisplayValue(MENU_OPTION_ROW_STATE* state, KZTEXT* text) override;
    float GetMaximum(MENU_OPTION_ROW_STATE* state) override;
    float GetMinimum(MENU_OPTION_ROW_STATE* state) override;
    float GetValue(MENU_OPTION_ROW_STATE* state) override;
    MENU_OPTION_FLOAT_FUNCTION maximum = nullptr;
    MENU_OPTION_FLOAT_FUNCTION minimum = nullptr;
    MENU_OPTION_FLOAT_FUNCTION value = nullptr;
};
// The number a slider shows for its range and value.
int32_t MenuOptionSlider_DisplayNumber(float minimum, float maximum, float value);
constexpr uint32_t MENU_OPTION_SLIDER_TEXT = 0x2f81ed21u;

class MENU_OPTION_ITEM_SELECT_INTERFACE : public MENU_OPTION_ITEM_DISPLAY_INTERFACE {
    KZ_CLASS("MENU_OPTION_ITEM_SELECT_INTERFACE", MENU_OPTION_ITEM_DISPLAY_INTERFACE)
    MENU_OPTION_ITEM_SELECT_INTERFACE(MENU_OPTION_ACTIVATE activate, MENU_OPTION_DISPLAY_FUNCTION display, uint32_t id);
    int32_t Activate(MENU_OPTION_ROW_STATE* state) override;
    MENU_OPTION_ACTIVATE activate = nullptr;
};

class MENU_OPTION_ITEM_STRING_INTERFACE : public MENU_OPTION_ITEM_DISPLAY_INTERFACE {
    KZ_CLASS("MENU_OPTION_ITEM_STRING_INTERFACE", MENU_OPTION_ITEM_DISPLAY_INTERFACE)
    MENU_OPTION_ITEM_STRING_INTERFACE(MENU_OPTION_DISPLAY_FUNCTION display, MENU_OPTION_CHARACTERS_FUNCTION characters,
                                      MENU_OPTION_STRING_FUNCTION string, MENU_OPTION_OPTIONS_FUNCTION keyboard_options,
                                      uint32_t id);
    const kzwchar* GetCharacterSet(MENU_OPTION_ROW_STATE* state) override;
    KZSTRINGBUFFER* GetString(MENU_OPTION_ROW_STATE* state) override;
    uint32_t GetKeyboardOptions(MENU_OPTION_ROW_STATE* state) override;
    MENU_OPTION_CHARACTERS_FUNCTION characters = nullptr;
    MENU_OPTION_STRING_FUNCTION string = nullptr;
    MENU_OPTION_OPTIONS_FUNCTION keyboard_options = nullptr;
};

// A row's availability function, registered by id so that rows built from
// UI data can name it.
class MENU_OPTION_ACTIVATE_FUNCTION : public KZBASECLASS {
    KZ_CLASS("MENU_OPTION_ACTIVATE_FUNCTION", KZBASECLASS)
    MENU_OPTION_ACTIVATE_FUNCTION(MENU_OPTION_AVAILABILITY function, uint32_t id);
    ~MENU_OPTION_ACTIVATE_FUNCTION() override;
    MENU_OPTION_ACTIVATE_FUNCTION(const MENU_OPTION_ACTIVATE_FUNCTION&) = delete;
    MENU_OPTION_ACTIVATE_FUNCTION& operator=(const MENU_OPTION_ACTIVATE_FUNCTION&) = delete;

    MENU_OPTION_ACTIVATE_FUNCTION_NODE node;
    MENU_OPTION_AVAILABILITY function = nullptr;
    uint32_t id = 0;
};

// The first registered item (or availability function) of the id; null for
// id 0 or an unknown id.
MENU_OPTION_ITEM_INTERFACE* MenuOptionItem_Find(uint32_t id);
MENU_OPTION_ACTIVATE_FUNCTION* MenuOptionActivateFunction_Find(uint32_t id);
// Registered objects, for the start-up check that static items survived linking.
int32_t MenuOptionItem_CountRegistered();
int32_t MenuOptionActivateFunction_CountRegistered();
