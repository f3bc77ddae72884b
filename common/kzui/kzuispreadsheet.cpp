#include "common/kzui/kzuispreadsheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/kzui/kzui.h"
#include "common/kzui/pagedatahandler.h"
#include "common/kzui/uipages.h"
#include "common/menus/menustack.h"
#include "common/main/main_frame.h"

namespace {

KZUISPREADSHEET_POOL* g_sheet_pool = nullptr;
int32_t g_sheet_pointer_enabled = 0;
KZUISPREADSHEET_POINTER_GATE g_sheet_pointer_gate = nullptr;

constexpr string_crc kSheetInitValues = KZStringCrcConst("InitValues");
constexpr string_crc kSheetKeyMode = 0xf265cf17u;
constexpr string_crc kSheetSpreadsheetRebuild = KZStringCrcConst("SpreadsheetRebuild");
constexpr string_crc kSheetNextCallback = 0x8a53a69fu;
constexpr string_crc kSheetPrevCallback = 0xac0b7198u;

int32_t RoundWidth(float width) { return static_cast<int32_t>(std::lround(width)); }

// --- the readers of the elements' "InitValues" commands ---------------------

// Reads (key, value) pairs of opcode-1 commands; always goes on.
class SHEET_COMMAND_READER : public KZUI_EVENTCOMMAND_ITERATOR_CALLBACK {
    KZ_CLASS("SHEET_COMMAND_READER", KZUI_EVENTCOMMAND_ITERATOR_CALLBACK)
    int32_t HandleCommand(int opcode, int argument_count, KZUIVALUE* values) override {
        if (opcode == 1 && argument_count >= 2) Read(values[0].GetStringCrc(), values[1]);
        return 1;
    }
    virtual void Read(string_crc key, const KZUIVALUE& value) = 0;
};

void SetFlag(uint32_t* flags, uint32_t bit, const KZUIVALUE& value) {
    if (value.GetInt()) *flags |= bit;
    else *flags &= ~bit;
}

int32_t BarMode(const KZUIVALUE& value) {
    const string_crc name = value.GetStringCrc();
    if (name == KZStringCrcConst("Never")) return 0;
    if (name == KZStringCrcConst("Always")) return 2;
    return 1;
}

class KZUIELEMENT_SHEETDATA_ITERATOR final : public SHEET_COMMAND_READER {
    KZ_CLASS("KZUIELEMENT_SHEETDATA_ITERATOR", SHEET_COMMAND_READER)
    void Read(string_crc key, const KZUIVALUE& value) override {
        if (key == KZStringCrcConst("Position.x") || key == KZStringCrcConst("Offset.x")) data->x += value.GetFloat();
        else if (key == KZStringCrcConst("Position.y") || key == KZStringCrcConst("Offset.y")) data->y += value.GetFloat();
        else if (key == KZStringCrcConst("Position.z") || key == KZStringCrcConst("Offset.z")) data->z += value.GetFloat();
        else if (key == KZStringCrcConst("Width")) data->width = value.GetFloat();
        else if (key == KZStringCrcConst("Height")) data->height = value.GetFloat();
        else if (key == kSheetKeyMode) data->sheet_key_mode = value.GetInt() ? 1 : 0;
        else if (key == KZStringCrcConst("SpreadsheetTitle")) data->title = value.GetStringCrc();
        else if (key == KZStringCrcConst("HorizontalAlign")) data->horizontal_align = value.GetInt();
        else if (key == KZStringCrcConst("VerticalAlign")) data->vertical_align = value.GetInt();
        else if (key == KZStringCrcConst("DisplayStyle")) display_style = value.GetStringCrc();
    }

public:
    KZUISPREADSHEET_SHEETDATA* data = nullptr;
    string_crc display_style = 0;
};

class KZUIELEMENT_PAGEDATA_ITERATOR final : public SHEET_COMMAND_READER {
    KZ_CLASS("KZUIELEMENT_PAGEDATA_ITERATOR", SHEET_COMMAND_READER)
    void Read(string_crc key, const KZUIVALUE& value) override {
        struct FLAG_KEY {
            string_crc key;
            uint32_t bit;
        };
        static constexpr FLAG_KEY kFlagKeys[] = {
            {KZStringCrcConst("ShowColumnHeaders"), SPREADSHEET_PAGE_COLUMN_HEADERS},
            {KZStringCrcConst("ShowRowCursor"), SPREADSHEET_PAGE_ROW_CURSOR},
            {KZStringCrcConst("ShowColumnCursor"), SPREADSHEET_PAGE_COLUMN_CURSOR},
            {KZStringCrcConst("ShowCellCursor"), SPREADSHEET_PAGE_CELL_CURSOR},
            {KZStringCrcConst("Visible"), SPREADSHEET_PAGE_VISIBLE},
            {0xd6013edfu, SPREADSHEET_PAGE_SORTABLE},
            {0x4de86033u, SPREADSHEET_PAGE_MULTI_LINE},
        };
        for (const FLAG_KEY& flag : kFlagKeys)
            if (key == flag.key) return SetFlag(&page->flags, flag.bit, value);
        if (key == KZStringCrcConst("ShowVerticalScroll")) page->vertical_bar_mode = BarMode(value);
        else if (key == KZStringCrcConst("ShowHorizontalScroll")) page->horizontal_bar_mode = BarMode(value);
        else if (key == KZStringCrcConst("Title")) page->title = value.GetStringCrc();
        else if (key == KZStringCrcConst("NumFixedRows")) page->fixed_rows = value.GetInt();
        else if (key == KZStringCrcConst("NumFixedColumns")) page->fixed_columns = value.GetInt();
        else if (key == KZStringCrcConst("DataType")) page->data_type = value.GetStringCrc();
        else if (key == 0xed6cd1b0u) page->data_source = value.GetStringCrc();
        else if (key == KZStringCrcConst("SortColumn")) page->sort_column = value.GetInt();
        else if (key == KZStringCrcConst("RowHeight")) page->row_height = value.GetFloat();
        else if (key == KZStringCrcConst("FontSize") || key == KZStringCrcConst("Font.Size")) page->font_size = value.GetFloat();
        else if (key == KZStringCrcConst("FontScale") || key == KZStringCrcConst("Font.Scale")) page->font_scale = value.GetFloat();
        else if (key == KZStringCrcConst("RowLines")) page->row_lines = value.GetInt();
        else if (key == 0xf345fed1u) page->extra = value.GetInt();
        else if (key == KZStringCrcConst("NumHeaderRows")) page->header_rows = value.GetInt();
    }

public:
    KZUISPREADSHEET_PAGE* page = nullptr;
};

class KZUIELEMENT_COLUMNDATA_ITERATOR final : public SHEET_COMMAND_READER {
    KZ_CLASS("KZUIELEMENT_COLUMNDATA_ITERATOR", SHEET_COMMAND_READER)
    void Read(string_crc key, const KZUIVALUE& value) override {
        KZUISPREADSHEET_COLUMN& c = *column;
        if (key == KZStringCrcConst("Visible")) SetFlag(&c.flags, SPREADSHEET_COLUMN_VISIBLE, value);
        else if (key == KZStringCrcConst("AllowSorting")) SetFlag(&c.flags, SPREADSHEET_COLUMN_SORTABLE, value);
        else if (key == KZStringCrcConst("SortDefaultAscending")) SetFlag(&c.flags, SPREADSHEET_COLUMN_ASCENDING, value);
        else if (key == KZStringCrcConst("LongTitle")) c.long_title = value.GetStringCrc();
        else if (key == KZStringCrcConst("ShortTitle")) c.short_title = value.GetStringCrc();
        else if (key == KZStringCrcConst("DisplayString")) c.display_string = value.GetStringCrc();
        else if (key == KZStringCrcConst("DataType")) c.data_type = value.GetStringCrc();
        else if (key == KZStringCrcConst("PageDataType")) c.page_data_type = value.GetStringCrc();
        else if (key == KZStringCrcConst("Font") || key == KZStringCrcConst("Font.Face")) c.font = value.GetStringCrc();
        else if (key == KZStringCrcConst("FontColor") || key == KZStringCrcConst("Font.Color")) c.font_colour = static_cast<uint32_t>(value.GetInt());
        else if (key == KZStringCrcConst("FontColorHighlight") || key == KZStringCrcConst("Font.HighlightColor")) c.highlight_colour = static_cast<uint32_t>(value.GetInt());
        else if (key == KZStringCrcConst("FontScale") || key == KZStringCrcConst("Font.Scale")) c.font_scale = value.GetFloat();
        else if (key == KZStringCrcConst("CellPadding") || key == 0x351c169fu || key == 0x3fa5fe69u) c.cell_padding = value.GetFloat();
        else if (key == KZStringCrcConst("FontSize") || key == KZStringCrcConst("Font.Size")) c.font_size = value.GetFloat();
        else if (key == KZStringCrcConst("Width")) c.width = value.GetFloat();
        else if (key == KZStringCrcConst("Justification")) c.justification = value.GetInt();
        else if (key == KZStringCrcConst("SortFunction")) c.sort_function = value.GetStringCrc();
    }

public:
    KZUISPREADSHEET_COLUMN* column = nullptr;
};

int32_t CountChildren(const KZUIELEMENT* element, string_crc type) {
    int32_t count = 0;
    for (const KZUIELEMENT* child = element->first_child; child; child = child->next) count += child->type == type;
    return count;
}

void ReadColumns(KZUIELEMENT* page_element, KZUISPREADSHEET_PAGE* page) {
    int32_t index = 0;
    for (KZUIELEMENT* child = page_element->first_child; child && index < page->column_count; child = child->next) {
        if (child->type != KZUI_TYPE_SPREADSHEET_COLUMN) continue;
        KZUIELEMENT_COLUMNDATA_ITERATOR reader;
        reader.column = page->columns[index++];
        child->ForEachCommand(KZUI_STATE_START, kSheetInitValues, &reader);
    }
}

// Gives back what a half-built or finished sheet holds.
void ReleaseSheetRecords(KZUISPREADSHEET* sheet) {
    KZUISPREADSHEET_POOL* pool = g_sheet_pool;
    KZUISPREADSHEET_SHEETDATA& data = sheet->data;
    for (int32_t p = 0; p < data.page_count; ++p) {
        KZUISPREADSHEET_PAGE* page = data.pages[p];
        if (!page) continue;
        if (page->sort_map && data.interface) data.interface->FreeSortMap(page->sort_map);
        page->sort_map = nullptr;
        for (int32_t c = 0; c < page->column_count; ++c)
            if (page->columns[c]) pool->GiveColumn(page->columns[c]);
        if (page->columns) pool->GiveArray(reinterpret_cast<void**>(page->columns));
        pool->GivePage(page);
    }
    if (data.pages) pool->GiveArray(reinterpret_cast<void**>(data.pages));
    if (data.interface) pool->GiveInterface(data.interface);
    pool->GiveSheet(sheet);
}

// Fills the page from its template and its element; false when the pool
// could not serve its columns.
bool BuildPage(KZUIELEMENT* page_element, KZUISPREADSHEET_PAGE* page) {
    *page = KZUISPREADSHEET_PAGE{};
    const int32_t count = CountChildren(page_element, KZUI_TYPE_SPREADSHEET_COLUMN);
    if (count > 0) {
        page->columns = reinterpret_cast<KZUISPREADSHEET_COLUMN**>(g_sheet_pool->TakeArray(count));
        if (!page->columns) return false;
        std::memset(page->columns, 0, sizeof(void*) * static_cast<size_t>(count));
        page->column_count = count;
        for (int32_t c = 0; c < count; ++c) {
            page->columns[c] = g_sheet_pool->TakeColumn();
            if (!page->columns[c]) return false;
            *page->columns[c] = KZUISPREADSHEET_COLUMN{};
        }
        ReadColumns(page_element, page);
    }
    KZUIELEMENT_PAGEDATA_ITERATOR reader;
    reader.page = page;
    page_element->ForEachCommand(KZUI_STATE_START, kSheetInitValues, &reader);
    return true;
}

bool PageAllowsRows(const KZUISPREADSHEET_PAGE* page) {
    return page && (page->flags & (SPREADSHEET_PAGE_ROW_CURSOR | SPREADSHEET_PAGE_CELL_CURSOR));
}
bool PageAllowsColumns(const KZUISPREADSHEET_PAGE* page) {
    return page && (page->flags & (SPREADSHEET_PAGE_COLUMN_CURSOR | SPREADSHEET_PAGE_CELL_CURSOR));
}

}  // namespace

// --- interface defaults ---------------------------------------------------------

int32_t* KZUISPREADSHEET_INTERFACE::AllocateSortMap(int32_t count) {
    return count > 0 ? new int32_t[static_cast<size_t>(count)] : nullptr;
}

void KZUISPREADSHEET_INTERFACE::FreeSortMap(int32_t* map) { delete[] map; }

namespace {
int HitTestBar(float p, float content, float offset, float view, float start, float length) {
    const float thumb = content > 0.0f ? length * view / content : length;
    const float range = content - view;
    const float thumb_start = (range > 0.0f ? offset / range : 0.0f) * (length - thumb) + start;
    if (p >= thumb_start) {
        if (p > thumb_start + thumb) return p > start + length - 10.0f ? 0 : 1;
        return 2;
    }
    return p >= start + 10.0f ? 3 : 4;
}
}  // namespace

int KZUISPREADSHEET_INTERFACE::HitTestVerticalBar(float coordinate, float content, float offset, float view,
                                                  const KZUISPREADSHEET_RECT& bar) {
    return HitTestBar(coordinate, content, offset, view, bar.y, bar.height);
}

int KZUISPREADSHEET_INTERFACE::HitTestHorizontalBar(float coordinate, float content, float offset, float view,
                                                    const KZUISPREADSHEET_RECT& bar) {
    return HitTestBar(coordinate, content, offset, view, bar.x, bar.width);
}

// --- pool -------------------------------------------------------------------

void KZUISPREADSHEET_POOL::Init() {
    for (LIST& list : lists_) list = LIST{};
    block_count_ = 0;
}

bool KZUISPREADSHEET_POOL::Add(KIND kind, void* record) {
    LIST& list = lists_[kind];
    if (!record || list.free_count + list.used_count >= KZUISPREADSHEET_POOL_COLUMNS) return false;
    list.records[list.free_count++] = record;
    return true;
}

void* KZUISPREADSHEET_POOL::Take(KIND kind) {
    LIST& list = lists_[kind];
    if (list.free_count == 0) return nullptr;
    void* record = list.records[0];
    std::memmove(list.records, list.records + 1, sizeof(void*) * static_cast<size_t>(--list.free_count));
    list.used[list.used_count++] = record;
    return record;
}

void KZUISPREADSHEET_POOL::Give(KIND kind, void* record) {
    LIST& list = lists_[kind];
    for (int32_t i = 0; i < list.used_count; ++i) {
        if (list.used[i] != record) continue;
        std::memmove(list.used + i, list.used + i + 1, sizeof(void*) * static_cast<size_t>(list.used_count - i - 1));
        --list.used_count;
        list.records[list.free_count++] = record;
        return;
    }
}

bool KZUISPREADSHEET_POOL::AddSheet(KZUISPREADSHEET* record) { return Add(SHEETS, record); }
bool KZUISPREADSHEET_POOL::AddPage(KZUISPREADSHEET_PAGE* record) { return Add(PAGES, record); }
bool KZUISPREADSHEET_POOL::AddColumn(KZUISPREADSHEET_COLUMN* record) { return Add(COLUMNS, record); }
bool KZUISPREADSHEET_POOL::AddInterface(KZUISPREADSHEET_INTERFACE* interface) { return Add(INTERFACES, interface); }
KZUISPREADSHEET* KZUISPREADSHEET_POOL::TakeSheet() { return static_cast<KZUISPREADSHEET*>(Take(SHEETS)); }
KZUISPREADSHEET_PAGE* KZUISPREADSHEET_POOL::TakePage() { return static_cast<KZUISPREADSHEET_PAGE*>(Take(PAGES)); }
KZUISPREADSHEET_COLUMN* KZUISPREADSHEET_POOL::TakeColumn() { return static_cast<KZUISPREADSHEET_COLUMN*>(Take(COLUMNS)); }
void KZUISPREADSHEET_POOL::GiveSheet(KZUISPREADSHEET* record) { Give(SHEETS, record); }
void KZUISPREADSHEET_POOL::GivePage(KZUISPREADSHEET_PAGE* record) { Give(PAGES, record); }
void KZUISPREADSHEET_POOL::GiveColumn(KZUISPREADSHEET_COLUMN* record) { Give(COLUMNS, record); }
void KZUISPREADSHEET_POOL::GiveInterface(KZUISPREADSHEET_INTERFACE* interface) { Give(INTERFACES, interface); }
int32_t KZUISPREADSHEET_POOL::FreeCount(int32_t kind) const { return lists_[kind].free_count; }

KZUISPREADSHEET_INTERFACE* KZUISPREADSHEET_POOL::TakeInterface(string_crc style) {
    LIST& list = lists_[INTERFACES];
    for (int32_t i = 0; i < list.free_count; ++i) {
        auto* interface = static_cast<KZUISPREADSHEET_INTERFACE*>(list.records[i]);
        string_crc name = 0;
        if (*interface->GetStyleName(&name) != style) continue;
        std::memmove(list.records + i, list.records + i + 1, sizeof(void*) * static_cast<size_t>(--list.free_count - i));
        list.used[list.used_count++] = interface;
        return interface;
    }
    return nullptr;
}

void** KZUISPREADSHEET_POOL::TakeArray(int32_t entries) {
    const int32_t bytes = std::max(16, 8 * entries);
    if (block_count_ >= KZUISPREADSHEET_POOL_NODES) return nullptr;
    // First fit between the blocks in use (kept in address order).
    int32_t at = 0, slot = 0;
    for (; slot < block_count_; ++slot) {
        if (blocks_[slot].offset - at >= bytes) break;
        at = blocks_[slot].offset + blocks_[slot].bytes;
    }
    if (at + bytes > KZUISPREADSHEET_ARRAY_AREA) return nullptr;
    std::memmove(blocks_ + slot + 1, blocks_ + slot, sizeof(BLOCK) * static_cast<size_t>(block_count_ - slot));
    blocks_[slot] = {at, bytes};
    ++block_count_;
    return reinterpret_cast<void**>(area_ + at);
}

void KZUISPREADSHEET_POOL::GiveArray(void** array) {
    const auto offset = static_cast<int32_t>(reinterpret_cast<unsigned char*>(array) - area_);
    for (int32_t i = 0; i < block_count_; ++i) {
        if (blocks_[i].offset != offset) continue;
        std::memmove(blocks_ + i, blocks_ + i + 1, sizeof(BLOCK) * static_cast<size_t>(block_count_ - i - 1));
        --block_count_;
        return;
    }
}

void KZUI_SetSpreadsheetPool(KZUISPREADSHEET_POOL* pool) { g_sheet_pool = pool; }
KZUISPREADSHEET_POOL* KZUI_GetSpreadsheetPool() { return g_sheet_pool; }
void KZUI_EnablePointer(int32_t on) { g_sheet_pointer_enabled = on; }
void KZUI_SetSpreadsheetPointerGate(KZUISPREADSHEET_POINTER_GATE gate) { g_sheet_pointer_gate = gate; }

// --- creation and release ---------------------------------------------------------

KZUISPREADSHEET* KZUISPREADSHEET_Of(const KZUIELEMENT* element) {
    if (!element || element->type != KZUI_TYPE_SPREADSHEET || element->HasWidget()) return nullptr;
    return static_cast<KZUISPREADSHEET*>(element->extension);
}

KZUISPREADSHEET* KZUISPREADSHEET_Create(KZUIELEMENT* element, KZUI*) {
    if (!element || !g_sheet_pool || KZUISPREADSHEET_Of(element)) return KZUISPREADSHEET_Of(element);
    KZUISPREADSHEET* sheet = g_sheet_pool->TakeSheet();
    if (!sheet) return nullptr;  // the pool's sixteen sheets are all in use
    *sheet = KZUISPREADSHEET{};
    KZUISPREADSHEET_SHEETDATA data;
    KZUIELEMENT_SHEETDATA_ITERATOR reader;
    reader.data = &data;
    element->ForEachCommand(KZUI_STATE_START, kSheetInitValues, &reader);
    data.interface = g_sheet_pool->TakeInterface(reader.display_style);
    sheet->data = data;
    bool complete = data.interface != nullptr;
    const int32_t page_count = CountChildren(element, KZUI_TYPE_SPREADSHEET_PAGE);
    if (complete && page_count > 0) {
        sheet->data.pages = reinterpret_cast<KZUISPREADSHEET_PAGE**>(g_sheet_pool->TakeArray(page_count));
        complete = sheet->data.pages != nullptr;
        if (complete) {
            std::memset(sheet->data.pages, 0, sizeof(void*) * static_cast<size_t>(page_count));
            sheet->data.page_count = page_count;
        }
    }
    int32_t index = 0;
    for (KZUIELEMENT* child = element->first_child; complete && child; child = child->next) {
        if (child->type != KZUI_TYPE_SPREADSHEET_PAGE) continue;
        KZUISPREADSHEET_PAGE* page = g_sheet_pool->TakePage();
        sheet->data.pages[index++] = page;
        complete = page && BuildPage(child, page);
    }
    if (!complete) {
        // No style of that name, or the pool ran out of pages, columns or
        // array room: the element is shown without a sheet.
        ReleaseSheetRecords(sheet);
        return nullptr;
    }
    element->extension = sheet;
    sheet->element = element;
    sheet->Setup(sheet->data);
    return sheet;
}

void KZUISPREADSHEET_Release(KZUIELEMENT* element) {
    KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element);
    if (!sheet) return;
    if (sheet->data.interface) sheet->data.interface->Detach(sheet);
    ReleaseSheetRecords(sheet);
    element->extension = nullptr;
}

void KZUISPREADSHEET_CreateTree(KZUIELEMENT* element, KZUI* ui) {
    if (!element) return;
    if (element->type == KZUI_TYPE_SPREADSHEET && !element->HasWidget() && !element->extension &&
        KZUISPREADSHEET_Create(element, ui))
        ui->SendElementCallback(KZUISPREADSHEET_CALLBACK_CREATED, element);
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) KZUISPREADSHEET_CreateTree(child, ui);
}

void KZUISPREADSHEET_ReleaseTree(KZUIELEMENT* element, KZUI* ui) {
    if (!element) return;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) KZUISPREADSHEET_ReleaseTree(child, ui);
    if (KZUISPREADSHEET_Of(element)) {
        ui->SendElementCallback(KZUISPREADSHEET_CALLBACK_DESTROYED, element);
        KZUISPREADSHEET_Release(element);
    }
}

// --- set-up, geometry, paging ------------------------------------------------------

void KZUISPREADSHEET::Setup(const KZUISPREADSHEET_SHEETDATA& sheet_data) {
    Spreadsheet_ArmInputBlockOut();
    data = sheet_data;
    data.interface->sheet = this;
    pointer_enabled = data.pointer_input;
    SetGeometry();
    SetActive(1);
    edge_flags[0] = edge_flags[1] = 0;
    controller_mask = INT32_MAX;
    current_page = 0;
    laid_out_page = INT32_MAX;
    title_copy = data.title;
    setup_word = INT32_MAX;
    pointer_changed = 1;
    select_press = alternate_press = 0;
    for (int32_t p = 0; p < data.page_count; ++p) {
        KZUISPREADSHEET_PAGE* page = data.pages[p];
        if ((page->flags & SPREADSHEET_PAGE_SORTABLE) && page->sort_column >= 0 && page->sort_column < page->column_count) {
            const bool ascending = page->columns[page->sort_column]->flags & SPREADSHEET_COLUMN_ASCENDING;
            page->flags = ascending ? page->flags | SPREADSHEET_PAGE_SORT_ORDER : page->flags & ~SPREADSHEET_PAGE_SORT_ORDER;
        }
    }
    data.interface->Attach(this);
}

void KZUISPREADSHEET::SetActive(int32_t on) {
    if (active != on) {
        edge_flags[0] = edge_flags[1] = 0;
        activation_value = 0;
    }
    active = on;
}

float KZUISPREADSHEET::SetGeometry() {
    const auto shift = [](float size, int32_t align) { return align == 1 ? size : align == 2 ? size / 2 : 0.0f; };
    const float left = data.x - shift(data.width, data.horizontal_align);
    const float top = -data.y - shift(data.height, data.vertical_align);
    const float right = left + data.width, bottom = top + data.height;
    const float corners_now[8] = {left, top, data.z, 1.0f, right, bottom, data.z, 1.0f};
    std::memcpy(corners, corners_now, sizeof corners);
    outer = {left, top, data.width, data.height};
    needs_layout = 1;
    return right;
}

KZUISPREADSHEET_PAGE* KZUISPREADSHEET::GetPage(int32_t index) const {
    return index >= 0 && index < data.page_count ? data.pages[index] : nullptr;
}
KZUISPREADSHEET_PAGE* KZUISPREADSHEET::GetCurrentPage() const { return GetPage(current_page); }

int KZUISPREADSHEET::SetCurrentPageIndex(int32_t index) {
    if (index == current_page) return 0;
    current_page = index;
    needs_layout = 1;
    pointer_changed = 1;
    page_notice = 1;
    return 1;
}

int KZUISPREADSHEET::NextPage() {
    if (data.page_count <= 0) return 0;
    return SetCurrentPageIndex((current_page + 1) % data.page_count);
}

int KZUISPREADSHEET::PrevPage() {
    if (data.page_count <= 0) return 0;
    return SetCurrentPageIndex((data.page_count + current_page - 1) % data.page_count);
}

int32_t KZUISPREADSHEET_PAGE::MapRow(int32_t row) const {
    if ((flags & SPREADSHEET_PAGE_SORTABLE) && sort_map && row >= 0 && row < sort_map_size) return sort_map[row];
    return row;
}

int32_t Spreadsheet_GetPageSelectedIndex(const KZUISPREADSHEET* sheet) {
    const KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    return page ? page->selected_row : -1;
}

int32_t KZUISPREADSHEET::GetSelectedColumn() const {
    const KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    return page ? page->selected_column : -1;
}

int32_t KZUISPREADSHEET::GetSelectedDataRow() const {
    const KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    return page ? page->MapRow(page->selected_row) : -1;
}

// --- moves and sorting -------------------------------------------------------------

void KZUISPREADSHEET::MoveRow(int32_t d, int32_t adjust_scroll) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    if (d == 0 || !PageAllowsRows(page)) return;
    const int32_t count = style->GetRowCount();
    if (count <= 0) return;
    edge_flags[0] = d == -1 && page->selected_visible_row == 0;
    edge_flags[1] = d == 1 && page->visible_rows == page->selected_visible_row + 1;
    const float unit = style->GetRowUnit();
    const float current_height = static_cast<float>(style->GetRowHeight(page->MapRow(page->selected_row))) * unit;
    const float start = static_cast<float>(d) * (style->GetRowSpacing() + (d == 1 ? current_height : 0.0f));
    const int32_t before = page->selected_row;
    for (int32_t row = page->selected_row + d; row >= 0 && row < count; row += d) {
        if (!style->IsRowVisible(page->MapRow(row))) continue;
        const float height = static_cast<float>(style->GetRowHeight(page->MapRow(row))) * unit;
        const float moved = start + (d == -1 ? -height : 0.0f);
        page->selected_visible_row += d;
        page->selected_row = row;
        cursor.y += moved;
        cursor.height = height;
        if (adjust_scroll) {
            const float limit = std::max(0.0f, content_height - cell.height);
            page->vertical_offset = std::clamp(page->vertical_offset + moved, 0.0f, limit);
        }
        break;
    }
    if (page->selected_row != before) {
        selection_notice = 1;
        ScrollToCursor();
        style->SelectionChanged(page->selected_column, page->selected_row);
    }
}

namespace {
// Moves on in direction d while the selection rests on a row the cursor may
// not rest on, never onto the first or the last row.
void SkipUnselectableRows(KZUISPREADSHEET* sheet, int32_t d, int32_t adjust_scroll) {
    KZUISPREADSHEET_PAGE* page = sheet->GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = sheet->data.interface;
    const int32_t count = style->GetRowCount();
    while (style->IsRowUnselectable(page->MapRow(page->selected_row)) && page->selected_row >= 1 &&
           page->selected_row <= count - 2) {
        const int32_t before = page->selected_row;
        sheet->MoveRow(d, adjust_scroll);
        if (page->selected_row == before) break;
    }
}
}  // namespace

void KZUISPREADSHEET::MoveDown(int32_t adjust_scroll) {
    if (!GetCurrentPage()) return;
    MoveRow(1, adjust_scroll);
    SkipUnselectableRows(this, 1, adjust_scroll);
}

void KZUISPREADSHEET::MoveUp(int32_t adjust_scroll) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page) return;
    if (page->selected_row == 1 && data.interface->IsRowUnselectable(page->MapRow(0))) {
        MoveRow(-1, adjust_scroll);
        MoveRow(1, adjust_scroll);
        return;
    }
    MoveRow(-1, adjust_scroll);
    SkipUnselectableRows(this, -1, adjust_scroll);
}

void KZUISPREADSHEET::MoveColumn(int32_t d) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (d == 0 || !PageAllowsColumns(page)) return;
    const int32_t before = page->selected_column;
    for (int32_t c = before + d; c >= 0 && c < page->column_count; c += d) {
        const KZUISPREADSHEET_COLUMN* column = page->columns[c];
        if (!(column->flags & SPREADSHEET_COLUMN_VISIBLE)) continue;
        const float old_width = before >= 0 && before < page->column_count
                                    ? static_cast<float>(RoundWidth(page->columns[before]->effective_width))
                                    : 0.0f;
        const float new_width = static_cast<float>(RoundWidth(column->effective_width));
        page->selected_visible_column += d;
        page->selected_column = c;
        cursor.width = new_width;
        cursor.x += static_cast<float>(d) * (data.interface->GetColumnSpacing() + (d == 1 ? old_width : 0.0f)) +
                    (d == -1 ? new_width * static_cast<float>(d) : 0.0f);
        break;
    }
    if (page->selected_column != before) {
        selection_notice = 1;
        ScrollToCursor();
        data.interface->SelectionChanged(page->selected_column, page->selected_row);
    }
}

void KZUISPREADSHEET::SelectRowAtOffset(float offset) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page) return;
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    offset = std::clamp(offset, 0.0f, content_height);
    const float unit = style->GetRowUnit(), spacing = style->GetRowSpacing();
    float y = 0.0f;
    int32_t shown = 0;
    const int32_t count = style->GetRowCount();
    for (int32_t row = 0; row < count; ++row) {
        if (!style->IsRowVisible(page->MapRow(row))) continue;
        const float height = static_cast<float>(style->GetRowHeight(page->MapRow(row))) * unit;
        if (offset < y + height + spacing || row == count - 1) {
            page->selected_row = row;
            page->selected_visible_row = shown;
            cursor.y = y;
            cursor.height = height;
            break;
        }
        y += height + spacing;
        ++shown;
    }
    ScrollToCursor();
    style->SelectionChanged(page->selected_column, page->selected_row);
}

void KZUISPREADSHEET::Sort() {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    if (!page) return;
    const int32_t n = style->GetRowCount();
    if (n <= 0) return;
    bool changed = false;
    if (page->sort_map_size != n || !page->sort_map) {
        if (page->sort_map) style->FreeSortMap(page->sort_map);
        page->sort_map = style->AllocateSortMap(n);
        page->sort_map_size = page->sort_map ? n : 0;
        for (int32_t i = 0; i < page->sort_map_size; ++i) page->sort_map[i] = i;
        changed = true;
    }
    if (!page->sort_map) return;
    const int32_t order = (page->flags & SPREADSHEET_PAGE_SORT_ORDER) ? 1 : 0;
    if (page->sort_column == page->last_sort_column && order == page->last_sort_order && !changed) return;
    const int32_t sortable = std::clamp(style->GetSortableRowCount(), 0, n);
    style->Sort(page->sort_column, order, page->sort_map + (n - sortable), sortable);
    page->last_sort_column = page->sort_column;
    page->last_sort_order = order;
    style->SelectionChanged(page->selected_column, page->selected_row);
}

void KZUISPREADSHEET::ToggleSort(bool check_sortable) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page || page->selected_column < 0 || page->selected_column >= page->column_count) return;
    const KZUISPREADSHEET_COLUMN* column = page->columns[page->selected_column];
    if (check_sortable && (!(page->flags & SPREADSHEET_PAGE_SORTABLE) || !(column->flags & SPREADSHEET_COLUMN_SORTABLE)))
        return;
    if (page->sort_column == page->selected_column) {
        page->flags ^= SPREADSHEET_PAGE_SORT_ORDER;
    } else {
        page->sort_column = page->selected_column;
        const bool ascending = column->flags & SPREADSHEET_COLUMN_ASCENDING;
        page->flags = ascending ? page->flags | SPREADSHEET_PAGE_SORT_ORDER : page->flags & ~SPREADSHEET_PAGE_SORT_ORDER;
    }
    needs_layout = 1;
}

void Spreadsheet_HeapSort(int32_t* map, int32_t count, SPREADSHEET_COMPARATOR compare, const void* keys,
                          int32_t direction) {
    // "In order" for the heap: the parent key is not below (direction 0) or
    // not above (direction 1) its child's, so the root ends at the back.
    const auto keeps = [direction](int32_t result) { return direction == 0 ? result >= 0 : result < 1; };
    const auto sift = [&](int32_t c, int32_t last) {
        while (2 * c + 1 <= last) {
            int32_t child = 2 * c + 1;
            if (child + 1 <= last && !keeps(compare(keys, map[child + 1], map[child]))) child = child + 1;
            if (keeps(compare(keys, map[child], map[c]))) return;
            std::swap(map[child], map[c]);
            c = child;
        }
    };
    for (int32_t c = count / 2 - 1; c >= 0; --c) sift(c, count - 1);
    for (int32_t k = count - 1; k >= 1; --k) {
        std::swap(map[0], map[k]);
        sift(0, k - 1);
    }
}

void* KZUISPREADSHEET::GetSelectedRowData() const {
    const KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page || !page->handler) return nullptr;
    return page->handler->GetRow(page->MapRow(page->selected_row));
}

// --- layout ------------------------------------------------------------------------

namespace {

// The running sums of one axis of the layout: the content length, the fixed
// part, and the cursor on the selected visible position.
struct SHEET_AXIS_SUM {
    float length = 0.0f;
    float fixed = 0.0f;
    void Add(float size, float spacing, bool is_fixed) {
        length += size + spacing;
        if (is_fixed) fixed += size + spacing;
    }
    void DropTrailing(float spacing, bool has_fixed) {
        if (length > 0.0f) length -= spacing;
        if (has_fixed && fixed != 0.0f) fixed -= spacing;
    }
};

}  // namespace

void KZUISPREADSHEET::Layout(int32_t reset_cursor) {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    if (!page) return;
    content = outer;
    const int32_t page_changed = current_page != laid_out_page;
    style->PreparePage(current_page);
    const bool headers = page->flags & SPREADSHEET_PAGE_COLUMN_HEADERS;
    const float band_height = headers ? style->GetHeaderBandHeight() : 0.0f;
    const float column_header_height = headers ? style->GetColumnHeaderHeight() : 0.0f;
    content.y += band_height;
    content.height -= band_height;
    const int32_t row_count = style->GetRowCount();
    const float row_spacing = style->GetRowSpacing(), column_spacing = style->GetColumnSpacing();
    const float unit = style->GetRowUnit();
    style->SetSelection(page->selected_row, page->selected_column, page->selected_visible_row,
                        page->selected_visible_column, page_changed);

    page->visible_columns = 0;
    for (int32_t c = 0; c < page->column_count; ++c) page->visible_columns += (page->columns[c]->flags & SPREADSHEET_COLUMN_VISIBLE) != 0;
    if (page->visible_columns <= page->selected_visible_column)
        page->selected_visible_column = std::max(page->visible_columns - 1, 0);
    SHEET_AXIS_SUM columns;
    for (int32_t c = 0, shown = 0; c < page->column_count; ++c) {
        KZUISPREADSHEET_COLUMN* column = page->columns[c];
        if (!(column->flags & SPREADSHEET_COLUMN_VISIBLE)) {
            column->effective_width = 0.0f;
            continue;
        }
        if (!column->width_managed) column->effective_width = column->width;
        const float width = static_cast<float>(RoundWidth(column->effective_width));
        if (shown == page->selected_visible_column) {
            page->selected_column = c;
            if (reset_cursor) {
                cursor.x = columns.length;
                cursor.width = width;
            }
        }
        columns.Add(width, column_spacing, c < page->fixed_columns);
        ++shown;
    }
    columns.DropTrailing(column_spacing, page->fixed_columns > 0);
    content_width = columns.length;
    fixed_columns_width = columns.fixed;

    page->visible_rows = 0;
    for (int32_t row = 0; row < row_count; ++row) page->visible_rows += style->IsRowVisible(page->MapRow(row)) != 0;
    if (page->visible_rows <= page->selected_visible_row) page->selected_visible_row = std::max(page->visible_rows - 1, 0);
    SHEET_AXIS_SUM rows;
    for (int32_t row = 0, shown = 0; row < row_count; ++row) {
        if (!style->IsRowVisible(page->MapRow(row))) continue;
        const float height = static_cast<float>(style->GetRowHeight(page->MapRow(row))) * unit;
        if (shown == page->selected_visible_row) {
            page->selected_row = row;
            if (reset_cursor) {
                cursor.y = rows.length;
                cursor.height = height;
            }
        }
        rows.Add(height, row_spacing, row < page->fixed_rows);
        ++shown;
    }
    rows.DropTrailing(row_spacing, page->fixed_rows > 0);
    content_height = rows.length;
    fixed_rows_height = rows.fixed;

    const float bar_width = style->GetVerticalBarWidth();
    show_horizontal_bar = page->horizontal_bar_mode == 2 || (page->horizontal_bar_mode == 1 && content.width < content_width);
    show_vertical_bar = page->vertical_bar_mode == 2 || (page->vertical_bar_mode == 1 && content.height < content_height);
    if (show_vertical_bar) content.width -= bar_width;
    page->horizontal_offset = std::clamp(page->horizontal_offset, 0.0f, std::max(0.0f, content_width - content.width));
    page->vertical_offset = std::clamp(page->vertical_offset, 0.0f, std::max(0.0f, content_height - content.height));

    header_band = {content.x, outer.y, content.width, band_height};
    column_header_band = {content.x, outer.y + band_height, content.width, column_header_height};
    cell = {content.x, content.y + column_header_height, content.width, content.height - column_header_height};
    scroll = {cell.x + fixed_columns_width, cell.y + fixed_rows_height, cell.width - fixed_columns_width,
              cell.height - fixed_rows_height};
    horizontal_bar = {scroll.x, outer.y + outer.height + 8.0f, scroll.width, style->GetHorizontalBarHeight()};
    vertical_bar = {outer.x + outer.width + 8.0f - bar_width, scroll.y, bar_width, scroll.height};

    if (page_changed) {
        style->PreparePage(current_page);
        style->SetScroll(page->horizontal_offset, page->vertical_offset, &draw_horizontal, &draw_vertical, 0.0f, 1);
        style->SetSelection(page->selected_row, page->selected_column, page->selected_visible_row,
                            page->selected_visible_column, 1);
        laid_out_page = current_page;
    }
    needs_layout = 0;
}

void KZUISPREADSHEET::ScrollToCursor() {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page) return;
    const float column_spacing = data.interface->GetColumnSpacing(), row_spacing = data.interface->GetRowSpacing();
    const float fw = fixed_columns_width + (fixed_columns_width != 0.0f ? column_spacing : 0.0f);
    const float fh = fixed_rows_height + (fixed_rows_height != 0.0f ? row_spacing : 0.0f);
    float& h = page->horizontal_offset;
    if (cursor.width >= cell.width) {
        h = std::max(cursor.x - fw, 0.0f);
    } else if (cursor.x >= h + fw) {
        if (cursor.x + cursor.width > h + cell.width) h = cursor.x + cursor.width - cell.width;
    } else {
        h = std::max(cursor.x - fw, 0.0f);
    }
    float& v = page->vertical_offset;
    if (cursor.y >= v + fh) {
        if (cursor.y + cursor.height > v + cell.height) v = cursor.y + cursor.height - cell.height;
    } else {
        v = std::max(cursor.y - fh, 0.0f);
    }
}

// --- update, pointer and bars ---------------------------------------------------------

void KZUISPREADSHEET::Update(float frame_time) {
    row_clicked = alternate_over_row = 0;
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    if (!page) return;
    if (needs_layout) {
        if ((page->flags & SPREADSHEET_PAGE_SORTABLE) && page->sort_column >= 0 && page->sort_column < page->column_count)
            Sort();
        Layout(1);
        ScrollToCursor();
        if (page->visible_rows > 0 && style->IsRowUnselectable(page->MapRow(page->selected_row))) MoveRow(1, 0);
        style->SelectionChanged(page->selected_column, page->selected_row);
    }
    style->SetContentRect(content);
    style->SetSelection(page->selected_row, page->selected_column, page->selected_visible_row,
                        page->selected_visible_column, 0);
    style->SetCursorRect({cursor.x + cell.x, cursor.y + cell.y, cursor.width, cursor.height}, 0);
    style->Update(frame_time);
    style->SetScroll(page->horizontal_offset, page->vertical_offset, &draw_horizontal, &draw_vertical, frame_time, 0);
    if (pointer_enabled && (pointer_changed || select_press || alternate_press)) HandlePointer();
}

void KZUISPREADSHEET::HandlePointer() {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    if (!page || !active || (g_sheet_pointer_gate && !g_sheet_pointer_gate(this))) {
        pointer_changed = 0;
        return;
    }
    const float header_height = column_header_band.height;
    const KZUISPREADSHEET_RECT hit{cell.x, cell.y - header_height, cell.width, cell.height + header_height};
    if (alternate_press) drag_state = 0;
    bool inside = false, over_row = false;
    if (drag_state == 0 && (select_press || pointer_changed)) {
        inside = hit.Contains(pointer_x, pointer_y);
        if (inside && PageAllowsRows(page) && pointer_y >= cell.y) {
            // The shown rows in screen order, shifted by the vertical draw offset.
            const float unit = style->GetRowUnit(), spacing = style->GetRowSpacing();
            float y = cell.y - std::floor(draw_vertical);
            const int32_t count = style->GetRowCount();
            for (int32_t row = 0, shown = 0; row < count; ++row) {
                if (!style->IsRowVisible(page->MapRow(row))) continue;
                const float height = static_cast<float>(style->GetRowHeight(page->MapRow(row))) * unit;
                if (pointer_y >= y && pointer_y < y + height) {
                    page->hovered_row = row;
                    over_row = true;
                    if (row != page->selected_row && !style->IsRowUnselectable(page->MapRow(row))) {
                        page->selected_row = row;
                        page->selected_visible_row = shown;
                        cursor.y = y - cell.y + std::floor(draw_vertical);
                        cursor.height = height;
                        ScrollToCursor();
                        style->SelectionChanged(page->selected_column, page->selected_row);
                    }
                    break;
                }
                y += height + spacing + style->GetRowGap(shown);
                ++shown;
            }
        } else if (!inside && pointer_changed) {
            page->hovered_row = page->hovered_column = -1;
        }
    }
    DragScrollBars();
    if (inside) {
        if (select_press && !over_row) ToggleSort(false);
        else if (select_press) row_clicked = 1;
        if (alternate_press) alternate_over_row = 1;
    }
    pointer_changed = select_press = alternate_press = 0;
}

void KZUISPREADSHEET::DragScrollBars() {
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page) return;
    if (drag_state == 1 ||
        (drag_state == 0 && show_horizontal_bar && select_press && horizontal_bar.Contains(pointer_x, pointer_y))) {
        const float f = std::clamp((pointer_x - horizontal_bar.x) / horizontal_bar.width, 0.0f, 1.0f);
        const float range = std::max(0.0f, content_width - cell.width);
        page->horizontal_offset = std::clamp((range + 20.0f) * f, 0.0f, range);
        drag_state = 1;
    }
    if (drag_state == 2 ||
        (drag_state == 0 && show_vertical_bar && select_press && vertical_bar.Contains(pointer_x, pointer_y))) {
        const float f = std::clamp((pointer_y - vertical_bar.y) / vertical_bar.height, 0.0f, 1.0f);
        const float range = std::max(0.0f, content_height - cell.height);
        page->vertical_offset = std::clamp((range + 20.0f) * f, 0.0f, range);
        drag_state = 2;
    }
}

// --- drawing ------------------------------------------------------------------------

namespace {

struct SHEET_PLANNED_COLUMN {
    float x, width, clipped_x, clipped_width;
    int32_t index, position;
};

}  // namespace

void KZUISPREADSHEET::Draw() {
    KZUISPREADSHEET_INTERFACE* style = data.interface;
    KZUISPREADSHEET_PAGE* page = GetCurrentPage();
    if (!page) {
        style->BeginDraw();
        style->EndDraw();
        return;
    }
    style->BeginDraw();
    style->DrawOuter(outer);
    style->DrawOuterFrame(outer);
    const float dh = std::floor(draw_horizontal), dv = std::floor(draw_vertical);
    const bool column_gaps = PageAllowsColumns(page), row_gaps = PageAllowsRows(page);
    const float column_spacing = style->GetColumnSpacing(), row_spacing = style->GetRowSpacing();
    // The plan of on-screen columns holds 24: a wider screen draws its first 24.
    SHEET_PLANNED_COLUMN plan[KZUISPREADSHEET_PLAN_COLUMNS];
    int32_t planned = 0;
    float x = cell.x;
    for (int32_t c = 0, shown = 0; c < page->column_count && planned < KZUISPREADSHEET_PLAN_COLUMNS; ++c) {
        const KZUISPREADSHEET_COLUMN* column = page->columns[c];
        if (!(column->flags & SPREADSHEET_COLUMN_VISIBLE)) continue;
        const float width = static_cast<float>(RoundWidth(column->effective_width));
        const bool fixed = c < page->fixed_columns;
        const float at = fixed ? x : x - dh;
        x += width + column_spacing + (column_gaps ? style->GetColumnGap(shown) : 0.0f);
        const int32_t position = shown++;
        if (at > cell.x + cell.width) break;
        const float left = std::max(at, cell.x), right = std::min(at + width, cell.x + cell.width);
        if (right <= left) continue;
        const KZUISPREADSHEET_RECT full{at, cell.y, width, cell.height}, clipped{left, cell.y, right - left, cell.height};
        if (right - left < width && !style->DrawPartialColumn(clipped, full)) continue;
        plan[planned++] = {at, width, left, right - left, c, position};
    }
    if (header_band.height > 0.0f) style->DrawHeaderBand(header_band);
    if (column_header_band.height > 0.0f) style->DrawColumnHeaderBand(column_header_band);
    const bool rows_shown = page->visible_rows > 0;
    const auto draw_cursor = [&] {
        style->DrawCursor(active, (page->flags & SPREADSHEET_PAGE_COLUMN_CURSOR) != 0,
                          (page->flags & SPREADSHEET_PAGE_ROW_CURSOR) && rows_shown,
                          (page->flags & SPREADSHEET_PAGE_CELL_CURSOR) && rows_shown, dh, dv);
    };
    const float unit = style->GetRowUnit();
    const int32_t row_count = style->GetRowCount();
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (pass == 1 && (page->flags & SPREADSHEET_PAGE_CURSOR_UNDER_TEXT) && rows_shown) draw_cursor();
        if ((page->flags & SPREADSHEET_PAGE_COLUMN_HEADERS) && column_header_band.height > 0.0f) {
            for (int32_t i = 0; i < planned; ++i) {
                const KZUISPREADSHEET_RECT band{plan[i].x, column_header_band.y, plan[i].width, column_header_band.height};
                const KZUISPREADSHEET_RECT clip{plan[i].clipped_x, column_header_band.y, plan[i].clipped_width,
                                                column_header_band.height};
                if (pass == 0) style->DrawColumnHeader(plan[i].index, plan[i].position, band, clip);
                else style->DrawColumnHeaderText(plan[i].index, plan[i].position, band, clip);
            }
        }
        float y = cell.y;
        for (int32_t row = 0, shown = 0; row < row_count; ++row) {
            const int32_t mapped = page->MapRow(row);
            if (!style->IsRowVisible(mapped)) continue;
            const float height = static_cast<float>(style->GetRowHeight(mapped)) * unit;
            const bool fixed = row < page->fixed_rows;
            const float at = fixed ? y : y - dv;
            y += height + row_spacing + (row_gaps ? style->GetRowGap(shown) : 0.0f);
            const int32_t position = shown++;
            if (at > cell.y + cell.height) break;
            const float top = std::max(at, cell.y), bottom = std::min(at + height, cell.y + cell.height);
            if (bottom <= top) continue;
            const KZUISPREADSHEET_RECT full_row{cell.x, at, cell.width, height}, clipped_row{cell.x, top, cell.width, bottom - top};
            if (bottom - top < height && !style->DrawPartialRow(clipped_row, full_row)) continue;
            if (pass == 1) style->DrawRow(mapped);
            for (int32_t i = 0; i < planned; ++i) {
                const KZUISPREADSHEET_RECT cell_rect{plan[i].x, at, plan[i].width, height};
                const KZUISPREADSHEET_RECT clip{plan[i].clipped_x, top, plan[i].clipped_width, bottom - top};
                if (pass == 0)
                    style->DrawCellBackground(mapped, plan[i].index, position, i == 0, cell_rect, clip);
                else
                    style->DrawCellText(mapped, plan[i].index, position, page->columns[plan[i].index], cell_rect, clip);
            }
        }
    }
    if (!(page->flags & SPREADSHEET_PAGE_CURSOR_UNDER_TEXT)) draw_cursor();
    if (show_horizontal_bar)
        style->DrawHorizontalBar(content_width, std::max(0.0f, std::min(dh, content_width - cell.width)), cell.width,
                                 horizontal_bar);
    if (show_vertical_bar)
        style->DrawVerticalBar(content_height, std::max(0.0f, std::min(dv, content_height - cell.height)), cell.height,
                               vertical_bar);
    style->EndDraw();
}

// --- events ---------------------------------------------------------------------------

namespace {
bool SheetControllerAllowed(const KZUISPREADSHEET* sheet) {
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    const int32_t controller = stack ? stack->GetActiveController() : 0;
    return controller >= 0 && controller < 31 && (sheet->controller_mask & (1u << controller));
}
}  // namespace

int KZUISPREADSHEET::HandleEvent(KZUIELEMENT* owner, KZUI* ui, string_crc event) {
    const bool allowed = SheetControllerAllowed(this);
    const bool may_move = active && allowed;
    const auto turn_page = [&](bool next) {
        if (!active) return 0;
        const int changed = next ? NextPage() : PrevPage();
        if (!changed || !allowed) return 0;
        ui->SendElementCallback(kSheetSpreadsheetRebuild, owner);
        return 1;
    };
    const auto page_key = [&](bool next, bool sheet_key) {
        // In sheet-key mode the page keys and the sheet keys swap roles.
        if (sheet_key == (data.sheet_key_mode != 0)) return turn_page(next);
        ui->SendElementCallback(next ? kSheetNextCallback : kSheetPrevCallback, owner);
        return 1;
    };
    switch (event) {
        case KZStringCrcConst("UP"):
        case KZStringCrcConst("Menu_Up"):
            if (may_move) MoveUp(0);
            return 1;
        case KZStringCrcConst("DOWN"):
        case KZStringCrcConst("Menu_Down"):
            if (may_move) MoveDown(0);
            return 1;
        case KZStringCrcConst("LEFT"):
        case KZStringCrcConst("Menu_Left"):
            if (may_move) MoveColumn(-1);
            return 1;
        case KZStringCrcConst("RIGHT"):
        case KZStringCrcConst("Menu_Right"):
            if (may_move) MoveColumn(1);
            return 1;
        case KZStringCrcConst("NEXT_PAGE"):
        case KZStringCrcConst("Menu_NextPage"):
            return page_key(true, false);
        case KZStringCrcConst("PREV_PAGE"):
        case KZStringCrcConst("Menu_PrevPage"):
            return page_key(false, false);
        case 0x065cf93cu:
        case 0x5bbbf5eeu:
            return page_key(true, true);
        case 0x7de322e9u:
        case 0x981e3448u:
            return page_key(false, true);
        case KZStringCrcConst("SPREADSHEET_SORT"):
        case KZStringCrcConst("Menu_Online"):
            if (may_move) ToggleSort(true);
            return 1;
        case KZStringCrcConst("SPREADSHEET_REBUILD_COLUMNS"):
            if (active && owner->first_child && GetCurrentPage()) ReadColumns(owner->first_child, GetCurrentPage());
            needs_layout = 1;
            ui->SendElementCallback(kSheetSpreadsheetRebuild, owner);
            return 1;
        case KZStringCrcConst("SPREADSHEET_REBUILD"):
            needs_layout = 1;
            ui->SendElementCallback(kSheetSpreadsheetRebuild, owner);
            return 1;
        case KZStringCrcConst("Focus"):
            SetActive(1);
            return 1;
        case KZStringCrcConst("Blur"):
            SetActive(0);
            return 1;
        case KZStringCrcConst("PRIMARY_SELECT"):
        case KZStringCrcConst("Menu_PrimarySelect"):
            return 1;
        default:
            return 0;
    }
}

void KZUISPREADSHEET_UpdateElement(KZUIELEMENT* element, KZUI* ui, float frame_time) {
    KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element);
    if (!sheet || !element->values) return;
    KZUISPREADSHEET_SHEETDATA& d = sheet->data;
    float x = d.x, y = d.y, z = d.z, width = d.width, height = d.height;
    int32_t horizontal = d.horizontal_align, vertical = d.vertical_align;
    KZUIDATABASE* db = element->values;
    const auto read_axis = [db](string_crc position, string_crc offset, float* value) {
        if (!db->GetFloat(position, value)) db->GetFloat(offset, value);
    };
    read_axis(KZStringCrcConst("Position.x"), KZStringCrcConst("Offset.x"), &x);
    read_axis(KZStringCrcConst("Position.y"), KZStringCrcConst("Offset.y"), &y);
    read_axis(KZStringCrcConst("Position.z"), KZStringCrcConst("Offset.z"), &z);
    db->GetFloat(KZStringCrcConst("Width"), &width);
    db->GetFloat(KZStringCrcConst("Height"), &height);
    db->GetInt(KZStringCrcConst("HorizontalAlign"), &horizontal);
    db->GetInt(KZStringCrcConst("VerticalAlign"), &vertical);
    if (x != d.x || y != d.y || z != d.z || width != d.width || height != d.height || horizontal != d.horizontal_align ||
        vertical != d.vertical_align) {
        d.x = x, d.y = y, d.z = z, d.width = width, d.height = height;
        d.horizontal_align = horizontal, d.vertical_align = vertical;
        sheet->SetGeometry();
    }
    if (g_sheet_pointer_enabled) {
        const float px = ui->pointer_centred[0], py = ui->pointer_centred[1];
        if (px != sheet->pointer_x || py != sheet->pointer_y) sheet->pointer_changed = 1;
        sheet->pointer_x = px;
        sheet->pointer_y = py;
        sheet->select_press = ui->pointer.button_state;
        sheet->alternate_press = ui->pointer.button_repeat;
    }
    sheet->Update(frame_time);
}
