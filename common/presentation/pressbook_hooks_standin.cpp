#include "common/presentation/pressbook_hooks.h"

#include <cstring>
#include <vector>

namespace {
// The press book is not built: a list of photos a caller adds, capture
// enabled, every subject visible unless a test says otherwise, and one
// caption per kind.
std::vector<PHOTO_REQUEST> g_photos;
bool g_enabled = true;
bool g_visible = true;
}  // namespace

int PressBook_GetPhotoCount() { return static_cast<int>(g_photos.size()); }
const PHOTO_REQUEST* PressBook_GetPhoto(int i) {
    return i >= 0 && i < PressBook_GetPhotoCount() ? &g_photos[static_cast<size_t>(i)] : nullptr;
}
void PressBook_AddPhoto(const PHOTO_REQUEST& photo) { g_photos.push_back(photo); }
void PressBook_ClearPhotos() { g_photos.clear(); }
bool PressBook_IsPhotoCaptureEnabled() { return g_enabled; }
void PressBook_SetPhotoCaptureEnabled(bool enabled) { g_enabled = enabled; }
uint32_t PressBook_PickCaption(int kind) { return 0x1000u + static_cast<uint32_t>(kind); }
bool PressBook_IsSubjectVisible(const PHOTO_REQUEST* request, int, int, float) { return request && g_visible; }
void PressBook_SetSubjectsVisible(bool visible) { g_visible = visible; }
void PhotoRequest_ResetClipState(PHOTO_REQUEST* request) {
    if (request) memset(request->ClipState, 0, sizeof request->ClipState);
}
