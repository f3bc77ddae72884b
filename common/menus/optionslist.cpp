#include "common/menus/optionslist.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "common/media/virtualkeyboard.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menuoptionitems.h"
#include "common/menus/menustack.h"
#include "common/textparameters/menuhelp.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"

namespace {

OPTIONS_LIST g_options_list;
KZTEXT* g_options_text = nullptr;
float g_options_origin[2] = {};

constexpr float kOptionsRightMargin = 20.0f;
constexpr float kOptionsIntroLength = 0.25f;
constexpr int32_t kOptionsTextCapacity = 256;

// The "OPTIONSMENU" token: "HELP" appends the focused row's description.
class LOCALIZE_PARAMETER_HANDLER_OPTIONSMENU final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("LOCALIZE_PARAMETER_HANDLER_OPTIONSMENU", KZLOCALIZE_PARAMETER_HANDLER)
    LOCALIZE_PARAMETER_HANDLER_OPTIONSMENU() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("OPTIONSMENU")) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar** cursor) override {
        if (KZText_ReadTokenCrc(cursor) != KZStringCrcConst("HELP")) return;
        const MENU_OPTION_ROW_STATE* state = OptionsList_GetFocusedRowState();
        if (!state || !state->row) return;
        const uint32_t description = state->row->description;
        KZFORMAT_ARGUMENT argument = KZArg(description);
        KZFORMAT_ARGUMENT_PACK pack{0, 1, &argument};
        KZLocalize_AppendText(buffer, OPTIONS_HELP_TEXT, &pack);
    }
};

LOCALIZE_PARAMETER_HANDLER_OPTIONSMENU& OptionsHelpHandler() {
    static LOCALIZE_PARAMETER_HANDLER_OPTIONSMENU handler;
    return handler;
}

bool OptionsTwoColumns() { return g_options_list.style == OPTIONS_LIST_TWO_COLUMNS; }
int32_t OptionsWindowRows() { return g_options_list.visible_count * (OptionsTwoColumns() ? 2 : 1); }

OPTIONS_ROW_HOLDER* OptionsHolderAt(int32_t index) {
    return index >= 0 && index < g_options_list.holder_count ? g_options_list.holders[index] : nullptr;
}
MENU_OPTION_ROW* OptionsRowAt(int32_t index) {
    OPTIONS_ROW_HOLDER* holder = OptionsHolderAt(index);
    return holder ? holder->row : nullptr;
}
bool OptionsIsHeader(int32_t index) {
    const MENU_OPTION_ROW* row = OptionsRowAt(index);
    return row && row->kind == MENU_OPTION_HEADER;
}
bool OptionsRowUsable(const MENU_OPTION_ROW* row) {
    return row && !(row->state.flags & (MENU_OPTION_ROW_HIDDEN | MENU_OPTION_ROW_DISABLED));
}

OPTIONS_ROW_HOLDER* OptionsCreateHolder(MENU_OPTION_ROW* row) {
    void* memory = KZ_ALLOCATE(sizeof(OPTIONS_ROW_HOLDER));
    if (!memory) return nullptr;
    auto* holder = new (memory) OPTIONS_ROW_HOLDER{};
    holder->row = row;
    holder->name_cell = OptionsCell_CreateName(holder, row->kind);
    holder->value_cell = OptionsCell_CreateValue(holder, row->kind);
    return holder;
}

void OptionsDestroyHolder(OPTIONS_ROW_HOLDER* holder) {
    if (!holder) return;
    // Code holding a reference sees the row vanish instead of freed memory.
    for (OPTIONS_ROW_HOLDER** slot : holder->references)
        if (slot) *slot = nullptr;
    OptionsCell_Delete(holder->name_cell);
    OptionsCell_Delete(holder->value_cell);
    holder->~OPTIONS_ROW_HOLDER();
    KZHeap_Free(holder);
}

void OptionsDestroyHolders(OPTIONS_ROW_HOLDER** holders, int32_t count) {
    for (int32_t i = 0; i < count; ++i) OptionsDestroyHolder(holders[i]);
    KZHeap_Free(holders);
}

void OptionsTellCells(OPTIONS_ROW_HOLDER* holder, int32_t direction) {
    if (holder->name_cell) holder->name_cell->ValueChanged(direction);
    if (holder->value_cell) holder->value_cell->ValueChanged(direction);
}

void OptionsSendChanged(MENUKIT_MENU_STACK* stack) {
    if (stack) stack->SendMenuEvent(MENU_EVENT_OPTION_CHANGED);
}

// Runs the text entry of a user-text or password row; false when cancelled.
bool OptionsEditText(MENU_OPTION_ROW* row) {
    KZSTRINGBUFFER* string = row->item ? row->item->GetString(&row->state) : nullptr;
    if (!string) return false;
    kzwchar text[kOptionsTextCapacity + 1] = {};
    const int32_t capacity = std::min(string->GetCapacity(), kOptionsTextCapacity);
    if (const kzwchar* current = string->PeekWide()) {
        for (int32_t i = 0; i < capacity && i < string->GetLength(); ++i) text[i] = current[i];
    }
    if (VirtualKeyboard_RunModal(text, capacity + 1, static_cast<int32_t>(row->item->GetKeyboardOptions(&row->state))) != 1)
        return false;
    string->Clear();
    string->AppendWideString(text);
    return true;
}

void OptionsFocusChanged(MENUKIT_MENU_STACK* stack, int32_t before) {
    if (g_options_list.focus == before) return;
    PlayMenuAudio(OPTIONS_MOVE_SOUND);
    if (g_options_list.focus_callback) g_options_list.focus_callback(stack);
}

bool OptionsPointInBox(float x, float y, const float minimum[4], const float maximum[4]) {
    return x >= minimum[0] && x <= maximum[0] && y >= minimum[1] && y <= maximum[1];
}

}  // namespace

OPTIONS_LIST* OptionsList_Get() { return &g_options_list; }

void OptionsList_SetTextObject(KZTEXT* text) { g_options_text = text; }
KZTEXT* OptionsList_GetTextObject() { return g_options_text ? g_options_text : KZUIText_GetGlobal(); }
void OptionsList_SetOrigin(float x, float y) {
    g_options_origin[0] = x;
    g_options_origin[1] = y;
}

float OptionsList_TextHeight() {
    const float height = g_options_list.text_box[3] - g_options_list.text_box[1];
    return height < 0 ? -height : height;
}
float OptionsList_RowHeight() {
    return OptionsList_TextHeight() * (g_options_list.style == OPTIONS_LIST_VERTICAL ? 2.0f : 1.0f);
}
float OptionsList_Pitch() {
    const float factor = g_options_list.style == OPTIONS_LIST_VERTICAL ? 0.5f : 0.25f;
    return OptionsList_RowHeight() + factor * OptionsList_TextHeight();
}

void OptionsHolder_Reference(OPTIONS_ROW_HOLDER* holder, OPTIONS_ROW_HOLDER** slot) {
    *slot = nullptr;
    if (!holder) return;
    for (OPTIONS_ROW_HOLDER**& reference : holder->references) {
        if (reference) continue;
        reference = slot;
        *slot = holder;
        return;
    }
}

void OptionsHolder_Release(OPTIONS_ROW_HOLDER** slot) {
    if (!*slot) return;
    for (OPTIONS_ROW_HOLDER**& reference : (*slot)->references)
        if (reference == slot) reference = nullptr;
    *slot = nullptr;
}

// ---------------------------------------------------------------- lifecycle

void OptionsList_SetRows(MENUKIT_MENU_STACK* stack, int32_t mode, MENU_OPTION_ROW* rows, int32_t count) {
    OPTIONS_LIST& list = g_options_list;
    list.stack = stack;
    OPTIONS_ROW_HOLDER** old_holders = list.holders;
    int32_t old_count = list.holder_count;
    if (mode == 1) {
        if (!rows && stack && stack->GetTopMenu()) {
            rows = stack->GetTopMenu()->option_rows;
            count = stack->GetTopMenu()->option_row_count;
        }
        list.rows = rows;
        list.row_count = rows ? count : 0;
        list.focus = list.first_visible = 0;
        OptionsDestroyHolders(old_holders, old_count);
        old_holders = nullptr;
        old_count = 0;
    }
    list.holders = nullptr;
    list.holder_count = 0;
    // Availability functions may change what the rows show; the table is
    // read afresh after each.
    int32_t shown = 0;
    for (int32_t i = 0; i < list.row_count; ++i) {
        MENU_OPTION_ROW* row = &list.rows[i];
        if (row->availability) {
            row->state.flags &= ~(MENU_OPTION_ROW_HIDDEN | MENU_OPTION_ROW_DISABLED);
            row->availability(stack, &row->state);
        }
    }
    for (int32_t i = 0; i < list.row_count; ++i) shown += (list.rows[i].state.flags & MENU_OPTION_ROW_HIDDEN) ? 0 : 1;
    list.holders = shown ? static_cast<OPTIONS_ROW_HOLDER**>(KZ_ALLOCATE(sizeof(OPTIONS_ROW_HOLDER*) * shown)) : nullptr;
    for (int32_t i = 0; list.holders && i < list.row_count; ++i) {
        MENU_OPTION_ROW* row = &list.rows[i];
        if (row->state.flags & MENU_OPTION_ROW_HIDDEN) continue;
        OPTIONS_ROW_HOLDER* holder = nullptr;
        for (int32_t old = 0; old < old_count && !holder; ++old) {
            if (old_holders[old] && old_holders[old]->row == row) {
                holder = old_holders[old];
                old_holders[old] = nullptr;  // kept: its cells and their animations stay
            }
        }
        if (!holder) holder = OptionsCreateHolder(row);
        if (holder) list.holders[list.holder_count++] = holder;
    }
    OptionsDestroyHolders(old_holders, old_count);
    if (list.focus == -1) return;
    int32_t focus = list.focus;
    while (focus < list.holder_count && OptionsIsHeader(focus)) ++focus;
    if (focus >= list.holder_count) focus = 0;
    OptionsList_SetFocus(focus);
}

void OptionsList_Open(MENUKIT_MENU_STACK* stack, const OPTIONS_LIST_PLACEMENT* placement) {
    OPTIONS_LIST& list = g_options_list;
    // One list, one registration: a reopened list does not count twice.
    if (!OptionsHelpHandler().IsLinked()) OptionsHelpHandler().Register();
    MENUKIT_MENU* menu = stack ? stack->GetTopMenu() : nullptr;
    MENU_OPTION_ROW* rows = menu ? menu->option_rows : nullptr;
    const int32_t count = menu ? menu->option_row_count : 0;
    for (int32_t i = 0; rows && i < count; ++i) {
        rows[i].state = MENU_OPTION_ROW_STATE{};
        rows[i].state.row = &rows[i];
    }
    OptionsList_SetRows(stack, 1, rows, count);
    list.visible_count = 0;
    if (!placement && stack) {
        const MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
        const MENU_LAYOUT* layout = state ? state->layout_instance : nullptr;
        for (const MENU_LAYOUT_NODE* node = layout ? layout->nodes : nullptr; node && !placement; node = node->next)
            if (node->kind == MENU_LAYOUT_NODE_OPTIONS && node->model)
                placement = static_cast<const OPTIONS_LIST_PLACEMENT*>(node->model);
    }
    if (placement) {
        list.template_layout = Layout_Find(placement->template_name ? placement->template_name : OPTIONS_LIST_DEFAULT_TEMPLATE);
        for (MENU_LAYOUT_NODE* node = list.template_layout ? list.template_layout->nodes : nullptr; node; node = node->next) {
            node->flags &= ~MENU_LAYOUT_NODE_VISIBLE;
            if (node->id == OPTIONS_LIST_TEXT_BOX)
                for (int32_t i = 0; i < 4; ++i) list.text_box[i] = node->position[i];
        }
        list.style = std::clamp(placement->style, 0, 2);
        list.fade = placement->fade;
        list.column_width = static_cast<float>(placement->width) * (OptionsTwoColumns() ? 0.5f : 1.0f);
        const float row_height = OptionsList_RowHeight();
        // Without a text height no line fits: a visible count of 0, not a
        // division by zero or an endless count.
        if (row_height > 0.0f) {
            float remaining = static_cast<float>(placement->height);
            do {
                remaining -= OptionsList_Pitch();
                ++list.visible_count;
            } while (remaining >= row_height);
        }
        list.scroll_x = static_cast<float>(placement->width) - 10.0f;
    }
    if (list.style == OPTIONS_LIST_CLOSED) list.style = OPTIONS_LIST_HORIZONTAL;
    list.track_length = OptionsList_Pitch() * static_cast<float>(list.visible_count) -
                        (OptionsList_Pitch() - OptionsList_RowHeight());
    list.intro_time = 0.0f;
    list.highlight_time = 1.0f;
}

void OptionsList_Close() {
    OPTIONS_LIST& list = g_options_list;
    OptionsDestroyHolders(list.holders, list.holder_count);
    const int32_t enabled = list.input_enabled, blocked = list.input_blocked;
    const OPTIONS_FOCUS_CALLBACK callback = list.focus_callback;
    list = OPTIONS_LIST{};
    list.input_enabled = enabled;
    list.input_blocked = blocked;
    list.focus_callback = callback;
    if (OptionsHelpHandler().IsLinked()) OptionsHelpHandler().Unregister();
}

// ---------------------------------------------------------------- focus

void OptionsList_SetFocus(int32_t index) {
    g_options_list.focus = index;
    const MENU_OPTION_ROW* row = OptionsRowAt(index);
    MenuHelp_SetTextId(row ? row->description : 0);
}

void OptionsList_RefreshFocus() {
    OPTIONS_LIST& list = g_options_list;
    if (list.focus == -1) {
        MenuHelp_SetTextId(0);
        return;
    }
    if (list.focus >= list.holder_count) list.focus = std::max(0, list.holder_count - 1);
    OptionsList_SetFocus(list.focus);
}

void OptionsList_SelectIndex(int32_t index) {
    OPTIONS_LIST& list = g_options_list;
    list.focus = index;
    if (index >= list.first_visible + list.visible_count) list.first_visible = index - list.visible_count + 1;
    else if (index < list.first_visible) list.first_visible = index;
    OptionsList_RefreshFocus();
}

int32_t OptionsList_GetFocusIndex() { return g_options_list.focus; }

MENU_OPTION_ROW_STATE* OptionsList_GetFocusedRowState() {
    MENU_OPTION_ROW* row = OptionsRowAt(g_options_list.focus);
    return row ? &row->state : nullptr;
}

void OptionsList_ResetInput() {
    g_options_list.input_enabled = 1;
    g_options_list.input_blocked = 0;
    g_options_list.focus_callback = nullptr;
}

void OptionsList_SetFocusCallback(OPTIONS_FOCUS_CALLBACK callback) { g_options_list.focus_callback = callback; }
void OptionsList_SetInputEnabled(int32_t enabled) { g_options_list.input_enabled = enabled; }
int32_t OptionsList_IsInputEnabled() { return g_options_list.input_enabled; }
void OptionsList_SetInputBlocked(int32_t blocked) { g_options_list.input_blocked = blocked; }
int32_t OptionsList_IsInputBlocked() { return g_options_list.input_blocked; }

void OptionsList_MoveFocus(MENUKIT_MENU_STACK* stack, int32_t step) {
    OPTIONS_LIST& list = g_options_list;
    if (list.visible_count < 1 || list.holder_count < 1 || list.focus < 0 || list.focus >= list.holder_count) return;
    const int32_t before = list.focus;
    int32_t candidate = list.focus + step;
    while (OptionsIsHeader(candidate) && OptionsHolderAt(candidate + step)) candidate += step;
    if (OptionsHolderAt(candidate) && !OptionsIsHeader(candidate)) OptionsList_SetFocus(candidate);
    const int32_t window = OptionsWindowRows();
    const int32_t distance = step < 0 ? -step : step;
    list.first_visible = std::min(list.first_visible, list.focus);
    if (list.focus >= list.first_visible + window) list.first_visible = list.focus + step - window;
    // A header right above the focus stays in view.
    if (OptionsIsHeader(list.focus - distance) && list.focus - list.first_visible < distance)
        list.first_visible = list.focus - distance;
    if (list.first_visible < 0) list.first_visible = 0;
    if (OptionsTwoColumns()) list.first_visible -= list.first_visible % distance;
    OptionsFocusChanged(stack, before);
}

// ---------------------------------------------------------------- steps and accepts

namespace {

bool OptionsSteps(const MENU_OPTION_ROW* row) {
    return row->kind == MENU_OPTION_SLIDER || row->kind == MENU_OPTION_TOGGLE || row->kind == MENU_OPTION_TOGGLE_SELECT ||
           row->kind == MENU_OPTION_BREADCRUMBS;
}

// One step of the row's item (direction 1 previous, 0 next); only a step
// that changed the value sounds, animates the cells and sends the change.
int32_t OptionsStep(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, int32_t play_sound, int32_t direction) {
    MENU_OPTION_ROW* row = holder ? holder->row : nullptr;
    if (!row || (row->state.flags & MENU_OPTION_ROW_DISABLED) || !row->item || !OptionsSteps(row)) return 0;
    const int32_t changed = direction == 1 ? row->item->Previous(&row->state, play_sound, row)
                                           : row->item->Next(&row->state, play_sound, row);
    if (!changed) return 0;
    if (play_sound) PlayMenuAudio(direction == 1 ? OPTIONS_PREVIOUS_SOUND : OPTIONS_NEXT_SOUND);
    OptionsTellCells(holder, direction);
    OptionsSendChanged(stack);
    return changed;
}

}  // namespace

int32_t OptionsList_StepPrevious(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, int32_t play_sound) {
    return OptionsStep(stack, holder, play_sound, 1);
}

int32_t OptionsList_StepNext(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, int32_t play_sound) {
    return OptionsStep(stack, holder, play_sound, 0);
}

namespace {

void OptionsSideStep(MENUKIT_MENU_STACK* stack, bool right) {
    OPTIONS_LIST& list = g_options_list;
    if (!list.input_enabled || list.input_blocked || list.focus < 0) return;
    if (OptionsTwoColumns()) {
        const bool odd = list.focus % 2 != 0;
        if (!right && odd) OptionsList_MoveFocus(stack, -1);
        if (right && !odd) OptionsList_MoveFocus(stack, 1);
        return;
    }
    OPTIONS_ROW_HOLDER* holder = nullptr;
    OptionsHolder_Reference(OptionsHolderAt(list.focus), &holder);
    if (holder && holder->value_cell && holder->value_cell->AcceptsSideInput() && OptionsRowUsable(holder->row)) {
        if (right) OptionsList_StepNext(stack, holder, 1);
        else OptionsList_StepPrevious(stack, holder, 1);
    }
    OptionsHolder_Release(&holder);
}

}  // namespace

void OptionsList_Left(MENUKIT_MENU_STACK* stack) { OptionsSideStep(stack, false); }
void OptionsList_Right(MENUKIT_MENU_STACK* stack) { OptionsSideStep(stack, true); }

namespace {

// Accept by row kind. In two columns the steppable kinds step forward and a
// toggle-select row does nothing; otherwise those ignore accept and the
// toggle-select row activates.
int32_t OptionsAcceptByKind(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, bool two_columns) {
    MENU_OPTION_ROW* row = holder ? holder->row : nullptr;
    if (!row) return 0;
    switch (row->kind) {
        case MENU_OPTION_SLIDER:
        case MENU_OPTION_TOGGLE:
        case MENU_OPTION_BREADCRUMBS:
            if (!two_columns || !row->item || !row->item->Next(&row->state, 1, row)) return 0;
            PlayMenuAudio(OPTIONS_NEXT_SOUND);
            OptionsTellCells(holder, 0);
            break;
        case MENU_OPTION_USERTEXT:
        case MENU_OPTION_PASSWORD:
            if (!OptionsEditText(row)) return 0;
            break;
        case MENU_OPTION_TOGGLE_SELECT:
            if (two_columns) return 0;
            [[fallthrough]];
        case MENU_OPTION_SELECT:
        case MENU_OPTION_TITLE_ONLY_SELECT:
        case MENU_OPTION_COLOR:
            if (row->item) row->item->Activate(&row->state);
            break;
        default: return 0;
    }
    OptionsSendChanged(stack);
    return 1;
}

}  // namespace

int32_t OptionsList_AcceptRow(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder) {
    return OptionsAcceptByKind(stack, holder, false);
}

int32_t OptionsList_AcceptRowTwoColumn(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder) {
    return OptionsAcceptByKind(stack, holder, true);
}

int32_t OptionsList_Accept(MENUKIT_MENU_STACK* stack) {
    OPTIONS_LIST& list = g_options_list;
    if (!list.input_enabled || list.input_blocked) return 0;
    OPTIONS_ROW_HOLDER* holder = nullptr;
    OptionsHolder_Reference(OptionsHolderAt(list.focus), &holder);
    int32_t answer = 0;
    if (holder && OptionsRowUsable(holder->row))
        answer = OptionsTwoColumns() ? OptionsList_AcceptRowTwoColumn(stack, holder) : OptionsList_AcceptRow(stack, holder);
    OptionsHolder_Release(&holder);
    return answer;
}

void OptionsList_AlternateStep(MENUKIT_MENU_STACK* stack) {
    if (!OptionsTwoColumns()) return;
    OPTIONS_ROW_HOLDER* holder = nullptr;
    OptionsHolder_Reference(OptionsHolderAt(g_options_list.focus), &holder);
    OptionsList_StepPrevious(stack, holder, 1);
    OptionsHolder_Release(&holder);
}

// ---------------------------------------------------------------- pointer

bool OptionsList_GetPointer(MENUKIT_MENU_STACK* stack, float* x, float* y) {
    if (!stack || stack->pointer_controller < 0 || stack->pointer_controller >= MENU_POINTER_RECORDS) return false;
    const MENU_POINTER_RECORD& pointer = stack->pointers[stack->pointer_controller];
    if (!pointer.active) return false;
    *x = pointer.x * 640.0f - g_options_origin[0];
    *y = g_options_origin[1] - pointer.y * 480.0f;
    return true;
}

namespace {

template <class VISIT>
void OptionsForVisibleHolders(VISIT visit) {
    const OPTIONS_LIST& list = g_options_list;
    const int32_t end = std::min(list.holder_count, list.first_visible + OptionsWindowRows());
    for (int32_t i = list.first_visible; i < end; ++i) visit(i, list.holders[i]);
}

bool OptionsHolderUnder(const OPTIONS_ROW_HOLDER* holder, float x, float y) {
    return OptionsPointInBox(x, y, holder->rect_minimum, holder->rect_maximum);
}

}  // namespace

void OptionsList_PointerMove(MENUKIT_MENU_STACK* stack) {
    float x = 0, y = 0;
    if (!OptionsList_GetPointer(stack, &x, &y)) return;
    OptionsForVisibleHolders([&](int32_t index, OPTIONS_ROW_HOLDER* holder) {
        holder->hover = 0;
        if (!OptionsHolderUnder(holder, x, y)) return;
        const int32_t focused = index == g_options_list.focus;
        holder->hover = focused ? 0 : 1;
        if (holder->name_cell) holder->name_cell->PointerMove(stack, x, y, focused);
        if (holder->value_cell) holder->value_cell->PointerMove(stack, x, y, focused);
    });
}

void OptionsList_PointerHold(MENUKIT_MENU_STACK* stack) {
    float x = 0, y = 0;
    if (!OptionsList_GetPointer(stack, &x, &y)) return;
    OptionsForVisibleHolders([&](int32_t index, OPTIONS_ROW_HOLDER* holder) {
        if (!OptionsHolderUnder(holder, x, y)) return;
        const int32_t focused = index == g_options_list.focus;
        if (holder->name_cell) holder->name_cell->PointerHold(stack, x, y, focused);
        if (holder->value_cell) holder->value_cell->PointerHold(stack, x, y, focused);
    });
}

void OptionsList_PointerPrimary(MENUKIT_MENU_STACK* stack) {
    float x = 0, y = 0;
    if (!OptionsList_GetPointer(stack, &x, &y)) return;
    OptionsList_PageByPointer(x, y);
    OptionsForVisibleHolders([&](int32_t index, OPTIONS_ROW_HOLDER* holder) {
        if (!OptionsHolderUnder(holder, x, y) || holder->row->kind == MENU_OPTION_HEADER) return;
        int32_t kept = 1;
        if (holder->hover) {
            const int32_t before = g_options_list.focus;
            OptionsList_SetFocus(index);
            OptionsFocusChanged(stack, before);
            kept = before == index ? 1 : 0;
        }
        if (holder->name_cell) holder->name_cell->Click(stack, x, y, kept);
        if (holder->value_cell) holder->value_cell->Click(stack, x, y, kept);
        holder->hover = 0;
    });
}

void OptionsList_PageByPointer(float x, float y) {
    OPTIONS_LIST& list = g_options_list;
    const int32_t window = OptionsWindowRows();
    if (list.holder_count <= window) return;
    if (OptionsPointInBox(x, y, list.page_up_area[0], list.page_up_area[1])) {
        const int32_t distance = list.first_visible >= window ? window : list.first_visible;
        list.focus -= distance;
        list.first_visible -= distance;
    } else if (OptionsPointInBox(x, y, list.page_down_area[0], list.page_down_area[1])) {
        const int32_t last_first = list.holder_count - window;
        const int32_t distance = list.first_visible + window <= last_first ? window : last_first - list.first_visible;
        list.focus += distance;
        list.first_visible += distance;
    }
}

void OptionsList_Wheel(MENUKIT_MENU_STACK* stack) {
    if (!stack || stack->pointer_controller < 0 || stack->pointer_controller >= MENU_POINTER_RECORDS) return;
    OPTIONS_LIST& list = g_options_list;
    const float wheel = stack->pointers[stack->pointer_controller].wheel;
    const int32_t step = OptionsTwoColumns() ? 2 : 1;
    const int32_t window = OptionsWindowRows();
    if (wheel > 0.0f) {
        OptionsList_MoveFocus(stack, -step);
        if (list.first_visible > 0) --list.first_visible;
    } else if (wheel < 0.0f) {
        OptionsList_MoveFocus(stack, step);
        if (list.holder_count > window && list.first_visible < list.holder_count - window) list.first_visible += step;
    }
}

// ---------------------------------------------------------------- frame

void OptionsList_Update(MENUKIT_MENU_STACK* stack) {
    OPTIONS_LIST& list = g_options_list;
    const float dt = stack ? stack->frame_time : 0.0f;
    for (int32_t i = 0; i < list.holder_count; ++i) {
        if (list.holders[i]->name_cell) list.holders[i]->name_cell->Update(dt);
        if (list.holders[i]->value_cell) list.holders[i]->value_cell->Update(dt);
    }
    const bool intro_done = list.intro_time >= kOptionsIntroLength;
    list.intro_time = std::min(kOptionsIntroLength, list.intro_time + dt);
    if (!intro_done) return;
    list.highlight_time += dt;
    while (list.highlight_time > 3.0f) list.highlight_time -= 2.0f;
}

namespace {

void OptionsDrawHolder(OPTIONS_ROW_HOLDER* holder, float x, float y, int32_t focused) {
    const OPTIONS_LIST& list = g_options_list;
    const float position[4] = {x, y, 0.0f, 1.0f};
    if (holder->name_cell) holder->name_cell->Draw(position, focused);
    float value_position[4] = {x, y, 0.0f, 1.0f};
    if (list.style == OPTIONS_LIST_VERTICAL) {
        value_position[1] -= OptionsList_TextHeight();
    } else {
        const float text_width = list.text_box[2] - list.text_box[0];
        value_position[0] += std::max(0.0f, list.column_width - kOptionsRightMargin - text_width);
    }
    if (holder->value_cell) holder->value_cell->Draw(value_position, focused);
    holder->rect_minimum[0] = x;
    holder->rect_minimum[1] = y - OptionsList_RowHeight();
    holder->rect_maximum[0] = x + list.column_width;
    holder->rect_maximum[1] = y;
}

void OptionsDrawScrollBar() {
    OPTIONS_LIST& list = g_options_list;
    const int32_t lines = OptionsTwoColumns() ? (list.holder_count + 1) / 2 : list.holder_count;
    if (lines <= list.visible_count || list.visible_count <= 0) return;
    const float length = list.track_length;
    const float thumb = static_cast<float>(list.visible_count) * length / static_cast<float>(lines);
    const int32_t first_line = OptionsTwoColumns() ? list.first_visible / 2 : list.first_visible;
    const float start = (length - thumb) / static_cast<float>(lines - list.visible_count) * static_cast<float>(first_line);
    // The page areas: the track above and below the thumb, 20 units wide.
    list.page_up_area[0][0] = list.page_down_area[0][0] = list.scroll_x - 10.0f;
    list.page_up_area[1][0] = list.page_down_area[1][0] = list.scroll_x + 10.0f;
    list.page_up_area[1][1] = 0.0f;
    list.page_up_area[0][1] = -start;
    list.page_down_area[1][1] = -(start + thumb);
    list.page_down_area[0][1] = -length;
}

}  // namespace

void OptionsList_Draw(int32_t highlight_focus) {
    OPTIONS_LIST& list = g_options_list;
    if (!list.holder_count) return;
    const float pitch = OptionsList_Pitch();
    for (int32_t i = 0; i < list.visible_count; ++i) {
        const float y = -pitch * static_cast<float>(i);
        if (!OptionsTwoColumns()) {
            const int32_t index = list.first_visible + i;
            if (OPTIONS_ROW_HOLDER* holder = OptionsHolderAt(index))
                OptionsDrawHolder(holder, 0.0f, y, highlight_focus && index == list.focus);
            continue;
        }
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t index = list.first_visible + 2 * i + side;
            if (OPTIONS_ROW_HOLDER* holder = OptionsHolderAt(index))
                OptionsDrawHolder(holder, list.column_width * static_cast<float>(side), y, index == list.focus);
        }
    }
    OptionsDrawScrollBar();
}

// ---------------------------------------------------------------- menu callback

int OptionsMenu_HandleEvent(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    const int32_t step = OptionsTwoColumns() ? 2 : 1;
    switch (event) {
        case MENU_EVENT_INIT: {
            const int answer = Menu_StandardCallback(stack, event, menu);
            OptionsList_ResetInput();
            return answer;
        }
        case MENU_EVENT_ACTIVATE: {
            const int answer = Menu_StandardCallback(stack, event, menu);
            OptionsList_Open(stack, nullptr);
            return answer;
        }
        case MENU_EVENT_POST_ACTIVATE:
        case 38: {
            const int answer = Menu_StandardCallback(stack, event, menu);
            OptionsList_RefreshFocus();
            return answer;
        }
        case MENU_EVENT_DEACTIVATE:
            OptionsList_Close();
            return Menu_StandardCallback(stack, event, menu);
        case MENU_EVENT_UPDATE:
            OptionsList_Update(stack);
            return Menu_StandardCallback(stack, event, menu);
        case MENU_EVENT_DRAW: {
            const int answer = Menu_StandardCallback(stack, event, menu);
            OptionsList_Draw(1);
            return answer;
        }
        case 12: OptionsList_Accept(stack); return 1;
        case 19: OptionsList_MoveFocus(stack, -step); return 1;
        case 20: OptionsList_MoveFocus(stack, step); return 1;
        case 21: OptionsList_Left(stack); return 1;
        case 22: OptionsList_Right(stack); return 1;
        case 30: OptionsList_AlternateStep(stack); return 1;
        case 32: OptionsList_PointerPrimary(stack); return 1;
        case 33: OptionsList_PointerMove(stack); return 1;
        case 34: OptionsList_PointerHold(stack); return 1;
        case 36: OptionsList_Wheel(stack); return 1;
        case 45:
        case 46: OptionsList_SetRows(stack, 0, nullptr, 0); return 1;
        case 49:
        case 50:
            if (MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0)) {
                if (event == 49) state->flags |= MENUKIT_ENTRY_FLAG_INPUT_BLOCKED;
                else state->flags &= ~MENUKIT_ENTRY_FLAG_INPUT_BLOCKED;
            }
            return 1;
        default:
            if ((event < 23 || event > 27) && event != 39) MenuAudio_EventSound(event);
            return Menu_StandardCallback(stack, event, menu);
    }
}
