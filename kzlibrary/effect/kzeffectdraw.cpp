#include "kzlibrary/effect/kzeffectdraw.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_internal.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"

using kzeffect_internal::PassOfArea;

namespace {

constexpr int8_t kCallerDraws = 64;  // draw kinds above it are drawn by the caller
constexpr uint32_t kFeatureLevel11 = 0xb000;
constexpr uint8_t kShaderModel5 = 0x50;

KZDISPLAYLIST_COMMON* CurrentList() { return KZScreen_GetDisplayList(); }

// A count float of the data block as a whole number: value + 0.5 truncated,
// never negative, and a value no integer holds (NaN, huge) counts as 0 or the
// largest count instead of wrapping.
int32_t WholeCount(const unsigned char* data, uint32_t offset) {
    float value;
    std::memcpy(&value, data + offset, sizeof value);
    const float rounded = value + 0.5f;
    if (!(rounded >= 1.0f)) return 0;
    if (rounded >= 2147483520.0f) return INT32_MAX;
    return static_cast<int32_t>(rounded);
}


// A pass with a primitive kind draws its count of primitives without vertex data.
void DrawOwnPrimitives(KZDISPLAYLIST_COMMON* list, const KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass) {
    const uint32_t count_offset = pass->instance_parameters[0];
    const uint32_t instance_offset = pass->instance_parameters[1];
    // Without a count parameter the pass has nothing to say how much to draw.
    if (!count_offset) return;
    const int32_t count = WholeCount(binding->data, count_offset);
    if (count <= 0) return;
    const int32_t instances = instance_offset ? WholeCount(binding->data, instance_offset) : 1;
    const uint8_t kind = pass->geometry_type;
    list->Draw(kind, KZTopology_VertexCount(kind, static_cast<uint32_t>(count)), 0, static_cast<uint32_t>(instances),
               0);
}

bool NeedsFeatureLevel11(const KZEFFECT_PASS* pass) {
    for (const KZEFFECT_SHADER& stage : pass->stages)
        if (stage.shader_model >= kShaderModel5) return true;
    return false;
}

struct DISPATCH {
    uint32_t x, y, z;
};

void DispatchPass(KZDISPLAYLIST_COMMON* list, const KZEFFECT_HANDLE* pass, void* user) {
    const KZSCREEN_DISPLAY* display = KZScreen_GetDisplay();
    if (display && display->feature_level < kFeatureLevel11 && NeedsFeatureLevel11(pass->Pass())) return;
    const auto* groups = static_cast<const DISPATCH*>(user);
    list->Dispatch(groups->x, groups->y, groups->z);
}

struct FULL_SCREEN_VERTEX {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(FULL_SCREEN_VERTEX) == 24);
// One triangle twice the target's size covers it without a diagonal seam.
constexpr FULL_SCREEN_VERTEX kFullScreenTriangle[3] = {
    {-1, 1, 0, 0xFFFFFFFFu, 0, 0}, {3, 1, 0, 0xFFFFFFFFu, 2, 0}, {-1, -3, 0, 0xFFFFFFFFu, 0, 2}};

void DrawFullScreenTriangle(KZDISPLAYLIST_COMMON* list, const KZEFFECT_HANDLE*, void*) {
    KZDisplayList_DrawUserPrimitives(list, 4, 3, kFullScreenTriangle, sizeof(FULL_SCREEN_VERTEX), 1, 1);
}

bool BindingDraws(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list) {
    return list && binding && binding->effect && binding->data && (list->technique_mask & binding->technique_mask);
}

bool AreaDraws(const KZEFFECT_PASS_DATA* area, const KZDISPLAYLIST_COMMON* list) {
    return (area->pass_mask & list->pass_bits) && (area->technique_enable & list->technique_bits);
}

bool IsBlockCompressed(int32_t format) { return (format >= 70 && format <= 84) || (format >= 94 && format <= 99); }

}  // namespace

int32_t KZEffectBinding_DrawPasses(KZEFFECT_BINDING* binding, KZEFFECT_DRAW_CALLBACK callback, void* user) {
    KZDISPLAYLIST_COMMON* list = CurrentList();
    if (!BindingDraws(binding, list)) return 0;
    int32_t recorded = 0;
    for (const KZEFFECT_PASS_DATA* area = binding->active_passes; area && list; area = area->next) {
        if (!AreaDraws(area, list)) continue;
        const KZEFFECT_PASS* pass = PassOfArea(binding, area);
        if (!pass) continue;
        list->SetEffectBinding(binding, pass);
        ++recorded;
        list = CurrentList();
        if (!list) break;
        if (static_cast<int8_t>(pass->geometry_type) <= kCallerDraws) {
            DrawOwnPrimitives(list, binding, pass);
        } else if (callback) {
            const KZEFFECT_HANDLE handle{const_cast<KZEFFECT_PASS*>(pass), binding};
            callback(list, &handle, user);
        }
        list = CurrentList();
    }
    return recorded;
}

int32_t KZEffectBinding_CountPasses(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list) {
    if (!BindingDraws(binding, list)) return 0;
    int32_t count = 0;
    for (const KZEFFECT_PASS_DATA* area = binding->active_passes; area; area = area->next)
        if (AreaDraws(area, list) && PassOfArea(binding, area)) ++count;
    return count;
}

bool KZEffectBinding_ApplyPass(KZEFFECT_BINDING* binding, KZDISPLAYLIST_COMMON* list, int32_t index) {
    if (!BindingDraws(binding, list) || index < 0) return false;
    for (const KZEFFECT_PASS_DATA* area = binding->active_passes; area; area = area->next) {
        if (!AreaDraws(area, list)) continue;
        const KZEFFECT_PASS* pass = PassOfArea(binding, area);
        if (!pass || index-- > 0) continue;
        list->SetEffectBinding(binding, pass);
        return true;
    }
    return false;
}

int32_t KZEffectBinding_RunPasses(KZEFFECT_BINDING* binding, KZEFFECT_DRAW_CALLBACK callback, void* user) {
    return KZEffectBinding_DrawPasses(binding, callback, user);
}

int32_t KZEffectBinding_Dispatch(KZEFFECT_BINDING* binding, uint32_t x, uint32_t y, uint32_t z) {
    DISPATCH groups{x, y, z};
    return KZEffectBinding_DrawPasses(binding, DispatchPass, &groups);
}

int32_t KZEffectBinding_DrawFullScreen(KZEFFECT_BINDING* binding) {
    if (KZDISPLAYLIST_COMMON* list = CurrentList())
        list->SetDeclaration(const_cast<KZVERTEXDECLARATION*>(DrawPrim_GetColouredTexturedDeclaration()));
    return KZEffectBinding_DrawPasses(binding, DrawFullScreenTriangle, nullptr);
}

int32_t KZEffectBinding_DrawFullTarget(KZEFFECT_BINDING* binding) { return KZEffectBinding_DrawFullScreen(binding); }

int32_t KZEffectBinding_DrawIntoTexture(KZEFFECT_BINDING* binding, KZTEXTURE* texture, uint32_t slice, uint32_t mip,
                                        uint32_t width, uint32_t height, uint32_t x, uint32_t y) {
    KZDISPLAYLIST_COMMON* list = CurrentList();
    if (!list || !texture) return 0;
    // The targets are changed in the current block itself (the list's own or
    // a caller's): its contents are kept to be put back.
    uint8_t* const block = list->target_block;
    alignas(8) uint8_t saved[KZDISPLAYLIST_TARGET_BLOCK_SIZE];
    std::memcpy(saved, block, sizeof saved);
    list->SetSingleTexture(texture, nullptr, 0, static_cast<uint8_t>(slice), static_cast<uint8_t>(mip));
    const uint32_t shift = std::min<uint32_t>(mip, 31);
    uint32_t units_wide = std::max<uint32_t>(texture->width >> shift, 1);
    uint32_t units_high = std::max<uint32_t>(texture->height >> shift, 1);
    if (IsBlockCompressed(texture->format)) {
        units_wide = (units_wide + 3) / 4;
        units_high = (units_high + 3) / 4;
    } else if (texture->format == 68 || texture->format == 69) {
        units_wide = (units_wide + 1) / 2;
    }
    units_wide = std::max<uint32_t>(units_wide, 1);
    units_high = std::max<uint32_t>(units_high, 1);
    x = std::min(x, units_wide);
    y = std::min(y, units_high);
    width = std::min(width, units_wide - x);
    height = std::min(height, units_high - y);
    const float depth_range[2] = {0.0f, 1.0f};
    int32_t viewport[6] = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                           static_cast<int32_t>(height), 0, 0};
    std::memcpy(&viewport[4], depth_range, sizeof depth_range);
    list->SetViewport(viewport);
    const int32_t recorded = KZEffectBinding_DrawFullScreen(binding);
    if (KZDISPLAYLIST_COMMON* after = CurrentList(); after == list) {
        std::memcpy(block, saved, sizeof saved);
        list->SetStateBlock(block, block != list->own_target_block);
    }
    return recorded;
}
