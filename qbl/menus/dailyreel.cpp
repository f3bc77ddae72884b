#include "qbl/menus/dailyreel.h"

#include "common/audio/categoryvolume.h"
#include "common/media/movieplayer.h"
#include "common/online/onlineactions.h"
#include "common/online/onlinecontentrequest.h"
#include "common/online/suspendsave.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/file/kzfile.h"

namespace {

DAILYREEL_STATE g_dailyreel{};
ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK* g_dailyreel_request = nullptr;

constexpr string_crc kDailyReelDisableVideo = KZStringCrcConst("DISABLE_DAILYREEL_VIDEO");
constexpr string_crc kDailyReelHubMovieDisable = KZStringCrcConst("QBLTODAY_MOVIE_DISABLE");
constexpr char kDailyReelCacheFile[] = "TMP:daily_reel.mov";
constexpr uint32_t kDailyReelLoopingMode = 3;
constexpr int32_t kDailyReelPlayerPlaying = 4;
constexpr int32_t kDailyReelPlayerFinished = 7;
constexpr int32_t kDailyReelStreamPlaying = 1;
constexpr uint8_t kDailyReelShowingBit = 0x4;
constexpr int32_t kDailyReelNameChars = 128;

// Both switches are off unless a build turns them on.
KZFEATURECODE_SWITCH g_dailyreel_disable_video(kDailyReelDisableVideo, 0);
KZFEATURECODE_SWITCH g_dailyreel_hub_movie_disable(kDailyReelHubMovieDisable, 0);

bool DailyReelSameText(const kzwchar* a, const kzwchar* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

bool DailyReelMayOpen() {
    if (KZFeatureCode_IsOn(kDailyReelHubMovieDisable) || KZFeatureCode_IsOn(kDailyReelDisableVideo)) return false;
    if (!g_dailyreel.streamName[0] || Online_IsConnectionInterrupted() || Online_IsSuspendSaving()) return false;
    return UserData_GetPrimaryUser() != nullptr;
}

void DailyReelOpen() {
    DailyReel_Close();
    if (!DailyReelMayOpen()) return;
    MOVIE_PLAYER* player = MoviePlayer_OpenStream(g_dailyreel.streamName, g_dailyreel.cacheFile, 0.0f);
    if (!player) return;
    g_dailyreel.player = player;
    MoviePlayer_SetOptions(player, kDailyReelLoopingMode);
    MoviePlayer_Start(player);
    g_dailyreel.paused = g_dailyreel.pausePending = 0;
    GameAudio_SetCategoryVolume(DAILYREEL_MUSIC_CATEGORY, 0.0f, 1.0f);
}

void DailyReelPause() {
    if (!g_dailyreel.player || g_dailyreel.paused) return;
    if (!DailyReel_IsPlaying()) {
        g_dailyreel.pausePending = 1;
        return;
    }
    MoviePlayer_Pause(g_dailyreel.player);
    g_dailyreel.paused = 1;
    GameAudio_RestoreCategoryVolume(DAILYREEL_MUSIC_CATEGORY, 1.0f);
}

void DailyReelResume() {
    if (g_dailyreel.player && g_dailyreel.paused) {
        MoviePlayer_Resume(g_dailyreel.player);
        g_dailyreel.paused = 0;
        GameAudio_SetCategoryVolume(DAILYREEL_MUSIC_CATEGORY, 0.0f, 1.0f);
        return;
    }
    g_dailyreel.pausePending = 0;
}

}  // namespace

DAILYREEL_STATE* DailyReel_GetState() { return &g_dailyreel; }

void DailyReel_Init() {
    KZFILE* files = KZFile_Get();
    const bool has_tmp = files && files->FindDevice(KZStringCrcConst("TMP:")) != nullptr;
    g_dailyreel.cacheFile = has_tmp ? kDailyReelCacheFile : nullptr;
    g_dailyreel.refreshTimer = DAILYREEL_REFRESH_SECONDS;
    DailyReel_RequestStreamName();
}

KZRESULT DailyReel_RequestStreamName() {
    if (g_dailyreel_request) return 0;  // the previous answer has not been delivered yet
    const KZRESULT created =
        ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK::Start(DAILYREEL_SERVICE, DailyReel_OnStreamName, &g_dailyreel_request);
    g_dailyreel.requestInFlight = g_dailyreel_request != nullptr ? 1 : 0;
    return created;
}

void DailyReel_RequestIfMissing() {
    if (!Online_IsUserOnline() || g_dailyreel.requestInFlight || g_dailyreel.streamName[0]) return;
    g_dailyreel.refreshTimer = DAILYREEL_REFRESH_SECONDS;
    DailyReel_RequestStreamName();
}

void DailyReel_OnStreamName(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) {
    g_dailyreel.refreshTimer = DAILYREEL_REFRESH_SECONDS;
    g_dailyreel.requestInFlight = 0;
    if (!reply || result != KZRESULT_SUCCESS || reply->GetHash(KZStringCrcConst("RESULT")) != KZRESULT_SUCCESS) return;
    kzwchar name[kDailyReelNameChars];
    MoviePlayer_MakeStreamName(name, kDailyReelNameChars, reply->GetString(KZStringCrcConst("VIDEOGUID")));
    // A playing video keeps its old stream until it is reopened.
    if (!DailyReelSameText(name, g_dailyreel.streamName))
        for (int32_t i = 0; i < kDailyReelNameChars; ++i) g_dailyreel.streamName[i] = name[i];
}

void DailyReel_Control(int32_t op) {
    switch (op) {
    case DAILYREEL_OPEN: DailyReelOpen(); break;
    case DAILYREEL_CLOSE: DailyReel_Close(); break;
    case DAILYREEL_PAUSE: DailyReelPause(); break;
    case DAILYREEL_RESUME: DailyReelResume(); break;
    default: break;
    }
}

void DailyReel_Close() {
    if (!g_dailyreel.player) return;
    MoviePlayer_Stop(g_dailyreel.player);
    MoviePlayer_Release(g_dailyreel.player);
    g_dailyreel.player = nullptr;
    g_dailyreel.paused = g_dailyreel.pausePending = 0;
    GameAudio_RestoreCategoryVolume(DAILYREEL_MUSIC_CATEGORY, 1.0f);
}

bool DailyReel_HasPlayer() { return g_dailyreel.player != nullptr; }

bool DailyReel_IsPlaying() {
    return g_dailyreel.player && MoviePlayer_GetState(g_dailyreel.player) == kDailyReelPlayerPlaying &&
           MoviePlayer_GetMovieState(g_dailyreel.player) == kDailyReelStreamPlaying;
}

bool DailyReel_IsPausedWhilePlaying() { return DailyReel_IsPlaying() && g_dailyreel.paused; }

bool DailyReel_IsShowing() {
    return g_dailyreel.player && !g_dailyreel.paused &&
           (MoviePlayer_GetStatusByte(g_dailyreel.player) & kDailyReelShowingBit) != 0;
}

void DailyReel_RestartWhenFinished() {
    if (!g_dailyreel.player || MoviePlayer_GetState(g_dailyreel.player) != kDailyReelPlayerFinished) return;
    DailyReel_Close();
    DailyReelOpen();
}

void DailyReel_Update(float frame_seconds) {
    if (g_dailyreel_request && g_dailyreel_request->DeliverIfDone()) g_dailyreel_request = nullptr;
    if (Online_IsUserOnline() && !g_dailyreel.requestInFlight) {
        g_dailyreel.refreshTimer -= frame_seconds;
        if (g_dailyreel.refreshTimer <= 0.0f) {
            g_dailyreel.refreshTimer = DAILYREEL_REFRESH_SECONDS;
            DailyReel_RequestStreamName();
        }
    }
    if (g_dailyreel.pausePending && !g_dailyreel.paused && DailyReel_IsPlaying()) {
        g_dailyreel.pausePending = 0;
        DailyReelPause();
    }
}

void DailyReel_Reset() {
    DailyReel_Close();
    const char* cache = g_dailyreel.cacheFile;
    g_dailyreel = DAILYREEL_STATE{};
    g_dailyreel.cacheFile = cache;
}
