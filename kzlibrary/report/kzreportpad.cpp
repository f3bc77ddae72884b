#include <mutex>

#include "kzlibrary/report/kzreportbatch.h"

namespace {

constexpr uint32_t kPadCount = 4;

// Set by the input layer's thread, read by the report screen's.
std::mutex g_source_lock;
KZREPORT_PAD_SOURCE g_source = nullptr;
void* g_source_context = nullptr;

// Pad layout bit → report-screen bit.
struct BUTTON_MAP {
    uint16_t pad;
    uint32_t report;
};
constexpr BUTTON_MAP kButtons[] = {
    {0x0020, KZREPORT_PAD_BACK},          {0x0010, KZREPORT_PAD_START},
    {0x1000, KZREPORT_PAD_A},             {0x2000, KZREPORT_PAD_B},
    {0x4000, KZREPORT_PAD_X},             {0x8000, KZREPORT_PAD_Y},
    {0x0100, KZREPORT_PAD_LEFT_SHOULDER}, {0x0200, KZREPORT_PAD_RIGHT_SHOULDER},
    {0x0001, KZREPORT_PAD_UP},            {0x0002, KZREPORT_PAD_DOWN},
    {0x0008, KZREPORT_PAD_RIGHT},         {0x0004, KZREPORT_PAD_LEFT},
    {0x0040, KZREPORT_PAD_LEFT_THUMB},    {0x0080, KZREPORT_PAD_RIGHT_THUMB},
};

uint32_t ReportButtons(uint16_t pad_buttons) {
    uint32_t word = 0;
    for (const BUTTON_MAP& map : kButtons) {
        if (pad_buttons & map.pad) word |= map.report;
    }
    return word;
}

}  // namespace

void KZReportPad_SetSource(KZREPORT_PAD_SOURCE source, void* context) {
    std::lock_guard<std::mutex> hold(g_source_lock);
    g_source = source;
    g_source_context = context;
}

void KZReportPad_Poll(KZREPORT_PAD_POLL* state, uint32_t* buttons, uint32_t* pressed, uint32_t* released) {
    uint32_t now = 0;
    {
        std::lock_guard<std::mutex> hold(g_source_lock);
        for (uint32_t pad = 0; g_source && pad < kPadCount; ++pad) {
            uint16_t pad_buttons = 0;
            if (g_source(pad, &pad_buttons, g_source_context)) now |= ReportButtons(pad_buttons);
        }
    }
    if (buttons) *buttons = now;
    if (pressed) *pressed = now & ~state->previous;
    if (released) *released = state->previous & ~now;
    state->previous = now;
}
