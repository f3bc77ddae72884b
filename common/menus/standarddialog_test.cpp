#include "common/menus/standarddialog.h"

#include "common/kzui/kzuilist.h"
#include "common/menus/dialog.h"
#include "common/menus/menuscreen_testing.h"
#include "common/menus/menuinput.h"
#include "common/menus/menukitmenu.h"

namespace {


class StandardDialogs : public menuscreen_testing::MENU_SCREEN {
protected:
    // The two-button question, answered by the step.
    int32_t AskTwoButtons(STANDARDDIALOG* dialog, int32_t controller = -1) {
        return STANDARDDIALOG::ShowTwoButtons(dialog, 0x1234u, nullptr, nullptr, controller, 0xffffffffu, 0);
    }
    bool Listed(const STANDARDDIALOG& dialog) const { return dialog.IsListed(); }
    // Reads slot 0 at the end of the second pass, before presses are let go.
    static int WatchPass(MENUKIT_MENU_STACK*) {
        auto* self = static_cast<StandardDialogs*>(Active());
        if (++self->passes_ > 100) return 0;
        if (self->passes_ == 2) Press(0, MENU_BUTTON_PRIMARY | MENU_BUTTON_LEFT);
        Menu_UpdateStack(self->id_, kPassSeconds);
        if (self->passes_ == 2) watched_left = Lockstep_GetSlotPressedButtons(0, 0);
        ReleaseAllPresses();
        return 1;
    }
    static inline uint32_t watched_left = 0;
};

TEST_F(StandardDialogs, ShowReturnsOnlyAfterTheChoiceAndTheTeardown) {
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(natives_);
    STANDARDDIALOG dialog;
    int32_t accepted_at = -1, still_listed_after_accept = -1;
    uint32_t module_loads = 0;
    step_ = [&](int32_t pass) {
        if (pass == 2) {
            module_loads = KZAngelScript_GetLoadCount("StandardDialog");
            Press(0, MENU_BUTTON_DOWN);
        }
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
        if (pass == 4) still_listed_after_accept = Listed(dialog) ? 1 : 0;
        if (pass == 3) accepted_at = pass;
    };
    const int32_t chosen = AskTwoButtons(&dialog);
    EXPECT_EQ(chosen, STANDARDDIALOG_YES) << "Down then accept picks the second row";
    EXPECT_EQ(module_loads, 1u) << "the clone loads the module its base name names";
    EXPECT_EQ(KZAngelScript_GetLoadCount("StandardDialog"), 0u);
    // The choice closes the dialog at the update after it was made.
    EXPECT_EQ(accepted_at, 3);
    EXPECT_EQ(still_listed_after_accept, 1);
    EXPECT_EQ(passes_, 4);
    EXPECT_FALSE(Dialog_IsAnyOpen());
    EXPECT_EQ(dialog.layout_instance, nullptr);
    EXPECT_EQ(Dialog_GetShownDialogCount(), 0);
    EXPECT_EQ(dialog.chooser_slot, 0);
    EXPECT_EQ(MENUKIT_DIALOG::Open(&dialog, MENUKIT_DIALOG_MODAL, STANDARDDIALOG_LAYOUT), 0)
        << "a standard dialog serves one showing";
}

TEST_F(StandardDialogs, BackDoesNothingOnAQuestionAndBacksOutWhereAllowed) {
    ASSERT_TRUE(loaded_);
    STANDARDDIALOG question;
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(4, MENU_BUTTON_BACK);
        if (pass == 5) Press(4, MENU_BUTTON_PRIMARY);
    };
    EXPECT_EQ(AskTwoButtons(&question), 3) << "back was ignored; accept took the first row";
    EXPECT_EQ(question.cancelled, 0);
    EXPECT_EQ(passes_, 6);

    passes_ = 0;
    STANDARDDIALOG message;
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(6, MENU_BUTTON_BACK);
    };
    DIALOG_RESULT* result = STANDARDDIALOG::ShowWithResult(&message, 0x55u, STANDARDDIALOG_ONE_BUTTON, 1, nullptr,
                                                           nullptr, 1, nullptr, 0, 0, -1);
    EXPECT_EQ(result->chosen_id, -1);
    EXPECT_EQ(result->closed_by_tasks, 1) << "the record reports the back-out as cancelled";
    EXPECT_EQ(result->chosen_index, 6) << "the chooser slot";
    EXPECT_EQ(result->had_buttons, 1);
}

TEST_F(StandardDialogs, OnlyTheGivenControllerSlotActs) {
    ASSERT_TRUE(loaded_);
    STANDARDDIALOG dialog;
    step_ = [&](int32_t pass) {
        if (pass == 2) Press(1, MENU_BUTTON_PRIMARY);
        if (pass == 4) Press(3, MENU_BUTTON_PRIMARY);
    };
    EXPECT_EQ(AskTwoButtons(&dialog, 3), 3);
    EXPECT_EQ(passes_, 5) << "slot 1's press was not read";
    EXPECT_EQ(dialog.chooser_slot, 3);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(1, 0), 0u);
}

TEST_F(StandardDialogs, AnAcceptPressIsConsumedSoTheMenuBelowNeverSeesIt) {
    ASSERT_TRUE(loaded_);
    Dialog_SetModalPass(WatchPass);
    STANDARDDIALOG dialog;
    EXPECT_EQ(AskTwoButtons(&dialog), 3);
    EXPECT_EQ(watched_left, MENU_BUTTON_LEFT);
    EXPECT_EQ(passes_, 3);
}

// Tasks of a standard dialog: each records how often it ran.
struct COUNTING_TASK final : DIALOG_TASK {
    void Begin(DIALOG_CONTEXT*) override { ++begun; }
    int End() override { return 0; }
    int Update(DIALOG_CONTEXT*, float) override {
        ++updates;
        return busy_updates-- > 0;
    }
    int32_t begun = 0;
    int32_t updates = 0;
    int32_t busy_updates = 0;
};

TEST_F(StandardDialogs, ATaskDoneAtOnceKeepsItsDialogUpForTheMinimumTime) {
    ASSERT_TRUE(loaded_);
    COUNTING_TASK task;
    task.timed = 1;
    task.time_limit = 2.0f;
    task.minimum_time = 1.0f;
    DIALOG_TASK* tasks[1] = {&task};
    STANDARDDIALOG dialog;
    const int32_t chosen = STANDARDDIALOG::Show(&dialog, 0x77u, nullptr, 0, nullptr, 0, 0, tasks, 1, -1, 0xffffffffu);
    EXPECT_EQ(chosen, 1) << "closed by its tasks";
    EXPECT_EQ(task.begun, 1);
    EXPECT_EQ(task.state, DIALOG_TASK_DONE);
    EXPECT_GE(static_cast<float>(passes_) * kPassSeconds, 1.0f - 1e-4f);
    EXPECT_LT(static_cast<float>(passes_) * kPassSeconds, 1.2f);
}

TEST_F(StandardDialogs, ATaskWhoseTimeRunsOutIsTimedOutAndEndsTheDialog) {
    ASSERT_TRUE(loaded_);
    COUNTING_TASK task;
    task.timed = 1;
    task.time_limit = 0.5f;
    task.busy_updates = 1000000;
    DIALOG_TASK* tasks[1] = {&task};
    STANDARDDIALOG dialog;
    EXPECT_EQ(STANDARDDIALOG::Show(&dialog, 0x77u, STANDARDDIALOG_TWO_BUTTONS, 2, nullptr, 0, 0, tasks, 1, -1,
                                   0xffffffffu),
              1);
    EXPECT_EQ(task.state, DIALOG_TASK_TIMED_OUT);
    EXPECT_NEAR(static_cast<float>(passes_) * kPassSeconds, 0.5f, 0.05f);
}

TEST_F(StandardDialogs, NestedStandardDialogsShareOneLinkOfTheDataHandler) {
    ASSERT_TRUE(loaded_);
    DIALOG_TEXT_PARAMETERS outer_data{}, inner_data{};
    int32_t inner_open_count = 0, shown_inner = 0, linked_after_inner = 0;
    int32_t phase = 0, inner_passes = 0;
    const DIALOG_TEXT_PARAMETERS* data_inner = nullptr;
    step_ = [&](int32_t) {
        if (phase == 0) {
            phase = 1;
            STANDARDDIALOG inner;
            STANDARDDIALOG::ShowOneButton(&inner, 0x99u, &inner_data, nullptr, -1, 0xffffffffu);
            linked_after_inner = StandardDialog_IsDataHandlerLinked() ? 1 : 0;
            phase = 2;
        } else if (phase == 1 && ++inner_passes == 2) {
            inner_open_count = StandardDialog_GetOpenCount();
            shown_inner = Dialog_GetShownDialogCount();
            data_inner = StandardDialog_GetHandlerData();
            Press(0, MENU_BUTTON_PRIMARY);
        } else if (phase == 2) {
            Press(0, MENU_BUTTON_PRIMARY);
        }
    };
    STANDARDDIALOG outer;
    STANDARDDIALOG::ShowOneButton(&outer, 0x98u, &outer_data, nullptr, -1, 0xffffffffu);
    EXPECT_EQ(inner_open_count, 2);
    EXPECT_EQ(shown_inner, 2);
    EXPECT_EQ(data_inner, &inner_data) << "the dialog shown last lends its data to the texts";
    EXPECT_EQ(linked_after_inner, 1) << "the outer dialog still holds the link";
    EXPECT_FALSE(StandardDialog_IsDataHandlerLinked());
    EXPECT_EQ(StandardDialog_GetOpenCount(), 0);
    EXPECT_EQ(Dialog_GetShownDialogCount(), 0);
}

TEST_F(StandardDialogs, TheMenusBelowAModalDialogGetNoUpdate) {
    ASSERT_TRUE(loaded_);
    static int32_t updates = 0;
    updates = 0;
    root_.callback = [](MENUKIT_MENU_STACK*, int32_t event, MENUKIT_MENU*) {
        if (event == MENU_EVENT_UPDATE) ++updates;
        return 0;
    };
    Pass();
    EXPECT_EQ(updates, 1);
    bool looping = false, modal = false;
    step_ = [&](int32_t pass) {
        looping = Dialog_IsLooping();
        modal = Dialog_IsModalOpen();
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
    };
    STANDARDDIALOG dialog;
    AskTwoButtons(&dialog);
    EXPECT_TRUE(looping);
    EXPECT_TRUE(modal);
    EXPECT_EQ(updates, 1) << "no update event while the dialog was open";
    EXPECT_FALSE(Dialog_IsLooping());
    Pass();
    EXPECT_EQ(updates, 2);
}

TEST_F(StandardDialogs, AMenuCallQueuedUnderAModalDialogRunsInTheFirstPassAfterItCloses) {
    ASSERT_TRUE(loaded_);
    static int32_t runs = 0;
    runs = 0;
    step_ = [&](int32_t pass) {
        if (pass == 1)
            Menu_QueueDeferredCall(Menu_GetInterface(), [](MENUKIT_MENU_STACK*, uint64_t) { ++runs; }, 0, 0, 0);
        if (pass == 3) Press(0, MENU_BUTTON_PRIMARY);
    };
    STANDARDDIALOG dialog;
    AskTwoButtons(&dialog);
    EXPECT_EQ(runs, 0) << "held while the dialog was open";
    Pass();
    EXPECT_EQ(runs, 1) << "the first pass after it closed";
}

TEST_F(StandardDialogs, ANonModalMessageStaysUpUntilDismissed) {
    ASSERT_TRUE(loaded_);
    STANDARDDIALOG message;
    EXPECT_EQ(STANDARDDIALOG::ShowNonModal(&message, 0x31u, nullptr), 1);
    EXPECT_EQ(passes_, 0) << "returns at once";
    EXPECT_TRUE(Dialog_IsAnyOpen());
    EXPECT_FALSE(Dialog_IsModalOpen());
    EXPECT_TRUE(Dialog_ContainsElementNamed(STANDARDDIALOG_BUTTON_LIST));
    Press(0, MENU_BUTTON_PRIMARY);
    Pass();
    EXPECT_TRUE(Dialog_IsAnyOpen()) << "no buttons: accept does nothing";
    STANDARDDIALOG::Dismiss(&message);
    Pass();
    EXPECT_FALSE(Dialog_IsAnyOpen());
    EXPECT_EQ(message.cancelled, 1);
}

TEST_F(StandardDialogs, WithoutItsLayoutADialogWithoutTasksBacksOutAtOnce) {
    KZUI_ResetUIResources();  // no layouts at all
    STANDARDDIALOG dialog;
    EXPECT_EQ(AskTwoButtons(&dialog), -1);
    EXPECT_EQ(passes_, 0);
    EXPECT_FALSE(Dialog_IsAnyOpen());
}

TEST_F(StandardDialogs, ATaskBlockerRunsUntilItsTaskIsDone) {
    ASSERT_TRUE(loaded_);
    static int32_t calls = 0;
    calls = 0;
    TASK_BLOCKER blocker;
    TASK_BLOCKER::RunTask(&blocker, 0, [](float, void*) { return ++calls < 5 ? 1 : 0; });
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(Dialog_IsAnyOpen());
    // The blocker resets itself and may run again.
    EXPECT_EQ(blocker.state, 0);
    TASK_BLOCKER::RunTask(&blocker, 0, [](float, void*) { return ++calls < 7 ? 1 : 0; });
    EXPECT_EQ(calls, 7);
}

}  // namespace
