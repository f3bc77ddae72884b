#include "common/kzui/kzuilighting.h"

#include <cmath>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/scene/kzscene.h"

namespace {
float JustUnderOne() {
    const uint32_t bits = 0x3F7FDF77u;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct PRESET {
    uint32_t scene;
    int32_t camera_relative;
};
constexpr PRESET kPresets[KZUILIGHTING_PRESETS] = {{0, 0},          {0xFF01D021u, 0}, {0x3BFE3BF4u, 1}, {0xF27108BDu, 1},
                                                  {0x5B7F7D23u, 1}, {0x430184BEu, 1}, {0x9EB663E1u, 1}};
constexpr uint32_t kSpotLight = 3;
// Scene-light attribute keys: names are hashed upper-case.
constexpr uint32_t kInGameMarker = KZStringCrcConst("KZ_INGAME_LIGHT");
constexpr uint32_t kInGameMarkerOther = 0x0CC3223Cu;
constexpr uint32_t kConeAngle = KZStringCrcConst("CONEANGLE");
constexpr uint32_t kPenumbraAngle = KZStringCrcConst("PENUMBRAANGLE");
constexpr uint32_t kWrap = KZStringCrcConst("KZ_WRAP");
constexpr uint32_t kSwitch = 0xC075EF51u;
constexpr uint32_t kMarkerName = 0xFD26794Eu;
constexpr float kPi = 3.14159265358979f;

KZUILIGHTING_RIG_LOOKUP g_rig_lookup = nullptr;

const KZSCENE_ATTRIBUTE* FindAttribute(const KZSCENE_OBJECT& object, uint32_t key) {
    if (!object.attributes) return nullptr;
    for (int32_t i = 0; i < object.attributes->count; ++i)
        if (object.attributes->entries[i].key == key) return &object.attributes->entries[i];
    return nullptr;
}

float FloatOf(const KZSCENE_ATTRIBUTE* attribute, float otherwise) {
    if (!attribute) return otherwise;
    if (attribute->kind == KZSCENE_ATTRIBUTE::INTEGER) {
        int32_t value = 0;
        std::memcpy(&value, attribute->value, sizeof value);
        return static_cast<float>(value);
    }
    float value = 0.0f;
    std::memcpy(&value, attribute->value, sizeof value);
    return value;
}

// The switch attribute: an int, or a float rounded to the nearest integer.
bool SwitchOf(const KZSCENE_ATTRIBUTE* attribute) {
    if (!attribute) return false;
    if (attribute->kind == KZSCENE_ATTRIBUTE::FLOAT) return std::lround(FloatOf(attribute, 0.0f)) != 0;
    int32_t value = 0;
    std::memcpy(&value, attribute->value, sizeof value);
    return value != 0;
}

const KZSCENE_MARKER* FindMarker(const KZSCENE* scene, const kzwchar* name) {
    for (int32_t i = 0; name && i < scene->marker_count; ++i) {
        const kzwchar* candidate = scene->markers[i].name;
        if (!candidate) continue;
        int32_t k = 0;
        while (candidate[k] && candidate[k] == name[k]) ++k;
        if (candidate[k] == name[k]) return &scene->markers[i];
    }
    return nullptr;
}

// Where a light without a marker aims: the point of its forward axis nearest
// the origin when that lies ahead, else one unit ahead.
void DefaultTarget(const KZSCENE_LIGHT& light, float target[4]) {
    const float* position = &light.local[12];
    const float forward[3] = {-light.local[8], -light.local[9], -light.local[10]};
    const float along = forward[0] * position[0] + forward[1] * position[1] + forward[2] * position[2];
    const float squared = forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2];
    const float b = squared > 0.0f ? -along / squared : 0.0f;
    const float distance = b > 0.0f ? b : 1.0f;
    for (int i = 0; i < 3; ++i) target[i] = position[i] + forward[i] * distance;
    target[3] = 1.0f;
}

}  // namespace

void KZUILighting_SetRigLookup(KZUILIGHTING_RIG_LOOKUP lookup) { g_rig_lookup = lookup; }

KZUILIGHTING::KZUILIGHTING(int32_t preset) {
    Init();
    SetRigPreset(preset);
}

void KZUILIGHTING::CopyDefaults(KZUILIGHTING* destination) {
    if (destination) destination->Init();
}

void KZUILIGHTING::SetRig(const KZSCENE* scene) {
    if (!scene) return;
    rig = scene;
    count = 0;
    int32_t counted = 0;
    for (int32_t i = 0; i < scene->light_count; ++i) {
        const KZSCENE_LIGHT& light = scene->lights[i];
        const bool in_game =
            FindAttribute(light, kInGameMarker) || FindAttribute(light, kInGameMarkerOther);
        if (!in_game) continue;
        if (counted == KZUILIGHTING_LIGHTS) {
            KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Too many ingame lights found: ignoring all but the first 4.");
            break;
        }
        ++counted;
        if (light.intensity <= 0.0f) continue;
        if (light.kind != kSpotLight) {
            KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Ignoring a kz_ingame_light because it is not of type SPOT.");
            continue;
        }
        KZUILIGHT& slot = lights[count];
        slot = KZUILIGHT{};
        slot.enabled = 1;
        std::memcpy(slot.position, &light.local[12], sizeof slot.position);
        DefaultTarget(light, slot.target);
        if (const KZSCENE_ATTRIBUTE* marker = FindAttribute(light, kMarkerName)) {
            const kzwchar* name = nullptr;
            std::memcpy(&name, marker->value, sizeof name);
            if (const KZSCENE_MARKER* found = FindMarker(scene, name))
                std::memcpy(slot.target, &found->local[12], sizeof slot.target);
            else
                KZReport_Printf(KZREPORT_CHANNEL_DEBUG,
                                u"The marker name is provided but not included to scene, please look at the scene name");
        }
        for (int k = 0; k < 3; ++k) slot.colour[k] = static_cast<float>((light.colour >> (8 * k)) & 0xFF) / 255.0f;
        slot.colour[3] = SwitchOf(FindAttribute(light, kSwitch)) ? 2.0f : 0.0f;
        slot.intensity = light.intensity;
        const KZSCENE_ATTRIBUTE* cone = FindAttribute(light, kConeAngle);
        slot.inner_angle = cone ? FloatOf(cone, 0.0f) * 0.5f : kPi;
        slot.outer_angle = FloatOf(FindAttribute(light, kPenumbraAngle), 0.0f) + slot.inner_angle + 0.01f;
        slot.wrap = FloatOf(FindAttribute(light, kWrap), 0.0f);
        slot.source = &light;
        // The slot counts as enabled already: SetLight keeps the count and fills the cache.
        const KZUILIGHT copy = slot;
        SetLight(copy, count);
        ++count;
    }
    for (int32_t i = count; i < KZUILIGHTING_LIGHTS; ++i) {
        lights[i].enabled = 0;
        lights[i].intensity = 0.0f;
    }
}

void KZUILIGHTING::SetRigPreset(int32_t preset) {
    if (preset < 0 || preset >= KZUILIGHTING_PRESETS) return;
    if (preset == 0) {
        count = 0;
        for (KZUILIGHT& light : lights) {
            light.enabled = 0;
            light.intensity = 0.0f;
        }
    } else {
        const KZSCENE* scene = g_rig_lookup ? g_rig_lookup(kPresets[preset].scene) : nullptr;
        if (!scene)
            KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"Setting preset rigs requires that the global context be loaded");
        SetRig(scene);
    }
    camera_relative = kPresets[preset].camera_relative;
    const float offset[4] = {0, 0, 0, 1};
    std::memcpy(camera_offset, offset, sizeof offset);
    matrix_switch = 0;
}

float KZUILighting_WrapTerm(float wrap) {
    const float term = 1.0f / (wrap + 1.0f);
    return term > 0.999f ? JustUnderOne() : term;
}

KZUILIGHTING* KZUILIGHTING::Init() {
    *this = KZUILIGHTING{};
    KZUILIGHT first;
    first.enabled = 1;
    const float position[4] = {0, 1000, 0, 1}, target[4] = {0, 0, 0, 1}, colour[4] = {1, 1, 1, 0};
    std::memcpy(first.position, position, sizeof position);
    std::memcpy(first.target, target, sizeof target);
    std::memcpy(first.colour, colour, sizeof colour);
    first.intensity = 3.0f;
    first.inner_angle = first.outer_angle = 2.0f;
    SetLight(first, 0);
    for (int32_t i = 1; i < KZUILIGHTING_LIGHTS; ++i) lights[i].position[3] = lights[i].target[3] = 1.0f;
    return this;
}

void KZUILIGHTING::SetLight(const KZUILIGHT& light, int32_t index) {
    if (index < 0 || index >= KZUILIGHTING_LIGHTS) return;
    const bool was = lights[index].enabled != 0;
    lights[index] = light;
    const bool now = light.enabled != 0;
    if (now && !was) ++count;
    if (!now && was) --count;
    KZUILIGHT& stored = lights[index];
    float d[3];
    for (int i = 0; i < 3; ++i) {
        stored.cached_position[i] = light.position[i];
        d[i] = light.target[i] - light.position[i];
    }
    stored.cached_position[3] = 1.0f;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) stored.cached_direction[i] = length > 0.0f ? d[i] / length : 0.0f;
    stored.cached_direction[3] = 0.0f;
}

void KZUILIGHTING::GetLight(KZUILIGHT* out, int32_t index) const {
    if (index >= 0 && index < KZUILIGHTING_LIGHTS) *out = lights[index];
}

namespace {

// An angle as the renderer stores it: 65,536 units a turn.
float Quantised(float radians) {
    const float unit = 2.0f * kPi / 65536.0f;
    return static_cast<float>(std::lround(radians / unit)) * unit;
}

// Row vector times the light matrix (translation in the last row).
void Transform(const float matrix[16], const float in[4], float w, float out[3]) {
    for (int k = 0; k < 3; ++k)
        out[k] = in[0] * matrix[k] + in[1] * matrix[4 + k] + in[2] * matrix[8 + k] + w * matrix[12 + k];
}

}  // namespace

void KZUILIGHTING::Pack(float registers[KZUILIGHTING_REGISTERS][4]) {
    std::memset(registers, 0, sizeof(float) * KZUILIGHTING_REGISTERS * 4);
    for (int32_t i = 0; i < KZUILIGHTING_LIGHTS; ++i) {
        KZUILIGHT& light = lights[i];
        if (matrix_switch) {
            // An animated camera drives the group: its matrix places the lights.
            float target[3], d[3];
            Transform(light_matrix, light.position, 1.0f, light.cached_position);
            Transform(light_matrix, light.target, 1.0f, target);
            for (int k = 0; k < 3; ++k) d[k] = target[k] - light.cached_position[k];
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int k = 0; k < 3; ++k) light.cached_direction[k] = length > 0.0f ? d[k] / length : 0.0f;
            light.cached_position[3] = 1.0f;
        }
        const float c_in = std::cos(Quantised(light.inner_angle));
        const float c_out = std::cos(Quantised(light.outer_angle + 0.01f));
        // Equal cosines would make the cone's falloff infinite: no falloff then.
        const float scale = c_out != c_in ? 1.0f / (c_out - c_in) : 0.0f;
        for (int k = 0; k < 3; ++k) {
            registers[4 * i][k] = light.cached_position[k];
            registers[4 * i + 1][k] = light.cached_direction[k];
            registers[4 * i + 2][k] = light.enabled ? light.colour[k] * light.intensity : 0.0f;
        }
        registers[4 * i][3] = scale;
        registers[4 * i + 1][3] = scale * c_out;
        registers[4 * i + 2][3] = light.enabled ? light.colour[3] : 0.0f;
        registers[4 * i + 3][0] = KZUILighting_WrapTerm(light.wrap);
    }
    // The shading parameters, one a register (in its first component).
    registers[32][0] = register32;
    const KZUILIGHT& first = lights[0];
    for (int k = 0; k < 3; ++k) registers[33][k] = first.enabled ? first.colour[k] : 1.0f;
    const int32_t parameter_registers[10] = {38, 36, 37, 45, 44, 40, 46, 41, 48, 49};
    for (int k = 0; k < 3; ++k) registers[parameter_registers[k]][0] = registers38_36_37[k];
    for (int k = 0; k < 7; ++k) registers[parameter_registers[3 + k]][0] = registers45_44_40_46_41_48_49[k];
    registers[39][0] = switch_a ? register39 : 0.0f;
    registers[42][0] = switch42 ? 1.0f : 0.0f;
}

void KZUILIGHTING::Upload(const float* camera_frame, float registers[KZUILIGHTING_UPLOAD_REGISTERS][4]) {
    if (!matrix_switch && camera_relative && camera_frame) {
        for (KZUILIGHT& light : lights) {
            // Rows of the frame are the camera's axes: a light given in
            // camera space follows the camera.
            for (int k = 0; k < 3; ++k) {
                light.cached_position[k] = camera_offset[k];
                light.cached_direction[k] = 0.0f;
                for (int r = 0; r < 3; ++r) {
                    light.cached_position[k] += light.position[r] * camera_frame[4 * r + k];
                    const float d = light.target[r] - light.position[r];
                    light.cached_direction[k] += d * camera_frame[4 * r + k];
                }
            }
            const float* d = light.cached_direction;
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int k = 0; k < 3; ++k) light.cached_direction[k] = length > 0.0f ? d[k] / length : 0.0f;
            light.cached_position[3] = 1.0f;
        }
    }
    float packed[KZUILIGHTING_REGISTERS][4];
    Pack(packed);
    std::memset(registers, 0, sizeof(float) * KZUILIGHTING_UPLOAD_REGISTERS * 4);
    std::memcpy(registers, packed, sizeof packed);
}
