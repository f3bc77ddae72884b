#include "common/menus/menutable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/lockstep/lockstep.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menuinput.h"
#include "common/menus/menulayout.h"
#include "common/menus/menustack.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"

namespace {

// A text that records what is printed on it: the text id and the
// parameters after the handler-list anchor, formatted.
class RecordingTableText : public KZTEXT {
public:
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) override {
        ids.push_back(text_id);
        std::vector<std::u16string> values;
        for (int32_t i = 1; pack && i < pack->count; ++i) {
            kzwchar out[64] = {};
            KZSTRINGBUFFER buffer(out, 64, 0);
            pack->entries[i].handler(&buffer, pack->entries[i].value, u"}");
            values.emplace_back(out, buffer.GetLength());
        }
        parameters.push_back(values);
    }
    std::vector<uint32_t> ids;
    std::vector<std::vector<std::u16string>> parameters;
};

// Test data: rows with a key, built in order.
struct TABLE_TEST_DATA {
    int32_t rows = 4;
    std::vector<float> keys = {2, 1, 2, 1};
    std::vector<std::string> calls;
};
TABLE_TEST_DATA g_table_data;

uint64_t TableTestRowCount(MENU_TABLE_CALL&) { return static_cast<uint64_t>(g_table_data.rows); }
uint64_t TableTestRowData(MENU_TABLE_CALL& call) { return call.arguments[0] + 100; }
uint64_t TableTestKey(MENU_TABLE_CALL& call) {
    return MenuTable_FloatAnswer(g_table_data.keys[static_cast<size_t>(call.arguments[0])]);
}
uint64_t TableTestRecordDescription(MENU_TABLE_CALL&) {
    g_table_data.calls.push_back("description");
    return 0;
}
uint64_t TableTestRecordSet(MENU_TABLE_CALL&) {
    g_table_data.calls.push_back("set");
    return 0;
}
uint64_t TableTestRecordCell(MENU_TABLE_CALL&) {
    g_table_data.calls.push_back("cell");
    return 0;
}
uint64_t TableTestRecordAfterChange(MENU_TABLE_CALL&) {
    g_table_data.calls.push_back("after");
    return 0;
}

constexpr uint16_t kArgRow = MENU_TABLE_ARG_ROW;
const MENU_TABLE_CALLBACK kRowCount{TableTestRowCount, 0, 0, {}};
const MENU_TABLE_CALLBACK kRowData{TableTestRowData, kArgRow, 1, {}};
const MENU_TABLE_CALLBACK kKey{TableTestKey, kArgRow, 1, {}};
const MENU_TABLE_CALLBACK kDescriptionAction{TableTestRecordDescription, 0, 0, {}};
const MENU_TABLE_CALLBACK kSetAction{TableTestRecordSet, 0, 0, {}};
const MENU_TABLE_CALLBACK kCellAction{TableTestRecordCell, 0, 0, {}};
const MENU_TABLE_CALLBACK kAfterChange{TableTestRecordAfterChange, 0, 0, {}};

MENU_TABLE_COLUMN MakeColumn(uint32_t kind) {
    MENU_TABLE_COLUMN column;
    column.packed = MenuTable_PackColumn(kind);
    column.display = &kKey;
    column.actions[0] = &kCellAction;
    return column;
}

const MENU_TABLE_COLUMN kNumberColumn = MakeColumn(MENU_TABLE_CELL_NUMBER);
const MENU_TABLE_COLUMN kTextColumn = MakeColumn(MENU_TABLE_CELL_TEXT);
const MENU_TABLE_COLUMN* const kTwoColumns[] = {&kNumberColumn, &kTextColumn, nullptr};
const MENU_TABLE_COLUMN* const kNoColumns[] = {nullptr};
const int32_t kNoSort[] = {MENU_TABLE_SORT_LIST_END};

MENU_TABLE_COLUMN_SET MakeSet(const MENU_TABLE_COLUMN* const* columns) {
    MENU_TABLE_COLUMN_SET set;
    set.row_count = &kRowCount;
    set.row_data = &kRowData;
    set.actions[0] = &kSetAction;
    set.sort_list = kNoSort;
    set.columns = columns;
    return set;
}

const MENU_TABLE_COLUMN_SET kTwoColumnSet = MakeSet(kTwoColumns);
const MENU_TABLE_COLUMN_SET kEmptySet = MakeSet(kNoColumns);
const MENU_TABLE_COLUMN_SET* const kTwoColumnPage[] = {&kTwoColumnSet, nullptr};
const MENU_TABLE_COLUMN_SET* const kEmptyPage[] = {&kEmptySet, nullptr};
const MENU_TABLE_COLUMN_SET* const kTwoSetPage[] = {&kTwoColumnSet, &kEmptySet, nullptr};

MENU_TABLE_DESCRIPTION MakeDescription(const MENU_TABLE_COLUMN_SET* const* page) {
    MENU_TABLE_DESCRIPTION description;
    description.flags = MENU_TABLE_DESC_ROW_SELECTION | MENU_TABLE_DESC_VERTICAL_BAR;
    description.actions[0] = &kDescriptionAction;
    description.after_change = &kAfterChange;
    description.pages[0] = page;
    return description;
}

class MenuTableTest : public ::testing::Test {
protected:
    MenuTableTest() {
        g_table_data = TABLE_TEST_DATA{};
        Menu_InitStackPool();
        Menu_ResetMenuAudio();
        MenuTable_SetTextObject(&text_);
    }
    ~MenuTableTest() override {
        MenuTable_Free(&table_);
        MenuTable_SetTextObject(nullptr);
        Menu_InitStackPool();
    }
    void Build(const MENU_TABLE_DESCRIPTION& description) {
        description_ = description;
        MenuTable_Init(&table_, &description_, nullptr, 0, 600, 0, 400);
    }
    // A stack whose top menu has the tables of the placements.
    MENUKIT_MENU_STACK* PushTableMenu(const MENU_TABLE_PLACEMENT* placements) {
        Menu_InitMenu(&root_menu_);
        Menu_InitMenu(&table_menu_);
        table_menu_.callback = MenuTables_Callback;
        table_menu_.tables = placements;
        MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root_menu_));
        stack->Push(&table_menu_);
        return stack;
    }
    std::vector<uint64_t> RowOrder() const {
        return std::vector<uint64_t>(table_.row_data, table_.row_data + table_.row_count);
    }

    RecordingTableText text_;
    MENUKIT_MENU root_menu_, table_menu_;
    MENU_TABLE_DESCRIPTION description_;
    MENU_TABLE table_;
};

TEST_F(MenuTableTest, ColumnSetWithoutColumnsHasNoVisibleColumnsAndClampsSelectionsToZero) {
    Build(MakeDescription(kEmptyPage));
    EXPECT_EQ(table_.visible_columns, 0);
    MenuTable_SetSelectedColumn(&table_, 5);
    MenuTable_SetSelectedRow(&table_, 2);
    EXPECT_EQ(table_.selected_column, 0);
    EXPECT_EQ(table_.selected_row, 2);
    MenuTable_SetSelectedRow(&table_, 9);
    EXPECT_EQ(table_.selected_row, 3);
    EXPECT_EQ(MenuTable_GetCell(&table_, 0, 0), nullptr);
}

TEST_F(MenuTableTest, NoRowsGivesNoCellsAndMovesDoNothingButPrimaryActionRunsTheUpperLevels) {
    g_table_data.rows = 0;
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_EQ(table_.row_count, 0);
    EXPECT_EQ(table_.cells, nullptr);
    EXPECT_FALSE(MenuTable_Up(&table_));
    EXPECT_FALSE(MenuTable_ScrollDown(&table_));
    EXPECT_EQ(Menu_GetLastMenuAudio(), 0u);
    EXPECT_TRUE(MenuTable_PrimaryAction(&table_));
    EXPECT_EQ(g_table_data.calls, (std::vector<std::string>{"description", "set"}));
}

TEST_F(MenuTableTest, PrimaryActionRunsDescriptionSetAndCellInOrderAndSecondaryStopsAtFirst) {
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_TRUE(MenuTable_PrimaryAction(&table_));
    EXPECT_EQ(g_table_data.calls, (std::vector<std::string>{"description", "set", "cell"}));
    g_table_data.calls.clear();
    EXPECT_FALSE(MenuTable_SecondaryAction(&table_));
    MENU_TABLE_DESCRIPTION with_secondary = MakeDescription(kTwoColumnPage);
    with_secondary.actions[1] = &kDescriptionAction;
    MenuTable_Free(&table_);
    Build(with_secondary);
    g_table_data.calls.clear();
    EXPECT_TRUE(MenuTable_SecondaryAction(&table_));
    EXPECT_EQ(g_table_data.calls, (std::vector<std::string>{"description"}));
}

TEST_F(MenuTableTest, EqualKeysKeepBuildOrderAscendingAndReverseItDescending) {
    Build(MakeDescription(kTwoColumnPage));
    // keys by build row: 2, 1, 2, 1 (row data 100..103)
    MenuTable_SortBy(&table_, 0, 0, 0);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{101, 103, 100, 102}));
    MenuTable_SortBy(&table_, 0, 1, 0);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{102, 100, 103, 101}));
    EXPECT_TRUE(table_.flags & MENU_TABLE_SORTED);
    EXPECT_EQ(table_.sort_column, 0);
}

TEST_F(MenuTableTest, TextColumnsSortByBuildOrderOnly) {
    Build(MakeDescription(kTwoColumnPage));
    MenuTable_SortBy(&table_, 1, 0, 1);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{100, 101, 102, 103}));
    MenuTable_SortBy(&table_, 1, 1, 1);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{103, 102, 101, 100}));
}

TEST_F(MenuTableTest, ManyRowsSortIntoKeyOrder) {
    g_table_data.rows = 50;
    g_table_data.keys.clear();
    for (int32_t i = 0; i < 50; ++i) g_table_data.keys.push_back(static_cast<float>((i * 37) % 50));
    Build(MakeDescription(kTwoColumnPage));
    MenuTable_SortBy(&table_, 0, 0, 0);
    for (int32_t r = 1; r < 50; ++r)
        EXPECT_LE(MenuTable_GetCell(&table_, r - 1, 0)->value.number, MenuTable_GetCell(&table_, r, 0)->value.number);
}

TEST_F(MenuTableTest, UpAndDownMoveTheSelectionWithTheMoveSoundWithinTheRows) {
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_FALSE(MenuTable_Up(&table_));
    EXPECT_TRUE(MenuTable_ScrollDown(&table_));
    EXPECT_EQ(table_.selected_row, 1);
    EXPECT_EQ(Menu_GetLastMenuAudio(), MENU_TABLE_MOVE_SOUND);
    for (int32_t i = 0; i < 5; ++i) MenuTable_ScrollDown(&table_);
    EXPECT_EQ(table_.selected_row, 3);
}

TEST_F(MenuTableTest, NextColumnSetWrapsAndAnswersZeroWithOneSet) {
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_EQ(MenuTable_NextColumnSet(&table_), 0);
    MENU_TABLE_DESCRIPTION two = MakeDescription(kTwoSetPage);
    MenuTable_Free(&table_);
    Build(two);
    EXPECT_EQ(MenuTable_NextColumnSet(&table_), 1);
    EXPECT_EQ(MenuTable_GetColumnSetIndex(&table_), 1);
    EXPECT_EQ(table_.visible_columns, 0);
    EXPECT_EQ(MenuTable_NextColumnSet(&table_), 1);
    EXPECT_EQ(MenuTable_GetColumnSetIndex(&table_), 0);
    EXPECT_EQ(table_.visible_columns, 2);
}

TEST_F(MenuTableTest, RefreshWithoutSelectionRestoreTakesTheRebuildSelection) {
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    description.flags |= MENU_TABLE_DESC_NO_SELECTION_RESTORE;
    Build(description);
    MenuTable_SetSelectedRow(&table_, 3);
    g_table_data.rows = 2;
    MenuTable_Refresh(&table_);
    EXPECT_EQ(table_.selected_row, 1);
    EXPECT_EQ(table_.selected_column, table_.first_scrolled_column);
}

TEST_F(MenuTableTest, RowCheckTogglesOnlyZeroAndOne) {
    static const MENU_TABLE_COLUMN check = MakeColumn(MENU_TABLE_CELL_CHECK);
    static const MENU_TABLE_COLUMN* const columns[] = {&check, nullptr};
    static const MENU_TABLE_COLUMN_SET set = MakeSet(columns);
    static const MENU_TABLE_COLUMN_SET* const page[] = {&set, nullptr};
    g_table_data.keys = {0, 1, 7, 0};
    Build(MakeDescription(page));
    // Integer-kind values come from the display callback's integer answer:
    // a float answer's bits, so set them directly.
    MenuTable_GetCell(&table_, 0, 0)->value.integer = 0;
    MenuTable_GetCell(&table_, 1, 0)->value.integer = 1;
    MenuTable_GetCell(&table_, 2, 0)->value.integer = 7;
    for (int32_t r = 0; r < 3; ++r) MenuTable_ToggleRowCheck(&table_, r);
    EXPECT_TRUE(MenuTable_IsRowChecked(&table_, 0));
    EXPECT_FALSE(MenuTable_IsRowChecked(&table_, 1));
    EXPECT_EQ(MenuTable_GetCell(&table_, 2, 0)->value.integer, 7);
}

struct NUMBER_FORMAT_CASE {
    uint32_t format;
    float value;
    uint32_t text_id;
    std::vector<std::u16string> parameters;
};

TEST_F(MenuTableTest, NumberFormatsPrintTheirTextsAndParameters) {
    const NUMBER_FORMAT_CASE cases[] = {
        {5, 0.3336f, 0x79e9fef8u, {u"3", u"3", u"4"}},
        {0, 12.7f, 0x103cdaf2u, {u"12"}},
        {1, 0.25f, 0xfa9e8d70u, {u"25"}},
        {3, 8.0f, 0x47ad2be1u, {u"42"}},
        {3, -8.0f, 0x4051d6eeu, {u"42"}},
        {8, 2.3f, 0x41e414b2u, {u"2"}},
        {8, 2.2f, 0x103cdaf2u, {u"2"}},
        {12, 4.0f, 0x13db3c54u, {}},
    };
    for (const NUMBER_FORMAT_CASE& test : cases) {
        RecordingTableText text;
        MenuTable_PrintNumber(&text, test.format, test.value);
        ASSERT_EQ(text.ids.size(), 1u) << test.format;
        EXPECT_EQ(text.ids[0], test.text_id) << test.format << " " << test.value;
        EXPECT_EQ(text.parameters[0], test.parameters) << test.format << " " << test.value;
    }
    RecordingTableText whole;
    MenuTable_PrintNumber(&whole, 5, 1.25f);
    EXPECT_EQ(whole.ids[0], 0x0300e068u);
}

uint64_t TableTestDataSetCount(MENU_TABLE_CALL&) { return 3; }
uint64_t TableTestRecordNextDataSet(MENU_TABLE_CALL& call) {
    g_table_data.calls.push_back("next data set " + std::to_string(call.arguments[0]));
    return 0;
}
const MENU_TABLE_CALLBACK kDataSetCount{TableTestDataSetCount, 0, 0, {}};
const MENU_TABLE_CALLBACK kNextDataSet{TableTestRecordNextDataSet, MENU_TABLE_ARG_DATA_SET, 1, {}};

TEST_F(MenuTableTest, DataSetsWrapAndRunTheirCallbackWithTheNewIndex) {
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    EXPECT_EQ(MenuTable_NextDataSet((Build(description), &table_)), 0);
    MenuTable_Free(&table_);
    description.data_set_count = &kDataSetCount;
    description.next_data_set = &kNextDataSet;
    Build(description);
    g_table_data.calls.clear();
    EXPECT_EQ(MenuTable_NextDataSet(&table_), 1);
    EXPECT_EQ(MenuTable_NextDataSet(&table_), 1);
    EXPECT_EQ(MenuTable_NextDataSet(&table_), 1);
    EXPECT_EQ(MenuTable_GetDataSetIndex(&table_), 0);
    EXPECT_EQ(g_table_data.calls[0], "next data set 1");
    EXPECT_EQ(g_table_data.calls[1], "after");
    EXPECT_EQ(MenuTable_PrevDataSet(&table_), 1);
    EXPECT_EQ(MenuTable_GetDataSetIndex(&table_), 2);
    MenuTable_SetDataSet(&table_, 7);
    EXPECT_EQ(MenuTable_GetDataSetIndex(&table_), 2);
}

TEST_F(MenuTableTest, SortingBySelectedColumnFlipsWithColumnSelectionAndRefusesNoSortColumns) {
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    description.flags |= MENU_TABLE_DESC_COLUMN_SELECTION;
    Build(description);
    MenuTable_SetSelectedRow(&table_, 2);
    MenuTable_SortBySelectedColumnWithSound(&table_);
    EXPECT_EQ(table_.descending, 1);  // a new sort column starts descending
    EXPECT_EQ(table_.selected_row, 0);
    EXPECT_EQ(Menu_GetLastMenuAudio(), MENU_TABLE_MOVE_SOUND);
    MenuTable_SortBySelectedColumn(&table_);
    EXPECT_EQ(table_.descending, 0);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{101, 103, 100, 102}));

    static MENU_TABLE_COLUMN unsortable = MakeColumn(MENU_TABLE_CELL_NUMBER);
    unsortable.no_sort = 1;
    static const MENU_TABLE_COLUMN* const columns[] = {&unsortable, nullptr};
    static const MENU_TABLE_COLUMN_SET set = MakeSet(columns);
    static const MENU_TABLE_COLUMN_SET* const page[] = {&set, nullptr};
    MenuTable_Free(&table_);
    Build(MakeDescription(page));
    MenuTable_SetSelectedRow(&table_, 2);
    MenuTable_SortBySelectedColumn(&table_);
    EXPECT_FALSE(table_.flags & MENU_TABLE_SORTED);
    EXPECT_EQ(table_.selected_row, 2);
}

TEST_F(MenuTableTest, KeepingTheSortAcrossColumnSetsCarriesOnlyARealSort) {
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoSetPage);
    description.flags |= MENU_TABLE_DESC_KEEP_SORT_COLUMN_SETS;
    static const MENU_TABLE_COLUMN_SET* const page[] = {&kTwoColumnSet, &kTwoColumnSet, nullptr};
    description.pages[0] = page;
    Build(description);
    MenuTable_NextColumnSet(&table_);
    EXPECT_FALSE(table_.flags & MENU_TABLE_SORTED);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{100, 101, 102, 103}));
    MenuTable_SortBy(&table_, 0, 0, 0);
    MenuTable_NextColumnSet(&table_);
    EXPECT_TRUE(table_.flags & MENU_TABLE_SORTED);
    EXPECT_EQ(RowOrder(), (std::vector<uint64_t>{101, 103, 100, 102}));
}

TEST_F(MenuTableTest, ABookmarkRestoresSelectionAndSortOnTheSameMenu) {
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    static const MENU_TABLE_PLACEMENT placements[] = {{&description, 0, 600, 0, 400}, {nullptr, 0, 0, 0, 0}};
    MENUKIT_MENU_STACK* stack = PushTableMenu(placements);
    MENU_TABLE* table = MenuTables_Get(stack, 0);
    MenuTable_SortBy(table, 0, 1, 0);
    MenuTable_SetSelectedRow(table, 2);
    MENU_TABLE_BOOKMARK bookmark;
    MenuTable_SaveBookmark(&bookmark, stack);
    MenuTable_Refresh(table);  // the rebuild forgets the sort
    EXPECT_FALSE(table->flags & MENU_TABLE_SORTED);
    MenuTable_RestoreBookmark(&bookmark);
    EXPECT_TRUE(table->flags & MENU_TABLE_SORTED);
    EXPECT_EQ(table->descending, 1);
    EXPECT_EQ(table->selected_row, 2);
    stack->Pop();
    MenuTable_RestoreBookmark(&bookmark);  // another menu on top: nothing happens
}

TEST_F(MenuTableTest, WithoutColumnSelectionLeftAndRightScrollTheColumns) {
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_FALSE(MenuTable_Left(&table_));
    // Both columns fit: there is nothing to scroll to.
    EXPECT_FALSE(MenuTable_Right(&table_));
    MENU_TABLE_DESCRIPTION selectable = MakeDescription(kTwoColumnPage);
    selectable.flags |= MENU_TABLE_DESC_COLUMN_SELECTION;
    MenuTable_Free(&table_);
    Build(selectable);
    EXPECT_TRUE(MenuTable_Right(&table_));
    EXPECT_EQ(table_.selected_column, 1);
    EXPECT_FALSE(MenuTable_Right(&table_));
}

TEST_F(MenuTableTest, LayoutFitsRowsAndScrollsToTheSelection) {
    g_table_data.rows = 40;
    g_table_data.keys.assign(40, 1.0f);
    Build(MakeDescription(kTwoColumnPage));
    // Style 0: 19-unit rows from the body top (title band off, no header: 4).
    EXPECT_FLOAT_EQ(table_.body_top, 4.0f);
    EXPECT_GT(table_.fitting_rows, 0);
    EXPECT_LT(table_.fitting_rows, 40);
    EXPECT_EQ(table_.vertical_overflow, 1);
    MenuTable_SetSelectedRow(&table_, 39);
    EXPECT_EQ(table_.first_visible_row, 40 - table_.fitting_rows);
    EXPECT_EQ(table_.fitting_columns, 2);
}

std::vector<float> g_drawn_widths;
float TableTestCustomWidth(MENU_TABLE*, MENU_TABLE_CELL*) { return 40.0f; }
float TableTestCustomHeight(MENU_TABLE*, MENU_TABLE_CELL*) { return 10.0f; }
void TableTestCustomDraw(MENU_TABLE*, MENU_TABLE_CELL*, float, float, float, float width) { g_drawn_widths.push_back(width); }

// A page of one custom column whose cells record the width they draw with.
const MENU_TABLE_COLUMN_SET* const* CustomColumnPage() {
    static const MENU_TABLE_COLUMN custom = [] {
        MENU_TABLE_COLUMN column = MakeColumn(MENU_TABLE_CELL_CUSTOM);
        column.width = TableTestCustomWidth;
        column.height = TableTestCustomHeight;
        column.draw = TableTestCustomDraw;
        return column;
    }();
    static const MENU_TABLE_COLUMN* const columns[] = {&custom, nullptr};
    static const MENU_TABLE_COLUMN_SET set = MakeSet(columns);
    static const MENU_TABLE_COLUMN_SET* const page[] = {&set, nullptr};
    return page;
}

TEST_F(MenuTableTest, ASingleColumnDrawsStretchedToTheBodyRight) {
    const MENU_TABLE_COLUMN_SET* const* page = CustomColumnPage();
    g_drawn_widths.clear();
    Build(MakeDescription(page));
    // A 10-unit cell takes one whole 19-unit row.
    EXPECT_FLOAT_EQ(MenuTable_GetRowHeight(&table_, 0), 19.0f);
    MenuTable_Draw(&table_);
    ASSERT_EQ(g_drawn_widths.size(), 4u);
    const float inner = table_.body_right - table_.body_left - 14.0f;
    EXPECT_FLOAT_EQ(g_drawn_widths[0], inner - (inner * 0.11f + 1.0f));
    MenuTable_SetShown(&table_, false);
    MenuTable_Draw(&table_);
    EXPECT_EQ(g_drawn_widths.size(), 4u);
}

TEST_F(MenuTableTest, TheFirstPointerEventOnlyWakesThePointerThenAHoveredCellIsSelectedAndActedOn) {
    Build(MakeDescription(kTwoColumnPage));
    EXPECT_EQ(MenuTable_HandleMouse(&table_), 0);
    EXPECT_TRUE(table_.pointer_state & MENU_TABLE_POINTER_ACTIVE);
    EXPECT_EQ(MenuTable_HandleMouse(&table_), 0);  // nothing hovered
    table_.pointer_state |= MENU_TABLE_POINTER_HOVER;
    table_.hover_row = 2;
    table_.hover_column = 1;
    g_table_data.calls.clear();
    EXPECT_EQ(MenuTable_HandleMouse(&table_), 1);
    EXPECT_EQ(table_.selected_row, 2);
    EXPECT_EQ(g_table_data.calls.front(), "description");
}

// ---- tables of a menu on a stack

MENU_TABLE_DESCRIPTION g_stack_description = MakeDescription(kTwoColumnPage);
const MENU_TABLE_PLACEMENT kFivePlacements[] = {
    {&g_stack_description, 0, 600, 0, 400}, {&g_stack_description, 0, 600, 0, 400},
    {&g_stack_description, 0, 600, 0, 400}, {&g_stack_description, 0, 600, 0, 400},
    {&g_stack_description, 0, 600, 0, 400}, {nullptr, 0, 0, 0, 0},
};
const MENU_TABLE_PLACEMENT kTwoPlacements[] = {
    {&g_stack_description, 0, 600, 0, 400}, {&g_stack_description, 0, 600, 0, 400}, {nullptr, 0, 0, 0, 0}};

TEST_F(MenuTableTest, AFifthPlacementEndsTheBuildWithoutAfterChangeCalls) {
    MENUKIT_MENU_STACK* stack = PushTableMenu(kFivePlacements);
    EXPECT_EQ(MenuTables_GetCount(stack), 4);
    EXPECT_TRUE(std::find(g_table_data.calls.begin(), g_table_data.calls.end(), "after") == g_table_data.calls.end());
    EXPECT_TRUE(MenuTables_Get(stack, 0)->flags & MENU_TABLE_FOCUSED);
    EXPECT_FALSE(MenuTables_Get(stack, 1)->flags & MENU_TABLE_FOCUSED);
    // Popping releases the tables' arrays (the leak check of the run sees any left).
    stack->Pop();
    EXPECT_EQ(MenuTables_GetCount(stack), 0);
}

TEST_F(MenuTableTest, TableMenuRoutesEventsToTheFocusedTableOnly) {
    MENUKIT_MENU_STACK* stack = PushTableMenu(kTwoPlacements);
    EXPECT_EQ(std::count(g_table_data.calls.begin(), g_table_data.calls.end(), "after"), 2);
    stack->SendMenuEvent(20);
    EXPECT_EQ(MenuTables_Get(stack, 0)->selected_row, 1);
    EXPECT_EQ(MenuTables_Get(stack, 1)->selected_row, 0);
    MenuTables_Focus(stack, 1);
    stack->SendMenuEvent(20);
    EXPECT_EQ(MenuTables_Get(stack, 0)->selected_row, 1);
    EXPECT_EQ(MenuTables_Get(stack, 1)->selected_row, 1);
    stack->Pop();
}

TEST_F(MenuTableTest, DroppingEveryStackGivesBackTheArraysOfTablesStillBuilt) {
    MENUKIT_MENU_STACK* stack = PushTableMenu(kTwoPlacements);
    ASSERT_NE(MenuTables_Get(stack, 0)->cells, nullptr);
    // No "Menu_Deactivate" reaches the entry: the pool frees its tables
    // (a leak would show in the run's leak check).
    Menu_InitStackPool();
    EXPECT_EQ(Menu_GetEntryStatesInUse(), 0);
}

TEST_F(MenuTableTest, ATableNamingALayoutNodeIsPlacedOnThatListNode) {
    MENU_LAYOUT_NODE other;
    other.kind = MENU_LAYOUT_NODE_MODEL;
    other.id = 0x7ab1e001u;
    MENU_LAYOUT_NODE list;
    list.kind = MENU_LAYOUT_NODE_LIST;
    list.id = 0x7ab1e001u;
    list.position[0] = 40;
    list.position[1] = 60;
    list.position[2] = 300;
    list.position[3] = 200;
    MENU_LAYOUT inner;
    inner.nodes = &list;
    MENU_LAYOUT_NODE sub;
    sub.kind = MENU_LAYOUT_NODE_EMBEDDED;
    sub.sub_layout = &inner;
    other.next = &sub;
    MENU_LAYOUT layout;
    layout.nodes = &other;
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    Build(description);
    EXPECT_TRUE(MenuTable_PlaceFromLayout(&layout, &table_, 0x7ab1e001u));
    EXPECT_FLOAT_EQ(table_.left, 40.0f);
    EXPECT_FLOAT_EQ(table_.right, 340.0f);
    EXPECT_FLOAT_EQ(table_.top_offset, 60.0f);
    EXPECT_FLOAT_EQ(table_.height, 200.0f);
    EXPECT_FLOAT_EQ(table_.screen_bottom, 260.0f);
    EXPECT_FALSE(MenuTable_PlaceFromLayout(&layout, &table_, 0x7ab1e002u));
}

TEST_F(MenuTableTest, AClickBelowTheThumbPagesDownByHalfTheFittingRows) {
    g_table_data.rows = 40;
    g_table_data.keys.assign(40, 1.0f);
    MENU_TABLE_DESCRIPTION description = MakeDescription(kTwoColumnPage);
    static const MENU_TABLE_PLACEMENT placements[] = {{&description, 0, 600, 0, 400}, {nullptr, 0, 0, 0, 0}};
    MENUKIT_MENU_STACK* stack = PushTableMenu(placements);
    MENU_TABLE* table = MenuTables_Get(stack, 0);
    ASSERT_EQ(table->vertical_overflow, 1);
    MenuTable_HandleMouse(table);  // the first pointer event wakes the pointer
    // The pointer beside the bar on the right, low in the body, pressed this frame.
    stack->pointers[0].active = 1;
    stack->pointers[0].x = (table->body_right - table->style->vertical_bar_width + 3.0f) / 640.0f;
    stack->pointers[0].y = (table->body_bottom - 10.0f) / 480.0f;
    Lockstep_SetSlotInput(0, 1, 0x10000000u, nullptr, 0);
    MenuInput_Update(stack);
    MenuTable_Draw(table);
    EXPECT_EQ(table->pointer_action, 1);
    EXPECT_EQ(MenuTable_HandleMouse(table), 0);
    EXPECT_EQ(table->first_visible_row, std::max(1, table->fitting_rows / 2));
    EXPECT_EQ(table->pointer_action, 0);
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
    MenuInput_Reset();
    stack->Pop();
}

TEST_F(MenuTableTest, TableMenusDrawTheirDrawableTablesWithTheMenu) {
    const MENU_TABLE_COLUMN_SET* const* page = CustomColumnPage();
    static MENU_TABLE_DESCRIPTION drawn = MakeDescription(page);
    static MENU_TABLE_DESCRIPTION undrawn = MakeDescription(page);
    undrawn.flags |= MenuTable_StyleFlags(1);
    static const MENU_TABLE_PLACEMENT placements[] = {
        {&drawn, 0, 600, 0, 400}, {&undrawn, 0, 600, 0, 400}, {nullptr, 0, 0, 0, 0}};
    MENUKIT_MENU_STACK* stack = PushTableMenu(placements);
    g_drawn_widths.clear();
    Menu_DrawEntries(stack);
    // Four rows of the style-0 table; the style-1 table has no layout pass and is not drawn.
    EXPECT_EQ(g_drawn_widths.size(), 4u);
    stack->Pop();
}

// A simple perspective: the screen point is (x, y) / (z + 10) scaled by 100.
void TableTestProject(const void*, const float point[3], float screen[2]) {
    screen[0] = 100.0f * point[0] / (point[2] + 10.0f);
    screen[1] = 100.0f * point[1] / (point[2] + 10.0f);
}

TEST(MenuTableScreenToPlane, FindsThePlanePointUnderAScreenPoint) {
    float result[4] = {};
    MenuTable_ScreenToPlane(TableTestProject, nullptr, 20.0f, -50.0f, 5.0f, result);
    // At depth 5 the scale is 100 / 15: x = 20 * 0.15 = 3, y = -7.5.
    EXPECT_NEAR(result[0], 3.0f, 0.5f);
    EXPECT_NEAR(result[1], -7.5f, 0.5f);
    EXPECT_FLOAT_EQ(result[2], 5.0f);
    // A point no square covers stays at the centre of the whole square.
    MenuTable_ScreenToPlane(TableTestProject, nullptr, 1e9f, 0.0f, 5.0f, result);
    EXPECT_FLOAT_EQ(result[0], 0.0f);
}

}  // namespace
