// The spreadsheet styles: BASIC draws flat coloured rectangles; NORMAL (and
// its variants without row lines and with dark cells) draws scene pieces and
// is the style that sorts its pages through their handlers' comparators.
// Both animate the cursor and the selection with the same springs.
#pragma once

#include <cstdint>

#include "common/kzui/kzuispreadsheet.h"

constexpr string_crc SPREADSHEET_STYLE_BASIC = 0x672db7e3u;
constexpr string_crc SPREADSHEET_STYLE_NORMAL = 0xb17bd5f5u;
constexpr string_crc SPREADSHEET_STYLE_NORMAL_NOLINES = 0x7f5bdbcfu;
constexpr string_crc SPREADSHEET_STYLE_DARK = 0x44e8ae9au;

// One animated value: eased toward its target by a cubic step.
struct SPREADSHEET_SPRING {
    float value = 0.0f;
    float velocity = 0.0f;
    void Step(float target, float step);
    void Snap(float target) {
        value = target;
        velocity = 0.0f;
    }
};

// A scroll bar's thumb as last drawn (track coordinates).
struct SPREADSHEET_THUMB {
    float start = 0.0f;
    float length = 0.0f;
};

// What both families share: the rectangle and selection springs.
class SPREADSHEET_INTERFACE_COMMON : public KZUISPREADSHEET_INTERFACE {
    KZ_CLASS("SPREADSHEET_INTERFACE_COMMON", KZUISPREADSHEET_INTERFACE)

    void Detach(KZUISPREADSHEET*) override { sheet = nullptr; }
    int32_t GetRowCount() override;
    void SetContentRect(const KZUISPREADSHEET_RECT& rectangle) override { target = rectangle; }
    void SetCursorRect(const KZUISPREADSHEET_RECT& rectangle, int32_t) override { cursor_target = rectangle; }
    void SetScroll(float horizontal, float vertical, float* draw_horizontal, float* draw_vertical, float frame_time,
                   int32_t jump) override;
    int32_t* AllocateSortMap(int32_t count) override;
    void FreeSortMap(int32_t* map) override;
    void DrawVerticalBar(float content, float offset, float view, const KZUISPREADSHEET_RECT& bar) override;
    void DrawHorizontalBar(float content, float offset, float view, const KZUISPREADSHEET_RECT& bar) override;

    // The current page's handler (null without sheet, page or handler).
    PAGEDATAHANDLER_INTERFACE* Handler() const;
    // Steps every spring toward its target with speed x frame time.
    void Animate(float step);
    // The thumb a bar of that share draws: its length, and where it starts.
    virtual float ThumbLength(float track, float content, float view) const = 0;

    KZUISPREADSHEET_RECT target;
    KZUISPREADSHEET_RECT current;
    KZUISPREADSHEET_RECT cursor_target;
    // Targets: selected row, selected column, highlight row, highlight column.
    float selection_target[4] = {};
    SPREADSHEET_SPRING selection[4];
    SPREADSHEET_SPRING rectangle[4];
    SPREADSHEET_SPRING scroll[2];
    int32_t recopy = 0;
    SPREADSHEET_THUMB vertical_thumb, horizontal_thumb;
    float speed = 10.0f;
};

class SPREADSHEET_INTERFACE_BASIC final : public SPREADSHEET_INTERFACE_COMMON {
    KZ_CLASS("SPREADSHEET_INTERFACE_BASIC", SPREADSHEET_INTERFACE_COMMON)

    float GetHeaderBandHeight() override { return 40.0f; }
    float GetColumnHeaderHeight() override { return 40.0f; }
    float GetRowUnit() override { return 34.0f; }
    float GetColumnSpacing() override { return 6.0f; }
    float GetRowSpacing() override { return 6.0f; }
    float GetHorizontalBarHeight() override { return 5.0f; }
    float GetVerticalBarWidth() override { return 5.0f; }
    float GetRowGap(int32_t row) override;
    float GetColumnGap(int32_t column) override;
    void PreparePage(int32_t) override { recopy = 1; }
    void SetSelection(int32_t row, int32_t column, int32_t highlight_row, int32_t highlight_column,
                      int32_t page_changed) override;
    void Update(float frame_time) override { Animate(10.0f * frame_time); }
    float ThumbLength(float track, float content, float view) const override;
    string_crc* GetStyleName(string_crc* out) const override {
        *out = SPREADSHEET_STYLE_BASIC;
        return out;
    }
};

class SPREADSHEET_INTERFACE_NORMAL : public SPREADSHEET_INTERFACE_COMMON {
    KZ_CLASS("SPREADSHEET_INTERFACE_NORMAL", SPREADSHEET_INTERFACE_COMMON)

    SPREADSHEET_INTERFACE_NORMAL() { speed = 7.0f; }
    float GetHeaderBandHeight() override { return 15.0f; }
    float GetColumnHeaderHeight() override { return 28.0f; }
    float GetRowUnit() override { return row_height; }
    float GetHorizontalBarHeight() override { return 15.0f; }
    float GetVerticalBarWidth() override { return 5.0f; }
    int32_t GetSortableRowCount() override;
    int IsRowUnselectable(int32_t row) override;
    int IsRowVisible(int32_t row) override;
    int32_t GetRowHeight(int32_t row) override;
    void Sort(int32_t column, int32_t order, int32_t* map, int32_t count) override;
    void SelectionChanged(int32_t column, int32_t row) override;
    void PreparePage(int32_t page) override;
    void SetSelection(int32_t row, int32_t column, int32_t highlight_row, int32_t highlight_column,
                      int32_t page_changed) override;
    void Update(float frame_time) override;
    float ThumbLength(float, float, float) const override { return 40.0f; }
    string_crc* GetStyleName(string_crc* out) const override {
        *out = SPREADSHEET_STYLE_NORMAL;
        return out;
    }

    float row_height = 29.35f;
    // At most one selection sound a frame.
    int32_t sound_played = 0;
    int32_t selection_sounds = 0;
};

class SPREADSHEET_INTERFACE_NORMAL_NOLINES final : public SPREADSHEET_INTERFACE_NORMAL {
    KZ_CLASS("SPREADSHEET_INTERFACE_NORMAL_NOLINES", SPREADSHEET_INTERFACE_NORMAL)
    string_crc* GetStyleName(string_crc* out) const override {
        *out = SPREADSHEET_STYLE_NORMAL_NOLINES;
        return out;
    }
};

class SPREADSHEET_INTERFACE_DARK final : public SPREADSHEET_INTERFACE_NORMAL {
    KZ_CLASS("SPREADSHEET_INTERFACE_DARK", SPREADSHEET_INTERFACE_NORMAL)
    string_crc* GetStyleName(string_crc* out) const override {
        *out = SPREADSHEET_STYLE_DARK;
        return out;
    }
};

// The BASIC offset of a row (column) index next to the animated highlight:
// the two neighbours move 5 units away from it.
float SpreadsheetInterface_OffsetNearSelection(int32_t index, float highlight);
