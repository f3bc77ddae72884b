#include "common/menus/dialog.h"

#include "common/menus/menuscreen_testing.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/standarddialog.h"

namespace {


class DialogFunctions : public menuscreen_testing::MENU_SCREEN {};

TEST_F(DialogFunctions, ATimedMessageAnswersFalseWhenItsTimeRunsOutAndTrueOnAnEarlierPress) {
    ASSERT_TRUE(loaded_);
    EXPECT_FALSE(Dialog_ShowTimedMessage(nullptr, 0x10u, 2.0f, nullptr));
    EXPECT_NEAR(static_cast<float>(passes_) * kPassSeconds, 2.0f, 0.05f);

    passes_ = 0;
    step_ = [&](int32_t pass) {
        if (pass == 30) Press(2, MENU_BUTTON_PRIMARY);
    };
    EXPECT_TRUE(Dialog_ShowTimedMessage(nullptr, 0x10u, 2.0f, nullptr));
    EXPECT_EQ(passes_, 31);
}

TEST_F(DialogFunctions, AConfirmIsYesOnlyForTheSecondButton) {
    ASSERT_TRUE(loaded_);
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(0, MENU_BUTTON_PRIMARY);
    };
    EXPECT_FALSE(Dialog_ShowConfirm(0x20u)) << "the first row answers 3";
    passes_ = 0;
    EXPECT_TRUE(Dialog_ShowConfirm(0x20u, nullptr, -1, -1, 1)) << "the selected index starts on the second row";
    passes_ = 0;
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(0, MENU_BUTTON_DOWN);
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
    };
    EXPECT_TRUE(Dialog_ShowConfirm(0x20u));
}

TEST_F(DialogFunctions, AMessageIsCountedAndAnsweredByAccept) {
    ASSERT_TRUE(loaded_);
    step_ = [&](int32_t pass) {
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
    };
    Dialog_ShowMessage(0x4321u);
    EXPECT_EQ(Dialog_GetShownCount(), 1);
    EXPECT_EQ(Dialog_GetLastMessage(), 0x4321u);
    EXPECT_EQ(passes_, 4);
}

TEST_F(DialogFunctions, TwoBeginsAndTwoEndsShowOneBusyBlocker) {
    ASSERT_TRUE(loaded_);
    Dialog_BeginBusyBlocker(0);
    Dialog_BeginBusyBlocker(0);
    EXPECT_EQ(Dialog_GetBusyBlockerCount(), 2);
    int32_t queued = 0;
    for (MENU_DEFERRED_FUNCTION call : Menu_GetInterface()->Calls) queued += call != nullptr;
    EXPECT_EQ(queued, 1) << "only the first begin queues the blocker";
    step_ = [&](int32_t pass) {
        if (pass == 5 || pass == 9) Dialog_EndBusyBlocker();
    };
    Menu_RunDeferredCalls(Menu_GetInterface(), stack_);
    EXPECT_EQ(Dialog_GetBusyBlockerRuns(), 1);
    EXPECT_EQ(Dialog_GetBusyBlockerCount(), 0);
    EXPECT_GE(passes_, 9) << "the blocker stayed up until the second end";
    EXPECT_LE(passes_, 11);
    EXPECT_FALSE(Dialog_IsAnyOpen());
    Dialog_ShowBusyBlocker(0);
    EXPECT_EQ(Dialog_GetBusyBlockerRuns(), 1) << "nothing to block at a count of 0";
}

TEST_F(DialogFunctions, ABusyMessageClosesWhenItsFunctionReportsDone) {
    ASSERT_TRUE(loaded_);
    static int32_t calls = 0;
    calls = 0;
    Dialog_ShowBusyMessage(0x30u, nullptr, 0, nullptr);
    EXPECT_EQ(passes_, 0) << "nothing without a function";
    Dialog_ShowBusyMessage(
        0x30u, [](DIALOG_TASK* task, DIALOG_CONTEXT* context, float) { return task && context && ++calls == 4 ? 1 : 0; },
        0, nullptr);
    EXPECT_EQ(calls, 4);
    static int32_t polls = 0;
    polls = 0;
    Dialog_WaitUntil(nullptr, [] { return ++polls >= 3 ? 1 : 0; });
    EXPECT_EQ(polls, 3);
}

TEST_F(DialogFunctions, AnErrorCodeIsShownAsEightHexDigits) {
    ASSERT_TRUE(loaded_);
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(0, MENU_BUTTON_PRIMARY);
    };
    Dialog_ShowErrorCode(0xBEEFu);
    EXPECT_STREQ(Dialog_GetLastErrorCodeText(), "0000beef");
    EXPECT_EQ(Dialog_GetLastMessage(), DIALOG_ERROR_CODE_TEXT);
}

TEST(DialogResults, TheSixthResultIsTheFirstRecordReset) {
    DIALOG_RESULT* first = Dialog_AllocResult();
    first->chosen_id = 7;
    first->closed_by_tasks = 1;
    for (int i = 0; i < 4; ++i) Dialog_AllocResult();
    DIALOG_RESULT* sixth = Dialog_AllocResult();
    EXPECT_EQ(sixth, first);
    EXPECT_EQ(sixth->chosen_id, -1);
    EXPECT_EQ(sixth->closed_by_tasks, 0);
    EXPECT_EQ(sixth->controllers[9].state, 2);
    EXPECT_EQ(sixth->controllers[9].value, -1);
    EXPECT_EQ(DialogResult_WasClosedByTasks(nullptr), 1);
    EXPECT_FALSE(DialogResult_IsChoice(sixth)) << "no buttons";
    sixth->had_buttons = 1;
    sixth->chosen_index = 0;
    EXPECT_TRUE(DialogResult_IsChoice(sixth));
}

// The context's own pass: a finished task takes the state the context
// recorded for it; left unchanged it is updated again.
TEST(DialogContexts, AFinishedTaskTakesTheStateItsUpdateLeftInTheContext) {
    struct SETTING_TASK final : DIALOG_TASK {
        void Begin(DIALOG_CONTEXT*) override {}
        int End() override { return 0; }
        int Update(DIALOG_CONTEXT* context, float) override {
            ++updates;
            if (updates == 2) context->current_task_state = DIALOG_TASK_DONE;
            return 0;
        }
        int32_t updates = 0;
    } task;
    DIALOG_CONTEXT context;
    EXPECT_EQ(context.UpdateTasks(0.1f), 1) << "no tasks";
    context.tasks[0] = &task;
    context.task_count = 1;
    task.Start(&context);
    EXPECT_EQ(context.UpdateTasks(0.1f), 0);
    EXPECT_EQ(task.state, DIALOG_TASK_RUNNING);
    EXPECT_EQ(context.UpdateTasks(0.1f), 0);
    EXPECT_EQ(task.state, DIALOG_TASK_DONE);
    EXPECT_EQ(context.current_task, -1);
    context.UpdateTasks(0.1f);
    EXPECT_EQ(task.updates, 2) << "a done task is not updated";

    DIALOG_BUTTON buttons[3] = {{0x1u, 1}, {0x2u, 2}, {0, 0}};
    context.buttons = buttons;
    context.button_delay = 0.5f;
    EXPECT_EQ(context.CountOfferedButtons(), 0);
    context.button_delay = 0.0f;
    EXPECT_EQ(context.CountOfferedButtons(), 2);
    EXPECT_FALSE(context.HasSelectableButton());
    context.indices[1] = 0;
    EXPECT_TRUE(context.HasSelectableButton());
}

TEST(DialogTextParameters, AnInitSetterLeavesOnlyItsOwnSlots) {
    DIALOG_TEXT_PARAMETERS block;
    DialogParams_Clear(&block);
    int player = 0, team = 0;
    DialogParams_SetNumber(&block, 44, 1);
    DialogParams_SetTableObject(&block, &player, 3);
    DialogParams_InitPlayerAndTeam(&block, &player, &team);
    EXPECT_EQ(block.players[0], &player);
    EXPECT_EQ(block.teams[0], &team);
    EXPECT_EQ(block.values[1], 0);
    EXPECT_EQ(block.table.objects[3], nullptr);
    DialogParams_InitTextIds(&block, 1, 2, 3, 4);
    EXPECT_EQ(block.players[0], nullptr);
    EXPECT_EQ(DialogParams_GetTextId(&block, 3), 4u);
    DialogParams_InitNumbers(&block, 5, 6, 7);
    EXPECT_EQ(block.values[2], 7);
    EXPECT_EQ(DialogParams_GetTextId(&block, 0), 0u);
}

TEST(DialogTextParameters, TheCheckedSettersIgnoreIndicesOutsideTheirGroup) {
    DIALOG_TEXT_PARAMETERS block;
    DialogParams_Clear(&block);
    const DIALOG_TEXT_PARAMETERS before = block;
    int object = 0;
    DialogParams_SetValue(&block, 9, 8);
    DialogParams_SetValue(&block, 9, -1);
    DialogParams_SetWideValue(&block, 9, 2);
    DialogParams_SetTableObject(&block, &object, 10);
    DialogParams_SetTextId(&block, 9, 8);
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
    DialogParams_SetValue(&block, 9, 7);
    EXPECT_EQ(block.eight_values[7], 9);
    DialogParams_SetWideValue(&block, 0x100000000ull, 1);
    EXPECT_EQ(block.table.wide[1], 0x100000000ull);
    // A null block is ignored by every setter.
    DialogParams_Clear(nullptr);
    DialogParams_InitTeams(nullptr, &object, nullptr, nullptr, nullptr);
    DialogParams_SetPlayer(nullptr, &object, 0);
}

}  // namespace
