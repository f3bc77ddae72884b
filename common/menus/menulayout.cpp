#include "common/menus/menulayout.h"

namespace {

MENU_LAYOUT_RESOLVER g_resolver;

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

void Layout_Bind(MENU_LAYOUT* layout, bool rebind) {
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
                MENU_LAYOUT* sub = g_resolver.find_layout ? g_resolver.find_layout(node->id) : nullptr;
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
