#include "qbl/menus/zeejayshow.h"

#include <algorithm>

#include "common/audio/categoryvolume.h"
#include "common/media/movieplayer.h"
#include "common/menus/dialog.h"
#include "common/online/online.h"
#include "common/online/onlinecontentrequest.h"
#include "common/online/onlineactions.h"
#include "common/userdata/userdata.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/file/kzfile.h"

namespace {

ZEEJAYSHOW_LIST g_zeejay_list{};
ZEEJAYSHOW_PREVIEW g_zeejay_preview{};
uint32_t g_zeejay_selected_show = 0;
// Profiles (by index) that have seen the first-time video this session.
uint32_t g_zeejay_first_time_seen = 0;

constexpr string_crc kZeejayCountField = 0xE71257C2u;
constexpr string_crc kZeejayUnskippableCountField = 0xCB12E78Eu;
constexpr string_crc kZeejaySegmentCountField = 0x23489150u;
constexpr string_crc kZeejayUrlFields[ZEEJAYSHOW_QUALITIES] = {0x808F0BECu, 0x25B50B90u, 0x295BD9A5u, 0x868309C7u};
constexpr string_crc kZeejayDefaultVideoField = 0x7C9EEC1Cu;
constexpr string_crc kZeejayFirstTimeVideoField = 0xBF512D28u;
constexpr string_crc kZeejayDisableVideo = KZStringCrcConst("DISABLE_ZJSHOW_VIDEO");
constexpr string_crc kZeejayDisablePreview = KZStringCrcConst("DISABLE_ZJSHOW_PREVIEW_VIDEO");
constexpr uint32_t kZeejayNoShowsText = 0x1059C987u;
constexpr float kZeejayMarkWindowSeconds = 0.5f;
constexpr int32_t kZeejayLoggedIn = 2;
constexpr int32_t kZeejayMusicCategory = 11;
constexpr uint32_t kZeejayMovieOptions = 3;
constexpr int32_t kZeejayMovieFinished = 7;
constexpr uint8_t kZeejayBufferingBit = 0x4;

// Both switches are off unless a build turns them on.
KZFEATURECODE_SWITCH g_zeejay_disable_video(kZeejayDisableVideo, 0);
KZFEATURECODE_SWITCH g_zeejay_disable_preview(kZeejayDisablePreview, 0);

int64_t ZeejayInteger(const KZFIELDLIST_READ_ONLY* reply, string_crc field, int32_t index) {
    return KZFieldList_GetItemInteger(reply->FindItem(field), index);
}

// A reply's text widened byte by byte (no character-set conversion).
void ZeejayWiden(kzwchar* out, int32_t capacity, const char* text) {
    int32_t length = 0;
    for (; text && text[length] && length < capacity - 1; ++length)
        out[length] = static_cast<kzwchar>(static_cast<unsigned char>(text[length]));
    out[length] = 0;
}

int32_t ZeejayMaxQuality(string_crc value) {
    switch (value) {
    case KZStringCrcConst("HIGH"): return 1;
    case KZStringCrcConst("MEDIUM"): return 2;
    case KZStringCrcConst("LOW"): return 3;
    default: return 0;
    }
}

bool ZeejaySameText(const kzwchar* a, const kzwchar* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

void ZeejayAddWindow(ZEEJAYSHOW_ENTRY* entry, float start, float end) {
    if (entry->unskippableCount >= ZEEJAYSHOW_MAX_UNSKIPPABLE) return;
    entry->unskippable[entry->unskippableCount++] = {start, end};
}

// The counts come from outside: a negative one takes nothing and does not
// move the running position backwards.
int64_t ZeejayCount(int64_t raw) { return raw < 0 ? 0 : raw; }

void ZeejayReadWindows(const KZFIELDLIST_READ_ONLY* reply, ZEEJAYSHOW_ENTRY* entry, int64_t count, int64_t* cursor) {
    entry->unskippableCount = 0;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t at = *cursor + k;
        if (k >= ZEEJAYSHOW_MAX_UNSKIPPABLE || at > INT32_MAX) continue;
        const auto index = static_cast<int32_t>(at);
        const float start = static_cast<float>(reply->GetInt64(KZStringCrcConst("UNSKIPPABLE_START"), index)) * 0.001f;
        const float end = static_cast<float>(reply->GetInt64(KZStringCrcConst("UNSKIPPABLE_END"), index)) * 0.001f;
        ZeejayAddWindow(entry, start, end);
    }
    *cursor += count;
}

void ZeejayReadMarks(const KZFIELDLIST_READ_ONLY* reply, ZEEJAYSHOW_ENTRY* entry, int64_t count, int64_t* cursor) {
    entry->segmentCount = 0;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t at = *cursor + k;
        if (k >= ZEEJAYSHOW_MAX_SEGMENTS || at > INT32_MAX) continue;
        const float mark =
            static_cast<float>(reply->GetInt64(KZStringCrcConst("VIDEO_SEGMENT"), static_cast<int32_t>(at))) * 0.001f;
        entry->segments[entry->segmentCount++] = mark;
        ZeejayAddWindow(entry, mark, mark + kZeejayMarkWindowSeconds);
    }
    *cursor += count;
    // Every show can be skipped back to its start.
    const bool has_zero = std::find(entry->segments, entry->segments + entry->segmentCount, 0.0f) !=
                          entry->segments + entry->segmentCount;
    if (!has_zero && entry->segmentCount < ZEEJAYSHOW_MAX_SEGMENTS) {
        entry->segments[entry->segmentCount++] = 0.0f;
        ZeejayAddWindow(entry, 0.0f, kZeejayMarkWindowSeconds);
    }
    std::sort(entry->segments, entry->segments + entry->segmentCount);
}

void ZeejayReadEntry(const KZFIELDLIST_READ_ONLY* reply, int32_t i, ZEEJAYSHOW_ENTRY* entry, int64_t* window_cursor,
                     int64_t* mark_cursor) {
    *entry = ZEEJAYSHOW_ENTRY{};
    entry->id = reply->GetHash(KZStringCrcConst("VIDEO_ID"), i);
    const int64_t windows = ZeejayCount(ZeejayInteger(reply, kZeejayUnskippableCountField, i));
    const int64_t marks = ZeejayCount(ZeejayInteger(reply, kZeejaySegmentCountField, i));
    ZeejayWiden(entry->title, ZEEJAYSHOW_TITLE_CHARS, reply->GetString(KZStringCrcConst("DESCRIPTION"), i));
    for (int32_t q = 0; q < ZEEJAYSHOW_QUALITIES; ++q)
        MoviePlayer_MakeStreamName(entry->url[q], ZEEJAYSHOW_URL_CHARS, reply->GetString(kZeejayUrlFields[q], i));
    entry->maxQuality = ZeejayMaxQuality(reply->GetHash(KZStringCrcConst("MAX_QUALITY"), i));
    ZeejayReadWindows(reply, entry, windows, window_cursor);
    ZeejayReadMarks(reply, entry, marks, mark_cursor);
}

// The list request while it runs; its completion is delivered by the update.
ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK* g_zeejay_request = nullptr;

void ZeejayDeliverReply() {
    if (g_zeejay_request && g_zeejay_request->DeliverIfDone()) g_zeejay_request = nullptr;
}

}  // namespace

ZEEJAYSHOW_LIST* ZeejayShow_GetList() { return &g_zeejay_list; }
ZEEJAYSHOW_PREVIEW* ZeejayShow_GetPreview() { return &g_zeejay_preview; }

void ZeejayShow_InitModule() {
    g_zeejay_list.refreshTimer = ZEEJAYSHOW_REFRESH_SECONDS;
    ZeejayShow_RequestList();
    g_zeejay_list.entryCount = 0;
}

void ZeejayShow_UpdateModule(float frame_seconds) {
    ZeejayDeliverReply();
    if (g_zeejay_list.refreshTimer > 0.0f && !g_zeejay_list.requestPending) {
        g_zeejay_list.refreshTimer -= frame_seconds;
        if (g_zeejay_list.refreshTimer <= 0.0f) {
            g_zeejay_list.refreshTimer = ZEEJAYSHOW_REFRESH_SECONDS;
            ZeejayShow_RequestList();
        }
    }
}

void ZeejayShow_RequestNow() {
    if (g_zeejay_list.requestPending || ZeejayShow_GetIntroVideo() || !Online_IsConnected()) return;
    g_zeejay_list.refreshTimer = ZEEJAYSHOW_REFRESH_SECONDS;
    ZeejayShow_RequestList();
}

KZRESULT ZeejayShow_RequestList() {
    g_zeejay_list.requestPending = false;
    if (g_zeejay_request) return 0;  // the previous reply has not been delivered yet
    const KZRESULT created =
        ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK::Start(ZEEJAYSHOW_CONTENT_ID, ZeejayShow_OnListReply, &g_zeejay_request);
    g_zeejay_list.requestPending = g_zeejay_request != nullptr;
    return created;
}

void ZeejayShow_OnListReply(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result) {
    g_zeejay_list.requestPending = false;
    g_zeejay_list.refreshTimer = ZEEJAYSHOW_REFRESH_SECONDS;
    if (!reply || result != KZRESULT_SUCCESS || reply->GetHash(KZStringCrcConst("RESULT")) != KZRESULT_SUCCESS) return;
    int64_t n = ZeejayInteger(reply, kZeejayCountField, 0);
    if (n <= 0) {
        g_zeejay_list.entryCount = 0;
        return;
    }
    n = std::min<int64_t>(n, ZEEJAYSHOW_MAX_ENTRIES);
    g_zeejay_list.entryCount = 0;
    MoviePlayer_MakeStreamName(g_zeejay_list.defaultVideo, ZEEJAYSHOW_URL_CHARS, reply->GetString(kZeejayDefaultVideoField));
    MoviePlayer_MakeStreamName(g_zeejay_list.firstTimeVideo, ZEEJAYSHOW_URL_CHARS,
                               reply->GetString(kZeejayFirstTimeVideoField));
    int64_t window_cursor = 0, mark_cursor = 0;
    for (int32_t i = 0; i < n; ++i) ZeejayReadEntry(reply, i, &g_zeejay_list.entries[i], &window_cursor, &mark_cursor);
    g_zeejay_list.entryCount = static_cast<int32_t>(n);
}

bool ZeejayShow_HasShows() { return g_zeejay_list.entryCount > 0 && !KZFeatureCode_IsOn(kZeejayDisableVideo); }

int32_t ZeejayShow_ReportNoShows() {
    if (ZeejayShow_HasShows()) return 0;
    Dialog_ShowMessage(kZeejayNoShowsText);
    return 1;
}

const ZEEJAYSHOW_ENTRY* ZeejayShow_FindEntry(uint32_t id) {
    if (id == 0) return nullptr;
    for (int32_t i = 0; i < g_zeejay_list.entryCount; ++i)
        if (g_zeejay_list.entries[i].id == id) return &g_zeejay_list.entries[i];
    return nullptr;
}

void ZeejayShow_SetSelectedShow(uint32_t id) { g_zeejay_selected_show = id; }

int32_t ZeejayShow_QualityIndex(const ZEEJAYSHOW_ENTRY* entry, int32_t quality) {
    const int32_t capped = entry ? std::min(quality, entry->maxQuality) : 0;
    return std::clamp(capped, 0, ZEEJAYSHOW_QUALITIES - 1);
}

const kzwchar* ZeejayShow_GetSelectedUrl(int32_t quality) {
    const ZEEJAYSHOW_ENTRY* entry = ZeejayShow_FindEntry(g_zeejay_selected_show);
    return entry ? entry->url[ZeejayShow_QualityIndex(entry, quality)] : nullptr;
}

const kzwchar* ZeejayShow_GetFirstUrl(int32_t quality) {
    if (g_zeejay_list.entryCount <= 0 || KZFeatureCode_IsOn(kZeejayDisableVideo)) return nullptr;
    const ZEEJAYSHOW_ENTRY* entry = &g_zeejay_list.entries[0];
    return entry->url[ZeejayShow_QualityIndex(entry, quality)];
}

const kzwchar* ZeejayShow_GetUrl(uint32_t id, int32_t index) {
    const ZEEJAYSHOW_ENTRY* entry = ZeejayShow_FindEntry(id);
    if (!entry || index < 0 || index >= ZEEJAYSHOW_QUALITIES) return nullptr;
    return entry->url[index];
}

uint32_t ZeejayShow_FindIdByUrl(const kzwchar* url) {
    if (!url || !url[0]) return 0;
    for (int32_t i = 0; i < g_zeejay_list.entryCount; ++i)
        for (const kzwchar* address : g_zeejay_list.entries[i].url)
            if (ZeejaySameText(address, url)) return g_zeejay_list.entries[i].id;
    return 0;
}

int32_t ZeejayShow_FindQualityIndex(const kzwchar* url) {
    if (!url || !url[0]) return ZEEJAYSHOW_QUALITIES - 1;
    for (int32_t i = 0; i < g_zeejay_list.entryCount; ++i)
        for (int32_t q = 0; q < ZEEJAYSHOW_QUALITIES; ++q)
            if (ZeejaySameText(g_zeejay_list.entries[i].url[q], url)) return q;
    return ZEEJAYSHOW_QUALITIES - 1;
}

const kzwchar* ZeejayShow_GetIntroVideo() {
    const int32_t user = UserData_GetPrimaryUserIndex();
    if (!UserData_GetPrimaryUser() || user < 0 || user >= 32) return nullptr;
    if (UserAccount_GetState() != kZeejayLoggedIn || UserData_IsMultiUser() || !Online_IsConnected()) return nullptr;
    if (KZFeatureCode_IsOn(kZeejayDisablePreview)) return nullptr;
    const uint32_t bit = 1u << user;
    if (!(g_zeejay_first_time_seen & bit) && g_zeejay_list.firstTimeVideo[0]) {
        g_zeejay_first_time_seen |= bit;
        return g_zeejay_list.firstTimeVideo;
    }
    return g_zeejay_list.defaultVideo[0] ? g_zeejay_list.defaultVideo : nullptr;
}

int32_t ZeejayShow_SegmentIndexAt(const ZEEJAYSHOW_ENTRY* entry, float seconds) {
    if (!entry || entry->segmentCount <= 1) return 0;
    for (int32_t i = std::min(entry->segmentCount, ZEEJAYSHOW_MAX_SEGMENTS) - 1; i >= 0; --i)
        if (entry->segments[i] <= seconds) return i;
    return 0;
}

bool ZeejayShow_CanSkipAt(const ZEEJAYSHOW_ENTRY* entry, float seconds) {
    if (!entry) return true;
    for (int32_t i = 0; i < std::min(entry->unskippableCount, ZEEJAYSHOW_MAX_UNSKIPPABLE); ++i)
        if (entry->unskippable[i].start <= seconds && seconds <= entry->unskippable[i].end) return false;
    return true;
}

void ZeejayShow_PlayPreview(const kzwchar* url, int32_t tag) {
    g_zeejay_preview.selectionPending = false;
    if (!url) return;
    if (g_zeejay_preview.movie) ZeejayShow_Close();
    int32_t length = 0;
    for (; url[length] && length < 127; ++length) g_zeejay_preview.currentUrl[length] = url[length];
    g_zeejay_preview.currentUrl[length] = 0;
    g_zeejay_preview.previewIndex = tag;
    ZeejayShow_Open(0.0f);
}

void ZeejayShow_StopPreview() {
    g_zeejay_preview.selectionPending = false;
    if (g_zeejay_preview.movie) ZeejayShow_Close();
}

int32_t ZeejayShow_Open(float start_seconds) {
    if (g_zeejay_preview.movie) {
        MoviePlayer_Stop(g_zeejay_preview.movie);
        MoviePlayer_Release(g_zeejay_preview.movie);
        g_zeejay_preview.movie = nullptr;
    }
    if (!g_zeejay_preview.currentUrl[0]) return 0;
    KZFILE* files = KZFile_Get();
    const bool has_tmp = files && files->FindDevice(KZStringCrcConst("TMP:")) != nullptr;
    const char* cache = has_tmp && !g_zeejay_preview.screenOpen ? "TMP:zeejayshow_preview.mov" : nullptr;
    MOVIE_PLAYER* movie = MoviePlayer_OpenStream(g_zeejay_preview.currentUrl, cache, start_seconds);
    if (!movie) return 0;
    g_zeejay_preview.movie = movie;
    MoviePlayer_SetOptions(movie, kZeejayMovieOptions);
    MoviePlayer_Start(movie);
    g_zeejay_preview.paused = false;
    g_zeejay_preview.pauseRequested = false;
    GameAudio_SetCategoryVolume(kZeejayMusicCategory, 0.0f, 1.0f);
    return 1;
}

void ZeejayShow_Close() {
    if (!g_zeejay_preview.movie) return;
    MoviePlayer_Stop(g_zeejay_preview.movie);
    MoviePlayer_Release(g_zeejay_preview.movie);
    g_zeejay_preview.movie = nullptr;
    g_zeejay_preview.paused = g_zeejay_preview.pauseRequested = false;
    g_zeejay_preview.previewIndex = 0;
    g_zeejay_preview.currentUrl[0] = 0;
    GameAudio_RestoreCategoryVolume(kZeejayMusicCategory, 1.0f);
}

int32_t ZeejayShow_GetPreviewTag() { return g_zeejay_preview.previewIndex; }
bool ZeejayShow_HasMovie() { return g_zeejay_preview.movie != nullptr; }

bool ZeejayShow_IsBuffering() {
    if (!g_zeejay_preview.movie || g_zeejay_preview.paused) return false;
    return (MoviePlayer_GetStatusByte(g_zeejay_preview.movie) & kZeejayBufferingBit) != 0;
}

float ZeejayShow_GetPosition() {
    return g_zeejay_preview.movie ? static_cast<float>(MoviePlayer_GetPositionMs(g_zeejay_preview.movie)) * 0.001f : 0.0f;
}

bool ZeejayShow_IsFinished() {
    return g_zeejay_preview.movie && MoviePlayer_GetState(g_zeejay_preview.movie) == kZeejayMovieFinished;
}

uint32_t ZeejayShow_GetNameTextId() { return ZEEJAYSHOW_NAME_TEXT; }

void ZeejayShow_Reset() {
    ZeejayShow_Close();
    g_zeejay_list.entryCount = 0;
    g_zeejay_list.defaultVideo[0] = g_zeejay_list.firstTimeVideo[0] = 0;
    g_zeejay_list.refreshTimer = ZEEJAYSHOW_REFRESH_SECONDS;
    g_zeejay_list.requestPending = false;
    g_zeejay_preview = ZEEJAYSHOW_PREVIEW{};
    g_zeejay_selected_show = 0;
    g_zeejay_first_time_seen = 0;
}
