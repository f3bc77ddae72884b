#include "common/frontendscreens/menukitmenubase.h"

#include <gtest/gtest.h>

#include <string>

#include "common/kzui/kzui_testing.h"
#include "common/kzui/kzuiprintcontext.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

using kzui_testing::Crc;
using kzui_testing::Element;

// A menu of the element "BaseTestScreen" that writes down what reaches it.
class RECORDING_MENU : public MENUKIT_MENU_BASE {
public:
    using MENUKIT_MENU_BASE::MENUKIT_MENU_BASE;
    void Init(KZUIELEMENT*) override { published_at_init = Published(); }
    void Deinit(KZUIELEMENT*) override { published_at_deinit = Published(); }
    bool HandlesElement(string_crc name, string_crc) override { return name == Crc("BaseTestScreen"); }
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) override {
        last_event = event.GetStringCrc();
        return 1;
    }
    void ProcessParameter(KZUIELEMENT* element, KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer,
                          const kzwchar** cursor) override {
        printing = element;
        if (MenuKit_ReadTokenArgument(cursor) == KZStringCrcConst("SCORE")) buffer->AppendWideString(u"99");
    }
    int GetDatabaseValue(string_crc key, KZUIVALUE* out) override {
        if (key != Crc("Answer")) return 0;
        *out = KZUIVALUE::Int(42);
        return 1;
    }
    bool Published() const {
        KZUIVALUE value;
        KZUIDATABASE* global = KZUI_GetGlobalDatabase();
        return global && global->GetValue(Crc("BASETEST"), &value) && value.type == KZUIVALUE_DATABASE;
    }
    bool published_at_init = false;
    bool published_at_deinit = false;
    string_crc last_event = 0;
    KZUIELEMENT* printing = nullptr;
};

class MenuKitMenuBase : public ::testing::Test {
protected:
    MenuKitMenuBase() {
        ui_->Reset();
        previous_global_ = KZUI_GetGlobalDatabase();
        KZUI_SetGlobalDatabase(&global_);
    }
    ~MenuKitMenuBase() override {
        KZUI_SetGlobalDatabase(previous_global_);
        *KZUI_PrintContext() = KZUI_PRINT_CONTEXT{};
        ui_->Reset();
    }
    std::u16string Expand(const char16_t* text) {
        const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8,
                                      KZFORMAT_VALUE_OTHER};
        KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
        kzwchar out[64];
        const int32_t length = KZString_FormatWide(out, 64, text, &pack);
        return std::u16string(out, length);
    }
    int SendGameEvent(const char* event) {
        return ui_->SendGameEvent(KZUIVALUE::StringCrc(Crc(event)), KZUIVALUE{}, KZUIVALUE{}, nullptr);
    }

    KZUI* ui_ = KZUI_Get();
    KZUIDYNAMICDATABASE global_;
    KZUIDATABASE* previous_global_ = nullptr;
    kzui_testing::TREE tree_{Element("BaseTestScreen")};
};

TEST_F(MenuKitMenuBase, WhileItsElementLivesTheMenuHearsTextsEventsAndDatabaseLookUps) {
    RECORDING_MENU menu(Crc("BASETEST"));
    EXPECT_EQ(ElementHandler_Find(Crc("BaseTestScreen"), 0), menu.handlers);
    EXPECT_EQ(Expand(u"[{0:basetest:score}]"), u"[]") << "nothing before the element exists";
    EXPECT_EQ(SendGameEvent("PRIMARY"), 0);

    menu.handlers->Init(tree_.Root());
    EXPECT_TRUE(menu.published_at_init) << "its Init already sees the database published";
    *KZUI_PrintContext() = {tree_.Root(), KZUI_PRINT_CONTEXT_ELEMENT};
    EXPECT_EQ(Expand(u"[{0:basetest:score}]"), u"[99]");
    EXPECT_EQ(menu.printing, tree_.Root());
    EXPECT_EQ(SendGameEvent("PRIMARY"), 1);
    EXPECT_EQ(menu.last_event, Crc("PRIMARY"));
    KZUIVALUE answer;
    ASSERT_TRUE(KZUIVALUE::Resolve(KZUIVALUE::Expression(u"BASETEST:Answer"), &answer, nullptr));
    EXPECT_EQ(answer.GetInt(), 42);

    menu.handlers->Deinit(tree_.Root());
    EXPECT_TRUE(menu.published_at_deinit) << "withdrawal follows the menu's Deinit";
    EXPECT_FALSE(menu.Published());
    EXPECT_FALSE(menu.handlers->textPart.IsLinked());
    EXPECT_EQ(SendGameEvent("PRIMARY"), 0);
    EXPECT_FALSE(menu.handlers->materialPart.linked);
}

TEST_F(MenuKitMenuBase, RegistrationsOfASecondInitAreCountedAndTheMaterialPartLinksOnce) {
    RECORDING_MENU menu(Crc("BASETEST"));
    menu.handlers->Init(tree_.Root());
    menu.handlers->Init(tree_.Root());
    EXPECT_EQ(menu.handlers->textPart.registration_count, 2u);
    EXPECT_TRUE(menu.handlers->materialPart.linked);
    menu.handlers->Deinit(tree_.Root());
    EXPECT_FALSE(menu.handlers->materialPart.linked);
    EXPECT_TRUE(menu.handlers->textPart.IsLinked()) << "one registration is left";
    menu.handlers->Deinit(tree_.Root());
    EXPECT_FALSE(menu.handlers->textPart.IsLinked());
}

TEST_F(MenuKitMenuBase, AMenuWithoutNamesRegistersNeitherTextNorDatabase) {
    RECORDING_MENU menu(0, 0, 0, 1);
    menu.handlers->Init(tree_.Root());
    EXPECT_FALSE(menu.handlers->textPart.IsLinked());
    EXPECT_EQ(global_.GetCount(), 0);
    EXPECT_FALSE(menu.handlers->materialPart.linked);
    EXPECT_EQ(SendGameEvent("BACK"), 1);
    menu.handlers->Deinit(tree_.Root());
}

TEST_F(MenuKitMenuBase, TheKindTestAnswersWithThePartAClassIdNames) {
    RECORDING_MENU menu(Crc("BASETEST"));
    MENUKIT_MENU_BASE_HANDLERS* composite = menu.handlers;
    EXPECT_EQ(composite->IsKindOf(ELEMENT_HANDLER::ClassId), composite);
    EXPECT_EQ(composite->IsKindOf(KZUIDATABASE::ClassId), &composite->databasePart);
    EXPECT_EQ(composite->IsKindOf(KZUIGAMEEVENTHANDLER::ClassId), &composite->gameEventPart);
    EXPECT_EQ(composite->IsKindOf(KZLOCALIZE_PARAMETER_HANDLER::ClassId), &composite->textPart);
    EXPECT_EQ(composite->IsKindOf(KZUIMATERIALCALLBACKHANDLER::ClassId), &composite->materialPart);
    EXPECT_EQ(composite->IsKindOf(KZStringCrcConst("KZUIELEMENT")), nullptr);
}

TEST_F(MenuKitMenuBase, WatchedListsAnswerZeroForNamesNeverWatchedOrWithoutAList) {
    RECORDING_MENU menu(Crc("BASETEST"));
    kzui_testing::TREE tree(Element("BaseWatchRoot", "Group", {Element("BaseWatchLabel", "Text")}));
    ui_->PushRoot(tree.Root(), 0, 1);
    const string_crc names[] = {Crc("BaseWatchLabel"), Crc("BaseWatchMissing")};
    menu.WatchLists(names, 2);
    EXPECT_EQ(menu.handlers->watchedListCount, 2);
    EXPECT_EQ(menu.handlers->watchedLists[0].element, tree.Root()->FindChild(Crc("BaseWatchLabel")));
    EXPECT_EQ(menu.handlers->watchedLists[0].list, nullptr);
    EXPECT_EQ(menu.handlers->watchedLists[1].element, nullptr);
    EXPECT_EQ(menu.GetListSelection(Crc("BaseWatchLabel")), 0);
    EXPECT_EQ(menu.GetListSelection(Crc("NeverWatched")), 0);
    menu.SetListElementValue(Crc("BaseWatchLabel"), 7);
    KZUIELEMENT* label = tree.Root()->FindChild(Crc("BaseWatchLabel"));
    ASSERT_NE(label->values, nullptr);
    EXPECT_EQ(label->values->GetIntOr(MENUKIT_LIST_ELEMENT_VALUE_KEY, -1), 7);
    menu.SetListElementValue(Crc("BaseWatchMissing"), 7);  // no element: nothing happens
    ui_->PopRoot(tree.Root());
}

TEST(MenuKitTokens, ReadingArgumentsStopsAtTheColonAndTheClosingBrace) {
    const kzwchar* cursor = u"home:away}";
    EXPECT_EQ(MenuKit_ReadTokenArgument(&cursor), KZStringCrcConst("HOME"));
    EXPECT_EQ(std::u16string(cursor), u"away}");
    EXPECT_EQ(MenuKit_ReadTokenArgument(&cursor), KZStringCrcConst("AWAY"));
    EXPECT_EQ(*cursor, 0) << "after the brace the cursor stands at an empty text";
    EXPECT_EQ(MenuKit_ReadTokenArgument(&cursor), 0u);
    const kzwchar* brace = u"}";
    EXPECT_EQ(MenuKit_ReadTokenArgument(&brace), 0u);
    EXPECT_EQ(*brace, 0);
    EXPECT_EQ(MenuKit_ReadTokenArgument(nullptr), 0u);
}

TEST(MenuKitTokens, OrdinalsAreTheNumbersOneToTwenty) {
    EXPECT_EQ(KZStringCrcConst("1"), 0x83dcefb7u);
    EXPECT_EQ(KZStringCrcConst("20"), 0x8a707622u);
    struct CASE {
        string_crc hash;
        int32_t ordinal;
    } cases[] = {{0, 0}, {KZStringCrcConst("0"), 0}, {KZStringCrcConst("1"), 1}, {KZStringCrcConst("7"), 7},
                 {KZStringCrcConst("20"), 20}, {KZStringCrcConst("21"), 0}};
    for (const CASE& c : cases) EXPECT_EQ(MenuKit_TokenArgumentOrdinal(c.hash), c.ordinal) << c.hash;
}

TEST(MenuKitTokens, AncestorIndexReadsTheIndexLevelsUp) {
    KZUI* ui = KZUI_Get();
    ui->Reset();
    kzui_testing::TREE tree(Element("AncestorRow", "Group", {Element("AncestorCell", "Group", {Element("AncestorText", "Text")})}));
    ui->PushRoot(tree.Root(), 0, 1);
    tree.Root()->values->SetValue(KZStringCrcConst("Index"), KZUIVALUE::Int(3));
    KZUIELEMENT* text = tree.Root()->FindChild(Crc("AncestorText"));
    EXPECT_EQ(MenuKit_GetAncestorIndex(text, 2), 3);
    EXPECT_EQ(MenuKit_GetAncestorIndex(text, 1), -1) << "the cell has no index";
    EXPECT_EQ(MenuKit_GetAncestorIndex(text, 5), -1) << "the chain is shorter";
    EXPECT_EQ(MenuKit_GetListItemIndex(text), -1) << "not in a list";
    ui->PopRoot(tree.Root());
    ui->Reset();
}

}  // namespace
