// The drawing walk of an element tree (placement, cameras, lighting and
// texts); what it draws goes to the UI's drawing sink.
#include "common/kzui/kzui.h"
#include "common/kzui/kzuispreadsheet.h"
#include "common/kzui/kzuielementresource.h"

namespace {

constexpr string_crc kPreDraw = KZStringCrcConst("PreDraw");
constexpr string_crc kPostDraw = KZStringCrcConst("PostDraw");
constexpr string_crc kRender = KZStringCrcConst("Render");
constexpr string_crc kRenderHoldView = 0x41eabe18u;
constexpr string_crc kRenderHoldLighting = 0x5f0f526du;
constexpr string_crc kRenderClearZ = KZStringCrcConst("ClearZ");
constexpr string_crc kWidth = KZStringCrcConst("Width");
constexpr string_crc kHeight = KZStringCrcConst("Height");
constexpr string_crc kJustification = KZStringCrcConst("Justification");
constexpr string_crc kTextField = KZStringCrcConst("TextField");
constexpr uint16_t kBlinks = 0x0001;
constexpr string_crc kSpreadsheetColumn = KZStringCrcConst("Spreadsheet_Column");
constexpr string_crc kSpreadsheetPage = KZStringCrcConst("Spreadsheet_Page");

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
    else if (type == KZUI_TYPE_SPRITE)
        DrawSprite(element, parent);
    else if (type == kSpreadsheetColumn || type == kSpreadsheetPage)
        DrawOutlined(element, parent);
    else if (KZUISPREADSHEET* sheet = KZUISPREADSHEET_Of(element))
        sheet->Draw();
    else if (type == KZUI_TYPE_CALLBACK)
        SendElementCallback(kRender, element);
    if (element->callback_flags & KZUIELEMENT_CALLBACK_POSTDRAW) SendElementCallback(kPostDraw, element);
}

void KZUI::DrawOutlined(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    if (element->type == kSpreadsheetColumn)
        DrawColumnOutline(element, transform);
    else
        DrawColumnGroupOutline(element, transform);
}

void KZUI::DrawGroup(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    if (!element->first_child) return;
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    KZUIDATABASE* db = element->values;
    bool pushed_camera = false, pushed_lighting = false;
    const KZSCENE_CAMERA* saved_group_camera = cameras[KZUI_DRAW_STACK_DEPTH];
    PushGroupCamera(db, &pushed_camera);
    const bool animated = ApplyAnimatedCamera(element);
    PushGroupLighting(element, animated, &pushed_lighting);
    const bool holds_view = db && db->GetIntOr(kRenderHoldView, 0) != 0;
    const bool holds_lighting = db && db->GetIntOr(kRenderHoldLighting, 0) != 0;
    hold_view += holds_view;
    hold_lighting += holds_lighting;
    if (db && db->GetIntOr(kRenderClearZ, 0) != 0) ClearDepth();
    for (KZUIELEMENT* child = element->first_child; child; child = child->next) DrawElement(child, transform);
    hold_lighting -= holds_lighting;
    hold_view -= holds_view;
    animated_camera_groups -= animated;
    cameras[KZUI_DRAW_STACK_DEPTH] = saved_group_camera;
    if (pushed_lighting) --lighting_depth;
    if (pushed_camera) --camera_depth;
}

void KZUI::DrawText(KZUIELEMENT* element, const KZUI_MATRIX& parent) {
    KZUI_MATRIX transform;
    KZUI_ComputeElementMatrix(this, &transform, element, parent);
    ApplyView(1, view_camera[1], 1.0f);
    UploadLighting(&lighting[9]);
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

