#include "common/kzui/pagedatahandler.h"

#include <cstring>

#include "common/kzui/kzuispreadsheet.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"

namespace {
KZHEAPINTERFACE* g_page_heap = nullptr;

void* PageAllocate(uint64_t bytes) {
    return g_page_heap ? g_page_heap->Allocate(bytes, 8, 0, KZ_FILE_HASH, __LINE__)
                       : KZHeap_Allocate(bytes, KZ_FILE_HASH, __LINE__, 8, 0);
}
void PageFree(void* block) {
    if (!block) return;
    if (g_page_heap)
        g_page_heap->Free(block, KZ_FILE_HASH, __LINE__);
    else
        KZHeap_Free(block);
}
}  // namespace

void PageData_SetHeap(KZHEAPINTERFACE* heap) { g_page_heap = heap; }
KZHEAPINTERFACE* PageData_GetHeap() { return g_page_heap; }

PAGEDATAHANDLER_INTERFACE::~PAGEDATAHANDLER_INTERFACE() {
    // The arrays belong to the page heap and Clear frees them; the
    // destructor only forgets them.
    Rows = nullptr;
    RowLines = nullptr;
    RowCount = 0;
}

void PAGEDATAHANDLER_INTERFACE::Clear() {
    PageFree(Rows);
    if (RowCount > 0) PageFree(RowLines);
    Rows = nullptr;
    RowLines = nullptr;
    RowCount = 0;
}

void PAGEDATAHANDLER_INTERFACE::Refresh(KZUISPREADSHEET_PAGE* page) {
    Clear();
    Populate(page);
}

bool PAGEDATAHANDLER_INTERFACE::AllocateRows(int32_t count) {
    if (count <= 0) return false;
    Rows = static_cast<void**>(PageAllocate(sizeof(void*) * static_cast<uint64_t>(count)));
    if (!Rows) return false;
    std::memset(Rows, 0, sizeof(void*) * static_cast<size_t>(count));
    RowCount = count;
    return true;
}

void* PAGEDATAHANDLER_INTERFACE::GetRow(int32_t row) {
    if (RowCount == 0 || !Rows || row < 0 || row >= RowCount) return nullptr;
    return Rows[row];
}

void PAGEDATAHANDLER_INTERFACE::DrawCell(KZUISPREADSHEET_PAGE*, KZTEXT* text, int32_t, int32_t, int32_t row,
                                         int32_t column, const KZUISPREADSHEET_COLUMN* record,
                                         const KZUISPREADSHEET_RECT& cell, const KZUISPREADSHEET_RECT& visible) {
    FillCell(text, row, column, record, cell, visible);
}

int32_t PAGEDATAHANDLER_INTERFACE::GetRowLines(int32_t row) {
    return RowLines && row >= 0 && row < RowCount ? RowLines[row] : 1;
}

void PAGEDATAHANDLER_INTERFACE::WriteTitleToken(KZSTRINGBUFFER* buffer, KZUISPREADSHEET_PAGE* page,
                                                const kzwchar** cursor) {
    if (!page || !cursor) return;
    if (KZText_ReadTokenCrc(cursor) == PAGEDATA_TITLE_TOKEN && page->title) {
        KZFORMAT_ARGUMENT_PACK empty{0, 0, nullptr};
        KZLocalize_AppendText(buffer, page->title, &empty);
    }
}

void PAGEDATAHANDLER_INTERFACE::ComputeRowLines(KZUISPREADSHEET_PAGE* page) {
    if (RowCount <= 0 || !page || !(page->flags & SPREADSHEET_PAGE_MULTI_LINE)) return;
    RowLines = static_cast<int32_t*>(PageAllocate(sizeof(int32_t) * static_cast<uint64_t>(RowCount)));
    if (!RowLines) return;
    for (int32_t row = 0; row < RowCount; ++row) {
        int32_t lines = 0;
        for (int32_t c = 0; c < page->column_count; ++c) {
            const int32_t measured = MeasureCellLines(nullptr, page, row, c, page->columns[c]);
            if (measured > lines) lines = measured;
        }
        RowLines[row] = lines;
    }
}

bool PAGEDATAHANDLER_INTERFACE::AnyRowPasses() {
    for (int32_t row = 0; row < RowCount; ++row)
        if (RowPasses(row)) return true;
    return false;
}

int PAGEDATAHANDLER_FILTERED_PAGE::RowPasses(int32_t row) {
    if (!Rows || row < 0 || row >= RowCount) return 0;
    const void* item = Rows[row];
    return filter ? filter->Test(item) : item != nullptr;
}

void PAGEDATAHANDLER_FILTERED_PAGE::WriteTitleToken(KZSTRINGBUFFER* buffer, KZUISPREADSHEET_PAGE* page,
                                                    const kzwchar** cursor) {
    if (!cursor) return;
    const kzwchar* start = *cursor;
    if (KZText_ReadTokenCrc(cursor) == filter_token) {
        if (filter) filter->WriteLabel(buffer, cursor);
        return;
    }
    *cursor = start;
    PAGEDATAHANDLER_INTERFACE::WriteTitleToken(buffer, page, cursor);
}

void PageData_SortMap(PAGEDATAHANDLER_INTERFACE* handler, KZUISPREADSHEET_PAGE* page, int32_t* map, int32_t count,
                      int32_t direction) {
    if (!handler || !map) return;
    const void* keys = nullptr;
    PAGEDATA_COMPARATOR compare = handler->PrepareSort(page, &keys);
    if (!compare) return;
    bool any_difference = false;
    for (int32_t j = 0; j + 1 < count && !any_difference; ++j) any_difference = compare(keys, j, j + 1) != 0;
    if (any_difference) Spreadsheet_HeapSort(map, count, compare, keys, direction);
    handler->EndSort(page);
}
