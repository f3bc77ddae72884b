#include "common/online/contentupload.h"

#include <algorithm>
#include <atomic>

#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"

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

int32_t ContentUpload_ChooseSlot(MENUKIT_MENU_STACK*) {
    static constexpr uint32_t kSlotButtonTexts[CONTENTUPLOAD_MAX_SLOTS] = {
        KZStringCrcConst("CONTENT_SLOT_BUTTON_1"), KZStringCrcConst("CONTENT_SLOT_BUTTON_2"),
        KZStringCrcConst("CONTENT_SLOT_BUTTON_3"), KZStringCrcConst("CONTENT_SLOT_BUTTON_4"),
        KZStringCrcConst("CONTENT_SLOT_BUTTON_5"), KZStringCrcConst("CONTENT_SLOT_BUTTON_6"),
        KZStringCrcConst("CONTENT_SLOT_BUTTON_7"), KZStringCrcConst("CONTENT_SLOT_BUTTON_8"),
        KZStringCrcConst("CONTENT_SLOT_BUTTON_9")};
    const int32_t count = std::min(OnlineContent_GetCount(), CONTENTUPLOAD_MAX_SLOTS);
    if (count <= 0) return -1;
    DIALOG_TEXT_PARAMETERS parameters;
    DialogParams_Clear(&parameters);
    int32_t buttons[2 * CONTENTUPLOAD_MAX_SLOTS + 1] = {};
    for (int32_t i = 0; i < count; ++i) {
        buttons[2 * i] = i + 1;
        buttons[2 * i + 1] = static_cast<int32_t>(kSlotButtonTexts[i]);
        parameters.objects[i] = OnlineContent_GetItem(i);
    }
    parameters.values[0] = count;
    DialogParams_SetTextId(&parameters, CONTENTUPLOAD_TEXT::ChooseSlotList, 0);
    const int32_t chosen = Dialog_ShowStandard(nullptr, CONTENTUPLOAD_TEXT::ChooseSlot, buttons, nullptr, nullptr, 0, -1,
                                               &parameters);
    return chosen >= 1 && chosen <= count ? chosen - 1 : -1;
}

int32_t ContentUpload_ReportDialog(MENUKIT_MENU_STACK*, const void* item) {
    static constexpr int32_t kReportButtons[12] = {
        1, static_cast<int32_t>(0xF08B83ABu), 2, static_cast<int32_t>(0xFEA1ED31u), 3, static_cast<int32_t>(0xBF6315CAu),
        4, static_cast<int32_t>(0xA87182C9u), 5, static_cast<int32_t>(0xBD274FDBu), 6, static_cast<int32_t>(0x6074FD79u)};
    const int32_t chosen = Dialog_ShowStandard(nullptr, CONTENTUPLOAD_TEXT::Report, kReportButtons, nullptr, nullptr,
                                               CONTENTUPLOAD_REPORT_CANCEL, -1, nullptr);
    if (chosen < 1 || chosen >= CONTENTUPLOAD_REPORT_CANCEL) return 0;
    return OnlineContent_SendReport(item, UserProfile_GetPrimaryIndex(), chosen) ? chosen : 0;
}
