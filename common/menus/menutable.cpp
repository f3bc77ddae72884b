#include "common/menus/menutable.h"

#include <algorithm>
#include <cstring>

#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menustack.h"
#include "kzlibrary/heap/kzheaparray.h"

namespace {

int32_t MenuTableClamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

bool MenuTableHasRowSelection(const MENU_TABLE* table) {
    return (table->flags & (MENU_TABLE_ROW_SELECTION | MENU_TABLE_CELL_SELECTION)) != 0;
}
bool MenuTableHasColumnSelection(const MENU_TABLE* table) {
    return (table->flags & (MENU_TABLE_COLUMN_SELECTION | MENU_TABLE_CELL_SELECTION)) != 0;
}

const MENU_TABLE_COLUMN_SET* MenuTableCurrentSet(const MENU_TABLE* table) {
    return table->column_set ? *table->column_set : nullptr;
}
const MENU_TABLE_COLUMN_SET* const* MenuTablePageList(const MENU_TABLE* table) {
    if (!table->description || table->page < 0 || table->page >= MENU_TABLE_MAX_PAGES) return nullptr;
    return table->description->pages[table->page];
}

// All columns of the current set, visible or not.
int32_t MenuTableColumnTotal(const MENU_TABLE* table) {
    const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table);
    if (!set || !set->columns) return 0;
    int32_t count = 0;
    while (set->columns[count]) ++count;
    return count;
}
const MENU_TABLE_COLUMN* MenuTableColumnAt(const MENU_TABLE* table, int32_t index) {
    const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table);
    return set && set->columns ? set->columns[index] : nullptr;
}
// The visibility function is asked afresh on every lookup.
bool MenuTableColumnVisible(MENU_TABLE* table, const MENU_TABLE_COLUMN* column) {
    return !column->visible || column->visible(table) == 1;
}

KZHEAPINTERFACE* MenuTableHeap(MENU_TABLE* table) {
    if (table->description && table->description->heap)
        if (auto* heap = reinterpret_cast<KZHEAPINTERFACE*>(MenuTable_EvaluateAddress(table, table->description->heap)))
            return heap;
    return KZHeap_GetGlobalHeap();
}

void MenuTablePlayMove(bool moved) {
    if (moved) PlayMenuAudio(MENU_TABLE_MOVE_SOUND);
}

// The top entry's tables (none without a live top entry).
MENUKIT_ENTRY_STATE* MenuTableTopState(MENUKIT_MENU_STACK* stack) { return stack ? stack->GetEntryState(0) : nullptr; }

}  // namespace

uint64_t MenuTable_FloatAnswer(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

namespace {

uint64_t MenuTableArgument(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback, int32_t position,
                           MENU_TABLE_CALL* call) {
    const uint32_t kind = (callback->kinds >> (4 * position)) & 0xF;
    switch (kind) {
        case MENU_TABLE_ARG_CONSTANT: return callback->constants[position];
        case MENU_TABLE_ARG_TABLE: return reinterpret_cast<uint64_t>(table);
        case MENU_TABLE_ARG_CELL:
            return reinterpret_cast<uint64_t>(MenuTable_GetCell(table, table->current_row, table->current_column));
        case MENU_TABLE_ARG_ROW: return static_cast<uint64_t>(static_cast<int64_t>(table->current_row));
        case MENU_TABLE_ARG_COLUMN: return static_cast<uint64_t>(static_cast<int64_t>(table->current_column));
        case MENU_TABLE_ARG_COLUMN_SET_POSITION: return static_cast<uint64_t>(table->column_set_position);
        case MENU_TABLE_ARG_DATA_SET: return static_cast<uint64_t>(table->data_set);
        case MENU_TABLE_ARG_CONTEXT_A: return table->context_a;
        case MENU_TABLE_ARG_COLUMN_SET_VALUE: return table->column_set_value;
        case MENU_TABLE_ARG_CONTEXT_B: return table->context_b;
        case MENU_TABLE_ARG_ROW_DATA:
            return table->row_count > 0 && table->row_data && table->current_row >= 0 &&
                           table->current_row < table->row_count
                       ? table->row_data[table->current_row]
                       : 0;
        case MENU_TABLE_ARG_COLUMN_DATA: return MenuTable_GetColumnData(table, table->current_column);
        case MENU_TABLE_ARG_CELL_USER_DATA: {
            const MENU_TABLE_CELL* cell = MenuTable_GetCell(table, table->current_row, table->current_column);
            return cell ? cell->user_data : 0;
        }
        case MENU_TABLE_ARG_STACK: return reinterpret_cast<uint64_t>(table->stack);
        case MENU_TABLE_ARG_PRINT_TARGET: call->printing = 1; return 0;
        default: return 0;
    }
}

uint64_t MenuTableCall(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback, KZTEXT* text) {
    MENU_TABLE_CALL call;
    call.table = table;
    call.text = text;
    call.count = std::min<int32_t>(callback->count, 4);
    for (int32_t i = 0; i < call.count; ++i) call.arguments[i] = MenuTableArgument(table, callback, i, &call);
    return callback->function(call);
}

}  // namespace

uint64_t MenuTable_EvaluateAddress(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback) {
    if (!callback || !callback->function) return 0;
    return MenuTableCall(table, callback, nullptr);
}

float MenuTable_EvaluateFloat(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback) {
    if (!callback || !callback->function) return 0.0f;
    const uint32_t bits = static_cast<uint32_t>(MenuTableCall(table, callback, nullptr));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool MenuTable_EvaluateAction(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback) {
    if (!callback || !callback->function) return false;
    MenuTableCall(table, callback, nullptr);
    return true;
}

void MenuTable_PrintCallback(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback, KZTEXT* text) {
    if (!callback || !callback->function || !text) return;
    MenuTableCall(table, callback, text);
}

// ---------------------------------------------------------------- building

void MenuTable_Reset(MENU_TABLE* table) { *table = MENU_TABLE{}; }

void MenuTable_Free(MENU_TABLE* table) {
    if (!table->column_data && !table->row_data && !table->rows && !table->cells) return;
    MenuTableHeap(table);  // the heap callback is asked as for the allocation
    KZHeap_Free(table->column_data);
    KZHeap_Free(table->row_data);
    KZHeap_Free(table->rows);
    KZHeap_Free(table->cells);
    table->column_data = nullptr;
    table->row_data = nullptr;
    table->rows = nullptr;
    table->cells = nullptr;
}

namespace {

uint32_t MenuTableFlagsFromDescription(uint32_t description) {
    struct MAP {
        uint32_t from, to;
    };
    static constexpr MAP kMap[] = {
        {1u << 0, MENU_TABLE_TITLE_BAND},       {1u << 1, MENU_TABLE_COLUMN_DESCRIPTIONS},
        {1u << 2, MENU_TABLE_COLUMN_HEADERS},   {1u << 3, 0x100},
        {1u << 4, 0x200},                       {1u << 5, MENU_TABLE_OWNER_FLAG_A},
        {1u << 6, MENU_TABLE_OWNER_FLAG_B},     {1u << 15, MENU_TABLE_ROW_END_CAPS},
        {1u << 11, MENU_TABLE_UNIFORM_WIDTHS},
    };
    uint32_t flags = 0;
    for (const MAP& entry : kMap)
        if (description & entry.from) flags |= entry.to;
    const bool rows = description & MENU_TABLE_DESC_ROW_SELECTION;
    const bool columns = description & MENU_TABLE_DESC_COLUMN_SELECTION;
    if (rows && columns) flags |= MENU_TABLE_CELL_SELECTION;
    else if (rows) flags |= MENU_TABLE_ROW_SELECTION;
    else if (columns) flags |= MENU_TABLE_COLUMN_SELECTION;
    return flags | MENU_TABLE_FOCUSED | MENU_TABLE_SHOWN;
}

void MenuTableRunAfterChange(MENU_TABLE* table) {
    if (!table->description) return;
    table->current_row = table->current_column = 0;
    MenuTable_EvaluateAction(table, table->description->after_change);
}

void MenuTableRunStyleLayout(MENU_TABLE* table) {
    if (table->style && table->style->layout) table->style->layout(table);
}

}  // namespace

namespace {

// The list node of that name in the layout or its sub-layouts.
const MENU_LAYOUT_NODE* MenuTableFindListNode(const MENU_LAYOUT* layout, string_crc name, int32_t depth) {
    if (!layout || depth > 8) return nullptr;
    for (const MENU_LAYOUT_NODE* node = layout->nodes; node; node = node->next) {
        if (node->kind == MENU_LAYOUT_NODE_LIST && node->id == name) return node;
        if (node->kind == MENU_LAYOUT_NODE_SUBLAYOUT || node->kind == MENU_LAYOUT_NODE_EMBEDDED)
            if (const MENU_LAYOUT_NODE* found = MenuTableFindListNode(node->sub_layout, name, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

bool MenuTable_PlaceFromLayout(const MENU_LAYOUT* layout, MENU_TABLE* table, string_crc name) {
    const MENU_LAYOUT_NODE* node = MenuTableFindListNode(layout, name, 0);
    if (!node) return false;
    // A list node's position holds x, y, width and height.
    const float x = node->position[0], y = node->position[1], width = node->position[2], height = node->position[3];
    table->left = table->initial_left = x;
    table->right = table->initial_right = x + width;
    table->top_offset = y;
    table->height = height;
    table->screen_bottom = y + height;
    return true;
}

void MenuTable_Init(MENU_TABLE* table, const MENU_TABLE_DESCRIPTION* description, MENUKIT_MENU_STACK* stack,
                    float left, float right, float top, float bottom) {
    MenuTable_Reset(table);
    table->style_index = static_cast<int32_t>((description->flags >> 18) & 0x3F);
    table->style = MenuTable_GetStyle(table->style_index);
    if (!table->style) table->style = MenuTable_GetStyle(0);
    table->description = description;
    table->stack = stack;
    table->sort_column = -1;
    table->left = table->initial_left = left;
    table->right = table->initial_right = right;
    table->top = 0;
    table->top_offset = top;
    table->screen_bottom = bottom;
    table->height = bottom - top;
    table->page = 0;
    table->column_set = description->pages[0];
    table->data_set = description->initial_data_set;
    table->flags = MenuTableFlagsFromDescription(description->flags);
    table->controller_mask = (1u << MENU_TABLE_CONTROLLERS) - 1;
    table->pointer_state = MENU_TABLE_POINTER_FIT_WHOLE_ROWS;
    if (description->layout_node && stack) {
        const MENUKIT_ENTRY_STATE* state = stack->GetEntryState(0);
        MenuTable_PlaceFromLayout(state ? state->layout_instance : nullptr, table, description->layout_node);
    }
    if (description->style)
        if (auto* style = reinterpret_cast<const MENU_TABLE_STYLE*>(MenuTable_EvaluateAddress(table, description->style)))
            table->style = style;
    table->cell_font = table->style->cell_font;
    MenuTable_Reload(table);
    MenuTable_Layout(table);
    MenuTableRunStyleLayout(table);
}

void MenuTable_Reload(MENU_TABLE* table) {
    if (!table->description) return;
    table->current_row = table->current_column = 0;
    table->context_a = MenuTable_EvaluateAddress(table, table->description->context_a);
    table->context_b = MenuTable_EvaluateAddress(table, table->description->context_b);
    table->data_set_count = static_cast<int32_t>(MenuTable_EvaluateAddress(table, table->description->data_set_count));
    MenuTable_Rebuild(table);
}

namespace {

// Allocates the row-data, cell and row arrays and fills them; false (all
// freed) when the heap has no room.
bool MenuTableBuildRows(MENU_TABLE* table, KZHEAPINTERFACE* heap) {
    const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table);
    const int32_t rows = table->row_count;
    const int32_t columns = table->total_columns;
    table->row_data = KZHeap_AllocateZeroedArray<uint64_t>(heap, static_cast<uint64_t>(rows));
    if (!table->row_data) return false;
    for (int32_t r = 0; r < rows; ++r) {
        table->current_row = r;
        table->row_data[r] = MenuTable_EvaluateAddress(table, set->row_data);
    }
    table->cells = KZHeap_AllocateZeroedArray<MENU_TABLE_CELL>(heap, static_cast<uint64_t>(rows) * columns);
    if (!table->cells) return false;
    table->rows = KZHeap_AllocateZeroedArray<MENU_TABLE_CELL*>(heap, static_cast<uint64_t>(rows));
    if (!table->rows) return false;
    for (int32_t r = 0; r < rows; ++r) {
        table->rows[r] = table->cells + static_cast<int64_t>(r) * columns;
        for (int32_t c = 0; c < columns; ++c) {
            table->current_row = r;
            table->current_column = c;
            MenuTable_SetUpCell(table, &table->rows[r][c], MenuTableColumnAt(table, c));
        }
    }
    return true;
}

void MenuTableInitialSort(MENU_TABLE* table) {
    const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table);
    if (!set || !set->sort_list) return;
    for (const int32_t* entry = set->sort_list; *entry != MENU_TABLE_SORT_LIST_END; ++entry)
        if (*entry >= 0 && *entry < table->visible_columns) MenuTable_SortBy(table, *entry, set->descending, *entry);
}

}  // namespace

void MenuTable_Rebuild(MENU_TABLE* table) {
    if (table->description) MenuTable_EvaluateAction(table, table->description->before_rebuild);
    const int32_t saved_row = table->selected_row;
    const int32_t saved_column = table->selected_column;
    MenuTable_Free(table);
    table->visible_columns = table->row_count = 0;
    table->selected_row = saved_row;
    table->selected_column = saved_column;
    table->flags &= ~MENU_TABLE_SORTED;

    table->column_set_position = MenuTable_GetColumnSetIndex(table);
    table->current_row = table->current_column = 0;
    const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table);
    table->column_set_value = set ? MenuTable_EvaluateAddress(table, set->value) : 0;
    table->built = 1;

    table->total_columns = table->visible_columns = MenuTableColumnTotal(table);
    table->frozen_count = 0;
    while (table->frozen_count < table->total_columns && MenuTableColumnAt(table, table->frozen_count)->frozen)
        ++table->frozen_count;
    table->first_scrolled_column = table->frozen_count;

    KZHEAPINTERFACE* heap = MenuTableHeap(table);
    table->column_data = KZHeap_AllocateZeroedArray<uint64_t>(heap, static_cast<uint64_t>(table->total_columns));
    if (!table->column_data) {
        table->total_columns = table->visible_columns = table->frozen_count = 0;
        return;
    }
    for (int32_t j = 0; j < table->total_columns; ++j) {
        table->current_column = j;
        table->current_row = 0;
        table->column_data[j] = MenuTable_EvaluateAddress(table, MenuTableColumnAt(table, j)->column_data);
    }
    table->current_column = 0;
    table->row_count = set ? static_cast<int32_t>(MenuTable_EvaluateAddress(table, set->row_count)) : 0;
    if (table->row_count < 0) table->row_count = 0;
    if (table->row_count > 0 && !MenuTableBuildRows(table, heap)) {
        // No room: the table stays empty.
        MenuTable_Free(table);
        table->row_count = table->visible_columns = table->total_columns = table->frozen_count = 0;
        return;
    }
    for (int32_t j = 0; j < table->total_columns; ++j) {
        const MENU_TABLE_COLUMN* column = MenuTableColumnAt(table, j);
        if (MenuTableColumnVisible(table, column)) continue;
        --table->visible_columns;
        if (column->frozen) {
            --table->frozen_count;
            --table->first_scrolled_column;
        }
    }
    MenuTable_MeasureCells(table);
    table->current_column = 0;
    MenuTableInitialSort(table);

    table->selected_column = table->first_scrolled_column;
    if (table->selected_column >= table->visible_columns) {
        table->first_scrolled_column = table->frozen_count;
        table->selected_column = table->visible_columns > 0 ? table->visible_columns - 1 : 0;
    }
    if (table->selected_row >= table->row_count) {
        table->first_visible_row = 0;
        table->selected_row = table->row_count > 0 ? table->row_count - 1 : 0;
    }
}

void MenuTable_CountColumns(MENU_TABLE* table) {
    const int32_t total = MenuTableColumnTotal(table);
    int32_t visible = 0;
    int32_t frozen = 0;
    bool unfrozen_seen = false;
    for (int32_t j = 0; j < total; ++j) {
        const MENU_TABLE_COLUMN* column = MenuTableColumnAt(table, j);
        if (!MenuTableColumnVisible(table, column)) continue;
        ++visible;
        if (!column->frozen) unfrozen_seen = true;
        else if (!unfrozen_seen) ++frozen;
    }
    table->visible_columns = table->built ? std::min(visible, table->total_columns) : visible;
    table->frozen_count = frozen;
    if (table->first_scrolled_column >= table->visible_columns)
        table->first_scrolled_column = std::max(0, table->visible_columns - 1);
    if (table->selected_column < 0 || table->selected_column >= table->visible_columns) {
        table->first_scrolled_column = table->frozen_count;
        table->selected_column = std::max(0, table->visible_columns - 1);
    }
}

void MenuTables_Build(MENUKIT_MENU_STACK* stack) {
    MENUKIT_ENTRY_STATE* state = MenuTableTopState(stack);
    if (!state) return;
    state->table_count = 0;
    const MENUKIT_MENU* menu = stack->GetTopMenu();
    if (!menu || !menu->tables) return;
    for (const MENU_TABLE_PLACEMENT* placement = menu->tables; placement->description; ++placement) {
        // A fifth placement ends the build; the built tables get no after-change call then.
        if (state->table_count >= MENU_TABLES_PER_ENTRY) return;
        MENU_TABLE* table = &state->tables[state->table_count++];
        MenuTable_Init(table, placement->description, stack, placement->left, placement->right, placement->top,
                       placement->bottom);
        MenuTable_SetFocused(table, state->table_count == 1);
    }
    for (int32_t i = 0; i < state->table_count; ++i) MenuTableRunAfterChange(&state->tables[i]);
}

void MenuTables_Release(MENUKIT_MENU_STACK* stack) {
    MENUKIT_ENTRY_STATE* state = MenuTableTopState(stack);
    if (!state) return;
    for (int32_t i = 0; i < state->table_count; ++i) {
        MENU_TABLE* table = &state->tables[i];
        MenuTable_Free(table);
        table->visible_columns = table->row_count = table->selected_row = table->selected_column = 0;
        table->flags &= ~MENU_TABLE_FOCUSED;
    }
    state->table_count = 0;
}

int32_t MenuTables_GetCount(MENUKIT_MENU_STACK* stack) {
    const MENUKIT_ENTRY_STATE* state = MenuTableTopState(stack);
    return state ? state->table_count : 0;
}

MENU_TABLE* MenuTables_Get(MENUKIT_MENU_STACK* stack, int32_t index) {
    MENUKIT_ENTRY_STATE* state = MenuTableTopState(stack);
    return state && index >= 0 && index < state->table_count ? &state->tables[index] : nullptr;
}

// ---------------------------------------------------------------- refresh

namespace {

void MenuTableRestoreSelection(MENU_TABLE* table, int32_t row, int32_t column) {
    table->selected_row = MenuTableClamp(row, 0, std::max(0, table->row_count - 1));
    MenuTable_Layout(table);
    MenuTable_ClampScroll(table);
    table->selected_column = MenuTableClamp(column, 0, std::max(0, table->visible_columns - 1));
    MenuTable_ClampScroll(table);
}

bool MenuTableRestoresSelection(const MENU_TABLE* table) {
    return !table->description || !(table->description->flags & MENU_TABLE_DESC_NO_SELECTION_RESTORE);
}

}  // namespace

void MenuTable_Refresh(MENU_TABLE* table) {
    int32_t saved_row = table->selected_row;
    const int32_t saved_column = table->selected_column;
    MenuTable_Reload(table);
    if (MenuTableRestoresSelection(table)) {
        if (table->first_visible_row + table->fitting_rows >= table->row_count) {
            const int32_t first = std::max(0, table->row_count - table->fitting_rows);
            saved_row += first - table->first_visible_row;
            table->first_visible_row = first;
        }
        MenuTableRestoreSelection(table, saved_row, saved_column);
    }
    MenuTable_Layout(table);
    MenuTableRunAfterChange(table);
}

void MenuTable_RefreshKeepSort(MENU_TABLE* table) {
    const bool sorted = table->flags & MENU_TABLE_SORTED;
    const int32_t column = table->sort_column;
    const int32_t descending = table->descending;
    const int32_t row = table->selected_row, selected_column = table->selected_column;
    const int32_t first_row = table->first_visible_row, first_column = table->first_scrolled_column;
    MenuTable_Refresh(table);
    if (!sorted || column < 0) return;
    MenuTable_HeapSort(table, column, descending);
    table->first_visible_row = first_row;
    table->first_scrolled_column = first_column;
    MenuTableRestoreSelection(table, row, selected_column);
}

void MENUKIT_MENU_STACK::RefreshTopLists() {
    for (int32_t i = 0; i < MenuTables_GetCount(this); ++i) MenuTable_Refresh(MenuTables_Get(this, i));
}

void MenuTables_RefreshTopAndBelow(MENUKIT_MENU_STACK* stack, bool also_below) {
    if (!stack) return;
    stack->RefreshTopLists();
    if (!also_below || stack->top < 1) return;
    --stack->top;
    stack->RefreshTopLists();
    ++stack->top;
}

// ---------------------------------------------------------------- selection

void MenuTable_SetSelectedRow(MENU_TABLE* table, int32_t row) {
    table->selected_row = MenuTableClamp(row, 0, std::max(0, table->row_count - 1));
    MenuTable_Layout(table);
    MenuTable_ClampScroll(table);
}

void MenuTable_SetSelectedColumn(MENU_TABLE* table, int32_t column) {
    table->selected_column = MenuTableClamp(column, 0, std::max(0, table->visible_columns - 1));
    MenuTable_ClampScroll(table);
}

void MenuTable_ClampScroll(MENU_TABLE* table) {
    if (MenuTableHasRowSelection(table)) {
        if (table->selected_row < table->first_visible_row) {
            table->first_visible_row = table->selected_row;
        } else if (table->selected_row >= table->first_visible_row + table->fitting_rows) {
            table->first_visible_row = table->fitting_rows > 0
                                           ? std::min(table->selected_row - table->fitting_rows + 1, table->row_count)
                                           : table->selected_row;
        }
    } else if (table->first_visible_row + table->fitting_rows > table->row_count) {
        table->first_visible_row = std::max(0, table->row_count - table->fitting_rows);
    }
    if (!MenuTableHasColumnSelection(table)) return;
    const int32_t scrolling = table->fitting_columns - table->frozen_count;
    if (table->selected_column < table->first_scrolled_column && table->selected_column >= table->frozen_count) {
        table->first_scrolled_column = table->selected_column;
    } else if (table->selected_column >= table->first_scrolled_column + scrolling) {
        table->first_scrolled_column = scrolling > 0
                                           ? std::min(table->selected_column - scrolling + 1, table->visible_columns)
                                           : table->selected_column;
    }
}

// ---------------------------------------------------------------- column sets and data sets

namespace {

int32_t MenuTablePageSetCount(const MENU_TABLE* table) {
    const MENU_TABLE_COLUMN_SET* const* list = MenuTablePageList(table);
    int32_t count = 0;
    while (list && list[count]) ++count;
    return count;
}

// Rebuilds for a new column set or data set, keeping the sort when the
// description asks and the selection unless it says not to.
void MenuTableRebuildForSwitch(MENU_TABLE* table, uint32_t keep_sort_flag, bool reload) {
    const int32_t row = table->selected_row, column = table->selected_column;
    const bool keep_sort = table->description && (table->description->flags & keep_sort_flag);
    const int32_t sort_column = (table->flags & MENU_TABLE_SORTED) ? table->sort_column : -1;
    const int32_t descending = table->descending;
    if (reload) MenuTable_Reload(table);
    else MenuTable_Rebuild(table);
    // The kept sort replaces the new column set's own initial sort.
    if (keep_sort) {
        table->flags &= ~MENU_TABLE_SORTED;
        table->sort_column = -1;
        if (sort_column >= 0 && sort_column < table->visible_columns) MenuTable_HeapSort(table, sort_column, descending);
    }
    if (MenuTableRestoresSelection(table)) MenuTableRestoreSelection(table, row, column);
    MenuTable_Layout(table);
}

int MenuTableStepColumnSet(MENU_TABLE* table, int32_t step) {
    const int32_t count = MenuTablePageSetCount(table);
    if (count <= 1) return 0;
    const int32_t index = (MenuTable_GetColumnSetIndex(table) + step + count) % count;
    table->column_set = MenuTablePageList(table) + index;
    MenuTableRebuildForSwitch(table, MENU_TABLE_DESC_KEEP_SORT_COLUMN_SETS, false);
    MenuTableRunAfterChange(table);
    return 1;
}

int MenuTableStepDataSet(MENU_TABLE* table, int32_t step) {
    if (table->data_set_count <= 1) return 0;
    table->data_set = (table->data_set + step + table->data_set_count) % table->data_set_count;
    table->current_row = table->current_column = 0;
    if (table->description)
        MenuTable_EvaluateAction(table, step > 0 ? table->description->next_data_set
                                                 : table->description->previous_data_set);
    MenuTableRebuildForSwitch(table, MENU_TABLE_DESC_KEEP_SORT_DATA_SETS, false);
    MenuTableRunAfterChange(table);
    return 1;
}

}  // namespace

void MenuTable_SetPage(MENU_TABLE* table, int32_t page) {
    if (!table->description || page < 0 || page >= MENU_TABLE_MAX_PAGES) return;
    table->page = page;
    table->column_set = table->description->pages[page];
    MenuTable_Reload(table);
    MenuTable_Layout(table);
    MenuTableRunStyleLayout(table);
}

void MenuTable_SetColumnSet(MENU_TABLE* table, int32_t index) {
    if (index < 0 || index >= MenuTablePageSetCount(table) || index == MenuTable_GetColumnSetIndex(table)) return;
    table->column_set = MenuTablePageList(table) + index;
    MenuTable_Rebuild(table);
    MenuTableRunAfterChange(table);
}

int MenuTable_NextColumnSet(MENU_TABLE* table) { return MenuTableStepColumnSet(table, 1); }
int MenuTable_PrevColumnSet(MENU_TABLE* table) { return MenuTableStepColumnSet(table, -1); }
int MenuTable_NextDataSet(MENU_TABLE* table) { return MenuTableStepDataSet(table, 1); }
int MenuTable_PrevDataSet(MENU_TABLE* table) { return MenuTableStepDataSet(table, -1); }

void MenuTable_SetDataSet(MENU_TABLE* table, int32_t index) {
    if (index < 0 || index >= table->data_set_count || table->data_set_count < 2 || index == table->data_set) return;
    table->data_set = index;
    MenuTable_Reload(table);
    MenuTable_Layout(table);
}

// ---------------------------------------------------------------- queries

int32_t MenuTable_GetColumnIndex(MENU_TABLE* table, int32_t visible_column) {
    if (visible_column < 0) return -1;
    const int32_t total = table->total_columns;
    int32_t seen = 0;
    for (int32_t j = 0; j < total; ++j) {
        if (!MenuTableColumnVisible(table, MenuTableColumnAt(table, j))) continue;
        if (seen++ == visible_column) return j;
    }
    return -1;
}

MENU_TABLE_CELL* MenuTable_GetCell(MENU_TABLE* table, int32_t row, int32_t visible_column) {
    if (!table->rows || row < 0 || row >= table->row_count) return nullptr;
    const int32_t index = MenuTable_GetColumnIndex(table, visible_column);
    return index < 0 ? nullptr : &table->rows[row][index];
}

uint64_t MenuTable_GetColumnData(MENU_TABLE* table, int32_t visible_column) {
    if (!table->column_data) return 0;
    const int32_t index = MenuTable_GetColumnIndex(table, visible_column);
    return table->column_data[index < 0 ? 0 : index];
}

uint64_t MenuTable_GetSelectedColumnData(MENU_TABLE* table) {
    return MenuTable_GetColumnData(table, table->selected_column);
}

int32_t MenuTable_GetColumnSetCount(const MENU_TABLE* table) { return MenuTablePageSetCount(table); }

int32_t MenuTable_GetColumnSetIndex(const MENU_TABLE* table) {
    const MENU_TABLE_COLUMN_SET* const* list = MenuTablePageList(table);
    for (int32_t i = 0; list && list[i]; ++i)
        if (list + i == table->column_set) return i;
    return 0;
}

int32_t MenuTable_GetDataSetIndex(const MENU_TABLE* table) { return table->data_set; }

bool MenuTable_IsRowChecked(MENU_TABLE* table, int32_t row) {
    for (int32_t v = 0; v < table->visible_columns; ++v) {
        const MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v);
        if (cell && (cell->column->packed & 0xF) == MENU_TABLE_CELL_CHECK && cell->value.integer == 1) return true;
    }
    return false;
}

// ---------------------------------------------------------------- sorting

namespace {

// Greater-than of two rows by the sort column; equal keys fall back to build
// order so the order is total and descending is the exact reverse.
bool MenuTableRowGreater(MENU_TABLE* table, const MENU_TABLE_CELL* a, const MENU_TABLE_CELL* b, int32_t descending) {
    float result = 0.0f;
    if (a->compare_function && a->compare_function == b->compare_function) {
        result = a->compare_function(table, a, b);
        if (result == 0.0f) result = static_cast<float>((a - table->cells) - (b - table->cells));
    }
    return descending ? result < 0.0f : result > 0.0f;
}

void MenuTableSwapRows(MENU_TABLE* table, int32_t a, int32_t b) {
    std::swap(table->rows[a], table->rows[b]);
    std::swap(table->row_data[a], table->row_data[b]);
}

void MenuTableSiftDown(MENU_TABLE* table, int32_t root, int32_t count, int32_t column, int32_t descending) {
    for (;;) {
        int32_t largest = root;
        for (int32_t child = 2 * root + 1; child <= 2 * root + 2 && child < count; ++child)
            if (MenuTableRowGreater(table, &table->rows[child][column], &table->rows[largest][column], descending))
                largest = child;
        if (largest == root) return;
        MenuTableSwapRows(table, root, largest);
        root = largest;
    }
}

}  // namespace

void MenuTable_HeapSort(MENU_TABLE* table, int32_t visible_column, int32_t descending) {
    const int32_t column = MenuTable_GetColumnIndex(table, visible_column);
    const int32_t count = table->row_count;
    if (column >= 0 && table->rows) {
        for (int32_t i = count / 2 - 1; i >= 0; --i) MenuTableSiftDown(table, i, count, column, descending);
        for (int32_t end = count - 1; end > 0; --end) {
            MenuTableSwapRows(table, 0, end);
            MenuTableSiftDown(table, 0, end, column, descending);
        }
    }
    table->sort_column = visible_column;
    table->descending = descending ? 1 : 0;
    table->flags |= MENU_TABLE_SORTED;
}

void MenuTable_SortBy(MENU_TABLE* table, int32_t visible_column, int32_t descending, int32_t column_index) {
    if (visible_column < 0 || visible_column >= table->visible_columns || table->row_count <= 0) return;
    if (column_index < 0) descending = !descending;
    MenuTable_HeapSort(table, visible_column, descending);
}

void MenuTable_SortBySelectedColumn(MENU_TABLE* table) {
    const int32_t column = table->selected_column;
    const int32_t index = MenuTable_GetColumnIndex(table, column);
    if (index < 0 || MenuTableColumnAt(table, index)->no_sort) return;
    int32_t descending = table->descending;
    if (MenuTableHasColumnSelection(table))
        descending = (table->flags & MENU_TABLE_SORTED) && table->sort_column == column ? !table->descending : 1;
    if (table->row_count > 0) MenuTable_HeapSort(table, column, descending);
    table->selected_row = 0;
    table->first_visible_row = 0;
}

void MenuTable_SortBySelectedColumnWithSound(MENU_TABLE* table) {
    MenuTablePlayMove(table->row_count > 0);
    MenuTable_SortBySelectedColumn(table);
}

// ---------------------------------------------------------------- colours and flags

void MenuTable_SetRowTextColour(MENU_TABLE* table, int32_t row, uint32_t colour) {
    for (int32_t v = 0; v < table->visible_columns; ++v)
        if (MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v)) cell->text_colour = colour;
}

void MenuTable_SetRowSelectedTextColour(MENU_TABLE* table, int32_t row, uint32_t colour) {
    for (int32_t v = 0; v < table->visible_columns; ++v)
        if (MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v)) cell->selected_text_colour = colour;
}

void MenuTable_SetColumnTextColour(MENU_TABLE* table, int32_t visible_column, uint32_t colour) {
    for (int32_t r = 0; r < table->row_count; ++r)
        if (MENU_TABLE_CELL* cell = MenuTable_GetCell(table, r, visible_column)) cell->text_colour = colour;
}

void MenuTable_ToggleRowCheck(MENU_TABLE* table, int32_t row) {
    for (int32_t v = 0; v < table->visible_columns; ++v) {
        MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v);
        if (!cell || (cell->column->packed & 0xF) != MENU_TABLE_CELL_CHECK) continue;
        if (cell->value.integer == 0 || cell->value.integer == 1) cell->value.integer ^= 1;
    }
}

namespace {
void MenuTableSetFlag(MENU_TABLE* table, uint32_t flag, bool on) {
    if (on) table->flags |= flag;
    else table->flags &= ~flag;
}
}  // namespace

void MenuTable_SetFocused(MENU_TABLE* table, bool on) { MenuTableSetFlag(table, MENU_TABLE_FOCUSED, on); }
void MenuTable_SetRowSelection(MENU_TABLE* table, bool on) { MenuTableSetFlag(table, MENU_TABLE_ROW_SELECTION, on); }
void MenuTable_SetColumnSelection(MENU_TABLE* table, bool on) {
    MenuTableSetFlag(table, MENU_TABLE_COLUMN_SELECTION, on);
}
void MenuTable_SetShown(MENU_TABLE* table, bool on) { MenuTableSetFlag(table, MENU_TABLE_SHOWN, on); }
void MenuTable_SetOwnerFlagA(MENU_TABLE* table, bool on) { MenuTableSetFlag(table, MENU_TABLE_OWNER_FLAG_A, on); }
void MenuTable_SetOwnerFlagB(MENU_TABLE* table, bool on) { MenuTableSetFlag(table, MENU_TABLE_OWNER_FLAG_B, on); }
void MenuTable_SetNextColumnSetLocked(MENU_TABLE* table, bool on) {
    MenuTableSetFlag(table, MENU_TABLE_NEXT_COLUMN_SET_LOCKED, on);
}
void MenuTable_SetPrevColumnSetLocked(MENU_TABLE* table, bool on) {
    MenuTableSetFlag(table, MENU_TABLE_PREV_COLUMN_SET_LOCKED, on);
}
void MenuTable_AllowController(MENU_TABLE* table, int32_t controller) {
    if (controller >= 0 && controller < MENU_TABLE_CONTROLLERS) table->controller_mask |= 1u << controller;
}
void MenuTable_ClearControllers(MENU_TABLE* table) { table->controller_mask = 0; }

void MenuTables_Focus(MENUKIT_MENU_STACK* stack, int32_t table_index) {
    for (int32_t i = 0; i < MenuTables_GetCount(stack); ++i) MenuTable_SetFocused(MenuTables_Get(stack, i), i == table_index);
}

void MenuTables_SetRowBackground(MENUKIT_MENU_STACK* stack, int32_t table_index, int32_t row, uint32_t colour) {
    MENU_TABLE* table = MenuTables_Get(stack, table_index);
    if (!table) return;
    for (int32_t v = 0; v < table->visible_columns; ++v) {
        if (MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v)) {
            cell->background = colour;
            cell->flags |= MENU_TABLE_CELL_BACKGROUND_SET;
        }
    }
}

void MenuTables_SetRowTextColour(MENUKIT_MENU_STACK* stack, int32_t table_index, int32_t row, uint32_t colour) {
    if (MENU_TABLE* table = MenuTables_Get(stack, table_index)) MenuTable_SetRowTextColour(table, row, colour);
}

// ---------------------------------------------------------------- labels

void MenuTable_PrintColumnSetLabel(MENU_TABLE* table, KZTEXT* text) {
    if (!table) return;
    if (const MENU_TABLE_COLUMN_SET* set = MenuTableCurrentSet(table)) MenuTable_PrintCallback(table, set->label, text);
}

void MenuTable_PrintDataSetLabel(MENU_TABLE* table, KZTEXT* text) {
    if (table && table->description) MenuTable_PrintCallback(table, table->description->data_set_label, text);
}

MENU_TABLE* MenuTable_ColumnSetLabelPrinter(KZTEXT* text, MENU_TABLE* table) {
    if (!table || !MenuTableCurrentSet(table)) return table;
    MenuTable_PrintColumnSetLabel(table, text);
    return nullptr;
}

MENU_TABLE* MenuTable_DataSetLabelPrinter(KZTEXT* text, MENU_TABLE* table) {
    if (!table || !table->description) return table;
    MenuTable_PrintDataSetLabel(table, text);
    return nullptr;
}

void MenuTable_SetCellUserData(MENU_TABLE_CELL* cell, uint64_t value) {
    if (cell) cell->user_data = value;
}

// ---------------------------------------------------------------- bookmarks

void MenuTable_SaveBookmark(MENU_TABLE_BOOKMARK* bookmark, MENUKIT_MENU_STACK* stack) {
    *bookmark = MENU_TABLE_BOOKMARK{};
    MENU_TABLE* table = MenuTables_Get(stack, 0);
    if (!table) return;
    bookmark->stack = stack;
    bookmark->menu = stack->GetTopMenu();
    bookmark->page = table->page;
    bookmark->column_set = MenuTableCurrentSet(table);
    bookmark->data_set = table->data_set;
    bookmark->selected_row = table->selected_row;
    bookmark->selected_column = table->selected_column;
    bookmark->first_scrolled_column = table->first_scrolled_column;
    bookmark->first_visible_row = table->first_visible_row;
    bookmark->sort_column = table->sort_column;
    bookmark->sort_column_index = table->sort_column >= 0 ? std::max(0, MenuTable_GetColumnIndex(table, table->sort_column)) : 0;
    bookmark->descending = table->descending;
    bookmark->sorted = (table->flags & MENU_TABLE_SORTED) ? 1 : 0;
    bookmark->stack_word = stack->anchor_depth;
}

void MenuTable_RestoreBookmark(const MENU_TABLE_BOOKMARK* bookmark) {
    MENUKIT_MENU_STACK* stack = bookmark->stack;
    if (!stack || stack->GetTopMenu() != bookmark->menu) return;
    MENU_TABLE* table = MenuTables_Get(stack, 0);
    if (!table) return;
    stack->SetAnchorDepth(bookmark->stack_word);
    table->page = MenuTableClamp(bookmark->page, 0, MENU_TABLE_MAX_PAGES - 1);
    // Steps only when the saved set is one of the page's, so this ends.
    const MENU_TABLE_COLUMN_SET* const* list = MenuTablePageList(table);
    bool known = false;
    for (int32_t i = 0; list && list[i]; ++i) known |= list[i] == bookmark->column_set;
    if (!known) return;
    bool on_page = false;
    for (int32_t i = 0; list[i]; ++i) on_page |= list + i == table->column_set;
    if (!on_page) {
        table->column_set = list;
        MenuTable_Rebuild(table);
    }
    while (MenuTableCurrentSet(table) != bookmark->column_set) MenuTable_NextColumnSet(table);
    if (table->data_set_count >= 2 && bookmark->data_set != table->data_set) {
        table->data_set = bookmark->data_set;
        MenuTable_Reload(table);
    }
    MenuTable_SetSelectedRow(table, bookmark->selected_row);
    MenuTable_SetSelectedColumn(table, bookmark->selected_column);
    table->first_scrolled_column = bookmark->first_scrolled_column;
    table->first_visible_row = bookmark->first_visible_row;
    if (bookmark->sorted && bookmark->sort_column >= 0) MenuTable_HeapSort(table, bookmark->sort_column, bookmark->descending);
}
