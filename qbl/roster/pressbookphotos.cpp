#include "qbl/roster/pressbookphotos.h"

#include <algorithm>
#include <cstring>

#include "basketball/highlight/replaycapture_hooks.h"
#include "common/conversation/gamestate.h"
#include "common/fullscreeneffect/fullscreeneffect.h"
#include "common/history/history_hooks.h"

namespace {

constexpr int kVisibilityCone = 10923;  // 60 degrees of 65536
constexpr int kHalfTurn = 0x8000;
constexpr float kDefaultDistance = -1.0f;

struct IMMEDIATE_SLOT {
    int32_t Active;
    float Countdown;
    PHOTO_REQUEST Request;
};
struct SYNCED_SLOT {
    int32_t Active;
    int32_t Scheduled;
    float Age;
    PHOTO_REQUEST Request;
};

struct PRESSBOOK_STATE {
    IMMEDIATE_SLOT immediate[PRESSBOOK_IMMEDIATE_SLOTS];
    SYNCED_SLOT synced[PRESSBOOK_SYNCED_SLOTS];
    PRESSBOOK_CAPTURE captures[PRESSBOOK_CAPTURE_RECORDS];
    PRESSBOOK_CAPTURE* current;
    float running_time;
};
PRESSBOOK_STATE g_press = {};

struct PHOTO_VIEW_USERS {
    int count;
    int saved_override_mode;
    bool saved_suspended;
};
PHOTO_VIEW_USERS g_view_users = {};

// The clip of a replay-synced slot is on the tape: take its photo.
void TakeSyncedPhoto(void* context) {
    auto* slot = static_cast<SYNCED_SLOT*>(context);
    if (slot->Active) PressBook_StartCapture(&slot->Request);
    slot->Active = 0;
}

bool CanCaptureFromReplay() {
    return !ReplayCapture_IsPortraitCaptureRunning() && PressBook_IsPhotoCaptureEnabled() && !Teaser_IsReelPlaying();
}

void UpdateImmediate(float dt) {
    for (IMMEDIATE_SLOT& slot : g_press.immediate) {
        if (!slot.Active) continue;
        slot.Countdown -= dt;
        if (PressBook_StartCapture(&slot.Request) || slot.Countdown < PRESSBOOK_IMMEDIATE_GIVE_UP) slot.Active = 0;
    }
}

void UpdateSynced(float dt) {
    for (SYNCED_SLOT& slot : g_press.synced) {
        if (!slot.Active || slot.Scheduled) continue;
        slot.Age += dt;
        if (slot.Age < PRESSBOOK_SYNC_DELAY || !CanCaptureFromReplay()) continue;
        float t = ReplayTape_FindEventTime(slot.Request.ReplayTime);
        if (t >= 0.0f) {
            slot.Scheduled = 1;
            ClipCapture_RequestClip(PRESSBOOK_PHOTO_CLIP_INDEX, TakeSyncedPhoto, &slot, t - PRESSBOOK_CLIP_HALF_WINDOW,
                                    t + PRESSBOOK_CLIP_HALF_WINDOW);
        } else if (slot.Age >= PRESSBOOK_SYNC_GIVE_UP) {
            slot.Active = 0;
        }
    }
}

}  // namespace

bool PressBook_QueueImmediate(const PHOTO_REQUEST& request, float countdown) {
    for (IMMEDIATE_SLOT& slot : g_press.immediate)
        if (!slot.Active) {
            slot = {1, countdown, request};
            return true;
        }
    return false;
}

bool PressBook_QueueReplaySynced(const PHOTO_REQUEST& request) {
    for (SYNCED_SLOT& slot : g_press.synced)
        if (!slot.Active) {
            slot = {1, 0, 0.0f, request};
            return true;
        }
    return false;
}

int PressBook_CountQueued() {
    int count = 0;
    for (const IMMEDIATE_SLOT& slot : g_press.immediate) count += slot.Active ? 1 : 0;
    for (const SYNCED_SLOT& slot : g_press.synced) count += slot.Active ? 1 : 0;
    return count;
}

void PressBook_ResetCaptures() { memset(&g_press, 0, sizeof g_press); }

int32_t PressBookFetcher_GetMaxPhotoValue() {
    int32_t best = 0;
    for (int i = 0; i < PressBook_GetPhotoCount(); ++i) {
        int32_t value = PressBook_GetPhoto(i)->PhotoValue;
        if (i == 0 || value > best) best = value;
    }
    return best;
}

void PressBook_UpdateCaptures(float dt) {
    g_press.running_time += dt;
    UpdateImmediate(dt);
    UpdateSynced(dt);
}

PRESSBOOK_CAPTURE* PressBook_GetFreeCaptureRecord() {
    for (PRESSBOOK_CAPTURE& record : g_press.captures)
        if (!record.InUse) return &record;
    return nullptr;
}

int PressBook_StartCapture(PHOTO_REQUEST* request) {
    if (!request || !PressBook_IsPhotoCaptureEnabled() || Teaser_IsReelPlaying()) return 0;
    if (PressBook_GetPhotoCount() >= PRESSBOOK_MAX_PHOTOS) return 0;
    PRESSBOOK_CAPTURE* record = PressBook_GetFreeCaptureRecord();
    if (!record || !request->Subject) return 0;
    if (!PressBook_IsSubjectVisible(request, kVisibilityCone, kHalfTurn, kDefaultDistance)) return 0;
    if (request->CaptionId == 0) request->CaptionId = PressBook_PickCaption(request->Kind);
    PhotoRequest_ResetClipState(request);
    request->WorldTime = History_GetWorldTime();
    record->InUse = 1;
    record->Scheduled = 0;
    record->Age = 0.0f;
    record->Request = *request;
    g_press.current = record;
    g_press.running_time = 0.0f;
    return 1;
}

PRESSBOOK_CAPTURE* PressBook_GetCurrentCapture() { return g_press.current; }
float PressBook_GetRunningTime() { return g_press.running_time; }

void PhotoView_Acquire(PHOTO_VIEW* view) {
    if (!view || view->Initialised) return;
    *view = {};
    if (g_view_users.count++ == 0) {
        g_view_users.saved_override_mode = FullScreenEffect_GetOverrideMode();
        g_view_users.saved_suspended = Game_IsSuspended();
        // The scene must run to be drawn.
        if (g_view_users.saved_suspended) Game_Resume();
        FullScreenEffect_SetOverrideMode(1);
    }
    view->Initialised = true;
}

void PhotoView_Release(PHOTO_VIEW* view) {
    if (!view || !view->Initialised) return;
    if (--g_view_users.count == 0) {
        if (g_view_users.saved_override_mode == 0) FullScreenEffect_SetOverrideMode(0);
        if (g_view_users.saved_suspended) Game_Suspend();
        g_view_users = {};
    }
    *view = {};
}

int PhotoView_GetUserCount() { return g_view_users.count; }
