#include "common/input/controllerassign.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

struct SENT {
    string_crc element, event;
    bool operator==(const SENT&) const = default;
};
std::vector<SENT> g_sent;

class ControllerAssign : public ::testing::Test {
protected:
    void SetUp() override {
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
        ControllerAssign_Init();
        CONTROLLER_ASSIGN_STATE* state = ControllerAssign_GetState();
        for (int32_t& slot : state->participants) slot = -1;
        previous_stack = Main_GetMainMenuStack();
        Main_SetMainMenuStack(&stack, 0);
        Menu_ResetMenuAudio();
        g_sent.clear();
        ControllerAssign_SetEventSink([](string_crc element, string_crc event) { g_sent.push_back({element, event}); });
    }
    void TearDown() override {
        ControllerAssign_Deinit();
        ControllerAssign_SetEventSink(nullptr);
        Main_SetMainMenuStack(previous_stack, 0);
        Lockstep_ResetSlots();
        GameMode_ResetUserSlots();
    }
    static void Connect(int32_t slot) {
        Lockstep_BindSlot(slot, true, slot);
        Lockstep_SetSlotFrame(slot, 0, true, 0);
    }
    static CONTROLLER_ASSIGN_RECORD& Record(int32_t slot) { return ControllerAssign_GetState()->records[slot]; }
    static std::vector<int32_t> Participants() {
        std::vector<int32_t> list;
        for (int32_t slot : ControllerAssign_GetState()->participants)
            if (slot >= 0) list.push_back(slot);
        return list;
    }

    MENUKIT_MENU_STACK stack;
    MENUKIT_MENU_STACK* previous_stack = nullptr;
};

TEST_F(ControllerAssign, AResetTakesTheFirstFourAndTheFifthStaysOff) {
    for (int32_t slot = 0; slot < 5; ++slot) Connect(slot);
    ControllerAssign_SetControllerSide(4, 1);
    Record(4).shown = 0;  // a side but not shown: not kept first
    ControllerAssign_RebuildParticipants(true);
    EXPECT_EQ(Participants(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Record(4).side, 0);
    EXPECT_EQ(Record(4).shown, 0);
    // Updates keep the fifth out while the list is full.
    ControllerAssign_Update();
    EXPECT_FALSE(ControllerAssign_IsParticipant(4));
    EXPECT_EQ(Record(4).shown, 0);
}

TEST_F(ControllerAssign, SidedShownControllersComeFirstOnAReset) {
    for (int32_t slot = 0; slot < 6; ++slot) Connect(slot);
    ControllerAssign_SetControllerSide(5, 2);
    ControllerAssign_RebuildParticipants(true);
    EXPECT_EQ(Participants(), (std::vector<int32_t>{5, 0, 1, 2}));
}

TEST_F(ControllerAssign, AnUnpluggedParticipantIsReplacedByTheNextWithItsUserSlotsSide) {
    for (int32_t slot = 0; slot < 5; ++slot) Connect(slot);
    ControllerAssign_RebuildParticipants(true);
    ControllerAssign_SetControllerSide(1, 1);
    GameMode_SetUserSlotSide(4, 2);
    Lockstep_SetSlotFrame(1, 0, false, 0);
    ControllerAssign_Update();
    EXPECT_EQ(Participants(), (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(Record(1).side, 0);
    EXPECT_EQ(Record(1).shown, 0);
    EXPECT_EQ(Record(4).side, 2);
    EXPECT_EQ(Record(4).shown, 1);
}

TEST_F(ControllerAssign, AColumnIsCentredWithItsSpacings) {
    for (int32_t slot = 0; slot < 4; ++slot) Connect(slot);
    ControllerAssign_RebuildParticipants(true);
    ControllerAssign_SetControllerSide(3, 1);  // alone at home
    stack.frame_time = 0;
    ControllerAssign_Update();
    EXPECT_EQ(Record(0).offset_a_target, 55.0f);
    EXPECT_EQ(Record(1).offset_a_target, 0.0f);
    EXPECT_EQ(Record(2).offset_a_target, -55.0f);
    EXPECT_EQ(Record(0).offset_b_target, 47.0f);
    EXPECT_EQ(Record(1).offset_b_target, 0.0f);
    EXPECT_EQ(Record(2).offset_b_target, -47.0f);
    EXPECT_EQ(Record(3).offset_a_target, 0.0f);
}

TEST_F(ControllerAssign, OffsetsApproachTheirTargetsWithoutOvershoot) {
    CONTROLLER_ASSIGN_RECORD& record = Record(0);
    record.offset_a = 0;
    record.offset_a_target = 55;
    record.offset_b = 10;
    record.offset_b_target = -47;
    ControllerAssign_AnimateOffsets(0.05f);  // 12t = 0.6
    EXPECT_FLOAT_EQ(record.offset_a, 33.0f);
    ControllerAssign_AnimateOffsets(0.5f);  // 12t = 6: straight to the target
    EXPECT_EQ(record.offset_a, 55.0f);
    EXPECT_EQ(record.offset_b, -47.0f);
}

TEST_F(ControllerAssign, LeftAndRightStepBetweenTheColumns) {
    Connect(0);
    ControllerAssign_RebuildParticipants(true);
    ControllerAssign_HandleGameEvent(KZStringCrcConst("controller"), 0, 0, 0xE1);
    ControllerAssign_HandleGameEvent(KZStringCrcConst("REGISTER_CONTROLLER"), 0, 1, 0xE2);
    stack.active_controller = 0;
    ControllerAssign_SetControllerSide(0, 1);
    ControllerAssign_Left();
    EXPECT_EQ(Record(0).side, 0);
    EXPECT_EQ(GameMode_GetUserSlotSide(0), 0);
    EXPECT_EQ(g_sent, (std::vector<SENT>{{0xE1, KZStringCrcConst("HomeToNone")}, {0xE2, KZStringCrcConst("HomeToNone")}}));
    EXPECT_EQ(Menu_GetLastMenuAudio(), CONTROLLERASSIGN_MOVE_SOUND);
    ControllerAssign_Left();
    EXPECT_EQ(Record(0).side, 2);
    g_sent.clear();
    Menu_ResetMenuAudio();
    ControllerAssign_Left();  // at away: nothing
    EXPECT_EQ(Record(0).side, 2);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(Menu_GetLastMenuAudio(), 0u);
    ControllerAssign_Right();
    EXPECT_EQ(Record(0).side, 0);
    EXPECT_EQ(g_sent.back().event, KZStringCrcConst("AwayToNone"));
}

TEST_F(ControllerAssign, AControllerOutsideTheListCannotMove) {
    Connect(0);
    Connect(6);
    ControllerAssign_RebuildParticipants(true);
    ControllerAssign_GetState()->participants[1] = -1;  // only slot 0 takes part
    stack.active_controller = 6;
    ControllerAssign_Left();
    EXPECT_EQ(Record(6).side, 0);
    EXPECT_EQ(Menu_GetLastMenuAudio(), 0u);
}

TEST_F(ControllerAssign, TheFirstReadyEventShowsTheSideOnBothElements) {
    ControllerAssign_SetControllerSide(2, 1);
    ControllerAssign_HandleGameEvent(KZStringCrcConst("controller"), 2, 0, 0xA);
    ControllerAssign_HandleGameEvent(KZStringCrcConst("controller"), 2, 1, 0xB);
    EXPECT_EQ(ControllerAssign_HandleGameEvent(KZStringCrcConst("controller_ready"), 2, 0, 0), 1);
    EXPECT_EQ(g_sent, (std::vector<SENT>{{0xA, KZStringCrcConst("NoneToHome")}, {0xB, KZStringCrcConst("NoneToHome")}}));
    g_sent.clear();
    ControllerAssign_HandleGameEvent(KZStringCrcConst("controller_ready"), 2, 1, 0);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(ControllerAssign_HandleGameEvent(KZStringCrcConst("controller"), 10, 0, 0xC), 0);
    EXPECT_EQ(ControllerAssign_HandleGameEvent(KZStringCrcConst("other"), 1, 0, 0), 0);
}

TEST_F(ControllerAssign, DatabaseKeysAnswerTheRecords) {
    ControllerAssign_SetControllerSide(1, 2);
    Record(1).offset_a = 12.5f;
    CONTROLLERASSIGN_VALUE value{};
    ASSERT_EQ(ControllerAssign_GetValue(0xF6CA2BD1u, &value), 1);  // assigned, index 1
    EXPECT_EQ(value.type, KZStringCrcConst("INT"));
    EXPECT_EQ(value.int_value, 1);
    ASSERT_EQ(ControllerAssign_GetValue(0x62BF091Bu, &value), 1);  // offset A, index 1
    EXPECT_EQ(value.type, KZStringCrcConst("FLOAT"));
    EXPECT_EQ(value.float_value, 12.5f);
    for (uint32_t key : {0xE58F1F59u, 0xAD6F113Du, 0x7655C604u, 0xC5BA27B0u}) {  // indices 10-15
        value = {};
        ASSERT_EQ(ControllerAssign_GetValue(key, &value), 1) << std::hex << key;
        EXPECT_EQ(value.type, KZStringCrcConst("INT"));
        EXPECT_EQ(value.int_value, 0);
    }
    value = {7, 7, 7};
    EXPECT_EQ(ControllerAssign_GetValue(0x586AF37Fu, &value), 1);
    EXPECT_EQ(value.int_value, 7) << "a known key leaves the value";
    EXPECT_EQ(ControllerAssign_GetValue(0x12345678u, &value), 0);
}

}  // namespace

#include "common/input/controllerassignui.h"
#include "common/kzui/kzuielement.h"
#include "common/textparameters/gametext_testing.h"
#include "common/kzui/kzuiprintcontext.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace {

// The screen as the UI sees it: its database in the global one, its game
// events, and its texts printed by an element whose "Index" is a controller.
class ControllerAssignUi : public ControllerAssign {
protected:
    void SetUp() override {
        previous_global = KZUI_GetGlobalDatabase();
        KZUI_SetGlobalDatabase(&global);
        ControllerAssign_Deinit();  // the base opened it before the global database was ours
        ControllerAssign::SetUp();
        element_values.StoreValue(KZStringCrcConst("Index"), KZUIVALUE::Int(2));
        element.values = &element_values;
        element.name = KZStringCrcConst("Icon2");
    }
    void TearDown() override {
        *KZUI_PrintContext() = {};
        ControllerAssign::TearDown();
        KZUI_SetGlobalDatabase(previous_global);
    }
    std::u16string PrintAsElement(const char16_t* format) {
        *KZUI_PrintContext() = {&element, KZUI_PRINT_CONTEXT_ELEMENT};
        const std::u16string text = gametext_testing::PrintWithHandlers(format);
        *KZUI_PrintContext() = {};
        return text;
    }

    KZUIDYNAMICDATABASE global;
    KZUIDATABASE* previous_global = nullptr;
    KZUIDYNAMICDATABASE element_values;
    KZUIELEMENT element{};
};

TEST_F(ControllerAssignUi, OpeningRegistersTheDatabaseTheHandlersOnceAndClosingRemovesThem) {
    KZUIVALUE value;
    ASSERT_TRUE(global.GetValue(KZStringCrcConst("CONTROLLER_ASSIGN"), &value));
    EXPECT_EQ(value.GetDatabase(), ControllerAssign_GetDatabase());
    EXPECT_TRUE(ControllerAssign_GetParameterHandler()->IsLinked());
    ControllerAssign_Init();  // open already: nothing registers twice
    EXPECT_EQ(ControllerAssign_GetParameterHandler()->registration_count, 1u);
    ControllerAssign_Deinit();
    EXPECT_FALSE(global.GetValue(KZStringCrcConst("CONTROLLER_ASSIGN"), &value));
    EXPECT_FALSE(ControllerAssign_GetParameterHandler()->IsLinked());
    EXPECT_EQ(ControllerAssign_GetParameterHandler()->linked, 0);
    CONTROLLERASSIGN_GAMEEVENT_HANDLER* handler = ControllerAssign_GetGameEventHandler();
    EXPECT_EQ(handler->forward, handler) << "the game-event handler left the UI";
}

TEST_F(ControllerAssignUi, TheDatabaseAnswersTypedValues) {
    Record(3).shown = 1;
    Record(3).side = 2;
    Record(3).offset_a = -27.5f;
    KZUIVALUE value;
    ASSERT_EQ(ControllerAssign_GetDatabase()->GetValue(0xB4EF2CACu, &value), 1);  // assigned, index 3
    EXPECT_EQ(value.type, KZUIVALUE_INT);
    EXPECT_EQ(value.payload.i, 1);
    ASSERT_EQ(ControllerAssign_GetDatabase()->GetValue(0x613BDD75u, &value), 1);  // offset A, index 3
    EXPECT_EQ(value.type, KZUIVALUE_FLOAT);
    EXPECT_EQ(value.payload.f, -27.5f);
    for (uint32_t key : {0xE58F1F59u, 0x7655C604u, 0xC5BA27B0u}) {  // indices 10-15
        ASSERT_EQ(ControllerAssign_GetDatabase()->GetValue(key, &value), 1) << std::hex << key;
        EXPECT_EQ(value.type, KZUIVALUE_INT);
        EXPECT_EQ(value.payload.i, 0);
    }
    EXPECT_EQ(ControllerAssign_GetDatabase()->GetValue(KZStringCrcConst("Nothing"), &value), 0);
}

TEST_F(ControllerAssignUi, TheUiGameEventRegistersTheRaisingElement) {
    const int handled = KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(KZStringCrcConst("REGISTER_CONTROLLER")),
                                                  KZUIVALUE::Int(2), KZUIVALUE::Int(1), &element);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(ControllerAssign_GetState()->elements[2].element[1], KZStringCrcConst("Icon2"));
}

TEST_F(ControllerAssignUi, TextsOfAnElementWriteItsControllersNumberAndName) {
    kzlocalize_testing::LOCALIZED_TEXTS texts({{CONTROLLERASSIGN_TEXT::Unassigned, u"-"},
                                               {CONTROLLERASSIGN_TEXT::ControllerNumber, u"P{0}"},
                                               {CONTROLLERASSIGN_TEXT::UserName, u"<{0}>"},
                                               {0xA7F2A70Bu, u"{0}"}});
    EXPECT_EQ(PrintAsElement(u"{0:CONTROLLER_ASSIGN:PLAYER}"), u"") << "not assigned";
    Record(2).shown = 1;
    Record(2).side = 1;
    EXPECT_EQ(PrintAsElement(u"{0:CONTROLLER_ASSIGN:PLAYER}"), u"P3");
    EXPECT_EQ(PrintAsElement(u"{0:CONTROLLER_ASSIGN:GAMERTAG}"), u"<Player 3>");
    Record(2).side = 0;
    EXPECT_EQ(PrintAsElement(u"{0:CONTROLLER_ASSIGN:GAMERTAG}"), u"");
    // A text printed by nothing in particular names no controller.
    kzwchar out[32] = {};
    KZSTRINGBUFFER buffer(out, 32, 0);
    const kzwchar* cursor = u"PLAYER}";
    Record(2).side = 1;
    ControllerAssign_GetParameterHandler()->ProcessParameter(nullptr, &buffer, &cursor);
    EXPECT_EQ(buffer.GetLength(), 0);
}

}  // namespace
