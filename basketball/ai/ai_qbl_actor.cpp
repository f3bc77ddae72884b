#include "basketball/ai/ai_qbl_actor.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_links.h"
#include "common/ai/ai_report.h"

namespace {

AI_ACTOR_LINK g_lists[AI_LIST_COUNT] = {
    {&g_lists[0], &g_lists[0], nullptr},
    {&g_lists[1], &g_lists[1], nullptr},
    {&g_lists[2], &g_lists[2], nullptr},
    {&g_lists[3], &g_lists[3], nullptr},
};

}  // namespace

AI_QBL_ACTOR::AI_QBL_ACTOR(int32_t actor_kind, AI_ACTOR_LINK* heads, AI_WORLD_FULL* owning_world)
    : group_heads(heads), world(owning_world), kind(actor_kind) {
    list_link.actor = this;
    group_link.actor = this;
    AiLink_MakeEmpty(&group_link);
    AiLink_InsertFront(&g_lists[0], &list_link);
    controller = AI_New<CON_CONTROLLER>();
    if (controller) {
        controller->inputCallback = Con_DefaultInputCallback;
    } else {
        AI_Report(u"An actor's controller could not be made: the AI heap has no room");
    }
    Mvs_CreateActorData(this);
    Bhv_CreateActorData(this);
    AI_InitMotionInterface(this);
}

AI_QBL_ACTOR::~AI_QBL_ACTOR() {
    AiClock_Detach(&clock);
    AiLink_Unlink(&list_link);
    if (group_link.next != &group_link) AiLink_Unlink(&group_link);
    Bhv_DestroyActorData(this);
    Mvs_DestroyActorData(this);
    delete controller;
    controller = nullptr;
    delete collision;
    collision = nullptr;
}

void AI_QBL_ACTOR::RemoveFromWorld() {
    LeaveGroup();
    AiLink_Unlink(&list_link);
}

void AI_QBL_ACTOR::JoinGroup(int32_t group) {
    group_index = group;
    AiLink_InsertFront(&group_heads[group], &group_link);
}

void AI_QBL_ACTOR::LeaveGroup() {
    if (group_link.next != &group_link) AiLink_Unlink(&group_link);
}

void AI_QBL_ACTOR::OnDeactivated() {
    while (AI_BALL* ball = AI_GetActorBall(this)) {
        ball->DetachPropFromActor();
        ball->SetStateWithMotion(AIBALL_STATE_DEAD);
    }
}

void AI_QBL_ACTOR::OnReactivated() {
    Bhv_PopBehaviour(this);
    AI_ResetActorForWarp(this);
}

namespace {

void ActorClock_EnsureInUse(AI_QBL_ACTOR* actor) {
    if (actor->clock.flags & AICLOCK_FLAG_IN_USE) return;
    AiClock_Init(&actor->clock);
    if (actor->world) AiClock_Attach(&actor->world->game_clock, &actor->clock, &actor->world->game_clock);
}

}  // namespace

void AI_PauseActorClock(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    ActorClock_EnsureInUse(actor);
    if (!(actor->clock.flags & AICLOCK_FLAG_SELF_PAUSED)) AiClock_Pause(&actor->clock);
}

void AI_ResumeActorClock(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    ActorClock_EnsureInUse(actor);
    if (actor->clock.flags & AICLOCK_FLAG_SELF_PAUSED) AiClock_Resume(&actor->clock);
}

bool AI_IsActorClockRunning(const AI_QBL_ACTOR* actor) {
    return actor && (actor->clock.flags & AICLOCK_FLAG_IN_USE) && AiClock_IsRunning(&actor->clock);
}

AI_ACTOR_LINK* AI_GetActorList(int32_t n) { return n >= 0 && n < AI_LIST_COUNT ? &g_lists[n] : nullptr; }

AI_QBL_ACTOR* AI_GetFirstActorInList(int32_t n) {
    AI_ACTOR_LINK* list = AI_GetActorList(n);
    return list ? list->next->actor : nullptr;
}

AI_QBL_ACTOR* AI_NextInList(const AI_QBL_ACTOR* actor) { return actor->list_link.next->actor; }
AI_QBL_ACTOR* AI_NextInGroup(const AI_QBL_ACTOR* actor) { return actor->group_link.next->actor; }

int32_t AI_CountLinks(const AI_ACTOR_LINK* sentinel) {
    int32_t count = 0;
    for (const AI_ACTOR_LINK* link = sentinel->next; link != sentinel; link = link->next) ++count;
    return count;
}

void AI_DeactivateActor(AI_QBL_ACTOR* actor) {
    if (!actor->IsActive()) return;
    AiLink_Unlink(&actor->list_link);
    AiLink_InsertBack(&g_lists[1], &actor->list_link);
    actor->LeaveGroup();
    actor->JoinGroup(1);
    actor->flags |= AIACTOR_FLAG_INACTIVE;
    actor->OnDeactivated();
}

void AI_ReactivateActor(AI_QBL_ACTOR* actor) {
    if (actor->IsActive()) return;
    AiLink_Unlink(&actor->list_link);
    AiLink_InsertBack(&g_lists[0], &actor->list_link);
    actor->LeaveGroup();
    actor->JoinGroup(0);
    actor->flags &= ~AIACTOR_FLAG_INACTIVE;
    actor->OnReactivated();
}

int32_t AI_GetActorAttackDirection(AI_QBL_ACTOR* actor) {
    return actor && actor->team ? AiTeam_GetAttackDirection(actor->team) : 1;
}

bool AI_IsNotTeamCourtPlayer(AI_QBL_ACTOR* actor) { return actor->kind != AI_KIND_COURT_PLAYER || !actor->team; }

KZVECTOR4 Actor_GetOffsetTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    return Vec(point.x - actor->position.x, 0.0f, point.z - actor->position.z);
}

uint32_t Actor_GetHeadingTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    const KZVECTOR4 offset = Actor_GetOffsetTo(actor, point);
    return AI_HeadingOf(offset.x, offset.z);
}

float Actor_GetDistanceSquaredTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    return LengthSquared3(Actor_GetOffsetTo(actor, point));
}

float Actor_GetDistanceTo(const AI_ACTOR* actor, const KZVECTOR4& point) {
    return std::sqrt(Actor_GetDistanceSquaredTo(actor, point));
}

int32_t AI_IsInCone(const AI_ACTOR* actor, const AI_ACTOR* other, const KZVECTOR4& point, int32_t arc) {
    if (Actor_GetDistanceSquaredTo(other, actor->position) > Actor_GetDistanceSquaredTo(other, point) + 14864.486f) {
        return 0;
    }
    const int32_t difference =
        AI_AngleDifference(Actor_GetHeadingTo(other, actor->position), Actor_GetHeadingTo(other, point));
    return std::abs(difference) <= arc ? 1 : 0;
}

int32_t AI_IsFacingPoint(AI_ACTOR* actor, const KZVECTOR4& point, int32_t arc) {
    const int32_t difference = AI_AngleDifference(Mvs_GetActorDirection(actor), Actor_GetHeadingTo(actor, point));
    return std::abs(difference) < arc / 2 ? 1 : 0;
}

KZVECTOR4 AI_GetTeamBasketPosition(AI_QBL_ACTOR* actor) {
    return Vec(0, 0, static_cast<float>(AI_GetActorAttackDirection(actor)) * CourtGeometry_Get()->BasketZ, 1);
}

int32_t AI_IsInConeOfAttachment(AI_QBL_ACTOR* actor, const AI_ACTOR* other, int32_t arc) {
    if (!actor->attachment) return 0;
    return AI_IsInCone(actor, other, actor->attachment->position, arc);
}

KZVECTOR4 AI_GetOffenseBasketPosition() {
    return Vec(0, 0, static_cast<float>(AI_GetOffenseDirection()) * CourtGeometry_Get()->BasketZ, 1);
}

int32_t AI_IsInConeToBasket(const AI_ACTOR* actor, const AI_ACTOR* other, int32_t arc) {
    return AI_IsInCone(actor, other, AI_GetOffenseBasketPosition(), arc);
}

KZVECTOR4 AI_GetOffsetToTeamBasket(const AI_ACTOR* actor, const AI_TEAM* team) {
    const KZVECTOR4 basket =
        Vec(0, 0, static_cast<float>(AiTeam_GetAttackDirection(team)) * CourtGeometry_Get()->BasketZ, 1);
    return Actor_GetOffsetTo(actor, basket);
}

float AI_GetDistanceSquaredToBasket(const AI_ACTOR* actor) {
    return Actor_GetDistanceSquaredTo(actor, AI_GetOffenseBasketPosition());
}

float AI_GetDistanceToBasket(const AI_ACTOR* actor) { return std::sqrt(AI_GetDistanceSquaredToBasket(actor)); }

uint32_t AI_GetHeadingToBasket(const AI_ACTOR* actor) {
    return Actor_GetHeadingTo(actor, AI_GetOffenseBasketPosition());
}

uint32_t AI_GetHeadingFromBasket(const AI_ACTOR* actor) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    return AI_HeadingOf(actor->position.x - basket.x, actor->position.z - basket.z);
}

AI_QBL_ACTOR* AI_GetNextTeammate(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || !player->team) return nullptr;
    if (player->next_teammate) return player->next_teammate;
    if (player->kind == AI_KIND_COURT_PLAYER) return player->team->player_lists[AI_PLAYER_GROUP_BENCH_ACTIVE];
    return nullptr;
}

bool AI_HasMotionCountdown(const AI_ACTOR* actor) { return actor->motion_data && actor->motion_data->countdown > 0; }

bool AI_IsMotionFlagSet(const AI_ACTOR* actor) { return actor->motion_data && (actor->motion_data->second_flags & 1u); }

namespace {
// The list of AI objects in the order they were made.
AI_OBJECT* g_object_head = nullptr;
AI_OBJECT* g_object_tail = nullptr;
int32_t g_object_count = 0;
}  // namespace

AI_OBJECT::AI_OBJECT() : previous_object(g_object_tail), next_object(nullptr) {
    if (g_object_tail) {
        g_object_tail->next_object = this;
    } else {
        g_object_head = this;
    }
    g_object_tail = this;
    ++g_object_count;
}

AI_OBJECT::~AI_OBJECT() {
    if (previous_object) {
        previous_object->next_object = next_object;
    } else {
        g_object_head = next_object;
    }
    if (next_object) {
        next_object->previous_object = previous_object;
    } else {
        g_object_tail = previous_object;
    }
    --g_object_count;
}

AI_OBJECT* AI_GetFirstObject() { return g_object_head; }
int32_t AI_CountObjects() { return g_object_count; }
