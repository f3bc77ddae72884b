#include "common/menus/menurenderview.h"

#include <algorithm>

#include "kzlibrary/graphics/kzscreenframe.h"

namespace {

int32_t g_render_view_chain_users = 0;

int32_t RenderViewCreate(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t mips,
                         int32_t sample_count, int32_t sample_quality) {
    KZTEXTURE_PARAMETERS parameters;
    parameters.sample_count = std::max(1, sample_count);
    parameters.sample_quality = sample_quality;
    return KZTexture_Create(texture, format, width, height, 1, 1, mips, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                            &parameters, 0, 0, __LINE__);
}

}  // namespace

int32_t MenuRenderView_GetEffectChainUsers() { return g_render_view_chain_users; }

uint32_t MenuRenderView_MipLevels(uint32_t width, uint32_t height, uint32_t mips) {
    if (mips) return mips;
    uint32_t side = std::min(width, height);
    uint32_t levels = 0;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

int32_t MenuRenderView_Init(MENU_RENDER_VIEW* view, uint32_t width, uint32_t height, uint32_t mips,
                            FRONTEND_CAMERA* camera, uint32_t options_a, uint32_t options_b) {
    view->camera = camera;
    view->options_a = options_a;
    view->options_b = options_b;
    view->target = &view->own_target;
    view->target_mips = MenuRenderView_MipLevels(width, height, mips);
    if (!RenderViewCreate(&view->own_target, MENU_RENDER_VIEW_COLOUR_FORMAT, width, height, view->target_mips, 1, 0))
        return 0;
    return MenuRenderView_SetUp(view, MENU_RENDER_VIEW_COLOUR_FORMAT, MENU_RENDER_VIEW_DEPTH_FORMAT);
}

int32_t MenuRenderView_InitWithTarget(MENU_RENDER_VIEW* view, KZTEXTURE* texture, FRONTEND_CAMERA* camera,
                                      uint32_t options_a, uint32_t options_b) {
    if (!texture) return 0;
    view->camera = camera;
    view->options_a = options_a;
    view->options_b = options_b;
    view->target = texture;
    return MenuRenderView_SetUp(view, static_cast<uint32_t>(texture->format), MENU_RENDER_VIEW_DEPTH_FORMAT);
}

int32_t MenuRenderView_SetUp(MENU_RENDER_VIEW* view, uint32_t colour_format, uint32_t depth_format) {
    const KZTEXTURE* back_buffer = KZScreen_GetBackBuffer();
    // The back buffer's quality level; its targets are single-sampled.
    const int32_t samples = 1;
    const int32_t quality = back_buffer ? back_buffer->sample_quality : 0;
    const uint32_t width = view->target->width, height = view->target->height;
    const int32_t made = RenderViewCreate(&view->working_colour, colour_format, width, height, 1, samples, quality) &&
                         RenderViewCreate(&view->working_depth, depth_format, width, height, 1, samples, quality);
    view->chain.colour = &view->working_colour;
    view->chain.depth = &view->working_depth;
    if (!view->chain.in_use) {
        view->chain.in_use = 1;
        ++g_render_view_chain_users;
    }
    view->state = 0;
    view->active = 1;
    view->clear_flag = (view->options_a & MENU_RENDER_VIEW_OPTION_NO_CLEAR) ? 0 : 1;
    return made ? 1 : 0;
}

void MenuRenderView_Release(MENU_RENDER_VIEW* view) {
    if (view->chain.in_use) {
        view->chain.in_use = 0;
        --g_render_view_chain_users;
    }
    view->chain = MENU_RENDER_VIEW_EFFECT_CHAIN{};
    view->working_depth.Destroy();
    view->working_colour.Destroy();
    if (view->target == &view->own_target) view->own_target.Destroy();
    view->target = nullptr;
    view->active = 0;
}
