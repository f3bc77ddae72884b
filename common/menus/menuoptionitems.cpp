#include "common/menus/menuoptionitems.h"

#include <cmath>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kztext.h"

namespace {

// The sentinels are constant-initialised, so items built by static
// initialisers of other files find them ready; an empty list is closed on
// its first insertion.
MENU_OPTION_REGISTRY_NODE g_option_items;
MENU_OPTION_REGISTRY_NODE g_option_activate_functions;

void OptionRegistryLink(MENU_OPTION_REGISTRY_NODE* sentinel, MENU_OPTION_REGISTRY_NODE* node, uint32_t id) {
    if (!id) {
        node->next = node->previous = node;
        return;
    }
    if (!sentinel->next) sentinel->next = sentinel->previous = sentinel;
    node->next = sentinel;
    node->previous = sentinel->previous;
    sentinel->previous->next = node;
    sentinel->previous = node;
}

void OptionRegistryUnlink(MENU_OPTION_REGISTRY_NODE* node) {
    if (node->next && node->next != node) {
        node->previous->next = node->next;
        node->next->previous = node->previous;
    }
    node->next = node->previous = node;
}

int32_t OptionRegistryCount(const MENU_OPTION_REGISTRY_NODE* sentinel) {
    int32_t count = 0;
    for (const MENU_OPTION_REGISTRY_NODE* node = sentinel->next; node && node != sentinel; node = node->next) ++count;
    return count;
}

template <class OWNER>
OWNER* OptionRegistryOwner(MENU_OPTION_REGISTRY_NODE* node) {
    return static_cast<OWNER*>(node->owner);
}

}  // namespace

int32_t MenuOptionRow_KindFromName(string_crc name) {
    static const string_crc kNames[] = {
        KZStringCrcConst("SLIDER"), KZStringCrcConst("TOGGLE"), KZStringCrcConst("TOGGLE_SELECT"), KZStringCrcConst("USERTEXT"),
        KZStringCrcConst("PASSWORD"), KZStringCrcConst("SELECT"), 0xea4805e8u, KZStringCrcConst("HEADER"),
        KZStringCrcConst("COLOR"), KZStringCrcConst("BREADCRUMBS"),
    };
    for (int32_t kind = 0; kind < 10; ++kind)
        if (kNames[kind] == name) return kind;
    return -1;
}

// ---------------------------------------------------------------- the plain item

MENU_OPTION_ITEM_INTERFACE::MENU_OPTION_ITEM_INTERFACE(uint32_t item_id) : id(item_id) {
    node.owner = this;
    OptionRegistryLink(&g_option_items, &node, item_id);
}

MENU_OPTION_ITEM_INTERFACE::~MENU_OPTION_ITEM_INTERFACE() { OptionRegistryUnlink(&node); }

int32_t MENU_OPTION_ITEM_INTERFACE::Next(MENU_OPTION_ROW_STATE*, int32_t, MENU_OPTION_ROW*) { return 0; }
int32_t MENU_OPTION_ITEM_INTERFACE::Previous(MENU_OPTION_ROW_STATE*, int32_t, MENU_OPTION_ROW*) { return 0; }
int32_t MENU_OPTION_ITEM_INTERFACE::Activate(MENU_OPTION_ROW_STATE*) { return 0; }
void MENU_OPTION_ITEM_INTERFACE::DisplayValue(MENU_OPTION_ROW_STATE*, KZTEXT*) {}

void MENU_OPTION_ITEM_INTERFACE::WriteName(MENU_OPTION_ROW_STATE* state, KZTEXT* text) {
    if (state && text && state->row) GameText_PrintWithHandlers(text, state->row->name);
}

void MENU_OPTION_ITEM_INTERFACE::WriteDescription(MENU_OPTION_ROW_STATE* state, KZTEXT* text) {
    if (state && text && state->row) GameText_PrintWithHandlers(text, state->row->description);
}

uint32_t MENU_OPTION_ITEM_INTERFACE::GetColor(MENU_OPTION_ROW_STATE*, int32_t) { return 0; }
int32_t MENU_OPTION_ITEM_INTERFACE::GetLastIndex(MENU_OPTION_ROW_STATE*) { return 0; }
int32_t MENU_OPTION_ITEM_INTERFACE::GetFirstIndex(MENU_OPTION_ROW_STATE*) { return 0; }
int32_t MENU_OPTION_ITEM_INTERFACE::GetCurrentIndex(MENU_OPTION_ROW_STATE*) { return 0; }
float MENU_OPTION_ITEM_INTERFACE::GetMaximum(MENU_OPTION_ROW_STATE*) { return 0.0f; }
float MENU_OPTION_ITEM_INTERFACE::GetMinimum(MENU_OPTION_ROW_STATE*) { return 0.0f; }
float MENU_OPTION_ITEM_INTERFACE::GetValue(MENU_OPTION_ROW_STATE*) { return 0.0f; }
const kzwchar* MENU_OPTION_ITEM_INTERFACE::GetCharacterSet(MENU_OPTION_ROW_STATE*) { return nullptr; }
KZSTRINGBUFFER* MENU_OPTION_ITEM_INTERFACE::GetString(MENU_OPTION_ROW_STATE*) { return nullptr; }
uint32_t MENU_OPTION_ITEM_INTERFACE::GetKeyboardOptions(MENU_OPTION_ROW_STATE*) { return 0; }

// ---------------------------------------------------------------- derived items

MENU_OPTION_ITEM_DISPLAY_INTERFACE::MENU_OPTION_ITEM_DISPLAY_INTERFACE(MENU_OPTION_DISPLAY_FUNCTION display_function,
                                                                       uint32_t item_id)
    : MENU_OPTION_ITEM_INTERFACE(item_id), display(display_function) {}

void MENU_OPTION_ITEM_DISPLAY_INTERFACE::DisplayValue(MENU_OPTION_ROW_STATE* state, KZTEXT* text) {
    if (display) display(text, state);
}

MENU_OPTION_ITEM_TOGGLE_INTERFACE::MENU_OPTION_ITEM_TOGGLE_INTERFACE(MENU_OPTION_STEP_FUNCTION next_function,
                                                                     MENU_OPTION_STEP_FUNCTION previous_function,
                                                                     MENU_OPTION_DISPLAY_FUNCTION display_function,
                                                                     uint32_t item_id)
    : MENU_OPTION_ITEM_DISPLAY_INTERFACE(display_function, item_id), next(next_function), previous(previous_function) {}

int32_t MENU_OPTION_ITEM_TOGGLE_INTERFACE::Next(MENU_OPTION_ROW_STATE* state, int32_t play_sound, MENU_OPTION_ROW* row) {
    return next ? next(this, state, play_sound, row) : 0;
}

int32_t MENU_OPTION_ITEM_TOGGLE_INTERFACE::Previous(MENU_OPTION_ROW_STATE* state, int32_t play_sound,
                                                    MENU_OPTION_ROW* row) {
    return previous ? previous(this, state, play_sound, row) : 0;
}

MENU_OPTION_ITEM_SLIDER_INTERFACE::MENU_OPTION_ITEM_SLIDER_INTERFACE(
    MENU_OPTION_STEP_FUNCTION next_function, MENU_OPTION_STEP_FUNCTION previous_function,
    MENU_OPTION_FLOAT_FUNCTION maximum_function, MENU_OPTION_FLOAT_FUNCTION minimum_function,
    MENU_OPTION_FLOAT_FUNCTION value_function, uint32_t item_id)
    : MENU_OPTION_ITEM_TOGGLE_INTERFACE(next_function, previous_function, nullptr, item_id),
      maximum(maximum_function),
      minimum(minimum_function),
      value(value_function) {}

float MENU_OPTION_ITEM_SLIDER_INTERFACE::GetMaximum(MENU_OPTION_ROW_STATE* state) {
    return maximum ? maximum(this, state) : 0.0f;
}
float MENU_OPTION_ITEM_SLIDER_INTERFACE::GetMinimum(MENU_OPTION_ROW_STATE* state) {
    return minimum ? minimum(this, state) : 0.0f;
}
float MENU_OPTION_ITEM_SLIDER_INTERFACE::GetValue(MENU_OPTION_ROW_STATE* state) {
    return value ? value(this, state) : 0.0f;
}

int32_t MenuOptionSlider_DisplayNumber(float minimum, float maximum, float value) {
    // A 0-1 range is a percentage (halves to even); a range with fractional
    // ends shows hundredths; a whole range shows the value itself.
    if (minimum == 0.0f && maximum == 1.0f) return static_cast<int32_t>(std::nearbyint(value * 100.0f));
    const bool fractional = std::fabs(minimum - std::round(minimum)) > 0.001f ||
                            std::fabs(maximum - std::round(maximum)) > 0.001f;
    return static_cast<int32_t>(std::lround(fractional ? value * 100.0f : value));
}

void MENU_OPTION_ITEM_SLIDER_INTERFACE::DisplayValue(MENU_OPTION_ROW_STATE* state, KZTEXT* text) {
    if (!state || !text || !state->row) return;
    const int32_t number = MenuOptionSlider_DisplayNumber(GetMinimum(state), GetMaximum(state), GetValue(state));
    KZFORMAT_ARGUMENT argument = KZArg(number);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &argument};
    text->Print(MENU_OPTION_SLIDER_TEXT, &pack);
}

MENU_OPTION_ITEM_SELECT_INTERFACE::MENU_OPTION_ITEM_SELECT_INTERFACE(MENU_OPTION_ACTIVATE activate_function,
                                                                     MENU_OPTION_DISPLAY_FUNCTION display_function,
                                                                     uint32_t item_id)
    : MENU_OPTION_ITEM_DISPLAY_INTERFACE(display_function, item_id), activate(activate_function) {}

int32_t MENU_OPTION_ITEM_SELECT_INTERFACE::Activate(MENU_OPTION_ROW_STATE* state) {
    return activate ? activate(this, state) : 0;
}

MENU_OPTION_ITEM_STRING_INTERFACE::MENU_OPTION_ITEM_STRING_INTERFACE(MENU_OPTION_DISPLAY_FUNCTION display_function,
                                                                     MENU_OPTION_CHARACTERS_FUNCTION characters_function,
                                                                     MENU_OPTION_STRING_FUNCTION string_function,
                                                                     MENU_OPTION_OPTIONS_FUNCTION options_function,
                                                                     uint32_t item_id)
    : MENU_OPTION_ITEM_DISPLAY_INTERFACE(display_function, item_id),
      characters(characters_function),
      string(string_function),
      keyboard_options(options_function) {}

const kzwchar* MENU_OPTION_ITEM_STRING_INTERFACE::GetCharacterSet(MENU_OPTION_ROW_STATE* state) {
    return characters ? characters(this, state) : nullptr;
}
KZSTRINGBUFFER* MENU_OPTION_ITEM_STRING_INTERFACE::GetString(MENU_OPTION_ROW_STATE* state) {
    return string ? string(this, state) : nullptr;
}
uint32_t MENU_OPTION_ITEM_STRING_INTERFACE::GetKeyboardOptions(MENU_OPTION_ROW_STATE* state) {
    return keyboard_options ? keyboard_options(this, state) : 0;
}

// ---------------------------------------------------------------- availability functions

MENU_OPTION_ACTIVATE_FUNCTION::MENU_OPTION_ACTIVATE_FUNCTION(MENU_OPTION_AVAILABILITY availability, uint32_t function_id)
    : function(availability), id(function_id) {
    node.owner = this;
    OptionRegistryLink(&g_option_activate_functions, &node, function_id);
}

MENU_OPTION_ACTIVATE_FUNCTION::~MENU_OPTION_ACTIVATE_FUNCTION() { OptionRegistryUnlink(&node); }

// ---------------------------------------------------------------- lookups

MENU_OPTION_ITEM_INTERFACE* MenuOptionItem_Find(uint32_t id) {
    if (!id) return nullptr;
    for (MENU_OPTION_REGISTRY_NODE* node = g_option_items.next; node && node != &g_option_items; node = node->next) {
        MENU_OPTION_ITEM_INTERFACE* item = OptionRegistryOwner<MENU_OPTION_ITEM_INTERFACE>(node);
        if (item->id == id) return item;
    }
    return nullptr;
}

MENU_OPTION_ACTIVATE_FUNCTION* MenuOptionActivateFunction_Find(uint32_t id) {
    if (!id) return nullptr;
    for (MENU_OPTION_REGISTRY_NODE* node = g_option_activate_functions.next; node && node != &g_option_activate_functions;
         node = node->next) {
        MENU_OPTION_ACTIVATE_FUNCTION* function = OptionRegistryOwner<MENU_OPTION_ACTIVATE_FUNCTION>(node);
        if (function->id == id) return function;
    }
    return nullptr;
}

int32_t MenuOptionItem_CountRegistered() { return OptionRegistryCount(&g_option_items); }
int32_t MenuOptionActivateFunction_CountRegistered() { return OptionRegistryCount(&g_option_activate_functions); }
