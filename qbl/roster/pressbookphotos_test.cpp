#include <gtest/gtest.h>

#include "basketball/highlight/replaycapture_hooks.h"
#include "common/conversation/gamestate.h"
#include "common/fullscreeneffect/fullscreeneffect.h"
#include "common/history/history_hooks.h"
#include "qbl/roster/pressbookphotos.h"

namespace {

const AI_ACTOR* kSubject = reinterpret_cast<const AI_ACTOR*>(0x100);

PHOTO_REQUEST Request(int kind = 3) {
    PHOTO_REQUEST request = {};
    request.Subject = kSubject;
    request.Kind = kind;
    request.ReplayTime = 40.0f;
    return request;
}

class PressBookPhotos : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        PressBook_ResetCaptures();
        PressBook_ClearPhotos();
        PressBook_SetPhotoCaptureEnabled(true);
        PressBook_SetSubjectsVisible(true);
        ReplayTape_SetEventTimeOffset(-1.0f);
        Teaser_SetReelPlaying(false);
        ReplayCapture_SetPortraitCaptureRunning(false);
        History_SetWorldTime(0.0f);
    }
};

TEST_F(PressBookPhotos, StartedCaptureFillsARecordWithCaptionAndTime) {
    History_SetWorldTime(12.5f);
    PHOTO_REQUEST request = Request(7);
    request.ClipState[0] = 9;
    ASSERT_EQ(PressBook_StartCapture(&request), 1);
    PRESSBOOK_CAPTURE* capture = PressBook_GetCurrentCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->InUse, 1);
    EXPECT_EQ(capture->Request.CaptionId, PressBook_PickCaption(7));
    EXPECT_FLOAT_EQ(capture->Request.WorldTime, 12.5f);
    EXPECT_EQ(capture->Request.ClipState[0], 0);
    EXPECT_EQ(PressBook_GetRunningTime(), 0.0f);
}

TEST_F(PressBookPhotos, RefusedCaptures) {
    PHOTO_REQUEST no_subject = Request();
    no_subject.Subject = nullptr;
    EXPECT_EQ(PressBook_StartCapture(nullptr), 0);
    EXPECT_EQ(PressBook_StartCapture(&no_subject), 0);
    PHOTO_REQUEST request = Request();
    PressBook_SetSubjectsVisible(false);
    EXPECT_EQ(PressBook_StartCapture(&request), 0);
    PressBook_SetSubjectsVisible(true);
    Teaser_SetReelPlaying(true);
    EXPECT_EQ(PressBook_StartCapture(&request), 0);
    Teaser_SetReelPlaying(false);
    for (int i = 0; i < PRESSBOOK_CAPTURE_RECORDS; ++i) EXPECT_EQ(PressBook_StartCapture(&request), 1);
    EXPECT_EQ(PressBook_StartCapture(&request), 0);  // every capture record busy
}

TEST_F(PressBookPhotos, The257thPhotoIsRefused) {
    PHOTO_REQUEST photo = Request();
    for (int i = 0; i < PRESSBOOK_MAX_PHOTOS - 1; ++i) PressBook_AddPhoto(photo);
    PHOTO_REQUEST request = Request();
    EXPECT_EQ(PressBook_StartCapture(&request), 1);  // the 256th
    PressBook_AddPhoto(photo);
    PressBook_ResetCaptures();
    EXPECT_EQ(PressBook_StartCapture(&request), 0);
}

TEST_F(PressBookPhotos, ImmediateSlotGivesUpAfterThreeSeconds) {
    PressBook_SetSubjectsVisible(false);
    ASSERT_TRUE(PressBook_QueueImmediate(Request(), 0.0f));
    PressBook_UpdateCaptures(2.9f);
    EXPECT_EQ(PressBook_CountQueued(), 1);
    PressBook_UpdateCaptures(0.2f);
    EXPECT_EQ(PressBook_CountQueued(), 0);

    PressBook_SetSubjectsVisible(true);
    PressBook_QueueImmediate(Request(), 0.0f);
    PressBook_UpdateCaptures(0.1f);
    EXPECT_EQ(PressBook_CountQueued(), 0);
    EXPECT_NE(PressBook_GetCurrentCapture(), nullptr);
}

TEST_F(PressBookPhotos, ReplaySyncedSlotWaitsForTheTape) {
    ASSERT_TRUE(PressBook_QueueReplaySynced(Request()));
    PressBook_UpdateCaptures(3.9f);
    EXPECT_EQ(PressBook_CountQueued(), 1);
    PressBook_UpdateCaptures(0.2f);  // four seconds without the event on the tape
    EXPECT_EQ(PressBook_CountQueued(), 0);

    int requests = ClipCapture_GetRequestCount();
    ReplayTape_SetEventTimeOffset(2.0f);
    PressBook_QueueReplaySynced(Request());
    PressBook_UpdateCaptures(0.1f);
    EXPECT_EQ(ClipCapture_GetRequestCount(), requests);  // too soon
    PressBook_UpdateCaptures(0.2f);
    EXPECT_EQ(ClipCapture_GetRequestCount(), requests + 1);
    EXPECT_FLOAT_EQ(ClipCapture_GetLastFrom(), 42.0f - 0.25f);
    PressBook_UpdateCaptures(10.0f);
    EXPECT_EQ(PressBook_CountQueued(), 1);  // scheduled: waits for its clip
}

TEST_F(PressBookPhotos, LargestPhotoValue) {
    EXPECT_EQ(PressBookFetcher_GetMaxPhotoValue(), 0);
    PHOTO_REQUEST photo = Request();
    for (int32_t value : {5, 40, 12}) {
        photo.PhotoValue = value;
        PressBook_AddPhoto(photo);
    }
    EXPECT_EQ(PressBookFetcher_GetMaxPhotoValue(), 40);
}

TEST_F(PressBookPhotos, TwoViewsResumeTheGameOnceAndSuspendItWhenTheLastLeaves) {
    Game_Suspend();
    FullScreenEffect_SetOverrideMode(0);
    PHOTO_VIEW first = {}, second = {};
    PhotoView_Acquire(&first);
    EXPECT_FALSE(Game_IsSuspended());
    EXPECT_EQ(FullScreenEffect_GetOverrideMode(), 1);
    PhotoView_Acquire(&second);
    PhotoView_Acquire(&second);  // already initialised: not counted again
    EXPECT_EQ(PhotoView_GetUserCount(), 2);
    PhotoView_Release(&first);
    EXPECT_FALSE(Game_IsSuspended());
    EXPECT_EQ(FullScreenEffect_GetOverrideMode(), 1);
    PhotoView_Release(&second);
    EXPECT_TRUE(Game_IsSuspended());
    EXPECT_EQ(FullScreenEffect_GetOverrideMode(), 0);
    EXPECT_EQ(PhotoView_GetUserCount(), 0);
    Game_Resume();
}

}  // namespace
