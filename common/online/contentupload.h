// Uploading one content item (a created player, shoe, roster ...) behind a
// waiting dialog that B cancels.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;

namespace CONTENTUPLOAD_TEXT {
constexpr uint32_t Refused = 0xCEC5346Bu, Waiting = 0x81843573u, Succeeded = 0x03CF69E3u, Cancelled = 0xC5418410u,
                   Failed = 0x817E2ACCu;
}  // namespace CONTENTUPLOAD_TEXT

constexpr int32_t CONTENTUPLOAD_IDLE_CATEGORY = 8;
// The button that cancels a running upload (B).
constexpr uint32_t CONTENTUPLOAD_CANCEL_BUTTON = 1u << 3;

struct CONTENT_UPLOAD_DESCRIPTION {
    int32_t pad;  // -1: the primary user's pad
    int32_t kind;  // 1-7
    const void* data;
    uint32_t length;
    const char* name;
    const kzwchar* description;
    const void* user;
};

struct CONTENT_UPLOAD_STATE {
    int32_t busy;
    int32_t succeeded;
    int32_t cancelled;
    int32_t category;  // 8 while idle
};
const CONTENT_UPLOAD_STATE* ContentUpload_GetState();
// The upload category of a content kind (8 for none).
int32_t ContentUpload_GetCategory(int32_t kind);

namespace CONTENTUPLOAD_TEXT {
constexpr uint32_t ChooseSlot = 0xC647824Bu, ChooseSlotList = 0x7F4E3333u, Report = 0x4A69EDD9u;
}  // namespace CONTENTUPLOAD_TEXT
constexpr int32_t CONTENTUPLOAD_MAX_SLOTS = 9;
constexpr int32_t CONTENTUPLOAD_REPORT_CANCEL = 6;

// A dialog with one button per item of the online content list (at most
// nine); the chosen item's index, -1 when none was chosen.
int32_t ContentUpload_ChooseSlot(MENUKIT_MENU_STACK* stack);
// Asks why the item is reported (buttons 1-5, 6 cancels) and sends the
// report for the primary user's pad; the reason sent, or 0.
int32_t ContentUpload_ReportDialog(MENUKIT_MENU_STACK* stack, const void* item);

// Uploads the item and reports the outcome in a message; 1 when it succeeded.
int32_t ContentUpload_Run(MENUKIT_MENU_STACK* stack, const CONTENT_UPLOAD_DESCRIPTION* description);
