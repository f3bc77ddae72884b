#include "common/kzui/kzui.h"
#include "common/kzui/spreadsheetregistry.h"

#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuiwidget.h"
#include "common/menus/menukitmenu.h"

namespace {
KZUI_SYSTEM g_system;
}

void KZUI_ComputeCanvas(bool wide_screen, bool narrow, int32_t* width, int32_t* height) {
    *width = wide_screen && !narrow ? 1280 : 960;
    *height = 720;
}

bool KZUI_Start(KZHEAPINTERFACE* heap, int32_t canvas_width, int32_t canvas_height) {
    if (!heap) return false;
    g_system.heap = heap;
    KZUI_SetCanvas(canvas_width, canvas_height);
    g_system.started = 1;
    // The UI system proper: its queues, its screen, the element resources
    // and the menu interface (its heap and its UI handlers).
    KZUI* ui = KZUI_Get();
    ui->Start();
    ui->SetScreenSize(static_cast<float>(canvas_width), static_cast<float>(canvas_height));
    ui->SetFlags(KZUI_FLAG_STARTED, KZUI_FLAG_STARTED);
    KZUIElement_RegisterResourceHandler();
    Menu_StartInterface();
    Spreadsheet_InitModule();
    // A second start finds the types registered already.
    if (!KZUI_FindWidgetType(KZStringCrcConst("Button"))) KZUI_RegisterWidgetTypes();
    return true;
}

void KZUI_SetCanvas(int32_t width, int32_t height) {
    g_system.canvas_width = width;
    g_system.canvas_height = height;
}

void KZUI_SetCapacities(int32_t items, int32_t values) {
    g_system.item_capacity = items;
    g_system.value_capacity = values;
}

void KZUI_SetAllocationHeap(KZHEAPINTERFACE* heap) { g_system.allocation_heap = heap; }

KZHEAPINTERFACE* KZUI_GetAllocationHeap() {
    return g_system.allocation_heap ? g_system.allocation_heap : g_system.heap;
}

void KZUI_Update(float ui_time) {
    if (!g_system.started) return;
    // The caller hands the running UI time; the UI system steps by the frame.
    const float frame = ui_time > g_system.time ? ui_time - g_system.time : 0.0f;
    g_system.time = ui_time;
    KZUI_Get()->Update(frame);
}

KZUI_SYSTEM* KZUI_GetSystem() { return &g_system; }

void KZUI_Reset() { g_system = KZUI_SYSTEM{}; }
