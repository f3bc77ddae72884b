#include "common/kzui/kzuiwidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/kzui/kzui.h"
#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuibutton.h"
#include "common/kzui/kzuilist.h"
#include "common/kzui/kzuiscroller.h"

namespace {

using namespace kzui_testing;

KZUIELEMENT_SOURCE_COMMAND SetKey(string_crc key, KZUIELEMENT_SOURCE_ARGUMENT value) {
    return Command(1, {KZUIArg_Crc(key), value});
}

class Widgets : public ::testing::Test {
protected:
    Widgets() {
        ui_->Reset();
        ui_->Start();
        if (!KZUI_FindWidgetType(Crc("Button"))) KZUI_RegisterWidgetTypes();
    }
    ~Widgets() override {
        while (KZUIELEMENT* root = ui_->GetFirstRoot()) ui_->PopRoot(root);
        ui_->Reset();
    }
    // A root holding one element whose "Init" sets the given values.
    TREE* Push(const char* child_name, std::vector<KZUIELEMENT_SOURCE_COMMAND> init,
               std::vector<KZUIELEMENT_SOURCE> more = {}) {
        KZUIELEMENT_SOURCE child = Element(child_name);
        On(&child, "START_STATE", "Init", std::move(init));
        KZUIELEMENT_SOURCE root = Element("Root", "Group", {child});
        for (auto& extra : more) root.children.push_back(extra);
        trees_.push_back(std::make_unique<TREE>(root));
        ui_->PushRoot(trees_.back()->Root(), 0, 1);
        return trees_.back().get();
    }
    // A 10-item "List" of 40-unit rows in 200 units whose counter key starts
    // at 0 and whose event list for one event steps it.
    KZUIELEMENT* PushCountingList(const char* counter, KZUIELEMENT_SOURCE_EVENT counting) {
        KZUIELEMENT_SOURCE list = Element("L");
        On(&list, "START_STATE", "Init",
           {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
            SetKey(0xb5292412u, KZUIArg_Float(200)), SetKey(0xc836a88au, KZUIArg_Int(10)),
            Set(counter, KZUIArg_Int(0))});
        list.states[0].events.push_back(std::move(counting));
        trees_.push_back(std::make_unique<TREE>(Element("Root", "Group", {list})));
        ui_->PushRoot(trees_.back()->Root(), 0, 1);
        return trees_.back()->Find("L");
    }
    KZUI* ui_ = KZUI_Get();
    std::vector<std::unique_ptr<TREE>> trees_;
};

TEST_F(Widgets, AListGetsOneRowMoreThanItsVisibleItems) {
    struct CASE {
        float visible;
        int32_t rows;
    } cases[] = {{200.0f, 6}, {210.0f, 7}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.visible);
        TREE* tree = Push("L", {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
                                SetKey(0xb5292412u, KZUIArg_Float(c.visible))});
        KZUIWIDGET_LIST* list = UIElement_GetList(tree->Find("L"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->row_count, c.rows);
        // The rows follow the list element as siblings, each showing its item.
        int32_t siblings = 0;
        for (KZUIELEMENT* e = tree->Root()->first_child; e; e = e->next) ++siblings;
        EXPECT_EQ(siblings, c.rows);
        ui_->PopRoot(tree->Root());
        EXPECT_EQ(tree->Root()->first_child->next, nullptr);  // the clones are gone again
    }
}

TEST_F(Widgets, AWrappingListGoesFromTheLastItemToTheFirst) {
    for (int32_t wrap : {1, 0}) {
        SCOPED_TRACE(wrap);
        TREE* tree = Push("L", {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
                                SetKey(0xb5292412u, KZUIArg_Float(200)), Set("Wrap", KZUIArg_Int(wrap)),
                                SetKey(0xc836a88au, KZUIArg_Int(10))});
        KZUIELEMENT* element = tree->Find("L");
        KZUIWIDGET_LIST* list = UIElement_GetList(element);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 9; ++i) ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));
        EXPECT_EQ(UIList_GetSelectedIndex(list), 9);
        ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));
        EXPECT_EQ(UIList_GetSelectedIndex(list), wrap ? 0 : 9);
        ui_->PopRoot(tree->Root());
    }
}

TEST_F(Widgets, AHighlightedListAnnouncesMovesAndTheFocusSwitchesGateThem) {
    // The announced "down" (known by its hash only) counts on each element.
    KZUIELEMENT* element =
        PushCountingList("Heard", {0x93050157u, {Command(2, {KZUIArg_Crc(Crc("Heard"))})}});
    KZUIWIDGET_LIST* widget = UIElement_GetList(element);
    ASSERT_NE(widget, nullptr);
    auto heard = [](KZUIELEMENT* e) { return KZUIElement_GetInt(e, Crc("Heard"), -1); };
    const string_crc down = KZStringCrcConst("Menu_Down");

    ui_->SendEvent(element, down);  // not highlighted: nobody hears of it
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 1);
    EXPECT_EQ(heard(element), 0);
    ui_->SendEvent(element, 0x43c62ccbu);  // highlight on
    ui_->SendEvent(element, down);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 2);
    EXPECT_EQ(heard(element), 1);
    EXPECT_EQ(heard(element->next), 1);  // a row: same base name, later sibling

    // Navigation off: the move is not the list's; quiet focus off: neither.
    ui_->SendEvent(element, 0x829396f9u);
    EXPECT_EQ(ui_->SendEvent(element, down), 0);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 2);
    ui_->SendEvent(element, 0x81f82bdcu);
    ui_->SendEvent(element, 0x33650e61u);
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("InFocus"), -1), 0);
    ui_->SendEvent(element, down);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 2);
    ui_->SendEvent(element, 0x378e86feu);
    ui_->SendEvent(element, down);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 3);
}

TEST_F(Widgets, ThePointerSelectsRowsWhollyInViewAndPressesTheSelectedRow) {
    KZUIELEMENT* element =
        PushCountingList("Presses", {Crc("Pressed"), {Command(2, {KZUIArg_Crc(Crc("Presses"))})}});
    KZUIWIDGET_LIST* widget = UIElement_GetList(element);
    ASSERT_NE(widget, nullptr);
    auto row_showing = [&](int32_t item) {
        for (KZUIELEMENT* e = element; e; e = e->next)
            if (KZUIElement_GetInt(e, Crc("Index"), -1) == item) return e;
        return static_cast<KZUIELEMENT*>(nullptr);
    };
    widget->PointerOver(ui_, element, row_showing(2), nullptr);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 2);
    EXPECT_EQ(KZUIElement_GetInt(row_showing(2), Crc("Selected"), 0), 1);
    EXPECT_EQ(widget->pointer_selections, 1);
    // Item 5 lies below the 200-unit view: the pointer does not scroll to it.
    widget->PointerOver(ui_, element, row_showing(5), nullptr);
    EXPECT_EQ(UIList_GetSelectedIndex(widget), 2);
    EXPECT_EQ(widget->pointer_selections, 1);

    // A pointer press reaches the selected row only while the pointer is on it.
    KZUIELEMENT* selected_row = row_showing(2);
    ui_->pointer.valid = 1;
    ui_->pointer.element = row_showing(3);
    EXPECT_EQ(ui_->SendEvent(element, 0xfc2b18ceu), 0);
    ui_->pointer.element = selected_row;
    EXPECT_EQ(ui_->SendEvent(element, 0xfc2b18ceu), 1);
    EXPECT_EQ(KZUIElement_GetInt(selected_row, Crc("Presses"), 0), 1);
    ui_->ClearPointerHit();
}

TEST_F(Widgets, ScrollingMovesEachRowsStateWithItsItemAndPostsTheScrollNotices) {
    // Counts the scroll notice on the list element (and its rows).
    KZUIELEMENT* element = PushCountingList("Scrolled", {0xc4c7afddu, {Command(2, {KZUIArg_Crc(Crc("Scrolled"))})}});
    KZUIWIDGET_LIST* list = UIElement_GetList(element);
    ASSERT_NE(list, nullptr);
    auto row_showing = [&](int32_t item) {
        for (KZUIELEMENT* e = element; e; e = e->next)
            if (KZUIElement_GetInt(e, Crc("Index"), -1) == item) return e;
        return static_cast<KZUIELEMENT*>(nullptr);
    };
    // Item 3's row is mid-animation.
    row_showing(3)->values->SetValue(Crc("SceneTime"), KZUIVALUE::Float(0.75f));
    // Items 0-4 fill the view; item 5 starts right at its end and still has
    // a row: the window scrolls one item and nothing is told at once.
    const string_crc down = KZStringCrcConst("Menu_Down");
    for (int i = 0; i < 5; ++i) ui_->SendEvent(element, down);
    ASSERT_EQ(UIList_GetSelectedIndex(list), 5);
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("Scrolled"), 0), 0);
    ui_->last_frame_time = 0.05f;
    for (int frame = 0; frame < 60; ++frame) ui_->SendEvent(element, KZUI_CALLBACK_UPDATE);
    EXPECT_EQ(list->scroller->GetFirstVisibleIndex(), 1);
    // The state went along with item 3 to the row that shows it now.
    EXPECT_FLOAT_EQ(row_showing(3)->values->GetFloatOr(Crc("SceneTime"), 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(row_showing(2)->values->GetFloatOr(Crc("SceneTime"), 0.0f), 0.0f);
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("Scrolled"), 0), 0);  // posted, not yet delivered
    ui_->ProcessPostedEvents();
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("Scrolled"), 0), 1);
    // Item 7 lies wholly past the view: the move tells the list at once.
    ui_->SendEvent(element, down);
    ui_->SendEvent(element, down);
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("Scrolled"), 0), 2);
}

TEST_F(Widgets, ListCountsSelectionsAndRefreshesKeepTheSelectionInRange) {
    KZUIELEMENT* element = PushCountingList("Unused", {Crc("Never"), {}});
    KZUIWIDGET_LIST* list = UIElement_GetList(element);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 4; ++i) ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 4);
    // Three items are left: the refresh keeping the selection lands on the last.
    element->values->SetValue(0xc836a88au, KZUIVALUE::Int(3));
    ui_->SendEvent(element, 0x4f2da183u);
    ui_->SendEvent(element, KZUI_CALLBACK_UPDATE);
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 2);
    // A count with selection 0 asks for none; with 7 of 20 it asks for 7.
    KZUI_SetListCountAndSelection(element, 20, 0);
    EXPECT_EQ(UIList_GetSelectedIndex(UIElement_GetList(element)), 0);
    KZUI_SetListCountAndSelection(element, 20, 7);
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 7);
    EXPECT_EQ(UIElement_GetList(element)->item_count, 20);
    // By name under the current root.
    ui_->current_root = trees_.back()->Root();
    EXPECT_EQ(KZUI_GetListSelectedIndexByName(Crc("L")), 7);
    KZUI_SetListCountByName(Crc("L"), 5);
    EXPECT_EQ(UIElement_GetList(element)->item_count, 5);
    EXPECT_EQ(KZUI_GetListSelectedIndexByName(Crc("Nobody")), 0);
    ui_->current_root = nullptr;
}

TEST_F(Widgets, AListAtItsEndHandsTheFocusToTheElementNamedBeyondIt) {
    KZUIELEMENT_SOURCE next = Element("Next");
    On(&next, "START_STATE", "Init", {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
                                      SetKey(0xb5292412u, KZUIArg_Float(80)), SetKey(0xc836a88au, KZUIArg_Int(2)),
                                      Set("InFocus", KZUIArg_Int(0))});
    TREE* tree = Push("L",
                      {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
                       SetKey(0xb5292412u, KZUIArg_Float(200)), SetKey(0xc836a88au, KZUIArg_Int(3)),
                       SetKey(0xb288ce13u, KZUIArg_Crc(Crc("Next")))},
                      {next, Element("Plain")});
    KZUIELEMENT* element = tree->Find("L");
    KZUIELEMENT* neighbour = tree->Find("Next");
    for (int i = 0; i < 3; ++i) ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 2);  // the selection stays on the last item
    EXPECT_EQ(KZUIElement_GetInt(element, Crc("InFocus"), -1), 0);  // blurred at once
    EXPECT_EQ(KZUIElement_GetInt(neighbour, Crc("InFocus"), -1), 0);  // its focus is posted
    ui_->ProcessPostedEvents();
    EXPECT_EQ(KZUIElement_GetInt(neighbour, Crc("InFocus"), -1), 1);
    // An element that is neither a button nor a list takes no focus.
    EXPECT_FALSE(KZUI_PassFocus(ui_, neighbour, tree->Find("Plain")));
    EXPECT_EQ(KZUIElement_GetInt(neighbour, Crc("InFocus"), -1), 1);
}

TEST_F(Widgets, MovesPassOverHeaders) {
    TREE* tree = Push("L", {Set("WidgetType", KZUIArg_Crc(Crc("List"))), Set("ItemHeight", KZUIArg_Float(40)),
                            SetKey(0xb5292412u, KZUIArg_Float(200)), SetKey(0xc836a88au, KZUIArg_Int(10)),
                            Set("Header1", KZUIArg_Int(3)), Set("Header2", KZUIArg_Int(4)),
                            Set("Header3", KZUIArg_Int(0))});
    KZUIELEMENT* element = tree->Find("L");
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 1);  // the first item that is no header
    ui_->SendEvent(element, KZStringCrcConst("Menu_Up"));
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 1);  // nothing but a header above
    ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 2);
    ui_->SendEvent(element, KZStringCrcConst("Menu_Down"));  // 3 and 4 are headers
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 5);
    ui_->SendEvent(element, KZStringCrcConst("Menu_Up"));
    EXPECT_EQ(UIElement_GetListSelectedIndex(element), 2);
}

TEST_F(Widgets, ACentredListZoomsTheRowAtTheCentreAndMovesTheOthersAside) {
    TREE* tree = Push("L", {Set("WidgetType", KZUIArg_Crc(Crc("CenteredList"))), Set("ItemHeight", KZUIArg_Float(40)),
                            SetKey(0xb5292412u, KZUIArg_Float(200)), SetKey(0xc836a88au, KZUIArg_Int(10)),
                            SetKey(0x2d5f3164u, KZUIArg_Float(2))});
    KZUIELEMENT* element = tree->Find("L");
    ASSERT_NE(UIElement_GetList(element), nullptr);
    ui_->SendEvent(element, KZUI_CALLBACK_UPDATE);
    int zoomed = 0, shifted_up = 0, shifted_down = 0;
    for (KZUIELEMENT* row = element; row; row = row->next) {
        const float scale = row->values->GetFloatOr(Crc("Scale.y"), 0.0f);
        const float shift = row->values->GetFloatOr(Crc("ItemShift"), 0.0f);
        if (KZUIElement_GetInt(row, Crc("Index"), -1) == 0) {
            EXPECT_FLOAT_EQ(scale, 2.0f);
            EXPECT_FLOAT_EQ(shift, 0.0f);
            ++zoomed;
        } else {
            EXPECT_FLOAT_EQ(scale, 1.0f);
            EXPECT_FLOAT_EQ(std::fabs(shift), 20.0f);  // half the extra 40 units
            (shift < 0 ? shifted_up : shifted_down) += 1;
        }
    }
    EXPECT_EQ(zoomed, 1);
    EXPECT_GT(shifted_up, 0);
    EXPECT_GT(shifted_down, 0);
}

TEST_F(Widgets, ABoneMeterStepsFiveUnitsAnUpdate) {
    KZUIELEMENT_SOURCE bone = Element("Bone");
    On(&bone, "START_STATE", "Init", {Set("MatrixX", KZUIArg_Float(0)), Set("Position.x", KZUIArg_Float(0))});
    KZUIELEMENT_SOURCE meter = Element("M", "Group", {bone});
    On(&meter, "START_STATE", "Init",
       {Set("WidgetType", KZUIArg_Crc(Crc("BoneMeter"))), Set("MinValue", KZUIArg_Float(0)),
        Set("MaxValue", KZUIArg_Float(100)), Set("MeterStart", KZUIArg_Float(0)), Set("MeterEnd", KZUIArg_Float(100)),
        Set("ExpectedValue", KZUIArg_Float(12)), Set("ChildBone", KZUIArg_Crc(Crc("Bone")))});
    TREE tree(Element("Root", "Group", {meter}));
    ui_->PushRoot(tree.Root(), 0, 1);
    KZUIDATABASE* bone_db = tree.Find("Bone")->values;
    std::vector<float> positions;
    for (int i = 0; i < 4; ++i) {
        ui_->Update(0.016f);
        positions.push_back(bone_db->GetFloatOr(Crc("Position.x"), -1.0f));
    }
    EXPECT_EQ(positions, (std::vector<float>{5.0f, 10.0f, 12.0f, 12.0f}));
    ui_->PopRoot(tree.Root());
}

TEST_F(Widgets, MeterMappingClampsAndNeverDividesByZero) {
    EXPECT_FLOAT_EQ(KZUIWidget_MapMeterValue(50, 0, 100, 0, 2), 1.0f);
    // A start above the end: the end bounds from below, the start from above.
    EXPECT_FLOAT_EQ(KZUIWidget_MapMeterValue(500, 0, 100, 2, 0), 0.0f);
    EXPECT_FLOAT_EQ(KZUIWidget_MapMeterValue(-5, 0, 100, 2, 0), 2.0f);
    EXPECT_FLOAT_EQ(KZUIWidget_MapMeterValue(7, 3, 3, 1, 2), 1.0f);       // max = min maps to the start
}

TEST_F(Widgets, ButtonsFindTheirNeighboursWithinTheCone) {
    auto button = [](const char* name, float x, float y) {
        KZUIELEMENT_SOURCE b = Element(name);
        On(&b, "START_STATE", "Init",
           {Set("WidgetType", KZUIArg_Crc(Crc("Button"))), Set("Position.x", KZUIArg_Float(x)),
            Set("Position.y", KZUIArg_Float(y))});
        return b;
    };
    TREE tree(Element("Root", "Group",
                      {button("Top", 0, 100), button("Middle", 0, 0), button("Bottom", 0, -100),
                       button("Aside", 100, 20)}));
    ui_->PushRoot(tree.Root(), 0, 1);
    auto* middle = static_cast<KZUIWIDGET_BUTTON*>(tree.Find("Middle")->extension);
    ASSERT_TRUE(tree.Find("Middle")->HasWidget());
    EXPECT_EQ(middle->neighbours[KZUIWIDGET_BUTTON::UP], tree.Find("Top"));
    EXPECT_EQ(middle->neighbours[KZUIWIDGET_BUTTON::DOWN], tree.Find("Bottom"));
    // 100 right and 20 up is about 11 degrees off the right: the right neighbour.
    EXPECT_EQ(middle->neighbours[KZUIWIDGET_BUTTON::RIGHT], tree.Find("Aside"));
    EXPECT_NEAR(KZUIButton_ConeCosine(30.0f), 0.866f, 1e-3f);

    // A highlighted button hands the highlight to its neighbour on a move.
    ui_->SendEvent(tree.Find("Middle"), KZStringCrcConst("ButtonHighlight"));
    EXPECT_EQ(middle->highlighted, 1);
    EXPECT_EQ(ui_->SendEvent(tree.Find("Middle"), KZStringCrcConst("Menu_Up")), 1);
    EXPECT_EQ(middle->highlighted, 0);
    EXPECT_EQ(static_cast<KZUIWIDGET_BUTTON*>(tree.Find("Top")->extension)->highlighted, 1);
    // A press on a button that is not highlighted is not handled.
    EXPECT_EQ(ui_->SendEvent(tree.Find("Middle"), 0x1b8b7ce4u), 0);
    ui_->PopRoot(tree.Root());
}

TEST_F(Widgets, ARegisteredTypeKeepsItsFirstConstructor) {
    EXPECT_EQ(KZUI_RegisterWidgetType(Crc("Meter"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_DUMMY); }), 0);
    EXPECT_EQ(KZUI_RegisterWidgetTypes(), 0);  // stops at the first type known already
}

TEST(Scroller, SubStepsAreFixedAndCapped) {
    SMOOTH_SCROLLER scroller;
    scroller.Setup(40.0f, 10.0f, 100);
    EXPECT_EQ(scroller.Update(0.005f), 0);
    EXPECT_EQ(scroller.last_sub_steps, 0);
    EXPECT_FLOAT_EQ(scroller.time_left, 0.005f);
    scroller.SetSelected(50);
    scroller.Update(0.005f);
    EXPECT_EQ(scroller.last_sub_steps, 1);
    EXPECT_NEAR(scroller.time_left, 0.01f - 1.0f / 120, 1e-5f);
    scroller.Update(1.0f);
    EXPECT_LE(scroller.last_sub_steps, 6);
}

TEST(Scroller, VisibilitySelectionAndTheCircularTurn) {
    SMOOTH_SCROLLER scroller;
    scroller.Setup(40.0f, 10.0f, 10);
    scroller.position = 5.0f;
    float fraction = 0.0f;
    EXPECT_EQ(scroller.GetItemVisibility(0, &fraction), 1);
    EXPECT_FLOAT_EQ(fraction, 5.0f / 40.0f);
    EXPECT_EQ(scroller.GetItemVisibility(10, &fraction), 0);
    scroller.position = scroller.target = 0.0f;
    EXPECT_EQ(scroller.SetSelected(2), 0);  // in view already
    EXPECT_FLOAT_EQ(scroller.target, 0.0f);
    float position = 0, length = 0;
    SMOOTH_SCROLLER one;
    one.Setup(40.0f, 10.0f, 1);
    one.GetScrollBar(100.0f, &position, &length, true);
    EXPECT_FLOAT_EQ(length, 100.0f);
    EXPECT_FLOAT_EQ(position, 0.0f);

    SMOOTH_SCROLLER_CIRCULAR circular;
    circular.Setup(10.0f, 10.0f, 5);
    circular.SetSelected(-1);
    EXPECT_EQ(circular.selected, 4);
}

// Rows of 10, 30 and 20 units: offsets 0, 10, 40, a total of 60.
TEST(VariableScroller, RowsKeepRunningOffsetsAndTheCurrentRowFollowsThePosition) {
    KZUI_VARIABLE_SCROLLER variable;
    const float sizes[] = {10.0f, 30.0f, 20.0f};
    variable.Setup(25.0f, sizes, 3);
    ASSERT_EQ(variable.count, 3);
    EXPECT_FLOAT_EQ(variable.rows[2].offset, 40.0f);
    EXPECT_FLOAT_EQ(variable.scroller.item_size, 1.0f);
    EXPECT_EQ(variable.scroller.item_count, 60);
    const struct {
        float position;
        int32_t row;
        float distance_next;
    } cases[] = {
        {0.0f, 0, -10.0f}, {10.0f, 0, 0.0f},  // a shared edge belongs to the first row holding it
        {25.0f, 1, -15.0f}, {45.0f, 2, 0.0f},   // no row after the last
        {75.0f, 2, 0.0f},                        // past the end: the last row
    };
    for (const auto& c : cases) {
        variable.scroller.position = c.position;
        EXPECT_EQ(variable.GetCurrentRow(), c.row) << c.position;
        EXPECT_FLOAT_EQ(variable.GetRowDistance(1), c.distance_next) << c.position;
    }
    variable.scroller.position = 25.0f;
    EXPECT_FLOAT_EQ(variable.GetRowDistance(0), 15.0f);
    EXPECT_FLOAT_EQ(variable.GetRowDistance(-1), 25.0f);
    EXPECT_FLOAT_EQ(variable.GetRowDistance(-2), 0.0f);

    variable.scroller.selected = 2;
    variable.Reset(false);
    EXPECT_EQ(variable.count, 0);
    EXPECT_FLOAT_EQ(variable.GetRowDistance(0), 0.0f);
    EXPECT_FLOAT_EQ(variable.scroller.position, 25.0f);
    variable.Reset(true);
    EXPECT_FLOAT_EQ(variable.scroller.position, 0.0f);
    EXPECT_EQ(variable.scroller.selected, 0);

    // One row, or a total under one unit: row 0 and a scroller of one unit.
    const float tiny[] = {0.25f};
    variable.Setup(25.0f, tiny, 1);
    variable.scroller.position = 0.2f;
    EXPECT_EQ(variable.GetCurrentRow(), 0);
    EXPECT_EQ(variable.scroller.item_count, 1);
    variable.Setup(25.0f, nullptr, 4);
    EXPECT_EQ(variable.count, 0);
}

// Each element of a tree gets a database of its own.
struct DATABASES {
    explicit DATABASES(KZUIELEMENT* root) { Give(root); }
    void Give(KZUIELEMENT* element) {
        for (; element; element = element->next) {
            owned.push_back(std::make_unique<KZUIDYNAMICDATABASE>());
            element->values = owned.back().get();
            Give(element->first_child);
        }
    }
    std::vector<std::unique_ptr<KZUIDYNAMICDATABASE>> owned;
};

TEST(ListRows, TheRowIndexIsTheNearestListOrCloneAbove) {
    TREE tree(Element("Screen", "Group",
                      {Element("List", "Group", {Element("Label")}), Element("Clone", "Group", {Element("Inner")}),
                       Element("Loose")}));
    DATABASES dbs(tree.Root());
    tree.Find("List")->values->SetValue(Crc("WidgetType"), KZUIVALUE::StringCrc(Crc("VerticalGrid")));
    tree.Find("List")->values->SetValue(Crc("Index"), KZUIVALUE::Int(-2));
    tree.Find("Clone")->values->SetValue(Crc("IsWidgetClone"), KZUIVALUE::Int(1));
    tree.Find("Clone")->values->SetValue(Crc("Index"), KZUIVALUE::Int(4));
    tree.Find("Label")->values->SetValue(Crc("IsWidgetClone"), KZUIVALUE::Int(0));
    EXPECT_EQ(KZUI_GetRowIndex(tree.Root()->FindChild(Crc("Label"))), -2);  // inside the template row
    EXPECT_EQ(KZUI_GetRowIndex(tree.Root()->FindChild(Crc("Inner"))), 4);
    EXPECT_EQ(KZUI_GetRowIndex(tree.Find("Loose")), -1);
    EXPECT_EQ(KZUI_GetRowIndex(nullptr), -1);
}

// Clones made for a template at offset (10, 100) with row spacing 40 and column spacing 25.
TEST(ListRows, ClonesArePlacedInALineAGridOrColumnsOfTen) {
    struct CASE {
        const char* name;
        int32_t per_line;
        bool fill_columns;
        int32_t clone;  // checked clone
        float x, y;
    } cases[] = {
        {"single line, first clone", 1, false, 0, 35.0f, 60.0f},
        {"single line, second clone", 1, false, 1, 60.0f, 20.0f},
        {"grid of 3, row number 3: column 0 of line 1", 3, false, 2, 10.0f, 60.0f},
        {"grid of 3, row number 1: column 1 of line 0", 3, false, 0, 35.0f, 100.0f},
        {"fill columns, row number 9: bottom of the first column", 3, true, 8, 10.0f, -260.0f},
        {"fill columns, row number 10: top of the second column", 3, true, 9, 35.0f, 100.0f},
    };
    for (const CASE& c : cases) {
        TREE tree(Element("Parent", "Group", {Element("Template"), Element("After")}));
        DATABASES dbs(tree.Root());
        KZUIELEMENT* row_template = tree.Find("Template");
        row_template->values->SetValue(Crc("Offset.x"), KZUIVALUE::Float(10.0f));
        row_template->values->SetValue(Crc("Offset.y"), KZUIVALUE::Float(100.0f));
        row_template->values->SetValue(Crc("Scale.x"), KZUIVALUE::Float(2.0f));
        row_template->values->SetValue(Crc("WidgetType"), KZUIVALUE::StringCrc(Crc("List")));
        KZUIELEMENT clones[10] = {};
        KZUIDYNAMICDATABASE clone_dbs[10];
        KZUIELEMENT* array[10] = {};
        KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK line(array, row_template, 40.0f, 25.0f, c.per_line);
        KZUIWIDGET_FILLCOLUMN_GRID_CLONE_CREATE_CALLBACK columns(array, row_template, 40.0f, 25.0f, c.per_line);
        KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK* callback = c.fill_columns ? &columns : &line;
        for (int32_t i = 0; i <= c.clone; ++i) {
            // A clone starts as a copy of its template's values.
            clones[i].values = &clone_dbs[i];
            clones[i].flags = KZUIELEMENT_FLAG_WIDGET;
            clone_dbs[i].SetValue(Crc("WidgetType"), KZUIVALUE::StringCrc(Crc("List")));
            callback->OnClone(&clones[i], i);
        }
        KZUIELEMENT* clone = &clones[c.clone];
        EXPECT_EQ(array[c.clone], clone) << c.name;
        EXPECT_FLOAT_EQ(clone->values->GetFloatOr(Crc("Offset.x"), -1.0f), c.x) << c.name;
        EXPECT_FLOAT_EQ(clone->values->GetFloatOr(Crc("Offset.y"), -1.0f), c.y) << c.name;
        EXPECT_EQ(clone->values->GetIntOr(Crc("Index"), -1), c.clone + 1) << c.name;
        EXPECT_EQ(clone->values->GetIntOr(Crc("IsWidgetClone"), 0), 1) << c.name;
        EXPECT_EQ(clone->GetWidgetType(), 0u) << c.name;  // a clone is never a second list
        EXPECT_EQ(clone->flags & KZUIELEMENT_FLAG_WIDGET, 0) << c.name;
        // Linked in order after the template, before the template's old next sibling.
        EXPECT_EQ(clone->parent, tree.Root()) << c.name;
        EXPECT_EQ(row_template->next, &clones[0]) << c.name;
        EXPECT_EQ(clone->next, tree.Find("After")) << c.name;
        if (c.per_line == 1)
            EXPECT_FLOAT_EQ(clone->values->GetFloatOr(Crc("OriginalScale.x"), -1.0f), 2.0f) << c.name;
        else
            EXPECT_FLOAT_EQ(clone->values->GetFloatOr(Crc("OriginalScale.x"), -1.0f), -1.0f) << c.name;
    }
}

std::vector<std::string> SiblingOrder(KZUIELEMENT* parent, const std::vector<std::string>& names) {
    std::vector<std::string> order;
    for (KZUIELEMENT* child = parent->first_child; child; child = child->next)
        for (const std::string& name : names)
            if (child->name == Crc(name.c_str())) order.push_back(name);
    return order;
}

// A centred list whose template T shows row -1 and clones C1-C3 rows 0-2.
TEST(ListRows, TheSelectedRowOfACentredListIsDrawnLast) {
    TREE tree(Element("P", "Group", {Element("T"), Element("C1"), Element("C2"), Element("C3")}));
    DATABASES dbs(tree.Root());
    KZUIELEMENT* rows[3] = {tree.Find("C1"), tree.Find("C2"), tree.Find("C3")};
    KZUIELEMENT* element = tree.Find("T");
    KZUIWIDGET_LIST list(KZUIWIDGET_LIST::VERTICAL, true);
    list.rows = rows;
    list.row_count = 4;
    list.first_row_index = -1;
    rows[0]->values->SetValue(Crc("Selected"), KZUIVALUE::Int(1));
    const std::vector<std::string> names = {"T", "C1", "C2", "C3"};

    list.KeepSelectedOnTop(element, Crc("INIT"));  // the switch key is off
    EXPECT_EQ(SiblingOrder(tree.Root(), names), names);
    element->values->SetValue(0x6CA26ED4u, KZUIVALUE::Int(1));
    list.KeepSelectedOnTop(element, Crc("INIT"));
    EXPECT_EQ(SiblingOrder(tree.Root(), names), (std::vector<std::string>{"T", "C3", "C2", "C1"}));
    list.KeepSelectedOnTop(element, 0x8BED7E1Du);  // the row after it goes on top
    EXPECT_EQ(SiblingOrder(tree.Root(), names), (std::vector<std::string>{"T", "C3", "C1", "C2"}));
    list.KeepSelectedOnTop(element, Crc("SELECTED"));  // and back
    EXPECT_EQ(SiblingOrder(tree.Root(), names), (std::vector<std::string>{"T", "C3", "C2", "C1"}));
    list.KeepSelectedOnTop(element, Crc("SELECTED"));  // already on top
    EXPECT_EQ(SiblingOrder(tree.Root(), names), (std::vector<std::string>{"T", "C3", "C2", "C1"}));
    list.KeepSelectedOnTop(element, Crc("DEINIT"));
    EXPECT_EQ(list.moved_last, nullptr);

    // A selected row just before the last moves behind it once.
    TREE second(Element("P", "Group", {Element("T"), Element("C1"), Element("C2"), Element("C3")}));
    DATABASES more(second.Root());
    KZUIELEMENT* second_rows[3] = {second.Find("C1"), second.Find("C2"), second.Find("C3")};
    list.rows = second_rows;
    second_rows[1]->values->SetValue(Crc("Selected"), KZUIVALUE::Int(1));
    second.Find("T")->values->SetValue(0x6CA26ED4u, KZUIVALUE::Int(1));
    list.KeepSelectedOnTop(second.Find("T"), Crc("INIT"));
    EXPECT_EQ(SiblingOrder(second.Root(), names), (std::vector<std::string>{"T", "C1", "C3", "C2"}));
    list.rows = nullptr;
}

TEST(ListRows, HeadersAreSearchedUntilTheFirstMissingOne) {
    TREE tree(Element("List"));
    DATABASES dbs(tree.Root());
    KZUIDATABASE* db = tree.Root()->values;
    db->SetValue(Crc("Header1"), KZUIVALUE::Int(7));
    db->SetValue(Crc("Header2"), KZUIVALUE::Int(9));
    db->SetValue(Crc("Header4"), KZUIVALUE::Int(11));  // behind the missing third
    EXPECT_EQ(KZUIWIDGET_LIST::FindHeaderIndex(tree.Root(), 7), 0);
    EXPECT_EQ(KZUIWIDGET_LIST::FindHeaderIndex(tree.Root(), 9), 1);
    EXPECT_EQ(KZUIWIDGET_LIST::FindHeaderIndex(tree.Root(), 11), -1);
    EXPECT_EQ(KZUIWIDGET_LIST::FindHeaderIndex(nullptr, 7), -1);
}

TEST(ListRows, AnimationStateIsCopiedOverParallelSubtrees) {
    TREE tree(Element("Root", "Group",
                      {Element("A", "Group", {Element("A1")}), Element("B", "Group", {Element("B1")})}));
    DATABASES dbs(tree.Root());
    KZUIELEMENT* a = tree.Find("A");
    a->values->SetValue(Crc("SceneTime"), KZUIVALUE::Float(0.5f));
    a->values->SetValue(Crc("Other"), KZUIVALUE::Int(3));
    a->first_child->values->SetValue(Crc("Visible"), KZUIVALUE::Int(0));
    KZUIELEMENT* b = tree.Find("B");
    KZUIWIDGET_LIST::CopyAnimationTree(a, b);
    EXPECT_FLOAT_EQ(b->values->GetFloatOr(Crc("SceneTime"), -1.0f), 0.5f);
    EXPECT_EQ(b->values->GetIntOr(Crc("Other"), -1), -1);  // not an animation key
    EXPECT_EQ(b->first_child->values->GetIntOr(Crc("Visible"), -1), 0);
}

// A vertical bar with its track from 0 to -200 (positions grow downwards as negative y).
TEST(ListRows, TheScrollBarThumbFollowsTheScrollerOrHidesWhenAllFits) {
    KZUIELEMENT_SOURCE bar = Element("Bar", "Group", {Element("TrackStart"), Element("TrackEnd"), Element("ThumbStart"),
                                                      Element("ThumbEnd")});
    bar.children[0].name = 0x65A9D970u;
    bar.children[1].name = 0xC5C6D685u;
    bar.children[2].name = 0xF7C6E697u;
    bar.children[3].name = 0xA54D98AFu;
    TREE tree(Element("Container", "Group", {bar}));
    DATABASES dbs(tree.Root());
    KZUIELEMENT* bar_element = tree.Find("Bar");
    bar_element->FindChild(0xC5C6D685u)->values->SetValue(Crc("Position.y"), KZUIVALUE::Float(200.0f));
    KZUIELEMENT* thumb_start = bar_element->FindChild(0xF7C6E697u);
    KZUIELEMENT* thumb_end = bar_element->FindChild(0xA54D98AFu);
    for (KZUIELEMENT* thumb : {thumb_start, thumb_end}) thumb->values->SetValue(Crc("MatrixY"), KZUIVALUE::Float(0.0f));
    EXPECT_FLOAT_EQ(KZUI_GetChildAxisPosition(bar_element, 0xC5C6D685u, true), 200.0f);
    EXPECT_FLOAT_EQ(KZUI_GetChildAxisPosition(tree.Root(), 0xC5C6D685u, true), 200.0f);  // a descendant
    EXPECT_FLOAT_EQ(KZUI_GetChildAxisPosition(tree.Root(), Crc("Nothing"), true), 0.0f);

    SMOOTH_SCROLLER scroller;
    scroller.Setup(40.0f, 10.0f, 11);  // four of eleven shown
    scroller.selected = 5;
    scroller.UpdateScrollBar(tree.Root(), Crc("Bar"), true, true);
    EXPECT_EQ(bar_element->values->GetIntOr(Crc("Visible"), -1), 1);
    // By index: a thumb 5% of the track, half way along what is left.
    const float length = 0.05f * 200.0f, p = 0.5f * (200.0f - length);
    EXPECT_FLOAT_EQ(thumb_start->values->GetFloatOr(Crc("Position.y"), 0.0f), -p);
    EXPECT_FLOAT_EQ(thumb_end->values->GetFloatOr(Crc("Position.y"), 0.0f), -(p + length));

    SMOOTH_SCROLLER short_list;
    short_list.Setup(40.0f, 10.0f, 4);  // everything fits
    thumb_start->values->SetValue(Crc("Position.y"), KZUIVALUE::Float(-33.0f));
    short_list.UpdateScrollBar(tree.Root(), Crc("Bar"), true, true);
    EXPECT_EQ(bar_element->values->GetIntOr(Crc("Visible"), -1), 0);
    EXPECT_FLOAT_EQ(thumb_start->values->GetFloatOr(Crc("Position.y"), 0.0f), -33.0f);  // left where it was
    short_list.UpdateScrollBar(tree.Root(), Crc("NoBar"), true, true);                  // no bar: nothing
}

TEST(ElementClones, CopiesAreNamedByOperationAndCounterAndLinkedInOrder) {
    TREE tree(Element("Template", "Group", {Element("A"), Element("B")}));
    KZUIELEMENTVALUEDATABASE db;
    tree.Root()->values = &db;
    KZUIELEMENT* clones[2] = {};
    const int32_t operation = KZUIELEMENT_GetCloneOperationCount() + 1;
    KZUIELEMENT_CloneElement(tree.Root(), 2, nullptr, clones);
    ASSERT_NE(clones[1], nullptr);
    // The second copy starts after the three elements of the first.
    const std::string name = "Template_Clone_" + std::to_string(operation) + "_3";
    EXPECT_EQ(clones[1]->name, Crc(name.c_str()));
    EXPECT_EQ(clones[1]->base_name, Crc("Template"));
    KZUIELEMENT* a = clones[1]->first_child;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->base_name, Crc("A"));
    EXPECT_EQ(a->next->previous, a);
    EXPECT_EQ(a->next->parent, clones[1]);
    EXPECT_TRUE(a->flags & KZUIELEMENT_FLAG_CLONE);
    KZUIELEMENT* with_null[3] = {clones[0], nullptr, clones[1]};
    KZUIELEMENT_DestroyClones(with_null, 3, nullptr);
    tree.Root()->values = nullptr;
}

}  // namespace
