// What the press-book photo capture asks of the press book: its photos, its
// switch, captions, the photo visibility test, and a request's clip state.
#pragma once

#include <cstdint>

class AI_ACTOR;

constexpr int PRESSBOOK_MAX_PHOTOS = 256;

// A photo request (and a stored photo): 160 bytes written by the game-event
// side. Only the fields named here are read by the capture.
struct PHOTO_REQUEST {
    const AI_ACTOR* Subject;
    const AI_ACTOR* Second;
    int32_t Kind;
    uint32_t CaptionId;
    float ReplayTime;
    float WorldTime;
    uint8_t Visibility[76];
    int32_t PhotoValue;  // offset 108
    uint8_t ClipState[48];
};
static_assert(sizeof(PHOTO_REQUEST) == 160);

int PressBook_GetPhotoCount();
const PHOTO_REQUEST* PressBook_GetPhoto(int i);
// Tests (and, until it exists, the press book's own store): append a photo.
void PressBook_AddPhoto(const PHOTO_REQUEST& photo);
void PressBook_ClearPhotos();
bool PressBook_IsPhotoCaptureEnabled();
void PressBook_SetPhotoCaptureEnabled(bool enabled);
uint32_t PressBook_PickCaption(int kind);
// The subject can be photographed: cone 10923 of 65536, half-turn limit.
bool PressBook_IsSubjectVisible(const PHOTO_REQUEST* request, int cone, int turn_limit, float distance);
void PressBook_SetSubjectsVisible(bool visible);
void PhotoRequest_ResetClipState(PHOTO_REQUEST* request);
