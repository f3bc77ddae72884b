#include "common/kzui/spreadsheetinterfaces.h"

#include <algorithm>
#include <cmath>

#include "common/kzui/kzui.h"
#include "common/kzui/pagedatahandler.h"
#include "kzlibrary/heap/kzheap.h"

namespace {
constexpr float kSpreadsheetPi = 3.14159f;
constexpr string_crc kSelectionSettledEvent = 0x6e16469eu;
}  // namespace

void SPREADSHEET_SPRING::Step(float target, float step) {
    const float d = target - value;
    const float k1 = velocity - 2.0f * d;
    const float k2 = 3.0f * d - 2.0f * velocity;
    const float next = value + ((k1 * step + k2) * step + velocity) * step;
    velocity = 0.9f * ((3.0f * k1 * step + 2.0f * k2) * step + velocity);
    value = next;
    if (std::fabs(value - target) < 0.1f && std::fabs(velocity) < 0.05f) Snap(target);
}

float SpreadsheetInterface_OffsetNearSelection(int32_t index, float highlight) {
    const float x = (highlight - static_cast<float>(index)) * 0.5f;
    if (std::fabs(x) >= 1.0f) return 0.0f;
    const float q = x * kSpreadsheetPi * 0.63661975f;
    return std::nearbyint((std::sin((q + 1.0f) * kSpreadsheetPi / 2.0f) + 1.0f) * std::sin(q * kSpreadsheetPi / 2.0f) *
                          -5.0f);
}

// --- common ---------------------------------------------------------------------

PAGEDATAHANDLER_INTERFACE* SPREADSHEET_INTERFACE_COMMON::Handler() const {
    const KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    return page ? page->handler : nullptr;
}

int32_t SPREADSHEET_INTERFACE_COMMON::GetRowCount() {
    PAGEDATAHANDLER_INTERFACE* handler = Handler();
    return handler ? handler->RowCount : 0;
}

void SPREADSHEET_INTERFACE_COMMON::Animate(float step) {
    if (recopy) {
        current = target;
        recopy = 0;
    }
    const float rectangle_targets[4] = {target.x, target.y, target.width, target.height};
    for (int32_t i = 0; i < 4; ++i) rectangle[i].Step(rectangle_targets[i], step);
    for (int32_t i = 0; i < 4; ++i) selection[i].Step(selection_target[i], step);
}

void SPREADSHEET_INTERFACE_COMMON::SetScroll(float horizontal, float vertical, float* draw_horizontal,
                                             float* draw_vertical, float frame_time, int32_t jump) {
    if (jump) {
        scroll[0].Snap(horizontal);
        scroll[1].Snap(vertical);
    } else {
        scroll[0].Step(horizontal, speed * frame_time);
        scroll[1].Step(vertical, speed * frame_time);
    }
    *draw_horizontal = scroll[0].value;
    *draw_vertical = scroll[1].value;
}

int32_t* SPREADSHEET_INTERFACE_COMMON::AllocateSortMap(int32_t count) {
    if (count <= 0) return nullptr;
    return static_cast<int32_t*>(KZ_ALLOCATE(sizeof(int32_t) * static_cast<uint64_t>(count)));
}

void SPREADSHEET_INTERFACE_COMMON::FreeSortMap(int32_t* map) { KZHeap_Free(map); }

namespace {
SPREADSHEET_THUMB Thumb(float track, float thumb, float content, float offset, float view) {
    const float range = content - view;
    const float share = range > 0.0f ? offset / range : 0.0f;
    return {share * (track - thumb), thumb};
}
}  // namespace

void SPREADSHEET_INTERFACE_COMMON::DrawVerticalBar(float content, float offset, float view,
                                                   const KZUISPREADSHEET_RECT& bar) {
    vertical_thumb = Thumb(bar.height, ThumbLength(bar.height, content, view), content, offset, view);
}

void SPREADSHEET_INTERFACE_COMMON::DrawHorizontalBar(float content, float offset, float view,
                                                     const KZUISPREADSHEET_RECT& bar) {
    horizontal_thumb = Thumb(bar.width, ThumbLength(bar.width, content, view), content, offset, view);
}

// --- BASIC ---------------------------------------------------------------------------

float SPREADSHEET_INTERFACE_BASIC::GetRowGap(int32_t row) {
    return SpreadsheetInterface_OffsetNearSelection(row, selection[2].value);
}

float SPREADSHEET_INTERFACE_BASIC::GetColumnGap(int32_t column) {
    return SpreadsheetInterface_OffsetNearSelection(column, selection[3].value);
}

void SPREADSHEET_INTERFACE_BASIC::SetSelection(int32_t row, int32_t column, int32_t highlight_row,
                                               int32_t highlight_column, int32_t page_changed) {
    const float targets[4] = {static_cast<float>(row), static_cast<float>(column), static_cast<float>(highlight_row),
                              static_cast<float>(highlight_column)};
    for (int32_t i = 0; i < 4; ++i) {
        selection_target[i] = targets[i];
        if (page_changed) selection[i].Snap(targets[i]);
    }
}

float SPREADSHEET_INTERFACE_BASIC::ThumbLength(float track, float content, float view) const {
    return content > 0.0f ? track * std::min(1.0f, view / content) : track;
}

// --- NORMAL -------------------------------------------------------------------------

int32_t SPREADSHEET_INTERFACE_NORMAL::GetSortableRowCount() {
    const KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    return std::max(0, GetRowCount() - (page ? page->header_rows : 0));
}

int SPREADSHEET_INTERFACE_NORMAL::IsRowUnselectable(int32_t row) {
    PAGEDATAHANDLER_INTERFACE* handler = Handler();
    return handler ? handler->IsHeaderRow(row) : 0;
}

int SPREADSHEET_INTERFACE_NORMAL::IsRowVisible(int32_t row) {
    const KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    PAGEDATAHANDLER_INTERFACE* handler = Handler();
    if (!handler) return 1;
    if (row < page->header_rows) return 1;
    // Only rows the handler built are asked about.
    return row >= 0 && row < handler->RowCount && handler->RowPasses(row);
}

int32_t SPREADSHEET_INTERFACE_NORMAL::GetRowHeight(int32_t row) {
    PAGEDATAHANDLER_INTERFACE* handler = Handler();
    return handler ? handler->GetRowLines(row) : 1;
}

void SPREADSHEET_INTERFACE_NORMAL::Sort(int32_t, int32_t order, int32_t* map, int32_t count) {
    KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    if (page) PageData_SortMap(page->handler, page, map, count, order);
}

void SPREADSHEET_INTERFACE_NORMAL::SelectionChanged(int32_t column, int32_t row) {
    PAGEDATAHANDLER_INTERFACE* handler = Handler();
    if (column == 0 && row == 0 && handler && handler->IsHeaderRow(0)) sound_played = 1;
    if (!sound_played) {
        ++selection_sounds;
        sound_played = 1;
    }
    KZUI_Get()->SendEventToElement(0, kSelectionSettledEvent);
}

void SPREADSHEET_INTERFACE_NORMAL::PreparePage(int32_t) {
    recopy = 1;
    const KZUISPREADSHEET_PAGE* page = sheet ? sheet->GetCurrentPage() : nullptr;
    row_height = page && page->row_height != 0.0f ? page->row_height : 29.35f;
}

void SPREADSHEET_INTERFACE_NORMAL::SetSelection(int32_t row, int32_t column, int32_t highlight_row,
                                                int32_t highlight_column, int32_t) {
    const float targets[4] = {static_cast<float>(row), static_cast<float>(column), static_cast<float>(highlight_row),
                              static_cast<float>(highlight_column)};
    for (int32_t i = 0; i < 4; ++i) {
        selection_target[i] = targets[i];
        selection[i].Snap(targets[i]);
    }
}

void SPREADSHEET_INTERFACE_NORMAL::Update(float frame_time) {
    sound_played = 0;
    Animate(7.0f * frame_time);
}
