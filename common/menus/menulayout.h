// Menu layouts: the bound, ready-to-draw form of a layout resource, a list
// of nodes (models with their texts, list placeholders, sub-layouts,
// callback points) drawn each frame. Binding resolves the nodes' names once;
// only a bound layout is drawn, and a "disabled" one not at all.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"

struct MENU_LAYOUT;

enum MENU_LAYOUT_NODE_KIND : int32_t {
    MENU_LAYOUT_NODE_MODEL = 0,
    MENU_LAYOUT_NODE_LIST = 1,
    MENU_LAYOUT_NODE_SUBLAYOUT = 2,
    MENU_LAYOUT_NODE_ANIMATION = 3,
    MENU_LAYOUT_NODE_EMBEDDED = 4,
    MENU_LAYOUT_NODE_CALLBACK = 5,
    MENU_LAYOUT_NODE_TEXTURE = 6,
    MENU_LAYOUT_NODE_OPTIONS = 7,
};

constexpr uint32_t MENU_LAYOUT_NODE_VISIBLE = 0x1;

// Layouts and nodes are also their stored form (common/menus/layoutresource.h):
// 56 and 40 bytes, the pointers stored as self-relative links.
struct MENU_LAYOUT_NODE {
    MENU_LAYOUT_NODE* next = nullptr;
    int32_t kind = MENU_LAYOUT_NODE_MODEL;
    string_crc id = 0;
    float position[4] = {};
    MENU_LAYOUT* sub_layout = nullptr;  // kind 2: found by id; kind 4: the embedded layout
    uint32_t flags = 0;
    uint32_t reserved = 0;
    const void* model = nullptr;  // kind 0: the resolved model
};

constexpr string_crc MENU_LAYOUT_INITIALIZED = KZStringCrcConst("initialized");
constexpr string_crc MENU_LAYOUT_DISABLED = KZStringCrcConst("disabled");

struct MENU_LAYOUT {
    string_crc state = 0;
    string_crc name = 0;
    int32_t camera_kind = 0;
    string_crc target_name = 0;  // 0: drawn into the current target
    MENU_LAYOUT_NODE* nodes = nullptr;
    // The next layout of the deferred-draw queue.
    MENU_LAYOUT* queued_next = nullptr;
    int32_t queued = 0;
    // The name of the package record the layout was loaded from (0: made in code).
    string_crc layout_id = 0;
};

// Where binding finds models and layouts by name (the model and layout
// resources of the packages); null answers when nothing is installed.
struct MENU_LAYOUT_RESOLVER {
    const void* (*find_model)(string_crc name) = nullptr;
    MENU_LAYOUT* (*find_layout)(string_crc name) = nullptr;
};
void Layout_SetResolver(const MENU_LAYOUT_RESOLVER& resolver);

// Binds a layout tree: model nodes find their models (hidden when missing),
// layouts by name are bound once, embedded layouts on every call. The first
// binding of the process adds the deferred drawing to the frame callbacks.
void Layout_Bind(MENU_LAYOUT* layout, bool rebind);
// The layout of that name from the installed resolver; null when none.
MENU_LAYOUT* Layout_Find(string_crc name);

struct MENUKIT_MENU_STACK;
// The top entry's layout: the one its menu names, found and bound (rebind
// set) and kept in the entry's state; none when the menu names no layout or
// it is not loaded.
void MenuEntry_BindLayout(MENUKIT_MENU_STACK* stack);
// The same, only when the menu names a layout ("null" names none) and the
// entry has none yet.
void MenuEntry_BindLayoutIfNeeded(MENUKIT_MENU_STACK* stack);

// Draws the top entry's layout (when it has one) as the menu's own drawing:
// pass 1 at the default offset into the layouts' draw sink.
void MenuEntry_DrawLayout(MENUKIT_MENU_STACK* stack);

// Receives what a layout draws.
class MENU_LAYOUT_SINK {
public:
    virtual ~MENU_LAYOUT_SINK() = default;
    virtual void DrawModel(const MENU_LAYOUT* layout, const MENU_LAYOUT_NODE* node, const float offset[4]) = 0;
};

// Draws the layout and its sub-layouts at the offset. Pass 0 draws only
// layouts with their own target, 1 only those without, 2 only those
// without whose camera is a scene's.
void MenuLayout_Draw(const MENU_LAYOUT* layout, MENU_LAYOUT_SINK* sink, const float offset[4], int32_t pass);

// Where the layouts the frame's end draws go (null: nowhere).
void Layout_SetDrawSink(MENU_LAYOUT_SINK* sink);
// Queues the layout for drawing at the end of the frame; a layout already
// queued stays where it is (the queue is linked through the layouts).
void Layout_QueueDraw(MENU_LAYOUT* layout);
int32_t Layout_GetQueuedCount();
// The frame's end: draws the queued layouts in queue order at the default
// offset with pass 0 and empties the queue.
void Layout_DrawQueued();

// Draws a bound layout as its own root: the pointer-target list starts
// empty, then the layout and its sub-layouts draw with pass 1 at the default
// offset. Overlays, loading screens and start-up painters draw this way.
void Layout_DrawRootDefault(MENU_LAYOUT* layout, MENUKIT_MENU_STACK* stack);
// The shared dialog backdrop layout, bound and drawn as a root; false when
// it is not loaded.
constexpr string_crc MENU_DIALOG_BACKDROP_LAYOUT = 0xe9644138u;
bool Dialog_DrawBackdrop(MENUKIT_MENU_STACK* stack);

// Clickable texts of the frame: screen quads (corners in 0..1 across the
// viewport) recorded while the list has room, and tested against the
// pointers whether recorded or not.
constexpr int32_t MENU_POINTER_TARGET_POINTS = 256;
void MenuLayout_ResetPointerTargets();
int32_t MenuLayout_GetPointerTargetCount();  // points recorded (four a text)
// Records one clickable text's quad and marks the active pointers inside it.
void MenuLayout_AddPointerTarget(MENUKIT_MENU_STACK* stack, const MENU_LAYOUT* layout, const MENU_LAYOUT_NODE* node,
                                 const void* text, const float corners[4][2]);

// The menu projection's viewport rectangle for a target of that size:
// left, right, top, bottom in menu units (480 high and as wide as the
// target's aspect asks; 640 x 480 for targets taller than wide).
void MenuView_ComputeMenuRectangle(float width, float height, float rectangle[4]);

// Menu scene views. A menu view's logical rectangle is the menu rectangle of
// its target's size with depths 0 to -1000; on the screen a perspective
// view's projection scale is also corrected from 16:9 to the rectangle's
// aspect.
struct KZSCENEVIEW;
void MenuView_SetMenuProjection(KZSCENEVIEW* view, float target_width, float target_height, bool screen);
// A 2-D menu view of a target of that size looking down -z from 600 units in
// front of the origin, moved by -offset.
void MenuView_SetMenuCameraAt(KZSCENEVIEW* view, float target_width, float target_height, const float offset[4]);
// The 640 x 480 menu: rectangle -320..320 by 240..-240 on a 640 x 480 viewport.
void MenuView_Set640x480(KZSCENEVIEW* view);
