#include "common/kzui/kzuiscroller.h"

#include <cmath>

namespace {
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }
}  // namespace

void SMOOTH_SCROLLER::Setup(float view, float item, int32_t count) {
    view_size = view;
    item_size = item;
    item_count = count;
    stiffness = 9.0f;
    position_tolerance = 0.01f * item;
    velocity_tolerance = 0.003f * item;
    SetSelected(selected);
}

int SMOOTH_SCROLLER::GetItemVisibility(int32_t index, float* fraction) {
    if (fraction) *fraction = 0.0f;
    if (index < 0 || index >= item_count) return 0;
    const float start = static_cast<float>(index) * item_size;
    const float end = start + item_size;
    const float view_end = position + view_size;
    if (!(end > position && start < view_end)) return 0;
    if (fraction && view_size != 0.0f)
        *fraction = (std::fmin(end, view_end) - std::fmax(position, start)) / view_size;
    return 1;
}

int SMOOTH_SCROLLER::SetSelected(int32_t index) {
    if (item_count <= 0) return 0;
    selected = Clamp(index, 0, item_count - 1);
    target = static_cast<float>(selected) * item_size;
    if (position > target) return 1;
    target = static_cast<float>(selected + 1) * item_size - view_size;
    if (target > position) return 1;
    target = position;
    return 0;
}

float SMOOTH_SCROLLER::GetScrollBar(float track, float* out_position, float* out_length, bool by_index) {
    float p = 0.0f, length = 0.0f;
    if (by_index) {
        if (item_count > 1) {
            length = 0.05f * track;
            p = static_cast<float>(selected) / static_cast<float>(item_count - 1) * (track - length);
        } else {
            length = track;
        }
    } else if (item_count > 0 && item_size != 0.0f) {
        length = track / (static_cast<float>(item_count) - view_size / item_size + 1.0f);
        p = position / item_size * length;
    }
    if (p + length > track) p = track - length;
    *out_position = p;
    *out_length = length;
    return p + length;
}

int SMOOTH_SCROLLER::Update(float frame_time) {
    last_sub_steps = 0;
    float t = frame_time + time_left;
    if (t > MAX_STEP_TIME) {
        t = MAX_STEP_TIME;
    } else if (t < SUB_STEP) {
        time_left = t;
        return 0;
    }
    float consumed = 0.0f;
    int arrived = 0;
    for (;;) {
        ++last_sub_steps;
        const float d = stiffness * SUB_STEP;
        const float delta = target - position;
        const float v = velocity;
        position += v * d + (3 * delta - 3 * v) * d * d - 2 * delta * d * d * d;
        velocity = v + (6 * delta - 6 * v) * d - 6 * delta * d * d;
        arrived = 0;
        if (std::fabs(position - target) < position_tolerance && std::fabs(velocity) < velocity_tolerance) {
            arrived = velocity != 0.0f;
            velocity = 0.0f;
            position = target;
        }
        if (velocity == 0.0f) {
            consumed = t;
            break;
        }
        consumed += SUB_STEP;
        if (consumed + SUB_STEP > t) break;
    }
    time_left = t - consumed;
    return arrived;
}

void SMOOTH_SCROLLER::JumpTo(int32_t index) {
    if (item_count < 1) return;
    selected = Clamp(index, 0, item_count - 1);
    target = static_cast<float>(selected) * item_size;
    const float last = static_cast<float>(item_count) * item_size - view_size;
    if (target > last) target = last < 0.0f ? 0.0f : last;
    velocity = 0.0f;
    position = target;
}

void SMOOTH_SCROLLER::SetSelectedIndexOnly(int32_t index) { selected = Clamp(index, 0, item_count > 0 ? item_count - 1 : 0); }

void SMOOTH_SCROLLER::ScrollBy(int32_t items) {
    const float total = static_cast<float>(item_count) * item_size;
    if (view_size > total) return;
    const float next = target + static_cast<float>(items) * item_size;
    target = next < 0.0f ? 0.0f : next > total - view_size ? total - view_size : next;
}

void SMOOTH_SCROLLER::SetStiffness(float value) { stiffness = value <= 0.0f ? 0.0f : value >= 30.0f ? 30.0f : value; }

void SMOOTH_SCROLLER::Reset() {
    position = target = velocity = time_left = 0.0f;
    selected = 0;
}

int32_t SMOOTH_SCROLLER::GetFirstVisibleIndex() const {
    return item_size == 0.0f ? 0 : static_cast<int32_t>(position / item_size);
}

float SMOOTH_SCROLLER::GetItemOffset() const {
    if (item_size == 0.0f) return position;
    return position - static_cast<float>(static_cast<int32_t>(position / item_size)) * item_size;
}

void SMOOTH_SCROLLER_CIRCULAR::Setup(float view, float item, int32_t count) {
    real_count = count;
    SMOOTH_SCROLLER::Setup(view, item, 2 * count);
}

int SMOOTH_SCROLLER_CIRCULAR::SetSelected(int32_t index) {
    if (real_count > 0) {
        const float turn = static_cast<float>(real_count) * item_size;
        if (index < 0) {
            target += turn;
            position += turn;
        } else if (index >= real_count) {
            target -= turn;
            position -= turn;
        }
        if (index < 0 || index >= real_count) index = (real_count + index % real_count) % real_count;
    }
    return SMOOTH_SCROLLER::SetSelected(index);
}

float SMOOTH_SCROLLER_CIRCULAR::GetScrollBar(float track, float* out_position, float* out_length, bool by_index) {
    const int32_t saved = item_count;
    item_count = real_count;
    SMOOTH_SCROLLER::GetScrollBar(track, out_position, out_length, by_index);
    item_count = saved;
    if (*out_position < 0.0f) *out_position = 0.0f;
    return *out_position + *out_length;
}

void KZUI_VARIABLE_SCROLLER::Setup(float view_size, const float* sizes, int32_t row_count) {
    rows.clear();
    float total = 0.0f;
    for (int32_t i = 0; sizes && i < row_count; ++i) {
        rows.push_back({sizes[i], total});
        total += sizes[i];
    }
    count = static_cast<int32_t>(rows.size());
    scroller.Setup(view_size, 1.0f, static_cast<int32_t>(total > 1.0f ? total : 1.0f));
}

int32_t KZUI_VARIABLE_SCROLLER::GetCurrentRow() const {
    if (count < 2) return 0;
    const float position = scroller.position;
    for (int32_t i = 0; i < count; ++i)
        if (rows[i].offset <= position && position <= rows[i].offset + rows[i].size) return i;
    return count - 1;
}

float KZUI_VARIABLE_SCROLLER::GetRowDistance(int32_t k) const {
    if (count == 0) return 0.0f;
    const int32_t row = GetCurrentRow() + k;
    if (row < 0 || row >= count) return 0.0f;
    return scroller.position - rows[row].offset;
}

void KZUI_VARIABLE_SCROLLER::Reset(bool clear) {
    std::vector<ROW>().swap(rows);
    count = 0;
    if (clear) {
        scroller.position = 0.0f;
        scroller.selected = 0;
        scroller.time_left = 0.0f;
    }
}
