// Menu render views: off-screen targets into which a menu renders a 3-D
// view (a player, a logo) with a front-end camera, shown as a texture in the
// menu's layout. A view renders into a target of its own or into a texture
// the caller supplies, which it then never destroys.
#pragma once

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/graphics/kztexture.h"

class FRONTEND_CAMERA;

// The colour and depth targets the view's full-screen-effect chain renders
// with; the chain's shared resources live while any view uses them.
struct MENU_RENDER_VIEW_EFFECT_CHAIN {
    KZTEXTURE* colour = nullptr;
    KZTEXTURE* depth = nullptr;
    int32_t in_use = 0;
};
int32_t MenuRenderView_GetEffectChainUsers();

constexpr uint32_t MENU_RENDER_VIEW_COLOUR_FORMAT = 28;
constexpr uint32_t MENU_RENDER_VIEW_DEPTH_FORMAT = 20;
// Option word A bit 2: the view keeps no clear flag.
constexpr uint32_t MENU_RENDER_VIEW_OPTION_NO_CLEAR = 0x4;

struct MENU_RENDER_VIEW {
    int32_t state = 0;
    KZTEXTURE working_depth;
    KZTEXTURE working_colour;
    KZTEXTURE own_target;
    KZTEXTURE* target = nullptr;  // own_target, or the caller's texture
    MENU_RENDER_VIEW_EFFECT_CHAIN chain;
    int32_t active = 0;
    int32_t clear_flag = 0;
    uint32_t target_mips = 0;
    FRONTEND_CAMERA* camera = nullptr;
    uint32_t options_b = 0;
    uint32_t options_a = 0;
};

// The mip levels a view of that size gets: the given count, or
// floor(log2(min(width, height))) for 0.
uint32_t MenuRenderView_MipLevels(uint32_t width, uint32_t height, uint32_t mips);
// Renders into a target of its own; 0 when a texture could not be made.
int32_t MenuRenderView_Init(MENU_RENDER_VIEW* view, uint32_t width, uint32_t height, uint32_t mips,
                            FRONTEND_CAMERA* camera, uint32_t options_a, uint32_t options_b);
// Renders into the caller's texture.
int32_t MenuRenderView_InitWithTarget(MENU_RENDER_VIEW* view, KZTEXTURE* texture, FRONTEND_CAMERA* camera,
                                      uint32_t options_a, uint32_t options_b);
// The working targets of the target's size and the render state.
int32_t MenuRenderView_SetUp(MENU_RENDER_VIEW* view, uint32_t colour_format, uint32_t depth_format);
// Destroys what the view made, never a supplied target.
void MenuRenderView_Release(MENU_RENDER_VIEW* view);
