#include "kzlibrary/scene/kzsceneview.h"

#include <cmath>
#include <cstring>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzmatrix.h"

namespace {

constexpr int kGroupSides = 0;
constexpr int kGroupDepth = 1;
constexpr int kLaneNear = 0;
constexpr int kLaneFar = 1;
constexpr int kLaneSideTermsX = 2;
constexpr int kLaneSideTermsY = 3;

KZTEXTURE* NoBackBuffer() { return nullptr; }
int32_t NoSupersampling() { return 1; }

KZSCENEVIEW_SCREEN_HOOKS g_screen_hooks = {NoBackBuffer, NoSupersampling};

// A degenerate rectangle or scale must not turn into infinities that then
// poison every matrix of the view: such terms become 0 instead.
float SafeDivide(float numerator, float denominator) { return denominator == 0.0f ? 0.0f : numerator / denominator; }

KZMATRIX Identity() {
    KZMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

KZVECTOR4 Vector(float x, float y, float z, float w = 0.0f) { return KZVECTOR4{x, y, z, w}; }

float Dot3(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

KZVECTOR4 Cross(const KZVECTOR4& a, const KZVECTOR4& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

KZVECTOR4 NormalisedOrZero(const KZVECTOR4& v) {
    float length = std::sqrt(Dot3(v, v));
    if (length == 0.0f) return Vector(0, 0, 0);
    return Vector(v.x / length, v.y / length, v.z / length);
}

KZVECTOR4 Row(const KZMATRIX& m, int row) { return Vector(m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]); }

void SetRow(KZMATRIX* m, int row, const KZVECTOR4& v, float w) {
    m->m[row][0] = v.x;
    m->m[row][1] = v.y;
    m->m[row][2] = v.z;
    m->m[row][3] = w;
}

// v (x, y, z, w) times all sixteen terms.
KZVECTOR4 Transform4(const KZVECTOR4& v, const KZMATRIX& m) {
    float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
    return Vector(out[0], out[1], out[2], out[3]);
}

KZVECTOR4 TransformPoint(const KZVECTOR4& v, const KZMATRIX& m) { return Transform4(Vector(v.x, v.y, v.z, 1.0f), m); }

float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

void TargetSize(const KZSCENEVIEW& view, int32_t* width, int32_t* height) {
    KZTEXTURE* texture = view.target ? view.target : g_screen_hooks.get_back_buffer();
    *width = texture ? texture->width : 0;
    *height = texture ? texture->height : 0;
}

bool CoversTarget(const KZSCENEVIEW& view) {
    int32_t width, height;
    TargetSize(view, &width, &height);
    return view.pixel_min.x == 0.0f && view.pixel_min.y == 0.0f && view.pixel_min.z == 0.0f &&
           view.pixel_max.x == static_cast<float>(width) && view.pixel_max.y == static_cast<float>(height) &&
           view.pixel_max.z == 1.0f;
}

// Perspective P and P-1 have the same few non-zero terms; each derives from
// the other.
void PerspectiveInverseFromProjection(const KZMATRIX& p, KZMATRIX* inverse) {
    *inverse = KZMATRIX{};
    inverse->m[0][0] = SafeDivide(1.0f, p.m[0][0]);
    inverse->m[1][1] = SafeDivide(1.0f, p.m[1][1]);
    inverse->m[2][3] = SafeDivide(1.0f, p.m[3][2]);
    inverse->m[3][0] = SafeDivide(p.m[2][0], p.m[0][0]);
    inverse->m[3][1] = SafeDivide(p.m[2][1], p.m[1][1]);
    inverse->m[3][2] = -1.0f;
    inverse->m[3][3] = SafeDivide(p.m[2][2], p.m[3][2]);
}

void PerspectiveProjectionFromInverse(const KZMATRIX& inverse, KZMATRIX* p) {
    *p = KZMATRIX{};
    p->m[0][0] = SafeDivide(1.0f, inverse.m[0][0]);
    p->m[1][1] = SafeDivide(1.0f, inverse.m[1][1]);
    p->m[3][2] = SafeDivide(1.0f, inverse.m[2][3]);
    p->m[2][0] = SafeDivide(inverse.m[3][0], inverse.m[0][0]);
    p->m[2][1] = SafeDivide(inverse.m[3][1], inverse.m[1][1]);
    p->m[2][3] = -1.0f;
    p->m[2][2] = SafeDivide(inverse.m[3][3], inverse.m[2][3]);
}

// An orthographic projection is a scale per axis plus a translation; its
// inverse has the same shape, so one function serves both directions.
void InvertOrthographic(const KZMATRIX& m, KZMATRIX* out) {
    *out = KZMATRIX{};
    for (int axis = 0; axis < 3; ++axis) {
        out->m[axis][axis] = SafeDivide(1.0f, m.m[axis][axis]);
        out->m[3][axis] = -SafeDivide(m.m[3][axis], m.m[axis][axis]);
    }
    out->m[3][3] = 1.0f;
}

void SetPlane(KZSCENEVIEW* view, int group, int lane, const KZVECTOR4& normal, float distance) {
    view->clip_planes[group][0][lane] = normal.x;
    view->clip_planes[group][1][lane] = normal.y;
    view->clip_planes[group][2][lane] = normal.z;
    view->clip_planes[group][3][lane] = distance;
}

KZPLANE GetPlane(const KZSCENEVIEW& view, int group, int lane) {
    return KZPLANE{view.clip_planes[group][0][lane], view.clip_planes[group][1][lane],
                   view.clip_planes[group][2][lane], view.clip_planes[group][3][lane]};
}

// A camera-space plane (normal . p + distance) expressed in world space: the
// world point p is p V in camera space, so the world plane is V applied to the
// plane as a column. This also holds for scaled or sheared cameras.
void SetWorldPlane(KZSCENEVIEW* view, int group, int lane, const KZVECTOR4& normal, float distance) {
    const KZMATRIX& v = view->view;
    KZVECTOR4 world;
    float* w = &world.x;
    for (int i = 0; i < 4; ++i) w[i] = v.m[i][0] * normal.x + v.m[i][1] * normal.y + v.m[i][2] * normal.z;
    SetPlane(view, group, lane, world, world.w + distance);
}

// The camera-space side plane through the apex whose edge lies at clip 1 for
// the given slope e: the normal's axis term 1/sqrt(e^2 + 1), its z term
// -e/sqrt(e^2 + 1).
void SideTerms(float slope, float* axis, float* z) {
    float length = std::sqrt(slope * slope + 1.0f);
    *axis = 1.0f / length;
    *z = -slope / length;
}

float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

void ViewportAxis(float a, float b, int32_t* start, int32_t* size) {
    int32_t ia = static_cast<int32_t>(a > 0.0f ? a : 0.0f);
    int32_t ib = static_cast<int32_t>(b > 0.0f ? b : 0.0f);
    int32_t low = ia < ib ? ia : ib;
    int32_t high = ia < ib ? ib : ia;
    *start = low;
    *size = high == low ? 1 : high - low;
}

KZSCENEVIEW_SHARED g_module_shared;
KZSCENEVIEW_SHARED* g_shared = nullptr;

}  // namespace

void KZSCENEVIEW::SetProjectionScale(float x_scale, int aspect_flag) {
    uint8_t flag = aspect_flag ? 1 : 0;
    if (x_scale == scale_x && flag == aspect) return;
    scale_x = x_scale;
    aspect = flag;
    MarkProjectionChange();
}

void KZSCENEVIEW::SetProjectionScaleY(float y_scale, int aspect_flag) {
    if (aspect_flag) {
        float x_scale = SafeDivide(y_scale * std::fabs(rect_min.y - rect_max.y), std::fabs(rect_max.x - rect_min.x));
        if (x_scale == scale_x && aspect) return;
        scale_x = x_scale;
        aspect = 1;
    } else {
        if (y_scale == scale_y && !aspect) return;
        scale_y = y_scale;
        aspect = 0;
    }
    MarkProjectionChange();
}

namespace {
float CotangentOfHalf(int32_t angle16) {
    float c;
    float s = KZMath_SinCosQuarterTurns(static_cast<float>(angle16 / 2) * (1.0f / 16384.0f), &c);
    return SafeDivide(c, s);
}
}  // namespace

void KZSCENEVIEW::SetFieldOfView(int32_t angle16, int aspect_flag) {
    SetProjectionScale(CotangentOfHalf(angle16), aspect_flag);
}

void KZSCENEVIEW::SetFieldOfViewDeferred(int32_t angle16, int aspect_flag) {
    SetProjectionScaleY(CotangentOfHalf(angle16), aspect_flag);
}

void KZSCENEVIEW::SetViewportRect(const KZVECTOR4& minimum, const KZVECTOR4& maximum) {
    if (minimum.x != rect_min.x || minimum.y != rect_min.y || maximum.x != rect_max.x || maximum.y != rect_max.y)
        follow = 0;
    rect_min = minimum;
    rect_max = maximum;
    dirty |= KZSCENEVIEW_DIRTY_RECT_CHANGE;
}

void KZSCENEVIEW::StoreCameraRows(const KZVECTOR4& position, const KZVECTOR4& back, const KZVECTOR4& up,
                                  const KZVECTOR4& right) {
    SetRow(&camera, 0, right, 0.0f);
    SetRow(&camera, 1, up, 0.0f);
    SetRow(&camera, 2, back, 0.0f);
    SetRow(&camera, 3, position, 1.0f);
    dirty = static_cast<uint8_t>((dirty & ~KZSCENEVIEW_DIRTY_CAMERA) | KZSCENEVIEW_DIRTY_VIEW |
                                 KZSCENEVIEW_DIRTY_VIEW_PROJECTION | KZSCENEVIEW_DIRTY_CLIP_PLANES);
}

void KZSCENEVIEW::SetCameraFrame(const KZVECTOR4& position, const KZVECTOR4& forward, const KZVECTOR4& up,
                                 const KZVECTOR4& right) {
    if (!perspective) follow = 0;
    StoreCameraRows(position, Vector(-forward.x, -forward.y, -forward.z), up, right);
}

void KZSCENEVIEW::SetClipRange(float near_depth, float far_depth) {
    float half_width = std::fabs(pixel_max.x - pixel_min.x) * 0.5f;
    float half_height = std::fabs(pixel_max.y - pixel_min.y) * 0.5f;
    int32_t supersampling = g_screen_hooks.get_supersampling();
    if (!target && supersampling > 1) {
        half_width /= static_cast<float>(supersampling);
        half_height /= static_cast<float>(supersampling);
    }
    if (perspective) {
        // Perspective views keep their own fixed depth range; the arguments
        // only matter to 2-D views.
        rect_min = Vector(-half_width, half_height, -32.0f, rect_min.w);
        rect_max = Vector(half_width, -half_height, -100000.0f, rect_max.w);
    } else {
        rect_min = Vector(-half_width, half_height, near_depth, rect_min.w);
        rect_max = Vector(half_width, -half_height, far_depth, rect_max.w);
        StoreCameraRows(Vector(half_width, half_height, 0.0f), Vector(0, 0, -1), Vector(0, -1, 0), Vector(1, 0, 0));
    }
    follow = 1;
    dirty |= KZSCENEVIEW_DIRTY_RECT_CHANGE;
}

void KZSCENEVIEW::FollowTargetSize() {
    if (!full_target) return;
    int32_t width, height;
    TargetSize(*this, &width, &height);
    if (width == static_cast<int32_t>(std::lround(pixel_max.x - pixel_min.x)) &&
        height == static_cast<int32_t>(std::lround(pixel_max.y - pixel_min.y)))
        return;
    pixel_min = Vector(0.0f, 0.0f, pixel_min.z, pixel_min.w);
    pixel_max = Vector(static_cast<float>(width), static_cast<float>(height), pixel_max.z, pixel_max.w);
    full_target = CoversTarget(*this) ? 1 : 0;
    dirty |= KZSCENEVIEW_DIRTY_RECT_CHANGE;
    if (follow) SetClipRange(rect_min.z, rect_max.z);
}

float KZSCENEVIEW::GetProjectionScaleY() const {
    if (aspect) return scale_x * SafeDivide(std::fabs(rect_max.x - rect_min.x), std::fabs(rect_max.y - rect_min.y));
    return scale_y;
}

void KZSCENEVIEW::GetCameraFrame(KZVECTOR4* position, KZVECTOR4* forward, KZVECTOR4* up, KZVECTOR4* right) {
    UpdateCameraFrame();
    if (position) *position = Row(camera, 3);
    if (forward) {
        KZVECTOR4 back = Row(camera, 2);
        *forward = Vector(-back.x, -back.y, -back.z, -back.w);
    }
    if (up) *up = Row(camera, 1);
    if (right) *right = Row(camera, 0);
}

void KZSCENEVIEW::GetViewportRect(uint32_t out[6]) {
    UpdateViewportTransform();
    out[0] = static_cast<uint32_t>(viewport_x);
    out[1] = static_cast<uint32_t>(viewport_y);
    out[2] = static_cast<uint32_t>(viewport_width);
    out[3] = static_cast<uint32_t>(viewport_height);
    std::memcpy(&out[4], &viewport_min_depth, sizeof(float));
    std::memcpy(&out[5], &viewport_max_depth, sizeof(float));
}

void KZSCENEVIEW::GetViewMatrixSimple(KZMATRIX* out) {
    UpdateViewMatrix();
    const auto& v = view.m;
    *out = KZMATRIX{{{v[0][0], v[1][0], v[2][0], 0.0f},
                     {-v[0][1], -v[1][1], -v[2][1], 0.0f},
                     {-v[0][2], -v[1][2], -v[2][2], 0.0f},
                     {0.0f, 0.0f, 0.0f, 1.0f}}};
}

float KZSCENEVIEW::GetPixelScale(const KZVECTOR4& point, float length, KZVECTOR4* projected) {
    float inverse_w = KZSceneView_ProjectPoint(this, point, projected);
    return length * projection.m[0][0] * inverse_w * 0.5f * std::fabs(pixel_max.x - pixel_min.x);
}

namespace {
// True when no side plane has the sphere wholly outside it and no depth plane
// is nearer than depth_margin - r to it.
bool SphereWithinPlanes(KZSCENEVIEW* view, const KZVECTOR4& centre, float radius, float depth_margin) {
    view->UpdateClipPlanes();
    for (int lane = 0; lane < 4; ++lane) {
        KZPLANE plane = GetPlane(*view, kGroupSides, lane);
        if (Dot3(centre, plane) + plane.w < -radius) return false;
    }
    for (int lane = kLaneNear; lane <= kLaneFar; ++lane) {
        KZPLANE plane = GetPlane(*view, kGroupDepth, lane);
        if (Dot3(centre, plane) + plane.w - depth_margin < -radius) return false;
    }
    return true;
}
}  // namespace

bool KZSCENEVIEW::IsSphereVisible(const KZVECTOR4& centre, float radius) {
    return SphereWithinPlanes(this, centre, radius, 0.0f);
}

bool KZSCENEVIEW::IsSphereVisibleNearFar(const KZVECTOR4& centre, float radius) {
    // Lowering the depth distances by 2r asks the whole sphere to lie between
    // the near and far planes.
    return SphereWithinPlanes(this, centre, radius, 2.0f * radius);
}

void KZSCENEVIEW::UpdateAll() {
    UpdateViewProjection();
    UpdateProjection();
    UpdateInverseProjection();
    UpdateCameraFrame();
    UpdateViewMatrix();
    UpdateClipPlanes();
    UpdateViewportTransform();
}

void KZSCENEVIEW::BuildProjectionPair() {
    if (perspective)
        BuildPerspective();
    else
        BuildOrthographic();
    dirty &= static_cast<uint8_t>(~(KZSCENEVIEW_DIRTY_PROJECTION | KZSCENEVIEW_DIRTY_INVERSE_PROJECTION));
}

void KZSCENEVIEW::UpdateProjection() {
    if (!(dirty & KZSCENEVIEW_DIRTY_PROJECTION)) return;
    if (dirty & KZSCENEVIEW_DIRTY_INVERSE_PROJECTION) return BuildProjectionPair();
    if (perspective)
        PerspectiveProjectionFromInverse(inverse_projection, &projection);
    else
        InvertOrthographic(inverse_projection, &projection);
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_PROJECTION);
}

void KZSCENEVIEW::UpdateInverseProjection() {
    if (!(dirty & KZSCENEVIEW_DIRTY_INVERSE_PROJECTION)) return;
    if (dirty & KZSCENEVIEW_DIRTY_PROJECTION) return BuildProjectionPair();
    if (perspective)
        PerspectiveInverseFromProjection(projection, &inverse_projection);
    else
        InvertOrthographic(projection, &inverse_projection);
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_INVERSE_PROJECTION);
}

void KZSCENEVIEW::BuildPerspective() {
    float sx = scale_x, sy = GetProjectionScaleY();
    float x0 = rect_min.x, y0 = rect_min.y, n = rect_min.z;
    float x1 = rect_max.x, y1 = rect_max.y, f = rect_max.z;
    float d0 = pixel_min.z, d1 = pixel_max.z;
    projection = KZMATRIX{};
    projection.m[0][0] = sx;
    projection.m[1][1] = sy;
    projection.m[2][0] = SafeDivide(x0 + x1, x1 - x0);
    projection.m[2][1] = SafeDivide(y0 + y1, y0 - y1);
    projection.m[2][2] = -SafeDivide(n * d0 - f * d1, n - f);
    projection.m[2][3] = -1.0f;
    projection.m[3][2] = SafeDivide((d0 - d1) * f * n, n - f);
    PerspectiveInverseFromProjection(projection, &inverse_projection);
}

void KZSCENEVIEW::BuildOrthographic() {
    UpdateViewportTransform();
    const KZSCENEVIEW_SHARED* shared = KZSceneView_GetShared();
    float k = shared->depth_scale, o = shared->depth_offset;
    float x0 = rect_min.x, y0 = rect_min.y, n = rect_min.z;
    float x1 = rect_max.x, y1 = rect_max.y, f = rect_max.z;
    float a = k * pixel_min.z + o;
    float m = SafeDivide(k * pixel_max.z + o - a, f - n);
    float cx = SafeDivide(pixel_max.x - pixel_min.x, x1 - x0);
    float cy = SafeDivide(pixel_max.y - pixel_min.y, y1 - y0);
    float width = static_cast<float>(viewport_width), height = static_cast<float>(viewport_height);
    float vx = static_cast<float>(viewport_x), vy = static_cast<float>(viewport_y);
    projection = KZMATRIX{};
    projection.m[0][0] = cx * 2.0f / width;
    projection.m[3][0] = (pixel_min.x - cx * x0 - vx) * 2.0f / width - 1.0f;
    projection.m[1][1] = -cy * 2.0f / height;
    projection.m[3][1] = (pixel_min.y - cy * y0 - vy) * (-2.0f / height) + 1.0f;
    projection.m[2][2] = m;
    projection.m[3][2] = a - m * n;
    projection.m[3][3] = 1.0f;
    InvertOrthographic(projection, &inverse_projection);
}

namespace {
// V and C are each other's inverse; whichever is marked stale is derived from
// the other, or becomes the identity when both are stale.
void DeriveInverseFrame(KZSCENEVIEW* view, KZMATRIX* stale, const KZMATRIX& source, uint8_t stale_bit,
                        uint8_t source_stale_bit) {
    if (!(view->dirty & stale_bit)) return;
    if (view->dirty & source_stale_bit)
        *stale = Identity();
    else if (view->affine_camera)
        KZMatrix_InvertAffine(stale, source);
    else
        KZMatrix_InvertOrthonormal(stale, source);
    view->dirty &= static_cast<uint8_t>(~stale_bit);
}
}  // namespace

void KZSCENEVIEW::UpdateViewMatrix() {
    DeriveInverseFrame(this, &view, camera, KZSCENEVIEW_DIRTY_VIEW, KZSCENEVIEW_DIRTY_CAMERA);
}

void KZSCENEVIEW::UpdateCameraFrame() {
    DeriveInverseFrame(this, &camera, view, KZSCENEVIEW_DIRTY_CAMERA, KZSCENEVIEW_DIRTY_VIEW);
}

void KZSCENEVIEW::UpdateViewProjection() {
    if (!(dirty & KZSCENEVIEW_DIRTY_VIEW_PROJECTION)) return;
    UpdateProjection();
    UpdateViewMatrix();
    KZMatrix_Multiply(&view_projection, view, projection);
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_VIEW_PROJECTION);
}

void KZSCENEVIEW::UpdateViewportTransform() {
    if (!(dirty & KZSCENEVIEW_DIRTY_VIEWPORT)) return;
    ViewportAxis(pixel_min.x, pixel_max.x, &viewport_x, &viewport_width);
    ViewportAxis(pixel_min.y, pixel_max.y, &viewport_y, &viewport_height);
    float d0 = ClampUnit(pixel_min.z), d1 = ClampUnit(pixel_max.z);
    viewport_min_depth = d0 < d1 ? d0 : d1;
    viewport_max_depth = d0 < d1 ? d1 : d0;
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_VIEWPORT);
}

void KZSCENEVIEW::UpdateSidePlaneTerms() {
    if (!(dirty & KZSCENEVIEW_DIRTY_SIDE_TERMS)) return;
    UpdateInverseProjection();
    float (*terms)[4] = clip_planes[kGroupDepth];
    float left_axis, left_z, right_axis, right_z, top_axis, top_z, bottom_axis, bottom_z;
    if (perspective) {
        const auto& pi = inverse_projection.m;
        // Each edge has its own slope; without off-centre terms they pair up.
        SideTerms(pi[0][0] - pi[3][0], &left_axis, &left_z);
        SideTerms(pi[0][0] + pi[3][0], &right_axis, &right_z);
        SideTerms(pi[1][1] + pi[3][1], &top_axis, &top_z);
        SideTerms(pi[1][1] - pi[3][1], &bottom_axis, &bottom_z);
    } else {
        left_axis = right_axis = SignOf(inverse_projection.m[0][0]);
        top_axis = bottom_axis = SignOf(inverse_projection.m[1][1]);
        left_z = right_z = top_z = bottom_z = 0.0f;
    }
    terms[0][kLaneSideTermsX] = left_axis;
    terms[1][kLaneSideTermsX] = left_z;
    terms[2][kLaneSideTermsX] = right_axis;
    terms[3][kLaneSideTermsX] = right_z;
    terms[0][kLaneSideTermsY] = top_axis;
    terms[1][kLaneSideTermsY] = top_z;
    terms[2][kLaneSideTermsY] = bottom_axis;
    terms[3][kLaneSideTermsY] = bottom_z;
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_SIDE_TERMS);
}

void KZSCENEVIEW::UpdateClipPlanes() {
    if (!(dirty & KZSCENEVIEW_DIRTY_CLIP_PLANES)) return;
    UpdateSidePlaneTerms();
    UpdateViewMatrix();
    const float (*terms)[4] = clip_planes[kGroupDepth];
    float near_depth = rect_min.z, far_depth = rect_max.z;
    float depth_sign = SignOf(near_depth - far_depth);
    if (perspective) {
        // Side planes pass through the eye; their normals point inwards.
        SetWorldPlane(this, kGroupSides, 0, Vector(terms[0][kLaneSideTermsX], 0, terms[1][kLaneSideTermsX]), 0.0f);
        SetWorldPlane(this, kGroupSides, 1, Vector(-terms[2][kLaneSideTermsX], 0, terms[3][kLaneSideTermsX]), 0.0f);
        SetWorldPlane(this, kGroupSides, 2, Vector(0, -terms[0][kLaneSideTermsY], terms[1][kLaneSideTermsY]), 0.0f);
        SetWorldPlane(this, kGroupSides, 3, Vector(0, terms[2][kLaneSideTermsY], terms[3][kLaneSideTermsY]), 0.0f);
    } else {
        // The rectangle's own orientation decides which way is inside, so a
        // flipped rectangle still encloses what it shows.
        float sx = SignOf(rect_max.x - rect_min.x), sy = SignOf(rect_max.y - rect_min.y);
        SetWorldPlane(this, kGroupSides, 0, Vector(sx, 0, 0), -sx * rect_min.x);
        SetWorldPlane(this, kGroupSides, 1, Vector(-sx, 0, 0), sx * rect_max.x);
        SetWorldPlane(this, kGroupSides, 2, Vector(0, sy, 0), -sy * rect_min.y);
        SetWorldPlane(this, kGroupSides, 3, Vector(0, -sy, 0), sy * rect_max.y);
    }
    SetWorldPlane(this, kGroupDepth, kLaneNear, Vector(0, 0, -depth_sign), depth_sign * near_depth);
    SetWorldPlane(this, kGroupDepth, kLaneFar, Vector(0, 0, depth_sign), -depth_sign * far_depth);
    dirty &= static_cast<uint8_t>(~KZSCENEVIEW_DIRTY_CLIP_PLANES);
}

void KZSceneView_SetViewport(KZSCENEVIEW* view, const KZVECTOR4& minimum, const KZVECTOR4& maximum) {
    view->pixel_min = minimum;
    view->pixel_max = maximum;
    view->full_target = CoversTarget(*view) ? 1 : 0;
    view->dirty |= KZSCENEVIEW_DIRTY_RECT_CHANGE;
}

void KZSceneView_LookAt(KZSCENEVIEW* view, const KZVECTOR4& eye, const KZVECTOR4& target) {
    KZVECTOR4 forward = NormalisedOrZero(Vector(target.x - eye.x, target.y - eye.y, target.z - eye.z));
    KZVECTOR4 right = NormalisedOrZero(Cross(forward, Vector(0, 1, 0)));
    KZVECTOR4 up = Cross(right, forward);
    view->SetCameraFrame(eye, forward, up, right);
}

float KZSceneView_ProjectPoint(KZSCENEVIEW* view, const KZVECTOR4& point, KZVECTOR4* out) {
    view->UpdateViewProjection();
    view->UpdateViewportTransform();
    KZVECTOR4 v = TransformPoint(point, view->view_projection);
    float inverse_w;
    if (std::fabs(v.w) > 1e-8f)
        inverse_w = 1.0f / v.w;
    else
        inverse_w = v.w < 0.0f ? -1e8f : 1e8f;
    float x = v.x * inverse_w, y = v.y * inverse_w;
    out->x = (x + 1.0f) * 0.5f * static_cast<float>(view->viewport_width) + static_cast<float>(view->viewport_x);
    out->y = (1.0f - y) * 0.5f * static_cast<float>(view->viewport_height) + static_cast<float>(view->viewport_y);
    out->z = v.z * inverse_w;
    out->w = inverse_w;
    return inverse_w;
}

void KZSceneView_UnprojectPoint(KZSCENEVIEW* view, const KZVECTOR4& pixel, KZVECTOR4* out, int use_given_w) {
    view->UpdateInverseProjection();
    view->UpdateCameraFrame();
    view->UpdateViewportTransform();
    const auto& pi = view->inverse_projection.m;
    float w = 1.0f;
    if (view->perspective) {
        if (use_given_w) {
            w = pixel.w;
        } else {
            float denominator = pi[2][3] * pixel.z + pi[3][3];
            if (std::fabs(denominator) >= 1e-8f)
                w = 1.0f / denominator;
            else
                w = denominator < 0.0f ? -1e8f : 1e8f;
        }
    }
    float clip_x = ((pixel.x - static_cast<float>(view->viewport_x)) * 2.0f /
                        static_cast<float>(view->viewport_width) - 1.0f) * w;
    float clip_y = -((pixel.y - static_cast<float>(view->viewport_y)) * 2.0f /
                         static_cast<float>(view->viewport_height) - 1.0f) * w;
    KZVECTOR4 camera_point = Transform4(Vector(clip_x, clip_y, pixel.z * w, w), view->inverse_projection);
    KZVECTOR4 world = TransformPoint(camera_point, view->camera);
    *out = Vector(world.x, world.y, world.z, 1.0f);
}

namespace {
void InitCommon(KZSCENEVIEW* view, KZTEXTURE* target, uint8_t perspective) {
    *view = KZSCENEVIEW{};
    view->perspective = perspective;
    view->aspect = 1;
    view->dirty = 0xFF;
    view->follow = 1;
    view->target = target;
    int32_t width, height;
    TargetSize(*view, &width, &height);
    view->pixel_min = Vector(0.0f, 0.0f, 0.0f);
    view->pixel_max = Vector(static_cast<float>(width), static_cast<float>(height), 1.0f);
    view->full_target = CoversTarget(*view) ? 1 : 0;
}
}  // namespace

void KZSceneView_Init2D(KZSCENEVIEW* view, KZTEXTURE* target) {
    InitCommon(view, target, 0);
    view->SetClipRange(-0.95f, -1000.0f);
}

void KZSceneView_Init3D(KZSCENEVIEW* view, KZTEXTURE* target) {
    InitCommon(view, target, 1);
    // 10922 / 2 = 5461 units: half of a 60-degree horizontal field of view.
    view->SetFieldOfView(10922, 1);
    KZSceneView_LookAt(view, Vector(0, 0, 0), Vector(0, 0, 1));
    view->SetClipRange(-32.0f, -100000.0f);
}

KZSCENEVIEW_SHARED* KZSceneView_GetShared() {
    if (g_shared) return g_shared;
    g_shared = static_cast<KZSCENEVIEW_SHARED*>(KZBoot_FindModuleEntry(KZBOOT_KEY_SCENE_VIEW_STATE));
    if (!g_shared) {
        g_module_shared = KZSCENEVIEW_SHARED{};
        g_module_shared.depth_scale = 0.999f;
        g_module_shared.depth_offset = 0.0001f;
        g_shared = &g_module_shared;
        KZBoot_AddModuleEntry(KZBOOT_KEY_SCENE_VIEW_STATE, g_shared);
    }
    return g_shared;
}

void KZSceneView_InitModule() {
    KZSceneView_GetShared();
    KZSceneView_InitDefault();
}

void KZSceneView_InitDefault() {
    KZSCENEVIEW_SHARED* shared = KZSceneView_GetShared();
    if (shared->use_count++ != 0) return;
    KZSCENEVIEW* view = &shared->default_view;
    KZSceneView_Init2D(view, nullptr);
    view->rect_min = Vector(-1.0f, 1.0f, 1.0f);
    view->rect_max = Vector(1.0f, -1.0f, 0.0f);
    view->projection = Identity();
    view->inverse_projection = Identity();
    view->camera = Identity();
    // The camera frame is marked as derived from the view matrix, so that
    // must be the identity too, not the zeroed record's matrix.
    view->view = Identity();
    view->dirty = 0xFA;
}

KZSCENEVIEW* KZSceneView_GetDefaultView() { return &KZSceneView_GetShared()->default_view; }

void KZSceneView_SetScreenHooks(const KZSCENEVIEW_SCREEN_HOOKS* hooks) {
    g_screen_hooks.get_back_buffer = hooks && hooks->get_back_buffer ? hooks->get_back_buffer : NoBackBuffer;
    g_screen_hooks.get_supersampling = hooks && hooks->get_supersampling ? hooks->get_supersampling : NoSupersampling;
}

void KZSceneView_GetEyeClipPlanes(KZSCENEVIEW* view, KZPLANE out[4]) {
    view->UpdateClipPlanes();
    float shift = view->eye_offset + view->eye_scale * static_cast<float>(view->viewport_width);
    KZPLANE left = GetPlane(*view, kGroupSides, 0), right = GetPlane(*view, kGroupSides, 1);
    out[0] = KZPLANE{left.x, left.y, left.z, left.w + shift};
    out[1] = KZPLANE{right.x, right.y, right.z, right.w - shift};
    out[2] = KZPLANE{left.x, left.y, left.z, left.w - shift};
    out[3] = KZPLANE{right.x, right.y, right.z, right.w + shift};
}

void KZSceneView_Apply(KZSCENEVIEW_DEVICE_STATE* device, KZSCENEVIEW* view) {
    view->UpdateAll();
    device->projection = view->projection;
    device->inverse_projection = view->inverse_projection;
    device->camera = view->camera;
    device->view = view->view;
    device->camera_position = Row(view->camera, 3);
    if (device->supports_eye_planes && (view->eye_offset != 0.0f || view->eye_scale != 0.0f)) {
        KZPLANE planes[4];
        KZSceneView_GetEyeClipPlanes(view, planes);
        for (int eye = 0; eye < 2; ++eye) {
            // The second eye's pair comes first.
            const KZPLANE* pair = &planes[(1 - eye) * 2];
            device->eye_constants[eye][4] = pair[0];
            device->eye_constants[eye][0] = pair[1];
        }
    }
    device->constants[19] = Vector(view->pixel_min.x, view->pixel_min.y, view->pixel_max.x - view->pixel_min.x,
                                   view->pixel_max.y - view->pixel_min.y);
}
