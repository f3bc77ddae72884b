#include "basketball/ai/phy_storyscene_props.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_body_ik.h"
#include "basketball/ai/anm_ik_solver.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/pass_solver.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "kzlibrary/math/kzquat.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_animation.h"

namespace {

struct STORY_SCENE {
    int32_t actor_count = 0;
    AI_ACTOR* actors[STORY_MAX_ACTORS] = {};
    STORY_PROP* props[STORY_MAX_ACTORS] = {};
    int32_t prop_counts[STORY_MAX_ACTORS] = {};
    KZVECTOR4 last_placed{0, 0, 0, 1};
};

// The attachment name each generic prop kind is carried under.
constexpr string_crc kStoryAttachmentNames[53] = {
    0x380735AB, 0xFACC66F4, 0x6CF6F579, 0x3E105C91, 0x690F6B5C, 0xC5E3E13F, 0x15C5DE73, 0x16EEF879, 0x16EEF879,
    0xC1B7A849, 0xAAA18E60, 0x1AD76831, 0x65725867, 0xA582049C, 0xDF995BA9, 0xB8196B4B, 0x9437A8E6, 0x1F6A9D5E,
    0x33445EF3, 0xAE4009DA, 0x183452D0, 0x058F9772, 0x193062FF, 0xD1636C20, 0x8A957868, 0xD3C80685, 0xF67D9A2B,
    0x5AB67FB2, 0x1A239782, 0xCAAA2C70, 0x6D1F92C7, 0xDAA93BCE, 0x778CBCDD, 0x73C0784B, 0x9E9A9C32, 0xD73F597D,
    0x14D7CC4C, 0xE8C067AD, 0x7432485B, 0x246E09C0, 0x51510F2D, 0x034B4EC8, 0xB4F45DFA, 0xE98F2859, 0x38A0511C,
    0x8FDBC496, 0xCA1B8A6C, 0x7A9B4D18, 0x6F9DB8E7, 0x9B1BA39C, 0xF1D9E6E5, 0xE252025F, 0xBE7BD750};
constexpr float kStoryAngleToRadians = 3.14159265f / 32768.0f;
constexpr int32_t kStoryJointHand = 17;
constexpr int32_t kStoryJointOtherHand = 13;
// The story props that only the scene shows start from kind 10.
constexpr int32_t kStoryFirstSceneKind = 10;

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

float StoryAnimationEnd(const AI_ACTOR* actor) {
    const ANM_ANIMATION* animation = actor->animator ? actor->animator->primary.animation : nullptr;
    return animation ? animation->duration : 3.402823466e+38f;
}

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
bool StoryFindNextCatch(const STORY_PROP* prop, int32_t releaser, float t, int32_t* catcher, float* catch_time,
                        int32_t* catcher_prop_id) {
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
                    *catcher_prop_id = static_cast<int32_t>(payload[0]);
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

KZQUAT StoryTurn(int32_t direction) {
    return KZQuat_FromAxisAngle(KZVECTOR4{0, 1, 0, 0}, static_cast<float>(direction) * kStoryAngleToRadians);
}

KZVECTOR4 StoryToWorld(const ANIMATION_TRANSFORM& at, const KZQUAT& turn, const KZVECTOR4& local, float scale) {
    const KZVECTOR4 turned = KZQuat_RotateVector(turn, {local.x * scale, local.y * scale, local.z * scale, 0.0f});
    return {at.position.x + turned.x, at.position.y + turned.y, at.position.z + turned.z, 1.0f};
}

// The actor's current animation sampled at a time: the attachment slot of
// the prop id and the two hand joints in the world. False (and a zero
// keyframe without holder) when the animation has no such slot.
bool StorySampleKeyframe(AI_ACTOR* actor, int32_t actor_index, int32_t prop_id, float time,
                         STORY_PROP_KEYFRAME* out) {
    *out = STORY_PROP_KEYFRAME{};
    out->time = time;
    if (!actor->animator || !actor->skeleton || !StoryAnimation(actor)) return false;
    ANIMATION_POSE_SLOT slot;
    AnimPose_Create(&slot.pose, actor->skeleton);
    ANIMATION_TRANSFORM at{actor->position, static_cast<int32_t>(actor->direction)};
    AnimActor_GetTransformAtTime(actor, time, &slot, &at);
    const bool found = prop_id >= 0 && prop_id < slot.prop_count;
    if (found) {
        const float scale = actor->animator->scale_factor;
        const KZQUAT turn = StoryTurn(at.direction);
        const ANM_PROP_CHANNEL& channel = slot.props[prop_id];
        out->position = StoryToWorld(at, turn, channel.position, scale);
        out->orientation = KZQuat_Multiply(turn, channel.rotation);
        ANIM_IK_TRANSFORM joint{};
        Anm_GetBoneTransform(&slot.pose, &joint, kStoryJointHand, nullptr, -1, ANM_UNIT_BODY_VALUES);
        out->joint17 = StoryToWorld(at, turn, joint.position, scale);
        Anm_GetBoneTransform(&slot.pose, &joint, kStoryJointOtherHand, nullptr, -1, ANM_UNIT_BODY_VALUES);
        out->joint13 = StoryToWorld(at, turn, joint.position, scale);
        out->holder = actor_index;
    }
    AnimPose_Destroy(&slot.pose);
    return found;
}

bool StoryIsPropToken(int32_t type) {
    return type == STORY_TOKEN_GRAB || type == STORY_TOKEN_CATCH_A || type == STORY_TOKEN_CATCH_B ||
           type == STORY_TOKEN_RELEASE;
}

void StoryPlaceBody(STORY_PROP* prop, const KZVECTOR4& position, const KZQUAT& orientation) {
    prop->body.position = position;
    prop->body.SetOrientation(orientation);
}

// The holder's current attachment slot of the prop id, when it carries
// the name of the prop's kind.
bool StoryCurrentSlot(AI_ACTOR* actor, const STORY_PROP* prop, ANIM_IK_TRANSFORM* out) {
    const int32_t kind = StoryPropKind(prop);
    if (!actor->animator || kind < 0 || kind >= 53) return false;
    actor->animator->UpdatePose(0, 0);
    const ANIMATION_POSE_SLOT& current = actor->animator->current;
    if (prop->prop_id < 0 || prop->prop_id >= current.prop_count) return false;
    if (current.props[prop->prop_id].name != kStoryAttachmentNames[kind]) return false;
    return AnimActor_GetPropChannelTransform(actor, out, prop->prop_id);
}

// A keyframe at every grab, catch and release token of the prop id in the
// actor's animation.
void StoryAddTokenKeyframes(AI_ACTOR* actor, int32_t index, STORY_PROP* prop) {
    const ANM_ANIMATION* animation = StoryAnimation(actor);
    for (const ANM_TOKEN* token = animation ? Anm_GetFirstToken(animation) : nullptr; token;
         token = Anm_GetNextToken(animation, token)) {
        const uint32_t* payload = Anm_GetTokenPayload(token);
        if (!StoryIsPropToken(token->type) || !payload || static_cast<int32_t>(payload[0]) != prop->prop_id) continue;
        STORY_PROP_KEYFRAME keyframe;
        StorySampleKeyframe(actor, index, prop->prop_id, token->time, &keyframe);
        PHY_StorySceneAddKeyframe(prop, keyframe);
    }
}

// A new prop starts in its holder's hand, or where its first keyframe says.
void StoryPlaceCreatedProp(AI_ACTOR* actor, int32_t index, STORY_PROP* prop) {
    if (!actor->animator) return;
    actor->animator->UpdatePose(0, 0);
    if (prop->prop_id < 0 || prop->prop_id >= actor->animator->current.prop_count) return;
    if (const STORY_PROP_KEYFRAME* first = prop->keyframes) {
        StoryPlaceBody(prop, first->position, first->orientation);
        prop->current_holder = first->holder;
        return;
    }
    ANIM_IK_TRANSFORM placed{};
    AnimActor_GetPropChannelTransform(actor, &placed, prop->prop_id);
    StoryPlaceBody(prop, {placed.position.x, placed.position.y, placed.position.z, 1.0f}, placed.rotation);
    prop->current_holder = index;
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
    STORY_PROP* prop = PHY_StorySceneFindProp(index, prop_id);
    if (!prop) {
        prop = new (std::nothrow) STORY_PROP;
        if (!prop) {
            AI_Report(u"PHY_StorySceneCreateProp: no room for a prop record");
            return nullptr;
        }
        Phy_MakeBallBody(&prop->body);
        prop->generic_prop = generic_prop;
        prop->prop_id = prop_id;
        prop->holder_count = 1;
        prop->holder_actors[0] = index;
        prop->holder_prop_ids[0] = prop_id;
        STORY_PROP** tail = &g_story_scene.props[index];
        while (*tail) tail = &(*tail)->next;
        *tail = prop;
        ++g_story_scene.prop_counts[index];
    }
    StoryAddTokenKeyframes(actor, index, prop);
    if (generic_prop) StoryPlaceCreatedProp(actor, index, prop);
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
    int32_t catcher_prop_id = 0;
    float catch_time = 0.0f;
    if (!StoryFindNextCatch(prop, index, t, &catcher, &catch_time, &catcher_prop_id)) return 0.0f;
    prop->catcher = catcher;
    const float until_catch = catch_time - t;
    if (until_catch < STORY_MIN_THROW_TIME || StoryPropKind(prop) != STORY_PROP_KIND_BALL) return until_catch;
    if (!prop->body.world)
        if (AI_WORLD_FULL* world = AI_GetGameWorld()) world->physics.AddBody(&prop->body);
    const float thrower_time = std::min(StoryAnimationTime(actor), StoryAnimationEnd(actor));
    // A thrower whose clock is already past the catch still throws over the
    // time the release asked for.
    const float flight_time = catch_time - thrower_time > 0.0f ? catch_time - thrower_time : until_catch;
    PHY_StorySceneThrowProp(prop, catcher, catcher_prop_id, catch_time, flight_time);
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

void PHY_StorySceneThrowProp(STORY_PROP* prop, int32_t catcher, int32_t catcher_prop_id, float catch_time,
                             float flight_time) {
    if (!prop || !StoryValidIndex(catcher) || !(flight_time > 0.0f)) return;
    AI_ACTOR* catcher_actor = g_story_scene.actors[catcher];
    STORY_PROP_KEYFRAME at_catch;
    KZVECTOR4 target = at_catch.position;
    if (StorySampleKeyframe(catcher_actor, catcher, catcher_prop_id, catch_time, &at_catch))
        target = at_catch.position;
    else
        // Without the catcher's slot the ball is aimed at him.
        target = catcher_actor->position;
    PHYSICS_BODY_STATE launch{};
    Phy_SolveDirectFlight(&launch, prop->body, flight_time, target, 0);
    PhysicsBody_SetState(&prop->body, launch);
    AiTrace_Record("PHY_StorySceneThrowProp", static_cast<float>(catcher), catch_time);
}

void PHY_StoryScenePlaceHeldProp(STORY_PROP* prop, int32_t actor_index) {
    if (!prop || !StoryValidIndex(actor_index)) return;
    ANIM_IK_TRANSFORM placed{};
    if (!StoryCurrentSlot(g_story_scene.actors[actor_index], prop, &placed)) {
        prop->current_holder = -1;
        return;
    }
    StoryPlaceBody(prop, {placed.position.x, placed.position.y, placed.position.z, 1.0f}, placed.rotation);
    g_story_scene.last_placed = prop->body.position;
    PHY_StorySceneExpireKeyframe(prop, actor_index);
}

void PHY_StorySceneCheckPropHolder(STORY_PROP* prop, int32_t actor_index) {
    if (!prop || !StoryValidIndex(actor_index)) return;
    ANIM_IK_TRANSFORM placed{};
    if (!StoryCurrentSlot(g_story_scene.actors[actor_index], prop, &placed)) prop->current_holder = -1;
    PHY_StorySceneExpireKeyframe(prop, actor_index);
}

int32_t PHY_StorySceneUpdateProps() {
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i) {
        for (STORY_PROP* prop = g_story_scene.props[i]; prop; prop = prop->next) {
            if (!prop->generic_prop || StoryPropKind(prop) < kStoryFirstSceneKind) continue;
            AI_SetGenericPropIsHidden(prop->generic_prop, 0);
            if (prop->held)
                PHY_StoryScenePlaceHeldProp(prop, i);
            else
                PHY_StorySceneCheckPropHolder(prop, i);
        }
    }
    return g_story_scene.actor_count;
}

void PHY_StoryScenePlayKeyframes(float time) {
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i) {
        for (STORY_PROP* prop = g_story_scene.props[i]; prop; prop = prop->next) {
            if (!prop->held || !prop->keyframes) continue;
            // No blending: the last keyframe reached holds (the first before it).
            const STORY_PROP_KEYFRAME* shown = prop->keyframes;
            for (const STORY_PROP_KEYFRAME* k = prop->keyframes; k && k->time <= time; k = k->next) shown = k;
            StoryPlaceBody(prop, shown->position, shown->orientation);
        }
    }
}

void PHY_StorySceneProcessTokens() {
    for (int32_t i = 0; i < g_story_scene.actor_count; ++i) {
        AI_ACTOR* actor = g_story_scene.actors[i];
        const ANM_ANIMATION* animation = StoryAnimation(actor);
        const float now = StoryAnimationTime(actor);
        for (const ANM_TOKEN* token = animation ? Anm_GetFirstToken(animation) : nullptr; token;
             token = Anm_GetNextToken(animation, token)) {
            const uint32_t* payload = Anm_GetTokenPayload(token);
            if (!payload || !StoryIsPropToken(token->type) || token->time > now) continue;
            const int32_t prop_id = static_cast<int32_t>(payload[0]);
            if (token->type == STORY_TOKEN_RELEASE)
                PHY_StorySceneReleaseProp(actor, prop_id, now);
            else
                PHY_StorySceneTakeProp(actor, prop_id);
        }
    }
}

KZVECTOR4 PHY_StorySceneGetPropPosition(int32_t prop_id, int32_t actor_index) {
    const STORY_PROP* prop = PHY_StorySceneFindProp(actor_index, prop_id);
    return prop ? prop->body.position : KZVECTOR4{0, 0, 0, 1};
}

KZQUAT PHY_StorySceneGetPropOrientation(int32_t prop_id, int32_t actor_index) {
    const STORY_PROP* prop = PHY_StorySceneFindProp(actor_index, prop_id);
    return prop ? prop->body.orientation : KZQUAT{0, 0, 0, 1};
}

AI_GENERIC_PROP* PHY_StorySceneGetPropObject(int32_t prop_id, int32_t actor_index) {
    const STORY_PROP* prop = PHY_StorySceneFindProp(actor_index, prop_id);
    if (!prop || (prop->current_holder != actor_index && prop->catcher != actor_index)) return nullptr;
    return prop->generic_prop;
}

KZVECTOR4 PHY_StorySceneGetLastPropPosition() { return g_story_scene.last_placed; }
