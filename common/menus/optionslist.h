// The options list: the one scrolling list of option rows a screen shows at
// a time. A screen opens it with a row table and a placement, sends it the
// menu inputs and closes it when it leaves. Each visible row has a holder
// with a name cell and a value cell that draw the row from the list's
// template and take pointer input; the list moves the focus, scrolls, steps
// and accepts the focused row's item, plays the menu sounds and sends menu
// event 53 (option changed) after every change.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kztypes.h"

class KZTEXT;
struct MENU_LAYOUT;
struct MENU_OPTION_ROW;
struct MENU_OPTION_ROW_STATE;
struct MENUKIT_MENU;
struct MENUKIT_MENU_STACK;
struct OPTIONS_ROW_HOLDER;

constexpr int32_t MENU_EVENT_OPTION_CHANGED = 53;

enum OPTIONS_LIST_STYLE : int32_t {
    OPTIONS_LIST_CLOSED = -1,
    OPTIONS_LIST_HORIZONTAL = 0,
    OPTIONS_LIST_VERTICAL = 1,
    OPTIONS_LIST_TWO_COLUMNS = 2,
};

// Carried by a layout node of the options-list kind (its model word points
// at the record), or built by a screen.
struct OPTIONS_LIST_PLACEMENT {
    string_crc template_name = 0;  // 0: "options_cell"
    int32_t width = 0;
    int32_t height = 0;
    int32_t style = OPTIONS_LIST_HORIZONTAL;
    int32_t draw_in_3d_pass = 0;
    int32_t fade = 0;
};
constexpr string_crc OPTIONS_LIST_DEFAULT_TEMPLATE = 0xdf278fdcu;
// The template's row text box: a node of this name whose position holds
// left, top, right and bottom.
constexpr string_crc OPTIONS_LIST_TEXT_BOX = 0xfb222477u;

// A cell of a row (name or value); it owns no value and reads it from the
// row's item every frame.
class OPTIONS_CELL : public KZBASECLASS {
    KZ_CLASS("OPTIONS_CELL", KZBASECLASS)

    explicit OPTIONS_CELL(OPTIONS_ROW_HOLDER* owner) : holder(owner) {}
    virtual void Update(float dt);
    // position: the row's top-left corner in list space (x, y, 0, 1).
    virtual void Draw(const float position[4], int32_t focused);
    virtual void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus);
    virtual void PointerMove(MENUKIT_MENU_STACK* stack, float x, float y, int32_t focused);
    virtual void PointerHold(MENUKIT_MENU_STACK* stack, float x, float y, int32_t focused);
    virtual void ValueChanged(int32_t direction);
    virtual int32_t AcceptsSideInput();

    MENU_OPTION_ROW* Row() const;
    OPTIONS_ROW_HOLDER* holder;

protected:
    // The template box of a node (centre at its position, half size its
    // third word) moved to the row position; false when the template lacks it.
    bool GetNodeBox(string_crc node, const float position[4], float minimum[4], float maximum[4]) const;
    // The shared text takes the row's colour: dimmed when disabled, black
    // when highlighted, its own otherwise.
    KZTEXT* PrepareText(int32_t highlighted) const;
};

class OPTIONS_NAME_CELL : public OPTIONS_CELL {
    KZ_CLASS("OPTIONS_NAME_CELL", OPTIONS_CELL)
    using OPTIONS_CELL::OPTIONS_CELL;
    void Draw(const float position[4], int32_t focused) override;
    void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) override;
};

class OPTIONS_TOGGLE_CELL : public OPTIONS_CELL {
    KZ_CLASS("OPTIONS_TOGGLE_CELL", OPTIONS_CELL)
    OPTIONS_TOGGLE_CELL(OPTIONS_ROW_HOLDER* owner, int32_t can_step) : OPTIONS_CELL(owner), steppable(can_step) {}
    void Update(float dt) override;
    void Draw(const float position[4], int32_t focused) override;
    void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) override;
    void ValueChanged(int32_t direction) override;
    int32_t AcceptsSideInput() override { return steppable; }

    int32_t steppable = 0;
    int32_t animating = 0;
    int32_t direction = 0;  // 1 previous, 0 next
    float animation_time = 0.0f;
    float left_arrow[2][4] = {};
    float right_arrow[2][4] = {};
    int32_t arrows_shown = 0;
};

class OPTIONS_SLIDER_CELL : public OPTIONS_CELL {
    KZ_CLASS("OPTIONS_SLIDER_CELL", OPTIONS_CELL)
    using OPTIONS_CELL::OPTIONS_CELL;
    void Draw(const float position[4], int32_t focused) override;
    void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) override;
    void PointerMove(MENUKIT_MENU_STACK* stack, float x, float y, int32_t focused) override;
    void PointerHold(MENUKIT_MENU_STACK* stack, float x, float y, int32_t focused) override;
    int32_t AcceptsSideInput() override { return 1; }

    void SetTrack(float start_x, float end_x, float top_y, float bottom_y);
    // Steps the item towards the fraction of its range (clamped to 0..1):
    // it ends at the largest reachable value not beyond the fraction.
    void SetFromPointer(MENUKIT_MENU_STACK* stack, float fraction, int32_t play_sound);
    // The pointer's fraction along the track; false when it does not count
    // (off the row, or more than 3 % beyond an end).
    bool PointerFraction(float x, float y, float* fraction) const;

    float track_start[4] = {};
    float track_end[4] = {};
    int32_t armed = 0;
};

class OPTIONS_COLOR_CELL : public OPTIONS_CELL {
    KZ_CLASS("OPTIONS_COLOR_CELL", OPTIONS_CELL)
    using OPTIONS_CELL::OPTIONS_CELL;
    void Draw(const float position[4], int32_t focused) override;
    void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) override;
    uint32_t shown_colours[2] = {};
    int32_t shows_pair = 0;
};

constexpr int32_t OPTIONS_BREADCRUMBS_MAX = 14;
class OPTIONS_BREADCRUMBS_CELL : public OPTIONS_CELL {
    KZ_CLASS("OPTIONS_BREADCRUMBS_CELL", OPTIONS_CELL)
    using OPTIONS_CELL::OPTIONS_CELL;
    void Draw(const float position[4], int32_t focused) override;
    void Click(MENUKIT_MENU_STACK* stack, float x, float y, int32_t kept_focus) override;
    int32_t AcceptsSideInput() override { return 1; }
    float crumb_minimum[OPTIONS_BREADCRUMBS_MAX][4] = {};
    float crumb_maximum[OPTIONS_BREADCRUMBS_MAX][4] = {};
    int32_t crumbs_shown = 0;
};

// The two cells of a row kind (either may be null: kinds 6 and 7 have no
// value cell, kinds above 9 no cells at all).
OPTIONS_CELL* OptionsCell_CreateName(OPTIONS_ROW_HOLDER* holder, int32_t kind);
OPTIONS_CELL* OptionsCell_CreateValue(OPTIONS_ROW_HOLDER* holder, int32_t kind);
void OptionsCell_Delete(OPTIONS_CELL* cell);

struct OPTIONS_ROW_HOLDER {
    MENU_OPTION_ROW* row = nullptr;
    OPTIONS_CELL* name_cell = nullptr;
    OPTIONS_CELL* value_cell = nullptr;
    float rect_minimum[4] = {};
    float rect_maximum[4] = {};
    int32_t hover = 0;
    // Addresses of holder pointers of code working across calls that may
    // rebuild the list; nulled when the holder goes.
    OPTIONS_ROW_HOLDER** references[2] = {};
};

// Takes a reference on the holder: *slot = holder while a reference slot is
// free (null otherwise); release it with OptionsHolder_Release.
void OptionsHolder_Reference(OPTIONS_ROW_HOLDER* holder, OPTIONS_ROW_HOLDER** slot);
void OptionsHolder_Release(OPTIONS_ROW_HOLDER** slot);

using OPTIONS_FOCUS_CALLBACK = void (*)(MENUKIT_MENU_STACK* stack);

struct OPTIONS_LIST {
    MENU_OPTION_ROW* rows = nullptr;
    int32_t row_count = 0;
    OPTIONS_ROW_HOLDER** holders = nullptr;
    int32_t holder_count = 0;
    int32_t focus = 0;  // -1: none
    int32_t first_visible = 0;
    int32_t input_enabled = 0;
    int32_t input_blocked = 0;
    OPTIONS_FOCUS_CALLBACK focus_callback = nullptr;
    int32_t style = OPTIONS_LIST_CLOSED;
    int32_t visible_count = 0;
    float column_width = 0.0f;
    MENU_LAYOUT* template_layout = nullptr;
    int32_t fade = 0;
    float text_box[4] = {};  // left, top, right, bottom
    float scroll_x = 0.0f;
    float track_length = 0.0f;
    float page_up_area[2][4] = {};
    float page_down_area[2][4] = {};
    float intro_time = 0.0f;
    float highlight_time = 0.0f;
    MENUKIT_MENU_STACK* stack = nullptr;
};

OPTIONS_LIST* OptionsList_Get();
float OptionsList_TextHeight();
float OptionsList_RowHeight();
float OptionsList_Pitch();

// Lifecycle.
void OptionsList_Open(MENUKIT_MENU_STACK* stack, const OPTIONS_LIST_PLACEMENT* placement);
void OptionsList_SetRows(MENUKIT_MENU_STACK* stack, int32_t mode, MENU_OPTION_ROW* rows, int32_t count);
void OptionsList_Close();

// Focus and state.
void OptionsList_MoveFocus(MENUKIT_MENU_STACK* stack, int32_t step);
void OptionsList_SetFocus(int32_t index);
void OptionsList_RefreshFocus();
void OptionsList_SelectIndex(int32_t index);
int32_t OptionsList_GetFocusIndex();
MENU_OPTION_ROW_STATE* OptionsList_GetFocusedRowState();
void OptionsList_ResetInput();
void OptionsList_SetFocusCallback(OPTIONS_FOCUS_CALLBACK callback);
void OptionsList_SetInputEnabled(int32_t enabled);
int32_t OptionsList_IsInputEnabled();
void OptionsList_SetInputBlocked(int32_t blocked);
int32_t OptionsList_IsInputBlocked();

// Input.
void OptionsList_Left(MENUKIT_MENU_STACK* stack);
void OptionsList_Right(MENUKIT_MENU_STACK* stack);
int32_t OptionsList_Accept(MENUKIT_MENU_STACK* stack);
void OptionsList_AlternateStep(MENUKIT_MENU_STACK* stack);
int32_t OptionsList_StepPrevious(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, int32_t play_sound);
int32_t OptionsList_StepNext(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder, int32_t play_sound);
int32_t OptionsList_AcceptRow(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder);
int32_t OptionsList_AcceptRowTwoColumn(MENUKIT_MENU_STACK* stack, OPTIONS_ROW_HOLDER* holder);
void OptionsList_PointerPrimary(MENUKIT_MENU_STACK* stack);
void OptionsList_PointerMove(MENUKIT_MENU_STACK* stack);
void OptionsList_PointerHold(MENUKIT_MENU_STACK* stack);
void OptionsList_Wheel(MENUKIT_MENU_STACK* stack);
void OptionsList_PageByPointer(float x, float y);
// Where the stack's active pointer lies in list space; false without one.
bool OptionsList_GetPointer(MENUKIT_MENU_STACK* stack, float* x, float* y);
// The list's origin in the pointer's space (set by the screen's layout).
void OptionsList_SetOrigin(float x, float y);

void OptionsList_Update(MENUKIT_MENU_STACK* stack);
void OptionsList_Draw(int32_t highlight_focus);

// The menu callback of options menus described in code.
int OptionsMenu_HandleEvent(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu);

// The text cells print into (the global UI text unless set).
void OptionsList_SetTextObject(KZTEXT* text);
KZTEXT* OptionsList_GetTextObject();

// Sounds the list plays.
constexpr string_crc OPTIONS_MOVE_SOUND = 0xcb9f3ed4u;
constexpr string_crc OPTIONS_NEXT_SOUND = 0x140165d2u;
constexpr string_crc OPTIONS_PREVIOUS_SOUND = 0x8d0324f9u;
// The help format and the mask a password row shows.
constexpr uint32_t OPTIONS_HELP_TEXT = 0x5ae7f6b7u;
constexpr uint32_t OPTIONS_PASSWORD_MASK_TEXT = 0xc929c640u;
