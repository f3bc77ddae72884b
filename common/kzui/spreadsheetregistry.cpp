#include "common/kzui/spreadsheetregistry.h"

#include <algorithm>
#include <memory>

#include "common/kzui/kzui.h"
#include "common/kzui/kzuispreadsheet.h"
#include "common/kzui/pagedatahandler.h"
#include "common/kzui/spreadsheetinterfaces.h"
#include "common/kzui/uipages.h"
#include "common/menus/menudialog.h"

namespace {

struct SPREADSHEET_ENTRY {
    KZUISPREADSHEET* sheet = nullptr;
    string_crc name = 0;
    string_crc second_name = 0;
};

struct HANDLER_KIND {
    string_crc kind;
    SPREADSHEET_HANDLER_FACTORY factory;
};
constexpr int32_t kSpreadsheetHandlerKinds = 64;

// The pools the UI takes sheets from: built once, handed over at start-up.
struct SPREADSHEET_POOLS {
    KZUISPREADSHEET_POOL pool;
    KZUISPREADSHEET sheets[KZUISPREADSHEET_POOL_SHEETS];
    KZUISPREADSHEET_PAGE pages[KZUISPREADSHEET_POOL_PAGES];
    KZUISPREADSHEET_COLUMN columns[KZUISPREADSHEET_POOL_COLUMNS];
    SPREADSHEET_INTERFACE_BASIC basic[SPREADSHEET_INTERFACES_PER_STYLE];
    SPREADSHEET_INTERFACE_NORMAL normal[SPREADSHEET_INTERFACES_PER_STYLE];
    SPREADSHEET_INTERFACE_NORMAL_NOLINES nolines[SPREADSHEET_INTERFACES_PER_STYLE];
    SPREADSHEET_INTERFACE_DARK dark[SPREADSHEET_INTERFACES_PER_STYLE];
};

struct SPREADSHEET_MULTI {
    int32_t current = 0;
    int32_t count = 0;
    KZUISPREADSHEET* sheets[3] = {};
    int32_t wrap = 0;
};

SPREADSHEET_ENTRY g_sheet_table[SPREADSHEET_TABLE_SIZE];
int32_t g_sheet_active = -1;
HANDLER_KIND g_sheet_kinds[kSpreadsheetHandlerKinds];
int32_t g_sheet_kind_count = 0;
SPREADSHEET_MULTI g_sheet_multi;
std::unique_ptr<SPREADSHEET_POOLS> g_sheet_pools;

SPREADSHEET_HANDLER_FACTORY FactoryOf(string_crc kind) {
    for (int32_t i = 0; i < g_sheet_kind_count; ++i)
        if (g_sheet_kinds[i].kind == kind) return g_sheet_kinds[i].factory;
    return nullptr;
}

int32_t EntryOf(string_crc name) {
    if (name == 0) return g_sheet_active;
    for (int32_t i = 0; i < SPREADSHEET_TABLE_SIZE; ++i)
        if (g_sheet_table[i].name == name) return i;
    return -1;
}

KZUISPREADSHEET_PAGE* ActivePage() {
    KZUISPREADSHEET* sheet = Spreadsheet_GetActiveSpreadsheet();
    return sheet ? sheet->GetCurrentPage() : nullptr;
}

void DestroyHandlers(KZUISPREADSHEET* sheet) {
    for (int32_t p = 0; p < sheet->data.page_count; ++p) {
        KZUISPREADSHEET_PAGE* page = sheet->data.pages[p];
        if (!page || !page->handler) continue;
        page->handler->Clear();
        delete page->handler;
        page->handler = nullptr;
    }
}

void OnSheetCreated(KZUIELEMENT* element, KZUISPREADSHEET* sheet) {
    for (int32_t p = 0; p < sheet->data.page_count; ++p) {
        KZUISPREADSHEET_PAGE* page = sheet->data.pages[p];
        // A page that names no kind simply has no rows.
        if (page->data_type == 0) continue;
        SPREADSHEET_HANDLER_FACTORY factory = FactoryOf(page->data_type);
        if (!factory) return;  // an unknown kind: the sheet stays out of the table
        page->handler = factory(page);
        if (page->handler) page->handler->Populate(page);
    }
    for (int32_t i = 0; i < SPREADSHEET_TABLE_SIZE; ++i) {
        if (g_sheet_table[i].name != 0) continue;
        // Sheets are known by their element's name; a clone by its template's.
        const string_crc name = (element->flags & KZUIELEMENT_FLAG_CLONE) ? element->base_name : element->name;
        g_sheet_table[i] = {sheet, name, element->base_name};
        g_sheet_active = i;
        return;
    }
}

void OnSheetDestroyed(KZUIELEMENT* element, KZUISPREADSHEET* sheet) {
    DestroyHandlers(sheet);
    for (int32_t i = 0; i < SPREADSHEET_TABLE_SIZE; ++i) {
        if (g_sheet_table[i].sheet != sheet) continue;
        g_sheet_table[i] = SPREADSHEET_ENTRY{};
        if (g_sheet_active != i) break;
        g_sheet_active = -1;
        for (int32_t j = SPREADSHEET_TABLE_SIZE - 1; j >= 0; --j) {
            if (g_sheet_table[j].name != 0 && g_sheet_table[j].sheet->active) {
                g_sheet_active = j;
                break;
            }
        }
        break;
    }
    (void)element;
}

void OnFilterOrRefresh(KZUIELEMENT* element, KZUISPREADSHEET* sheet, string_crc callback) {
    KZUISPREADSHEET_PAGE* page = sheet->GetCurrentPage();
    if (!page || !page->handler) return;
    int changed = 1;
    if (callback == SPREADSHEET_CALLBACK_FILTER_NEXT) changed = page->handler->FilterNext(page, element, 0);
    else if (callback == SPREADSHEET_CALLBACK_FILTER_PREVIOUS) changed = page->handler->FilterPrevious(page, element, 0);
    else page->handler->Refresh(page);
    if (!changed) return;
    sheet->needs_layout = 1;
    page->sort_map_size = 0;
    if (callback == SPREADSHEET_CALLBACK_REFRESH) sheet->Update(KZUI_Get()->last_frame_time);
}

class SPREADSHEET_KZUIELEMENTCALLBACK final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("SPREADSHEET_KZUIELEMENTCALLBACK", KZUIELEMENTCALLBACKHANDLER)
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override {
        const bool ours = callback == KZUISPREADSHEET_CALLBACK_CREATED ||
                          callback == KZUISPREADSHEET_CALLBACK_DESTROYED ||
                          callback == SPREADSHEET_CALLBACK_FILTER_NEXT ||
                          callback == SPREADSHEET_CALLBACK_FILTER_PREVIOUS || callback == SPREADSHEET_CALLBACK_REFRESH;
        if (!ours) return 0;
        KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element);
        if (!sheet) return 1;
        if (callback == KZUISPREADSHEET_CALLBACK_CREATED) OnSheetCreated(element, sheet);
        else if (callback == KZUISPREADSHEET_CALLBACK_DESTROYED) OnSheetDestroyed(element, sheet);
        else OnFilterOrRefresh(element, sheet, callback);
        return 1;
    }
};
SPREADSHEET_KZUIELEMENTCALLBACK g_sheet_element_callback;

// A dialog's sheets take input while it is up; else the active one does.
int SheetPointerGate(KZUISPREADSHEET* sheet) { return Spreadsheet_AcceptsInput(sheet); }

template <class INTERFACE, size_t N>
void AddInterfaces(KZUISPREADSHEET_POOL* pool, INTERFACE (&interfaces)[N]) {
    for (INTERFACE& interface : interfaces) pool->AddInterface(&interface);
}

}  // namespace

bool Spreadsheet_RegisterHandlerKind(string_crc kind, SPREADSHEET_HANDLER_FACTORY factory) {
    for (int32_t i = 0; i < g_sheet_kind_count; ++i) {
        if (g_sheet_kinds[i].kind != kind) continue;
        g_sheet_kinds[i].factory = factory;
        return true;
    }
    if (g_sheet_kind_count >= kSpreadsheetHandlerKinds) return false;
    g_sheet_kinds[g_sheet_kind_count++] = {kind, factory};
    return true;
}

void Spreadsheet_ForgetHandlerKinds() { g_sheet_kind_count = 0; }

void Spreadsheet_InitModule() {
    KZUI::RemoveHandler(&g_sheet_element_callback);
    KZUI_Get()->AddElementCallbackHandler(&g_sheet_element_callback);
    KZUI_EnablePointer(1);
    KZUI_SetSpreadsheetPointerGate(SheetPointerGate);
    // A second start keeps the pools: live sheets still hold their records.
    if (g_sheet_pools) {
        KZUI_SetSpreadsheetPool(&g_sheet_pools->pool);
        return;
    }
    g_sheet_pools = std::make_unique<SPREADSHEET_POOLS>();
    SPREADSHEET_POOLS& pools = *g_sheet_pools;
    pools.pool.Init();
    for (KZUISPREADSHEET& sheet : pools.sheets) pools.pool.AddSheet(&sheet);
    for (KZUISPREADSHEET_PAGE& page : pools.pages) pools.pool.AddPage(&page);
    for (KZUISPREADSHEET_COLUMN& column : pools.columns) pools.pool.AddColumn(&column);
    AddInterfaces(&pools.pool, pools.basic);
    AddInterfaces(&pools.pool, pools.normal);
    AddInterfaces(&pools.pool, pools.nolines);
    AddInterfaces(&pools.pool, pools.dark);
    KZUI_SetSpreadsheetPool(&pools.pool);
    for (SPREADSHEET_ENTRY& entry : g_sheet_table) entry = SPREADSHEET_ENTRY{};
    g_sheet_active = -1;
    g_sheet_multi = SPREADSHEET_MULTI{};
}

void Spreadsheet_ShutdownModule() {
    KZUI::RemoveHandler(&g_sheet_element_callback);
    KZUI_SetSpreadsheetPool(nullptr);
    KZUI_SetSpreadsheetPointerGate(nullptr);
    for (SPREADSHEET_ENTRY& entry : g_sheet_table) entry = SPREADSHEET_ENTRY{};
    g_sheet_active = -1;
    g_sheet_multi = SPREADSHEET_MULTI{};
    g_sheet_pools.reset();
}

KZUISPREADSHEET* Spreadsheet_GetActiveSpreadsheet() {
    return g_sheet_active >= 0 ? g_sheet_table[g_sheet_active].sheet : nullptr;
}

KZUISPREADSHEET* Spreadsheet_FindByName(string_crc name) {
    const int32_t entry = EntryOf(name);
    return entry >= 0 ? g_sheet_table[entry].sheet : nullptr;
}

int Spreadsheet_IsRegistered(string_crc name) {
    for (const SPREADSHEET_ENTRY& entry : g_sheet_table)
        if (entry.name != 0 && entry.name == name) return 1;
    return 0;
}

string_crc Spreadsheet_GetName(const KZUISPREADSHEET* sheet) {
    for (const SPREADSHEET_ENTRY& entry : g_sheet_table)
        if (sheet && entry.sheet == sheet) return entry.name;
    return 0;
}

int32_t Spreadsheet_GetActiveIndex() { return g_sheet_active; }

void Spreadsheet_SetActive(string_crc name, bool is_active) {
    const int32_t entry = name ? EntryOf(name) : -1;
    if (entry < 0) return;
    g_sheet_table[entry].sheet->SetActive(is_active ? 1 : 0);
    if (is_active) g_sheet_active = entry;
}

bool Spreadsheet_GetActive(string_crc name) {
    const KZUISPREADSHEET* sheet = Spreadsheet_FindByName(name);
    return sheet && sheet->active;
}

bool Spreadsheet_GetActiveByName(string_crc name) {
    return g_sheet_active >= 0 && g_sheet_table[g_sheet_active].name == name;
}

int32_t Spreadsheet_GetSelectedRow() {
    const KZUISPREADSHEET_PAGE* page = ActivePage();
    return page ? page->MapRow(page->selected_row) : -1;
}

void Spreadsheet_SetSelectedRow(int32_t row) {
    KZUISPREADSHEET* sheet = Spreadsheet_GetActiveSpreadsheet();
    KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    if (!page) return;
    const int32_t count = sheet->data.interface->GetRowCount();
    if (row >= count) row = count - 1;
    int32_t position = row;
    if ((page->flags & SPREADSHEET_PAGE_SORTABLE) && page->sort_map)
        for (int32_t i = 0; i < page->sort_map_size; ++i)
            if (page->sort_map[i] == row) position = i;
    page->selected_row = page->selected_row_copy = position;
    // The layout places the cursor by the visible position.
    page->selected_visible_row = position;
    sheet->needs_layout = 1;
}

uint32_t Spreadsheet_GetNumPages(string_crc name) {
    const KZUISPREADSHEET* sheet = Spreadsheet_FindByName(name);
    return sheet ? static_cast<uint32_t>(sheet->data.page_count) : 0u;
}

bool Spreadsheet_AreAnyRowsVisible() {
    const KZUISPREADSHEET_PAGE* page = ActivePage();
    return page && page->handler && page->handler->AnyRowPasses();
}

int32_t Spreadsheet_GetRowCount() {
    const KZUISPREADSHEET_PAGE* page = ActivePage();
    return page && page->handler ? page->handler->RowCount : 0;
}

void* Spreadsheet_GetSelectedItem(string_crc) {
    const KZUISPREADSHEET_PAGE* page = ActivePage();
    if (!page || !page->handler) return nullptr;
    const int32_t row = page->MapRow(page->selected_row);
    if (row < 0 || !page->handler->AnyRowPasses() || row >= page->handler->RowCount) return nullptr;
    return page->handler->GetRow(row);
}

void Spreadsheet_StartQuietTime() { Spreadsheet_ArmInputBlockOut(); }

int Spreadsheet_AcceptsInput(KZUISPREADSHEET* sheet) {
    if (Dialog_IsAnyOpenOrLooping()) {
        const string_crc name = Spreadsheet_GetName(sheet);
        return name && Dialog_ContainsElementNamed(name) ? 1 : 0;
    }
    KZUISPREADSHEET* active = Spreadsheet_GetActiveSpreadsheet();
    return active ? sheet == active : sheet == nullptr;
}

void Spreadsheet_SendNotifications(KZUIELEMENT* element) {
    if (!element) return;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) Spreadsheet_SendNotifications(child);
    if (element->type != KZStringCrcConst("Spreadsheet")) return;
    const string_crc name = (element->flags & KZUIELEMENT_FLAG_CLONE) ? element->base_name : element->name;
    KZUISPREADSHEET* sheet = Spreadsheet_FindByName(name);
    if (!sheet || !sheet->active) return;
    KZUI* ui = KZUI_Get();
    const string_crc target = Spreadsheet_GetName(sheet);
    if (Spreadsheet_GetInputBlockOut() > 0.0f) {
        sheet->selection_notice = sheet->page_notice = 0;
    } else if (sheet->selection_notice) {
        ui->SendEventToElement(target, SPREADSHEET_EVENT_SELECTION);
        sheet->selection_notice = 0;
    } else if (sheet->page_notice) {
        ui->SendEventToElement(target, SPREADSHEET_EVENT_PAGE);
        ui->SendEventToElement(target, SPREADSHEET_EVENT_PAGE_SECOND);
        sheet->page_notice = 0;
    }
}

// --- the multi-spreadsheet handler ----------------------------------------------------

namespace {
void DeactivateSheet(KZUISPREADSHEET* sheet) { sheet->SetActive(0); }
}  // namespace

void MultiSpreadsheetHandler_Init(uint32_t active_index) {
    const int32_t keep = static_cast<int32_t>(active_index) < g_sheet_multi.count ? static_cast<int32_t>(active_index) : 0;
    for (int32_t i = 0; i < g_sheet_multi.count; ++i)
        if (i != keep) DeactivateSheet(g_sheet_multi.sheets[i]);
}

void MultiSpreadsheetHandler_Deinit() {
    g_sheet_multi.current = 0;
    g_sheet_multi.count = 0;
    g_sheet_multi.wrap = 0;
}

void MultiSpreadsheetHandler_SetCurrentSpreadsheet(int32_t index) {
    if (index < 0 || index >= g_sheet_multi.count || index == g_sheet_multi.current) return;
    KZUISPREADSHEET* old_sheet = g_sheet_multi.sheets[g_sheet_multi.current];
    const KZUISPREADSHEET_PAGE* old_page = old_sheet->GetCurrentPage();
    int32_t row = old_page ? old_page->selected_row : 0;
    DeactivateSheet(old_sheet);
    g_sheet_multi.current = index;
    KZUISPREADSHEET* sheet = g_sheet_multi.sheets[index];
    sheet->SetActive(1);
    const int32_t count = sheet->data.interface->GetRowCount();
    row = std::min(row, count - 1);
    if (row < 0 && count > 0) row = 0;
    if (KZUISPREADSHEET_PAGE* page = sheet->GetCurrentPage()) page->selected_row = page->selected_row_copy = row;
    sheet->needs_layout = 1;
}

void MultiSpreadsheetHandler_SetWrapEnabled(bool wrap) { g_sheet_multi.wrap = wrap ? 1 : 0; }

void MultiSpreadsheetHandler_AppendSpreadsheet(KZUIELEMENT* element) {
    KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element);
    if (sheet && g_sheet_multi.count < 3) g_sheet_multi.sheets[g_sheet_multi.count++] = sheet;
}

void MultiSpreadsheetHandler_NextSpreadsheet() {
    if (g_sheet_multi.current < g_sheet_multi.count - 1)
        MultiSpreadsheetHandler_SetCurrentSpreadsheet(g_sheet_multi.current + 1);
    else if (g_sheet_multi.wrap)
        MultiSpreadsheetHandler_SetCurrentSpreadsheet(0);
}

void MultiSpreadsheetHandler_PrevSpreadsheet() {
    if (g_sheet_multi.current > 0)
        MultiSpreadsheetHandler_SetCurrentSpreadsheet(g_sheet_multi.current - 1);
    else if (g_sheet_multi.wrap)
        MultiSpreadsheetHandler_SetCurrentSpreadsheet(g_sheet_multi.count - 1);
}

int32_t MultiSpreadsheetHandler_GetCurrent() { return g_sheet_multi.current; }
