// The UI's global rendering choices: the lighting resources handler, the
// default 2-D scene view, and the small 2-D drawing operations that several
// screens share (coloured and textured quads, texture cells, progress bar).
//
// Quads reach the screen through a quad renderer: the screen installs the one
// that records immediate primitives into the frame's display list; tests
// install one that records what was drawn. Without one, quads go nowhere.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcehandler.h"
#include "kzlibrary/scene/kzdisplayevent.h"

class KZTEXTURE;
struct KZEFFECT_BINDING;
struct KZSCENEVIEW;

// ---------------------------------------------------------------------------
// Lighting resources

class GLOBALLIGHTING_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("GLOBALLIGHTING_HANDLER", KZRESOURCEHANDLER)

    explicit GLOBALLIGHTING_HANDLER(string_crc type = GLOBALLIGHTING_TYPE) : KZRESOURCEHANDLER(type) {}
    // Every lighting resource is usable as loaded.
    int Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }
    int Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }

    // The lighting resources' type (a name of our package tools) and the
    // resource the lighting hook points at.
    static constexpr string_crc GLOBALLIGHTING_TYPE = KZStringCrcConst("GLOBALLIGHTING");
    static constexpr string_crc GLOBALLIGHTING_RESOURCE = KZStringCrcConst("Global Lighting");
};
GLOBALLIGHTING_HANDLER* Main_GetGlobalLightingHandler();
// Links the lighting resources handler into the global handler list.
void Main_RegisterGlobalLightingHandler();
// Points the lighting hook at the "Global Lighting" record of the loaded
// global packages (null when none is loaded); answers the record.
const void* Main_PointLightingHookAtGlobalLighting();
const void* Main_GetGlobalLightingRecord();

// ---------------------------------------------------------------------------
// UI lighting choice

// The UI's lighting object belongs to the UI framework; here it is only
// chosen. The rig is what a screen installs in the default lighting.
struct KZUILIGHTING;
struct KZUILIGHTING_RIG;

// What the UI framework does with a lighting object: install a preset rig
// (by index) or a given rig, and upload it before 3-D content is drawn.
struct MAIN_UILIGHTING_SERVICES {
    void (*set_preset_rig)(KZUILIGHTING* lighting, int32_t preset);
    void (*set_rig)(KZUILIGHTING* lighting, KZUILIGHTING_RIG* rig);
    void (*set_scale)(KZUILIGHTING* lighting, float scale);
    void (*apply)(KZUILIGHTING* lighting, KZSCENEVIEW* view, float time);
};
// The UI framework's start: the default lighting object and its services;
// sets the UI-lighting switch. Null services clear the switch.
void Main_SetUILightingServices(KZUILIGHTING* default_lighting, const MAIN_UILIGHTING_SERVICES* services);
bool Main_IsUILightingOn();

// Clears the installed rig and gives the default lighting preset rig 1.
void Main_InitUILighting();
KZUILIGHTING* Main_GetUILighting();
void Main_SetUILighting(KZUILIGHTING* lighting);
void Main_ResetUILighting();
KZUILIGHTING_RIG* Main_GetUILightingRig();
// With the switch on: remembers the rig, makes the default lighting current
// and installs a non-null rig in it.
void Main_SetUILightingRig(KZUILIGHTING_RIG* rig);
// With the switch on: uploads the current lighting for the view.
void Main_ApplyUILighting(KZSCENEVIEW* view, float time);
void Main_SetUILightingScale(float scale);

// The four default lighting textures: three 4 x 4 of format 28 (plain, two
// layers, six faces) and one 1 x 1 of format 2; index 0..3, null before
// Main_CreateLightingTextures (or when a texture could not be made).
void Main_CreateLightingTextures();
KZTEXTURE* Main_GetLightingTexture(int32_t index);
void Main_DestroyLightingTextures();

// ---------------------------------------------------------------------------
// GUI display events

// The UI's display-event handler; what it does belongs to the front end,
// which installs its handling (none: nothing happens).
class GUI_EVENTHANDLER : public KZDISPLAYEVENTHANDLER, public KZBASECLASS {
    KZ_CLASS("GUI_EVENTHANDLER", KZBASECLASS)

    void HandleDisplayEvent(int32_t flag) override;
    void (*handling)(int32_t flag) = nullptr;
};
GUI_EVENTHANDLER* Main_GetGUIEventHandler();
// Registers GUI_EVENTHANDLER in the display-event list (once).
void Main_InitGUIEvents();

// ---------------------------------------------------------------------------
// Render passes

// A node of the render-pass list; owners (full-screen effects, shadow maps,
// arena renderers) embed one.
struct RENDERPASS_NODE {
    RENDERPASS_NODE* previous = nullptr;
    RENDERPASS_NODE* next = nullptr;
};
// Inserts the node at the end of the list (leaving any place it had).
void RenderPass_Link(RENDERPASS_NODE* node);
void RenderPass_Unlink(RENDERPASS_NODE* node);
// The list's sentinel: walk from its next back to it.
RENDERPASS_NODE* RenderPass_GetList();

// ---------------------------------------------------------------------------
// Display layout and the default scene view

// Where the display record comes from: the screen installs a source that
// answers (wide-screen flag, width, height); false when there is no record.
using DISPLAY_INFO_SOURCE = bool (*)(int* wide_screen_flag, int32_t* width, int32_t* height);
void Display_SetInfoSource(DISPLAY_INFO_SOURCE source);

// 1 when the screen's display is flagged wide-screen and its height is not
// greater than its width (compared as signed 32-bit); also stores the portrait
// flag. Without a display record: 0, and both stored flags 0.
int Display_IsWideLayout();
int Display_IsPortrait();
// The display's size in pixels; without a display record the 1280 x 720
// canvas, and false.
bool Display_GetSize(int32_t* width, int32_t* height);
// The same decision on given extents (what Display_IsWideLayout applies to the
// screen's record).
int Display_IsWideLayoutFor(int wide_screen_flag, int32_t width, int32_t height);

// The global view for 2-D and UI drawing.
KZSCENEVIEW* Main_GetDefaultSceneView();
// The UI's frame alpha back to full opacity (the UI framework's reset).
void Main_ResetFrameAlpha();
// Rebuilds the default view for the current back buffer (boot and display changes).
void Main_RebuildDefaultSceneView();

// ---------------------------------------------------------------------------
// 2-D drawing (display pixels, origin at the top left)

struct DRAW_VERTEX {
    float x, y, z;
    uint32_t colour;  // vertex colour, 0xAARRGGBB
    float u, v;
};

// One quad as drawn: corners in the order (left, top), (right, top),
// (left, bottom), (right, bottom); the material colour as 0xAARRGGBB and as
// floats (r, g, b, a), and the texture (null: untextured).
struct DRAW_QUAD {
    DRAW_VERTEX corners[4];
    uint32_t material_colour;
    float diffuse[4];
    KZTEXTURE* texture;
    // An effect of the caller's that draws the quad instead of the primitive
    // material: it takes the diffuse as its "Diffuse" and binds its own
    // textures. Null: the primitive material over the texture.
    KZEFFECT_BINDING* effect;
};

using DRAW_QUAD_RENDERER = void (*)(const DRAW_QUAD& quad, void* user_data);
// Installs the renderer (null: quads are dropped); returns the previous one.
DRAW_QUAD_RENDERER Draw_SetQuadRenderer(DRAW_QUAD_RENDERER renderer, void* user_data);
// The screen's renderer: each quad becomes two triangles of the frame's
// display list in the display's pixel space, the corner colours times the
// material colour, sampling the texture when there is one.
void Draw_ScreenQuad(const DRAW_QUAD& quad, void* user_data);
// Installs the screen's renderer unless another one is installed.
void Draw_UseScreenQuads();

// A texture cell: a texel rectangle of a texture found by name hash.
struct TEXTURE_CELL {
    string_crc texture_hash;
    int32_t left, top, right, bottom;
    KZTEXTURE* texture;
    float u_left, v_top, u_right, v_bottom;
};

// Looks the texture up (texture type) and fills the texture coordinates; a
// cell whose texture is missing or has no texels keeps null and zeros.
void TextureCell_Resolve(TEXTURE_CELL* cell);
void TextureCell_ResolveAll(TEXTURE_CELL* cells, int32_t count);
// Fills the coordinates from a texture of the given texel size.
void TextureCell_ResolveWith(TEXTURE_CELL* cell, KZTEXTURE* texture, uint32_t width, uint32_t height);
float TextureCell_GetWidth(const TEXTURE_CELL* cell);
float TextureCell_GetHeight(const TEXTURE_CELL* cell);

void Draw_ColoredQuad(float x, float y, float z, float width, float height, uint32_t colour);
// A textured quad with a given 0xAARRGGBB colour (white: the texture as it is).
void Draw_TexturedQuad(float x, float y, float z, float width, float height, KZTEXTURE* texture,
                       uint32_t colour);
void Draw_TextureCell(float x, float y, float z, float width, float height, const TEXTURE_CELL* cell,
                      uint32_t colour);
void Draw_TextureCellAt(float x, float y, float z, const TEXTURE_CELL* cell, uint32_t colour);
// The texture over the whole display, its colour scaled by (r, g, b, a).
void Draw_FullScreenTexture(KZTEXTURE* texture, const float diffuse[4]);
// The same quad drawn by the effect (the texture is the effect's business;
// it is kept in the quad for the renderers that look).
void Draw_FullScreenEffect(KZEFFECT_BINDING* effect, KZTEXTURE* texture, const float diffuse[4]);
// A white quad from (left, top) to (right, bottom).
void Draw_Rect(float left, float bottom, float right, float top, float z);
// Frame, track and fill; the fraction is clamped to 0..1, not-a-number counts as 0.
void Draw_ProgressBar(float x, float y, float z, float width, float height, float fraction, int highlighted);

// ---------------------------------------------------------------------------
// Transitions: a cross-fade from a captured image of the screen. A capture
// request is served at the start of the next presented frame; the capture is
// then drawn over the new screen while the fade's time runs.

// What a transition works with. The screen's own are installed when nothing
// else is; tests install recording ones.
struct TRANSITION_SCREEN {
    KZTEXTURE* (*back_buffer)();
    // A texture of the format and size, one level, that can be drawn into; or null.
    KZTEXTURE* (*create_capture)(uint32_t format, uint32_t width, uint32_t height);
    void (*destroy_capture)(KZTEXTURE* capture);
    // Copies the current frame's image into the capture.
    void (*copy_frame)(KZTEXTURE* back_buffer, KZTEXTURE* capture);
};
void Transition_SetScreen(const TRANSITION_SCREEN* screen);  // null: the screen's own

// Once: clears the timings and the request, creates the capture texture,
// hangs Transition_OnFrame on the start of every presented frame and marks
// the transition registered, of kind 1. Nothing when already registered.
void Transition_Init();
// The capture texture with the back buffer's format and size; 1 when made,
// 0 when there is no back buffer or no texture could be made.
int Transition_CreateCaptureTexture();
// Start-of-frame hook: follows a changed back buffer (format, width or
// height) with a new capture texture, and serves a pending capture request.
void Transition_OnFrame();
// Draws the capture over the whole screen while the transition runs, fading
// from opaque to clear as its time passes.
void Transition_DrawCapture();
void Transition_Shutdown();
// Clears the request, the elapsed time and the duration (camera cuts).
void Transition_Reset();
// True while a capture is requested or the elapsed time is below the duration.
bool Transition_IsRunning();
// When registered: sets the kind and clears request, elapsed time and duration.
void Transition_Begin(int32_t kind);
int32_t Transition_GetKind();
// With a kind set: starts a fade of `duration` seconds (requesting a
// capture) once the previous one has ended; a duration of 0 or less, or a
// fade still running, is ignored.
void Transition_Start(float duration);
// With a kind set: adds to the elapsed time; a fade whose capture was served
// and whose time is up returns to rest (elapsed and duration 0).
void Transition_AddTime(float seconds);
float Transition_GetElapsed();
float Transition_GetDuration();
KZTEXTURE* Transition_GetCaptureTexture();

// ---------------------------------------------------------------------------
// Colour lookups: a pair of lookup textures shared by the screens that tint
// with them. Each is a row of colours indexed by a key; its index width is
// the number of key bits its row covers (a row of 2^n texels: n bits).

// When no one holds the pair: looks both textures up by name (both names
// non-zero and both found, else nothing is taken and 0 is answered); then
// counts one more holder. 1 when the pair is held afterwards.
int ColorLookup_Acquire(string_crc name_a, string_crc name_b);
// One holder fewer; the last one lets the textures go.
void ColorLookup_Release();
int32_t ColorLookup_GetReferenceCount();
// 0 when no one holds the pair; else the first texture's index width minus 1.
int32_t ColorLookup_GetIndexBits();
// When held: the colours under key A in texture A and key B in texture B, each
// key masked to its texture's index width, as 32-bit colours with red in the
// low byte (a texture whose texels cannot be read gives opaque black); false
// when not held. The rows are read once when the pair is taken, from the
// device when the texture keeps no copy of its texels.
bool ColorLookup_Sample(uint32_t key_a, uint32_t key_b, uint32_t* out_a, uint32_t* out_b);
// The index width of a lookup texture (0 without a texture).
int32_t ColorLookup_GetIndexWidth(const KZTEXTURE* texture);
