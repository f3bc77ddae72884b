// Spreadsheets: tables of players, teams, statistics and schedules. A UI
// element of type "Spreadsheet" with "Spreadsheet_Page" children holding
// "Spreadsheet_Column" children gets a sheet from a fixed pool when the UI
// binds it; the sheet keeps the pages, columns, selection, sort order and
// scroll offsets, and asks a spreadsheet interface (found by the sheet's
// "DisplayStyle") for the rows, the sizes and every drawing pass.
#pragma once

#include <cstdint>

#include "common/kzui/kzuidraw.h"
#include "common/kzui/kzuielement.h"

class KZUI;
class PAGEDATAHANDLER_INTERFACE;
struct KZUISPREADSHEET;
struct KZUISPREADSHEET_PAGE;
struct KZUISPREADSHEET_COLUMN;

constexpr string_crc KZUI_TYPE_SPREADSHEET_PAGE = KZStringCrcConst("Spreadsheet_Page");
constexpr string_crc KZUI_TYPE_SPREADSHEET_COLUMN = KZStringCrcConst("Spreadsheet_Column");

// Page flags.
constexpr uint32_t SPREADSHEET_PAGE_COLUMN_HEADERS = 0x01;
constexpr uint32_t SPREADSHEET_PAGE_CURSOR_UNDER_TEXT = 0x02;
constexpr uint32_t SPREADSHEET_PAGE_ROW_CURSOR = 0x04;
constexpr uint32_t SPREADSHEET_PAGE_COLUMN_CURSOR = 0x08;
constexpr uint32_t SPREADSHEET_PAGE_CELL_CURSOR = 0x10;
constexpr uint32_t SPREADSHEET_PAGE_VISIBLE = 0x20;
constexpr uint32_t SPREADSHEET_PAGE_SORTABLE = 0x40;
constexpr uint32_t SPREADSHEET_PAGE_SORT_ORDER = 0x80;
constexpr uint32_t SPREADSHEET_PAGE_MULTI_LINE = 0x100;
// Column flags.
constexpr uint32_t SPREADSHEET_COLUMN_VISIBLE = 0x01;
constexpr uint32_t SPREADSHEET_COLUMN_SORTABLE = 0x02;
constexpr uint32_t SPREADSHEET_COLUMN_ASCENDING = 0x04;

// The pool's fixed sizes and the drawing's column plan.
constexpr int32_t KZUISPREADSHEET_POOL_SHEETS = 16;
constexpr int32_t KZUISPREADSHEET_POOL_PAGES = 64;
constexpr int32_t KZUISPREADSHEET_POOL_COLUMNS = 512;
constexpr int32_t KZUISPREADSHEET_POOL_NODES = 1024;
constexpr int32_t KZUISPREADSHEET_ARRAY_AREA = 16 * 1024;
constexpr int32_t KZUISPREADSHEET_PLAN_COLUMNS = 24;
// The element callbacks the UI sends after a sheet is created and before it
// is released.
constexpr string_crc KZUISPREADSHEET_CALLBACK_CREATED = KZStringCrcConst("SpreadsheetInit");
constexpr string_crc KZUISPREADSHEET_CALLBACK_DESTROYED = KZStringCrcConst("SpreadsheetDeinit");

struct KZUISPREADSHEET_RECT {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// What a sheet asks of its style: rows, sizes, sorting and drawing.
class KZUISPREADSHEET_INTERFACE : public KZBASECLASS {
    KZ_CLASS("KZUISPREADSHEET_INTERFACE", KZBASECLASS)

    virtual void Attach(KZUISPREADSHEET* owner) { sheet = owner; }
    virtual void Detach(KZUISPREADSHEET*) {}
    virtual void GetTransform(KZUI_MATRIX* out) { *out = KZUI_MATRIX::Identity(); }
    virtual float GetHeaderBandHeight() { return 0.0f; }
    virtual float GetColumnHeaderHeight() { return 0.0f; }
    virtual float GetRowUnit() { return 1.0f; }
    virtual float GetRowSpacing() { return 0.0f; }
    virtual float GetColumnSpacing() { return 0.0f; }
    virtual float GetHorizontalBarHeight() { return 0.0f; }
    virtual float GetVerticalBarWidth() { return 0.0f; }
    virtual int DrawPartialRow(const KZUISPREADSHEET_RECT&, const KZUISPREADSHEET_RECT&) { return 1; }
    virtual int DrawPartialColumn(const KZUISPREADSHEET_RECT&, const KZUISPREADSHEET_RECT&) { return 1; }
    virtual int KeepRowScroll(float, float) { return 0; }
    virtual int KeepColumnScroll() { return 0; }
    virtual int32_t GetRowCount() { return 0; }
    virtual int32_t GetSortableRowCount() { return GetRowCount(); }
    virtual int IsRowUnselectable(int32_t) { return 0; }
    virtual int IsRowVisible(int32_t) { return 1; }
    virtual int32_t GetRowHeight(int32_t) { return 1; }
    virtual float GetRowGap(int32_t) { return 0.0f; }
    virtual float GetColumnGap(int32_t) { return 0.0f; }
    virtual int32_t* AllocateSortMap(int32_t count);
    virtual void FreeSortMap(int32_t* map);
    virtual void Sort(int32_t, int32_t, int32_t*, int32_t) {}
    virtual void SelectionChanged(int32_t, int32_t) {}
    virtual void PreparePage(int32_t) {}
    virtual void SetContentRect(const KZUISPREADSHEET_RECT&) {}
    virtual void SetSelection(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual void SetCursorRect(const KZUISPREADSHEET_RECT&, int32_t) {}
    virtual void Update(float) {}
    // Eases the draw offsets toward the scroll offsets (jump: set at once).
    virtual void SetScroll(float horizontal, float vertical, float* draw_horizontal, float* draw_vertical, float,
                           int32_t) {
        *draw_horizontal = horizontal;
        *draw_vertical = vertical;
    }
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void DrawOuter(const KZUISPREADSHEET_RECT&) {}
    virtual void DrawOuterFrame(const KZUISPREADSHEET_RECT&) {}
    virtual void DrawHeaderBand(const KZUISPREADSHEET_RECT&) {}
    virtual void DrawColumnHeaderBand(const KZUISPREADSHEET_RECT&) {}
    virtual void DrawColumnHeader(int32_t, int32_t, const KZUISPREADSHEET_RECT&, const KZUISPREADSHEET_RECT&) {}
    virtual void DrawColumnHeaderText(int32_t, int32_t, const KZUISPREADSHEET_RECT&, const KZUISPREADSHEET_RECT&) {}
    virtual void DrawCellBackground(int32_t, int32_t, int32_t, int32_t, const KZUISPREADSHEET_RECT&,
                                    const KZUISPREADSHEET_RECT&) {}
    virtual void DrawRow(int32_t) {}
    virtual void DrawCellText(int32_t, int32_t, int32_t, const KZUISPREADSHEET_COLUMN*, const KZUISPREADSHEET_RECT&,
                              const KZUISPREADSHEET_RECT&) {}
    virtual void DrawCursor(int32_t, int32_t, int32_t, int32_t, float, float) {}
    virtual void DrawVerticalBar(float, float, float, const KZUISPREADSHEET_RECT&) {}
    virtual void DrawHorizontalBar(float, float, float, const KZUISPREADSHEET_RECT&) {}
    // 0 end zone, 1 between thumb and end, 2 on the thumb, 3 between start
    // and thumb, 4 start zone.
    virtual int HitTestVerticalBar(float coordinate, float content, float offset, float view,
                                   const KZUISPREADSHEET_RECT& bar);
    virtual int HitTestHorizontalBar(float coordinate, float content, float offset, float view,
                                     const KZUISPREADSHEET_RECT& bar);
    virtual string_crc* GetStyleName(string_crc* out) const = 0;

    KZUISPREADSHEET* sheet = nullptr;
};

struct KZUISPREADSHEET_COLUMN {
    uint32_t flags = SPREADSHEET_COLUMN_VISIBLE | SPREADSHEET_COLUMN_SORTABLE | SPREADSHEET_COLUMN_ASCENDING;
    string_crc long_title = 0, short_title = 0, display_string = 0, data_type = 0, page_data_type = 0, font = 0;
    uint32_t font_colour = 0, highlight_colour = 0;
    float font_scale = 0.0f, cell_padding = 0.0f, font_size = 0.0f, width = 100.0f;
    int32_t width_managed = 0;
    int32_t justification = 2;
    string_crc sort_function = 0;
    float effective_width = 0.0f;
};

struct KZUISPREADSHEET_PAGE {
    uint32_t flags = 0x2f;
    int32_t vertical_bar_mode = 1, horizontal_bar_mode = 1;
    string_crc title = 0;
    int32_t fixed_rows = 0, fixed_columns = 0;
    int32_t column_count = 0;
    KZUISPREADSHEET_COLUMN** columns = nullptr;
    string_crc data_type = 0, data_source = 0;
    int32_t selected_row = 0, selected_column = 0;
    int32_t sort_column = 0;
    int32_t hovered_row = -1, hovered_column = -1;
    float horizontal_offset = 0.0f, vertical_offset = 0.0f;
    PAGEDATAHANDLER_INTERFACE* handler = nullptr;
    int32_t visible_rows = 0, visible_columns = 0;
    int32_t selected_visible_row = 0, selected_visible_column = 0;
    int32_t* sort_map = nullptr;
    int32_t sort_map_size = 0;
    int32_t last_sort_order = 1, last_sort_column = INT32_MAX;
    float row_height = 0.0f, font_size = 0.0f, font_scale = 0.0f;
    int32_t row_lines = 0, extra = 0;
    // The selected row's copy the data pages keep, and the rows always shown
    // first and never sorted.
    int32_t selected_row_copy = 0;
    int32_t header_rows = 0;

    // The sort map's entry for the row on a sorted page, else the row.
    int32_t MapRow(int32_t row) const;
};

struct KZUISPREADSHEET_SHEETDATA {
    float x = 0.0f, y = 0.0f, z = 0.0f, width = 0.0f, height = 0.0f;
    int32_t sheet_key_mode = 0;
    int32_t pointer_input = 1;
    string_crc title = 0;
    int32_t horizontal_align = 0, vertical_align = 0;
    int32_t page_count = 0;
    KZUISPREADSHEET_PAGE** pages = nullptr;
    KZUISPREADSHEET_INTERFACE* interface = nullptr;
};

struct KZUISPREADSHEET {
    KZUISPREADSHEET_SHEETDATA data;
    string_crc title_copy = 0;
    float corners[8] = {};
    int32_t current_page = 0;
    int32_t laid_out_page = INT32_MAX;
    int32_t setup_word = INT32_MAX;
    int32_t needs_layout = 0;
    int32_t active = 1;
    int32_t pointer_enabled = 0;
    int32_t pointer_changed = 0;
    int32_t select_press = 0, alternate_press = 0;
    int32_t edge_flags[2] = {};
    int32_t row_clicked = 0, alternate_over_row = 0;
    int32_t drag_state = 0;
    float pointer_x = 0.0f, pointer_y = 0.0f;
    uint32_t controller_mask = INT32_MAX;
    KZUISPREADSHEET_RECT outer, content, cell, scroll, header_band, column_header_band, horizontal_bar, vertical_bar;
    KZUISPREADSHEET_RECT cursor;
    float draw_horizontal = 0.0f, draw_vertical = 0.0f;
    int32_t show_horizontal_bar = 0, show_vertical_bar = 0;
    float content_height = 0.0f, content_width = 0.0f, fixed_rows_height = 0.0f, fixed_columns_width = 0.0f;
    // What the data pages keep beside the sheet: its two pending
    // notifications and the value cleared whenever the active flag changes.
    int32_t selection_notice = 0, page_notice = 0;
    uint64_t activation_value = 0;
    KZUIELEMENT* element = nullptr;

    void Setup(const KZUISPREADSHEET_SHEETDATA& sheet_data);
    float SetGeometry();
    void Update(float frame_time);
    void Layout(int32_t reset_cursor);
    void ScrollToCursor();
    void HandlePointer();
    void DragScrollBars();
    void Draw();
    int HandleEvent(KZUIELEMENT* element, KZUI* ui, string_crc event);
    int SetCurrentPageIndex(int32_t index);
    int NextPage();
    int PrevPage();
    KZUISPREADSHEET_PAGE* GetCurrentPage() const;
    KZUISPREADSHEET_PAGE* GetPage(int32_t index) const;
    int32_t GetSelectedColumn() const;
    int32_t GetSelectedDataRow() const;
    void* GetSelectedRowData() const;
    void MoveRow(int32_t direction, int32_t adjust_scroll);
    void MoveDown(int32_t adjust_scroll);
    void MoveUp(int32_t adjust_scroll);
    void MoveColumn(int32_t direction);
    void SelectRowAtOffset(float offset);
    void Sort();
    // The sort column toggle of "SPREADSHEET_SORT" (checked) and of a click
    // on the headers (unchecked).
    void ToggleSort(bool check_sortable);
    void SetActive(int32_t on);
};

int32_t Spreadsheet_GetPageSelectedIndex(const KZUISPREADSHEET* sheet);

// The fixed pool every sheet, page, column and interface comes from. A
// request from an empty free list is refused (null), never taken.
class KZUISPREADSHEET_POOL {
public:
    void Init();
    bool AddSheet(KZUISPREADSHEET* record);
    bool AddPage(KZUISPREADSHEET_PAGE* record);
    bool AddColumn(KZUISPREADSHEET_COLUMN* record);
    bool AddInterface(KZUISPREADSHEET_INTERFACE* interface);
    KZUISPREADSHEET* TakeSheet();
    KZUISPREADSHEET_PAGE* TakePage();
    KZUISPREADSHEET_COLUMN* TakeColumn();
    // The first free interface of that style, now in use; null when none.
    KZUISPREADSHEET_INTERFACE* TakeInterface(string_crc style);
    void GiveSheet(KZUISPREADSHEET* record);
    void GivePage(KZUISPREADSHEET_PAGE* record);
    void GiveColumn(KZUISPREADSHEET_COLUMN* record);
    void GiveInterface(KZUISPREADSHEET_INTERFACE* interface);
    // Pointer arrays from the 16 KB area (8 bytes an entry, 16 at least); null
    // when the area is used up.
    void** TakeArray(int32_t entries);
    void GiveArray(void** array);
    int32_t FreeCount(int32_t kind) const;

    enum KIND { SHEETS, PAGES, COLUMNS, INTERFACES, KIND_COUNT };

private:
    struct LIST {
        void* records[KZUISPREADSHEET_POOL_COLUMNS] = {};
        int32_t free_count = 0;
        int32_t used_count = 0;
        void* used[KZUISPREADSHEET_POOL_COLUMNS] = {};
    };
    bool Add(KIND kind, void* record);
    void* Take(KIND kind);
    void Give(KIND kind, void* record);
    LIST lists_[KIND_COUNT];
    alignas(16) unsigned char area_[KZUISPREADSHEET_ARRAY_AREA] = {};
    struct BLOCK {
        int32_t offset;
        int32_t bytes;
    };
    BLOCK blocks_[KZUISPREADSHEET_POOL_NODES] = {};
    int32_t block_count_ = 0;
};

// The pool the UI creates sheets from (installed by the data pages' start-up).
void KZUI_SetSpreadsheetPool(KZUISPREADSHEET_POOL* pool);
KZUISPREADSHEET_POOL* KZUI_GetSpreadsheetPool();
void KZUI_EnablePointer(int32_t on);

// Creates the element's sheet (none when the pool cannot serve it or no
// interface has its style); releases it again.
KZUISPREADSHEET* KZUISPREADSHEET_Create(KZUIELEMENT* element, KZUI* ui);
void KZUISPREADSHEET_Release(KZUIELEMENT* element);
KZUISPREADSHEET* KZUISPREADSHEET_Of(const KZUIELEMENT* element);
// The UI's per-frame step of a spreadsheet element.
void KZUISPREADSHEET_UpdateElement(KZUIELEMENT* element, KZUI* ui, float frame_time);
// Creates (and releases) the sheets of every spreadsheet element of a tree.
void KZUISPREADSHEET_CreateTree(KZUIELEMENT* element, KZUI* ui);
void KZUISPREADSHEET_ReleaseTree(KZUIELEMENT* element, KZUI* ui);
// Whether the data pages let the sheet take pointer input now.
using KZUISPREADSHEET_POINTER_GATE = int (*)(KZUISPREADSHEET* sheet);
void KZUI_SetSpreadsheetPointerGate(KZUISPREADSHEET_POINTER_GATE gate);

// Sorts map entries with a comparator of row indexes (1: i's key greater):
// descending keys with the order bit clear, ascending with it set. Not stable.
using SPREADSHEET_COMPARATOR = int32_t (*)(const void* keys, int32_t i, int32_t j);
void Spreadsheet_HeapSort(int32_t* map, int32_t count, SPREADSHEET_COMPARATOR compare, const void* keys,
                          int32_t direction);
