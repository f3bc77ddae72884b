#include "kzlibrary/scene/kzmeshdraw.h"

#include <cstring>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzrendercontext.h"

namespace {

// A word index past the context's words is never visible.
bool IsVisible(const KZRENDERCONTEXT* context, const KZMESH_PRIMITIVE& record) {
    if (!context->visibility_words || record.visibility_word >= context->visibility_word_count) return false;
    return (context->visibility_words[record.visibility_word] & record.visibility_bits) != 0;
}

int32_t DrawRange(KZRENDERCONTEXT* context, const KZMESH_PRIMITIVE& first, const KZMESH_PRIMITIVE& last,
                  uint32_t instances) {
    context->LoadMaterialState(first.material);
    const KZRENDERCONTEXT_DRAW draw{first.first, last.first + last.count - first.first, first.base};
    return context->DrawPrimitive(draw, instances);
}

int32_t DrawEach(KZRENDERCONTEXT* context, const KZMESH_PRIMITIVE* records, uint32_t count, uint32_t instances) {
    int32_t answer = 0;
    for (uint32_t i = 0; records && i < count; ++i)
        if (IsVisible(context, records[i])) answer = DrawRange(context, records[i], records[i], instances);
    return answer;
}

int32_t DrawMerged(KZRENDERCONTEXT* context, const KZMESH_PRIMITIVE* records, uint32_t count, uint32_t instances) {
    int32_t answer = 0;
    for (uint32_t i = 0; records && i < count;) {
        if (!IsVisible(context, records[i])) {
            ++i;
            continue;
        }
        const uint64_t limit = uint64_t{i} + records[i].merge_count + 1;
        uint32_t end = i + 1;
        while (end < count && end < limit && IsVisible(context, records[end])) ++end;
        answer = DrawRange(context, records[i], records[end - 1], instances);
        i = end;
    }
    return answer;
}

}  // namespace

uint32_t KZMesh_GetInstanceCount(const KZMESH_INSTANCE* instance) {
    if (!instance || !instance->type) return 1;
    if (instance->type->count_offset < 0 || !instance->data) return 1;
    float value;
    std::memcpy(&value, instance->data + instance->type->count_offset, sizeof value);
    const float rounded = value + 0.5f;
    // Not below 0, and NaN draws nothing rather than an undefined count.
    if (!(rounded >= 1.0f)) return 0;
    if (rounded >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(rounded);
}

int32_t KZMesh_DrawPrimitives(KZRENDERCONTEXT* context, const KZMESH_INSTANCE* instance,
                              const KZMESH_PRIMITIVE_LIST* list) {
    if (!context || !list) return 0;
    const uint32_t instances = KZMesh_GetInstanceCount(instance);
    const char kind = instance && instance->type ? instance->type->kind : 0;
    if (kind == 'E' || kind == 'F') {
        const int which = kind == 'E' ? 0 : 1;
        return DrawEach(context, list->alternatives[which], list->alternative_counts[which], instances);
    }
    return DrawMerged(context, list->records, list->count, instances);
}

KZDISPLAYLIST_MATRIXBLOCK* KZSceneConstants_Reserve(KZDISPLAYLIST_COMMON* list, int32_t count) {
    return list ? list->AllocateConstants(count, 0) : nullptr;
}
