#include "qbl/menus/qbltodaywall.h"

#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuievents.h"
#include "common/kzui/kzuivalue.h"
#include "common/menus/menuaudio.h"
#include "qbl/menus/dailyreel.h"
#include "qbl/menus/leagueticker.h"
#include "qbl/menus/qbltodayboard.h"

namespace {

constexpr float kWallFeedSoundDelay = 0.6f;
constexpr uint8_t kWallElementFlag = 4;

QBLTODAYWALL_FEED_STATE g_wall_feed = {0, 0, 0.0f, kWallFeedSoundDelay};
KZUIELEMENT* g_wall_video_element = nullptr;
bool g_wall_callback_linked = false;

KZUIELEMENT* WallFindDescendant(KZUIELEMENT* element, string_crc name) {
    for (KZUIELEMENT* child = element ? element->first_child : nullptr; child; child = child->next) {
        if (child->name == name) return child;
        if (KZUIELEMENT* found = WallFindDescendant(child, name)) return found;
    }
    return nullptr;
}

void WallSendToFeed(string_crc event) {
    for (string_crc element : QBLTODAYWALL_FEED_ELEMENTS) KZUI_SendEventToElement(element, event);
}

}  // namespace

int QBLTODAYWALL_ELEMENTCALLBACK::HandleElementCallback(string_crc callback, KZUIELEMENT* element) {
    if (callback != KZStringCrcConst("Update") || !element || element->name != QBLTODAYWALL_ELEMENT) return 0;
    QBLTodayBoard_Update();
    LeagueTicker_Update();
    if (g_wall_video_element && g_wall_video_element->values)
        g_wall_video_element->values->SetValue(KZStringCrcConst("Visible"), KZUIVALUE::Int(DailyReel_IsShowing() ? 1 : 0));
    DailyReel_RestartWhenFinished();
    return 0;
}

void QBLTODAYWALL_HANDLER::Init(KZUIELEMENT* element) { QBLTodayWall_Attach(element); }
void QBLTODAYWALL_HANDLER::Deinit(KZUIELEMENT*) { QBLTodayWall_Detach(); }
bool QBLTODAYWALL_HANDLER::HandlesElement(string_crc name, string_crc) { return name == QBLTODAYWALL_ELEMENT; }

namespace {
// Listed among the element handlers from the start.
QBLTODAYWALL_HANDLER g_wall_handler;
}  // namespace

QBLTODAYWALL_HANDLER* QBLTodayWall_GetHandler() { return &g_wall_handler; }

QBLTODAYWALL_ELEMENTCALLBACK* QBLTodayWall_GetElementCallback() {
    static QBLTODAYWALL_ELEMENTCALLBACK callback;
    return &callback;
}

QBLTODAYWALL_FEED_STATE* QBLTodayWall_GetFeedState() { return &g_wall_feed; }

void QBLTodayWall_Attach(KZUIELEMENT* element) {
    if (!g_wall_callback_linked) {
        KZUI_Get()->AddElementCallbackHandler(QBLTodayWall_GetElementCallback());
        g_wall_callback_linked = true;
    }
    if (element) element->SetFlags(kWallElementFlag, 1);
    g_wall_video_element = WallFindDescendant(element, QBLTODAYWALL_VIDEO_ELEMENT);
}

void QBLTodayWall_Detach() {
    g_wall_video_element = nullptr;
    if (!g_wall_callback_linked) return;
    KZUI::RemoveHandler(QBLTodayWall_GetElementCallback());
    g_wall_callback_linked = false;
}

KZUIELEMENT* QBLTodayWall_GetVideoElement() { return g_wall_video_element; }

void QBLTodayWall_ShowFeed() {
    if (g_wall_feed.feedShown) return;
    g_wall_feed.feedShown = 1;
    WallSendToFeed(QBLTODAYWALL_FEED_SHOW_EVENT);
    g_wall_feed.feedSoundPending = 1;
    g_wall_feed.feedSoundTime = 0.0f;
    LeagueTicker_Restart();
}

void QBLTodayWall_HideFeed() {
    if (!g_wall_feed.feedShown) return;
    g_wall_feed.feedShown = 0;
    WallSendToFeed(QBLTODAYWALL_FEED_HIDE_EVENT);
}

void QBLTodayWall_ResetFeed() {
    g_wall_feed.feedShown = 0;
    WallSendToFeed(QBLTODAYWALL_FEED_RESET_EVENT);
}

void QBLTodayWall_UpdateFeedSound(float frame_seconds) {
    if (!g_wall_feed.feedSoundPending) return;
    if (g_wall_feed.feedSoundTime >= g_wall_feed.feedSoundDelay) {
        g_wall_feed.feedSoundPending = 0;
        PlayMenuAudio(QBLTODAYWALL_FEED_SOUND);
    }
    g_wall_feed.feedSoundTime += frame_seconds;
}
