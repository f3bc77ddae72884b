#include "common/menus/menulayout.h"

#include "common/kzui/kzuidraw.h"
#include "common/menus/menustack.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/scene/kzsceneview.h"

#include <algorithm>

namespace {

MENU_LAYOUT_RESOLVER g_resolver;
MENU_LAYOUT_SINK* g_draw_sink = nullptr;
MENU_LAYOUT* g_queue_head = nullptr;
MENU_LAYOUT* g_queue_tail = nullptr;
bool g_frame_callback_added = false;

constexpr string_crc kNullLayout = KZStringCrcConst("null");

bool DrawsOwnNodes(const MENU_LAYOUT* layout, int32_t pass) {
    switch (pass) {
        case 0: return layout->target_name != 0;
        case 1: return layout->target_name == 0;
        case 2: return layout->target_name == 0 && layout->camera_kind == 1;
        default: return false;
    }
}

}  // namespace

void Layout_SetResolver(const MENU_LAYOUT_RESOLVER& resolver) { g_resolver = resolver; }

MENU_LAYOUT* Layout_Find(string_crc name) { return g_resolver.find_layout ? g_resolver.find_layout(name) : nullptr; }

void Layout_Bind(MENU_LAYOUT* layout, bool rebind) {
    if (!g_frame_callback_added) g_frame_callback_added = KZScreen_AddFrameCallback(Layout_DrawQueued, 1) != 0;
    if (!layout) return;
    for (MENU_LAYOUT_NODE* node = layout->nodes; node; node = node->next) {
        switch (node->kind) {
            case MENU_LAYOUT_NODE_MODEL:
                node->model = g_resolver.find_model ? g_resolver.find_model(node->id) : nullptr;
                if (node->model)
                    node->flags |= MENU_LAYOUT_NODE_VISIBLE;
                else
                    node->flags &= ~MENU_LAYOUT_NODE_VISIBLE;
                break;
            case MENU_LAYOUT_NODE_SUBLAYOUT: {
                MENU_LAYOUT* sub = Layout_Find(node->id);
                node->sub_layout = sub;
                if (!sub) break;
                if (!sub->name) sub->name = node->id;
                // A layout shared by several others is bound once.
                if (sub->state != MENU_LAYOUT_INITIALIZED && sub->state != 0x84fe6ee3u) {
                    sub->state = MENU_LAYOUT_INITIALIZED;
                    Layout_Bind(sub, rebind);
                }
                break;
            }
            case MENU_LAYOUT_NODE_EMBEDDED: Layout_Bind(node->sub_layout, rebind); break;
            default: break;
        }
    }
    layout->state = MENU_LAYOUT_INITIALIZED;
}

void MenuLayout_Draw(const MENU_LAYOUT* layout, MENU_LAYOUT_SINK* sink, const float offset[4], int32_t pass) {
    if (!layout || layout->state == MENU_LAYOUT_DISABLED) return;
    const bool own = DrawsOwnNodes(layout, pass);
    for (const MENU_LAYOUT_NODE* node = layout->nodes; node; node = node->next) {
        float at[4];
        for (int i = 0; i < 4; ++i) at[i] = offset[i] + node->position[i];
        if (node->kind == MENU_LAYOUT_NODE_MODEL) {
            if (own && (node->flags & MENU_LAYOUT_NODE_VISIBLE) && sink) sink->DrawModel(layout, node, at);
        } else if (node->kind == MENU_LAYOUT_NODE_SUBLAYOUT || node->kind == MENU_LAYOUT_NODE_EMBEDDED) {
            MenuLayout_Draw(node->sub_layout, sink, at, pass);
        }
    }
}

void MenuEntry_BindLayout(MENUKIT_MENU_STACK* stack) {
    MENUKIT_ENTRY_STATE* state = stack ? stack->GetEntryState(0) : nullptr;
    if (!state) return;
    state->layout_instance = nullptr;
    const MENUKIT_MENU* menu = stack->GetTopMenu();
    if (!menu || !menu->layout_name) return;
    MENU_LAYOUT* layout = Layout_Find(menu->layout_name);
    if (!layout) return;
    if (!layout->name) layout->name = menu->layout_name;
    Layout_Bind(layout, true);
    state->layout_instance = layout;
}

void MenuEntry_BindLayoutIfNeeded(MENUKIT_MENU_STACK* stack) {
    MENUKIT_ENTRY_STATE* state = stack ? stack->GetEntryState(0) : nullptr;
    const MENUKIT_MENU* menu = stack ? stack->GetTopMenu() : nullptr;
    if (!state || !menu || !menu->layout_name || menu->layout_name == kNullLayout || state->layout_instance) return;
    MenuEntry_BindLayout(stack);
}

void Layout_SetDrawSink(MENU_LAYOUT_SINK* sink) { g_draw_sink = sink; }

void MenuEntry_DrawLayout(MENUKIT_MENU_STACK* stack) {
    static const float kEntryOffset[4] = {};
    MENUKIT_ENTRY_STATE* state = stack ? stack->GetEntryState(0) : nullptr;
    if (state && state->layout_instance) MenuLayout_Draw(state->layout_instance, g_draw_sink, kEntryOffset, 1);
}

void Layout_QueueDraw(MENU_LAYOUT* layout) {
    // Linking a queued layout again would close the list into a loop.
    if (!layout || layout->queued) return;
    layout->queued = 1;
    layout->queued_next = nullptr;
    if (g_queue_tail)
        g_queue_tail->queued_next = layout;
    else
        g_queue_head = layout;
    g_queue_tail = layout;
}

int32_t Layout_GetQueuedCount() {
    int32_t count = 0;
    for (const MENU_LAYOUT* layout = g_queue_head; layout; layout = layout->queued_next) ++count;
    return count;
}

void Layout_DrawQueued() {
    static const float kDefaultOffset[4] = {};
    // The queue is taken whole: a layout queued while these draw waits for
    // the next frame's end instead of keeping this loop alive.
    MENU_LAYOUT* layout = g_queue_head;
    g_queue_head = g_queue_tail = nullptr;
    while (layout) {
        MENU_LAYOUT* next = layout->queued_next;
        layout->queued_next = nullptr;
        layout->queued = 0;
        MenuLayout_Draw(layout, g_draw_sink, kDefaultOffset, 0);
        layout = next;
    }
}

namespace {

struct MENU_POINTER_TARGETS {
    float points[MENU_POINTER_TARGET_POINTS][2];
    int32_t count = 0;
};
MENU_POINTER_TARGETS g_pointer_targets;

}  // namespace

void Layout_DrawRootDefault(MENU_LAYOUT* layout, MENUKIT_MENU_STACK*) {
    static const float kRootOffset[4] = {};
    if (!layout) return;
    MenuLayout_ResetPointerTargets();
    MenuLayout_Draw(layout, g_draw_sink, kRootOffset, 1);
}

bool Dialog_DrawBackdrop(MENUKIT_MENU_STACK* stack) {
    MENU_LAYOUT* backdrop = Layout_Find(MENU_DIALOG_BACKDROP_LAYOUT);
    if (!backdrop) return false;
    Layout_Bind(backdrop, false);
    Layout_DrawRootDefault(backdrop, stack);
    return true;
}

void MenuLayout_ResetPointerTargets() { g_pointer_targets.count = 0; }

int32_t MenuLayout_GetPointerTargetCount() { return g_pointer_targets.count; }

void MenuLayout_AddPointerTarget(MENUKIT_MENU_STACK* stack, const MENU_LAYOUT* layout, const MENU_LAYOUT_NODE* node,
                                 const void* text, const float corners[4][2]) {
    float quad[4][2];
    float min_x = 0.0f, max_x = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Screen positions become clip space, as the pointers are tested there.
        quad[i][0] = 2.0f * corners[i][0] - 1.0f;
        quad[i][1] = 1.0f - 2.0f * corners[i][1];
        min_x = i == 0 ? quad[i][0] : std::min(min_x, quad[i][0]);
        max_x = i == 0 ? quad[i][0] : std::max(max_x, quad[i][0]);
    }
    if (g_pointer_targets.count + 4 <= MENU_POINTER_TARGET_POINTS) {
        for (int i = 0; i < 4; ++i) {
            g_pointer_targets.points[g_pointer_targets.count + i][0] = corners[i][0];
            g_pointer_targets.points[g_pointer_targets.count + i][1] = corners[i][1];
        }
        g_pointer_targets.count += 4;
    }
    for (int32_t i = 0; stack && i < MENU_POINTER_RECORDS; ++i) {
        MENU_POINTER_RECORD& record = stack->pointers[i];
        if (!record.active) continue;
        const float px = 2.0f * record.x - 1.0f, py = 1.0f - 2.0f * record.y;
        if (!KZUI_IsPointInQuad(quad, px, py)) continue;
        record.layout = layout;
        record.node = node;
        record.text = text;
        record.hit = 1;
        record.relative_x = max_x > min_x ? (px - min_x) / (max_x - min_x) : 0.5f;
    }
}

void MenuView_ComputeMenuRectangle(float width, float height, float rectangle[4]) {
    const float aspect = height > 0.0f ? width / height : 1.0f;
    float half_width = 320.0f, half_height = 240.0f;
    // Wide targets keep the 480-unit height and widen; narrower ones keep
    // the 640 x 480 menu.
    if (aspect >= 1.0f) half_width = 240.0f * aspect;
    rectangle[0] = -half_width;
    rectangle[1] = half_width;
    rectangle[2] = half_height;
    rectangle[3] = -half_height;
}

namespace {
constexpr float kMenuCameraDistance = 600.0f;
constexpr float kMenuFarDepth = -1000.0f;
}  // namespace

void MenuView_SetMenuProjection(KZSCENEVIEW* view, float target_width, float target_height, bool screen) {
    if (!view) return;
    float rectangle[4];
    MenuView_ComputeMenuRectangle(target_width, target_height, rectangle);
    KZVECTOR4 minimum{}, maximum{};
    minimum.x = rectangle[0], minimum.y = rectangle[2], minimum.z = 0.0f, minimum.w = 1.0f;
    maximum.x = rectangle[1], maximum.y = rectangle[3], maximum.z = kMenuFarDepth, maximum.w = 1.0f;
    view->SetViewportRect(minimum, maximum);
    if (screen && view->perspective) {
        // Perspective menu scenes were framed for 16:9.
        const float aspect = (rectangle[1] - rectangle[0]) / (rectangle[2] - rectangle[3]);
        view->SetProjectionScale(view->scale_x * (16.0f / 9.0f) / aspect, view->aspect);
    }
}

void MenuView_SetMenuCameraAt(KZSCENEVIEW* view, float target_width, float target_height, const float offset[4]) {
    if (!view) return;
    KZSceneView_Init2D(view, nullptr);
    MenuView_SetMenuProjection(view, target_width, target_height, false);
    KZVECTOR4 position{}, forward{}, up{}, right{};
    position.x = -offset[0], position.y = -offset[1], position.z = kMenuCameraDistance - offset[2], position.w = 1.0f;
    forward.z = -1.0f;
    up.y = 1.0f;
    right.x = 1.0f;
    view->SetCameraFrame(position, forward, up, right);
}

void MenuView_Set640x480(KZSCENEVIEW* view) {
    if (!view) return;
    KZVECTOR4 minimum = view->rect_min, maximum = view->rect_max;
    minimum.x = -320.0f, minimum.y = 240.0f;
    maximum.x = 320.0f, maximum.y = -240.0f;
    view->SetViewportRect(minimum, maximum);
    view->pixel_min.x = view->pixel_min.y = 0.0f;
    view->pixel_max.x = 640.0f;
    view->pixel_max.y = 480.0f;
    view->full_target = 0;
    view->dirty |= KZSCENEVIEW_DIRTY_VIEWPORT;
}
