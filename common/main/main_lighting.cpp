#include "common/main/main_lighting.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <new>
#include <vector>

#include "common/kzui/kzuievents.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kztextureresource.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/scene/kzsceneview.h"

GLOBALLIGHTING_HANDLER* Main_GetGlobalLightingHandler() {
    static GLOBALLIGHTING_HANDLER handler;
    return &handler;
}

void Main_RegisterGlobalLightingHandler() { KZResource_GetGlobal()->RegisterHandler(Main_GetGlobalLightingHandler()); }

namespace {
const void* g_global_lighting_record = nullptr;
}  // namespace

const void* Main_PointLightingHookAtGlobalLighting() {
    g_global_lighting_record = KZResource_GetGlobal()->FindResource(
        KZRESOURCE_SECTION::DRAM, 0, GLOBALLIGHTING_HANDLER::GLOBALLIGHTING_RESOURCE,
        GLOBALLIGHTING_HANDLER::GLOBALLIGHTING_TYPE, nullptr, nullptr);
    return g_global_lighting_record;
}
const void* Main_GetGlobalLightingRecord() { return g_global_lighting_record; }

// ---------------------------------------------------------------------------
// UI lighting choice

namespace {

struct UILIGHTING_STATE {
    KZUILIGHTING* default_lighting = nullptr;
    KZUILIGHTING* current = nullptr;
    KZUILIGHTING_RIG* rig = nullptr;
    MAIN_UILIGHTING_SERVICES services{};
    bool on = false;
};
UILIGHTING_STATE g_lighting;

}  // namespace

void Main_SetUILightingServices(KZUILIGHTING* default_lighting, const MAIN_UILIGHTING_SERVICES* services) {
    g_lighting.default_lighting = default_lighting;
    g_lighting.current = default_lighting;
    g_lighting.services = services ? *services : MAIN_UILIGHTING_SERVICES{};
    g_lighting.on = services && default_lighting;
}

bool Main_IsUILightingOn() { return g_lighting.on; }

void Main_InitUILighting() {
    g_lighting.rig = nullptr;
    if (g_lighting.on && g_lighting.services.set_preset_rig)
        g_lighting.services.set_preset_rig(g_lighting.default_lighting, 1);
}

KZUILIGHTING* Main_GetUILighting() { return g_lighting.current; }
void Main_SetUILighting(KZUILIGHTING* lighting) { g_lighting.current = lighting; }
void Main_ResetUILighting() { g_lighting.current = g_lighting.default_lighting; }
KZUILIGHTING_RIG* Main_GetUILightingRig() { return g_lighting.rig; }

void Main_SetUILightingRig(KZUILIGHTING_RIG* rig) {
    if (!g_lighting.on) return;
    g_lighting.rig = rig;
    g_lighting.current = g_lighting.default_lighting;
    if (rig && g_lighting.services.set_rig) g_lighting.services.set_rig(g_lighting.default_lighting, rig);
}

void Main_ApplyUILighting(KZSCENEVIEW* view, float time) {
    if (g_lighting.on && g_lighting.current && g_lighting.services.apply)
        g_lighting.services.apply(g_lighting.current, view, time);
}

void Main_SetUILightingScale(float scale) {
    if (g_lighting.current && g_lighting.services.set_scale) g_lighting.services.set_scale(g_lighting.current, scale);
}

// ---------------------------------------------------------------------------
// Default lighting textures

namespace {

KZTEXTURE* g_lighting_textures[4] = {};

KZTEXTURE* MakeTexture(uint32_t format, uint32_t size, uint32_t depth, uint32_t array_size, const void* data) {
    constexpr uint32_t PlainData = 5;
    auto* texture = new (std::nothrow) KZTEXTURE;
    if (texture && KZTexture_Create(texture, format, size, size, depth, array_size, 1, data, PlainData, 0, nullptr, 0,
                                    KZFileHash(__FILE__), __LINE__))
        return texture;
    delete texture;
    return nullptr;
}

}  // namespace

void Main_CreateLightingTextures() {
    if (g_lighting_textures[0]) return;
    // Neutral lighting: mid grey with full alpha, the same in every layer
    // and face, so that unlit content keeps its own colours.
    // The texture may read its data after this returns: the blocks stay.
    static uint32_t block[4 * 4 * 6];
    std::fill(std::begin(block), std::end(block), 0xFF808080u);
    static const uint32_t texel = 0xFFFFFFFFu;
    g_lighting_textures[0] = MakeTexture(28, 4, 1, 1, block);
    g_lighting_textures[1] = MakeTexture(28, 4, 2, 1, block);
    g_lighting_textures[2] = MakeTexture(28, 4, 1, 6, block);
    g_lighting_textures[3] = MakeTexture(2, 1, 1, 1, &texel);
}

KZTEXTURE* Main_GetLightingTexture(int32_t index) {
    return index >= 0 && index < 4 ? g_lighting_textures[index] : nullptr;
}

void Main_DestroyLightingTextures() {
    for (KZTEXTURE*& texture : g_lighting_textures) {
        if (!texture) continue;
        texture->Destroy();
        delete texture;
        texture = nullptr;
    }
}

// ---------------------------------------------------------------------------
// GUI display events

void GUI_EVENTHANDLER::HandleDisplayEvent(int32_t flag) {
    if (handling) handling(flag);
}

GUI_EVENTHANDLER* Main_GetGUIEventHandler() {
    static GUI_EVENTHANDLER handler;
    return &handler;
}

void Main_InitGUIEvents() { KZDisplayEvent_Register(Main_GetGUIEventHandler()); }

// ---------------------------------------------------------------------------
// Render passes

RENDERPASS_NODE* RenderPass_GetList() {
    static RENDERPASS_NODE sentinel{&sentinel, &sentinel};
    return &sentinel;
}

void RenderPass_Unlink(RENDERPASS_NODE* node) {
    if (!node || !node->next) return;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->previous = node->next = nullptr;
}

void RenderPass_Link(RENDERPASS_NODE* node) {
    if (!node) return;
    RenderPass_Unlink(node);
    RENDERPASS_NODE* sentinel = RenderPass_GetList();
    node->previous = sentinel->previous;
    node->next = sentinel;
    sentinel->previous->next = node;
    sentinel->previous = node;
}

// ---------------------------------------------------------------------------
// Display layout

namespace {

std::atomic<DISPLAY_INFO_SOURCE> g_display_source{nullptr};
std::atomic<int> g_portrait{0};
std::atomic<int> g_wide_layout{0};

}  // namespace

void Display_SetInfoSource(DISPLAY_INFO_SOURCE source) { g_display_source = source; }

int Display_IsWideLayoutFor(int wide_screen_flag, int32_t width, int32_t height) {
    return wide_screen_flag && height <= width ? 1 : 0;
}

int Display_IsWideLayout() {
    int wide = 0;
    int32_t width = 0, height = 0;
    const DISPLAY_INFO_SOURCE source = g_display_source;
    if (!source || !source(&wide, &width, &height)) {
        g_portrait = 0;
        g_wide_layout = 0;
        return 0;
    }
    g_portrait = height > width ? 1 : 0;
    g_wide_layout = Display_IsWideLayoutFor(wide, width, height);
    return g_wide_layout;
}

int Display_IsPortrait() { return g_portrait; }

bool Display_GetSize(int32_t* width, int32_t* height) {
    int wide = 0;
    const DISPLAY_INFO_SOURCE source = g_display_source;
    if (source && source(&wide, width, height) && *width > 0 && *height > 0) return true;
    *width = 1280;
    *height = 720;
    return false;
}

// ---------------------------------------------------------------------------
// Default scene view

KZSCENEVIEW* Main_GetDefaultSceneView() {
    alignas(16) static KZSCENEVIEW view;
    return &view;
}

void Main_ResetFrameAlpha() { KZUI_ResetFrameAlpha(); }

void Main_RebuildDefaultSceneView() { KZSceneView_Init2D(Main_GetDefaultSceneView(), KZScreen_GetBackBuffer()); }

// ---------------------------------------------------------------------------
// 2-D drawing

namespace {

struct QUAD_RENDERER_SLOT {
    DRAW_QUAD_RENDERER renderer = nullptr;
    void* user_data = nullptr;
};
QUAD_RENDERER_SLOT g_renderer;

constexpr uint32_t White = 0xFFFFFFFFu;

void SetDiffuse(DRAW_QUAD* quad, uint32_t colour) {
    quad->material_colour = colour;
    quad->diffuse[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    quad->diffuse[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    quad->diffuse[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    quad->diffuse[3] = static_cast<float>(colour >> 24) / 255.0f;
}

DRAW_QUAD MakeQuad(float x, float y, float z, float width, float height, KZTEXTURE* texture, float u0, float v0,
                   float u1, float v1) {
    DRAW_QUAD quad{};
    const float xs[4] = {x, x + width, x, x + width};
    const float ys[4] = {y, y, y + height, y + height};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) quad.corners[i] = DRAW_VERTEX{xs[i], ys[i], z, White, us[i], vs[i]};
    quad.texture = texture;
    return quad;
}

void EmitQuad(float x, float y, float z, float width, float height, uint32_t colour, KZTEXTURE* texture, float u0,
              float v0, float u1, float v1) {
    if (!g_renderer.renderer) return;
    DRAW_QUAD quad = MakeQuad(x, y, z, width, height, texture, u0, v0, u1, v1);
    SetDiffuse(&quad, colour);
    g_renderer.renderer(quad, g_renderer.user_data);
}

uint8_t ToByte(float value) {
    const float clamped = std::isnan(value) ? 0.0f : std::fmin(std::fmax(value, 0.0f), 1.0f);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

DRAW_QUAD_RENDERER Draw_SetQuadRenderer(DRAW_QUAD_RENDERER renderer, void* user_data) {
    const DRAW_QUAD_RENDERER previous = g_renderer.renderer;
    g_renderer.renderer = renderer;
    g_renderer.user_data = user_data;
    return previous;
}

namespace {

// The vertex layout of the coloured-textured declaration.
struct SCREEN_VERTEX {
    float x, y, z;
    uint8_t rgba[4];
    float u, v;
};
static_assert(sizeof(SCREEN_VERTEX) == 24);

SCREEN_VERTEX ToScreen(const DRAW_VERTEX& corner, const float diffuse[4], float width, float height) {
    SCREEN_VERTEX vertex{};
    // Display pixels (origin top left, y down) to clip space (y up).
    vertex.x = 2.0f * corner.x / width - 1.0f;
    vertex.y = 1.0f - 2.0f * corner.y / height;
    vertex.z = 0.5f;
    const float channels[4] = {static_cast<float>((corner.colour >> 16) & 0xFF) / 255.0f,
                               static_cast<float>((corner.colour >> 8) & 0xFF) / 255.0f,
                               static_cast<float>(corner.colour & 0xFF) / 255.0f,
                               static_cast<float>(corner.colour >> 24) / 255.0f};
    for (int i = 0; i < 4; ++i) vertex.rgba[i] = ToByte(channels[i] * diffuse[i]);
    vertex.u = corner.u;
    vertex.v = corner.v;
    return vertex;
}

}  // namespace

void Draw_ScreenQuad(const DRAW_QUAD& quad, void*) {
    KZDISPLAYLIST* list = KZScreen_GetDisplayList();
    if (!list) return;
    int32_t width = 0, height = 0;
    Display_GetSize(&width, &height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A caller's effect applies the diffuse itself; the material's effects
    // get it through the vertex colours.
    KZEFFECT_BINDING* effect = quad.effect;
    constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* vertex_diffuse = effect ? kWhite : quad.diffuse;
    SCREEN_VERTEX corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = ToScreen(quad.corners[i], vertex_diffuse, w, h);
    // Corners run (left, top), (right, top), (left, bottom), (right, bottom).
    const SCREEN_VERTEX triangles[6] = {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
    if (effect) {
        KZEffectBinding_SetParameterByName(effect, KZStringCrcConst("Diffuse"), 0, 1, quad.diffuse, 4);
    } else {
        const PRIM_MATERIAL material = PrimMaterial_Make(quad.texture, false);
        effect = quad.texture ? material.GetEffect(1) : material.GetVertexColourEffect();
    }
    constexpr int32_t TriangleList = 4;
    DrawPrim_Draw(TriangleList, DrawPrim_GetColouredTexturedDeclaration(), effect, nullptr, triangles, 6, 0, nullptr,
                  0, 0, 0);
}

void Draw_UseScreenQuads() {
    if (!g_renderer.renderer) Draw_SetQuadRenderer(Draw_ScreenQuad, nullptr);
}

void TextureCell_ResolveWith(TEXTURE_CELL* cell, KZTEXTURE* texture, uint32_t width, uint32_t height) {
    if (!cell) return;
    cell->texture = texture;
    if (!texture || width == 0 || height == 0) {
        cell->u_left = cell->v_top = cell->u_right = cell->v_bottom = 0.0f;
        return;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    cell->u_left = static_cast<float>(cell->left) / w;
    cell->u_right = static_cast<float>(cell->right) / w;
    cell->v_top = static_cast<float>(cell->top) / h;
    cell->v_bottom = static_cast<float>(cell->bottom) / h;
}

void TextureCell_Resolve(TEXTURE_CELL* cell) {
    if (!cell) return;
    KZTEXTURE* texture = nullptr;
    if (cell->texture_hash)
        texture = static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, 0, cell->texture_hash, KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
    TextureCell_ResolveWith(cell, texture, texture ? texture->width : 0, texture ? texture->height : 0);
}

void TextureCell_ResolveAll(TEXTURE_CELL* cells, int32_t count) {
    for (int32_t i = 0; cells && i < count; ++i) TextureCell_Resolve(&cells[i]);
}

float TextureCell_GetWidth(const TEXTURE_CELL* cell) { return static_cast<float>(cell->right - cell->left); }
float TextureCell_GetHeight(const TEXTURE_CELL* cell) { return static_cast<float>(cell->bottom - cell->top); }

void Draw_ColoredQuad(float x, float y, float z, float width, float height, uint32_t colour) {
    EmitQuad(x, y, z, width, height, colour, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Draw_TexturedQuad(float x, float y, float z, float width, float height, KZTEXTURE* texture, uint32_t colour) {
    EmitQuad(x, y, z, width, height, colour, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Draw_TextureCell(float x, float y, float z, float width, float height, const TEXTURE_CELL* cell,
                      uint32_t colour) {
    if (!cell) return;
    EmitQuad(x, y, z, width, height, colour, cell->texture, cell->u_left, cell->v_top, cell->u_right,
             cell->v_bottom);
}

void Draw_TextureCellAt(float x, float y, float z, const TEXTURE_CELL* cell, uint32_t colour) {
    if (!cell) return;
    Draw_TextureCell(x, y, z, TextureCell_GetWidth(cell), TextureCell_GetHeight(cell), cell, colour);
}

void Draw_FullScreenTexture(KZTEXTURE* texture, const float diffuse[4]) {
    Draw_FullScreenEffect(nullptr, texture, diffuse);
}

void Draw_FullScreenEffect(KZEFFECT_BINDING* effect, KZTEXTURE* texture, const float diffuse[4]) {
    if (!g_renderer.renderer) return;
    int32_t width = 0, height = 0;
    Display_GetSize(&width, &height);
    DRAW_QUAD quad = MakeQuad(0.0f, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), texture, 0.0f,
                              0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 4; ++i) quad.diffuse[i] = diffuse[i];
    quad.material_colour = uint32_t{ToByte(diffuse[3])} << 24 | uint32_t{ToByte(diffuse[0])} << 16 |
                           uint32_t{ToByte(diffuse[1])} << 8 | ToByte(diffuse[2]);
    quad.effect = effect;
    g_renderer.renderer(quad, g_renderer.user_data);
}

void Draw_Rect(float left, float bottom, float right, float top, float z) {
    Draw_ColoredQuad(left, top, z, right - left, bottom - top, White);
}

void Draw_ProgressBar(float x, float y, float z, float width, float height, float fraction, int highlighted) {
    // A fraction that is not a number would otherwise reach the fill's width.
    if (std::isnan(fraction) || fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    Draw_ColoredQuad(x, y + 4.0f, z, width, height - 8.0f, highlighted ? 0xFF2AFC54u : 0xFF02A235u);
    Draw_ColoredQuad(x, y + 6.0f, z - 0.1f, width, height - 12.0f, highlighted ? 0xFF484848u : 0xFF2B2B2Bu);
    Draw_ColoredQuad(x, y + 6.0f, z - 0.2f, width * fraction, height - 12.0f, highlighted ? 0xFF00BD0Eu : 0xFF006D0Bu);
}

// ---------------------------------------------------------------------------
// Transitions

namespace {

KZTEXTURE* DefaultCreateCapture(uint32_t format, uint32_t width, uint32_t height) {
    auto* texture = new (std::nothrow) KZTEXTURE;
    if (texture && KZTexture_Create(texture, format, width, height, 1, 1, 1, nullptr, 0,
                                    KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, nullptr, 0, KZFileHash(__FILE__), __LINE__))
        return texture;
    delete texture;
    return nullptr;
}

void DefaultDestroyCapture(KZTEXTURE* texture) {
    texture->Destroy();
    delete texture;
}

void DefaultCopyFrame(KZTEXTURE* back_buffer, KZTEXTURE* capture) {
    KZDISPLAYLIST* list = KZScreen_GetDisplayList();
    if (!list) return;
    KZCOPY_DESCRIPTOR copy{};
    copy.source = back_buffer;
    copy.destination = capture;
    list->CopyRegion(&copy);
}

const TRANSITION_SCREEN kDefaultTransitionScreen = {KZScreen_GetBackBuffer, DefaultCreateCapture,
                                                    DefaultDestroyCapture, DefaultCopyFrame};

struct TRANSITION_STATE {
    const TRANSITION_SCREEN* screen = &kDefaultTransitionScreen;
    bool registered = false;
    int32_t kind = 0;
    // Set by the game's thread, served by whichever thread begins the frame.
    std::atomic<bool> capture_requested{false};
    float elapsed = 0.0f;
    float duration = 0.0f;
    KZTEXTURE* capture = nullptr;
};
TRANSITION_STATE g_transition;

void ClearTimings() {
    g_transition.capture_requested = false;
    g_transition.elapsed = 0.0f;
    g_transition.duration = 0.0f;
}

void DestroyCapture() {
    if (g_transition.capture && g_transition.screen->destroy_capture)
        g_transition.screen->destroy_capture(g_transition.capture);
    g_transition.capture = nullptr;
}

bool MatchesBackBuffer(const KZTEXTURE* capture, const KZTEXTURE* back_buffer) {
    return capture->format == back_buffer->format && capture->width == back_buffer->width &&
           capture->height == back_buffer->height;
}

}  // namespace

void Transition_SetScreen(const TRANSITION_SCREEN* screen) {
    g_transition.screen = screen ? screen : &kDefaultTransitionScreen;
}

int Transition_CreateCaptureTexture() {
    DestroyCapture();
    KZTEXTURE* back_buffer = g_transition.screen->back_buffer ? g_transition.screen->back_buffer() : nullptr;
    // Without a back buffer there is nothing a capture could be shaped like;
    // the next frame's check makes one once there is.
    if (!back_buffer || !g_transition.screen->create_capture) return 0;
    g_transition.capture = g_transition.screen->create_capture(static_cast<uint32_t>(back_buffer->format),
                                                              back_buffer->width, back_buffer->height);
    return g_transition.capture ? 1 : 0;
}

void Transition_Init() {
    if (g_transition.registered) return;
    ClearTimings();
    Transition_CreateCaptureTexture();
    KZScreen_AddFrameCallback(Transition_OnFrame, 1);
    g_transition.registered = true;
    g_transition.kind = 1;
}

void Transition_OnFrame() {
    KZTEXTURE* back_buffer = g_transition.screen->back_buffer ? g_transition.screen->back_buffer() : nullptr;
    if (!back_buffer) return;
    if (!g_transition.capture || !MatchesBackBuffer(g_transition.capture, back_buffer))
        Transition_CreateCaptureTexture();
    if (!g_transition.capture_requested || !g_transition.capture) return;
    if (g_transition.screen->copy_frame) g_transition.screen->copy_frame(back_buffer, g_transition.capture);
    g_transition.capture_requested = false;
}

void Transition_DrawCapture() {
    if (!g_transition.kind || !g_transition.capture || !Transition_IsRunning()) return;
    // Opaque until the capture is served and the time starts, then clear by
    // the end of the duration.
    const float remaining =
        g_transition.duration > 0.0f ? 1.0f - g_transition.elapsed / g_transition.duration : 1.0f;
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, std::fmin(std::fmax(remaining, 0.0f), 1.0f)};
    Draw_FullScreenTexture(g_transition.capture, diffuse);
}

void Transition_Shutdown() {
    if (!g_transition.registered) return;
    g_transition.registered = false;
    g_transition.kind = 0;
    KZScreen_RemoveFrameCallback(Transition_OnFrame);
    DestroyCapture();
    ClearTimings();
}

void Transition_Reset() { ClearTimings(); }

bool Transition_IsRunning() { return g_transition.capture_requested || g_transition.elapsed < g_transition.duration; }

void Transition_Begin(int32_t kind) {
    if (!g_transition.registered) return;
    g_transition.kind = kind;
    ClearTimings();
}

int32_t Transition_GetKind() { return g_transition.kind; }

void Transition_Start(float duration) {
    if (!g_transition.kind || Transition_IsRunning() || !(duration > 0.0f)) return;
    g_transition.elapsed = 0.0f;
    g_transition.duration = duration;
    g_transition.capture_requested = true;
}

void Transition_AddTime(float seconds) {
    if (!g_transition.kind) return;
    g_transition.elapsed += seconds;
    if (!g_transition.capture_requested && g_transition.duration > 0.0f &&
        g_transition.elapsed >= g_transition.duration) {
        g_transition.elapsed = 0.0f;
        g_transition.duration = 0.0f;
    }
}

float Transition_GetElapsed() { return g_transition.elapsed; }
float Transition_GetDuration() { return g_transition.duration; }
KZTEXTURE* Transition_GetCaptureTexture() { return g_transition.capture; }

// ---------------------------------------------------------------------------
// Colour lookups

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The rows are copied when the pair is taken: packaged textures keep no
// processor copy of their texels, so their rows are read back once here.
struct COLORLOOKUP_PAIR {
    KZTEXTURE* textures[2] = {};
    std::vector<uint32_t> rows[2];
    int32_t references = 0;
};
COLORLOOKUP_PAIR g_lookup;

// The first row of the texture's top level as 32-bit colours (red in the low
// byte); a texture whose texels cannot be read gives opaque black.
std::vector<uint32_t> ReadLookupRow(KZTEXTURE* texture) {
    std::vector<uint32_t> row(texture->width, kOpaqueBlack);
    const KZTEXTURE_EXPORT_VIEW view(texture);
    if (!view.BeginRead()) return row;
    std::vector<uint32_t> level(uint64_t{texture->width} * std::max<uint32_t>(texture->height, 1));
    if (view.ReadLevelRgba8(0, 0, 0, level.data())) std::copy_n(level.begin(), row.size(), row.begin());
    view.EndRead();
    return row;
}

KZTEXTURE* FindTexture(string_crc name) {
    return static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, name,
                                                                        KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
}

uint32_t LookUp(int which, uint32_t key) {
    const int32_t width = ColorLookup_GetIndexWidth(g_lookup.textures[which]);
    const uint32_t index = key & ((1u << width) - 1u);
    const std::vector<uint32_t>& row = g_lookup.rows[which];
    return index < row.size() ? row[index] : kOpaqueBlack;
}

}  // namespace

int32_t ColorLookup_GetIndexWidth(const KZTEXTURE* texture) {
    if (!texture || texture->width == 0) return 0;
    int32_t width = 0;
    while (width < 16 && (2u << width) <= texture->width) ++width;
    return width;
}

int ColorLookup_Acquire(string_crc name_a, string_crc name_b) {
    if (g_lookup.references == 0) {
        KZTEXTURE* a = name_a ? FindTexture(name_a) : nullptr;
        KZTEXTURE* b = name_b ? FindTexture(name_b) : nullptr;
        if (!a || !b) return 0;
        g_lookup.textures[0] = a;
        g_lookup.textures[1] = b;
        g_lookup.rows[0] = ReadLookupRow(a);
        g_lookup.rows[1] = ReadLookupRow(b);
    }
    ++g_lookup.references;
    return 1;
}

void ColorLookup_Release() {
    if (g_lookup.references <= 0) return;
    if (--g_lookup.references == 0) g_lookup = COLORLOOKUP_PAIR();
}

int32_t ColorLookup_GetReferenceCount() { return g_lookup.references; }

int32_t ColorLookup_GetIndexBits() {
    return g_lookup.references ? ColorLookup_GetIndexWidth(g_lookup.textures[0]) - 1 : 0;
}

bool ColorLookup_Sample(uint32_t key_a, uint32_t key_b, uint32_t* out_a, uint32_t* out_b) {
    if (!g_lookup.references) return false;
    if (out_a) *out_a = LookUp(0, key_a);
    if (out_b) *out_b = LookUp(1, key_b);
    return true;
}
