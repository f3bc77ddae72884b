#include "common/overlay/dataplatformnotice.h"

#include <atomic>

// No data-platform service runs yet: the notice is asked for only when a
// caller (or a test) sets it. Read by the splash thread, hence atomic.
namespace {
std::atomic<bool> g_notice_requested{false};
}

bool DataPlatform_IsNoticeRequested() { return g_notice_requested.load(); }
void DataPlatform_SetNoticeRequested(bool requested) { g_notice_requested.store(requested); }
