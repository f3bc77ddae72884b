#include "qbl/menus/qbltodaywall.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/kzui/kzuievents.h"
#include "common/kzui/kzuivalue.h"
#include "common/menus/menuaudio.h"
#include "common/module/standin.h"
#include "qbl/menus/qbltodayboard.h"

namespace {

class QBLTodayWallFeed : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        *QBLTodayWall_GetFeedState() = QBLTODAYWALL_FEED_STATE{0, 0, 0.0f, 0.6f};
        Menu_ResetMenuAudio();
        StandIn_ResetCounts();
        QBLTodayBoard_Clear();
    }
};

TEST_F(QBLTodayWallFeed, ShowingTwiceSendsTheShowEventOnceAndTheSoundPlaysOnceAfterItsDelay) {
    const int32_t sent = KZUI_GetSentEventCount();
    QBLTodayWall_ShowFeed();
    QBLTodayWall_ShowFeed();
    EXPECT_EQ(KZUI_GetSentEventCount(), sent + 2);  // one event to each feed element
    EXPECT_EQ(KZUI_GetLastSentEvent().event_hash, QBLTODAYWALL_FEED_SHOW_EVENT);
    EXPECT_EQ(StandIn_GetCallCount("LeagueTicker_Restart"), 1);

    int plays = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Menu_ResetMenuAudio();
        QBLTodayWall_UpdateFeedSound(0.1f);
        if (Menu_GetLastMenuAudio() == QBLTODAYWALL_FEED_SOUND) {
            ++plays;
            // Frames of 0.1 s: the time reaches 0.6 s at the seventh update.
            EXPECT_EQ(frame, 6);
        }
    }
    EXPECT_EQ(plays, 1);

    QBLTodayWall_HideFeed();
    EXPECT_EQ(KZUI_GetLastSentEvent().event_hash, QBLTODAYWALL_FEED_HIDE_EVENT);
    const int32_t after_hide = KZUI_GetSentEventCount();
    QBLTodayWall_HideFeed();  // already hidden
    EXPECT_EQ(KZUI_GetSentEventCount(), after_hide);
    QBLTodayWall_ResetFeed();
    EXPECT_EQ(KZUI_GetSentEventCount(), after_hide + 2);
    EXPECT_EQ(KZUI_GetLastSentEvent().event_hash, QBLTODAYWALL_FEED_RESET_EVENT);
}

TEST(QBLTodayWallHandler, TheWallElementIsClaimedFromTheStart) {
    EXPECT_EQ(ElementHandler_Find(QBLTODAYWALL_ELEMENT, 0), QBLTodayWall_GetHandler());
    EXPECT_NE(ElementHandler_Find(KZStringCrcConst("SomethingElse"), 0), QBLTodayWall_GetHandler());
}

TEST_F(QBLTodayWallFeed, TheWallUpdateDrivesTheBoardAndTheVideoScreen) {
    KZUIELEMENT wall{};
    KZUIELEMENT video{};
    KZUIDYNAMICDATABASE video_values;
    wall.name = QBLTODAYWALL_ELEMENT;
    video.name = QBLTODAYWALL_VIDEO_ELEMENT;
    video.values = &video_values;
    wall.first_child = &video;
    video.parent = &wall;
    QBLTodayWall_GetHandler()->Init(&wall);
    EXPECT_EQ(QBLTodayWall_GetVideoElement(), &video);

    QBLTodayBoard_Start(false);
    QBLTODAYWALL_ELEMENTCALLBACK* callback = QBLTodayWall_GetElementCallback();
    // Another callback or another element does nothing.
    EXPECT_EQ(callback->HandleElementCallback(KZStringCrcConst("Push"), &wall), 0);
    EXPECT_EQ(callback->HandleElementCallback(KZStringCrcConst("Update"), &video), 0);
    EXPECT_EQ(QBLTodayBoard_Get()->loadState, 1);

    EXPECT_EQ(callback->HandleElementCallback(KZStringCrcConst("Update"), &wall), 0);
    EXPECT_EQ(QBLTodayBoard_Get()->loadState, 2);
    EXPECT_EQ(StandIn_GetCallCount("LeagueTicker_Update"), 1);
    int32_t visible = -1;
    ASSERT_TRUE(video_values.GetInt(KZStringCrcConst("Visible"), &visible));
    EXPECT_EQ(visible, 0);  // no daily video plays

    QBLTodayWall_GetHandler()->Deinit(&wall);
    EXPECT_EQ(QBLTodayWall_GetVideoElement(), nullptr);
}

}  // namespace
