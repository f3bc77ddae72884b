#include "common/kzui/kzuispreadsheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/pagedatahandler.h"
#include "common/kzui/spreadsheetinterfaces.h"
#include "common/kzui/spreadsheetregistry.h"
#include "common/kzui/uipages.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;
using kzui_testing::TREE;

// Rows whose integer keys the test gives; sorts by them.
class SHEET_TEST_ROWS final : public PAGEDATAHANDLER_INTERFACE {
    KZ_CLASS("SHEET_TEST_ROWS", PAGEDATAHANDLER_INTERFACE)
    void Populate(KZUISPREADSHEET_PAGE*) override {
        AllocateRows(static_cast<int32_t>(Keys().size()));
        for (int32_t i = 0; i < RowCount; ++i) Rows[i] = &Keys()[static_cast<size_t>(i)];
    }
    PAGEDATA_COMPARATOR PrepareSort(KZUISPREADSHEET_PAGE*, const void** keys) override {
        *keys = Keys().data();
        return [](const void* k, int32_t i, int32_t j) -> int32_t {
            const int32_t* values = static_cast<const int32_t*>(k);
            return values[i] > values[j] ? 1 : values[i] < values[j] ? -1 : 0;
        };
    }
    void EndSort(KZUISPREADSHEET_PAGE*) override { ++end_sorts; }

public:
    static std::vector<int32_t>& Keys() {
        static std::vector<int32_t> keys;
        return keys;
    }
    static inline int32_t end_sorts = 0;
};

// Row 2 is a section heading the cursor may not rest on.
class SHEET_HEADED_ROWS final : public PAGEDATAHANDLER_INTERFACE {
    KZ_CLASS("SHEET_HEADED_ROWS", PAGEDATAHANDLER_INTERFACE)
    void Populate(KZUISPREADSHEET_PAGE*) override { AllocateRows(5); }
    int IsHeaderRow(int32_t row) override { return row == 2 || row == 4; }
};

KZUIELEMENT_SOURCE_COMMAND SetCrc(const char* key, string_crc value) { return kzui_testing::Set(key, KZUIArg_Crc(value)); }
KZUIELEMENT_SOURCE_COMMAND SetInt(const char* key, int32_t value) { return kzui_testing::Set(key, KZUIArg_Int(value)); }
KZUIELEMENT_SOURCE_COMMAND SetFloat(const char* key, float value) { return kzui_testing::Set(key, KZUIArg_Float(value)); }

KZUIELEMENT_SOURCE Column(float width = 100.0f) {
    KZUIELEMENT_SOURCE column = Element("Column", "Spreadsheet_Column");
    kzui_testing::On(&column, "START_STATE", "InitValues", {SetFloat("Width", width)});
    return column;
}

KZUIELEMENT_SOURCE Page(int32_t columns, std::vector<KZUIELEMENT_SOURCE_COMMAND> values = {}) {
    KZUIELEMENT_SOURCE page = Element("Page", "Spreadsheet_Page");
    for (int32_t c = 0; c < columns; ++c) page.children.push_back(Column());
    values.push_back(SetCrc("DataType", Crc("SheetTestRows")));
    kzui_testing::On(&page, "START_STATE", "InitValues", std::move(values));
    return page;
}

KZUIELEMENT_SOURCE Sheet(const char* name, string_crc style, std::vector<KZUIELEMENT_SOURCE> pages) {
    KZUIELEMENT_SOURCE sheet = Element(name, "Spreadsheet", std::move(pages));
    kzui_testing::On(&sheet, "START_STATE", "InitValues",
                     {SetCrc("DisplayStyle", style), SetFloat("Width", 600), SetFloat("Height", 400)});
    return sheet;
}

class Spreadsheets : public ::testing::Test {
protected:
    Spreadsheets() {
        ui_->Reset();
        ui_->Start();
        Spreadsheet_InitModule();
        Spreadsheet_RegisterHandlerKind(Crc("SheetTestRows"), [](KZUISPREADSHEET_PAGE*) {
            return static_cast<PAGEDATAHANDLER_INTERFACE*>(new SHEET_TEST_ROWS);
        });
        Spreadsheet_RegisterHandlerKind(Crc("SheetHeadedRows"), [](KZUISPREADSHEET_PAGE*) {
            return static_cast<PAGEDATAHANDLER_INTERFACE*>(new SHEET_HEADED_ROWS);
        });
        SHEET_TEST_ROWS::Keys() = {10, 20, 30, 40, 50};
        SHEET_TEST_ROWS::end_sorts = 0;
    }
    ~Spreadsheets() override {
        for (auto& tree : trees_)
            if (ui_->IsRoot(tree->Root())) ui_->PopRoot(tree->Root());
        ui_->Reset();
        Spreadsheet_ShutdownModule();
        Spreadsheet_ForgetHandlerKinds();
    }
    TREE* Push(KZUIELEMENT_SOURCE source) {
        trees_.push_back(std::make_unique<TREE>(Element("Root", "Group", {std::move(source)})));
        ui_->PushRoot(trees_.back()->Root(), 0, 1);
        return trees_.back().get();
    }
    KZUISPREADSHEET* PushSheet(const char* name, string_crc style, std::vector<KZUIELEMENT_SOURCE> pages) {
        TREE* tree = Push(Sheet(name, style, std::move(pages)));
        return KZUISPREADSHEET_Of(tree->Root()->first_child);
    }
    KZUI* ui_ = KZUI_Get();
    std::vector<std::unique_ptr<TREE>> trees_;
};

TEST_F(Spreadsheets, NextPageWrapsToTheFirstAndASinglePageDoesNotTurn) {
    KZUISPREADSHEET* sheet = PushSheet("Three", SPREADSHEET_STYLE_BASIC, {Page(2), Page(2), Page(2)});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->current_page, 0);
    EXPECT_EQ(sheet->laid_out_page, INT32_MAX) << "the first layout is still to come";
    EXPECT_EQ(sheet->SetCurrentPageIndex(2), 1);
    EXPECT_EQ(sheet->NextPage(), 1);
    EXPECT_EQ(sheet->current_page, 0);
    EXPECT_EQ(sheet->PrevPage(), 1);
    EXPECT_EQ(sheet->current_page, 2);

    KZUISPREADSHEET* single = PushSheet("One", SPREADSHEET_STYLE_BASIC, {Page(2)});
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->NextPage(), 0);
    EXPECT_EQ(single->current_page, 0);
}

TEST_F(Spreadsheets, AnUnregisteredDisplayStyleMakesNoSheet) {
    TREE* tree = Push(Sheet("Unknown", Crc("NO_SUCH_STYLE"), {Page(1)}));
    KZUIELEMENT* element = tree->Root()->first_child;
    EXPECT_EQ(KZUISPREADSHEET_Of(element), nullptr);
    EXPECT_EQ(KZUI_GetSpreadsheetPool()->FreeCount(KZUISPREADSHEET_POOL::SHEETS), KZUISPREADSHEET_POOL_SHEETS);
    EXPECT_EQ(KZUI_GetSpreadsheetPool()->FreeCount(KZUISPREADSHEET_POOL::PAGES), KZUISPREADSHEET_POOL_PAGES);
    EXPECT_EQ(ui_->SendEvent(element, KZStringCrcConst("Menu_Down")), 0);
    EXPECT_EQ(Spreadsheet_GetActiveSpreadsheet(), nullptr);
}

TEST_F(Spreadsheets, APoolThatRunsOutRefusesTheSheetAndKeepsItsRecords) {
    struct CASE {
        const char* what;
        int32_t pages;
        int32_t columns;
    } cases[] = {{"65 pages", 65, 0}, {"513 columns", 1, 513}};
    KZUISPREADSHEET_POOL* pool = KZUI_GetSpreadsheetPool();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KZUIELEMENT_SOURCE> pages;
        for (int32_t p = 0; p < c.pages; ++p) pages.push_back(Page(c.columns));
        EXPECT_EQ(PushSheet("TooBig", SPREADSHEET_STYLE_BASIC, std::move(pages)), nullptr);
        EXPECT_EQ(pool->FreeCount(KZUISPREADSHEET_POOL::SHEETS), KZUISPREADSHEET_POOL_SHEETS);
        EXPECT_EQ(pool->FreeCount(KZUISPREADSHEET_POOL::PAGES), KZUISPREADSHEET_POOL_PAGES);
        EXPECT_EQ(pool->FreeCount(KZUISPREADSHEET_POOL::COLUMNS), KZUISPREADSHEET_POOL_COLUMNS);
    }
    // A seventeenth sheet: sixteen of two styles take every record.
    for (int32_t i = 0; i < 16; ++i)
        ASSERT_NE(PushSheet("Full", i < 12 ? SPREADSHEET_STYLE_BASIC : SPREADSHEET_STYLE_NORMAL, {Page(1)}), nullptr) << i;
    EXPECT_EQ(PushSheet("Seventeenth", SPREADSHEET_STYLE_NORMAL, {Page(1)}), nullptr);
    EXPECT_EQ(pool->FreeCount(KZUISPREADSHEET_POOL::INTERFACES), 48 - 16) << "its interface went back";
}

TEST_F(Spreadsheets, AThirteenthSheetWorksButIsNotEntered) {
    std::vector<KZUISPREADSHEET*> sheets;
    for (int32_t i = 0; i < 13; ++i) {
        const std::string name = "Sheet" + std::to_string(i);
        sheets.push_back(PushSheet(name.c_str(), i < 12 ? SPREADSHEET_STYLE_BASIC : SPREADSHEET_STYLE_DARK, {Page(1)}));
        ASSERT_NE(sheets.back(), nullptr);
    }
    EXPECT_EQ(Spreadsheet_GetActiveSpreadsheet(), sheets[11]);
    EXPECT_EQ(Spreadsheet_GetName(sheets[12]), 0u);
    EXPECT_TRUE(Spreadsheet_IsRegistered(Crc("Sheet11")));
    EXPECT_FALSE(Spreadsheet_IsRegistered(Crc("Sheet12")));
}

TEST_F(Spreadsheets, DestroyingTheActiveSheetActivatesTheHighestFlaggedEntry) {
    std::vector<TREE*> trees;
    for (int32_t i = 0; i < 9; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        trees.push_back(Push(Sheet(name.c_str(), SPREADSHEET_STYLE_BASIC, {Page(1)})));
    }
    // Leave entries 3 (inactive), 7 (active flag set) and 8 (the active one).
    for (int32_t i : {0, 1, 2, 4, 5, 6}) ui_->PopRoot(trees[static_cast<size_t>(i)]->Root());
    Spreadsheet_SetActive(Crc("Entry3"), false);
    ASSERT_EQ(Spreadsheet_GetActiveIndex(), 8);
    ui_->PopRoot(trees[8]->Root());
    EXPECT_EQ(Spreadsheet_GetActiveIndex(), 7);
    EXPECT_TRUE(Spreadsheet_GetActiveByName(Crc("Entry7")));
    Spreadsheet_SetActive(Crc("Entry7"), false);
    EXPECT_EQ(Spreadsheet_GetActiveIndex(), 7) << "deactivating keeps the index";
    EXPECT_FALSE(Spreadsheet_GetActive(0));
}

TEST_F(Spreadsheets, SettingTheSelectedRowAtTheRowCountSelectsTheLastRow) {
    KZUISPREADSHEET* sheet = PushSheet("Rows", SPREADSHEET_STYLE_BASIC, {Page(2)});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Spreadsheet_GetRowCount(), 5);
    Spreadsheet_SetSelectedRow(5);
    EXPECT_EQ(Spreadsheet_GetSelectedRow(), 4);
    ui_->Update(1.0f / 60);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 4) << "the layout keeps it";
    EXPECT_TRUE(Spreadsheet_AreAnyRowsVisible());
    EXPECT_EQ(Spreadsheet_GetSelectedItem(0), &SHEET_TEST_ROWS::Keys()[4]);
}

TEST_F(Spreadsheets, DownMovesTheSelectionAndStopsAtTheLastRow) {
    KZUISPREADSHEET* sheet = PushSheet("Moves", SPREADSHEET_STYLE_BASIC, {Page(2)});
    ASSERT_NE(sheet, nullptr);
    ui_->Update(1.0f / 60);
    KZUIELEMENT* element = trees_.back()->Root()->first_child;
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(ui_->SendEvent(element, KZStringCrcConst("Menu_Down")), 1);
    EXPECT_EQ(Spreadsheet_GetSelectedRow(), 4);
    EXPECT_EQ(sheet->edge_flags[1], 1);
    ui_->SendEvent(element, KZStringCrcConst("Blur"));
    ui_->SendEvent(element, KZStringCrcConst("Menu_Up"));
    EXPECT_EQ(Spreadsheet_GetSelectedRow(), 4) << "an inactive sheet does not move";
}

TEST_F(Spreadsheets, DownSkipsASectionHeadingButNeverOntoTheLastRow) {
    KZUIELEMENT_SOURCE page = Element("Page", "Spreadsheet_Page", {Column()});
    kzui_testing::On(&page, "START_STATE", "InitValues", {SetCrc("DataType", Crc("SheetHeadedRows"))});
    KZUISPREADSHEET* sheet = PushSheet("Headings", SPREADSHEET_STYLE_NORMAL, {page});
    ASSERT_NE(sheet, nullptr);
    ui_->Update(1.0f / 60);
    sheet->MoveDown(0);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 1);
    sheet->MoveDown(0);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 3) << "row 2 is a heading";
    sheet->MoveDown(0);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 4) << "the last row ends the skipping";
    sheet->MoveUp(0);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 3);
    sheet->MoveUp(0);
    EXPECT_EQ(sheet->GetCurrentPage()->selected_row, 1);
}

TEST_F(Spreadsheets, ANoticeRaisedWhileClicksAreBlockedOutIsDropped) {
    TREE* tree = Push(Sheet("Notices", SPREADSHEET_STYLE_BASIC, {Page(1), Page(1)}));
    KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(tree->Root()->first_child);
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(Spreadsheet_GetInputBlockOut(), 0.0f) << "a new sheet blocks its clicks for a while";
    sheet->NextPage();
    EXPECT_EQ(sheet->page_notice, 1);
    Spreadsheet_SendNotifications(tree->Root());
    EXPECT_EQ(sheet->page_notice, 0) << "dropped, not sent";
}

TEST_F(Spreadsheets, SortingTheSameColumnTwiceFlipsTheOrder) {
    KZUISPREADSHEET* sheet = PushSheet("Sorted", SPREADSHEET_STYLE_NORMAL, {Page(2)});
    ASSERT_NE(sheet, nullptr);
    KZUISPREADSHEET_PAGE* page = sheet->GetCurrentPage();
    page->flags |= SPREADSHEET_PAGE_SORTABLE;
    KZUIELEMENT* element = trees_.back()->Root()->first_child;
    const uint32_t before = page->flags & SPREADSHEET_PAGE_SORT_ORDER;
    ui_->SendEvent(element, KZStringCrcConst("SPREADSHEET_SORT"));
    EXPECT_NE(page->flags & SPREADSHEET_PAGE_SORT_ORDER, before);
    ui_->SendEvent(element, KZStringCrcConst("SPREADSHEET_SORT"));
    EXPECT_EQ(page->flags & SPREADSHEET_PAGE_SORT_ORDER, before);
    // A new column starts from its own default direction (ascending here).
    page->selected_column = 1;
    page->flags &= ~SPREADSHEET_PAGE_SORT_ORDER;
    ui_->SendEvent(element, KZStringCrcConst("Menu_Online"));
    EXPECT_EQ(page->sort_column, 1);
    EXPECT_NE(page->flags & SPREADSHEET_PAGE_SORT_ORDER, 0u);
}

TEST_F(Spreadsheets, AHeaderCountOfTwoKeepsTheFirstTwoRowsInPlace) {
    SHEET_TEST_ROWS::Keys() = {5, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    KZUISPREADSHEET* sheet = PushSheet("Headed", SPREADSHEET_STYLE_NORMAL, {Page(1, {SetInt("NumHeaderRows", 2)})});
    ASSERT_NE(sheet, nullptr);
    KZUISPREADSHEET_PAGE* page = sheet->GetCurrentPage();
    page->flags |= SPREADSHEET_PAGE_SORTABLE;
    page->flags &= ~SPREADSHEET_PAGE_SORT_ORDER;
    EXPECT_EQ(sheet->data.interface->GetSortableRowCount(), 10);
    sheet->Sort();
    ASSERT_EQ(page->sort_map_size, 12);
    EXPECT_EQ(page->sort_map[0], 0);
    EXPECT_EQ(page->sort_map[1], 1);
    EXPECT_EQ(page->sort_map[2], 11) << "key 10 first: descending with the order bit clear";
    EXPECT_EQ(page->sort_map[11], 2);
    EXPECT_EQ(SHEET_TEST_ROWS::end_sorts, 1);
}

TEST(SpreadsheetSorting, KeysOneThreeTwoSortByDirection) {
    SHEET_TEST_ROWS::Keys() = {1, 3, 2};
    SHEET_TEST_ROWS handler;
    handler.Populate(nullptr);
    const int32_t* keys = SHEET_TEST_ROWS::Keys().data();
    for (int32_t direction : {0, 1}) {
        int32_t map[3] = {0, 1, 2};
        PageData_SortMap(&handler, nullptr, map, 3, direction);
        const int32_t expected[2][3] = {{3, 2, 1}, {1, 2, 3}};
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(keys[map[i]], expected[direction][i]) << direction << " " << i;
    }
    // All neighbours equal: the order stays and only the end is told.
    SHEET_TEST_ROWS::Keys() = {4, 4, 4};
    SHEET_TEST_ROWS::end_sorts = 0;
    int32_t map[3] = {2, 0, 1};
    PageData_SortMap(&handler, nullptr, map, 3, 0);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(SHEET_TEST_ROWS::end_sorts, 1);
    handler.Clear();
}

TEST(SpreadsheetStyles, BasicRowsNextToTheSelectionMoveFiveUnitsAway) {
    EXPECT_EQ(SpreadsheetInterface_OffsetNearSelection(4, 5.0f), -5.0f);
    EXPECT_EQ(SpreadsheetInterface_OffsetNearSelection(6, 5.0f), 5.0f);
    EXPECT_EQ(SpreadsheetInterface_OffsetNearSelection(3, 5.0f), 0.0f);
    EXPECT_EQ(SpreadsheetInterface_OffsetNearSelection(7, 5.0f), 0.0f);
    EXPECT_EQ(SpreadsheetInterface_OffsetNearSelection(5, 5.0f), 0.0f);
}

TEST(SpreadsheetStyles, ThumbsOfBothFamilies) {
    const KZUISPREADSHEET_RECT bar{0, 0, 5, 200};
    SPREADSHEET_INTERFACE_BASIC basic;
    basic.DrawVerticalBar(10, 5, 5, bar);
    EXPECT_FLOAT_EQ(basic.vertical_thumb.length, 100.0f) << "half the track for half the rows";
    EXPECT_FLOAT_EQ(basic.vertical_thumb.start, 100.0f) << "at the end of the track";
    SPREADSHEET_INTERFACE_NORMAL normal;
    for (float visible : {5.0f, 9.0f}) {
        normal.DrawVerticalBar(10, 10 - visible, visible, bar);
        EXPECT_FLOAT_EQ(normal.vertical_thumb.length, 40.0f);
        EXPECT_FLOAT_EQ(normal.vertical_thumb.start, 160.0f);
    }
}

TEST(SpreadsheetStyles, ASpringCloseToItsTargetSnaps) {
    SPREADSHEET_SPRING spring{9.95f, 0.01f};
    spring.Step(10.0f, 0.001f);
    EXPECT_EQ(spring.value, 10.0f);
    EXPECT_EQ(spring.velocity, 0.0f);
    SPREADSHEET_SPRING far{0.0f, 0.0f};
    far.Step(10.0f, 0.1f);
    EXPECT_GT(far.value, 0.0f);
    EXPECT_LT(far.value, 10.0f);
}

TEST_F(Spreadsheets, DraggingTheVerticalBarTo90PercentReachesTheEndOfARangeOf180) {
    KZUISPREADSHEET* sheet = PushSheet("Drag", SPREADSHEET_STYLE_BASIC, {Page(1)});
    ASSERT_NE(sheet, nullptr);
    sheet->show_vertical_bar = 1;
    sheet->vertical_bar = {500, 0, 5, 200};
    sheet->content_height = 380;
    sheet->cell.height = 200;
    sheet->select_press = 1;
    sheet->pointer_x = 502;
    sheet->pointer_y = 180;
    sheet->DragScrollBars();
    EXPECT_EQ(sheet->drag_state, 2);
    EXPECT_FLOAT_EQ(sheet->GetCurrentPage()->vertical_offset, 180.0f);
    sheet->pointer_y = 90;
    sheet->select_press = 0;
    sheet->DragScrollBars();
    EXPECT_FLOAT_EQ(sheet->GetCurrentPage()->vertical_offset, 90.0f) << "(180 + 20) x 0.45: the drag goes on";
}

TEST(SpreadsheetBars, TheHitTestZonesOfABar) {
    SPREADSHEET_INTERFACE_BASIC basic;
    const KZUISPREADSHEET_RECT bar{0, 100, 5, 200};
    EXPECT_EQ(basic.HitTestVerticalBar(105, 400, 100, 200, bar), 4);
    EXPECT_EQ(basic.HitTestVerticalBar(295, 400, 0, 200, bar), 0);
    EXPECT_EQ(basic.HitTestVerticalBar(150, 400, 0, 200, bar), 2) << "the thumb covers the first half";
}

// Counts the cells a draw asks for.
class COUNTING_STYLE final : public SPREADSHEET_INTERFACE_COMMON {
    KZ_CLASS("COUNTING_STYLE", SPREADSHEET_INTERFACE_COMMON)
    void DrawCellBackground(int32_t, int32_t column, int32_t, int32_t, const KZUISPREADSHEET_RECT&,
                            const KZUISPREADSHEET_RECT&) override {
        if (column > last_column) last_column = column;
        ++cells;
    }
    float ThumbLength(float, float, float) const override { return 1.0f; }
    string_crc* GetStyleName(string_crc* out) const override {
        *out = KZStringCrcConst("COUNTING");
        return out;
    }

public:
    int32_t cells = 0;
    int32_t last_column = -1;
};

TEST_F(Spreadsheets, ADrawOfThirtyColumnsOnScreenDrawsTheFirstTwentyFour) {
    COUNTING_STYLE style;
    KZUI_GetSpreadsheetPool()->AddInterface(&style);
    KZUIELEMENT_SOURCE page = Element("Page", "Spreadsheet_Page");
    for (int32_t c = 0; c < 30; ++c) page.children.push_back(Column(10.0f));
    kzui_testing::On(&page, "START_STATE", "InitValues", {SetCrc("DataType", Crc("SheetTestRows"))});
    KZUISPREADSHEET* sheet = PushSheet("Wide", KZStringCrcConst("COUNTING"), {page});
    ASSERT_NE(sheet, nullptr);
    ui_->Update(1.0f / 60);
    sheet->Draw();
    EXPECT_EQ(style.last_column, 23);
    EXPECT_EQ(style.cells, 24 * 5);
    ui_->PopRoot(trees_.back()->Root());
}

class SHEET_FILTER final : public PAGEDATAHANDLER_FILTER {
    KZ_CLASS("SHEET_FILTER", PAGEDATAHANDLER_FILTER)
    void Reset() override { Choice = 0; }
    int Next() override { return 1; }
    int Previous() override { return 1; }
    int Test(const void*) override { return 1; }
    void WriteLabel(KZSTRINGBUFFER*, const kzwchar**) override {}
};

class SHEET_FILTERED final : public PAGEDATAHANDLER_FILTERED_PAGE {
    KZ_CLASS("SHEET_FILTERED", PAGEDATAHANDLER_FILTERED_PAGE)
    void Populate(KZUISPREADSHEET_PAGE*) override { AllocateRows(3); }
};

TEST(PageDataHandlers, AFilteredPageAnswersNoForRowsPastItsCount) {
    SHEET_FILTERED page;
    SHEET_FILTER filter;
    page.Populate(nullptr);
    page.filter = &filter;
    EXPECT_EQ(page.RowPasses(2), 1);
    EXPECT_EQ(page.RowPasses(3), 0);
    EXPECT_EQ(page.RowPasses(-1), 0);
    page.filter = nullptr;
    EXPECT_EQ(page.RowPasses(0), 0) << "no filter: a null row does not pass";
    EXPECT_EQ(page.GetRow(3), nullptr);
    page.Clear();
    EXPECT_EQ(page.GetRow(0), nullptr);
    EXPECT_FALSE(page.AnyRowPasses());
}

// Cells of 1, 3 and 2 lines.
class SHEET_LINES final : public PAGEDATAHANDLER_INTERFACE {
    KZ_CLASS("SHEET_LINES", PAGEDATAHANDLER_INTERFACE)
    void Populate(KZUISPREADSHEET_PAGE*) override { AllocateRows(2); }
    int32_t MeasureCellLines(KZTEXT*, KZUISPREADSHEET_PAGE*, int32_t, int32_t column,
                             const KZUISPREADSHEET_COLUMN*) override {
        const int32_t lines[3] = {1, 3, 2};
        return lines[column];
    }
};

TEST(PageDataHandlers, ARowTakesTheLinesOfItsTallestCell) {
    SHEET_LINES handler;
    KZUISPREADSHEET_COLUMN columns[3];
    KZUISPREADSHEET_COLUMN* column_pointers[3] = {&columns[0], &columns[1], &columns[2]};
    KZUISPREADSHEET_PAGE page;
    page.column_count = 3;
    page.columns = column_pointers;
    handler.Populate(&page);
    page.flags &= ~SPREADSHEET_PAGE_MULTI_LINE;
    handler.ComputeRowLines(&page);
    EXPECT_EQ(handler.GetRowLines(1), 1);
    EXPECT_EQ(handler.GetCellLines(&page, 0, 0), 1);
    page.flags |= SPREADSHEET_PAGE_MULTI_LINE;
    handler.ComputeRowLines(&page);
    EXPECT_EQ(handler.GetRowLines(1), 3);
    handler.Refresh(&page);
    EXPECT_EQ(handler.RowCount, 2);
    EXPECT_EQ(handler.GetRowLines(0), 1) << "a refresh starts the line counts over";
    handler.Clear();
}

}  // namespace
