#include "common/kzui/kzuilist.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "common/kzui/kzui.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "common/kzui/kzuiscroller.h"

namespace {

constexpr string_crc kItemHeight = KZStringCrcConst("ItemHeight");
constexpr string_crc kItemWidth = KZStringCrcConst("ItemWidth");
constexpr string_crc kVisibleHeight = 0xb5292412u;
constexpr string_crc kVisibleWidth = 0x37d03ec5u;
constexpr string_crc kCircular = KZStringCrcConst("Circular");
constexpr string_crc kListWrap = KZStringCrcConst("Wrap");
constexpr string_crc kItemCount = 0xc836a88au;
constexpr string_crc kSelectionRequest = 0x43429acfu;
constexpr string_crc kPointerRequest = 0xbf91c719u;
constexpr string_crc kListInFocus = KZStringCrcConst("InFocus");
constexpr string_crc kListNavigation = 0xfee26690u;
constexpr string_crc kMinSelectable = KZStringCrcConst("MinSelectableIndex");
constexpr string_crc kMaxSelectable = KZStringCrcConst("MaxSelectableIndex");
constexpr string_crc kCenteredOffset = KZStringCrcConst("CenteredOffset");
constexpr string_crc kScrollSpeed = KZStringCrcConst("ScrollSpeed");
constexpr string_crc kIndex = KZStringCrcConst("Index");
constexpr string_crc kSelected = KZStringCrcConst("Selected");
constexpr string_crc kIsWidgetClone = KZStringCrcConst("IsWidgetClone");
constexpr string_crc kSelect = KZStringCrcConst("Select");
constexpr string_crc kDeselect = 0xeb4b3b5fu;
constexpr string_crc kReset = KZStringCrcConst("Reset");
constexpr string_crc kListFocus = KZStringCrcConst("Focus");
constexpr string_crc kListBlur = KZStringCrcConst("Blur");
constexpr string_crc kListRefresh = KZStringCrcConst("ListRefresh");
constexpr string_crc kUp = KZStringCrcConst("Menu_Up");
constexpr string_crc kDown = KZStringCrcConst("Menu_Down");
constexpr string_crc kLeft = KZStringCrcConst("Menu_Left");
constexpr string_crc kRight = KZStringCrcConst("Menu_Right");
constexpr string_crc kListHighlight = 0x5c8e4596u;
constexpr string_crc kFocusQuietOff = 0x33650e61u;
constexpr string_crc kFocusQuietOn = 0x378e86feu;
constexpr string_crc kNavigationOn = 0x81f82bdcu;
constexpr string_crc kNavigationOff = 0x829396f9u;
constexpr string_crc kHighlightOn = 0x43c62ccbu;
constexpr string_crc kHighlightOff = 0xca506dfau;
constexpr string_crc kPointerPress = 0xfc2b18ceu;
constexpr string_crc kRowPressed = KZStringCrcConst("Pressed");
constexpr string_crc kPressEventKey = 0xd5dd7516u;
constexpr string_crc kMouseClickEvent = KZStringCrcConst("MouseClickEvent");
constexpr string_crc kScrollCentered = KZStringCrcConst("ScrollCentered");
constexpr string_crc kCentredZoom = 0x2d5f3164u;
constexpr string_crc kItemShift = KZStringCrcConst("ItemShift");
constexpr string_crc kListScale[3] = {KZStringCrcConst("Scale.x"), KZStringCrcConst("Scale.y"),
                                      KZStringCrcConst("Scale.z")};
constexpr string_crc kListOriginalScale[3] = {KZStringCrcConst("OriginalScale.x"), KZStringCrcConst("OriginalScale.y"),
                                              KZStringCrcConst("OriginalScale.z")};
constexpr string_crc kListScrollBar = 0xdc8fecf6u;
constexpr string_crc kListScrollBarByIndex = 0x859d40a6u;
constexpr string_crc kListScrollBarBeside = 0x37fd0881u;
constexpr string_crc kVerticalScrollBar = 0xea094e77u;
constexpr string_crc kHorizontalScrollBar = 0x10067314u;
constexpr string_crc kRefreshKeepingSelection = 0x4f2da183u;
constexpr string_crc kBeforeFirst = 0xccfbeec2u;
constexpr string_crc kAfterLast = 0xb288ce13u;
constexpr string_crc kButtonHighlight = KZStringCrcConst("ButtonHighlight");
constexpr string_crc kButtonWidget = KZStringCrcConst("Button");
constexpr string_crc kListWidget = KZStringCrcConst("List");
constexpr string_crc kListUpdate = KZStringCrcConst("Update");
// Scroll notices a list posts to itself.
constexpr string_crc kScrolled = 0xc4c7afddu;
constexpr string_crc kScrolledDown = 0x8f5a08b8u;
constexpr string_crc kScrolledUp = 0xaf189807u;
constexpr string_crc kScrolledRight = 0x2a107a24u;
constexpr string_crc kScrolledLeft = 0xc4fd746fu;
constexpr string_crc kListSelected = KZStringCrcConst("SELECTED");
// What a move announces to the list and its namesakes while highlighted.
constexpr string_crc kHighlightUp = 0xf3e39736u;
constexpr string_crc kHighlightDown = 0x93050157u;
constexpr string_crc kHighlightLeft = 0xf59d7604u;
constexpr string_crc kHighlightRight = 0xf041a2f6u;

struct FORWARD {
    string_crc incoming;
    string_crc row_event;
};
constexpr FORWARD kForwarded[] = {
    {0x1b8b7ce4u, KZStringCrcConst("Pressed")},    {0xcc456cd3u, 0x66f93c3eu},
    {0x74ff96bdu, 0x9e2863a0u},                    {KZStringCrcConst("Menu_Left"), KZStringCrcConst("LeftPressed")},
    {KZStringCrcConst("Menu_Right"), KZStringCrcConst("RightPressed")},
    {KZStringCrcConst("Menu_Up"), KZStringCrcConst("UpPressed")},
    {KZStringCrcConst("Menu_Down"), KZStringCrcConst("DownPressed")},
};

float Float(KZUIELEMENT* e, string_crc key) { return e->values->GetFloatOr(key, 0.0f); }
int32_t Wrapped(int32_t index, int32_t count) { return count > 0 ? (count + index % count) % count : 0; }

// Lines of a dimension: whole items plus one when they fit exactly, else plus two.
int32_t Lines(float visible, float item) {
    const float whole = std::floor(visible / item);
    return static_cast<int32_t>(whole) + (whole == visible / item ? 1 : 2);
}

}  // namespace

namespace {

constexpr string_crc kOffsetX = KZStringCrcConst("Offset.x");
constexpr string_crc kOffsetY = KZStringCrcConst("Offset.y");
constexpr string_crc kFillColumnsFirst = KZStringCrcConst("FillColumnsFirst");

float KeyOr(KZUIELEMENT* element, string_crc key, float fallback) {
    return element && element->values ? element->values->GetFloatOr(key, fallback) : fallback;
}

void SetOffset(KZUIELEMENT* element, float x, float y) {
    element->values->SetValue(kOffsetX, KZUIVALUE::Float(x));
    element->values->SetValue(kOffsetY, KZUIVALUE::Float(y));
}

}  // namespace

KZUIELEMENT* KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK::Adopt(KZUIELEMENT* clone, int32_t index) {
    clones[index] = clone;
    KZUIELEMENT* last = index == 0 ? row_template : clones[index - 1];
    clone->parent = last->parent;
    clone->previous = last;
    clone->next = last->next;
    if (last->next) last->next->previous = clone;
    last->next = clone;
    if (clone->values) {
        clone->values->SetValue(kIndex, KZUIVALUE::Int(index + 1));
        clone->values->SetValue(kSelected, KZUIVALUE::Int(0));
        clone->values->RemoveValue(KZUI_KEY_WIDGETTYPE);
        clone->values->SetValue(kIsWidgetClone, KZUIVALUE::Int(1));
    }
    // A clone is a row, never a second list.
    clone->flags &= static_cast<uint16_t>(~KZUIELEMENT_FLAG_WIDGET);
    return last;
}

void KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK::OnClone(KZUIELEMENT* clone, int32_t index) {
    KZUIELEMENT* last = Adopt(clone, index);
    if (!clone->values) return;
    if (items_per_line < 2) {
        SetOffset(clone, KeyOr(last, kOffsetX, 0.0f) + column_spacing, KeyOr(last, kOffsetY, 0.0f) - row_spacing);
        const char* const scales[3][2] = {{"Scale.x", "OriginalScale.x"}, {"Scale.y", "OriginalScale.y"},
                                          {"Scale.z", "OriginalScale.z"}};
        for (const auto& scale : scales)
            clone->values->SetValue(KZString_CrcNarrow(scale[1], KZSTRING_WHOLE_TEXT),
                                    KZUIVALUE::Float(KeyOr(row_template, KZString_CrcNarrow(scale[0], KZSTRING_WHOLE_TEXT), 1.0f)));
        return;
    }
    const int32_t n = index + 1;
    SetOffset(clone, static_cast<float>(n % items_per_line) * column_spacing + KeyOr(row_template, kOffsetX, 0.0f),
              KeyOr(row_template, kOffsetY, 0.0f) - static_cast<float>(n / items_per_line) * row_spacing);
}

void KZUIWIDGET_FILLCOLUMN_GRID_CLONE_CREATE_CALLBACK::OnClone(KZUIELEMENT* clone, int32_t index) {
    Adopt(clone, index);
    if (!clone->values) return;
    const int32_t n = index + 1;
    SetOffset(clone, static_cast<float>(n / 10) * column_spacing + KeyOr(row_template, kOffsetX, 0.0f),
              KeyOr(row_template, kOffsetY, 0.0f) - static_cast<float>(n % 10) * row_spacing);
}

KZUIWIDGET_LIST::KZUIWIDGET_LIST(KIND list_kind, bool centred_list) : kind(list_kind) {
    centred = circular = centred_list ? 1 : 0;
}

KZUIWIDGET_LIST::~KZUIWIDGET_LIST() { delete scroller; }

KZUIELEMENT* KZUIWIDGET_LIST::RowAt(KZUIELEMENT* element, int32_t i) const {
    const int32_t offset = i - first_row_index;
    if (offset < 0 || offset >= row_count) return nullptr;
    return offset == 0 ? element : rows[offset - 1];
}

KZUIELEMENT* KZUIWIDGET_LIST::RowShowing(KZUIELEMENT* element, int32_t item) {
    for (int32_t i = first_row_index; i < first_row_index + row_count; ++i) {
        KZUIELEMENT* row = RowAt(element, i);
        if (row && KZUIElement_GetInt(row, kIndex, -1) == Wrapped(item, item_count)) return row;
    }
    return nullptr;
}

void KZUIWIDGET_LIST::Attach(KZUI* ui, KZUIELEMENT* element) {
    if (!element->parent || !element->values || KZUIElement_GetInt(element, kIsWidgetClone, 0) == 1) return;
    KZUIDATABASE* db = element->values;
    item_height = Float(element, kItemHeight);
    item_width = Float(element, kItemWidth);
    visible_height = Float(element, kVisibleHeight);
    visible_width = Float(element, kVisibleWidth);
    KZUIVALUE stored;
    if (db->GetValue(kCircular, &stored)) circular = stored.GetInt(db);
    wrap = KZUIElement_GetInt(element, kListWrap, 0);
    items_per_line = 1;
    if (kind == VERTICAL_GRID && item_height > 0.0f && item_width > 0.0f) {
        items_per_line = static_cast<int32_t>(std::ceil(visible_width / item_width));
        row_count = items_per_line * Lines(visible_height, item_height);
    } else if (kind == HORIZONTAL_GRID && item_height > 0.0f && item_width > 0.0f) {
        items_per_line = static_cast<int32_t>(std::ceil(visible_height / item_height));
        row_count = items_per_line * Lines(visible_width, item_width);
    } else if (item_height > 0.0f) {
        kind = VERTICAL;
        row_count = static_cast<int32_t>(std::ceil(visible_height / item_height)) + 1;
    } else if (item_width > 0.0f) {
        kind = HORIZONTAL;
        row_count = static_cast<int32_t>(std::ceil(visible_width / item_width)) + 1;
    } else {
        row_count = 0;
        return;
    }
    first_row_index = 0;
    if (centred) {
        const int32_t half = row_count / 2;
        ++row_count;
        const int32_t c = KZUIElement_GetInt(element, kCenteredOffset, 0);
        first_row_index = -half - (std::abs(c) < half ? c : 0);
        // The template row moves up and left by half the rows: the middle one sits where it was.
        SetOffset(element, KeyOr(element, kOffsetX, 0.0f) - static_cast<float>(half) * item_width,
                  static_cast<float>(half) * item_height + KeyOr(element, kOffsetY, 0.0f));
    }
    db->SetValue(kIndex, KZUIVALUE::Int(first_row_index));
    rows = new KZUIELEMENT*[row_count > 1 ? row_count - 1 : 1]();
    if (kind == HORIZONTAL_GRID && KZUIElement_GetInt(element, kFillColumnsFirst, 0)) {
        KZUIWIDGET_FILLCOLUMN_GRID_CLONE_CREATE_CALLBACK placer(rows, element, item_height, item_width, items_per_line);
        KZUIELEMENT_CloneElement(element, row_count - 1, &placer, rows);
    } else {
        KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK placer(rows, element, item_height, item_width, items_per_line);
        KZUIELEMENT_CloneElement(element, row_count - 1, &placer, rows);
    }
    element->SetFlags(KZUIELEMENT_CALLBACK_UPDATE, 1);
    item_count = KZUIElement_GetInt(element, kItemCount, row_count * 2);
    scroller = circular ? new SMOOTH_SCROLLER_CIRCULAR : new SMOOTH_SCROLLER;
    const bool vertical = kind == VERTICAL || kind == VERTICAL_GRID;
    const float item = vertical ? item_height : item_width;
    const float view = centred ? item : vertical ? visible_height : visible_width;
    const int32_t positions = items_per_line > 1 ? (item_count - 1) / items_per_line + 1 : item_count;
    if (item_count > 0) scroller->Setup(view, item, positions > 0 ? positions : 1);
    float speed = 0.0f;
    if (db->GetFloat(kScrollSpeed, &speed)) scroller->SetStiffness(speed);
    selected = 0;
    RefreshRows(ui, element);
    for (int32_t i = first_row_index; i < first_row_index + row_count; ++i)
        if (KZUIELEMENT* row = RowAt(element, i)) row->values->SetValue(kSelected, KZUIVALUE::Int(0));
    int32_t first_item = 0;
    while (first_item < item_count && FindHeaderIndex(element, first_item) >= 0) ++first_item;
    Select(ui, element, first_item);
}

void KZUIWIDGET_LIST::Release(KZUIELEMENT* element) {
    if (rows) KZUIELEMENT_DestroyClones(rows, row_count - 1, nullptr);
    delete[] rows;
    rows = nullptr;
    delete scroller;
    scroller = nullptr;
    element->SetFlags(KZUIELEMENT_CALLBACK_UPDATE, 0);
}

void KZUIWIDGET_LIST::Detach(KZUI* ui, KZUIELEMENT* element) {
    Release(element);
    if (element->values) element->values->SetValue(kSelected, KZUIVALUE::Int(0));
    ui->SendEvent(element, kReset);
}

void KZUIWIDGET_LIST::RefreshRows(KZUI*, KZUIELEMENT* element) {
    const int32_t first = scroller ? scroller->GetFirstVisibleIndex() * items_per_line : 0;
    for (int32_t i = first_row_index; i < first_row_index + row_count; ++i) {
        KZUIELEMENT* row = RowAt(element, i);
        if (!row || !row->values) continue;
        const int32_t item = first + i;
        const bool visible = circular ? item_count > 0 : (item >= 0 && item < item_count);
        row->values->SetValue(kIndex, KZUIVALUE::Int(Wrapped(item, item_count)));
        row->values->SetValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(visible ? 1 : 0));
    }
}

void KZUIWIDGET_LIST::Select(KZUI* ui, KZUIELEMENT* element, int32_t index) {
    if (KZUIELEMENT* old = RowShowing(element, selected); old && KZUIElement_GetInt(old, kSelected, 0)) {
        old->values->SetValue(kSelected, KZUIVALUE::Int(0));
        ui->SendEvent(old, kDeselect);
    }
    selected = index;
    if (scroller) scroller->SetSelected(items_per_line > 1 ? Wrapped(index, item_count) / items_per_line : index);
    RefreshRows(ui, element);
    if (KZUIELEMENT* row = RowShowing(element, index)) {
        row->values->SetValue(kSelected, KZUIVALUE::Int(1));
        ui->SendEvent(row, kSelect);
    }
}

int KZUIWIDGET_LIST::Move(KZUI* ui, KZUIELEMENT* element, int32_t step, string_crc announced) {
    if (KZUIElement_GetInt(element, kListHighlight, 0)) {
        ui->SendEvent(element, announced);
        for (KZUIELEMENT* sibling = element->next; sibling; sibling = sibling->next)
            if (sibling->base_name == element->base_name) ui->SendEvent(sibling, announced);
    }
    if (item_count <= 0 || (circular && item_count == 1)) return 1;
    const int32_t old = selected;
    int32_t target = old + step;
    if (!circular) {
        if (wrap && step > 0 && old >= item_count - 1)
            target = 0;
        else if (wrap && step < 0 && old <= 0)
            target = item_count - 1;
        else if (target < 0 || target >= item_count) {
            // At the end without wrapping the selection stays; an element
            // named beyond that end takes the focus.
            if (KZUIELEMENT* beyond = FindRelative(element, target < 0 ? kBeforeFirst : kAfterLast))
                KZUI_PassFocus(ui, element, beyond);
            return 1;
        }
    }
    // Headers are passed over; leaving a header steps once more.
    const bool from_header = FindHeaderIndex(element, Wrapped(old, item_count)) >= 0;
    while (target >= 0 && target < item_count && FindHeaderIndex(element, target) >= 0) target += step;
    if (from_header) target += step;
    if (!circular && (target < 0 || target >= item_count)) return 1;
    const int32_t minimum = KZUIElement_GetInt(element, kMinSelectable, -1), maximum = KZUIElement_GetInt(element, kMaxSelectable, -1);
    if ((maximum != -1 && target > maximum) || (minimum != -1 && target < minimum)) return 1;
    Select(ui, element, target);
    SendMoveNotices(ui, element, target);
    return 1;
}

int KZUIWIDGET_LIST::HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) {
    if (!element->values || KZUIElement_GetInt(element, kIsWidgetClone, 0) == 1) return 0;
    KeepSelectedOnTop(element, event);
    KZUIDATABASE* db = element->values;
    const int32_t in_focus = KZUIElement_GetInt(element, kListInFocus, 1);
    if (in_focus) {
        for (const FORWARD& forward : kForwarded) {
            if (forward.incoming != event) continue;
            KZUIELEMENT* row = RowShowing(element, selected);
            if (row && row->HasEventHandler(forward.row_event)) {
                ui->SendEvent(row, forward.row_event);
                return 1;
            }
        }
    }
    if (in_focus && event == kPointerPress && PressUnderPointer(ui, element)) return 1;
    if (event == kRefreshKeepingSelection) {
        const int32_t old = selected;
        ui->SendEvent(element, kListRefresh);
        const int32_t count = KZUIElement_GetInt(element, kItemCount, 0);
        if (count >= 1) db->SetValue(kSelectionRequest, KZUIVALUE::Int(std::min(old, count - 1)));
        return 1;
    }
    if (event == kFocusQuietOff || event == kFocusQuietOn) {
        const int32_t on = event == kFocusQuietOn ? 1 : 0;
        if (in_focus != on) db->SetValue(kListInFocus, KZUIVALUE::Int(on));
        return 1;
    }
    for (const auto& [on, off, key] : {std::tuple{kNavigationOn, kNavigationOff, kListNavigation},
                                       std::tuple{kHighlightOn, kHighlightOff, kListHighlight}}) {
        if (event != on && event != off) continue;
        if (in_focus) db->SetValue(key, KZUIVALUE::Int(event == on ? 1 : 0));
        return 1;
    }
    if (event == kListFocus || event == kListBlur) {
        const int32_t on = event == kListFocus ? 1 : 0;
        if (in_focus != on) {
            db->SetValue(kListInFocus, KZUIVALUE::Int(on));
            if (KZUIELEMENT* row = RowShowing(element, selected); row && KZUIElement_GetInt(row, kSelected, 0))
                ui->SendEvent(row, on ? kSelect : kDeselect);
        }
        return 1;
    }
    if (event == kListRefresh) {
        KZUIVALUE count;
        const bool kept = db->GetValue(kItemCount, &count) && count.GetInt() != -1;
        Release(element);
        db->SetValue(KZUI_KEY_STATE, KZUIVALUE::StringCrc(KZUI_STATE_START));
        ui->SendEvent(element, KZUI_EVENT_INIT);
        if (kept) db->SetValue(kItemCount, count);
        Attach(ui, element);
        return 1;
    }
    if (event == KZUI_CALLBACK_UPDATE) {
        for (string_crc request : {kSelectionRequest, kPointerRequest}) {
            KZUIVALUE wanted;
            if (!db->GetValue(request, &wanted)) continue;
            db->RemoveValue(request);
            Select(ui, element, wanted.GetInt(db));
        }
        if (scroller) {
            const int32_t first = scroller->GetFirstVisibleIndex() * items_per_line;
            const bool selection_in_rows = RowShowing(element, selected) != nullptr;
            scroller->Update(ui->last_frame_time);
            const int32_t new_first = scroller->GetFirstVisibleIndex() * items_per_line;
            if (selection_in_rows) FollowScroll(ui, element, first, new_first);
            RefreshRows(ui, element);
        }
        ZoomCentredRows(element);
        PlaceScrollBar(element);
        return 1;
    }
    if (!in_focus || !KZUIElement_GetInt(element, kListNavigation, 1)) return 0;
    if (event == kUp && kind != HORIZONTAL)
        return Move(ui, element, kind == VERTICAL_GRID ? -items_per_line : -1, kHighlightUp);
    if (event == kDown && kind != HORIZONTAL)
        return Move(ui, element, kind == VERTICAL_GRID ? items_per_line : 1, kHighlightDown);
    if (event == kLeft && !(kind == VERTICAL))
        return Move(ui, element, kind == HORIZONTAL_GRID ? -items_per_line : -1, kHighlightLeft);
    if (event == kRight && !(kind == VERTICAL))
        return Move(ui, element, kind == HORIZONTAL_GRID ? items_per_line : 1, kHighlightRight);
    return 0;
}

bool KZUIWIDGET_LIST::PressUnderPointer(KZUI* ui, KZUIELEMENT* element) {
    KZUIELEMENT* row = RowShowing(element, selected);
    KZUIELEMENT* under = ui->pointer.valid ? ui->pointer.element : nullptr;
    if (!row || !under || !(under == row || under->IsInside(row))) return false;
    // An element that says what a click does keeps the press to itself.
    if (under->values && under->values->GetIntOr(kMouseClickEvent, 0) != 0) return false;
    string_crc row_event = kRowPressed;
    KZUIVALUE named;
    if (under->values && under->values->GetValue(kPressEventKey, &named)) {
        KZUIVALUE resolved;
        if (!KZUIVALUE::Resolve(named, &resolved, under->values)) return false;
        row_event = resolved.type == KZUIVALUE_INT ? static_cast<string_crc>(resolved.payload.i)
                                                   : resolved.GetStringCrc(under->values);
    }
    if (!row->HasEventHandler(row_event)) return false;
    ui->SendEvent(row, row_event);
    return true;
}

void KZUIWIDGET_LIST::PointerOver(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* row, KZUIELEMENT*) {
    if (!element || !row || !KZUIElement_GetInt(element, kListInFocus, 1) ||
        !KZUIElement_GetInt(element, kListNavigation, 1))
        return;
    const int32_t index = KZUIElement_GetInt(row, kIndex, -1);
    if (index < 0 || KZUIElement_GetInt(row, kSelected, 0) || centred || !scroller) return;
    const int32_t line = items_per_line > 1 ? index / items_per_line : index;
    // Only a line wholly in view is taken: the pointer never scrolls the list.
    const float start = line * scroller->item_size, end = start + scroller->item_size;
    if (start < scroller->position || end > scroller->position + scroller->view_size) return;
    element->values->SetValue(kPointerRequest, KZUIVALUE::Int(index));
    HandleEvent(ui, element, KZUI_CALLBACK_UPDATE);
    pointer_selections += 1;
}

void KZUIWIDGET_LIST::PointerSelect(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* row, KZUIELEMENT* under) {
    if (!element || !row || !KZUIElement_GetInt(element, kListInFocus, 1)) return;
    PointerOver(ui, element, row, under);
    if (KZUIElement_GetInt(row, kSelected, 0) || KZUIElement_GetInt(row, kScrollCentered, 0) != 1) return;
    element->values->SetValue(kPointerRequest, KZUIVALUE::Int(KZUIElement_GetInt(row, kIndex, -1)));
    HandleEvent(ui, element, KZUI_CALLBACK_UPDATE);
}

void KZUIWIDGET_LIST::ZoomCentredRows(KZUIELEMENT* element) {
    const float zoom = element->values->GetFloatOr(kCentredZoom, 0.0f);
    if (!centred || zoom <= 0.0f || !scroller || scroller->item_size == 0.0f) return;
    const float item = kind == HORIZONTAL ? item_width : item_height;
    // A centred list's window is one item wide: its position names the item
    // at the centre, fractionally while it scrolls.
    const float centre = scroller->position / scroller->item_size;
    const int32_t first = scroller->GetFirstVisibleIndex() * items_per_line;
    auto nearness = [centre](float item_index) { return std::max(0.0f, 1.0f - std::fabs(item_index - centre)); };
    const float centre_nearness = std::max(nearness(std::floor(centre)), nearness(std::floor(centre) + 1.0f));
    // The zoomed row grows by this much on each side; the others make room.
    const float half_extra = (item * (1.0f + (zoom - 1.0f) * centre_nearness) - item) / 2;
    for (int32_t i = first_row_index; i < first_row_index + row_count; ++i) {
        KZUIELEMENT* row = RowAt(element, i);
        if (!row || !row->values) continue;
        row->values->RemoveValue(kItemShift);
        const float distance = static_cast<float>(first + i) - centre;
        const float near = nearness(static_cast<float>(first + i));
        for (int axis = 0; axis < 3; ++axis) {
            const float base = row->values->GetFloatOr(kListOriginalScale[axis], 1.0f);
            row->values->SetValue(kListScale[axis], KZUIVALUE::Float(base + (zoom * base - base) * near));
        }
        if (std::fabs(distance) >= 0.5f)
            row->values->SetValue(kItemShift, KZUIVALUE::Float(distance < 0 ? -half_extra : half_extra));
    }
}

void KZUIWIDGET_LIST::PlaceScrollBar(KZUIELEMENT* element) {
    if (!scroller) return;
    const bool vertical = kind == VERTICAL || kind == VERTICAL_GRID;
    string_crc bar = vertical ? kVerticalScrollBar : kHorizontalScrollBar;
    element->values->GetStringCrc(kListScrollBar, &bar);
    KZUIELEMENT* container = element->parent;
    if (!KZUIElement_GetInt(element, kListScrollBarBeside, 0))
        while (container && container->parent) container = container->parent;
    if (container)
        scroller->UpdateScrollBar(container, bar, vertical, KZUIElement_GetInt(element, kListScrollBarByIndex, 0) != 0);
}

bool KZUI_PassFocus(KZUI* ui, KZUIELEMENT* list_element, KZUIELEMENT* neighbour) {
    if (!ui || !list_element || !neighbour) return false;
    const string_crc type = neighbour->GetWidgetType();
    if (type == kButtonWidget) {
        ui->PostEvent(neighbour->name, kListFocus);
        ui->PostEvent(neighbour->name, kButtonHighlight);
    } else if (type == kListWidget && KZUIElement_GetInt(neighbour, kItemCount, 0) > 0) {
        ui->PostEvent(neighbour->name, kListFocus);
    } else {
        return false;
    }
    ui->SendEventToElement(list_element->name, kListBlur);
    return true;
}

int32_t UIElement_GetListSelectedIndex(KZUIELEMENT* element) { return UIList_GetSelectedIndex(UIElement_GetList(element)); }

namespace {
// The element of that name under the current root: one of its children, or
// the first match below a child.
KZUIELEMENT* ListUnderCurrentRoot(string_crc name) {
    KZUIELEMENT* root = KZUI_Get()->current_root;
    if (!root) return nullptr;
    if (KZUIELEMENT* child = root->FindChild(name)) return child;
    for (KZUIELEMENT* child = root->first_child; child; child = child->next)
        if (KZUIELEMENT* found = KZUI_FindDescendantPiece(child, name)) return found;
    return nullptr;
}
}  // namespace

int32_t KZUI_GetListSelectedIndexByName(string_crc name) {
    return UIElement_GetListSelectedIndex(ListUnderCurrentRoot(name));
}

void KZUI_SetListCountByName(string_crc name, int32_t count) {
    KZUIELEMENT* root = KZUI_Get()->current_root;
    KZUIELEMENT* element = root && root->name == name ? root : ListUnderCurrentRoot(name);
    KZUI_SetListCount(element, count);
}

void KZUI_SetListCountAndSelection(KZUIELEMENT* element, int32_t count, int32_t selection) {
    KZUI_SetListCount(element, count);
    if (!element || !element->values || selection <= 0 || selection >= count) return;
    element->values->SetValue(kSelectionRequest, KZUIVALUE::Int(selection));
    KZUI_Get()->SendEventToElement(element->name, kListUpdate);
}

int32_t UIList_GetSelectedIndex(const KZUIWIDGET_LIST* list) {
    return list && list->item_count > 0 ? Wrapped(list->selected, list->item_count) : 0;
}

KZUIWIDGET_LIST* UIElement_GetList(KZUIELEMENT* element) {
    if (!element || !element->HasWidget()) return nullptr;
    return KZ_Cast<KZUIWIDGET_LIST>(static_cast<KZUIWIDGET*>(element->extension));
}

void KZUI_SetListCount(KZUIELEMENT* element, int32_t count) {
    if (!element || !element->values) return;
    element->values->SetValue(kItemCount, KZUIVALUE::Int(count));
    KZUI_Get()->SendEventToElement(element->name, kListRefresh);
}

namespace {

constexpr string_crc kListTypes[4] = {KZStringCrcConst("List"), KZStringCrcConst("CenteredList"),
                                      KZStringCrcConst("VerticalGrid"), KZStringCrcConst("HorizontalGrid")};

bool IsListElement(KZUIELEMENT* element) {
    const string_crc type = element->GetWidgetType();
    for (string_crc list : kListTypes)
        if (type == list) return true;
    return false;
}

float FloatKey(KZUIELEMENT* element, string_crc key, float fallback) {
    return element->values ? element->values->GetFloatOr(key, fallback) : fallback;
}

}  // namespace

int32_t KZUI_GetRowIndex(KZUIELEMENT* element) {
    for (KZUIELEMENT* at = element; at; at = at->parent)
        if (IsListElement(at) || KZUIElement_GetInt(at, kIsWidgetClone, 0) == 1) return KZUIElement_GetInt(at, kIndex, -1);
    return -1;
}

int32_t KZUIWIDGET_LIST::FindHeaderIndex(KZUIELEMENT* element, int32_t value) {
    if (!element || !element->values) return -1;
    for (int32_t k = 0;; ++k) {
        char key[24];
        std::snprintf(key, sizeof key, "Header%d", k + 1);
        int32_t header = 0;
        if (!element->values->GetInt(KZString_CrcNarrow(key, KZSTRING_WHOLE_TEXT), &header)) return -1;
        if (header == value) return k;
    }
}

void KZUIWIDGET_LIST::CopyAnimationTree(KZUIELEMENT* source, KZUIELEMENT* destination) {
    static const string_crc kKeys[] = {KZStringCrcConst("SceneTime"), KZStringCrcConst("SceneStart"),
                                       KZStringCrcConst("SceneEnd"),  KZStringCrcConst("SceneLooped"),
                                       KZStringCrcConst("SceneRate"), KZStringCrcConst("State"),
                                       KZStringCrcConst("Selected"),  KZStringCrcConst("Visible")};
    for (; source && destination; source = source->next, destination = destination->next) {
        if (source->values && destination->values)
            for (string_crc key : kKeys) {
                KZUIVALUE value;
                if (source->values->GetValue(key, &value)) destination->values->SetValue(key, value);
            }
        CopyAnimationTree(source->first_child, destination->first_child);
    }
}

void KZUIWIDGET_LIST::CopyAnimationState(KZUIELEMENT* element, int32_t last, int32_t first) {
    const int32_t step = last > first ? 1 : -1;
    const int32_t distance = items_per_line > 1 ? step * items_per_line : step;
    for (int32_t i = first; i != last; i += step) {
        KZUIELEMENT* receiving = RowAt(element, i);
        KZUIELEMENT* giving = RowAt(element, i + distance);
        if (!receiving || !giving) continue;
        // The row alone, then its subtree: its later siblings are other rows.
        KZUIELEMENT* giving_next = giving->next;
        KZUIELEMENT* receiving_next = receiving->next;
        giving->next = receiving->next = nullptr;
        CopyAnimationTree(giving, receiving);
        giving->next = giving_next;
        receiving->next = receiving_next;
    }
}

void KZUIWIDGET_LIST::ResetLine(KZUI* ui, KZUIELEMENT* element, int32_t line) {
    for (int32_t k = 0; k < items_per_line; ++k) {
        KZUIELEMENT* row = RowShowing(element, line * items_per_line + k);
        if (!row || !row->values) continue;
        ui->ClearPointerHit();
        ui->SendEvent(row, kReset);
        row->values->SetValue(kSelected, KZUIVALUE::Int(0));
    }
}

KZUIELEMENT* KZUIWIDGET_LIST::FindRelative(KZUIELEMENT* element, string_crc key) {
    string_crc name = 0;
    if (!element->values || !element->values->GetStringCrc(key, &name) || !name) return nullptr;
    KZUIELEMENT* top = element;
    while (top->parent) top = top->parent;
    return top->name == name ? top : KZUI_FindDescendantPiece(top, name);
}

void KZUIWIDGET_LIST::SendMoveNotices(KZUI* ui, KZUIELEMENT* element, int32_t index) {
    if (!scroller || (kind != VERTICAL && kind != HORIZONTAL)) return;
    const bool vertical = kind == VERTICAL;
    const float t = static_cast<float>(index) * (vertical ? item_height : item_width) - scroller->position;
    const float view = vertical ? visible_height : visible_width;
    if (t >= 0.0f && t <= view) return;
    ui->SendEventToElement(element->name, kScrolled);
    if (t < 0.0f)
        ui->SendEventToElement(element->name, vertical ? kScrolledDown : kScrolledLeft);
    else
        ui->SendEventToElement(element->name, vertical ? kScrolledUp : kScrolledRight);
}

void KZUIWIDGET_LIST::FollowScroll(KZUI* ui, KZUIELEMENT* element, int32_t first, int32_t new_first) {
    if (new_first == first) return;
    const bool forward = new_first > first;
    const bool vertical = kind == VERTICAL || kind == VERTICAL_GRID;
    const int32_t last_row = first_row_index + row_count - 1;
    // Each row's state moves with the item it showed.
    if (forward) {
        CopyAnimationState(element, last_row, first_row_index);
        ResetLine(ui, element, (new_first + last_row) / items_per_line);
    } else {
        CopyAnimationState(element, first_row_index, last_row);
        ResetLine(ui, element, (new_first + first_row_index) / items_per_line);
    }
    ui->PostEvent(element->name, kScrolled);
    ui->PostEvent(element->name, forward ? (vertical ? kScrolledDown : kScrolledRight)
                                         : (vertical ? kScrolledUp : kScrolledLeft));
    if (forward) KeepSelectedOnTop(element, kListSelected);
}

KZUIELEMENT* KZUI_FindDescendantPiece(KZUIELEMENT* element, string_crc name) {
    if (!element) return nullptr;
    if (KZUIELEMENT* child = element->FindChildByAnyName(name)) return child;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next)
        if (KZUIELEMENT* found = KZUI_FindDescendantPiece(child, name)) return found;
    return nullptr;
}

float KZUI_GetChildAxisPosition(KZUIELEMENT* element, string_crc name, bool vertical) {
    KZUIELEMENT* piece = KZUI_FindDescendantPiece(element, name);
    if (!piece) return 0.0f;
    return vertical ? FloatKey(piece, KZStringCrcConst("MatrixY"), 0.0f) + FloatKey(piece, KZStringCrcConst("Position.y"), 0.0f)
                    : FloatKey(piece, KZStringCrcConst("MatrixX"), 0.0f) + FloatKey(piece, KZStringCrcConst("Position.x"), 0.0f);
}

void SMOOTH_SCROLLER::UpdateScrollBar(KZUIELEMENT* container, uint32_t bar_name, bool vertical, bool by_index) {
    // Track and thumb pieces of horizontal and vertical bars.
    constexpr string_crc kTrackEnd[2] = {0x7466158Du, 0xC5C6D685u};
    constexpr string_crc kTrackStart[2] = {0x35A12203u, 0x65A9D970u};
    constexpr string_crc kThumbStart[2] = {0x0A99AE62u, 0xF7C6E697u};
    constexpr string_crc kThumbEnd[2] = {0x4EEC7CCFu, 0xA54D98AFu};
    constexpr string_crc kVisible = KZStringCrcConst("Visible");
    KZUIELEMENT* bar = KZUI_FindDescendantPiece(container, bar_name);
    if (!bar || !bar->values) return;
    const int32_t shown = item_size != 0.0f ? static_cast<int32_t>(view_size / item_size) : 0;
    if (item_count <= 0 || shown >= item_count) {
        bar->values->SetValue(kVisible, KZUIVALUE::Int(0));
        return;
    }
    bar->values->SetValue(kVisible, KZUIVALUE::Int(1));
    const int axis = vertical ? 1 : 0;
    const float track = KZUI_GetChildAxisPosition(bar, kTrackEnd[axis], vertical) -
                        KZUI_GetChildAxisPosition(bar, kTrackStart[axis], vertical);
    float p = 0.0f, size = 0.0f;
    GetScrollBar(track, &p, &size, by_index);
    KZUIELEMENT* start = KZUI_FindDescendantPiece(bar, kThumbStart[axis]);
    KZUIELEMENT* end = KZUI_FindDescendantPiece(bar, kThumbEnd[axis]);
    if (!start || !end || !start->values || !end->values) return;
    const float u = vertical ? -1.0f : 1.0f;
    const string_crc matrix = vertical ? KZStringCrcConst("MatrixY") : KZStringCrcConst("MatrixX");
    const string_crc position = vertical ? KZStringCrcConst("Position.y") : KZStringCrcConst("Position.x");
    start->values->SetValue(position, KZUIVALUE::Float(u * p - FloatKey(start, matrix, p)));
    end->values->SetValue(position, KZUIVALUE::Float(u * (p + size) - FloatKey(end, matrix, p)));
}

namespace {

constexpr string_crc kSelectedOnTop = 0x6CA26ED4u;
constexpr string_crc kRowSwap = 0x8BED7E1Du;

// Puts the unlinked element right after anchor among anchor's siblings.
void InsertAfter(KZUIELEMENT* element, KZUIELEMENT* anchor) {
    if (anchor->next) {
        KZUIELEMENT::InsertBefore(element, anchor->next);
        return;
    }
    anchor->next = element;
    element->previous = anchor;
    element->next = nullptr;
    element->parent = anchor->parent;
}

void MoveAfter(KZUIELEMENT* element, KZUIELEMENT* anchor) {
    if (element == anchor) return;
    element->Detach();
    InsertAfter(element, anchor);
}

}  // namespace

void KZUIWIDGET_LIST::KeepSelectedOnTop(KZUIELEMENT* element, string_crc event) {
    if (event == KZStringCrcConst("INIT") || event == KZStringCrcConst("DEINIT"))
        top_selected = top_after = moved_last = nullptr;
    if (!centred || KZUIElement_GetInt(element, kSelectedOnTop, 0) == 0) return;
    if (event == KZStringCrcConst("INIT")) {
        KZUIELEMENT* last = RowAt(element, first_row_index + row_count - 1);
        KZUIELEMENT* chosen = nullptr;
        for (int32_t i = first_row_index; i < first_row_index + row_count && !chosen; ++i)
            if (KZUIELEMENT* row = RowAt(element, i); row && KZUIElement_GetInt(row, kSelected, 0)) chosen = row;
        if (!chosen || !last || chosen == last) return;
        top_selected = chosen;
        top_after = chosen->next;
        if (top_after) MoveAfter(top_after, last);
        MoveAfter(chosen, top_after ? top_after : last);
        moved_last = chosen;
    } else if (event == KZStringCrcConst("SELECTED")) {
        if (moved_last && top_selected && moved_last != top_selected) {
            MoveAfter(top_selected, moved_last);
            moved_last = top_selected;
        }
    } else if (event == kRowSwap) {
        if (top_after && moved_last && top_after != moved_last) {
            MoveAfter(top_after, moved_last);
            moved_last = top_after;
        }
    }
}
