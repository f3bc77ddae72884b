#include "kzlibrary/kzonline/jsonvaluenode.h"

#include <cmath>
#include <cstdint>

namespace {

bool ReadNumber(const SCENE_DESC_NODE* node, double* out) {
    if (!node) return false;
    if (node->kind == SCENE_DESC_NODE::NUMBER) *out = node->number;
    else if (node->kind == SCENE_DESC_NODE::BOOLEAN) *out = node->boolean ? 1 : 0;
    else return false;
    return std::isfinite(*out);
}

// Conversions saturate, so that a huge or negative number read as an integer
// is never undefined behaviour.
template <class T>
T Saturate(double value, double low, double high) {
    if (value <= low) return static_cast<T>(low);
    if (value >= high) return static_cast<T>(high);
    return static_cast<T>(value);
}

}  // namespace

int32_t SCENE_DESC_NODE::FindChildIndex(string_crc child_key) const {
    for (int32_t i = 0; children && i < child_count; ++i)
        if (children[i].key == child_key) return i;
    return -1;
}

const SCENE_DESC_NODE* SCENE_DESC_NODE::FindChild(string_crc child_key) const {
    const int32_t index = FindChildIndex(child_key);
    return index < 0 ? nullptr : &children[index];
}

uint32_t SCENE_DESC_NODE::GetUInt32ByKey(string_crc child_key, uint32_t fallback) const {
    double value;
    return ReadNumber(FindChild(child_key), &value) ? Saturate<uint32_t>(value, 0, UINT32_MAX) : fallback;
}

int32_t SCENE_DESC_NODE::GetIntByKey(string_crc child_key, int32_t fallback) const {
    double value;
    return ReadNumber(FindChild(child_key), &value) ? Saturate<int32_t>(value, INT32_MIN, INT32_MAX) : fallback;
}

float SCENE_DESC_NODE::GetFloatByKey(string_crc child_key, float fallback) const {
    double value;
    return ReadNumber(FindChild(child_key), &value) ? static_cast<float>(value) : fallback;
}

bool SCENE_DESC_NODE::GetBoolByKey(string_crc child_key, bool fallback) const {
    double value;
    return ReadNumber(FindChild(child_key), &value) ? value != 0 : fallback;
}

void SCENE_DESC_NODE::GetVectorByKey(string_crc child_key, float out[4], const float fallback[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = fallback ? fallback[i] : 0.0f;
    const SCENE_DESC_NODE* array = FindChild(child_key);
    if (!array || array->kind != ARRAY) return;
    for (int32_t i = 0; i < array->child_count && i < 4; ++i) {
        double value;
        if (ReadNumber(&array->children[i], &value)) out[i] = static_cast<float>(value);
    }
}

const char* SCENE_DESC_NODE::GetTextByKey(string_crc child_key, const char* fallback) const {
    const SCENE_DESC_NODE* node = FindChild(child_key);
    return node && node->kind == TEXT && node->text ? node->text : fallback;
}
