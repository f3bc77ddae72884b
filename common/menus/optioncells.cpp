// The cells of the options list's rows: what each row kind shows and how
// pointer input on its parts (arrows, slider track, crumbs, swatches) turns
// into the list's steps and accepts.
#include <algorithm>
#include <new>

#include "common/menus/menuaudio.h"
#include "common/menus/menulayout.h"
#include "common/menus/menuoptionitems.h"
#include "common/menus/menustack.h"
#include "common/menus/optionslist.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"

namespace {

constexpr string_crc kCellLeftArrow = 0x05e752eau;
constexpr string_crc kCellRightArrow = 0xffe86f89u;
constexpr string_crc kCellSliderFill = 0x085d7a0du;
constexpr string_crc kCellSliderKnob = 0x1b255b75u;
constexpr string_crc kCellCurrentCrumbs[OPTIONS_BREADCRUMBS_MAX] = {
    0xb0a98fa6u, 0x29a0de1cu, 0x5ea7ee8au, 0xc0c37b29u, 0xb7c44bbfu, 0x2ecd1a05u, 0x59ca2a93u,
    0xc9753702u, 0xbe720794u, 0xcbde7073u, 0xbcd940e5u, 0x25d0115fu, 0x52d721c9u, 0xccb3b46au};
constexpr string_crc kCellOtherCrumbs[OPTIONS_BREADCRUMBS_MAX] = {
    0x2b7eec44u, 0xb277bdfeu, 0xc5708d68u, 0x5b1418cbu, 0x2c13285du, 0xb51a79e7u, 0xc21d4971u,
    0x52a254e0u, 0x25a56476u, 0x85412444u, 0xf24614d2u, 0x6b4f4568u, 0x1c4875feu, 0x822ce05du};

constexpr uint32_t kCellDisabledHighlighted = 0xff1f1f1fu;
constexpr uint32_t kCellDisabled = 0xff3f3f3fu;
constexpr uint32_t kCellHighlighted = 0xff000000u;

// Arrow animation: start and end times of the left (previous) and right (next) arrows.
constexpr float kCellLeftArrowStart = 0.833f, kCellLeftArrowEnd = 1.667f;
constexpr float kCellRightArrowStart = 2.483f, kCellRightArrowEnd = 3.317f;

const MENU_LAYOUT_NODE* CellTemplateNode(string_crc id) {
    const MENU_LAYOUT* layout = OptionsList_Get()->template_layout;
    for (const MENU_LAYOUT_NODE* node = layout ? layout->nodes : nullptr; node; node = node->next)
        if (node->id == id) return node;
    return nullptr;
}

bool CellPointIn(float x, float y, const float minimum[4], const float maximum[4]) {
    return x >= minimum[0] && x <= maximum[0] && y >= minimum[1] && y <= maximum[1];
}

bool CellRowDisabled(const MENU_OPTION_ROW* row) { return row && (row->state.flags & MENU_OPTION_ROW_DISABLED); }

template <class CELL>
OPTIONS_CELL* CellCreate(OPTIONS_ROW_HOLDER* holder) {
    void* memory = KZ_ALLOCATE(sizeof(CELL));
    return memory ? new (memory) CELL(holder) : nullptr;
}

}  // namespace

MENU_OPTION_ROW* OPTIONS_CELL::Row() const { return holder ? holder->row : nullptr; }

void OPTIONS_CELL::Update(float) {}
void OPTIONS_CELL::Draw(const float*, int32_t) {}
void OPTIONS_CELL::Click(MENUKIT_MENU_STACK*, float, float, int32_t) {}
void OPTIONS_CELL::PointerMove(MENUKIT_MENU_STACK*, float, float, int32_t) {}
void OPTIONS_CELL::PointerHold(MENUKIT_MENU_STACK*, float, float, int32_t) {}
void OPTIONS_CELL::ValueChanged(int32_t) {}
int32_t OPTIONS_CELL::AcceptsSideInput() { return 0; }

bool OPTIONS_CELL::GetNodeBox(string_crc id, const float position[4], float minimum[4], float maximum[4]) const {
    const MENU_LAYOUT_NODE* node = CellTemplateNode(id);
    if (!node) return false;
    const float radius = node->position[2];
    for (int32_t axis = 0; axis < 2; ++axis) {
        minimum[axis] = position[axis] + node->position[axis] - radius;
        maximum[axis] = position[axis] + node->position[axis] + radius;
    }
    minimum[2] = maximum[2] = 0.0f;
    minimum[3] = maximum[3] = 1.0f;
    return true;
}

KZTEXT* OPTIONS_CELL::PrepareText(int32_t highlighted) const {
    KZTEXT* text = OptionsList_GetTextObject();
    if (!text) return nullptr;
    if (CellRowDisabled(Row())) text->colour = highlighted ? kCellDisabledHighlighted : kCellDisabled;
    else if (highlighted) text->colour = kCellHighlighted;
    else return text;
    text->shadow_colour = 0;
    return text;
}

// ---------------------------------------------------------------- name

void OPTIONS_NAME_CELL::Draw(const float*, int32_t focused) {
    MENU_OPTION_ROW* row = Row();
    if (!row || !row->item) return;  // a row without an item shows no name
    const int32_t highlighted =
        focused && (OptionsList_Get()->style != OPTIONS_LIST_VERTICAL || row->kind == MENU_OPTION_TITLE_ONLY_SELECT);
    if (KZTEXT* text = PrepareText(highlighted)) row->item->WriteName(&row->state, text);
}

void OPTIONS_NAME_CELL::Click(MENUKIT_MENU_STACK* stack, float, float, int32_t) {
    MENU_OPTION_ROW* row = Row();
    if (row && row->kind == MENU_OPTION_TITLE_ONLY_SELECT) OptionsList_AcceptRow(stack, holder);
}

// ---------------------------------------------------------------- toggle

void OPTIONS_TOGGLE_CELL::ValueChanged(int32_t changed_direction) {
    animating = 1;
    direction = changed_direction;
    animation_time = changed_direction == 1 ? kCellLeftArrowStart : kCellRightArrowStart;
}

void OPTIONS_TOGGLE_CELL::Update(float dt) {
    if (!animating) return;
    animation_time += 4.0f * dt;
    if (animation_time >= (direction == 1 ? kCellLeftArrowEnd : kCellRightArrowEnd)) {
        animating = 0;
        animation_time = 0.0f;
    }
}

void OPTIONS_TOGGLE_CELL::Draw(const float position[4], int32_t focused) {
    MENU_OPTION_ROW* row = Row();
    if (!row) return;
    const OPTIONS_LIST* list = OptionsList_Get();
    arrows_shown = focused && steppable && !list->input_blocked && !CellRowDisabled(row);
    if (arrows_shown) {
        GetNodeBox(kCellLeftArrow, position, left_arrow[0], left_arrow[1]);
        GetNodeBox(kCellRightArrow, position, right_arrow[0], right_arrow[1]);
    }
    KZTEXT* text = PrepareText(focused);
    if (!text || !row->item) return;
    if (row->kind == MENU_OPTION_PASSWORD) {
        const KZSTRINGBUFFER* string = row->item->GetString(&row->state);
        if (string && string->GetLength() > 0) text->Print(OPTIONS_PASSWORD_MASK_TEXT, nullptr);
        return;
    }
    row->item->DisplayValue(&row->state, text);
}

void OPTIONS_TOGGLE_CELL::Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) {
    if (!kept_focus || !steppable) {
        OptionsList_AcceptRow(stack, holder);
        return;
    }
    if (arrows_shown && CellPointIn(x, y, left_arrow[0], left_arrow[1])) OptionsList_StepPrevious(stack, holder, 1);
    else if (arrows_shown && CellPointIn(x, y, right_arrow[0], right_arrow[1])) OptionsList_StepNext(stack, holder, 1);
    else OptionsList_AcceptRow(stack, holder);
}

// ---------------------------------------------------------------- slider

namespace {

float CellSliderFraction(MENU_OPTION_ROW* row) {
    const float minimum = row->item->GetMinimum(&row->state);
    const float maximum = row->item->GetMaximum(&row->state);
    const float value = row->item->GetValue(&row->state);
    return maximum > minimum ? (value - minimum) / (maximum - minimum) : value;
}

}  // namespace

void OPTIONS_SLIDER_CELL::SetTrack(float start_x, float end_x, float top_y, float bottom_y) {
    track_start[0] = start_x;
    track_start[1] = top_y;
    track_end[0] = end_x;
    track_end[1] = bottom_y;
    track_start[3] = track_end[3] = 1.0f;
}

void OPTIONS_SLIDER_CELL::Draw(const float position[4], int32_t focused) {
    MENU_OPTION_ROW* row = Row();
    if (!row || !row->item) return;
    const MENU_LAYOUT_NODE* fill = CellTemplateNode(kCellSliderFill);
    const MENU_LAYOUT_NODE* knob = CellTemplateNode(kCellSliderKnob);
    if (fill && knob)
        SetTrack(position[0] + fill->position[0], position[0] + knob->position[0], position[1],
                 position[1] - OptionsList_RowHeight());
    if (KZTEXT* text = PrepareText(focused)) row->item->DisplayValue(&row->state, text);
}

bool OPTIONS_SLIDER_CELL::PointerFraction(float x, float y, float* fraction) const {
    const float length = track_end[0] - track_start[0];
    if (length == 0.0f) return false;
    const float top = std::max(track_start[1], track_end[1]);
    const float bottom = std::min(track_start[1], track_end[1]);
    if (y > top || y < bottom) return false;
    *fraction = (x - track_start[0]) / length;
    return *fraction > -0.03f && *fraction < 1.03f;
}

void OPTIONS_SLIDER_CELL::PointerMove(MENUKIT_MENU_STACK*, float x, float y, int32_t focused) {
    float fraction = 0.0f;
    armed = focused && PointerFraction(x, y, &fraction) ? 1 : 0;
}

void OPTIONS_SLIDER_CELL::PointerHold(MENUKIT_MENU_STACK* stack, float x, float y, int32_t focused) {
    float fraction = 0.0f;
    if (armed && focused && PointerFraction(x, y, &fraction)) SetFromPointer(stack, fraction, 0);
}

void OPTIONS_SLIDER_CELL::Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t) {
    float fraction = 0.0f;
    if (armed && PointerFraction(x, y, &fraction)) SetFromPointer(stack, fraction, 1);
    armed = 0;
}

void OPTIONS_SLIDER_CELL::SetFromPointer(MENUKIT_MENU_STACK* stack, float fraction, int32_t play_sound) {
    OPTIONS_ROW_HOLDER* reference = nullptr;
    OptionsHolder_Reference(holder, &reference);
    MENU_OPTION_ROW* row = reference ? reference->row : nullptr;
    if (!row || !row->item || CellRowDisabled(row)) {
        OptionsHolder_Release(&reference);
        return;
    }
    const float target = std::clamp(fraction, 0.0f, 1.0f);
    const float start = row->item->GetValue(&row->state);
    // The steps are the list's without their own sounds; one sound of the
    // direction of travel plays at the end.
    if (target < CellSliderFraction(row)) {
        while (reference && target < CellSliderFraction(row) && OptionsList_StepPrevious(stack, reference, 0)) {
        }
        if (play_sound && reference && row->item->GetValue(&row->state) != start) PlayMenuAudio(OPTIONS_PREVIOUS_SOUND);
    } else if (target > CellSliderFraction(row)) {
        while (reference && CellSliderFraction(row) < target && OptionsList_StepNext(stack, reference, 0)) {
        }
        if (reference && CellSliderFraction(row) > target) OptionsList_StepPrevious(stack, reference, 0);
        if (play_sound && reference && row->item->GetValue(&row->state) != start) PlayMenuAudio(OPTIONS_NEXT_SOUND);
    }
    OptionsHolder_Release(&reference);
}

// ---------------------------------------------------------------- colour

void OPTIONS_COLOR_CELL::Draw(const float*, int32_t) {
    MENU_OPTION_ROW* row = Row();
    if (!row || !row->item) return;
    shown_colours[0] = row->item->GetColor(&row->state, 0);
    shown_colours[1] = row->item->GetColor(&row->state, 1);
    shows_pair = shown_colours[0] != shown_colours[1] ? 1 : 0;
}

void OPTIONS_COLOR_CELL::Click(MENUKIT_MENU_STACK* stack, float, float, int32_t) { OptionsList_AcceptRow(stack, holder); }

// ---------------------------------------------------------------- breadcrumbs

void OPTIONS_BREADCRUMBS_CELL::Draw(const float position[4], int32_t) {
    MENU_OPTION_ROW* row = Row();
    crumbs_shown = 0;
    if (!row || !row->item) return;
    const int32_t first = row->item->GetFirstIndex(&row->state);
    const int32_t last = row->item->GetLastIndex(&row->state);
    const int32_t current = row->item->GetCurrentIndex(&row->state);
    crumbs_shown = std::clamp(last - first + 1, 0, OPTIONS_BREADCRUMBS_MAX);
    for (int32_t i = 0; i < crumbs_shown; ++i) {
        const string_crc node = i == current - first ? kCellCurrentCrumbs[i] : kCellOtherCrumbs[i];
        if (!GetNodeBox(node, position, crumb_minimum[i], crumb_maximum[i]))
            for (int32_t axis = 0; axis < 4; ++axis) crumb_minimum[i][axis] = crumb_maximum[i][axis] = 0.0f;
    }
}

void OPTIONS_BREADCRUMBS_CELL::Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t) {
    MENU_OPTION_ROW* row = Row();
    if (!row || !row->item) return;
    const int32_t current = row->item->GetCurrentIndex(&row->state) - row->item->GetFirstIndex(&row->state);
    for (int32_t i = 0; i < crumbs_shown; ++i) {
        if (!CellPointIn(x, y, crumb_minimum[i], crumb_maximum[i])) continue;
        if (i > current) {
            for (int32_t step = 0; step < i - current; ++step) OptionsList_StepNext(stack, holder, 0);
            PlayMenuAudio(OPTIONS_NEXT_SOUND);
        } else if (i < current) {
            for (int32_t step = 0; step < current - i; ++step) {
                if (!row->item->Previous(&row->state, 0, row)) continue;
                if (holder->name_cell) holder->name_cell->ValueChanged(1);
                if (holder->value_cell) holder->value_cell->ValueChanged(1);
                if (stack) stack->SendMenuEvent(MENU_EVENT_OPTION_CHANGED);
            }
            PlayMenuAudio(OPTIONS_PREVIOUS_SOUND);
        }
        return;
    }
}

// ---------------------------------------------------------------- creation

OPTIONS_CELL* OptionsCell_CreateName(OPTIONS_ROW_HOLDER* holder, int32_t kind) {
    return kind >= 0 && kind <= MENU_OPTION_BREADCRUMBS ? CellCreate<OPTIONS_NAME_CELL>(holder) : nullptr;
}

OPTIONS_CELL* OptionsCell_CreateValue(OPTIONS_ROW_HOLDER* holder, int32_t kind) {
    void* memory = nullptr;
    switch (kind) {
        case MENU_OPTION_SLIDER: return CellCreate<OPTIONS_SLIDER_CELL>(holder);
        case MENU_OPTION_TOGGLE:
        case MENU_OPTION_TOGGLE_SELECT:
        case MENU_OPTION_USERTEXT:
        case MENU_OPTION_PASSWORD:
        case MENU_OPTION_SELECT:
            memory = KZ_ALLOCATE(sizeof(OPTIONS_TOGGLE_CELL));
            return memory ? new (memory) OPTIONS_TOGGLE_CELL(holder, kind <= MENU_OPTION_TOGGLE_SELECT ? 1 : 0) : nullptr;
        case MENU_OPTION_COLOR: return CellCreate<OPTIONS_COLOR_CELL>(holder);
        case MENU_OPTION_BREADCRUMBS: return CellCreate<OPTIONS_BREADCRUMBS_CELL>(holder);
        default: return nullptr;
    }
}

void OptionsCell_Delete(OPTIONS_CELL* cell) {
    if (!cell) return;
    cell->~OPTIONS_CELL();
    KZHeap_Free(cell);
}
