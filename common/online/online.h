// The online module: sessions, store, uploads and synchronisation with the
// online services. This platform has no online services, so the module
// starts, turns and answers "offline".
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;

// The module and its stat service (counted).
void Online_InitModule();
bool Online_IsStarted();
// Registers the module's secondary frame callback with the screen (once).
void Online_RegisterFrameCallback();
// The secondary frame callback itself.
void Online_FrameCallback();
// Per-frame update with the main menu stack.
void Online_UpdateModule(MENUKIT_MENU_STACK* stack);
// The wait tracking of lockstep polls (status of the last poll).
void Online_TrackLockstepWait(int32_t poll_status);
// The reaction to slots that reported a disconnect (bit set of slots).
void Online_HandleDisconnectedSlots(uint32_t slots);
// Forgets the state (tests).
void Online_Reset();

// The online content service (user content stored under a type, a subtype and
// a name). This platform has no online services; the service keeps the
// content in memory for the session, so that the callers' sequences run, and
// completes each request at once.
using ONLINECONTENT_DONE = void (*)(void* argument, bool success, uint64_t entry);
// 0 when the upload cannot start.
int32_t OnlineContent_Upload(uint32_t type, uint32_t subtype, const char* name, const kzwchar* display_name,
                             const void* data, uint32_t size, ONLINECONTENT_DONE done, void* argument);
int32_t OnlineContent_Download(uint64_t entry, void* destination, uint32_t size, ONLINECONTENT_DONE done,
                               void* argument);
// Completes with the first entry of that type, subtype, name and exact size (0 none).
int32_t OnlineContent_Query(const char* user_id, uint32_t type, uint32_t subtype, const char* name,
                            uint32_t entry_size, int32_t max_entries, ONLINECONTENT_DONE done, void* argument);
// Forgets everything stored; refuses (or allows again) every request.
void OnlineContent_Reset();
void OnlineContent_SetAvailable(bool available);
// Deferred: completions wait for the next update instead of arriving at once.
void OnlineContent_SetDeferred(bool deferred);
void OnlineContent_Update();
// The service that takes uploads of a content kind (0 for a kind with none).
uint32_t OnlineContent_GetUploadService(int32_t kind);
// The online content list the content screens show, and reports on its items.
int32_t OnlineContent_GetCount();
const void* OnlineContent_GetItem(int32_t index);
void OnlineContent_SetList(const void* const* items, int32_t count);
// 1 when the report (reason 1-5, sent for the pad's user) went out.
int32_t OnlineContent_SendReport(const void* item, int32_t pad, int32_t reason);
int32_t OnlineContent_GetReportCount();

// The user account's state: 2 when logged in.
int32_t UserAccount_GetState();
void UserAccount_SetState(int32_t state);

// True while the module ends an online session after a failure (settable
// until online sessions exist).
bool Online_IsEndingSession();
void Online_SetEndingSession(bool ending);
// The kind of online match being played (0 none); street matches give the
// park boosts. Offline the kind stays whatever a test or mode sets.
constexpr int32_t ONLINE_MATCH_TYPE_NONE = 0;
constexpr int32_t ONLINE_MATCH_TYPE_STREET = 3;
int32_t Online_GetMatchType();
void Online_SetMatchType(int32_t type);
