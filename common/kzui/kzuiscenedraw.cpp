// Drawing of the elements that show scene resources: scenes with their
// placed texts and materials, sprites, and the cameras and lighting the
// groups above them choose.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzscenematerial.h"
#include "kzlibrary/text/kztext.h"

namespace {

constexpr string_crc kSceneResource = KZStringCrcConst("Resource");
constexpr string_crc kSceneType = KZStringCrcConst("SCNE");
constexpr string_crc kTextureType = KZStringCrcConst("TXTR");
constexpr string_crc kSceneNone = KZStringCrcConst("NONE");
constexpr string_crc kSceneDefault = KZStringCrcConst("DEFAULT");
constexpr string_crc kCameraScene = KZStringCrcConst("OverrideCameraScene");
constexpr string_crc kCameraName = KZStringCrcConst("OverrideCameraName");
constexpr string_crc kLightingScene = KZStringCrcConst("OverrideLightingScene");
constexpr string_crc kLightingElement = KZStringCrcConst("LightingElement");
constexpr string_crc kLightingResource = 0x3a66ae32u;
constexpr string_crc kAnimatedCamera = 0x77bee758u;
constexpr string_crc kUseCamera = KZStringCrcConst("UseCamera");
constexpr string_crc kUseGameCamera = KZStringCrcConst("UseGameCamera");
constexpr string_crc kUseLighting = KZStringCrcConst("UseLighting");
constexpr string_crc kQuietCamera = 0x4bb83957u;  // also: draw with the 2-D view
constexpr string_crc kNotRelative = 0x9f62699du;
constexpr string_crc kSceneTime = KZStringCrcConst("SceneTime");
constexpr string_crc kSceneRate = KZStringCrcConst("SceneRate");
constexpr string_crc kSceneStart = KZStringCrcConst("SceneStart");
constexpr string_crc kSceneEnd = KZStringCrcConst("SceneEnd");
constexpr string_crc kFitFrameChild = 0xf723f853u;
constexpr string_crc kFramePiece = 0x8a901914u;
constexpr string_crc kSetWidth = KZStringCrcConst("SetWidth");
constexpr string_crc kSetWidthBackwards = 0xa2c73f0eu;
constexpr string_crc kSetWidthFront = KZStringCrcConst("SetWidthFront");
constexpr string_crc kSetWidthBack = KZStringCrcConst("SetWidthBack");
constexpr string_crc kSetHeight = KZStringCrcConst("SetHeight");
constexpr string_crc kTextWidthOffset = KZStringCrcConst("TextWidthOffset");
constexpr string_crc kTextHeightOffset = KZStringCrcConst("TextHeightOffset");
constexpr string_crc kFrameScale[2] = {KZStringCrcConst("Scale.x"), KZStringCrcConst("Scale.y")};
constexpr string_crc kFramePosition[2] = {KZStringCrcConst("Position.x"), KZStringCrcConst("Position.y")};
// How far a UI view taken from a scene camera stands behind it.
constexpr float kViewPullBack = 1492.5f;
constexpr string_crc kSceneClearZ = KZStringCrcConst("ClearZ");
constexpr string_crc kTextLabel = KZStringCrcConst("TextLabel");
constexpr string_crc kSceneTextField = KZStringCrcConst("TextField");
constexpr string_crc kTextWidth = KZStringCrcConst("TextWidth");
constexpr string_crc kDefaultSceneText = 0xf6a773f5u;
constexpr string_crc kMaterialName = KZStringCrcConst("MaterialName");
constexpr string_crc kMaterialReplacement = 0xfdea9717u;
constexpr string_crc kMaterialApply = 0x656ac9cdu;
constexpr string_crc kSpriteSize[] = {KZStringCrcConst("Size.x"), KZStringCrcConst("Size.y")};
constexpr string_crc kSpriteUvMin[] = {KZStringCrcConst("UVMin.x"), KZStringCrcConst("UVMin.y")};
constexpr string_crc kSpriteUvMax[] = {KZStringCrcConst("UVMax.x"), KZStringCrcConst("UVMax.y")};

constexpr uint16_t kSceneOutlineTexts = 0x0002;
constexpr uint16_t kSceneIgnoresParent = 0x0200;
constexpr uint16_t kSceneDrawsTexts = 0x2000;
constexpr uint16_t kSceneAppliesMaterials = 0x4000;
constexpr uint16_t kSceneBlinks = 0x0001;
constexpr uint32_t kUiFlagOutlineTexts = 0x4;
constexpr uint32_t kTextOutlineColour = 0xFF0080FFu;
// The projection of view 0 is made for a 1280-wide screen.
constexpr float kReferenceHalfWidth = 640.0f;

KZUI_SCENE_SOURCE g_scene_source = nullptr;

float SceneDrawFloat(KZUIDATABASE* db, string_crc key, float fallback) {
    return db ? db->GetFloatOr(key, fallback) : fallback;
}
int32_t SceneDrawInt(KZUIDATABASE* db, string_crc key, int32_t fallback) {
    return db ? db->GetIntOr(key, fallback) : fallback;
}
string_crc SceneDrawName(KZUIDATABASE* db, string_crc key) {
    string_crc name = 0;
    return db && db->GetStringCrc(key, &name) ? name : 0;
}

const KZSCENE_CAMERA* SceneDrawFindCamera(const KZSCENE* scene, string_crc name) {
    for (int32_t i = 0; scene && i < scene->camera_count; ++i)
        if (scene->cameras[i].name_hash == name) return &scene->cameras[i];
    return nullptr;
}

void SceneDrawSetTime(KZSCENE* scene, float time) {
    if (scene->current_time == time) return;
    scene->current_time = time;
    KZSceneAnimation_SetTime(&scene->animation, time, 0);
}

// The rigid inverse of a frame whose rows x, y, z are unit axes.
KZUI_MATRIX SceneDrawRigidInverse(const KZUI_MATRIX& m) {
    KZUI_MATRIX out = KZUI_MATRIX::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = m.m[c][r];
    for (int c = 0; c < 3; ++c)
        out.m[3][c] = -(m.m[3][0] * out.m[0][c] + m.m[3][1] * out.m[1][c] + m.m[3][2] * out.m[2][c]);
    return out;
}

KZUI_MATRIX SceneDrawFrame(const float local[16]) {
    KZUI_MATRIX m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = local[4 * r + c];
    return m;
}

// A row vector through a matrix, w included.
void SceneDrawTransform(const KZUI_MATRIX& m, const float in[4], float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
}

}  // namespace

void KZUI_SetSceneSource(KZUI_SCENE_SOURCE source) { g_scene_source = source; }

KZSCENE* KZUI_FindScene(string_crc name) {
    if (!name) return nullptr;
    if (auto* scene = static_cast<KZSCENE*>(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, kSceneType)))
        return scene;
    return g_scene_source ? g_scene_source(name) : nullptr;
}

KZTEXTURE* KZUI_FindTexture(string_crc name) {
    return name ? static_cast<KZTEXTURE*>(KZUI_FindContextResource(KZRESOURCE_SECTION::DRAM, name, kTextureType))
                : nullptr;
}

void KZUI::ApplyView(int32_t view, const KZUI_MATRIX& camera, float projection_scale) {
    current_view = view;
    current_camera = camera;
    if (draw_sink) draw_sink->SetView(view, camera, projection_scale);
}

void KZUI::UploadLighting(KZUILIGHTING* record) {
    float registers[KZUILIGHTING_UPLOAD_REGISTERS][4];
    // Camera-relative lights follow the camera of the view just applied.
    (record ? record : &lighting[9])->Upload(&current_camera.m[0][0], registers);
    if (draw_sink) draw_sink->UploadLighting(registers, KZUILIGHTING_UPLOAD_REGISTERS, record ? record->environment : 0);
}

void KZUI::ClearDepth() {
    if (draw_sink) draw_sink->ClearDepth();
}

void KZUI::MakeCameraRelative(const KZSCENE_CAMERA* camera, KZUI_MATRIX* out) const {
    *out = SceneDrawFrame(camera->local);
    const KZSCENE_CAMERA* group = cameras[KZUI_DRAW_STACK_DEPTH];
    if (group) *out = *out * SceneDrawFrame(group->local);
}

void KZUI::PushGroupCamera(KZUIDATABASE* db, bool* pushed) {
    const string_crc scene_name = SceneDrawName(db, kCameraScene);
    if (!scene_name || !CameraStackHasRoom()) return;
    if (scene_name == kSceneNone) {
        cameras[++camera_depth] = nullptr;
        *pushed = true;
        return;
    }
    KZSCENE* scene = KZUI_FindScene(scene_name);
    if (!scene) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, scene_name);
        return;
    }
    const string_crc camera_name = SceneDrawName(db, kCameraName);
    const KZSCENE_CAMERA* camera =
        camera_name && camera_name != kSceneDefault ? SceneDrawFindCamera(scene, camera_name) : nullptr;
    if (!camera) return;
    cameras[++camera_depth] = camera;
    *pushed = true;
    SceneDrawSetTime(scene, SceneDrawFloat(db, kSceneTime, 0.0f));
}

bool KZUI::ApplyAnimatedCamera(KZUIELEMENT* group) {
    const string_crc source_name = SceneDrawName(group->values, kAnimatedCamera);
    if (!source_name) return false;
    KZUIELEMENT* source = group->FindChildByAnyName(source_name);
    if (!source && group->parent) source = group->parent->FindChildByAnyName(source_name);
    if (!source) return false;
    KZSCENE* scene = KZUI_FindScene(SceneDrawName(source->values, kSceneResource));
    if (!scene) return false;
    SceneDrawSetTime(scene, SceneDrawFloat(source->values, kSceneTime, 0.0f));
    bool pushed = false;
    const KZSCENE_CAMERA* camera = SelectCamera(source->values, scene, &pushed);
    if (pushed) --camera_depth;
    if (!camera) return false;
    cameras[KZUI_DRAW_STACK_DEPTH] = camera;
    ++animated_camera_groups;
    ApplyView(0, SceneDrawFrame(camera->local), kReferenceHalfWidth / half_width);
    return true;
}

bool KZUI::PushLightingRecord(KZSCENE* rig, const KZUILIGHTING* copy) {
    if (!LightingStackHasRoom()) return false;
    KZUILIGHTING& record = lighting[++lighting_depth];
    if (copy) {
        record = *copy;
        return true;
    }
    record.Init();
    record.SetRig(rig);
    if (record.count >= 1) return true;
    --lighting_depth;
    KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_RIG_WITHOUT_LIGHTS, rig ? rig->name_hash : 0);
    return false;
}

void KZUI::PushGroupLighting(KZUIELEMENT* group, bool animated, bool* pushed) {
    KZUIDATABASE* db = group->values;
    // A lighting element held in another layout names the rig.
    if (KZUIELEMENT* holder = KZUI_FindLayout(SceneDrawName(db, kLightingResource))) {
        KZUIELEMENT* light = holder->FindChildByAnyName(SceneDrawName(holder->values, kLightingElement));
        KZSCENE* rig = light ? KZUI_FindScene(SceneDrawName(light->values, kSceneResource)) : nullptr;
        if (rig && PushLightingRecord(rig, nullptr)) {
            *pushed = true;
            if (animated) {
                KZUILIGHTING& record = lighting[lighting_depth];
                record.matrix_switch = 1;
                std::copy(cameras[KZUI_DRAW_STACK_DEPTH]->local, cameras[KZUI_DRAW_STACK_DEPTH]->local + 16,
                          record.light_matrix);
            }
            return;
        }
    }
    const string_crc rig_name = SceneDrawName(db, kLightingScene);
    if (!rig_name || !LightingStackHasRoom()) return;
    if (rig_name == kSceneNone) {
        *pushed = PushLightingRecord(nullptr, &lighting[9]);
        return;
    }
    KZSCENE* rig = KZUI_FindScene(rig_name);
    if (!rig) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, rig_name);
        return;
    }
    SceneDrawSetTime(rig, SceneDrawFloat(db, kSceneTime, 0.0f));
    *pushed = PushLightingRecord(rig, nullptr);
}

const KZSCENE_CAMERA* KZUI::SelectCamera(KZUIDATABASE* db, KZSCENE* drawn, bool* pushed) {
    *pushed = false;
    const KZSCENE_CAMERA* group = cameras[KZUI_DRAW_STACK_DEPTH];
    if (group && animated_camera_groups > 0) return group;
    const bool quiet = SceneDrawInt(db, kQuietCamera, 0) != 0;
    const string_crc scene_name = SceneDrawName(db, kCameraScene);
    if (scene_name && scene_name != kSceneNone && SceneDrawInt(db, kUseGameCamera, 0) == 0) {
        if (KZSCENE* scene = KZUI_FindScene(scene_name)) {
            const string_crc camera_name = SceneDrawName(db, kCameraName);
            if (camera_name) {
                const KZSCENE_CAMERA* camera = SceneDrawFindCamera(scene, camera_name);
                if (!camera && !quiet) KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_CAMERA, camera_name);
                if (CameraStackHasRoom()) {
                    cameras[++camera_depth] = camera;
                    *pushed = true;
                }
                SceneDrawSetTime(scene, SceneDrawFloat(db, kSceneTime, 0.0f));
                if (camera) return camera;
            }
        } else {
            KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, scene_name);
        }
    }
    if (camera_depth >= 0 && cameras[camera_depth]) return cameras[camera_depth];
    const string_crc use_camera = SceneDrawName(db, kUseCamera);
    if (drawn && use_camera && !quiet) {
        if (const KZSCENE_CAMERA* camera = SceneDrawFindCamera(drawn, use_camera)) return camera;
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_CAMERA, use_camera);
    }
    return group;
}

KZUILIGHTING* KZUI::SelectLighting(KZUIDATABASE* db, KZSCENE* drawn, bool* pushed) {
    *pushed = false;
    const string_crc rig_name = SceneDrawName(db, kLightingScene);
    if (rig_name && rig_name != kSceneNone) {
        KZSCENE* rig = KZUI_FindScene(rig_name);
        if (!rig) {
            KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, rig_name);
        } else if (LightingStackHasRoom()) {
            KZUILIGHTING& record = lighting[++lighting_depth];
            record.Init();
            record.SetRig(rig);
            if (record.count >= 1) {
                *pushed = true;
                return &record;
            }
            --lighting_depth;
        }
    }
    if (lighting_depth >= 0 && lighting[lighting_depth].count > 0) return &lighting[lighting_depth];
    if (drawn && SceneDrawInt(db, kUseLighting, 0) != 0) {
        KZUILIGHTING& scratch = lighting[8];
        scratch.Init();
        scratch.SetRig(drawn);
        if (scratch.count > 0) return &scratch;
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_RIG_WITHOUT_LIGHTS, drawn->name_hash);
    }
    return nullptr;
}

void KZUI::DrawScene(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUIDATABASE* db = element->values;
    const string_crc scene_name = SceneDrawName(db, kSceneResource);
    KZSCENE* scene = KZUI_FindScene(scene_name);
    if (!scene) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, scene_name);
        return;
    }
    const bool two_d = SceneDrawInt(db, kQuietCamera, 0) != 0;
    const float scene_time = SceneDrawFloat(db, kSceneTime, 0.0f);
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element,
                              (element->flags & kSceneIgnoresParent) ? KZUI_MATRIX::Identity() : parent);
    bool pushed_camera = false, pushed_lighting = false;
    if (hold_view == 0) {
        if (SceneDrawInt(db, kSceneClearZ, 0) != 0) ClearDepth();
        const int32_t view = two_d ? 1 : 0;
        KZUI_MATRIX frame = view_camera[view];
        if (const KZSCENE_CAMERA* camera = SelectCamera(db, scene, &pushed_camera)) {
            if (cameras[KZUI_DRAW_STACK_DEPTH] && camera != cameras[KZUI_DRAW_STACK_DEPTH] &&
                SceneDrawInt(db, kNotRelative, 0) == 0)
                MakeCameraRelative(camera, &frame);
            else
                frame = SceneDrawFrame(camera->local);
        }
        ApplyView(view, frame, view == 0 ? kReferenceHalfWidth / half_width : 1.0f);
    }
    if (hold_lighting == 0) UploadLighting(SelectLighting(db, scene, &pushed_lighting));
    if ((flag_word & KZUI_FLAG_PAUSED) || scene->current_time != scene_time) SceneDrawSetTime(scene, scene_time);
    if (KZUIELEMENT* fitted = element->FindChildByAnyName(SceneDrawName(db, kFitFrameChild)))
        FitFramesToText(element, fitted, scene);
    if (element->flags & kSceneAppliesMaterials) ApplyMaterialChildren(element, scene);
    if (draw_sink) draw_sink->DrawScene(element, scene, transform);
    if (element->flags & kSceneDrawsTexts) DrawSceneTexts(element, scene, transform);
    if (pushed_lighting) --lighting_depth;
    if (pushed_camera) --camera_depth;
}

KZSITETEXT* KZUI::SelectSceneText(KZUIELEMENT* text_element, KZSCENE* scene) {
    KZUIVALUE label;
    if (!scene || !text_element->values || !text_element->values->GetValue(kTextLabel, &label)) return nullptr;
    if (label.type == KZUIVALUE_INT) {
        const int32_t index = label.payload.i;
        return index >= 0 && index < scene->site_text_count ? &scene->site_texts[index] : nullptr;
    }
    const string_crc id = label.GetStringCrc(text_element->values);
    for (int32_t i = 0; id && i < scene->site_text_count; ++i) {
        const kzwchar* name = scene->site_texts[i].owned_text;
        if (name && KZString_CrcWide(name, KZCRC_MAX_TEXT_LENGTH) == id) {
            // Later frames take the text by its index.
            text_element->values->SetValue(kTextLabel, KZUIVALUE::Int(i));
            return &scene->site_texts[i];
        }
    }
    return nullptr;
}

bool KZUI::PickSceneText(KZUIELEMENT* element, const KZSITETEXT* text, const KZSCENE* scene,
                         const KZUI_MATRIX& text_matrix, float box_x, float width, float height) {
    const float corners[4][4] = {
        {box_x, 0, 0, 1}, {box_x + width, 0, 0, 1}, {box_x + width, height, 0, 1}, {box_x, height, 0, 1}};
    const KZUI_MATRIX to_clip = text_matrix * view_projection[current_view == 0 ? 0 : 1];
    float clip[4][4];
    for (int i = 0; i < 4; ++i) {
        SceneDrawTransform(to_clip, corners[i], clip[i]);
        // A perspective view leaves w other than 1.
        if (clip[i][3] != 0.0f && clip[i][3] != 1.0f)
            for (int c = 0; c < 3; ++c) clip[i][c] /= clip[i][3];
    }
    const float px = 2.0f * pointer_position[0] - 1.0f, py = 1.0f - 2.0f * pointer_position[1];
    const float quad[4][2] = {{clip[0][0], clip[0][1]}, {clip[1][0], clip[1][1]}, {clip[2][0], clip[2][1]},
                              {clip[3][0], clip[3][1]}};
    if (!KZUI_IsPointInQuad(quad, px, py)) return false;
    pointer.element = element;
    pointer.scene = scene;
    pointer.text = text;
    pointer.valid = 1;
    pointer.depth_near = pointer.depth_far = clip[0][2];
    for (const float* corner : clip) {
        pointer.depth_near = std::min(pointer.depth_near, corner[2]);
        pointer.depth_far = std::max(pointer.depth_far, corner[2]);
    }
    return true;
}

void KZUI::DrawSceneTexts(KZUIELEMENT* element, KZSCENE* scene, const KZUI_MATRIX& transform) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (child->type != KZUI_TYPE_SCENETEXT || !child->values) continue;
        if ((child->flags & kSceneBlinks) && blink_phase == 1) continue;
        if (child->values->GetIntOr(KZUI_KEY_VISIBLE, 1) == 0) continue;
        KZSITETEXT* text = SelectSceneText(child, scene);
        if (!text) continue;
        string_crc id = kDefaultSceneText;
        child->values->GetStringCrc(kSceneTextField, &id);
        // The placed text's frame under the element; text is laid out downward.
        KZUI_MATRIX matrix = SceneDrawFrame(text->transform) * transform;
        for (int c = 0; c < 4; ++c) matrix.m[1][c] = -matrix.m[1][c];
        const float box_x = text->rect_left;
        const float own_width = child->values->GetFloatOr(kTextWidth, -1.0f);
        const float width = own_width >= 0.0f ? own_width : text->rect_right;
        const float height = text->rect_bottom;
        current_element = child;
        if (draw_sink) draw_sink->PrintText(child, KZUI_GetUiString(id), box_x, width, height, matrix);
        if (text_picking && (text->site_word & KZUI_SITETEXT_PICKABLE))
            PickSceneText(child, text, scene, matrix, box_x, width, height);
        if (draw_sink && ((element->flags & kSceneOutlineTexts) || (flag_word & kUiFlagOutlineTexts))) {
            const float box[5][2] = {
                {box_x, 0}, {box_x + width, 0}, {box_x + width, height}, {box_x, height}, {box_x, 0}};
            draw_sink->DrawLines(box, 5, kTextOutlineColour, matrix);
            const float origin[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
            draw_sink->DrawLines(origin, 4, kTextOutlineColour, matrix);
        }
    }
}

void KZUI::ApplyMaterialChildren(KZUIELEMENT* element, KZSCENE* scene) {
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (child->type != KZUI_TYPE_MATERIALCALLBACK || !child->values) continue;
        KZUIVALUE apply;
        if (!child->values->GetValue(kMaterialApply, &apply)) continue;
        // A nonzero number keeps the child applied every frame; anything else
        // applies it this one last time.
        int32_t every_frame = 0;
        if (!(KZUIVALUE::ResolveInt(apply, &every_frame, child->values) && every_frame != 0))
            child->values->RemoveValue(kMaterialApply);
        ApplyMaterialChild(scene, element, child);
    }
}

void KZUI::ApplyMaterialChild(KZSCENE* scene, KZUIELEMENT* scene_element, KZUIELEMENT* child) {
    const string_crc name = SceneDrawName(child->values, kMaterialName);
    const string_crc replacement = SceneDrawName(child->values, kMaterialReplacement);
    KZSCENE_MATERIAL* material = KZSceneMaterial_Find(scene->materials, scene->material_count, name);
    if (!material) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_MATERIAL, name);
        return;
    }
    material->enable = SceneDrawInt(child->values, KZUI_KEY_VISIBLE, 1) != 0 ? -1 : 0;
    if (child->callback_flags & KZUIELEMENT_CALLBACK_MATERIAL_BOUND) {
        auto* bound = KZ_Cast<KZUIMATERIALCALLBACKHANDLER>(child->handler);
        if (bound && bound->HandleCallback(material, replacement, scene_element, child)) return;
    }
    for (KZUIMATERIALCALLBACKHANDLER* handler : material_handlers_[0])
        if (handler && handler->HandleCallback(material, replacement, scene_element, child)) return;
}

void KZUI::AddMaterialHandler(int32_t list, KZUIMATERIALCALLBACKHANDLER* handler) {
    if (list < KZUI_MATERIAL_LIST_APPLY || list > KZUI_MATERIAL_LIST_BIND || !handler) return;
    for (KZUIMATERIALCALLBACKHANDLER*& slot : material_handlers_[list - 1])
        if (!slot) {
            slot = handler;
            return;
        }
}

void KZUI::RemoveMaterialHandler(int32_t list, KZUIMATERIALCALLBACKHANDLER* handler) {
    if (list < KZUI_MATERIAL_LIST_APPLY || list > KZUI_MATERIAL_LIST_BIND) return;
    auto& slots = material_handlers_[list - 1];
    auto* end = std::remove(std::begin(slots), std::end(slots), handler);
    std::fill(end, std::end(slots), nullptr);
}

void KZUI::BindMaterialCallbacks(KZUIELEMENT* element) {
    if (!element) return;
    const bool passes_on = element->type == KZUI_TYPE_GROUP ||
                           (element->type == KZUI_TYPE_SCENE3D && (element->flags & kSceneAppliesMaterials));
    if (!passes_on) return;
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) {
        if (child->type != KZUI_TYPE_MATERIALCALLBACK) {
            BindMaterialCallbacks(child);
            continue;
        }
        for (KZUIMATERIALCALLBACKHANDLER* handler : material_handlers_[KZUI_MATERIAL_LIST_BIND - 1])
            if (handler && handler->AcceptsElement(element, child)) {
                child->handler = handler;
                child->callback_flags |= KZUIELEMENT_CALLBACK_MATERIAL_BOUND;
                break;
            }
    }
}

void KZUI::FitFramesToText(KZUIELEMENT* frame, KZUIELEMENT* text_element, KZSCENE* scene) {
    KZSITETEXT* site = SelectSceneText(text_element, scene);
    KZTEXT* text = measuring_text;
    if (!site || !text) return;
    // Frames are sized in their own units: undo the scales above them.
    float scale[2] = {1.0f, 1.0f};
    for (KZUIELEMENT* at = frame; at; at = at->parent)
        for (int axis = 0; axis < 2; ++axis) scale[axis] *= SceneDrawFloat(at->values, kFrameScale[axis], 1.0f);
    // The placed text's presentation, measured as it would print.
    text->font = site->font;
    text->rect_left = site->rect_left, text->rect_right = site->rect_right;
    text->rect_top = site->rect_top, text->rect_bottom = site->rect_bottom;
    text->horizontal_alignment = site->horizontal_alignment;
    text->layout_mode = site->layout_mode;
    text->line_spacing = site->line_spacing;
    text->text_style = site->text_style;
    std::copy(site->transform, site->transform + 16, text->transform);
    string_crc id = 0;
    const kzwchar* string = text_element->values && text_element->values->GetStringCrc(kSceneTextField, &id)
                                ? KZUI_GetUiString(id)
                                : u"Sample";
    const float width = text->MeasureString(string, nullptr);
    const float height = std::fabs(text->pen[1] - text->rect_top);
    float fitted_width = scale[0] * SceneDrawFloat(text_element->values, kTextWidthOffset, 0.0f) + width;
    float fitted_height = scale[1] * SceneDrawFloat(text_element->values, kTextHeightOffset, 0.0f) + height;
    if (scale[0] != 0.0f && scale[1] != 0.0f) {
        fitted_width /= scale[0];
        fitted_height /= scale[1];
    }
    for (KZUIELEMENT* child = frame->first_child; child; child = child->next) {
        if (!child->values) continue;
        if (child->type == KZUI_TYPE_MATERIALCALLBACK) {
            child->values->SetValue(KZUI_KEY_VISIBLE, KZUIVALUE::Int(width > 0.0f ? 1 : 0));
            continue;
        }
        if (child->type != kFramePiece) continue;
        // Checked in this order: a later setting wins.
        const struct {
            string_crc key;
            float share;
        } pieces[] = {{kSetWidth, 1.0f}, {kSetWidthBackwards, -1.0f}, {kSetWidthFront, 0.5f}, {kSetWidthBack, -0.5f}};
        for (const auto& piece : pieces)
            if (child->values->GetIntOr(piece.key, 0) == 1)
                child->values->SetValue(kFramePosition[0], KZUIVALUE::Float(piece.share * fitted_width));
        if (child->values->GetIntOr(kSetHeight, 0) == 1)
            child->values->SetValue(kFramePosition[1], KZUIVALUE::Float(-fitted_height));
    }
}

int KZUI::SetViewFromSceneCamera(KZUIELEMENT* element, int32_t which) {
    KZUIDATABASE* db = element ? element->values : nullptr;
    const float rate = SceneDrawFloat(db, kSceneRate, 0.0f);
    const float time = SceneDrawFloat(db, kSceneTime, 0.0f);
    float start = SceneDrawFloat(db, kSceneStart, 0.0f), end = SceneDrawFloat(db, kSceneEnd, 0.0f);
    if (rate < 0.0f) std::swap(start, end);
    KZSCENE* scene = KZUI_FindScene(SceneDrawName(db, kSceneResource));
    const KZSCENE_CAMERA* camera = SceneDrawFindCamera(scene, SceneDrawName(db, kUseCamera));
    if (!camera) return 0;
    // The camera as it stands at that end of the clip; the scene is then put
    // back to the element's own time.
    SceneDrawSetTime(scene, which == 0 ? end : start);
    const KZUI_MATRIX frame = SceneDrawFrame(camera->local);
    SceneDrawSetTime(scene, time);
    KZUI_MATRIX pulled_back = KZUI_MATRIX::Identity();
    pulled_back.m[3][2] = kViewPullBack;
    view_matrix[which == 1 ? 1 : 0] = SceneDrawRigidInverse(frame) * pulled_back;
    return 1;
}

void KZUI::DrawSprite(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    KZUIDATABASE* db = element->values;
    const KZTEXTURE* texture = KZUI_FindTexture(SceneDrawName(db, kSceneResource));
    ApplyView(0, view_camera[0], kReferenceHalfWidth / half_width);
    UploadLighting(lighting_depth >= 0 ? &lighting[lighting_depth] : &lighting[9]);
    const float w = SceneDrawFloat(db, kSpriteSize[0], 64.0f) / 2, h = SceneDrawFloat(db, kSpriteSize[1], 64.0f) / 2;
    const float u0 = SceneDrawFloat(db, kSpriteUvMin[0], 0.0f), v0 = SceneDrawFloat(db, kSpriteUvMin[1], 0.0f);
    const float u1 = SceneDrawFloat(db, kSpriteUvMax[0], 1.0f), v1 = SceneDrawFloat(db, kSpriteUvMax[1], 1.0f);
    const KZUI_SPRITE_VERTEX quad[4] = {{-w, h, 0, 0xFFFFFFFFu, u0, v0},
                                        {w, h, 0, 0xFFFFFFFFu, u1, v0},
                                        {w, -h, 0, 0xFFFFFFFFu, u1, v1},
                                        {-w, -h, 0, 0xFFFFFFFFu, u0, v1}};
    if (draw_sink) draw_sink->DrawQuad(element, texture, quad, transform);
}
