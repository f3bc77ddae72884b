#include "common/online/contentupload.h"

#include <atomic>

#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/userdata/userprofile.h"

namespace {

// The completion arrives on the service's thread: it only writes these
// words, which the dialog task polls.
struct CONTENTUPLOAD_WORDS {
    std::atomic<int32_t> busy{0};
    std::atomic<int32_t> succeeded{0};
    std::atomic<int32_t> cancelled{0};
    std::atomic<uint32_t> request{0};  // a late completion of an earlier request is ignored
    int32_t category = CONTENTUPLOAD_IDLE_CATEGORY;
};
CONTENTUPLOAD_WORDS g_upload;
CONTENT_UPLOAD_STATE g_upload_view;

struct CONTENTUPLOAD_TASK {
    MENUKIT_MENU_STACK* stack;
};

void ContentUploadDone(void* argument, bool success, uint64_t) {
    const auto request = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument));
    if (request != g_upload.request.load()) return;
    if (success && !g_upload.cancelled.load()) g_upload.succeeded.store(1);
    g_upload.busy.store(0);
}

int32_t ContentUploadWait(void* argument) {
    const auto* task = static_cast<const CONTENTUPLOAD_TASK*>(argument);
    if (!g_upload.busy.load()) return 0;
    const int32_t pad = task->stack ? task->stack->GetActiveController() : 0;
    if (Lockstep_GetSlotPressedButtons(pad, 0) & CONTENTUPLOAD_CANCEL_BUTTON) {
        g_upload.cancelled.store(1);
        g_upload.busy.store(0);  // the service stops: nothing waits for its answer
    }
    return g_upload.busy.load() ? 1 : 0;
}

bool ContentUploadHasPrimaryPad() { return UserProfile_GetPrimaryIndex() >= 0; }

}  // namespace

int32_t ContentUpload_GetCategory(int32_t kind) {
    static constexpr int32_t kCategories[7] = {0, 1, 5, 2, 6, 4, 7};
    return kind >= 1 && kind <= 7 ? kCategories[kind - 1] : CONTENTUPLOAD_IDLE_CATEGORY;
}

const CONTENT_UPLOAD_STATE* ContentUpload_GetState() {
    g_upload_view = {g_upload.busy.load(), g_upload.succeeded.load(), g_upload.cancelled.load(), g_upload.category};
    return &g_upload_view;
}

int32_t ContentUpload_Run(MENUKIT_MENU_STACK* stack, const CONTENT_UPLOAD_DESCRIPTION* description) {
    if (!description || g_upload.busy.load()) return 0;
    if (description->pad == -1 && !ContentUploadHasPrimaryPad()) return 0;
    const uint32_t service = OnlineContent_GetUploadService(description->kind);
    if (!service) return 0;
    g_upload.busy.store(1);
    g_upload.succeeded.store(0);
    g_upload.cancelled.store(0);
    g_upload.category = ContentUpload_GetCategory(description->kind);
    const uint32_t request = g_upload.request.fetch_add(1) + 1;
    const int32_t started = OnlineContent_Upload(service, static_cast<uint32_t>(g_upload.category), description->name,
                                                 description->description, description->data, description->length,
                                                 ContentUploadDone, reinterpret_cast<void*>(uintptr_t{request}));
    if (!started) {
        g_upload.busy.store(0);
        g_upload.category = CONTENTUPLOAD_IDLE_CATEGORY;
        Dialog_ShowMessage(CONTENTUPLOAD_TEXT::Refused);
        return 0;
    }
    CONTENTUPLOAD_TASK task{stack};
    Dialog_ShowStandard(nullptr, CONTENTUPLOAD_TEXT::Waiting, nullptr, ContentUploadWait, &task, 0, -1, nullptr);
    // A dialog that gave up waiting leaves nothing running.
    g_upload.request.fetch_add(1);
    g_upload.busy.store(0);
    const int32_t succeeded = g_upload.succeeded.load();
    if (succeeded) {
        Dialog_ShowMessage(CONTENTUPLOAD_TEXT::Succeeded);
    } else if (g_upload.cancelled.load()) {
        Dialog_ShowMessage(CONTENTUPLOAD_TEXT::Cancelled);
        g_upload.cancelled.store(0);
    } else {
        Dialog_ShowMessage(CONTENTUPLOAD_TEXT::Failed);
    }
    g_upload.category = CONTENTUPLOAD_IDLE_CATEGORY;
    return succeeded;
}
