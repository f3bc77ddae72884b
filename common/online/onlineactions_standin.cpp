#include "common/online/onlineactions.h"

#include <vector>

// No online services on this platform: the connection facts are what a
// test sets (offline by default), and queued actions run when the queue is
// turned (stand-in until the online services exist).
namespace {
bool g_connected = false;
bool g_interrupted = false;
int32_t g_abort_flag = 0;
int32_t g_error_dialogs = 0;
int32_t g_error_state = 0;
struct QUEUED_ACTION {
    uint32_t mode_id;
    ONLINE_ACTION_CALL action;
    uint32_t word;
};
std::vector<QUEUED_ACTION> g_queue;
}  // namespace

bool Online_IsConnected() { return g_connected; }
bool Online_IsConnectionInterrupted() { return g_interrupted; }
bool Online_IsUserOnline() { return Online_IsConnected(); }
int32_t Online_GetAbortFlag() { return g_abort_flag; }
void Online_SetAbortFlag(int32_t flag) { g_abort_flag = flag; }
void Online_ShowErrorDialog(uint32_t, uint32_t, int32_t, uint32_t) { ++g_error_dialogs; }
int32_t Online_GetErrorDialogCount() { return g_error_dialogs; }
void Online_SetErrorState(int32_t state) { g_error_state = state; }
int32_t Online_GetErrorState() { return g_error_state; }
void OnlineAction_Queue(uint32_t mode_id, ONLINE_ACTION_CALL action, uint32_t word) {
    if (action) g_queue.push_back({mode_id, action, word});
}
int32_t OnlineAction_RunQueued() {
    std::vector<QUEUED_ACTION> queued;
    queued.swap(g_queue);
    for (const QUEUED_ACTION& entry : queued) entry.action(entry.word);
    return static_cast<int32_t>(queued.size());
}
int32_t OnlineAction_GetQueuedCount() { return static_cast<int32_t>(g_queue.size()); }
void Online_SetConnectionFacts(bool connected, bool interrupted) {
    g_connected = connected;
    g_interrupted = interrupted;
}
