// Lists and grids: one template element becomes a scrolling list of rows.
// The list element is the first row; the widget clones it for the other
// visible rows, keeps the selection, moves it on the menu directions,
// scrolls through a smooth scroller and recycles the rows as the window
// moves (each row shows the item of its "Index").
#pragma once

#include <cstdint>

#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuiwidget.h"

class SMOOTH_SCROLLER;

// Places each clone of a list's template as it is made: links it after the
// row before it, numbers it ("Index" = clone + 1) and offsets it one row
// spacing down and one column spacing right of that row (a single line), or
// into its line and column (a grid).
class KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK : public KZUIELEMENT_CLONE_CALLBACK {
    KZ_CLASS("KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK", KZUIELEMENT_CLONE_CALLBACK)
    KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK(KZUIELEMENT** clone_array, KZUIELEMENT* template_row, float row_step,
                                          float column_step, int32_t per_line)
        : clones(clone_array), row_template(template_row), row_spacing(row_step), column_spacing(column_step),
          items_per_line(per_line) {}
    void OnClone(KZUIELEMENT* clone, int32_t index) override;

    KZUIELEMENT** clones;
    KZUIELEMENT* row_template;
    float row_spacing;
    float column_spacing;
    int32_t items_per_line;

protected:
    // Links and marks the clone; answers the row before it.
    KZUIELEMENT* Adopt(KZUIELEMENT* clone, int32_t index);
};

// A grid filled column by column: columns of ten rows, top to bottom.
class KZUIWIDGET_FILLCOLUMN_GRID_CLONE_CREATE_CALLBACK final : public KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK {
    KZ_CLASS("KZUIWIDGET_FILLCOLUMN_GRID_CLONE_CREATE_CALLBACK", KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK)
    using KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK::KZUIWIDGET_LIST_CLONE_CREATE_CALLBACK;
    void OnClone(KZUIELEMENT* clone, int32_t index) override;
};

class KZUIWIDGET_LIST final : public KZUIWIDGET {
    KZ_CLASS("KZUIWIDGET_LIST", KZUIWIDGET)

    enum KIND { VERTICAL = 0, HORIZONTAL = 1, VERTICAL_GRID = 2, HORIZONTAL_GRID = 3 };

    explicit KZUIWIDGET_LIST(KIND kind, bool centred_list = false);
    ~KZUIWIDGET_LIST() override;

    void Attach(KZUI* ui, KZUIELEMENT* element) override;
    void Detach(KZUI* ui, KZUIELEMENT* element) override;
    int HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) override;
    // The pointer over a row selects it when the row's line lies wholly in
    // view (never in a centred list); a select also takes rows that ask to
    // be scrolled to the centre ("ScrollCentered").
    void PointerOver(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* row, KZUIELEMENT* under) override;
    void PointerSelect(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* row, KZUIELEMENT* under) override;

    // The row element showing row index i (null outside the rows).
    KZUIELEMENT* RowAt(KZUIELEMENT* element, int32_t i) const;
    KZUIELEMENT* ItemAt(KZUIELEMENT* element, int32_t index) const { return RowAt(element, index); }
    // The k of the first "Header<k+1>" equal to value; -1 when the headers
    // (counted from "Header1" until one is missing) hold none.
    static int32_t FindHeaderIndex(KZUIELEMENT* element, int32_t value);
    // Copies the animation keys over two parallel subtrees (and their
    // following siblings).
    static void CopyAnimationTree(KZUIELEMENT* source, KZUIELEMENT* destination);
    // A centred list with its selected-on-top key set keeps the selected row
    // drawn last: "INIT" moves it (and the row after it) behind the last
    // visible row, "SELECTED" and the row-swap event move one of the two
    // behind the other; "INIT" and "DEINIT" forget the rows first.
    void KeepSelectedOnTop(KZUIELEMENT* element, string_crc event);
    // Shifts the rows' animation state one row (one line in a grid) from
    // last toward first, so each state follows its item as the window moves.
    void CopyAnimationState(KZUIELEMENT* element, int32_t last, int32_t first);
    // Resets the rows showing the items of one line.
    void ResetLine(KZUI* ui, KZUIELEMENT* element, int32_t line);

    int32_t centred = 0;
    int32_t circular = 0;
    int32_t wrap = 0;
    int32_t kind = VERTICAL;
    float visible_height = 0.0f, visible_width = 0.0f;
    float item_height = 0.0f, item_width = 0.0f;
    KZUIELEMENT** rows = nullptr;  // row_count - 1 clones
    int32_t row_count = 0;
    int32_t item_count = 0;
    int32_t items_per_line = 1;
    int32_t first_row_index = 0;
    int32_t selected = 0;
    SMOOTH_SCROLLER* scroller = nullptr;
    KZUIELEMENT* top_selected = nullptr;
    KZUIELEMENT* top_after = nullptr;
    KZUIELEMENT* moved_last = nullptr;
    // Selections the pointer made (each would play the selection sound).
    int32_t pointer_selections = 0;

private:
    // announced: the event a highlighted list sends itself and its namesakes.
    int Move(KZUI* ui, KZUIELEMENT* element, int32_t step, string_crc announced);
    // A pointer press on the selected row (or inside it) becomes the row's
    // press event when the row handles it; false leaves the press alone.
    bool PressUnderPointer(KZUI* ui, KZUIELEMENT* element);
    // Centred lists with a zoom scale the row at the centre up and move the
    // others aside ("ItemShift").
    void ZoomCentredRows(KZUIELEMENT* element);
    // After the window scrolled from first to new_first (items): the rows'
    // states follow their items, the line that came into view starts reset,
    // and the list posts itself the scroll notices.
    void FollowScroll(KZUI* ui, KZUIELEMENT* element, int32_t first, int32_t new_first);
    // The element a list key names (before the first or after the last
    // item) among the list's relatives; null when none.
    static KZUIELEMENT* FindRelative(KZUIELEMENT* element, string_crc key);
    // A move to an item outside the view tells the list so at once (single
    // lines only; grids send nothing).
    void SendMoveNotices(KZUI* ui, KZUIELEMENT* element, int32_t index);
    // The scroller places the list's scroll bar (or hides it).
    void PlaceScrollBar(KZUIELEMENT* element);
    void RefreshRows(KZUI* ui, KZUIELEMENT* element);
    void Select(KZUI* ui, KZUIELEMENT* element, int32_t index);
    KZUIELEMENT* RowShowing(KZUIELEMENT* element, int32_t item);
    void Release(KZUIELEMENT* element);
};

// The selection wrapped into 0..count-1 (0 for an empty list).
int32_t UIList_GetSelectedIndex(const KZUIWIDGET_LIST* list);
// The element's list widget, or null.
KZUIWIDGET_LIST* UIElement_GetList(KZUIELEMENT* element);
// Stores the item count and rebuilds the list.
void KZUI_SetListCount(KZUIELEMENT* element, int32_t count);
// The same for the element of that name under the current root.
void KZUI_SetListCountByName(string_crc name, int32_t count);
// Also asks for the selection when 0 < selection < count.
void KZUI_SetListCountAndSelection(KZUIELEMENT* element, int32_t count, int32_t selection);
// The selection of the element's list (0 without one), or of the list of
// that name under the current root.
int32_t UIElement_GetListSelectedIndex(KZUIELEMENT* element);
int32_t KZUI_GetListSelectedIndexByName(string_crc name);
// Hands the focus from a list to its neighbour: a button is focused and
// highlighted, a list with items focused (both by posts); the list then
// blurs at once. false when the neighbour takes no focus.
bool KZUI_PassFocus(KZUI* ui, KZUIELEMENT* list_element, KZUIELEMENT* neighbour);

// The "Index" of the list row holding the element (the nearest list element
// or list clone above it); -1 outside every list.
int32_t KZUI_GetRowIndex(KZUIELEMENT* element);
// The child (or first descendant) of that name: its matrix plus position
// along the axis; 0 when there is none.
float KZUI_GetChildAxisPosition(KZUIELEMENT* element, string_crc name, bool vertical);
// That child or first descendant (primary or alias name), or null.
KZUIELEMENT* KZUI_FindDescendantPiece(KZUIELEMENT* element, string_crc name);
