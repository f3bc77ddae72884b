#include "basketball/ai/collision_data.h"

#include <algorithm>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

uint16_t GroupMaskFor(int32_t kind) {
    switch (kind) {
        case 0:
            return 0;
        case AI_KIND_BENCH_PLAYER:
        case AI_KIND_COACH:
        case AI_KIND_ASSISTANT_COACH:
            return 0xb8;
        case AI_KIND_CHEERLEADER:
        case AI_KIND_MASCOT:
        case AI_KIND_CAMERAMAN:
        case AI_KIND_MOPBOY:
        case AI_KIND_BALLBOY:
        case AI_KIND_SIDEREP:
            return 0xa6;
        default:
            return 0xfe;
    }
}

uint32_t ClassBitsFor(int32_t kind) {
    if (kind == AI_KIND_COURT_PLAYER || kind == AI_KIND_BENCH_PLAYER) return 0;
    if (kind == AI_KIND_MASCOT || kind == AI_KIND_MOPBOY || kind == AI_KIND_ANNOUNCER) {
        return COL_FLAG_CLASS_A | COL_FLAG_CLASS_B;
    }
    return COL_FLAG_CLASS_A;
}

// Cameramen stand in the way of nobody; in practice neither does the bench.
bool IsCollidable(int32_t kind) {
    if (kind == AI_KIND_CAMERAMAN) return false;
    if (kind == AI_KIND_BENCH_PLAYER && GameMode_GetSetupMode() == 4) return false;
    return true;
}

// The large mascot costume is variant 2; no mascot variant is chosen yet.
constexpr int32_t kMascotVariant = 0;

}  // namespace

float Col_GetActorRadius(AI_QBL_ACTOR* actor) {
    const float width = actor->body[COL_BODY_WIDTH];
    if (AI_GetActorBall(actor)) return COL_BALL_CARRIER_RADIUS * width;
    if (actor->kind == AI_KIND_MASCOT) {
        return (kMascotVariant == 2 ? COL_LARGE_MASCOT_RADIUS : COL_PLAYER_RADIUS) * width;
    }
    if (actor->kind != AI_KIND_COURT_PLAYER) return COL_SIDELINE_RADIUS * width;
    return COL_PLAYER_RADIUS * width;
}

void Col_RefreshActorRadius(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->collision) return;
    const float radius = Col_GetActorRadius(actor);
    actor->collision->radius = radius;
    actor->collision->capped_radius = std::min(radius, COL_PLAYER_RADIUS * actor->body[COL_BODY_WIDTH]);
}

void Col_CreateActorCollisionData(AI_QBL_ACTOR* actor) {
    delete actor->collision;
    actor->collision = new COL_ACTOR_DATA;
    actor->collision->group_mask = GroupMaskFor(actor->kind);
    actor->collision->flags = ClassBitsFor(actor->kind) | (IsCollidable(actor->kind) ? COL_FLAG_COLLIDABLE : 0u);
    Col_RefreshActorRadius(actor);
}

void Col_DestroyActorCollisionData() {
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            delete actor->collision;
            actor->collision = nullptr;
        }
    }
}

void AI_SetActorBodyScale(AI_QBL_ACTOR* actor, float height, float build) {
    std::fill(std::begin(actor->body), std::end(actor->body), 1.0f);
    actor->body[COL_BODY_HEIGHT] = height;
    actor->body[COL_BODY_BUILD] = build;
    Col_RefreshActorRadius(actor);
}
