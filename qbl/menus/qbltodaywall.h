// The daily hub's animated wall: a board of league games, the featured game,
// the league ticker and a screen playing the daily video. The wall's element
// ("QBLTodayLandingBG") drives the board each frame, and the landing menu
// reveals and hides the score feed.
#pragma once

#include <cstdint>

#include "common/kzui/kzui.h"
#include "qbl/menus/elementhandler.h"

struct KZUIELEMENT;

constexpr string_crc QBLTODAYWALL_ELEMENT = KZStringCrcConst("QBLTodayLandingBG");
constexpr string_crc QBLTODAYWALL_VIDEO_ELEMENT = 0x34854BBAu;
constexpr string_crc QBLTODAYWALL_FEED_ELEMENTS[2] = {0xB33E3123u, 0xB0BAE54Du};
constexpr string_crc QBLTODAYWALL_FEED_SHOW_EVENT = 0x984C70F0u;
constexpr string_crc QBLTODAYWALL_FEED_HIDE_EVENT = 0x0EDB62DAu;
constexpr string_crc QBLTODAYWALL_FEED_RESET_EVENT = 0x6F9558BEu;
constexpr string_crc QBLTODAYWALL_FEED_SOUND = 0x2DD3F41Fu;

// Per-frame work on the wall element.
class QBLTODAYWALL_ELEMENTCALLBACK final : public KZUIELEMENTCALLBACKHANDLER {
    KZ_CLASS("QBLTODAYWALL_ELEMENTCALLBACK", KZUIELEMENTCALLBACKHANDLER)
    // On "Update" of the wall element: the board, the ticker, the video
    // screen's visibility and the video's loop. Always 0.
    int HandleElementCallback(string_crc callback, KZUIELEMENT* element) override;
};

// Binds the wall's element while it is on screen.
class QBLTODAYWALL_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("QBLTODAYWALL_HANDLER", ELEMENT_HANDLER)
    void Init(KZUIELEMENT* element) override;
    void Deinit(KZUIELEMENT* element) override;
    bool HandlesElement(string_crc name, string_crc alias) override;
};
QBLTODAYWALL_HANDLER* QBLTodayWall_GetHandler();

struct QBLTODAYWALL_FEED_STATE {
    int32_t feedShown;
    int32_t feedSoundPending;
    float feedSoundTime;
    float feedSoundDelay;
};

QBLTODAYWALL_ELEMENTCALLBACK* QBLTodayWall_GetElementCallback();
QBLTODAYWALL_FEED_STATE* QBLTodayWall_GetFeedState();
// The wall element's start and end on screen: links the element callback,
// marks the element (flag 4) and finds its video screen; the end forgets
// the video screen and unlinks the callback.
void QBLTodayWall_Attach(KZUIELEMENT* element);
void QBLTodayWall_Detach();
KZUIELEMENT* QBLTodayWall_GetVideoElement();

void QBLTodayWall_ShowFeed();
void QBLTodayWall_HideFeed();
void QBLTodayWall_ResetFeed();
void QBLTodayWall_UpdateFeedSound(float frame_seconds);
