// Page-data handlers: what fills a spreadsheet page. A handler builds the
// page's rows (Populate), answers which rows show, how many lines each takes,
// how a page sorts (a comparator over a key array) and draws each cell. List
// screens derive their pages from the interface and override a subset.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

class KZHEAPINTERFACE;
class KZSTRINGBUFFER;
class KZTEXT;
struct KZUIELEMENT;
struct KZUISPREADSHEET_PAGE;
struct KZUISPREADSHEET_COLUMN;
struct KZUISPREADSHEET_RECT;

// 1 when row i's key is the greater, -1 the smaller, 0 equal.
using PAGEDATA_COMPARATOR = int32_t (*)(const void* keys, int32_t i, int32_t j);

// The title token a page writes by default (its title text).
constexpr string_crc PAGEDATA_TITLE_TOKEN = 0x41849fb4u;

class PAGEDATAHANDLER_INTERFACE : public KZBASECLASS {
    KZ_CLASS("PAGEDATAHANDLER_INTERFACE", KZBASECLASS)

    PAGEDATAHANDLER_INTERFACE() = default;
    ~PAGEDATAHANDLER_INTERFACE() override;
    PAGEDATAHANDLER_INTERFACE(const PAGEDATAHANDLER_INTERFACE&) = delete;
    PAGEDATAHANDLER_INTERFACE& operator=(const PAGEDATAHANDLER_INTERFACE&) = delete;

    virtual void Populate(KZUISPREADSHEET_PAGE* page) = 0;
    virtual void Clear();
    virtual void Refresh(KZUISPREADSHEET_PAGE* page);
    virtual PAGEDATA_COMPARATOR PrepareSort(KZUISPREADSHEET_PAGE*, const void** keys) {
        *keys = nullptr;
        return nullptr;
    }
    virtual void EndSort(KZUISPREADSHEET_PAGE*) {}
    virtual void* GetRow(int32_t row);
    virtual int32_t MeasureCellLines(KZTEXT*, KZUISPREADSHEET_PAGE*, int32_t, int32_t, const KZUISPREADSHEET_COLUMN*) {
        return 1;
    }
    virtual void DrawCell(KZUISPREADSHEET_PAGE* page, KZTEXT* text, int32_t screen_row, int32_t screen_column,
                          int32_t row, int32_t column, const KZUISPREADSHEET_COLUMN* record,
                          const KZUISPREADSHEET_RECT& cell, const KZUISPREADSHEET_RECT& visible);
    virtual void FillCell(KZTEXT*, int32_t, int32_t, const KZUISPREADSHEET_COLUMN*, const KZUISPREADSHEET_RECT&,
                          const KZUISPREADSHEET_RECT&) {}
    virtual int RowPasses(int32_t) { return 1; }
    virtual int32_t GetRowLines(int32_t row);
    virtual int IsHeaderRow(int32_t) { return 0; }
    virtual int32_t GetCellLines(KZUISPREADSHEET_PAGE*, int32_t row, int32_t) { return GetRowLines(row); }
    virtual int FilterNext(KZUISPREADSHEET_PAGE*, KZUIELEMENT*, int32_t) { return 0; }
    virtual int FilterPrevious(KZUISPREADSHEET_PAGE*, KZUIELEMENT*, int32_t) { return 0; }
    virtual int HasFilter() { return 0; }
    virtual void WriteTitleToken(KZSTRINGBUFFER* buffer, KZUISPREADSHEET_PAGE* page, const kzwchar** cursor);

    // Each row's line count: the most lines a cell of it measures (pages
    // whose flags allow several lines only).
    void ComputeRowLines(KZUISPREADSHEET_PAGE* page);
    bool AnyRowPasses();
    // Rows for count entries from the page heap (nulls; false when none
    // could be had).
    bool AllocateRows(int32_t count);

    int32_t RowCount = 0;
    void** Rows = nullptr;
    int32_t* RowLines = nullptr;
};

// A choice filter of a page.
class PAGEDATAHANDLER_FILTER : public KZBASECLASS {
    KZ_CLASS("PAGEDATAHANDLER_FILTER", KZBASECLASS)
    virtual void Reset() = 0;
    virtual int Next() = 0;
    virtual int Previous() = 0;
    virtual int Test(const void* row) = 0;
    virtual void WriteLabel(KZSTRINGBUFFER* buffer, const kzwchar** cursor) = 0;
    int32_t Choice = 0;
};

// A page that owns a choice filter: rows pass by the filter's test.
class PAGEDATAHANDLER_FILTERED_PAGE : public PAGEDATAHANDLER_INTERFACE {
    KZ_CLASS("PAGEDATAHANDLER_FILTERED_PAGE", PAGEDATAHANDLER_INTERFACE)
    // A row index at or past RowCount is no row (0), whatever the caller.
    int RowPasses(int32_t row) override;
    int FilterNext(KZUISPREADSHEET_PAGE*, KZUIELEMENT*, int32_t) override { return filter ? filter->Next() : 0; }
    int FilterPrevious(KZUISPREADSHEET_PAGE*, KZUIELEMENT*, int32_t) override {
        return filter ? filter->Previous() : 0;
    }
    int HasFilter() override { return filter != nullptr; }
    void WriteTitleToken(KZSTRINGBUFFER* buffer, KZUISPREADSHEET_PAGE* page, const kzwchar** cursor) override;

    PAGEDATAHANDLER_FILTER* filter = nullptr;
    string_crc filter_token = KZStringCrcConst("CURRENT_FILTER");
};

// The heap the rows and line counts come from (the UI's own when unset).
void PageData_SetHeap(KZHEAPINTERFACE* heap);
KZHEAPINTERFACE* PageData_GetHeap();

// Sorts the map (rows given as entries) with the page's comparator: nothing
// without one; only EndSort when no neighbours differ; else a heap sort in
// the page's direction, then EndSort.
void PageData_SortMap(PAGEDATAHANDLER_INTERFACE* handler, KZUISPREADSHEET_PAGE* page, int32_t* map, int32_t count,
                      int32_t direction);
