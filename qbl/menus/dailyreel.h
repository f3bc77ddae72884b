// The league's daily video on the daily hub's wall and a few front-end
// backgrounds: which video is current is asked from a web service once an
// hour; the video streams from the content-delivery service (cached as
// "TMP:daily_reel.mov") through one movie player that loops, pauses and
// resumes, and the menu music is ducked while it plays.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kztypes.h"

class KZFIELDLIST_READ_ONLY;
struct MOVIE_PLAYER;

constexpr string_crc DAILYREEL_SERVICE = 0xB20C0114u;
constexpr float DAILYREEL_REFRESH_SECONDS = 3600.0f;
constexpr int32_t DAILYREEL_MUSIC_CATEGORY = 11;

enum DAILYREEL_OP : int32_t { DAILYREEL_OPEN = 0, DAILYREEL_CLOSE = 1, DAILYREEL_PAUSE = 2, DAILYREEL_RESUME = 3 };

struct DAILYREEL_STATE {
    MOVIE_PLAYER* player;
    kzwchar streamName[128];
    const char* cacheFile;
    int32_t paused;
    int32_t pausePending;
    float refreshTimer;
    int32_t requestInFlight;
};

DAILYREEL_STATE* DailyReel_GetState();

void DailyReel_Init();
// The creation's result word when no request could be made, else 0.
KZRESULT DailyReel_RequestStreamName();
void DailyReel_RequestIfMissing();
void DailyReel_OnStreamName(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result);
void DailyReel_Control(int32_t op);
void DailyReel_Close();
bool DailyReel_HasPlayer();
bool DailyReel_IsPlaying();
bool DailyReel_IsPausedWhilePlaying();
bool DailyReel_IsShowing();
void DailyReel_RestartWhenFinished();
void DailyReel_Update(float frame_seconds);
// Forgets the player, the name and the request (tests and shut-down).
void DailyReel_Reset();
