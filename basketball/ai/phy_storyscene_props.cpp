#include "basketball/ai/phy_storyscene_props.h"

#include <initializer_list>
#include <new>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/physics_world.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_animation.h"

namespace {

struct STORY_SCENE {
    int32_t actor_count = 0;
    AI_ACTOR* actors[STORY_MAX_ACTORS] = {};
    STORY_PROP* props[STORY_MAX_ACTORS] = {};
    int32_t prop_counts[STORY_MAX_ACTORS] = {};
};

STORY_SCENE g_story_scene;

// Kinds whose keyframes stay: the balls and the props that rest where
// they were put.
bool StoryKeepsKeyframes(int32_t kind) {
    switch (kind) {
        case 19: case 20: case 21: case 35: case 36: case 38: case 39:
            return true;
        default:
            return false;
    }
}

int32_t StoryPropKind(const STORY_PROP* prop) { return prop->generic_prop ? prop->generic_prop->index : -1; }

float StoryAnimationTime(const AI_ACTOR* actor) { return actor->animator ? actor->animator->primary.time : 0.0f; }

const ANM_ANIMATION* StoryAnimation(const AI_ACTOR* actor) {
    return actor->animator ? actor->animator->primary.animation : nullptr;
}

bool StoryValidIndex(int32_t index) { return index >= 0 && index < g_story_scene.actor_count; }

void StoryFreeKeyframes(STORY_PROP* prop) {
    while (STORY_PROP_KEYFRAME* keyframe = prop->keyframes) {
        prop->keyframes = keyframe->next;
        delete keyframe;
    }
}

void StoryFreeActorProps(int32_t index) {
    while (STORY_PROP* prop = g_story_scene.props[index]) {
        g_story_scene.props[index] = prop->next;
        StoryFreeKeyframes(prop);
        delete prop;
    }
    g_story_scene.prop_counts[index] = 0;
}

bool StoryIsHolder(const STORY_PROP* prop, int32_t actor_index, int32_t prop_id) {
    for (int32_t i = 0; i < prop->holder_count; ++i)
        if (prop->holder_actors[i] == actor_index && prop->holder_prop_ids[i] == prop_id) return true;
    return false;
}

// The earliest catch token of another holder after time t; false when none.
bool StoryFindNextCatch(const STORY_PROP* prop, int32_t releaser, float t, int32_t* catcher, float* catch_time) {
    bool found = false;
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i) {
        const ANM_ANIMATION* animation = i == releaser ? nullptr : StoryAnimation(g_story_scene.actors[i]);
        if (!animation) continue;
        for (int32_t type : {STORY_TOKEN_CATCH_A, STORY_TOKEN_CATCH_B}) {
            for (const ANM_TOKEN* token = Anm_FindTokenAfterTime(animation, type, t); token;
                 token = Anm_FindNextToken(animation, type, token)) {
                const uint32_t* payload = Anm_GetTokenPayload(token);
                if (!payload || token->time <= t) continue;
                if (!StoryIsHolder(prop, i, static_cast<int32_t>(payload[0]))) continue;
                if (!found || token->time < *catch_time) {
                    found = true;
                    *catcher = i;
                    *catch_time = token->time;
                }
            }
        }
    }
    return found;
}

void StoryGrab(STORY_PROP* prop, int32_t actor_index, bool stamp, float now) {
    prop->held = 1;
    prop->catcher = -1;
    if (stamp) prop->last_event_time = now;
    for (int32_t i = 0; i < prop->holder_count; ++i) {
        STORY_PROP* shared = PHY_StorySceneFindProp(prop->holder_actors[i], prop->holder_prop_ids[i]);
        if (!shared) continue;
        if (stamp) shared->last_event_time = now;
        shared->current_holder = actor_index;
    }
}

}  // namespace

int32_t PHY_StorySceneAddActor(AI_ACTOR* actor) {
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i) {
        if (g_story_scene.actors[i] != actor) continue;
        StoryFreeActorProps(i);
        return i;
    }
    if (g_story_scene.actor_count + 1 > STORY_MAX_ACTORS) {
        AI_Report(u"PHY_StorySceneAddActor: Num Actors exceeded max actors allowed in scene! Increase size.");
        return -1;
    }
    g_story_scene.actors[g_story_scene.actor_count] = actor;
    return g_story_scene.actor_count++;
}

int32_t Phy_StorySceneGetActorIndex(AI_ACTOR* actor) {
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i)
        if (g_story_scene.actors[i] == actor) return i;
    AI_Report(u"Phy_StorySceneGetActorIndex: Actor not in scene!");
    return -1;
}

int32_t PHY_StorySceneGetActorCount() { return g_story_scene.actor_count; }

AI_ACTOR* PHY_StorySceneGetActor(int32_t index) { return StoryValidIndex(index) ? g_story_scene.actors[index] : nullptr; }

int32_t PHY_StorySceneGetPropCount(int32_t actor_index) {
    return StoryValidIndex(actor_index) ? g_story_scene.prop_counts[actor_index] : 0;
}

STORY_PROP* PHY_StorySceneFindProp(int32_t actor_index, int32_t prop_id) {
    if (!StoryValidIndex(actor_index)) return nullptr;
    for (STORY_PROP* prop = g_story_scene.props[actor_index]; prop; prop = prop->next)
        if (prop->prop_id == prop_id) return prop;
    return nullptr;
}

STORY_PROP* PHY_StorySceneCreateProp(AI_ACTOR* actor, AI_GENERIC_PROP* generic_prop, int32_t prop_id) {
    const int32_t index = Phy_StorySceneGetActorIndex(actor);
    if (index < 0) return nullptr;
    if (STORY_PROP* existing = PHY_StorySceneFindProp(index, prop_id)) return existing;
    STORY_PROP* prop = new (std::nothrow) STORY_PROP;
    if (!prop) {
        AI_Report(u"PHY_StorySceneCreateProp: no room for a prop record");
        return nullptr;
    }
    prop->generic_prop = generic_prop;
    prop->prop_id = prop_id;
    prop->holder_count = 1;
    prop->holder_actors[0] = index;
    prop->holder_prop_ids[0] = prop_id;
    STORY_PROP** tail = &g_story_scene.props[index];
    while (*tail) tail = &(*tail)->next;
    *tail = prop;
    ++g_story_scene.prop_counts[index];
    return prop;
}

void PHY_StorySceneAddKeyframe(STORY_PROP* prop, const STORY_PROP_KEYFRAME& keyframe) {
    auto* added = new (std::nothrow) STORY_PROP_KEYFRAME(keyframe);
    if (!prop || !added) {
        delete added;
        return;
    }
    STORY_PROP_KEYFRAME** at = &prop->keyframes;
    while (*at && (*at)->time <= keyframe.time) at = &(*at)->next;
    added->next = *at;
    *at = added;
}

void PHY_StorySceneDeclareHolders(const int32_t payload[2 * STORY_MAX_HOLDERS]) {
    int32_t actors[STORY_MAX_HOLDERS];
    int32_t ids[STORY_MAX_HOLDERS];
    int32_t count = 0;
    for (int32_t pair = 0; pair < STORY_MAX_HOLDERS; ++pair) {
        const int32_t slot = payload[2 * pair];
        if (slot < 0) continue;
        // The slot comes from animation data: one naming no scene actor would
        // index past the tables.
        if (!StoryValidIndex(slot)) {
            AI_Report(u"PHY_StorySceneSetPropHolders: holder slot names no scene actor; pair skipped");
            continue;
        }
        actors[count] = slot;
        ids[count] = payload[2 * pair + 1];
        ++count;
    }
    for (int32_t i = 0; i < count; ++i) {
        STORY_PROP* prop = PHY_StorySceneFindProp(actors[i], ids[i]);
        if (!prop) continue;
        prop->holder_count = count;
        for (int32_t h = 0; h < count; ++h) {
            prop->holder_actors[h] = actors[h];
            prop->holder_prop_ids[h] = ids[h];
        }
    }
}

void PHY_StorySceneTakeProp(AI_ACTOR* actor, int32_t prop_id) {
    const int32_t index = Phy_StorySceneGetActorIndex(actor);
    STORY_PROP* prop = PHY_StorySceneFindProp(index, prop_id);
    if (!prop) return;
    const float now = StoryAnimationTime(actor);
    if (now <= prop->last_event_time) return;
    if (prop->body.world) prop->body.world->RemoveBody(&prop->body);
    StoryGrab(prop, index, true, now);
}

void PHY_StorySceneTakePropNow(AI_ACTOR* actor, int32_t prop_id) {
    const int32_t index = Phy_StorySceneGetActorIndex(actor);
    STORY_PROP* prop = PHY_StorySceneFindProp(index, prop_id);
    if (!prop) return;
    if (prop->body.world) prop->body.world->RemoveBody(&prop->body);
    StoryGrab(prop, index, false, 0.0f);
}

float PHY_StorySceneReleaseProp(AI_ACTOR* actor, int32_t prop_id, float t) {
    const int32_t index = Phy_StorySceneGetActorIndex(actor);
    STORY_PROP* prop = PHY_StorySceneFindProp(index, prop_id);
    if (!prop) return 0.0f;
    prop->held = 0;
    prop->body.SetController(nullptr);
    if (t < 0.0f) t = StoryAnimationTime(actor);
    int32_t catcher = -1;
    float catch_time = 0.0f;
    if (!StoryFindNextCatch(prop, index, t, &catcher, &catch_time)) return 0.0f;
    prop->catcher = catcher;
    const float until_catch = catch_time - t;
    if (until_catch < STORY_MIN_THROW_TIME || StoryPropKind(prop) != STORY_PROP_KIND_BALL) return until_catch;
    // The flight solver that aims the throw at the catcher's hand is not
    // part of this module; the throw is recorded for the scene's caller.
    AiTrace_Record("PHY_StorySceneThrowProp", static_cast<float>(catcher), catch_time);
    return 0.0f;
}

void PHY_StorySceneExpireKeyframe(STORY_PROP* prop, int32_t actor_index) {
    STORY_PROP_KEYFRAME* first = prop ? prop->keyframes : nullptr;
    if (!first || first->holder != actor_index || !StoryValidIndex(actor_index)) return;
    if (StoryKeepsKeyframes(StoryPropKind(prop))) return;
    if (StoryAnimationTime(g_story_scene.actors[actor_index]) - first->time <= STORY_KEYFRAME_LIFETIME) return;
    prop->keyframes = first->next;
    delete first;
}

void PHY_StorySceneReleaseAllProps() {
    for (int32_t i = 0; i < STORY_MAX_ACTORS; ++i)
        for (STORY_PROP* prop = g_story_scene.props[i]; prop; prop = prop->next) prop->held = 0;
}

void PHY_StorySceneReset() { g_story_scene = STORY_SCENE{}; }

void PHY_StorySceneFreeAll() {
    for (int32_t i = 0; i < STORY_MAX_ACTORS; ++i) StoryFreeActorProps(i);
    g_story_scene = STORY_SCENE{};
}
