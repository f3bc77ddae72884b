// How the world is seen: a projection, a camera frame, a logical rectangle
// with near and far depths and a pixel viewport on a render target. The
// derived matrices, clip planes and integer viewport are brought up to date
// lazily: setters mark what they invalidate, getters rebuild what they need.
//
// Vectors are rows multiplied from the left; the camera looks along its
// negative z axis; angles are 16-bit (65536 units per turn).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class KZTEXTURE;

// Dirty bits of KZSCENEVIEW::dirty.
enum : uint8_t {
    KZSCENEVIEW_DIRTY_PROJECTION = 0x01,
    KZSCENEVIEW_DIRTY_INVERSE_PROJECTION = 0x02,
    KZSCENEVIEW_DIRTY_VIEW = 0x04,    // derive V from C
    KZSCENEVIEW_DIRTY_CAMERA = 0x08,  // derive C from V
    KZSCENEVIEW_DIRTY_VIEW_PROJECTION = 0x10,
    KZSCENEVIEW_DIRTY_CLIP_PLANES = 0x20,
    KZSCENEVIEW_DIRTY_SIDE_TERMS = 0x40,
    KZSCENEVIEW_DIRTY_VIEWPORT = 0x80,
    KZSCENEVIEW_DIRTY_PROJECTION_CHANGE = 0x73,
    KZSCENEVIEW_DIRTY_RECT_CHANGE = 0xF3,
};

// A plain record, copied by value (display lists keep their own copy).
struct alignas(16) KZSCENEVIEW {
    KZMATRIX projection;
    KZMATRIX inverse_projection;
    KZMATRIX camera;  // rows right, up, back, position
    KZMATRIX view;
    KZMATRIX view_projection;
    // [group][component x, y, z, distance][lane]. Group 0 lanes 0-3: left,
    // right, top, bottom; group 1 lanes 0-1: near, far; group 1 lanes 2-3:
    // the camera-space side-plane terms.
    float clip_planes[2][4][4];
    int32_t viewport_x, viewport_y, viewport_width, viewport_height;
    float viewport_min_depth, viewport_max_depth;
    uint8_t perspective;
    uint8_t aspect;         // the x scale is given, the y scale follows the rectangle's aspect
    uint8_t affine_camera;  // the camera frame may be scaled or sheared
    uint8_t full_target;    // the pixel viewport covers the whole target
    uint8_t dirty;
    uint8_t follow;         // the logical rectangle is refitted to the viewport
    float eye_offset, eye_scale;
    KZTEXTURE* target;      // null: the screen's back buffer
    KZVECTOR4 rect_min;     // x0, y0, near depth
    KZVECTOR4 rect_max;     // x1, y1, far depth
    KZVECTOR4 pixel_min;    // x0, y0, minimum depth
    KZVECTOR4 pixel_max;    // x1, y1, maximum depth
    float scale_x, scale_y;

    void SetProjectionScale(float x_scale, int aspect_flag);
    void SetProjectionScaleY(float y_scale, int aspect_flag);
    void SetFieldOfView(int32_t angle16, int aspect_flag);
    void SetFieldOfViewDeferred(int32_t angle16, int aspect_flag);
    void SetViewportRect(const KZVECTOR4& minimum, const KZVECTOR4& maximum);
    void SetCameraFrame(const KZVECTOR4& position, const KZVECTOR4& forward, const KZVECTOR4& up,
                        const KZVECTOR4& right);
    void SetClipRange(float near_depth, float far_depth);
    void FollowTargetSize();

    float GetProjectionScaleY() const;
    void GetCameraFrame(KZVECTOR4* position, KZVECTOR4* forward, KZVECTOR4* up, KZVECTOR4* right);
    // x, y, width, height and the bit patterns of the two depths.
    void GetViewportRect(uint32_t out[6]);
    void GetViewMatrixSimple(KZMATRIX* out);
    float GetPixelScale(const KZVECTOR4& point, float length, KZVECTOR4* projected);

    bool IsSphereVisible(const KZVECTOR4& centre, float radius);
    bool IsSphereVisibleNearFar(const KZVECTOR4& centre, float radius);

    void UpdateAll();
    void UpdateProjection();
    void UpdateInverseProjection();
    void UpdateViewMatrix();
    void UpdateCameraFrame();
    void UpdateViewProjection();
    void UpdateSidePlaneTerms();
    void UpdateClipPlanes();
    void UpdateViewportTransform();
    void BuildPerspective();
    void BuildOrthographic();

private:
    void MarkProjectionChange() { dirty |= KZSCENEVIEW_DIRTY_PROJECTION_CHANGE; }
    void StoreCameraRows(const KZVECTOR4& position, const KZVECTOR4& back, const KZVECTOR4& up,
                         const KZVECTOR4& right);
    void BuildProjectionPair();
};

void KZSceneView_SetViewport(KZSCENEVIEW* view, const KZVECTOR4& minimum, const KZVECTOR4& maximum);
void KZSceneView_LookAt(KZSCENEVIEW* view, const KZVECTOR4& eye, const KZVECTOR4& target);
// Pixel x, y and depth of a world point; answers 1/w.
float KZSceneView_ProjectPoint(KZSCENEVIEW* view, const KZVECTOR4& point, KZVECTOR4* out);
// The world point under a pixel at a clip depth (the point's z); with
// use_given_w the point's w is taken as the clip w of perspective views.
void KZSceneView_UnprojectPoint(KZSCENEVIEW* view, const KZVECTOR4& pixel, KZVECTOR4* out, int use_given_w);

void KZSceneView_Init2D(KZSCENEVIEW* view, KZTEXTURE* target);
void KZSceneView_Init3D(KZSCENEVIEW* view, KZTEXTURE* target);

// The state every module of the process shares: the default view and the
// depth mapping of orthographic projections.
struct KZSCENEVIEW_SHARED {
    int32_t use_count;
    float depth_scale;
    float depth_offset;
    KZSCENEVIEW default_view;
};

// Finds the shared state in the boot registry or registers this module's.
void KZSceneView_InitModule();
void KZSceneView_InitDefault();
KZSCENEVIEW_SHARED* KZSceneView_GetShared();
KZSCENEVIEW* KZSceneView_GetDefaultView();

// What the screen knows about its back buffer; the screen installs these once
// it exists. Until then views of the back buffer see a 0 x 0 target and no
// supersampling.
struct KZSCENEVIEW_SCREEN_HOOKS {
    KZTEXTURE* (*get_back_buffer)();
    int32_t (*get_supersampling)();
};
void KZSceneView_SetScreenHooks(const KZSCENEVIEW_SCREEN_HOOKS* hooks);  // null restores the defaults

// The transform state a view loads into the device on the render thread.
struct KZSCENEVIEW_DEVICE_STATE {
    KZMATRIX projection;
    KZMATRIX inverse_projection;
    KZMATRIX camera;
    KZMATRIX view;
    KZVECTOR4 camera_position;
    bool supports_eye_planes;
    KZVECTOR4 eye_constants[2][8];  // per eye, constant slots 0-7
    KZVECTOR4 constants[20];        // slot 19: the viewport rectangle
};

// The left and right side planes offset for each eye: out[0..1] the second
// eye's, out[2..3] the first eye's.
void KZSceneView_GetEyeClipPlanes(KZSCENEVIEW* view, KZPLANE out[4]);
void KZSceneView_Apply(KZSCENEVIEW_DEVICE_STATE* device, KZSCENEVIEW* view);

// The views frames draw with. The screen's scene view is the shared default
// 2-D view every frame list starts with; the display list's is the copy the
// list being recorded holds (null outside recording).
KZSCENEVIEW* KZScreen_GetSceneView();
KZSCENEVIEW* KZScreen_GetDisplayListSceneView();
// Copies the current list's view into out; false outside recording.
bool KZScreen_CopySceneView(KZSCENEVIEW* out);
// Later draws of the current list see the world through the view (a copy).
void KZScreen_SetSceneView(const KZSCENEVIEW* view);

// The three lines DrawAxes draws: start and end of the right, up and back axes.
void KZSceneView_GetAxes(KZSCENEVIEW* view, float length, float out[6][3]);
// Debug lines from the camera's position along its right, up and back axes,
// length long each, coloured 0xAARRGGBB, as one line batch of the current list.
void KZSceneView_DrawAxes(KZSCENEVIEW* view, float length, uint32_t right_colour, uint32_t up_colour,
                          uint32_t back_colour);
