#include "common/kzui/kzuiwidget.h"

#include "common/kzui/kzui.h"
#include "common/kzui/kzuibutton.h"
#include "common/kzui/kzuilist.h"

namespace {

struct WIDGET_TYPE {
    string_crc type;
    KZUIWIDGET_FACTORY factory;
};
WIDGET_TYPE g_types[KZUI_WIDGET_TYPE_LIMIT];
int32_t g_type_count = 0;

constexpr string_crc kMaxValue = KZStringCrcConst("MaxValue");
constexpr string_crc kMinValue = KZStringCrcConst("MinValue");
constexpr string_crc kMeterStart = KZStringCrcConst("MeterStart");
constexpr string_crc kMeterEnd = KZStringCrcConst("MeterEnd");
constexpr string_crc kExpectedValue = KZStringCrcConst("ExpectedValue");
constexpr string_crc kWidgetSceneTime = KZStringCrcConst("SceneTime");
constexpr string_crc kWidgetSceneRate = KZStringCrcConst("SceneRate");
constexpr string_crc kWidgetSceneStart = KZStringCrcConst("SceneStart");
constexpr string_crc kWidgetSceneEnd = KZStringCrcConst("SceneEnd");
constexpr string_crc kChildBone = KZStringCrcConst("ChildBone");
constexpr string_crc kMatrixX = KZStringCrcConst("MatrixX");
constexpr string_crc kPositionX = KZStringCrcConst("Position.x");

// Reads every key as a float; false when one is absent.
bool ReadAll(KZUIDATABASE* db, const string_crc* keys, float* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!db->GetFloat(keys[i], &out[i])) return false;
    return true;
}

}  // namespace

int KZUIWIDGET::HandleEvent(KZUI*, KZUIELEMENT*, string_crc) { return 0; }
void KZUIWIDGET::Attach(KZUI*, KZUIELEMENT*) {}
void KZUIWIDGET::Detach(KZUI*, KZUIELEMENT*) {}
void KZUIWIDGET::PointerOver(KZUI*, KZUIELEMENT*, KZUIELEMENT*, KZUIELEMENT*) {}
void KZUIWIDGET::PointerSelect(KZUI*, KZUIELEMENT*, KZUIELEMENT*, KZUIELEMENT*) {}
void KZUIWIDGET::PointerAlternate(KZUI*, KZUIELEMENT*, KZUIELEMENT*, KZUIELEMENT*) {}

float KZUIWidget_MapMeterValue(float value, float minimum, float maximum, float start, float end) {
    if (maximum == minimum) return start;
    const float t = start + (value - minimum) * (end - start) / (maximum - minimum);
    const float low = start < end ? start : end;
    const float high = start < end ? end : start;
    return t < low ? low : t > high ? high : t;
}

void KZUIWIDGET_METER::Attach(KZUI*, KZUIELEMENT* element) { element->SetFlags(KZUIELEMENT_CALLBACK_UPDATE, 1); }

int KZUIWIDGET_METER::HandleEvent(KZUI*, KZUIELEMENT* element, string_crc event) {
    if (event != KZUI_CALLBACK_UPDATE || !element->values) return 0;
    static constexpr string_crc kKeys[] = {kMaxValue, kMinValue, kMeterStart, kMeterEnd, kExpectedValue, kWidgetSceneTime};
    float v[6];
    if (!ReadAll(element->values, kKeys, v, 6)) return 0;
    const float t = KZUIWidget_MapMeterValue(v[4], v[1], v[0], v[2], v[3]);
    KZUIDATABASE* db = element->values;
    const float scene_time = v[5], expected = v[4];
    if (!(scene_time < expected) && !(scene_time > expected)) {
        db->SetValue(kWidgetSceneRate, KZUIVALUE::Float(0.0f));
    } else if (scene_time > expected) {
        db->SetValue(kWidgetSceneRate, KZUIVALUE::Float(-1.0f));
        db->SetValue(kWidgetSceneStart, KZUIVALUE::Float(t));
    } else {
        db->SetValue(kWidgetSceneRate, KZUIVALUE::Float(1.0f));
        db->SetValue(kWidgetSceneEnd, KZUIVALUE::Float(t));
    }
    return 1;
}

void KZUIWIDGET_BONEMETER::Attach(KZUI*, KZUIELEMENT* element) { element->SetFlags(KZUIELEMENT_CALLBACK_UPDATE, 1); }

int KZUIWIDGET_BONEMETER::HandleEvent(KZUI*, KZUIELEMENT* element, string_crc event) {
    if (event != KZUI_CALLBACK_UPDATE || !element->values) return 0;
    KZUIDATABASE* db = element->values;
    static constexpr string_crc kKeys[] = {kMaxValue, kMinValue, kMeterStart, kMeterEnd, kExpectedValue};
    float v[5];
    string_crc bone = 0;
    if (!ReadAll(db, kKeys, v, 5) || !db->GetStringCrc(kChildBone, &bone)) return 0;
    KZUIELEMENT* child = element->FindChildByAnyName(bone);
    float matrix_x = 0.0f, position = 0.0f;
    if (!child || !child->values || !child->values->GetFloat(kMatrixX, &matrix_x)) return 0;
    if (!child->values->GetFloat(kPositionX, &position)) return 0;
    const float goal = KZUIWidget_MapMeterValue(v[4], v[1], v[0], v[2], v[3]) - matrix_x;
    const float start = v[2] - matrix_x, end = v[3] - matrix_x;
    if (goal == position) return 1;
    float next = 0.0f;
    if (goal > position) {
        next = goal < end ? goal : end;
        if (position + STEP < next) next = position + STEP;
    } else {
        next = goal > start ? goal : start;
        if (position - STEP > next) next = position - STEP;
    }
    child->values->SetValue(kPositionX, KZUIVALUE::Float(next));
    return 1;
}

int KZUI_RegisterWidgetType(string_crc type, KZUIWIDGET_FACTORY factory) {
    if (!type || !factory || KZUI_FindWidgetType(type) || g_type_count >= KZUI_WIDGET_TYPE_LIMIT) return 0;
    g_types[g_type_count++] = {type, factory};
    return 1;
}

int KZUI_RegisterWidgetTypes() {
    struct ENTRY {
        string_crc type;
        KZUIWIDGET_FACTORY factory;
    };
    static const ENTRY kTypes[] = {
        {KZStringCrcConst("Button"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_BUTTON); }},
        {KZStringCrcConst("List"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_LIST(KZUIWIDGET_LIST::VERTICAL)); }},
        {KZStringCrcConst("CenteredList"),
         [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_LIST(KZUIWIDGET_LIST::VERTICAL, true)); }},
        {KZStringCrcConst("VerticalGrid"),
         [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_LIST(KZUIWIDGET_LIST::VERTICAL_GRID)); }},
        {KZStringCrcConst("HorizontalGrid"),
         [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_LIST(KZUIWIDGET_LIST::HORIZONTAL_GRID)); }},
        {KZStringCrcConst("Meter"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_METER); }},
        {KZStringCrcConst("BoneMeter"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_BONEMETER); }},
        {KZStringCrcConst("Dummy"), [] { return static_cast<KZUIWIDGET*>(new KZUIWIDGET_DUMMY); }},
    };
    for (const ENTRY& entry : kTypes)
        if (!KZUI_RegisterWidgetType(entry.type, entry.factory)) return 0;
    return 1;
}

void KZUI_UnregisterWidgetType(string_crc type) {
    for (int32_t i = 0; i < g_type_count; ++i) {
        if (g_types[i].type != type) continue;
        for (int32_t j = i; j + 1 < g_type_count; ++j) g_types[j] = g_types[j + 1];
        --g_type_count;
        return;
    }
}

KZUIWIDGET_FACTORY KZUI_FindWidgetType(string_crc type) {
    for (int32_t i = 0; i < g_type_count; ++i)
        if (g_types[i].type == type) return g_types[i].factory;
    return nullptr;
}
