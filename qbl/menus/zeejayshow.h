// The publisher's video show: the list of streamed shows fetched from the
// online content service and kept fresh, the record of one show (title,
// four stream addresses by quality, chapter marks, windows in which chapter
// skipping is refused), and the preview player the home menus use.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kztypes.h"

class KZFIELDLIST_READ_ONLY;
struct MOVIE_PLAYER;

constexpr int32_t ZEEJAYSHOW_MAX_ENTRIES = 100;
constexpr int32_t ZEEJAYSHOW_URL_CHARS = 96;
constexpr int32_t ZEEJAYSHOW_TITLE_CHARS = 1024;
constexpr int32_t ZEEJAYSHOW_MAX_SEGMENTS = 20;
constexpr int32_t ZEEJAYSHOW_MAX_UNSKIPPABLE = 30;
constexpr int32_t ZEEJAYSHOW_QUALITIES = 4;
constexpr float ZEEJAYSHOW_REFRESH_SECONDS = 900.0f;
// The show list on the content service.
constexpr string_crc ZEEJAYSHOW_CONTENT_ID = 0xAE154EDBu;

struct ZEEJAYSHOW_WINDOW {
    float start;
    float end;
};

struct ZEEJAYSHOW_ENTRY {
    uint32_t id;
    kzwchar url[ZEEJAYSHOW_QUALITIES][ZEEJAYSHOW_URL_CHARS];
    kzwchar title[ZEEJAYSHOW_TITLE_CHARS];
    int32_t maxQuality;  // 1 high, 2 medium, 3 low, 0 unrestricted
    int32_t segmentCount;
    float segments[ZEEJAYSHOW_MAX_SEGMENTS];
    int32_t unskippableCount;
    ZEEJAYSHOW_WINDOW unskippable[ZEEJAYSHOW_MAX_UNSKIPPABLE];
};

struct ZEEJAYSHOW_LIST {
    ZEEJAYSHOW_ENTRY entries[ZEEJAYSHOW_MAX_ENTRIES];
    int32_t entryCount;
    kzwchar defaultVideo[ZEEJAYSHOW_URL_CHARS];
    kzwchar firstTimeVideo[ZEEJAYSHOW_URL_CHARS];
    float refreshTimer;
    bool requestPending;
};

struct ZEEJAYSHOW_PREVIEW {
    MOVIE_PLAYER* movie;
    kzwchar currentUrl[128];
    bool screenOpen;
    bool paused;
    bool pauseRequested;
    int32_t previewIndex;
    bool selectionPending;
};

ZEEJAYSHOW_LIST* ZeejayShow_GetList();
ZEEJAYSHOW_PREVIEW* ZeejayShow_GetPreview();

void ZeejayShow_InitModule();
void ZeejayShow_UpdateModule(float frame_seconds);
// Asks the content service for the list; the creation's result word when it
// failed, else 0.
KZRESULT ZeejayShow_RequestList();
void ZeejayShow_RequestNow();
// The list reply, on the main thread: rewrites the list from the reply's fields.
void ZeejayShow_OnListReply(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result);

bool ZeejayShow_HasShows();
// Shows the "no shows" message when there are none: 1 then, else 0.
int32_t ZeejayShow_ReportNoShows();
const ZEEJAYSHOW_ENTRY* ZeejayShow_FindEntry(uint32_t id);
// The show chosen in the backlog (0 none).
void ZeejayShow_SetSelectedShow(uint32_t id);
const kzwchar* ZeejayShow_GetSelectedUrl(int32_t quality);
const kzwchar* ZeejayShow_GetFirstUrl(int32_t quality);
const kzwchar* ZeejayShow_GetUrl(uint32_t id, int32_t index);
// The address index a preferred quality plays at: min(quality, maxQuality).
int32_t ZeejayShow_QualityIndex(const ZEEJAYSHOW_ENTRY* entry, int32_t quality);
uint32_t ZeejayShow_FindIdByUrl(const kzwchar* url);
int32_t ZeejayShow_FindQualityIndex(const kzwchar* url);
const kzwchar* ZeejayShow_GetIntroVideo();
int32_t ZeejayShow_SegmentIndexAt(const ZEEJAYSHOW_ENTRY* entry, float seconds);
bool ZeejayShow_CanSkipAt(const ZEEJAYSHOW_ENTRY* entry, float seconds);

// The preview player.
void ZeejayShow_PlayPreview(const kzwchar* url, int32_t tag);
void ZeejayShow_StopPreview();
int32_t ZeejayShow_Open(float start_seconds);
void ZeejayShow_Close();
int32_t ZeejayShow_GetPreviewTag();
bool ZeejayShow_HasMovie();
bool ZeejayShow_IsBuffering();
float ZeejayShow_GetPosition();
bool ZeejayShow_IsFinished();
constexpr uint32_t ZEEJAYSHOW_NAME_TEXT = 0x8AEABF02u;
uint32_t ZeejayShow_GetNameTextId();

// Clears the list, the preview and the first-time marks (tests and shut-down).
void ZeejayShow_Reset();
