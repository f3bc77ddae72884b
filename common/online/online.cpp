#include "common/online/online.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/module/standin.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

int32_t g_start_count = 0;

}  // namespace

void Online_InitModule() { ++g_start_count; }
bool Online_IsStarted() { return g_start_count > 0; }

// The screen refuses duplicates, so a second registration changes nothing.
void Online_RegisterFrameCallback() { KZScreen_AddSecondaryFrameCallback(&Online_FrameCallback, 1); }

void Online_FrameCallback() {}
// Offline: no timers, sessions, store, uploads or synchronisation to turn.
void Online_UpdateModule(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Online_UpdateModule"); }
void Online_TrackLockstepWait(int32_t) {}
void Online_HandleDisconnectedSlots(uint32_t) {}

void Online_Reset() {
    KZScreen_RemoveSecondaryFrameCallback(&Online_FrameCallback);
    g_start_count = 0;
}

namespace {

struct STORED_CONTENT {
    uint32_t type;
    uint32_t subtype;
    std::string name;
    std::vector<uint8_t> bytes;
};
std::vector<STORED_CONTENT> g_online_content;  // entry n + 1 is g_online_content[n]
bool g_content_available = true;
bool g_content_deferred = false;
int32_t g_account_state = 0;

struct PENDING_COMPLETION {
    ONLINECONTENT_DONE done;
    void* argument;
    bool success;
    uint64_t entry;
};
std::vector<PENDING_COMPLETION> g_pending;

void Complete(ONLINECONTENT_DONE done, void* argument, bool success, uint64_t entry) {
    if (!done) return;
    if (g_content_deferred) {
        g_pending.push_back(PENDING_COMPLETION{done, argument, success, entry});
    } else {
        done(argument, success, entry);
    }
}

}  // namespace

int32_t OnlineContent_Upload(uint32_t type, uint32_t subtype, const char* name, const kzwchar*, const void* data,
                             uint32_t size, ONLINECONTENT_DONE done, void* argument) {
    if (!g_content_available || !name || (size && !data)) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    STORED_CONTENT* slot = nullptr;
    for (STORED_CONTENT& content : g_online_content) {
        if (content.type == type && content.subtype == subtype && content.name == name) slot = &content;
    }
    if (!slot) {
        g_online_content.push_back(STORED_CONTENT{type, subtype, name, {}});
        slot = &g_online_content.back();
    }
    slot->bytes.assign(bytes, bytes + size);
    Complete(done, argument, true, static_cast<uint64_t>(slot - g_online_content.data()) + 1);
    return 1;
}

int32_t OnlineContent_Download(uint64_t entry, void* destination, uint32_t size, ONLINECONTENT_DONE done,
                               void* argument) {
    if (!g_content_available || !destination) return 0;
    const bool known = entry >= 1 && entry <= g_online_content.size() && g_online_content[entry - 1].bytes.size() == size;
    if (known) std::memcpy(destination, g_online_content[entry - 1].bytes.data(), size);
    Complete(done, argument, known, entry);
    return 1;
}

int32_t OnlineContent_Query(const char*, uint32_t type, uint32_t subtype, const char* name, uint32_t entry_size,
                            int32_t max_entries, ONLINECONTENT_DONE done, void* argument) {
    if (!g_content_available || !name) return 0;
    uint64_t found = 0;
    for (size_t i = 0; i < g_online_content.size() && static_cast<int32_t>(i) < max_entries && !found; ++i) {
        const STORED_CONTENT& content = g_online_content[i];
        if (content.type == type && content.subtype == subtype && content.name == name &&
            content.bytes.size() == entry_size) {
            found = i + 1;
        }
    }
    Complete(done, argument, true, found);
    return 1;
}

void OnlineContent_Reset() {
    g_online_content.clear();
    g_pending.clear();
    g_content_available = true;
    g_content_deferred = false;
}

void OnlineContent_SetDeferred(bool deferred) { g_content_deferred = deferred; }

void OnlineContent_Update() {
    std::vector<PENDING_COMPLETION> due;
    due.swap(g_pending);
    for (const PENDING_COMPLETION& pending : due) pending.done(pending.argument, pending.success, pending.entry);
}

void OnlineContent_SetAvailable(bool available) { g_content_available = available; }

int32_t UserAccount_GetState() { return g_account_state; }
void UserAccount_SetState(int32_t state) { g_account_state = state; }

namespace {
bool g_ending_session = false;
}  // namespace

bool Online_IsEndingSession() { return g_ending_session; }
void Online_SetEndingSession(bool ending) { g_ending_session = ending; }

namespace {
int32_t g_match_type = ONLINE_MATCH_TYPE_NONE;
}  // namespace

int32_t Online_GetMatchType() { return g_match_type; }
void Online_SetMatchType(int32_t type) { g_match_type = type; }

uint32_t OnlineContent_GetUploadService(int32_t kind) {
    // One service per content kind 1-7, numbered after the kind.
    return kind >= 1 && kind <= 7 ? 0x100u + static_cast<uint32_t>(kind) : 0u;
}

namespace {
const void* const* g_content_list = nullptr;
int32_t g_content_list_count = 0;
int32_t g_report_count = 0;
}  // namespace

int32_t OnlineContent_GetCount() { return g_content_list_count; }
const void* OnlineContent_GetItem(int32_t index) {
    return index >= 0 && index < g_content_list_count ? g_content_list[index] : nullptr;
}
void OnlineContent_SetList(const void* const* items, int32_t count) {
    g_content_list = items;
    g_content_list_count = items && count > 0 ? count : 0;
}
int32_t OnlineContent_SendReport(const void* item, int32_t, int32_t reason) {
    // No service receives reports here: a well-formed one is counted as sent while content is available.
    if (!item || reason < 1 || reason > 5 || !g_content_available) return 0;
    ++g_report_count;
    return 1;
}
int32_t OnlineContent_GetReportCount() { return g_report_count; }
