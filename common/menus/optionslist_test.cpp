#include "common/menus/optionslist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/audio/audiosounds.h"
#include "common/media/virtualkeyboard.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menuoptionitems.h"
#include "common/menus/menustack.h"
#include "common/textparameters/menuhelp.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"

namespace {

// Records each printed text id with its integer parameters.
class RecordingOptionsText : public KZTEXT {
public:
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK* pack) override {
        ids.push_back(text_id);
        std::u16string values;
        for (int32_t i = 0; pack && i < pack->count; ++i) {
            if (pack->entries[i].kind != KZFORMAT_VALUE_SIGNED) continue;
            kzwchar out[32] = {};
            KZSTRINGBUFFER buffer(out, 32, 0);
            pack->entries[i].handler(&buffer, pack->entries[i].value, u"}");
            values += std::u16string(out, buffer.GetLength());
        }
        parameters.push_back(values);
    }
    std::vector<uint32_t> ids;
    std::vector<std::u16string> parameters;
};

// ---- items

struct SLIDER_TEST_RANGE {
    float minimum, maximum, value;
};
SLIDER_TEST_RANGE g_slider_range{0, 1, 0};
float SliderMaximum(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*) { return g_slider_range.maximum; }
float SliderMinimum(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*) { return g_slider_range.minimum; }
float SliderValue(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*) { return g_slider_range.value; }
// Steps of 0.1 that refuse to pass the range's ends.
int32_t SliderNext(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*, int32_t, MENU_OPTION_ROW*) {
    if (g_slider_range.value >= g_slider_range.maximum - 1e-4f) return 0;
    g_slider_range.value = std::min(g_slider_range.maximum, g_slider_range.value + 0.1f);
    return 1;
}
int32_t SliderPrevious(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*, int32_t, MENU_OPTION_ROW*) {
    if (g_slider_range.value <= g_slider_range.minimum + 1e-4f) return 0;
    g_slider_range.value = std::max(g_slider_range.minimum, g_slider_range.value - 0.1f);
    return 1;
}

// Items a static initialiser builds, as the subsystems that own values do.
constexpr uint32_t kSharedId = 0x51de0001u;
MENU_OPTION_ITEM_SLIDER_INTERFACE g_test_slider(SliderNext, SliderPrevious, SliderMaximum, SliderMinimum, SliderValue,
                                                0x51de0002u);
MENU_OPTION_ITEM_INTERFACE g_first_shared(kSharedId);
MENU_OPTION_ITEM_INTERFACE g_second_shared(kSharedId);
MENU_OPTION_ITEM_INTERFACE g_unregistered(0);
MENU_OPTION_ITEM_INTERFACE g_header_item(0);

void HideRow(MENUKIT_MENU_STACK*, MENU_OPTION_ROW_STATE* state) { state->flags |= MENU_OPTION_ROW_HIDDEN; }
void DimRow(MENUKIT_MENU_STACK*, MENU_OPTION_ROW_STATE* state) { state->flags |= MENU_OPTION_ROW_DISABLED; }
MENU_OPTION_ACTIVATE_FUNCTION g_hide_function(HideRow, 0x51de0010u);

TEST(MenuOptionItems, StaticItemsRegisterAndLookupsAnswerTheFirstOfAnIdAndNothingForZero) {
    EXPECT_GE(MenuOptionItem_CountRegistered(), 3);
    EXPECT_EQ(MenuOptionItem_Find(0x51de0002u), &g_test_slider);
    EXPECT_EQ(MenuOptionItem_Find(kSharedId), &g_first_shared);
    EXPECT_EQ(MenuOptionItem_Find(0), nullptr);
    EXPECT_FALSE(g_unregistered.IsRegistered());
    EXPECT_EQ(MenuOptionActivateFunction_Find(0x51de0010u), &g_hide_function);
    EXPECT_EQ(MenuOptionActivateFunction_Find(0x51de0011u), nullptr);
}

TEST(MenuOptionItems, DestroyedItemsLeaveTheRegistry) {
    const int32_t before = MenuOptionItem_CountRegistered();
    {
        MENU_OPTION_ITEM_INTERFACE temporary(0x51de00ffu);
        EXPECT_EQ(MenuOptionItem_CountRegistered(), before + 1);
        EXPECT_EQ(MenuOptionItem_Find(0x51de00ffu), &temporary);
    }
    EXPECT_EQ(MenuOptionItem_CountRegistered(), before);
    EXPECT_EQ(MenuOptionItem_Find(0x51de00ffu), nullptr);
}

TEST(MenuOptionItems, SlidersShowPercentHundredthsOrTheWholeValueByRange) {
    struct CASE {
        SLIDER_TEST_RANGE range;
        const char16_t* shown;
    };
    const CASE cases[] = {
        {{0.0f, 1.0f, 0.25f}, u"25"},
        {{0.0f, 100.0f, 75.0f}, u"75"},
        {{0.5f, 2.0f, 1.25f}, u"125"},
        {{0.0f, 2.0f, 1.4f}, u"1"},
    };
    MENU_OPTION_ROW row;
    row.kind = MENU_OPTION_SLIDER;
    row.item = &g_test_slider;
    row.state.row = &row;
    for (const CASE& test : cases) {
        g_slider_range = test.range;
        RecordingOptionsText text;
        g_test_slider.DisplayValue(&row.state, &text);
        ASSERT_EQ(text.ids.size(), 1u);
        EXPECT_EQ(text.ids[0], MENU_OPTION_SLIDER_TEXT);
        EXPECT_EQ(text.parameters[0], test.shown) << test.range.minimum << ".." << test.range.maximum;
    }
    // Without its row the slider prints nothing.
    RecordingOptionsText text;
    MENU_OPTION_ROW_STATE loose;
    g_test_slider.DisplayValue(&loose, &text);
    EXPECT_TRUE(text.ids.empty());
}

TEST(MenuOptionItems, RowKindsAreNamedByTheirWords) {
    EXPECT_EQ(MenuOptionRow_KindFromName(KZStringCrcConst("SLIDER")), MENU_OPTION_SLIDER);
    EXPECT_EQ(MenuOptionRow_KindFromName(0xea4805e8u), MENU_OPTION_TITLE_ONLY_SELECT);
    EXPECT_EQ(MenuOptionRow_KindFromName(KZStringCrcConst("BREADCRUMBS")), MENU_OPTION_BREADCRUMBS);
    EXPECT_EQ(MenuOptionRow_KindFromName(KZStringCrcConst("NOTAKIND")), -1);
}

// ---- the list

std::vector<int32_t> g_option_events;
int OptionsRecordingCallback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    if (event == MENU_EVENT_OPTION_CHANGED) g_option_events.push_back(event);
    return OptionsMenu_HandleEvent(stack, event, menu);
}

int32_t g_toggle_value = 0;
int32_t ToggleNext(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*, int32_t, MENU_OPTION_ROW*) {
    g_toggle_value ^= 1;
    return 1;
}

struct BREADCRUMB_TEST_RANGE {
    int32_t first = 0, last = 19, current = 3;
};
BREADCRUMB_TEST_RANGE g_crumbs;
class BREADCRUMB_TEST_ITEM : public MENU_OPTION_ITEM_INTERFACE {
public:
    BREADCRUMB_TEST_ITEM() : MENU_OPTION_ITEM_INTERFACE(0) {}
    int32_t GetFirstIndex(MENU_OPTION_ROW_STATE*) override { return g_crumbs.first; }
    int32_t GetLastIndex(MENU_OPTION_ROW_STATE*) override { return g_crumbs.last; }
    int32_t GetCurrentIndex(MENU_OPTION_ROW_STATE*) override { return g_crumbs.current; }
};

MENU_LAYOUT* g_options_template = nullptr;
MENU_LAYOUT* OptionsTestFindLayout(string_crc name) {
    return name == OPTIONS_LIST_DEFAULT_TEMPLATE ? g_options_template : nullptr;
}

class OptionsListTest : public ::testing::Test {
protected:
    OptionsListTest() : toggle_(ToggleNext, ToggleNext, nullptr, 0) {
        Menu_InitStackPool();
        Menu_ResetMenuAudio();
        Audio_ResetPlayed();
        g_option_events.clear();
        g_toggle_value = 0;
        g_slider_range = {0.0f, 1.0f, 0.0f};
        OptionsList_SetTextObject(&text_);
        Menu_InitMenu(&root_);
        Menu_InitMenu(&menu_);
        menu_.callback = OptionsRecordingCallback;
        stack_ = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(1, &root_));
        // A template whose row text box is 20 units high.
        text_box_.id = OPTIONS_LIST_TEXT_BOX;
        text_box_.position[0] = 0;
        text_box_.position[1] = 0;
        text_box_.position[2] = 100;
        text_box_.position[3] = 20;
        template_.nodes = &text_box_;
        g_options_template = &template_;
        MENU_LAYOUT_RESOLVER resolver;
        resolver.find_layout = OptionsTestFindLayout;
        Layout_SetResolver(resolver);
    }
    ~OptionsListTest() override {
        OptionsList_Close();
        OptionsList_SetTextObject(nullptr);
        Layout_SetResolver(MENU_LAYOUT_RESOLVER{});
        g_options_template = nullptr;
        Menu_InitStackPool();
    }
    MENU_OPTION_ROW Row(int32_t kind, MENU_OPTION_ITEM_INTERFACE* item, uint32_t name = 0) {
        MENU_OPTION_ROW row;
        row.kind = kind;
        row.item = item;
        row.name = name;
        row.description = name + 1;
        return row;
    }
    void Open(std::vector<MENU_OPTION_ROW> rows, int32_t height = 200) {
        rows_ = std::move(rows);
        menu_.option_rows = rows_.data();
        menu_.option_row_count = static_cast<int32_t>(rows_.size());
        stack_->Push(&menu_);
        OPTIONS_LIST_PLACEMENT placement;
        placement.width = 300;
        placement.height = height;
        OptionsList_Open(stack_, &placement);
    }
    int32_t Focus() const { return OptionsList_GetFocusIndex(); }

    RecordingOptionsText text_;
    MENUKIT_MENU root_, menu_;
    MENUKIT_MENU_STACK* stack_ = nullptr;
    MENU_OPTION_ITEM_TOGGLE_INTERFACE toggle_;
    MENU_LAYOUT_NODE text_box_;
    MENU_LAYOUT template_;
    std::vector<MENU_OPTION_ROW> rows_;
};

TEST_F(OptionsListTest, FocusStartsOnTheFirstNonHeaderRowAndNeverRestsOnTrailingHeaders) {
    Open({Row(MENU_OPTION_HEADER, &g_header_item), Row(MENU_OPTION_TOGGLE, &toggle_, 10),
          Row(MENU_OPTION_TOGGLE, &toggle_, 20), Row(MENU_OPTION_HEADER, &g_header_item),
          Row(MENU_OPTION_HEADER, &g_header_item)});
    EXPECT_EQ(Focus(), 1);
    EXPECT_EQ(MenuHelp_GetTextId(), 11u);
    OptionsList_MoveFocus(stack_, 1);
    EXPECT_EQ(Focus(), 2);
    OptionsList_MoveFocus(stack_, 1);
    EXPECT_EQ(Focus(), 2);
    OptionsList_MoveFocus(stack_, -1);
    EXPECT_EQ(Focus(), 1);
    // Moving onto the row under the header at the window's top keeps the header shown.
    EXPECT_EQ(OptionsList_Get()->first_visible, 0);
}

TEST_F(OptionsListTest, AListOfHeadersOnlyFocusesRowZero) {
    Open({Row(MENU_OPTION_HEADER, &g_header_item), Row(MENU_OPTION_HEADER, &g_header_item)});
    EXPECT_EQ(Focus(), 0);
}

TEST_F(OptionsListTest, AvailabilityBitZeroHidesTheRowAndBitOneDimsIt) {
    std::vector<MENU_OPTION_ROW> rows = {Row(MENU_OPTION_TOGGLE, &toggle_, 10), Row(MENU_OPTION_TOGGLE, &toggle_, 20),
                                         Row(MENU_OPTION_TOGGLE, &toggle_, 30)};
    rows[0].availability = DimRow;
    rows[1].availability = g_hide_function.function;
    Open(rows);
    ASSERT_EQ(OptionsList_Get()->holder_count, 2);
    EXPECT_EQ(OptionsList_Get()->holders[0]->row->name, 10u);
    EXPECT_EQ(OptionsList_Get()->holders[1]->row->name, 30u);
    // The dimmed row ignores side steps and accepts.
    OptionsList_Right(stack_);
    OptionsList_Accept(stack_);
    EXPECT_EQ(g_toggle_value, 0);
    EXPECT_TRUE(g_option_events.empty());
    // And it prints dimmed (darker while it has the focus); the enabled row
    // after it keeps the text's colour.
    text_.colour = 0xffffffffu;
    OptionsList_Draw(0);
    EXPECT_EQ(text_.colour, 0xff3f3f3fu);
    OptionsList_Draw(1);
    EXPECT_EQ(text_.colour, 0xff1f1f1fu);
}

TEST_F(OptionsListTest, AStepThatChangesPlaysItsSoundAndSendsTheChangeEvent) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10)});
    OptionsList_Right(stack_);
    EXPECT_EQ(g_toggle_value, 1);
    EXPECT_EQ(Menu_GetLastMenuAudio(), OPTIONS_NEXT_SOUND);
    EXPECT_EQ(g_option_events.size(), 1u);
    OptionsList_Left(stack_);
    EXPECT_EQ(Menu_GetLastMenuAudio(), OPTIONS_PREVIOUS_SOUND);
    EXPECT_EQ(g_option_events.size(), 2u);
}

TEST_F(OptionsListTest, ARefusedStepPlaysNoSoundAndSendsNoChangeEvent) {
    g_slider_range = {0.0f, 1.0f, 1.0f};
    Open({Row(MENU_OPTION_SLIDER, &g_test_slider, 10)});
    OptionsList_Right(stack_);
    EXPECT_EQ(Menu_GetLastMenuAudio(), 0u);
    EXPECT_TRUE(g_option_events.empty());
}

TEST_F(OptionsListTest, ARebuildKeepsTheCellsOfRowsThatStay) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10), Row(MENU_OPTION_TOGGLE, &toggle_, 20)});
    OPTIONS_CELL* kept = OptionsList_Get()->holders[1]->value_cell;
    rows_[0].availability = HideRow;
    OptionsList_SetRows(stack_, 0, nullptr, 0);
    ASSERT_EQ(OptionsList_Get()->holder_count, 1);
    EXPECT_EQ(OptionsList_Get()->holders[0]->value_cell, kept);
}

TEST_F(OptionsListTest, AReferenceToADestroyedHolderIsCleared) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10)});
    OPTIONS_ROW_HOLDER* reference = nullptr;
    OptionsHolder_Reference(OptionsList_Get()->holders[0], &reference);
    ASSERT_NE(reference, nullptr);
    OptionsList_Close();
    EXPECT_EQ(reference, nullptr);
}

TEST_F(OptionsListTest, NoTextHeightGivesNoVisibleLines) {
    text_box_.position[3] = 0;
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10)});
    EXPECT_EQ(OptionsList_Get()->visible_count, 0);
    OptionsList_MoveFocus(stack_, 1);
    EXPECT_EQ(Focus(), 0);
}

TEST_F(OptionsListTest, ABreadcrumbRowOfTwentyCrumbsShowsFourteen) {
    BREADCRUMB_TEST_ITEM crumbs;
    Open({Row(MENU_OPTION_BREADCRUMBS, &crumbs, 10)});
    auto* cell = static_cast<OPTIONS_BREADCRUMBS_CELL*>(OptionsList_Get()->holders[0]->value_cell);
    ASSERT_NE(cell, nullptr);
    const float position[4] = {0, 0, 0, 1};
    cell->Draw(position, 1);
    EXPECT_EQ(cell->crumbs_shown, OPTIONS_BREADCRUMBS_MAX);
    g_crumbs.last = 4;
    cell->Draw(position, 1);
    EXPECT_EQ(cell->crumbs_shown, 5);
}

TEST_F(OptionsListTest, ASliderDragEndsAtTheLargestValueNotBeyondThePointer) {
    Open({Row(MENU_OPTION_SLIDER, &g_test_slider, 10)});
    auto* cell = static_cast<OPTIONS_SLIDER_CELL*>(OptionsList_Get()->holders[0]->value_cell);
    cell->SetTrack(0.0f, 100.0f, 0.0f, -20.0f);
    cell->SetFromPointer(stack_, 0.55f, 1);
    EXPECT_NEAR(g_slider_range.value, 0.5f, 1e-4f);
    EXPECT_EQ(Menu_GetLastMenuAudio(), OPTIONS_NEXT_SOUND);
    const size_t events = g_option_events.size();
    EXPECT_GE(events, 5u);
    cell->SetFromPointer(stack_, 0.0f, 1);
    EXPECT_NEAR(g_slider_range.value, 0.0f, 1e-4f);
    EXPECT_EQ(Menu_GetLastMenuAudio(), OPTIONS_PREVIOUS_SOUND);
    // A pointer 2 % beyond the end still counts; 5 % does not.
    float fraction = 0.0f;
    EXPECT_TRUE(cell->PointerFraction(102.0f, -10.0f, &fraction));
    EXPECT_FALSE(cell->PointerFraction(105.0f, -10.0f, &fraction));
}

TEST_F(OptionsListTest, ToggleArrowsAnimateTowardsTheSideThatChanged) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10)});
    auto* cell = static_cast<OPTIONS_TOGGLE_CELL*>(OptionsList_Get()->holders[0]->value_cell);
    OptionsList_Left(stack_);
    EXPECT_EQ(cell->animating, 1);
    EXPECT_FLOAT_EQ(cell->animation_time, 0.833f);
    for (int32_t i = 0; i < 30 && cell->animating; ++i) cell->Update(0.05f);
    EXPECT_EQ(cell->animating, 0);
}

TEST_F(OptionsListTest, TheMenuCallbackOpensOnActivateAndClosesOnDeactivate) {
    rows_ = {Row(MENU_OPTION_HEADER, &g_header_item), Row(MENU_OPTION_TOGGLE, &toggle_, 10)};
    menu_.option_rows = rows_.data();
    menu_.option_row_count = 2;
    stack_->Push(&menu_);
    EXPECT_EQ(OptionsList_Get()->holder_count, 2);
    EXPECT_EQ(Focus(), 1);
    EXPECT_EQ(rows_[1].state.row, &rows_[1]);
    stack_->SendMenuEvent(22);
    EXPECT_EQ(g_toggle_value, 1);
    stack_->Pop();
    EXPECT_EQ(OptionsList_Get()->style, OPTIONS_LIST_CLOSED);
    EXPECT_EQ(OptionsList_Get()->holder_count, 0);
}

int32_t g_activations = 0;
int32_t CountActivation(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*) { return ++g_activations; }

kzwchar g_user_text_storage[8] = u"abc";
KZSTRINGBUFFER g_user_text(g_user_text_storage, 8, 3);
KZSTRINGBUFFER* UserText(MENU_OPTION_ITEM_INTERFACE*, MENU_OPTION_ROW_STATE*) { return &g_user_text; }

TEST_F(OptionsListTest, AcceptActivatesSelectKindsAndEditsTextOnlyWhenConfirmed) {
    g_activations = 0;
    MENU_OPTION_ITEM_SELECT_INTERFACE select(CountActivation, nullptr, 0);
    MENU_OPTION_ITEM_STRING_INTERFACE user_text(nullptr, nullptr, UserText, nullptr, 0);
    Open({Row(MENU_OPTION_TOGGLE_SELECT, &select, 10), Row(MENU_OPTION_TOGGLE, &toggle_, 20),
          Row(MENU_OPTION_USERTEXT, &user_text, 30)});
    EXPECT_EQ(OptionsList_Accept(stack_), 1);
    EXPECT_EQ(g_activations, 1);
    EXPECT_EQ(g_option_events.size(), 1u);
    OptionsList_MoveFocus(stack_, 1);
    EXPECT_EQ(OptionsList_Accept(stack_), 0);  // a toggle ignores accept
    EXPECT_EQ(g_toggle_value, 0);
    OptionsList_MoveFocus(stack_, 1);
    VirtualKeyboard_ClearAnswers();
    EXPECT_EQ(OptionsList_Accept(stack_), 0);  // cancelled: text and events unchanged
    EXPECT_EQ(std::u16string(g_user_text.PeekWide()), u"abc");
    EXPECT_EQ(g_option_events.size(), 1u);
    VirtualKeyboard_QueueAnswer(u"xyz1");
    EXPECT_EQ(OptionsList_Accept(stack_), 1);
    EXPECT_EQ(std::u16string(g_user_text.PeekWide()), u"xyz1");
    EXPECT_EQ(g_option_events.size(), 2u);
    VirtualKeyboard_ClearAnswers();
}

TEST_F(OptionsListTest, APasswordRowShowsTheMaskOnlyWhenNotEmpty) {
    MENU_OPTION_ITEM_STRING_INTERFACE password(nullptr, nullptr, UserText, nullptr, 0);
    Open({Row(MENU_OPTION_PASSWORD, &password, 10)});
    g_user_text.Clear();
    g_user_text.AppendWideString(u"pw");
    text_.ids.clear();
    OptionsList_Draw(1);
    EXPECT_EQ(std::count(text_.ids.begin(), text_.ids.end(), OPTIONS_PASSWORD_MASK_TEXT), 1);
    g_user_text.Clear();
    text_.ids.clear();
    OptionsList_Draw(1);
    EXPECT_EQ(std::count(text_.ids.begin(), text_.ids.end(), OPTIONS_PASSWORD_MASK_TEXT), 0);
    g_user_text.AppendWideString(u"abc");
}

TEST_F(OptionsListTest, InTwoColumnsLeftAndRightMoveBetweenTheColumnsOnly) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10), Row(MENU_OPTION_TOGGLE, &toggle_, 20),
          Row(MENU_OPTION_TOGGLE, &toggle_, 30)});
    OptionsList_Get()->style = OPTIONS_LIST_TWO_COLUMNS;
    OptionsList_Left(stack_);
    EXPECT_EQ(Focus(), 0);
    OptionsList_Right(stack_);
    EXPECT_EQ(Focus(), 1);
    OptionsList_Right(stack_);
    EXPECT_EQ(Focus(), 1);
    EXPECT_EQ(g_toggle_value, 0);
    // Accept steps forward and the alternate button steps back.
    EXPECT_EQ(OptionsList_Accept(stack_), 1);
    EXPECT_EQ(g_toggle_value, 1);
    OptionsList_AlternateStep(stack_);
    EXPECT_EQ(g_toggle_value, 0);
}

TEST_F(OptionsListTest, PagingDownNearTheEndKeepsAFullWindow) {
    std::vector<MENU_OPTION_ROW> rows;
    for (int32_t i = 0; i < 20; ++i) rows.push_back(Row(MENU_OPTION_TOGGLE, &toggle_, 10 * (i + 1)));
    Open(rows, 100);  // 20-unit rows, 25-unit pitch: four lines
    OPTIONS_LIST* list = OptionsList_Get();
    ASSERT_EQ(list->visible_count, 4);
    OptionsList_Draw(1);
    const float below_thumb_x = list->scroll_x;
    const float below_thumb_y = list->page_down_area[0][1] + 1.0f;
    for (int32_t i = 0; i < 6; ++i) OptionsList_PageByPointer(below_thumb_x, below_thumb_y);
    EXPECT_EQ(list->first_visible, 16);
    EXPECT_EQ(Focus(), 16);
}

TEST_F(OptionsListTest, TheHelpTokenIsRegisteredWhileTheListIsOpen) {
    Open({Row(MENU_OPTION_TOGGLE, &toggle_, 10)});
    KZLOCALIZE_PARAMETER_HANDLER* handler = nullptr;
    for (KZLOCALIZE_PARAMETER_HANDLER* h = GameText_GetParameterAnchor()->next; h != GameText_GetParameterAnchor();
         h = h->next)
        if (h->token_hash == KZStringCrcConst("OPTIONSMENU")) handler = h;
    ASSERT_NE(handler, nullptr);
    OptionsList_Close();
    for (KZLOCALIZE_PARAMETER_HANDLER* h = GameText_GetParameterAnchor()->next; h != GameText_GetParameterAnchor();
         h = h->next)
        EXPECT_NE(h, handler);
}

TEST_F(OptionsListTest, MovingUpBelowAHeaderAtTheWindowTopScrollsTheHeaderIntoView) {
    std::vector<MENU_OPTION_ROW> rows;
    for (int32_t i = 0; i < 10; ++i)
        rows.push_back(i == 4 ? Row(MENU_OPTION_HEADER, &g_header_item) : Row(MENU_OPTION_TOGGLE, &toggle_, 10 * (i + 1)));
    Open(rows, 100);
    OPTIONS_LIST* list = OptionsList_Get();
    OptionsList_SelectIndex(6);
    list->first_visible = 5;
    OptionsList_MoveFocus(stack_, -1);
    EXPECT_EQ(Focus(), 5);
    EXPECT_EQ(list->first_visible, 4);
    // Up again jumps over the header.
    OptionsList_MoveFocus(stack_, -1);
    EXPECT_EQ(Focus(), 3);
}

}  // namespace
