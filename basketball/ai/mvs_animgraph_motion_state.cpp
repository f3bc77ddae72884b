// The anim-graph motion state's frame: the speed level from the stick, the
// request bits the motion graphs' transitions test, the choice of the slot
// a graph starts at, and the hand-back when the actor's motion leaves the
// motion graphs.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_graph.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_animgraph_motion.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_ball_handler_stick.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_clock.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_rootmotion.h"
#include "kzlibrary/core/kzcrc.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/rosterrecords.h"

namespace {

MVS_MOTION_GRAPH_ENTRY g_motion_graphs[MVS_MOTION_GRAPH_COUNT] = {
    {KZStringCrcConst("OFFBALL_DIRECTIONAL"), KZStringCrcConst("animgraph_motion_offball_directional"), 0, nullptr},
    {KZStringCrcConst("ONBALL_DIRECTIONAL"), KZStringCrcConst("animgraph_motion_onball_directional"), 0, nullptr},
    {KZStringCrcConst("OFFBALL_FORWARD"), KZStringCrcConst("animgraph_motion_intense_forward"), 1, nullptr},
    {KZStringCrcConst("BRIDGE_FORWARD"), KZStringCrcConst("animgraph_motion_bridge_forward"), 0, nullptr},
};

// The request masks of the transition conditions.
constexpr uint32_t kMotionGraphConditions[30] = {
    0xffffffffu, 0xffffffffu, 0x1u,     0x1eu,     0xffffffefu, 0xeu,     0xcu,     0x6u,     0x12u,     0x2u,
    0x4u,        0x8u,        0x10u,    0xeu,      0x2020u,     0x101000u, 0x80800u, 0x40400u, 0x20200u, 0x10100u,
    0x8080u,     0x4040u,     0x2000u,  0x100000u, 0x80000u,    0x40000u, 0x20000u, 0x10000u, 0x8000u,   0x4000u,
};

struct MOTION_GRAPH_MOVE {
    int32_t move;
    uint32_t request;
    uint32_t secondary;
};
constexpr MOTION_GRAPH_MOVE kMotionGraphMoves[16] = {
    {146, 0x20, 0x20},         {147, 0x1000, 0x40},       {148, 0x800, 0x80},        {149, 0x400, 0x100},
    {150, 0x200, 0x200},       {151, 0x100, 0x400},       {152, 0x80, 0x800},        {153, 0x40, 0x1000},
    {154, 0x2000, 0x2000},     {155, 0x100000, 0x4000},   {156, 0x80000, 0x8000},    {157, 0x40000, 0x10000},
    {158, 0x20000, 0x20000},   {159, 0x10000, 0x40000},   {160, 0x8000, 0x80000},    {161, 0x4000, 0x100000},
};

// A runner turned this far from where his body points does not start the
// forward graph standing still: the bridge carries him into it.
constexpr int32_t kMotionGraphBridgeTurn = 7282;
constexpr float kMotionGraphBridgeSpeed = 100.0f;

int32_t MotionGraph_AngleDiff(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }

const ANIM_GRAPH_SLOT* MotionGraph_Slots(const ANIM_GRAPH* graph) {
    return reinterpret_cast<const ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
}

const ANM_ANIMATION* MotionGraph_SlotClip(const ANIM_GRAPH_SLOT& slot) {
    return reinterpret_cast<const ANM_ANIMATION*>(static_cast<uintptr_t>(slot.animation));
}

int32_t MotionGraph_SlotKind(const ANIM_GRAPH_SLOT* slot) {
    const int32_t kind = static_cast<int32_t>(slot->packed & 0x7fu);
    return std::min(kind >= 64 ? kind - 128 : kind, 12);
}

// The clip's root speed around a time (one 1/30 s either side).
float MotionGraph_RootSpeedAround(const ANM_ANIMATION* clip, float time) {
    const float a = std::max(time - 1.0f / 30.0f, 0.0f), b = std::min(time + 1.0f / 30.0f, clip->duration);
    if (b <= a) return 0.0f;
    ANM_ROOT_SAMPLE delta{};
    Anm_GetRootMotionBetween(clip, a, b, &delta);
    return std::sqrt(delta.x * delta.x + delta.z * delta.z) / (b - a);
}

// The root's travel heading over [a, b] in the clip's own frame.
int32_t MotionGraph_TravelHeading(const ANM_ANIMATION* clip, float a, float b) {
    ANM_ROOT_SAMPLE delta{};
    Anm_GetRootMotionBetween(clip, a, b, &delta);
    return static_cast<int32_t>(std::lround(std::atan2(delta.x, delta.z) * 32768.0 / 3.14159265358979));
}

int32_t MotionGraph_TotalTurn(const ANM_ANIMATION* clip) {
    return Anm_GetRootDirectionAtTime(clip, clip->duration) - Anm_GetRootDirectionAtTime(clip, 0.0f);
}

uint32_t MotionGraph_ProfileFlags(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    if (!player) return 0;
    const PLAYERDATA* record = player->roster_record;
    const int32_t body = record ? Mvs_GetBodyClass(Player_GetHeight(record), record->Weight) : 0;
    static constexpr uint32_t kByBody[3] = {0x2000u, 0x4000u, 0x8000u};
    return kByBody[std::clamp(body, 0, 2)];
}

int32_t MotionGraph_MotionLevel(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data ? data->motion_level : 1;
}

float MotionGraph_Speed(const AI_ACTOR* actor) {
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
}

}  // namespace

MVS_MOTION_GRAPH_ENTRY* Mvs_GetMotionGraphTable() { return g_motion_graphs; }

int32_t Mvs_GetMotionGraphIndex(uint32_t graph_id) {
    for (int32_t i = 0; i < MVS_MOTION_GRAPH_COUNT; ++i)
        if (g_motion_graphs[i].id == graph_id) return i;
    return 0;
}

void Mvs_LoadMotionGraphs() {
    for (MVS_MOTION_GRAPH_ENTRY& entry : g_motion_graphs) entry.graph = Mvs_FindAnimGraph(entry.resource);
}

uint32_t Mvs_GetMotionGraphMoveBits(int32_t move, uint32_t* secondary) {
    for (const MOTION_GRAPH_MOVE& row : kMotionGraphMoves) {
        if (row.move != move) continue;
        if (secondary) *secondary = row.secondary;
        return row.request;
    }
    if (secondary) *secondary = 0;
    return 0;
}

uint32_t Mvs_GetSpeedLevelRequestBits(int32_t level) {
    switch (level) {
        case 2:
        case 3: return 0x8u;
        case 4: return 0x4u;
        case 5: return 0x2u;
        case 6: return 0x10u;
        default: return 0x1u;
    }
}

int32_t Mvs_GetMotionLevelForRootSpeed(float speed) {
    if (speed > 304.8f) return 5;
    return speed >= 121.92f ? 4 : 1;
}

int32_t Mvs_GetMotionSlotLevel(const ANIM_GRAPH_SLOT* slot) {
    const int32_t kind = MotionGraph_SlotKind(slot);
    if (kind == 4 || kind == 5) return kind;
    const ANM_ANIMATION* clip = MotionGraph_SlotClip(*slot);
    const uint32_t gait = clip ? clip->flags2 : 0u;
    if (gait & 0x40u) return 6;
    if (gait & 0x20u) return 5;
    if (gait & 0x10u) return 4;
    if (gait & 0x8u) return 3;
    if (gait & 0x4u) return 2;
    return 1;
}

MVS_STATE* Mvs_CreateAnimgraphMotionState(AI_ACTOR* actor, uint32_t graph_id) {
    MVS_STATE* state = AI_New<MVS_ANIMGRAPH_MOTION_STATE>(actor, graph_id);
    if (!state) {
        AI_Report(u"An anim-graph motion state could not be made: the AI heap has no room");
        return nullptr;
    }
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    return state;
}

bool Mvs_IsAnimgraphMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->GetStateNameHash() == 0x1395fe20u;
}

const uint32_t* MVS_ANIMGRAPH_MOTION_STATE::GetKindTable(int32_t* count) const {
    *count = 30;
    return kMotionGraphConditions;
}

uint32_t MVS_ANIMGRAPH_MOTION_STATE::GetKindMask(int32_t kind) const {
    kind = std::min(kind, 12);
    return kind == 1 || kind == 3 || kind == 7 || kind == 12 ? MVS_GRAPH_MOVE_REQUEST_BITS : 0u;
}

void MVS_ANIMGRAPH_MOTION_STATE::EnterNode(const ANIM_GRAPH_SLOT* /*entered*/, int32_t /*id*/,
                                           const ANIM_GRAPH_SLOT* /*previous*/) {
    switchTime = 0.0f;
}

void MVS_ANIMGRAPH_MOTION_STATE::Start() {
    if (!owner) return;
    profileFlags = MotionGraph_ProfileFlags(owner);
    smoothedHeading = owner->direction;
    const ANIMATION_ANIMATOR* animator = owner->animator;
    if (animator && animator->primary.animation) {
        const float speed = MotionGraph_RootSpeedAround(animator->primary.animation, animator->primary.time);
        Mvs_SetMotionLevel(owner, Mvs_GetMotionLevelForRootSpeed(speed));
    }
    int32_t g = Mvs_GetMotionGraphIndex(graphId);
    int32_t keep_level = 0;
    const uint32_t body = owner->motion_data ? owner->motion_data->steering_direction : owner->direction;
    if (g_motion_graphs[g].forward && MotionGraph_MotionLevel(owner) >= 2 &&
        std::abs(MotionGraph_AngleDiff(body, owner->direction)) > kMotionGraphBridgeTurn) {
        if (MotionGraph_Speed(owner) >= kMotionGraphBridgeSpeed) g = MVS_MOTION_GRAPH_BRIDGE;
        else keep_level = 1;
    }
    StartMotionGraph(g, keep_level, 1);
}

void MVS_ANIMGRAPH_MOTION_STATE::StartMotionGraph(int32_t g, int32_t keep_level, int32_t start) {
    graphIndex = std::clamp(g, 0, MVS_MOTION_GRAPH_COUNT - 1);
    const MVS_MOTION_GRAPH_ENTRY& entry = g_motion_graphs[graphIndex];
    // Without the load step the graph is looked up each time and not kept:
    // its package may be unloaded before the next start.
    const ANIM_GRAPH* graph = entry.graph ? entry.graph : Mvs_FindAnimGraph(entry.resource);
    if (!graph || graph->slot_count <= 0 || !owner || !owner->animator) return;
    const MVS_ACTOR_DATA* data = owner->motion_data;
    uint32_t desired = data ? data->desired_direction : owner->direction;
    float speed = data ? data->desired_speed : 0.0f;
    int32_t wanted = MotionGraph_MotionLevel(owner);
    if ((wanted == 4 || wanted == 5) && (level == 4 || level == 5) && !start && !keep_level) wanted = level;
    if (data && (data->flags & 0x20000000u)) desired = owner->direction, wanted = 1, speed = 0.0f;
    const ANIM_GRAPH_SLOT* slots = MotionGraph_Slots(graph);
    const auto choose = [&](int32_t at_level, int32_t* out_mirrored) {
        int32_t best = -1, best_error = 0x7fffffff;
        for (int32_t i = 0; i < graph->slot_count; ++i) {
            const ANIM_GRAPH_SLOT& slot = slots[i];
            if ((slot.flags & profileFlags) || !MotionGraph_SlotClip(slot) || Mvs_GetMotionSlotLevel(&slot) != at_level)
                continue;
            if (at_level == 1) {
                best = i, *out_mirrored = 0;
                continue;
            }
            if (speed <= 60.0f) continue;
            const int32_t turn = MotionGraph_TotalTurn(MotionGraph_SlotClip(slot));
            const int32_t plain = std::abs(MotionGraph_AngleDiff(owner->direction + turn, desired));
            const int32_t mirror = std::abs(MotionGraph_AngleDiff(owner->direction - turn, desired));
            if (plain < best_error) best = i, best_error = plain, *out_mirrored = 0;
            if (mirror < best_error) best = i, best_error = mirror, *out_mirrored = 1;
        }
        return best;
    };
    int32_t slot_mirrored = 0;
    int32_t used = wanted;
    int32_t chosen = choose(used, &slot_mirrored);
    if (chosen < 0 && (used == 4 || used == 5)) used = 9 - used, chosen = choose(used, &slot_mirrored);
    if (chosen < 0) chosen = 0, slot_mirrored = 0, used = Mvs_GetMotionSlotLevel(&slots[0]);
    if (start) level = wantedLevel = used;
    node = &slots[chosen];
    mirrored = slot_mirrored;
    owner->animator->SetAnimation(MotionGraph_SlotClip(*node), 0.0f, 1.0f);
    switchTime = 0.0f;
}

uint32_t MVS_ANIMGRAPH_MOTION_STATE::DecideSpeedLevel(int32_t wanted, int32_t motion_level, uint32_t stick_direction,
                                                      uint32_t desired_heading, bool turning) {
    bool heading_led = false, stick_led = false;
    if (wanted == 6 && level < 6 && motion_level > 1) {
        heading_led = std::abs(MotionGraph_AngleDiff(desired_heading, static_cast<uint32_t>(smoothedHeading))) <
                      std::abs(MotionGraph_AngleDiff(stick_direction, static_cast<uint32_t>(smoothedHeading)));
        stick_led = !heading_led;
    }
    const bool hysteresis = level != 0 && !stick_led && (heading_led || (turning && levelTime < 0.25f));
    if (hysteresis) {
        const bool crosses = (wanted > level && wantedLevel <= level) || (wanted < level && wantedLevel >= level) ||
                             (wanted == 6 && wanted > wantedLevel);
        const float settle = heading_led ? 0.075f : 0.1f;
        if (crosses) {
            wantedTime = 0.0f;
        } else if (wanted != level && wantedTime >= settle) {
            levelTime = 0.0f;
            level = wanted;
        }
    } else {
        if (level != wanted) levelTime = 0.0f;
        level = wanted;
    }
    wantedLevel = wanted;
    targetHeading = static_cast<int32_t>(level == 6 ? stick_direction : desired_heading);
    return Mvs_GetSpeedLevelRequestBits(level);
}

bool MVS_ANIMGRAPH_MOTION_STATE::SwitchMotionGraph(uint32_t graph_id, int32_t forced, int32_t keep_level) {
    const int32_t target = Mvs_GetMotionGraphIndex(graph_id);
    const bool target_forward = g_motion_graphs[target].forward != 0;
    if (!forced) {
        if (graphIndex == MVS_MOTION_GRAPH_BRIDGE && target_forward) return false;
        if (target == graphIndex) return false;
        if (!keep_level && !AtCleanExitPoint()) return false;
    }
    int32_t g = target;
    if (target_forward && (!g_motion_graphs[graphIndex].forward || forced) && MotionGraph_MotionLevel(owner) >= 2) {
        const uint32_t body = owner->motion_data ? owner->motion_data->steering_direction : owner->direction;
        if (std::abs(MotionGraph_AngleDiff(body, owner->direction)) > kMotionGraphBridgeTurn) {
            if (MotionGraph_Speed(owner) >= kMotionGraphBridgeSpeed) g = MVS_MOTION_GRAPH_BRIDGE;
            else keep_level = 1;
        }
    }
    StartMotionGraph(g, keep_level, 0);
    return true;
}

bool MVS_ANIMGRAPH_MOTION_STATE::AtCleanExitPoint() const {
    const ANIMATION_ANIMATOR* animator = owner ? owner->animator : nullptr;
    const ANM_ANIMATION* clip = animator ? animator->primary.animation : nullptr;
    if (!clip || Anm_IsLooping(clip)) return true;
    const int32_t motion_level = MotionGraph_MotionLevel(owner);
    if (motion_level <= 1) return true;
    const float time = animator->primary.time;
    const int32_t remaining_turn = Anm_GetRootDirectionAtTime(clip, clip->duration) - Anm_GetRootDirectionAtTime(clip, time);
    if (std::abs(remaining_turn) > 4551) return false;
    const float tick = 1.0f / 30.0f;
    if (clip->duration - time <= tick) return true;
    const int32_t next = MotionGraph_TravelHeading(clip, time, time + tick);
    const int32_t last = MotionGraph_TravelHeading(clip, clip->duration - tick, clip->duration);
    return std::abs(MotionGraph_AngleDiff(static_cast<uint32_t>(next), static_cast<uint32_t>(last))) <= 4552;
}

void MVS_ANIMGRAPH_MOTION_STATE::Update() {
    if (!owner || !owner->animator) return;
    const AI_CLOCK* clock = AI_GetGameClock();
    const float dt = clock ? clock->last_step : 0.0f;
    wantedTime += dt;
    levelTime += dt;
    const CON_CONTROLLER* controller = owner->controller;
    const float stick = controller ? controller->input.stickSpeed : 0.0f;
    const uint32_t stick_direction = controller ? controller->input.stickDirection : 0u;
    const uint32_t desired = owner->motion_data ? owner->motion_data->desired_direction : owner->direction;
    const bool turning = (owner->animator->flags & ANIMATOR_BLENDING) != 0;
    const int32_t wanted = Mvs_GetWantedSpeedLevel(stick, turbo, controller ? controller->flags : 0u);
    MVS_ANIM_GRAPH_INPUT input{};
    input.request = DecideSpeedLevel(wanted, MotionGraph_MotionLevel(owner), stick_direction, desired, turning);
    input.request |= Mvs_GetMotionGraphMoveBits(controller ? controller->input.request : 0, &input.secondaryRequest);
    const int32_t kind = node ? MotionGraph_SlotKind(node) : 0;
    directionClass = Mvs_GetDirectionClass(Mvs_GetDirectionClassTable(kind, level),
                                           MotionGraph_AngleDiff(static_cast<uint32_t>(targetHeading),
                                                                 static_cast<uint32_t>(smoothedHeading)),
                                           directionClass, mirrored);
    uint32_t graph_id = 0;
    int32_t forced = 0;
    if (Mvs_LookupMotionGraph(owner, &graph_id, &forced)) {
        if (SwitchMotionGraph(graph_id, forced, 0)) {
            switchTime = 99.0f;
            return;
        }
    } else if (forced || AtCleanExitPoint()) {
        MVS_STATE* empty = AI_New<MVS_QBL_NULL_STATE>(owner);
        if (empty) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(empty), 0);
        return;
    }
    smoothedHeading = owner->direction;
    AdvanceSwitchTime(dt, &input);
    ANIM_GRAPH_SITUATION situation;
    situation.requested = input.request;
    situation.second = input.secondaryRequest;
    situation.block = static_cast<uint32_t>(input.hold);
    situation.excludedFlags = profileFlags;
    int32_t id = -1;
    if (StepGraph(dt, &situation, &id) == ANIM_GRAPH_STEP_ENDS) AnimOver(nullptr, -1);
}
