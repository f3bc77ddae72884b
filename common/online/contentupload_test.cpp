#include "common/online/contentupload.h"

#include <gtest/gtest.h>

#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"

namespace {

class ContentUpload : public ::testing::Test {
protected:
    void SetUp() override {
        OnlineContent_Reset();
        OnlineContent_SetAvailable(true);
        Dialog_ResetStandard();
        Lockstep_ResetSlots();
        stack.active_controller = 2;
    }
    void TearDown() override {
        OnlineContent_SetDeferred(false);
        OnlineContent_Reset();
        Dialog_ResetStandard();
        Lockstep_ResetSlots();
    }
    CONTENT_UPLOAD_DESCRIPTION Item(int32_t kind) const { return {0, kind, bytes, sizeof bytes, "shoe", u"Red", nullptr}; }

    const uint8_t bytes[4] = {1, 2, 3, 4};
    MENUKIT_MENU_STACK stack;
};

TEST_F(ContentUpload, AnUploadWaitsBehindADialogAndReportsSuccess) {
    const CONTENT_UPLOAD_DESCRIPTION item = Item(3);
    EXPECT_EQ(ContentUpload_Run(&stack, &item), 1);
    ASSERT_EQ(Dialog_GetStandardShownCount(), 1);
    EXPECT_EQ(Dialog_GetStandardShown(0)->text_id, CONTENTUPLOAD_TEXT::Waiting);
    EXPECT_EQ(Dialog_GetLastMessage(), CONTENTUPLOAD_TEXT::Succeeded);
    EXPECT_EQ(ContentUpload_GetState()->category, CONTENTUPLOAD_IDLE_CATEGORY);
    EXPECT_EQ(ContentUpload_GetState()->busy, 0);
}

TEST_F(ContentUpload, PressingBCancelsAndALateAnswerChangesNothing) {
    OnlineContent_SetDeferred(true);  // the answer waits for the service's next turn
    Dialog_SetFrameHook([](void*) { Lockstep_SetSlotFrame(2, 0, true, CONTENTUPLOAD_CANCEL_BUTTON); }, nullptr);
    const CONTENT_UPLOAD_DESCRIPTION item = Item(1);
    EXPECT_EQ(ContentUpload_Run(&stack, &item), 0);
    EXPECT_EQ(Dialog_GetLastMessage(), CONTENTUPLOAD_TEXT::Cancelled);
    EXPECT_EQ(ContentUpload_GetState()->cancelled, 0) << "cleared after the message";
    OnlineContent_Update();
    EXPECT_EQ(ContentUpload_GetState()->succeeded, 0);
    EXPECT_EQ(ContentUpload_GetState()->busy, 0);
}

TEST_F(ContentUpload, RefusedUploadsShowNoWaitingDialog) {
    const CONTENT_UPLOAD_DESCRIPTION unknown = Item(9);
    EXPECT_EQ(ContentUpload_Run(&stack, &unknown), 0) << "no service takes that kind";
    EXPECT_EQ(Dialog_GetStandardShownCount(), 0);
    OnlineContent_SetAvailable(false);
    const CONTENT_UPLOAD_DESCRIPTION item = Item(2);
    EXPECT_EQ(ContentUpload_Run(&stack, &item), 0);
    EXPECT_EQ(Dialog_GetLastMessage(), CONTENTUPLOAD_TEXT::Refused);
    EXPECT_EQ(Dialog_GetStandardShownCount(), 0);
    EXPECT_EQ(ContentUpload_Run(&stack, nullptr), 0);
}

TEST(ContentUploadCategories, KindsMapToTheirServiceCategories) {
    const int32_t expected[9] = {8, 0, 1, 5, 2, 6, 4, 7, 8};
    for (int32_t kind = 0; kind <= 8; ++kind) EXPECT_EQ(ContentUpload_GetCategory(kind), expected[kind]) << kind;
}

}  // namespace

namespace {

class ContentDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Dialog_ResetStandard();
        OnlineContent_SetAvailable(true);
    }
    void TearDown() override {
        OnlineContent_SetList(nullptr, 0);
        Dialog_ResetStandard();
    }
    MENUKIT_MENU_STACK stack;
};

TEST_F(ContentDialogs, TheSlotChoiceOffersAtMostNineItemsAndAnswersTheChosenIndex) {
    int items[12] = {};
    const void* list[12];
    for (int i = 0; i < 12; ++i) list[i] = &items[i];
    OnlineContent_SetList(list, 12);
    Dialog_QueueAnswer(3);
    EXPECT_EQ(ContentUpload_ChooseSlot(&stack), 2);
    const DIALOG_SHOWN* shown = Dialog_GetStandardShown(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text_id, CONTENTUPLOAD_TEXT::ChooseSlot);
    EXPECT_EQ(shown->parameters.values[0], 9) << "at most nine buttons";
    EXPECT_EQ(shown->parameters.objects[8], list[8]);
    EXPECT_EQ(shown->parameters.objects[9], nullptr);
    EXPECT_EQ(DialogParams_GetTextId(&shown->parameters, 0), CONTENTUPLOAD_TEXT::ChooseSlotList);
    Dialog_QueueAnswer(10);
    EXPECT_EQ(ContentUpload_ChooseSlot(&stack), -1) << "no tenth button";
    OnlineContent_SetList(nullptr, 0);
    EXPECT_EQ(ContentUpload_ChooseSlot(&stack), -1);
}

TEST_F(ContentDialogs, AReportGoesOutWithItsReasonUnlessCancelled) {
    int item = 0;
    const int32_t sent = OnlineContent_GetReportCount();
    Dialog_QueueAnswer(4);
    EXPECT_EQ(ContentUpload_ReportDialog(&stack, &item), 4);
    EXPECT_EQ(OnlineContent_GetReportCount(), sent + 1);
    EXPECT_EQ(ContentUpload_ReportDialog(&stack, &item), 0) << "the default button cancels";
    Dialog_QueueAnswer(2);
    OnlineContent_SetAvailable(false);
    EXPECT_EQ(ContentUpload_ReportDialog(&stack, &item), 0) << "a report that could not be sent";
    EXPECT_EQ(OnlineContent_GetReportCount(), sent + 1);
}

}  // namespace
