// Menu tables: the scrolling, sortable grids of the menus described in code.
// A table owns no data: callbacks say how many rows there are, what each
// row's and column's data is and what each cell shows. The table keeps only
// the derived layout, the selection and the sort order. Up to four tables
// live in the state of the top entry of a menu stack; they are built when
// the menu activates and freed when it deactivates.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZTEXT;
class KZHEAPINTERFACE;
struct MENUKIT_MENU_STACK;
struct MENU_TABLE;
struct MENU_TABLE_CELL;
struct MENU_LAYOUT;
struct MENUKIT_MENU;

// The record a table callback receives: exactly `count` arguments, each
// evaluated from the table's state by the callback's argument kinds. A
// callback that prints (display, labels, headers) prints into `text`.
struct MENU_TABLE_CALL {
    MENU_TABLE* table = nullptr;
    int32_t count = 0;
    uint64_t arguments[4] = {};
    KZTEXT* text = nullptr;
    int32_t printing = 0;  // an argument of kind 14 asked for the print target
};
// A callback answers a pointer or integer; a float answer travels as its
// bits in the low word (MenuTable_FloatAnswer).
using MENU_TABLE_FUNCTION = uint64_t (*)(MENU_TABLE_CALL& call);
uint64_t MenuTable_FloatAnswer(float value);

enum MENU_TABLE_ARGUMENT_KIND : uint16_t {
    MENU_TABLE_ARG_CONSTANT = 0,
    MENU_TABLE_ARG_TABLE = 1,
    MENU_TABLE_ARG_CELL = 2,
    MENU_TABLE_ARG_ROW = 3,
    MENU_TABLE_ARG_COLUMN = 4,
    MENU_TABLE_ARG_COLUMN_SET_POSITION = 5,
    MENU_TABLE_ARG_DATA_SET = 6,
    MENU_TABLE_ARG_CONTEXT_A = 7,
    MENU_TABLE_ARG_COLUMN_SET_VALUE = 8,
    MENU_TABLE_ARG_CONTEXT_B = 9,
    MENU_TABLE_ARG_ROW_DATA = 10,
    MENU_TABLE_ARG_COLUMN_DATA = 11,
    MENU_TABLE_ARG_CELL_USER_DATA = 12,
    MENU_TABLE_ARG_STACK = 13,
    MENU_TABLE_ARG_PRINT_TARGET = 14,
    MENU_TABLE_ARG_ZERO = 15,
};

struct MENU_TABLE_CALLBACK {
    MENU_TABLE_FUNCTION function = nullptr;
    uint16_t kinds = 0;  // four 4-bit argument kinds, argument 0 in the low bits
    uint16_t count = 0;  // 0 to 4
    uint64_t constants[4] = {};
};

using MENU_TABLE_CELL_SIZE_FUNCTION = float (*)(MENU_TABLE* table, MENU_TABLE_CELL* cell);
using MENU_TABLE_CELL_DRAW_FUNCTION = void (*)(MENU_TABLE* table, MENU_TABLE_CELL* cell, float x, float y,
                                               float height, float width);
using MENU_TABLE_CELL_COMPARE_FUNCTION = float (*)(MENU_TABLE* table, const MENU_TABLE_CELL* a,
                                                   const MENU_TABLE_CELL* b);

// The packed word of a column: kind, number format, alignment, fixed width.
enum MENU_TABLE_CELL_KIND : uint32_t {
    MENU_TABLE_CELL_NUMBER = 0,
    MENU_TABLE_CELL_INTEGER = 1,
    MENU_TABLE_CELL_CHECK = 2,
    MENU_TABLE_CELL_BAR = 3,
    MENU_TABLE_CELL_TEXT = 4,
    MENU_TABLE_CELL_TALL_TEXT_2 = 5,
    MENU_TABLE_CELL_TALL_TEXT_3 = 6,
    MENU_TABLE_CELL_TALL_TEXT_4 = 7,
    MENU_TABLE_CELL_WRAPPED_TEXT = 8,
    MENU_TABLE_CELL_CUSTOM = 9,
};
constexpr uint32_t MenuTable_PackColumn(uint32_t kind, uint32_t format = 0, uint32_t alignment = 0,
                                        uint32_t fixed_width = 0) {
    return (kind & 0xF) | (format & 0xF) << 4 | (alignment & 0xF) << 8 | fixed_width << 12;
}

struct MENU_TABLE_COLUMN {
    uint32_t packed = 0;
    const MENU_TABLE_CALLBACK* display = nullptr;
    const MENU_TABLE_CALLBACK* actions[3] = {};  // primary, secondary, tertiary
    MENU_TABLE_CELL_SIZE_FUNCTION width = nullptr;
    MENU_TABLE_CELL_SIZE_FUNCTION height = nullptr;
    MENU_TABLE_CELL_DRAW_FUNCTION draw = nullptr;
    MENU_TABLE_CELL_COMPARE_FUNCTION compare = nullptr;  // replaces the kind's for every kind
    int32_t frozen = 0;   // does not scroll horizontally; frozen columns come first
    int32_t no_sort = 0;  // sorting by this column is refused
    const MENU_TABLE_CALLBACK* header_text = nullptr;
    const MENU_TABLE_CALLBACK* header_description = nullptr;
    const MENU_TABLE_CALLBACK* column_data = nullptr;
    int (*visible)(MENU_TABLE* table) = nullptr;  // absent or 1: shown
};

constexpr int32_t MENU_TABLE_SORT_LIST_END = -999;

struct MENU_TABLE_COLUMN_SET {
    const MENU_TABLE_CALLBACK* label = nullptr;
    const MENU_TABLE_CALLBACK* value = nullptr;
    const MENU_TABLE_CALLBACK* row_count = nullptr;
    const MENU_TABLE_CALLBACK* row_data = nullptr;
    const MENU_TABLE_CALLBACK* actions[3] = {};
    const int32_t* sort_list = nullptr;  // visible column indexes, ending with -999
    int32_t descending = 0;
    const MENU_TABLE_COLUMN* const* columns = nullptr;  // ends with null
};

// Description flags.
constexpr uint32_t MENU_TABLE_DESC_TITLE_BAND = 1u << 0;
constexpr uint32_t MENU_TABLE_DESC_COLUMN_DESCRIPTIONS = 1u << 1;
constexpr uint32_t MENU_TABLE_DESC_COLUMN_HEADERS = 1u << 2;
constexpr uint32_t MENU_TABLE_DESC_ROW_SELECTION = 1u << 7;
constexpr uint32_t MENU_TABLE_DESC_COLUMN_SELECTION = 1u << 8;
constexpr uint32_t MENU_TABLE_DESC_REFRESH_AFTER_ACTION = 1u << 9;
constexpr uint32_t MENU_TABLE_DESC_NO_SELECTION_RESTORE = 1u << 10;
constexpr uint32_t MENU_TABLE_DESC_FIXED_WIDTHS_FIRST = 1u << 11;
constexpr uint32_t MENU_TABLE_DESC_ROW_BACKGROUND_A = 1u << 12;
constexpr uint32_t MENU_TABLE_DESC_HORIZONTAL_BAR = 1u << 13;
constexpr uint32_t MENU_TABLE_DESC_VERTICAL_BAR = 1u << 14;
constexpr uint32_t MENU_TABLE_DESC_ROW_END_CAPS = 1u << 15;
constexpr uint32_t MENU_TABLE_DESC_KEEP_SORT_COLUMN_SETS = 1u << 16;
constexpr uint32_t MENU_TABLE_DESC_KEEP_SORT_DATA_SETS = 1u << 17;
constexpr uint32_t MenuTable_StyleFlags(uint32_t style) { return (style & 0x3F) << 18; }

struct MENU_TABLE_STYLE;
constexpr int32_t MENU_TABLE_MAX_PAGES = 4;

struct MENU_TABLE_DESCRIPTION {
    const MENU_TABLE_CALLBACK* context_a = nullptr;
    const MENU_TABLE_CALLBACK* reserved_callback = nullptr;
    const MENU_TABLE_CALLBACK* context_b = nullptr;
    const MENU_TABLE_CALLBACK* data_set_label = nullptr;
    const MENU_TABLE_CALLBACK* data_set_count = nullptr;
    const MENU_TABLE_CALLBACK* next_data_set = nullptr;
    const MENU_TABLE_CALLBACK* previous_data_set = nullptr;
    uint32_t flags = 0;
    int32_t initial_data_set = 0;
    string_crc layout_node = 0;
    const MENU_TABLE_CALLBACK* actions[3] = {};
    const MENU_TABLE_CALLBACK* style = nullptr;  // answers a MENU_TABLE_STYLE* or null
    const MENU_TABLE_CALLBACK* before_rebuild = nullptr;
    const MENU_TABLE_CALLBACK* after_change = nullptr;
    const MENU_TABLE_CALLBACK* heap = nullptr;  // answers a KZHEAPINTERFACE*; the global heap when absent
    const MENU_TABLE_CALLBACK* reserved_slot = nullptr;
    const MENU_TABLE_COLUMN_SET* const* pages[MENU_TABLE_MAX_PAGES] = {};  // each null-terminated
};

// Cell flags.
constexpr uint32_t MENU_TABLE_CELL_BACKGROUND_SET = 0x1;
constexpr uint32_t MENU_TABLE_CELL_NEVER_SELECTED = 0x2;

struct MENU_TABLE_CELL {
    const MENU_TABLE_COLUMN* column;
    float width;
    float height;
    union {
        float number;
        int32_t integer;
    } value;
    string_crc font;
    uint32_t text_colour;
    uint32_t selected_text_colour;
    MENU_TABLE_CELL_SIZE_FUNCTION width_function;
    MENU_TABLE_CELL_SIZE_FUNCTION height_function;
    MENU_TABLE_CELL_DRAW_FUNCTION draw_function;
    MENU_TABLE_CELL_COMPARE_FUNCTION compare_function;
    uint64_t user_data;
    uint32_t background;
    uint32_t flags;
    float transform[16];
};

// Table flags.
constexpr uint32_t MENU_TABLE_ROWS_LOCKED = 0x2;
constexpr uint32_t MENU_TABLE_COLUMNS_LOCKED = 0x4;
constexpr uint32_t MENU_TABLE_FOCUSED = 0x8;
constexpr uint32_t MENU_TABLE_SHOWN = 0x10;
constexpr uint32_t MENU_TABLE_TITLE_BAND = 0x20;
constexpr uint32_t MENU_TABLE_COLUMN_DESCRIPTIONS = 0x40;
constexpr uint32_t MENU_TABLE_COLUMN_HEADERS = 0x80;
constexpr uint32_t MENU_TABLE_ROW_SELECTION = 0x400;
constexpr uint32_t MENU_TABLE_COLUMN_SELECTION = 0x800;
constexpr uint32_t MENU_TABLE_CELL_SELECTION = 0x1000;
constexpr uint32_t MENU_TABLE_ROW_END_CAPS = 0x2000;
constexpr uint32_t MENU_TABLE_SORTED = 0x4000;
constexpr uint32_t MENU_TABLE_PREV_COLUMN_SET_LOCKED = 0x8000;
constexpr uint32_t MENU_TABLE_NEXT_COLUMN_SET_LOCKED = 0x10000;
constexpr uint32_t MENU_TABLE_OWNER_FLAG_A = 0x20000;
constexpr uint32_t MENU_TABLE_OWNER_FLAG_B = 0x40000;
constexpr uint32_t MENU_TABLE_UNIFORM_WIDTHS = 0x80000;

constexpr int32_t MENU_TABLE_CONTROLLERS = 10;

struct MENU_TABLE {
    int32_t frozen_count = 0;
    MENUKIT_MENU_STACK* stack = nullptr;
    // Geometry (menu units) and what fits.
    float body_left = 0, body_top = 0, body_right = 0, body_bottom = 0, header_top = 0, header_bottom = 0;
    int32_t fitting_rows = 0, fitting_columns = 0;
    int32_t vertical_overflow = 0, horizontal_overflow = 0;
    float scroll_start_x = 0;
    MENU_TABLE_CELL* cells = nullptr;     // rows x all columns, row-major (build order)
    MENU_TABLE_CELL** rows = nullptr;     // each row's first cell; sorting permutes this
    uint64_t* row_data = nullptr;         // permuted with the rows
    uint64_t* column_data = nullptr;
    int32_t page = 0;
    const MENU_TABLE_DESCRIPTION* description = nullptr;
    const MENU_TABLE_COLUMN_SET* const* column_set = nullptr;  // into the page's list
    uint64_t context_a = 0, column_set_value = 0, context_b = 0;
    uint32_t flags = 0;
    // Placement.
    float left = 0, top = 0, right = 0, height = 0, initial_left = 0, top_offset = 0, initial_right = 0,
          screen_bottom = 0;
    int32_t visible_columns = 0, total_columns = 0, row_count = 0, column_set_position = 0, data_set = 0,
            data_set_count = 0;
    int32_t current_row = 0, current_column = 0;
    int32_t selected_row = 0, selected_column = 0;
    int32_t first_scrolled_column = 0, first_visible_row = 0;
    int32_t sort_column = -1;
    int32_t descending = 0;
    uint32_t controller_mask = 0;
    int32_t style_index = 0;
    const MENU_TABLE_STYLE* style = nullptr;
    uint32_t pointer_state = 0;  // bit 0 fit whole rows, bit 1 pointer active, bit 3 hover recorded
    string_crc cell_font = 0;
    int32_t built = 0;
    int32_t hover_row = -1, hover_column = -1;
    float pointer_fraction = 0;
    int32_t pointer_action = 0;  // 1 vertical bar, 2 horizontal bar
    int32_t header_clicked = 0;
    int32_t fades = 0;
    int32_t drawable = 0;
    // Selection animation.
    int32_t previous_row_offset = -1, current_row_offset = -1;
    float row_offset_time = 0;
    int32_t previous_selected_column = -1, current_selected_column = -1;
    float column_time = 0;
    float rising_value = 0, decaying_value = 1.0f;
    int32_t use_layout_view = 0;
};

constexpr uint32_t MENU_TABLE_POINTER_FIT_WHOLE_ROWS = 0x1;
constexpr uint32_t MENU_TABLE_POINTER_ACTIVE = 0x2;
constexpr uint32_t MENU_TABLE_POINTER_HOVER = 0x8;

// A row of a menu description's table list; a null description ends it.
struct MENU_TABLE_PLACEMENT {
    const MENU_TABLE_DESCRIPTION* description;
    float left, right, top, bottom;
};
constexpr int32_t MENU_TABLES_PER_ENTRY = 4;

struct MENU_TABLE_STYLE {
    void (*layout)(MENU_TABLE* table) = nullptr;          // after every build and page change
    void (*selection_timer)(MENU_TABLE* table, float dt) = nullptr;
    float title_height = 0, header_height = 0;
    float header_padding_left = 0, header_padding_right = 0;
    string_crc header_font = 0;
    uint32_t header_colour = 0;
    float outer_margins[4] = {};  // left, top, right, bottom
    float inner_margins[4] = {};
    float limits[4] = {};         // how close the body may come to each edge
    int32_t scroll_bar_on_right = 0;
    int32_t reserve_scroll_bar = 0;
    float vertical_bar_width = 0, horizontal_bar_height = 0;
    float row_unit = 0;
    string_crc cell_font = 0;
    uint32_t text_colour = 0, selected_text_colour = 0;
    float column_gap = 0, row_gap = 0;
    float cell_padding_left = 0, cell_padding_right = 0;
    float text_offset = 0;
    uint32_t even_row_colour = 0, odd_row_colour = 0;
};
// Built-in style 0-4 (null above 4).
const MENU_TABLE_STYLE* MenuTable_GetStyle(int32_t index);

// Sound name hashes the tables play.
constexpr string_crc MENU_TABLE_MOVE_SOUND = 0xcb9f3ed4u;
constexpr string_crc MENU_TABLE_FORWARD_SOUND = 0x140165d2u;
constexpr string_crc MENU_TABLE_BACK_SOUND = 0x8d0324f9u;

// Callback evaluation with the table's current row and column.
uint64_t MenuTable_EvaluateAddress(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback);
float MenuTable_EvaluateFloat(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback);
// Whether the callback existed and ran.
bool MenuTable_EvaluateAction(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback);
void MenuTable_PrintCallback(MENU_TABLE* table, const MENU_TABLE_CALLBACK* callback, KZTEXT* text);

// Building and lifetime (through the top entry of the stack).
void MenuTables_Build(MENUKIT_MENU_STACK* stack);
void MenuTables_Release(MENUKIT_MENU_STACK* stack);
int32_t MenuTables_GetCount(MENUKIT_MENU_STACK* stack);
MENU_TABLE* MenuTables_Get(MENUKIT_MENU_STACK* stack, int32_t index);
void MenuTable_Reset(MENU_TABLE* table);
void MenuTable_Init(MENU_TABLE* table, const MENU_TABLE_DESCRIPTION* description, MENUKIT_MENU_STACK* stack,
                    float left, float right, float top, float bottom);
// Places the table on the list node of that name in the layout (or its
// sub-layouts); false when there is none.
bool MenuTable_PlaceFromLayout(const MENU_LAYOUT* layout, MENU_TABLE* table, string_crc name);
void MenuTable_Reload(MENU_TABLE* table);
void MenuTable_Rebuild(MENU_TABLE* table);
void MenuTable_Free(MENU_TABLE* table);
void MenuTable_Refresh(MENU_TABLE* table);
void MenuTable_RefreshKeepSort(MENU_TABLE* table);
void MenuTables_RefreshTopAndBelow(MENUKIT_MENU_STACK* stack, bool also_below);
void MenuTable_CountColumns(MENU_TABLE* table);

// Selection and scrolling.
void MenuTable_SetSelectedRow(MENU_TABLE* table, int32_t row);
void MenuTable_SetSelectedColumn(MENU_TABLE* table, int32_t column);
void MenuTable_ClampScroll(MENU_TABLE* table);

// Pages, column sets, data sets.
void MenuTable_SetPage(MENU_TABLE* table, int32_t page);
void MenuTable_SetColumnSet(MENU_TABLE* table, int32_t index);
int MenuTable_NextColumnSet(MENU_TABLE* table);
int MenuTable_PrevColumnSet(MENU_TABLE* table);
int MenuTable_NextDataSet(MENU_TABLE* table);
int MenuTable_PrevDataSet(MENU_TABLE* table);
void MenuTable_SetDataSet(MENU_TABLE* table, int32_t index);

// Queries.
MENU_TABLE_CELL* MenuTable_GetCell(MENU_TABLE* table, int32_t row, int32_t visible_column);
int32_t MenuTable_GetColumnIndex(MENU_TABLE* table, int32_t visible_column);
uint64_t MenuTable_GetColumnData(MENU_TABLE* table, int32_t visible_column);
uint64_t MenuTable_GetSelectedColumnData(MENU_TABLE* table);
int32_t MenuTable_GetColumnSetCount(const MENU_TABLE* table);
int32_t MenuTable_GetColumnSetIndex(const MENU_TABLE* table);
int32_t MenuTable_GetDataSetIndex(const MENU_TABLE* table);
bool MenuTable_IsRowChecked(MENU_TABLE* table, int32_t row);

// Changes from the owner.
void MenuTable_SortBy(MENU_TABLE* table, int32_t visible_column, int32_t descending, int32_t column_index);
void MenuTable_HeapSort(MENU_TABLE* table, int32_t visible_column, int32_t descending);
void MenuTable_SortBySelectedColumn(MENU_TABLE* table);
void MenuTable_SortBySelectedColumnWithSound(MENU_TABLE* table);
void MenuTable_SetRowTextColour(MENU_TABLE* table, int32_t row, uint32_t colour);
void MenuTable_SetRowSelectedTextColour(MENU_TABLE* table, int32_t row, uint32_t colour);
void MenuTable_SetColumnTextColour(MENU_TABLE* table, int32_t visible_column, uint32_t colour);
void MenuTable_ToggleRowCheck(MENU_TABLE* table, int32_t row);
void MenuTable_SetFocused(MENU_TABLE* table, bool on);
void MenuTable_SetRowSelection(MENU_TABLE* table, bool on);
void MenuTable_SetColumnSelection(MENU_TABLE* table, bool on);
void MenuTable_SetShown(MENU_TABLE* table, bool on);
void MenuTable_SetOwnerFlagA(MENU_TABLE* table, bool on);
void MenuTable_SetOwnerFlagB(MENU_TABLE* table, bool on);
void MenuTable_SetNextColumnSetLocked(MENU_TABLE* table, bool on);
void MenuTable_SetPrevColumnSetLocked(MENU_TABLE* table, bool on);
void MenuTable_AllowController(MENU_TABLE* table, int32_t controller);
void MenuTable_ClearControllers(MENU_TABLE* table);
void MenuTables_Focus(MENUKIT_MENU_STACK* stack, int32_t table_index);
void MenuTables_SetRowBackground(MENUKIT_MENU_STACK* stack, int32_t table_index, int32_t row, uint32_t colour);
void MenuTables_SetRowTextColour(MENUKIT_MENU_STACK* stack, int32_t table_index, int32_t row, uint32_t colour);

// Labels and small accessors.
void MenuTable_PrintColumnSetLabel(MENU_TABLE* table, KZTEXT* text);
void MenuTable_PrintDataSetLabel(MENU_TABLE* table, KZTEXT* text);
MENU_TABLE* MenuTable_ColumnSetLabelPrinter(KZTEXT* text, MENU_TABLE* table);
MENU_TABLE* MenuTable_DataSetLabelPrinter(KZTEXT* text, MENU_TABLE* table);
void MenuTable_SetCellUserData(MENU_TABLE_CELL* cell, uint64_t value);

// Bookmarks: where the top entry's first table stood, to come back to.
struct MENU_TABLE_BOOKMARK {
    MENUKIT_MENU_STACK* stack = nullptr;
    const void* menu = nullptr;
    int32_t page = 0;
    const MENU_TABLE_COLUMN_SET* column_set = nullptr;
    int32_t data_set = 0;
    int32_t selected_row = 0, selected_column = 0;
    int32_t first_scrolled_column = 0, first_visible_row = 0;
    int32_t sort_column = -1, sort_column_index = 0, descending = 0, sorted = 0;
    int32_t stack_word = 0;
};
void MenuTable_SaveBookmark(MENU_TABLE_BOOKMARK* bookmark, MENUKIT_MENU_STACK* stack);
void MenuTable_RestoreBookmark(const MENU_TABLE_BOOKMARK* bookmark);

// The standard callback of menus with tables, and its table part alone
// (non-zero when the event is one the tables handle).
int MenuTables_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);
int MenuTables_HandleEvent(MENUKIT_MENU_STACK* stack, int32_t event);
void MenuTables_Update(MENUKIT_MENU_STACK* stack);
bool MenuTable_PrimaryAction(MENU_TABLE* table);
bool MenuTable_SecondaryAction(MENU_TABLE* table);
bool MenuTable_TertiaryAction(MENU_TABLE* table);
bool MenuTable_Up(MENU_TABLE* table);
bool MenuTable_ScrollDown(MENU_TABLE* table);
bool MenuTable_Left(MENU_TABLE* table);
bool MenuTable_Right(MENU_TABLE* table);
bool MenuTable_ScrollByWheel(MENU_TABLE* table, float amount);
int MenuTable_HandleMouse(MENU_TABLE* table);
bool MenuTable_UpdateMouse(MENU_TABLE* table);

// What the focused table publishes to its entry (the tab indicators).
struct MENU_TABLE_TABS {
    int32_t column_sets = 0;
    int32_t data_sets = 0;
    MENU_TABLE* (*column_set_printer)(KZTEXT*, MENU_TABLE*) = nullptr;
    MENU_TABLE* (*data_set_printer)(KZTEXT*, MENU_TABLE*) = nullptr;
    MENU_TABLE* table = nullptr;
};

// Layout and drawing (menutabledraw.cpp).
void MenuTable_Layout(MENU_TABLE* table);
void MenuTable_MeasureCells(MENU_TABLE* table);
float MenuTable_GetRowHeight(MENU_TABLE* table, int32_t row);
void MenuTable_SetRowHeight(MENU_TABLE* table, int32_t row, float height);
float MenuTable_GetColumnWidth(MENU_TABLE* table, int32_t visible_column);
float MenuTable_GetHeaderWidth(MENU_TABLE* table, int32_t visible_column);
void MenuTable_FitRows(MENU_TABLE* table);
void MenuTable_FitColumns(MENU_TABLE* table);
void MenuTable_Draw(MENU_TABLE* table);
void MenuTable_ResetDrawState(MENU_TABLE* table);
void MenuTable_ResetDrawStateAll(MENU_TABLE* table);
float MenuTable_GetHighlightSceneTime(int32_t state);
// The point of the plane z = depth that projects to the screen point:
// squares from -3000..3000 are quartered towards it until none holds it or
// one is at most 0.5 wide; result is that square's centre (x, y, depth, 1).
using MENU_TABLE_PROJECT = void (*)(const void* view, const float point[3], float screen[2]);
void MenuTable_ScreenToPlane(MENU_TABLE_PROJECT project, const void* view, float x, float y, float depth,
                             float result[4]);
// Sets up a cell's functions and colours by its column's kind.
void MenuTable_SetUpCell(MENU_TABLE* table, MENU_TABLE_CELL* cell, const MENU_TABLE_COLUMN* column);
// Prints a number cell's value with the column's number format.
void MenuTable_PrintNumber(KZTEXT* text, uint32_t format, float value);
// The shared text object cells print with (the global UI text unless set).
void MenuTable_SetTextObject(KZTEXT* text);
KZTEXT* MenuTable_GetTextObject();
// The description timer: seconds since the selected column last changed.
float MenuTable_GetSelectionTimer();
// The per-frame selection timer of styles 0, 3 and 4: it runs while the
// focused table's selected column stays, and restarts when it changes.
void MenuTable_AdvanceSelectionTimer(MENU_TABLE* table, float dt);
void MenuTable_RestartSelectionTimer();
