// The drawing walk of an element tree (placement, cameras, lighting and
// texts); what it draws goes to the UI's drawing sink.
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"

namespace {

constexpr string_crc kPreDraw = KZStringCrcConst("PreDraw");
constexpr string_crc kPostDraw = KZStringCrcConst("PostDraw");
constexpr string_crc kRender = KZStringCrcConst("Render");
constexpr string_crc kRenderOverrideCameraScene = KZStringCrcConst("OverrideCameraScene");
constexpr string_crc kOverrideLightingScene = KZStringCrcConst("OverrideLightingScene");
constexpr string_crc kNone = KZStringCrcConst("NONE");
constexpr string_crc kWidth = KZStringCrcConst("Width");
constexpr string_crc kHeight = KZStringCrcConst("Height");
constexpr string_crc kJustification = KZStringCrcConst("Justification");
constexpr string_crc kTextField = KZStringCrcConst("TextField");
constexpr string_crc kRenderResource = KZStringCrcConst("Resource");
constexpr uint16_t kBlinks = 0x0001;

}  // namespace

void KZUI::DrawElement(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    if ((element->flags & kBlinks) && blink_phase == 1) return;
    if (element->values && element->values->GetIntOr(KZUI_KEY_VISIBLE, 1) == 0) return;
    current_element = element;
    if (element->callback_flags & KZUIELEMENT_CALLBACK_PREDRAW) SendElementCallback(kPreDraw, element);
    const string_crc type = element->type;
    if (type == KZUI_TYPE_GROUP)
        DrawGroup(element, parent);
    else if (type == KZUI_TYPE_TEXT)
        DrawText(element, parent);
    else if (type == KZUI_TYPE_SCENE3D)
        DrawScene(element, parent);
    else if (type == KZUI_TYPE_CALLBACK)
        SendElementCallback(kRender, element);
    if (element->callback_flags & KZUIELEMENT_CALLBACK_POSTDRAW) SendElementCallback(kPostDraw, element);
}

void KZUI::DrawGroup(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    if (!element->first_child) return;
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    KZUIDATABASE* db = element->values;
    bool pushed_camera = false, pushed_lighting = false;
    string_crc camera_scene = 0, lighting_scene = 0;
    // Scenes and light rigs come with the scene module; "NONE" pushes an
    // empty camera entry or a copy of the default lighting.
    if (db && db->GetStringCrc(kRenderOverrideCameraScene, &camera_scene) && camera_scene &&
        camera_depth < KZUI_DRAW_STACK_DEPTH - 1) {
        if (camera_scene == kNone) {
            cameras[++camera_depth] = nullptr;
            pushed_camera = true;
        } else {
            KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, camera_scene);
        }
    }
    if (db && db->GetStringCrc(kOverrideLightingScene, &lighting_scene) && lighting_scene &&
        lighting_depth < KZUI_DRAW_STACK_DEPTH - 1) {
        if (lighting_scene == kNone) {
            lighting[++lighting_depth] = lighting[9];
            pushed_lighting = true;
        } else {
            KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, lighting_scene);
        }
    }
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) DrawElement(child, transform);
    if (pushed_lighting) --lighting_depth;
    if (pushed_camera) --camera_depth;
}

void KZUI::DrawText(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    // Text is laid out downward: the y row is negated.
    for (int c = 0; c < 4; ++c) transform.m[1][c] = -transform.m[1][c];
    KZUIDATABASE* db = element->values;
    float width = db ? db->GetFloatOr(kWidth, KZUI_TEXT_DEFAULT_WIDTH) : KZUI_TEXT_DEFAULT_WIDTH;
    const float height = db ? db->GetFloatOr(kHeight, KZUI_TEXT_DEFAULT_HEIGHT) : KZUI_TEXT_DEFAULT_HEIGHT;
    const int32_t justification = db ? db->GetIntOr(kJustification, 0) : 0;
    float box_x = 0.0f;
    if (justification == 1) {
        box_x = -width;
        width = 0.0f;
    } else if (justification != 0) {
        box_x = -width / 2;
        width /= 2;
    }
    string_crc id = 0;
    const kzwchar* text = db && db->GetStringCrc(kTextField, &id) ? KZUI_GetUiString(id) : u"Sample";
    if (draw_sink) draw_sink->PrintText(element, text, box_x, width, height, transform);
}

void KZUI::DrawScene(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    string_crc scene = 0;
    if (!element->values || !element->values->GetStringCrc(kRenderResource, &scene) || !scene) {
        KZUI_RecordDiagnostic(KZUI_DIAGNOSTIC_MISSING_RESOURCE, 0);
        return;
    }
    // The scene resources are not loaded by the UI yet: a named scene is
    // handed to the sink, which draws what it has.
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    if (draw_sink) draw_sink->DrawScene(element, transform);
}
