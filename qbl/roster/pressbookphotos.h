// Press-book photos taken during a game: requests wait in immediate slots
// (tried each frame for a few seconds) or in replay-synced slots (captured
// from the replay tape around the event), and a started capture fills one of
// four capture records. At most 256 photos are taken per game.
#pragma once

#include <cstdint>

#include "common/presentation/pressbook_hooks.h"

constexpr int PRESSBOOK_IMMEDIATE_SLOTS = 2;
constexpr int PRESSBOOK_SYNCED_SLOTS = 4;
constexpr int PRESSBOOK_CAPTURE_RECORDS = 4;
constexpr float PRESSBOOK_IMMEDIATE_GIVE_UP = -3.0f;
constexpr float PRESSBOOK_SYNC_DELAY = 0.25f;
constexpr float PRESSBOOK_SYNC_GIVE_UP = 4.0f;
constexpr float PRESSBOOK_CLIP_HALF_WINDOW = 0.25f;
constexpr int PRESSBOOK_PHOTO_CLIP_INDEX = 2;

struct PRESSBOOK_CAPTURE {
    int32_t InUse;
    int32_t Scheduled;
    float Age;
    PHOTO_REQUEST Request;
};

// The game-event side's entry points: queue a request.
bool PressBook_QueueImmediate(const PHOTO_REQUEST& request, float countdown);
bool PressBook_QueueReplaySynced(const PHOTO_REQUEST& request);
int PressBook_CountQueued();
void PressBook_ResetCaptures();

int32_t PressBookFetcher_GetMaxPhotoValue();
void PressBook_UpdateCaptures(float dt);
int PressBook_StartCapture(PHOTO_REQUEST* request);
PRESSBOOK_CAPTURE* PressBook_GetFreeCaptureRecord();
PRESSBOOK_CAPTURE* PressBook_GetCurrentCapture();
float PressBook_GetRunningTime();

// The photo view shared by the press-book screens and the photo clips.
struct PHOTO_VIEW {
    bool Initialised;
    const void* Subject;
    const void* Clip;
    int32_t DrawMode;
    int32_t FieldOfViewTenths;
};
void PhotoView_Acquire(PHOTO_VIEW* view);
void PhotoView_Release(PHOTO_VIEW* view);
int PhotoView_GetUserCount();
