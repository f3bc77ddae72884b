#include "basketball/ai/generic_props.h"

#include "basketball/arena/arena_hooks.h"
#include "common/ai/ai_report.h"

namespace {

AI_GENERIC_PROP* g_props = nullptr;
int32_t g_use_count = 0;

bool IsSlotLoaded(int32_t slot) {
    const ARENA_PROP_SLOT* entry = Arena_GetPropSlot(slot);
    return entry && entry->active;
}

}  // namespace

void AI_CreateGenericProps() {
    if (++g_use_count != 1) return;
    g_props = new AI_GENERIC_PROP[AI_GENERIC_PROP_COUNT];
    for (int32_t i = 0; i < AI_GENERIC_PROP_COUNT; ++i) {
        g_props[i].index = i;
        PhysicsBody_SetState(&g_props[i].body, PHYSICS_BODY_STATE{{0, 0, 0, 1}, {0, 0, 0, 1}, {}, {}});
    }
}

void AI_DestroyGenericProps() {
    if (g_use_count <= 0) return;
    if (--g_use_count != 0) return;
    for (int32_t i = 0; i < AI_GENERIC_PROP_COUNT; ++i) {
        if (g_props[i].owner) g_props[i].DetachPropFromActor();
    }
    delete[] g_props;
    g_props = nullptr;
}

int32_t AI_GetGenericPropUseCount() { return g_use_count; }

AI_GENERIC_PROP* AI_GetGenericProp(int32_t n) {
    if (!g_props || n < 0 || n >= AI_GENERIC_PROP_COUNT) return nullptr;
    return &g_props[n];
}

AI_GENERIC_PROP* AI_FindGenericPropOnActor(AI_ACTOR* actor) {
    if (!g_props || !actor) return nullptr;
    for (AI_PROP* prop = actor->first_prop; prop; prop = prop->next_prop) {
        if (auto* generic = KZ_Cast<AI_GENERIC_PROP>(prop)) return generic;
    }
    return nullptr;
}

void AI_SetGenericPropIsHidden(AI_GENERIC_PROP* prop, int32_t hidden) {
    if (!prop) return;
    if (!IsSlotLoaded(prop->index)) {
        AI_Report(u"Trying to set prop visibility when it's not loaded! The prop will not be drawn!");
        return;
    }
    prop->hidden = hidden;
}

void AI_PushGenericPropsForDraw() {
    if (!g_props) return;
    for (int32_t i = 0; i < AI_GENERIC_PROP_COUNT; ++i) {
        const AI_GENERIC_PROP& prop = g_props[i];
        if (prop.hidden || !IsSlotLoaded(i)) continue;
        const KZVECTOR4& p = prop.body.position;
        const KZQUAT& q = prop.body.orientation;
        const float position[3] = {p.x, p.y, p.z};
        const float orientation[4] = {q.x, q.y, q.z, q.w};
        Arena_DrawGenericProp(i, position, orientation);
    }
}
