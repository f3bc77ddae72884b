#include "basketball/ai/mvs_multihuddle.h"

#include <algorithm>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_multi_actor_states.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"
#include "common/director/director_events.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

constexpr int32_t kHuddleFacing = -16384;
constexpr uint32_t kHuddleCollisionEndBits = 0x1u | 0x20u;
constexpr uint32_t kHuddleCollisionPlayerBit = 0x4u;
constexpr uint32_t kHuddleCollisionStartBits = 0x1u | 0x2u | 0x4u | 0x20u;
constexpr int32_t kHuddleStateTipOff = GAME_STATE_JUMP_BALL;
constexpr int32_t kHuddleStateInbound = GAME_STATE_NEW_POSSESSION;
constexpr int32_t kHuddleStatePeriodEnd = GAME_STATE_PERIOD_END;
constexpr int32_t kHuddleStateInjury = 16;
constexpr int32_t kHuddleStateTimeout = 17;
constexpr float kHuddleParkShift = 213.36f;
constexpr float kHuddleParkHeight = 11.92548f;
constexpr float kHuddleParkAlong = 7.62f;

// ---- the shipped descriptors: the coach and the five players ----

constexpr MULTI_ACTOR_PARTICIPANT kHuddleCast[] = {{MULTI_ACTOR_ROLE_HEAD_COACH, 0}, {1, 0}, {2, 0}, {3, 0},
                                                    {4, 0}, {5, 0}};

HUDDLE_GROUP HuddleCastGroup(string_crc name) {
    HUDDLE_GROUP group;
    group.animation_name = name;
    for (size_t i = 0; i < sizeof(kHuddleCast) / sizeof(kHuddleCast[0]); ++i) group.participants[i] = kHuddleCast[i];
    return group;
}

HUDDLE_GROUP g_huddle_gather[] = {HuddleCastGroup(KZStringCrcConst("huddle_gather")), {}};
HUDDLE_GROUP g_huddle_talk[] = {HuddleCastGroup(KZStringCrcConst("huddle_talk")), {}};
HUDDLE_GROUP g_huddle_break[] = {HuddleCastGroup(KZStringCrcConst("huddle_break")), {}};
HUDDLE_DESCRIPTOR g_huddle_catalogue[] = {
    {nullptr, HUDDLE_KIND_GATHER, g_huddle_gather},
    {nullptr, HUDDLE_KIND_HUDDLE, g_huddle_talk},
    {nullptr, HUDDLE_KIND_BREAK, g_huddle_break},
};

struct HuddleModule {
    HUDDLE_DESCRIPTOR* active[2][4] = {};
    int32_t kind = HUDDLE_KIND_NONE;
    int32_t previous_kind = HUDDLE_KIND_NONE;
    int32_t request = 0;
    int32_t injury = 0;
    int32_t break_pending = 0;
    int32_t end_pending = 0;
    int32_t reset = 1;
    double last_update_time = -1.0;
};
HuddleModule g_huddle;

template <class VISIT>
void HuddleForEachActor(VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) visit(actor);
}

int32_t HuddleParticipantCount(const HUDDLE_GROUP& group) {
    int32_t count = 0;
    while (count < HUDDLE_MAX_PARTICIPANTS && group.participants[count].role) ++count;
    return count;
}

bool HuddleResolveGroup(HUDDLE_GROUP* group) {
    if (!group->multi_animation) group->multi_animation = MultiAnimUtil_FindAnimationByName(group->animation_name);
    if (!group->animation) group->animation = Anm_ResolveAnimationRef(group->animation_name);
    return group->multi ? group->multi_animation != nullptr : group->animation != nullptr;
}

// The offset and angle of a participant in the group's shared frame; a
// mirrored huddle reflects them left to right.
void HuddleParticipantOffset(const HUDDLE_GROUP& group, int32_t participant, int32_t mirrored, KZVECTOR4* offset,
                             int32_t* angle) {
    *offset = {0, 0, 0, 0};
    *angle = 0;
    if (!group.multi || !group.multi_animation) return;
    const ANM_MULTI_PARTICIPANT& entry = group.multi_animation->Participants()[participant];
    *offset = {mirrored ? -entry.x : entry.x, 0.0f, entry.z, 0.0f};
    *angle = mirrored ? -static_cast<int32_t>(entry.direction) : static_cast<int32_t>(entry.direction);
}

void HuddleParkBall() {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return;
    if (ball->owner) ball->DetachPropFromActor();
    ball->holder = nullptr;
    ball->ChangeStateType(AIBALL_STATE_THROUGH_NET);
    KZVECTOR4 sum{0, 0, 0, 0};
    int32_t count = 0;
    HuddleForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_COURT_PLAYER) return;
        sum.x += actor->position.x;
        sum.z += actor->position.z;
        ++count;
    });
    KZVECTOR4 spot{-609.6f, kHuddleParkHeight, 60.96f, 1.0f};
    if (count > 0) {
        const float mean_x = sum.x / static_cast<float>(count);
        spot = {mean_x + (mean_x > 0.0f ? -kHuddleParkShift : kHuddleParkShift), kHuddleParkHeight,
                sum.z / static_cast<float>(count) + kHuddleParkAlong, 1.0f};
    }
    ball->body.position = spot;
}

bool HuddleIsHuddleGameState(int32_t state) {
    return state == GAME_STATE_PREGAME || state == GAME_STATE_INTRO || state == kHuddleStatePeriodEnd ||
           state == kHuddleStateTimeout;
}

void HuddleReleaseDoNothingTops() {
    HuddleForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->IsActive()) Bhv_ReleaseDoNothing(actor);
    });
}

// What the end of the break restarts, by the game state play resumes in.
void HuddleFinishBreak() {
    const int32_t state = GameType_GetGameState();
    if (state == kHuddleStateTipOff) {
        AiTrace_Record("GameFlow_RestartTipOff");
    } else if (state == kHuddleStateInbound) {
        AiTrace_Record("Huddle_RunInboundBallStep");
        Director_QueueEvent(HUDDLE_DIRECTOR_EVENT);
        HuddleForEachActor([](AI_QBL_ACTOR* actor) {
            if (actor->kind == AI_KIND_COURT_PLAYER && Mvs_IsInMultiHuddleState(actor))
                Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
        });
    } else if (state == GAME_STATE_FREE_THROWS) {
        AI_SetAllActorsPhase(1);
        GameFlow_RunEventStep(4);
        AiTrace_Record("FreeThrow_SetUpLane");
        Director_QueueEvent(HUDDLE_DIRECTOR_EVENT);
        PA_FireEvent(1);
        AI_SetAllActorsPhase(0);
    }
    HuddleReleaseDoNothingTops();
    g_huddle.end_pending = 0;
}

}  // namespace

// ---- placement ----

int32_t Huddle_PlaceParticipant(HUDDLE_GROUP* group, int32_t participant, const KZVECTOR4& spot, int32_t spot_facing,
                                int32_t mirrored, HUDDLE_PLACEMENT* out) {
    if (!group || !HuddleResolveGroup(group)) return 0;
    const int32_t listed = HuddleParticipantCount(*group);
    const int32_t count =
        group->multi ? std::min(static_cast<int32_t>(group->multi_animation->participant_count), listed) : listed;
    if (participant < 0 || participant >= count) return 0;
    const float z_offset = mirrored ? -group->z_offset : group->z_offset;
    const KZVECTOR4 point{spot.x - group->x_offset, spot.y, spot.z + z_offset, 1.0f};
    const int32_t facing = mirrored ? spot_facing - group->angle_offset : spot_facing + group->angle_offset;
    // The shared frame: participant 0's own root at the start.
    KZVECTOR4 root;
    int32_t root_angle = 0;
    HuddleParticipantOffset(*group, 0, mirrored, &root, &root_angle);
    const KZVECTOR4 turned_root = Anm_TurnXZ(root, facing);
    const KZVECTOR4 origin{point.x + turned_root.x, point.y, point.z + turned_root.z, 1.0f};
    const int32_t frame_angle = facing + root_angle;
    if (!group->multi) {
        out->point = origin;
        out->facing = frame_angle & 0xffff;
        return 1;
    }
    KZVECTOR4 offset;
    int32_t angle = 0;
    HuddleParticipantOffset(*group, participant, mirrored, &offset, &angle);
    const KZVECTOR4 turned = Anm_TurnXZ(offset, frame_angle);
    out->point = {origin.x + turned.x, origin.y, origin.z + turned.z, 1.0f};
    out->facing = (frame_angle + angle) & 0xffff;
    return 1;
}

void Huddle_PlayGroup(HUDDLE_GROUP* group, HUDDLE_DESCRIPTOR* descriptor, const KZVECTOR4& spot, int32_t spot_facing,
                      AI_TEAM* team, int32_t mirrored, int32_t animator_flag) {
    if (!HuddleResolveGroup(group)) {
        AiTrace_Record("Mvs_PlayMultiHuddleAnimation");
        return;
    }
    const int32_t count = group->multi ? std::min(static_cast<int32_t>(group->multi_animation->participant_count),
                                                  HuddleParticipantCount(*group))
                                       : HuddleParticipantCount(*group);
    for (int32_t i = 0; i < count; ++i) {
        AI_QBL_ACTOR* actor = MultiActor_ResolveParticipant(group->participants[i], team, descriptor->kind != 1);
        HUDDLE_PLACEMENT placement;
        if (!actor || !Huddle_PlaceParticipant(group, i, spot, spot_facing, mirrored, &placement)) continue;
        (void)animator_flag;
        auto* state = AI_New<MVS_MULTI_HUDDLE_STATE>(actor);
        if (!state) continue;
        state->descriptor = descriptor;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
        Bhv_PushDoNothingLocked(actor);
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags |= MVS_QBL_IN_SEQUENCE;
        if (!group->multi)
            if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->motion_mode_type = 0;
        AnimActor_PlaceAt(actor, placement.point, placement.facing);
        const ANM_ANIMATION* part =
            group->multi ? Anm_GetParticipantAnimation(group->multi_animation, i) : group->animation;
        if (part) AnimActor_SetAnimation(actor, part, 0.0f, 1.0f);
        if (actor->collision) actor->collision->flags &= ~kHuddleCollisionStartBits;
        AiTrace_Record("Huddle_PlaceParticipant", static_cast<float>(group->participants[i].role),
                       static_cast<float>(placement.facing));
    }
}

KZVECTOR4 Huddle_GetTeamSpot(AI_TEAM* team) {
    KZVECTOR4 spot{0, 0, 0, 1};
    TIMEOUT_LOCATION_TABLE* table = Timeout_GetTable(TIMEOUT_TABLE_HUDDLE_0);
    Timeout_FindLocation(AI_KIND_COACH, team && team->away ? 1 : 0, table->records, table->count, &spot);
    return spot;
}

void Huddle_PlayForTeam(HUDDLE_DESCRIPTOR* descriptor, AI_TEAM* team, int32_t animator_flag) {
    if (!descriptor) return;
    const KZVECTOR4 spot = Huddle_GetTeamSpot(team);
    const int32_t mirrored = spot.z < 0.0f ? 1 : 0;
    for (HUDDLE_GROUP* group = descriptor->groups; group && group->animation_name; ++group)
        Huddle_PlayGroup(group, descriptor, spot, kHuddleFacing, team, mirrored, animator_flag);
}

// ---- descriptors ----

int32_t Huddle_GetCatalogue(HUDDLE_DESCRIPTOR** out, int32_t capacity) {
    int32_t count = 0;
    for (HUDDLE_DESCRIPTOR& descriptor : g_huddle_catalogue)
        if (count < capacity) out[count++] = &descriptor;
    return count;
}

HUDDLE_DESCRIPTOR* Huddle_GetDescriptor(int32_t team_side, int32_t kind) {
    return team_side >= 0 && team_side < 2 && kind >= 0 && kind < 4 ? g_huddle.active[team_side][kind] : nullptr;
}

void Huddle_EnsureDescriptors() {
    bool missing = false;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t kind = HUDDLE_KIND_GATHER; kind <= HUDDLE_KIND_BREAK; ++kind)
            missing = missing || !g_huddle.active[side][kind];
    if (!g_huddle.reset && !missing) return;
    for (int32_t side = 0; side < 2; ++side)
        for (HUDDLE_DESCRIPTOR& descriptor : g_huddle_catalogue) g_huddle.active[side][descriptor.kind] = &descriptor;
    g_huddle.reset = 0;
}

int32_t Huddle_ResolveDescriptor(HUDDLE_DESCRIPTOR* descriptor) {
    if (!descriptor) return 0;
    for (HUDDLE_GROUP* group = descriptor->groups; group && group->animation_name; ++group)
        if (!HuddleResolveGroup(group)) return 0;
    return 1;
}

bool Huddle_DescriptorHasRole(const HUDDLE_DESCRIPTOR* descriptor, int32_t role) {
    for (const HUDDLE_GROUP* group = descriptor ? descriptor->groups : nullptr; group && group->animation_name; ++group)
        for (int32_t i = 0; i < HuddleParticipantCount(*group); ++i)
            if (group->participants[i].role == role) return true;
    return false;
}

// ---- the huddle state ----

bool Mvs_IsInMultiHuddleState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MULTI_HUDDLE_STATE::ClassId) != nullptr;
}

bool Huddle_AnyActorInHuddleState() {
    bool any = false;
    HuddleForEachActor([&](AI_QBL_ACTOR* actor) { any = any || Mvs_IsInMultiHuddleState(actor); });
    return any;
}

void MVS_MULTI_HUDDLE_STATE::Update() {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(owner);
    if (motion && !(motion->qbl_flags & MVS_QBL_IN_SEQUENCE))
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(owner)), 0);
}

void MVS_MULTI_HUDDLE_STATE::End() {
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (actor) {
        Bhv_ReleaseDoNothing(actor);
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
        if (actor->collision) {
            actor->collision->flags |= kHuddleCollisionEndBits;
            if (actor->AsPlayer()) actor->collision->flags |= kHuddleCollisionPlayerBit;
        }
    }
    MVS_QBL_STATE::End();
}

int32_t MVS_MULTI_HUDDLE_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    const int32_t kind = descriptor ? descriptor->kind : g_huddle.kind;
    if (kind == HUDDLE_KIND_BREAK) {
        if (owner->AsQblActor() && owner->AsQblActor()->AsPlayer())
            if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(owner)) motion->pending_animation = 0;
        const int32_t answer = MVS_STATE::AnimOver(event, request);
        if (g_huddle.end_pending) HuddleFinishBreak();
        return answer;
    }
    if (follow_up) {
        AnimActor_BlendToAnimation(owner, follow_up, 0.0f, 1.0f, 0);
        return 1;
    }
    const int32_t next = HUDDLE_KIND_HUDDLE;
    if (g_huddle.kind != next) {
        Mvs_PlayMultiHuddleAnimationType(next, 1);
        Director_QueueEvent(HUDDLE_DIRECTOR_EVENT);
    }
    return 1;
}

// ---- kinds and the module ----

void Mvs_PlayMultiHuddleAnimationType(int32_t kind, int32_t animator_flag) {
    g_huddle.previous_kind = g_huddle.kind;
    g_huddle.kind = kind;
    Huddle_EnsureDescriptors();
    MultiActor_ResetParticipantMemory(nullptr);
    for (int32_t side = 0; side < 2; ++side) {
        if (!Huddle_ResolveDescriptor(Huddle_GetDescriptor(side, kind))) {
            AiTrace_Record("Mvs_PlayMultiHuddleAnimationType");
            g_huddle.reset = 1;
            Huddle_EnsureDescriptors();
        }
    }
    for (int32_t side = 0; side < 2; ++side)
        Huddle_PlayForTeam(Huddle_GetDescriptor(side, kind), AI_GetTeam(side), animator_flag);
    const int32_t state = GameType_GetGameState();
    if (g_huddle.previous_kind == HUDDLE_KIND_GATHER && kind == HUDDLE_KIND_HUDDLE &&
        (state == kHuddleStateTimeout || state == kHuddleStatePeriodEnd))
        Timeout_WarpEntertainersOnToCourt();
}

void Huddle_Request(int32_t immediate) {
    g_huddle.request = 1;
    g_huddle.reset = 1;
    g_huddle.injury = MultiInjury_GetRememberedActor() ? 1 : 0;
    if (!immediate) Huddle_UpdateModule();
}

int32_t Huddle_Break() {
    if (AI_IsPauseCheckSet() || GameFlow_IsTimeoutPending(0) || GameFlow_IsTimeoutPending(1)) return 0;
    Mvs_PlayMultiHuddleAnimationType(HUDDLE_KIND_BREAK, 1);
    Director_QueueEvent(HUDDLE_DIRECTOR_EVENT);
    g_huddle.end_pending = 1;
    if (GameType_GetGameState() == kHuddleStateTipOff)
        HuddleForEachActor([](AI_QBL_ACTOR* actor) {
            if (actor->kind != AI_KIND_COURT_PLAYER) return;
            Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
            Bhv_PushDoNothingLocked(actor);
        });
    return 1;
}

void Huddle_SetBreakPending() { g_huddle.break_pending = 1; }

void Huddle_TryBreak() {
    if (g_huddle.break_pending && Huddle_Break()) g_huddle.break_pending = 0;
}

void Huddle_StartTimeout() {
    if (Huddle_AnyActorInHuddleState() &&
        (g_huddle.kind == HUDDLE_KIND_HUDDLE || g_huddle.kind == HUDDLE_KIND_BREAK))
        return;
    HuddleForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->kind != AI_KIND_COURT_PLAYER && actor->kind != AI_KIND_BENCH_PLAYER) return;
        Bhv_PopBehaviour(actor);
        AI_ResetActorForWarp(actor);
    });
    g_huddle.injury = g_huddle.break_pending = 0;
    Mvs_PlayMultiHuddleAnimationType(HUDDLE_KIND_HUDDLE, 1);
    HuddleParkBall();
    Director_QueueEvent(HUDDLE_DIRECTOR_EVENT);
    Timeout_WarpEntertainersOnToCourt();
}

void Huddle_StartStoryGather() {
    g_huddle.request = 0;
    Mvs_PlayMultiHuddleAnimationType(HUDDLE_KIND_GATHER, 1);
}

void Huddle_UpdateModule() {
    const double now = AI_GetGameClock() ? AI_GetGameClock()->time : 0.0;
    if (now == g_huddle.last_update_time) return;
    g_huddle.last_update_time = now;
    const int32_t state = GameType_GetGameState();
    const bool huddle_state = HuddleIsHuddleGameState(state);
    if (g_huddle.request == 1) {
        if (huddle_state) {
            const int32_t kind = state == GAME_STATE_INTRO ? HUDDLE_KIND_BREAK
                                 : g_huddle.injury     ? HUDDLE_KIND_HUDDLE
                                                       : HUDDLE_KIND_GATHER;
            Mvs_PlayMultiHuddleAnimationType(kind, 1);
            HuddleParkBall();
        }
        if (state != kHuddleStateInjury) g_huddle.request = state == kHuddleStatePeriodEnd ? 2 : 0;
    } else if (g_huddle.request == 2) {
        g_huddle.request = 0;
        if (huddle_state && g_huddle.kind == HUDDLE_KIND_GATHER) Mvs_PlayMultiHuddleAnimationType(HUDDLE_KIND_HUDDLE, 1);
    } else if (!huddle_state && !Huddle_AnyActorInHuddleState()) {
        g_huddle.kind = HUDDLE_KIND_NONE;
    }
}

int32_t Huddle_GetCurrentKind() { return g_huddle.kind; }
int32_t Huddle_GetRequest() { return g_huddle.request; }
int32_t Huddle_IsEndPending() { return g_huddle.end_pending; }
void Huddle_ResetModule() {
    g_huddle = HuddleModule{};
    // Resolved again on use: the clips of an earlier world may be gone.
    for (HUDDLE_DESCRIPTOR& descriptor : g_huddle_catalogue)
        for (HUDDLE_GROUP* group = descriptor.groups; group->animation_name; ++group) {
            group->multi_animation = nullptr;
            group->animation = nullptr;
        }
}
