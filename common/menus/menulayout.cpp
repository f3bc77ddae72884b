#include "common/menus/menulayout.h"

#include "common/menus/menustack.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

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
