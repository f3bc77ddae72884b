#include "kzlibrary/heap/kzheapreport.h"

#include <mutex>

namespace {

// Constant-initialised, so that installers running during static
// initialisation find it ready.
std::mutex g_hook_lock;
KZHEAP_REPORT_HOOK g_hook;

}  // namespace

KZHEAP_REPORT_HOOK KZHeap_GetReportHook() {
    std::lock_guard hold(g_hook_lock);
    return g_hook;
}

void KZHeap_SetReportHook(KZHEAP_REPORT_HOOK hook) {
    std::lock_guard hold(g_hook_lock);
    g_hook = hook;
}

void KZHeap_ReportAddress(KZHEAPINTERFACE* heap, KZSTRINGBUFFER* report, const void* address, int32_t detail_level) {
    // Called outside the lock: a hook may itself read or replace the pair.
    KZHEAP_REPORT_HOOK hook = KZHeap_GetReportHook();
    if (hook.callback) hook.callback(heap, report, address, detail_level, hook.user_data);
}
