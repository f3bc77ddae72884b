// The menu events of a table menu: moves, actions, column-set and data-set
// switches, the wheel and the pointer, for the top entry's tables.
#include <algorithm>
#include <cmath>

#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/menus/menutable.h"

namespace {

constexpr uint32_t kTableInputPrimaryButton = 0x4;
constexpr uint32_t kTableInputSecondaryButton = 0x20;
constexpr uint32_t kTableInputTertiaryButton = 0x8000;
constexpr uint32_t kTableInputPointerButton = 0x10000000;

bool TableInputRowMode(const MENU_TABLE* table) {
    return (table->flags & (MENU_TABLE_ROW_SELECTION | MENU_TABLE_CELL_SELECTION)) != 0;
}
bool TableInputColumnMode(const MENU_TABLE* table) {
    return (table->flags & (MENU_TABLE_COLUMN_SELECTION | MENU_TABLE_CELL_SELECTION)) != 0;
}

void TableInputSound(bool play, string_crc sound = MENU_TABLE_MOVE_SOUND) {
    if (play) PlayMenuAudio(sound);
}

// Runs one level of the action callbacks (0 primary, 1 secondary, 2
// tertiary): description, column set, selected cell.
bool TableInputRunAction(MENU_TABLE* table, int32_t kind) {
    const MENU_TABLE_DESCRIPTION* description = table->description;
    if (!description) return false;
    table->current_row = table->selected_row;
    table->current_column = table->selected_column;
    bool ran = MenuTable_EvaluateAction(table, description->actions[kind]);
    if (kind == 0 && table->description != description) return ran;  // the table now serves another menu
    if (ran && kind == 1) return true;
    const MENU_TABLE_COLUMN_SET* set = table->column_set ? *table->column_set : nullptr;
    if (set) {
        table->current_row = table->selected_row;
        table->current_column = table->selected_column;
        const bool set_ran = MenuTable_EvaluateAction(table, set->actions[kind]);
        if (kind == 0 && table->description != description) return ran || set_ran;
        ran |= set_ran;
        if (ran && kind == 1) return true;
    }
    if (table->row_count > 0 && table->visible_columns > 0 && table->selected_column < table->visible_columns) {
        table->current_row = table->selected_row % table->row_count;
        table->current_column = table->selected_column % table->visible_columns;
        const bool all_frozen = table->frozen_count >= table->visible_columns;
        const MENU_TABLE_CELL* cell = MenuTable_GetCell(table, table->selected_row, all_frozen ? 0 : table->selected_column);
        if (cell && cell->column) {
            const bool cell_ran = MenuTable_EvaluateAction(table, cell->column->actions[kind]);
            if (kind == 0 && table->description != description) return ran || cell_ran;
            ran |= cell_ran;
        }
    }
    if (ran && (table->flags & MENU_TABLE_FOCUSED) && (description->flags & MENU_TABLE_DESC_REFRESH_AFTER_ACTION))
        MenuTable_Refresh(table);
    return ran;
}

bool TableInputAccepts(const MENU_TABLE* table, const MENUKIT_MENU_STACK* stack) {
    const int32_t controller = stack->GetActiveController();
    return controller >= 0 && controller < MENU_TABLE_CONTROLLERS && (table->controller_mask & (1u << controller));
}

// Runs the operation on each focused table of the top entry that takes the
// stack's controller. The focus is read once before any table acts, so a
// table focused by the event does not receive it.
template <class OPERATION>
bool TableInputForFocused(MENUKIT_MENU_STACK* stack, OPERATION operation) {
    bool focused[MENU_TABLES_PER_ENTRY] = {};
    const int32_t count = MenuTables_GetCount(stack);
    for (int32_t i = 0; i < count; ++i) focused[i] = MenuTables_Get(stack, i)->flags & MENU_TABLE_FOCUSED;
    bool any = false;
    for (int32_t i = 0; i < count && i < MenuTables_GetCount(stack); ++i) {
        MENU_TABLE* table = MenuTables_Get(stack, i);
        if (focused[i] && TableInputAccepts(table, stack)) any |= operation(table);
    }
    return any;
}

void TableInputConsume(MENUKIT_MENU_STACK* stack, uint32_t mask) {
    Lockstep_ConsumeSlotButtons(stack->GetActiveController(), 0, mask);
}

void TableInputPublishTabs(MENUKIT_MENU_STACK* stack, MENU_TABLE* table) {
    MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
    if (!state) return;
    const bool both_locked = (table->flags & MENU_TABLE_NEXT_COLUMN_SET_LOCKED) &&
                             (table->flags & MENU_TABLE_PREV_COLUMN_SET_LOCKED);
    state->table_tabs.column_sets = both_locked ? 1 : MenuTable_GetColumnSetCount(table);
    state->table_tabs.data_sets = table->data_set_count;
    state->table_tabs.column_set_printer = MenuTable_ColumnSetLabelPrinter;
    state->table_tabs.data_set_printer = MenuTable_DataSetLabelPrinter;
    state->table_tabs.table = table;
}

float g_table_selection_timer = 0.0f;
int32_t g_table_selection_timer_column = -1;

}  // namespace

float MenuTable_GetSelectionTimer() { return g_table_selection_timer; }

void MenuTable_RestartSelectionTimer() {
    g_table_selection_timer = 0.0f;
    g_table_selection_timer_column = -1;
}

void MenuTable_AdvanceSelectionTimer(MENU_TABLE* table, float dt) {
    if (!(table->flags & MENU_TABLE_FOCUSED)) return;
    if (table->selected_column != g_table_selection_timer_column) {
        g_table_selection_timer_column = table->selected_column;
        g_table_selection_timer = 0.0f;
        return;
    }
    g_table_selection_timer += dt;
}

bool MenuTable_PrimaryAction(MENU_TABLE* table) { return TableInputRunAction(table, 0); }
bool MenuTable_SecondaryAction(MENU_TABLE* table) { return TableInputRunAction(table, 1); }
bool MenuTable_TertiaryAction(MENU_TABLE* table) { return TableInputRunAction(table, 2); }

bool MenuTable_Up(MENU_TABLE* table) {
    if (table->row_count <= 0 || (table->flags & MENU_TABLE_ROWS_LOCKED)) return false;
    int32_t* position = TableInputRowMode(table) ? &table->selected_row : &table->first_visible_row;
    if (*position <= 0) return false;
    --*position;
    MenuTable_ClampScroll(table);
    TableInputSound(true);
    return true;
}

bool MenuTable_ScrollDown(MENU_TABLE* table) {
    if (table->row_count <= 0 || (table->flags & MENU_TABLE_ROWS_LOCKED)) return false;
    if (TableInputRowMode(table)) {
        if (table->selected_row >= table->row_count - 1) return false;
        ++table->selected_row;
    } else {
        if (table->first_visible_row + table->fitting_rows >= table->row_count) return false;
        ++table->first_visible_row;
    }
    MenuTable_ClampScroll(table);
    TableInputSound(true);
    return true;
}

namespace {

bool TableInputSideways(MENU_TABLE* table, int32_t step) {
    if (table->flags & MENU_TABLE_COLUMNS_LOCKED) return false;
    if (!TableInputColumnMode(table)) {
        const int32_t last = std::max(table->frozen_count,
                                      table->visible_columns - (table->fitting_columns - table->frozen_count));
        const int32_t next = table->first_scrolled_column + step;
        if (next < table->frozen_count || next > last) return false;
        table->first_scrolled_column = next;
        return true;
    }
    if (table->row_count <= 0) return false;
    const int32_t next = table->selected_column + step;
    if (next < 0 || next >= table->visible_columns) return false;
    table->selected_column = next;
    MenuTable_ClampScroll(table);
    TableInputSound(true);
    return true;
}

}  // namespace

bool MenuTable_Left(MENU_TABLE* table) { return TableInputSideways(table, -1); }
bool MenuTable_Right(MENU_TABLE* table) { return TableInputSideways(table, 1); }

bool MenuTable_ScrollByWheel(MENU_TABLE* table, float amount) {
    if (!table->vertical_overflow || (table->flags & MENU_TABLE_ROWS_LOCKED)) return false;
    const int32_t distance = static_cast<int32_t>(amount * 3.0f);
    const int32_t last = std::max(0, table->row_count - table->fitting_rows);
    const int32_t before = table->first_visible_row;
    table->first_visible_row = std::clamp(before - distance, 0, last);
    if (TableInputRowMode(table))
        table->selected_row = std::clamp(table->selected_row + (table->first_visible_row - before), 0,
                                         std::max(0, table->row_count - 1));
    TableInputSound(true);
    return true;
}

bool MenuTable_UpdateMouse(MENU_TABLE* table) {
    if (!(table->pointer_state & MENU_TABLE_POINTER_HOVER)) return false;
    bool changed = false;
    if (!(table->flags & MENU_TABLE_ROWS_LOCKED) && TableInputRowMode(table) && table->row_count > 0 &&
        table->hover_row != table->selected_row) {
        table->selected_row = std::clamp(table->hover_row, 0, table->row_count - 1);
        changed = true;
    }
    if (!(table->flags & MENU_TABLE_COLUMNS_LOCKED) && TableInputColumnMode(table) && table->visible_columns > 0 &&
        table->hover_column != table->selected_column) {
        table->selected_column = std::clamp(table->hover_column, 0, table->visible_columns - 1);
        changed = true;
    }
    if (changed) MenuTable_ClampScroll(table);
    TableInputSound(changed);
    return changed;
}

int MenuTable_HandleMouse(MENU_TABLE* table) {
    if (!(table->pointer_state & MENU_TABLE_POINTER_ACTIVE)) {
        table->pointer_state |= MENU_TABLE_POINTER_ACTIVE;
        return 0;
    }
    if (table->pointer_action == 1) {
        const int32_t step = std::max(1, table->fitting_rows / 2) * (table->pointer_fraction < 0.5f ? -1 : 1);
        const int32_t before = table->first_visible_row;
        table->first_visible_row = std::clamp(before + step, 0, std::max(0, table->row_count - table->fitting_rows));
        if (TableInputRowMode(table) && table->row_count > 0)
            table->selected_row = std::clamp(table->selected_row + table->first_visible_row - before, 0, table->row_count - 1);
        table->pointer_action = 0;
        TableInputSound(true);
        return 0;
    }
    if (table->pointer_action == 2) {
        const float fraction = std::fabs(table->pointer_fraction);
        const int32_t step = table->pointer_fraction < 0 ? -1 : 1;
        for (int32_t i = 0; i < 2; ++i) {
            if (table->visible_columns > 0 &&
                static_cast<float>(table->selected_column) / static_cast<float>(table->visible_columns) * 100.0f >= fraction && step > 0)
                break;
            if (TableInputColumnMode(table) && table->row_count > 0)
                table->selected_column = std::clamp(table->selected_column + step, 0, std::max(0, table->visible_columns - 1));
            else
                table->first_scrolled_column = std::clamp(table->first_scrolled_column + step, table->frozen_count,
                                                          std::max(table->frozen_count, table->visible_columns - 1));
        }
        MenuTable_ClampScroll(table);
        table->pointer_action = 0;
        TableInputSound(true);
        return 0;
    }
    if (table->header_clicked) {
        table->header_clicked = 0;
        return MenuTable_SecondaryAction(table) ? 1 : 0;
    }
    if (!(table->pointer_state & MENU_TABLE_POINTER_HOVER)) return 0;
    MenuTable_UpdateMouse(table);
    return MenuTable_PrimaryAction(table) ? 1 : 0;
}

void MenuTables_Update(MENUKIT_MENU_STACK* stack) {
    for (int32_t i = 0; i < MenuTables_GetCount(stack); ++i) {
        MENU_TABLE* table = MenuTables_Get(stack, i);
        if (table->style && table->style->selection_timer) table->style->selection_timer(table, stack->frame_time);
        if (table->flags & MENU_TABLE_FOCUSED) TableInputPublishTabs(stack, table);
    }
}

int MenuTables_HandleEvent(MENUKIT_MENU_STACK* stack, int32_t event) {
    switch (event) {
        case MENU_EVENT_ACTIVATE: MenuTables_Build(stack); return 1;
        case MENU_EVENT_DEACTIVATE: MenuTables_Release(stack); return 1;
        case MENU_EVENT_UPDATE: MenuTables_Update(stack); return 1;
        case MENU_EVENT_DRAW:
            // The layout drawing does not place tables at their list nodes
            // yet: the drawable tables draw with the menu.
            for (int32_t i = 0; i < MenuTables_GetCount(stack); ++i)
                if (MenuTables_Get(stack, i)->drawable) MenuTable_Draw(MenuTables_Get(stack, i));
            return 1;
        case 12:
            TableInputForFocused(stack, MenuTable_PrimaryAction);
            TableInputConsume(stack, kTableInputPrimaryButton);
            return 1;
        case 13:
            TableInputForFocused(stack, MenuTable_SecondaryAction);
            TableInputConsume(stack, kTableInputSecondaryButton);
            return 1;
        case 28:
            TableInputForFocused(stack, MenuTable_TertiaryAction);
            TableInputConsume(stack, kTableInputTertiaryButton);
            PlayMenuAudio(MENU_TABLE_FORWARD_SOUND);
            return 1;
        case 14:
        case 15: {
            const uint32_t lock = event == 14 ? MENU_TABLE_NEXT_COLUMN_SET_LOCKED : MENU_TABLE_PREV_COLUMN_SET_LOCKED;
            const bool switched = TableInputForFocused(stack, [&](MENU_TABLE* table) {
                if (table->flags & lock) return false;
                return (event == 14 ? MenuTable_NextColumnSet(table) : MenuTable_PrevColumnSet(table)) != 0;
            });
            TableInputSound(switched);
            return 1;
        }
        case 16:
        case 17:
            TableInputForFocused(stack, [&](MENU_TABLE* table) {
                return (event == 16 ? MenuTable_NextDataSet(table) : MenuTable_PrevDataSet(table)) != 0;
            });
            PlayMenuAudio(MENU_TABLE_FORWARD_SOUND);
            PlayMenuAudio(MENU_TABLE_BACK_SOUND);
            return 1;
        case 19: TableInputForFocused(stack, MenuTable_Up); return 1;
        case 20: TableInputForFocused(stack, MenuTable_ScrollDown); return 1;
        case 21: TableInputForFocused(stack, MenuTable_Left); return 1;
        case 22: TableInputForFocused(stack, MenuTable_Right); return 1;
        case 32: {
            // A busy stack or an open modal dialog keeps the pointer off the tables.
            if (stack->busy || Dialog_IsModalOpen()) return 1;
            const bool answered = TableInputForFocused(stack, [](MENU_TABLE* table) { return MenuTable_HandleMouse(table) != 0; });
            if (answered) {
                PlayMenuAudio(MENU_TABLE_FORWARD_SOUND);
                TableInputConsume(stack, kTableInputPointerButton);
            }
            return 1;
        }
        case 36: {
            const int32_t slot = stack->pointer_controller;
            if (slot < 0 || slot >= MENU_POINTER_RECORDS) return 1;
            const float amount = stack->pointers[slot].wheel;
            TableInputForFocused(stack, [amount](MENU_TABLE* table) { return MenuTable_ScrollByWheel(table, amount); });
            return 1;
        }
        default: return 0;
    }
}

int MenuTables_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    // The tables are built after the standard activation binds the layout
    // they may be placed from, and released before the standard leave.
    if (event == MENU_EVENT_DEACTIVATE || event == MENU_EVENT_UPDATE) MenuTables_HandleEvent(stack, event);
    const int answer = Menu_StandardCallback(stack, event, menu);
    if (event != MENU_EVENT_DEACTIVATE && event != MENU_EVENT_UPDATE) MenuTables_HandleEvent(stack, event);
    return answer;
}
