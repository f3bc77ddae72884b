// Smoothed scrolling: a scroller's position eases toward its target in fixed
// 1/120 s sub-steps (at most six a frame), so list motion is the same at any
// frame rate. The circular variant lets positions run one full turn past the
// end so a wrapping list scrolls on instead of jumping back.
#pragma once

#include <cstdint>
#include <vector>

#include "kzlibrary/core/kzbaseclass.h"

struct KZUIELEMENT;

class SMOOTH_SCROLLER : public KZBASECLASS {
    KZ_CLASS("SMOOTH_SCROLLER", KZBASECLASS)

    static constexpr float SUB_STEP = 1.0f / 120.0f;
    static constexpr float MAX_STEP_TIME = 0.05f;

    virtual void Setup(float view, float item, int32_t count);
    // 1 when the item is at least partly in view; fraction is of the view.
    virtual int GetItemVisibility(int32_t index, float* fraction);
    // 1 when the view must move to show the item.
    virtual int SetSelected(int32_t index);
    virtual float GetScrollBar(float track, float* position, float* length, bool by_index);
    // Places the thumb of the container's scroll bar (a child, or the first
    // descendant, of that name) along its track, or hides the bar when the
    // list shows every item. by_index: the thumb follows the selection.
    void UpdateScrollBar(KZUIELEMENT* container, uint32_t bar_name, bool vertical, bool by_index);

    // 1 when the scroller came to rest during the call.
    int Update(float frame_time);
    void JumpTo(int32_t index);
    void SetSelectedIndexOnly(int32_t index);
    void ScrollBy(int32_t items);
    void SetStiffness(float value);
    void Reset();
    int32_t GetFirstVisibleIndex() const;
    float GetItemOffset() const;
    // Sub-steps the last Update took (for checks of the per-frame cost).
    int32_t last_sub_steps = 0;

    float view_size = 0.0f;
    float item_size = 0.0f;
    int32_t item_count = 0;
    float stiffness = 9.0f;
    float position = 0.0f;
    float target = 0.0f;
    int32_t selected = 0;
    float velocity = 0.0f;
    float time_left = 0.0f;
    float position_tolerance = 0.01f;
    float velocity_tolerance = 0.003f;
};

class SMOOTH_SCROLLER_CIRCULAR : public SMOOTH_SCROLLER {
    KZ_CLASS("SMOOTH_SCROLLER_CIRCULAR", SMOOTH_SCROLLER)

    void Setup(float view, float item, int32_t count) override;
    int SetSelected(int32_t index) override;
    float GetScrollBar(float track, float* position, float* length, bool by_index) override;

    int32_t real_count = 0;
};

// A scroller over rows of different sizes: the embedded scroller runs in the
// units of the row sizes (item size 1), and each row keeps its offset (the
// sum of the sizes before it).
struct KZUI_VARIABLE_SCROLLER {
    struct ROW {
        float size;
        float offset;
    };

    // Rebuilds the rows from count sizes (none for a negative count or no sizes).
    void Setup(float view_size, const float* sizes, int32_t count);
    // The first row that holds the position (offset <= position <= offset +
    // size), the last row when none does; 0 with fewer than two rows.
    int32_t GetCurrentRow() const;
    // The position less the offset of the row k after the current one; 0
    // when there is no such row.
    float GetRowDistance(int32_t k) const;
    // Drops the rows; with clear, also the position, selection and time left over.
    void Reset(bool clear);

    int32_t count = 0;
    SMOOTH_SCROLLER scroller;
    std::vector<ROW> rows;
};
