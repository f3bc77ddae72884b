#include "basketball/ai/sideline_staging.h"

#include <initializer_list>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/arena/arena_hooks.h"

namespace {

void SidelineStaging_PutOnSpot(AI_QBL_ACTOR* actor, const KZVECTOR4& spot, int32_t direction) {
    AI_WarpActorTo(actor, spot.x, spot.z);
    AnimActor_PlaceAt(actor, actor->position, direction);
}

bool SidelineStaging_IsStagedKind(int32_t kind) {
    return kind >= AI_KIND_CHEERLEADER && kind <= AI_KIND_ANNOUNCER && kind != AI_KIND_BALLBOY;
}

// Every staged actor, whatever its group, gathered first: deactivating one
// moves it between the lists being walked.
template <typename VISIT>
void SidelineStaging_ForEachStaged(VISIT visit) {
    AI_QBL_ACTOR* staged[256];
    int32_t count = 0;
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor && count < 256; actor = AI_NextInList(actor)) {
            if (SidelineStaging_IsStagedKind(actor->kind)) staged[count++] = actor;
        }
    }
    for (int32_t i = 0; i < count; ++i) visit(staged[i]);
}

void SidelineStaging_TakeOffCourt(AI_QBL_ACTOR* actor) {
    AI_WarpActorTo(actor, AI_OFF_COURT_X, AI_OFF_COURT_Z);
    AI_DeactivateActor(actor);
}

bool SidelineStaging_IsHidden(const AI_QBL_ACTOR* actor) { return actor->flags & AIACTOR_FLAG_HIDDEN; }

// The character slot a sideline actor is drawn through: the side for the
// bench staff (coaches 0/1, assistants 2/3), the kind's own index otherwise.
int32_t SidelineStaging_CharacterSlot(const AI_QBL_ACTOR* actor) {
    if (actor->kind == AI_KIND_ASSISTANT_COACH) return 2 + AI_GetSidelineIndex(actor);
    return AI_GetSidelineIndex(actor);
}

void SidelineStaging_DrawGroup(const AI_ACTOR_LINK* sentinel, int32_t reduced) {
    if (!sentinel) return;
    for (const AI_ACTOR_LINK* link = sentinel->next; link != sentinel; link = link->next) {
        if (link->actor && !SidelineStaging_IsHidden(link->actor))
            Arena_DrawActorCharacter(link->actor, SidelineStaging_CharacterSlot(link->actor), reduced);
    }
}

void SidelineStaging_DrawKind(int32_t kind, int32_t reduced) {
    AI_ACTOR_LINK* groups = AI_GetKindGroups(kind);
    SidelineStaging_DrawGroup(groups ? &groups[0] : nullptr, reduced);
}

void SidelineStaging_DrawFirstReporter(int32_t reduced) {
    AI_QBL_ACTOR* reporter = AI_GetFirstOfKind(AI_KIND_SIDEREP, 0);
    if (reporter && !SidelineStaging_IsHidden(reporter)) Arena_DrawActorCharacter(reporter, 0, reduced);
}

void SidelineStaging_DrawExtras() {
    for (int32_t i = 0; i < AI_GetExtraCount(); ++i) {
        AI_EXTRA* extra = AI_GetExtra(i);
        if (extra && extra->IsActive() && !SidelineStaging_IsHidden(extra)) Arena_DrawActorCharacter(extra, i, 0);
    }
}

void SidelineStaging_DrawBalls() {
    for (int32_t i = 0; i < AI_GetBallCount(); ++i) {
        if (const AI_BALL* ball = AI_GetBall(i)) Arena_DrawBall(ball);
    }
}

}  // namespace

void AI_WarpActorTo(AI_QBL_ACTOR* actor, float x, float z) {
    if (!actor) return;
    AnimActor_PlaceAt(actor, KZVECTOR4{x, 0.0f, z, 1.0f}, actor->direction);
    AI_ResetActorForWarp(actor);
}

void AI_PlaceCoachesOnSpots() {
    for (int32_t kind : {AI_KIND_COACH, AI_KIND_ASSISTANT_COACH}) {
        AI_ACTOR_LINK* groups = AI_GetKindGroups(kind);
        for (AI_ACTOR_LINK* link = groups[0].next; link != &groups[0]; link = link->next) {
            AI_QBL_ACTOR* actor = link->actor;
            KZVECTOR4 spot{0, 0, 0, 1};
            int32_t direction = 0;
            if (!AI_GetActorHomeSpot(actor, &spot, &direction)) continue;
            SidelineStaging_PutOnSpot(actor, spot, direction);
            if (actor->controller) {
                Con_SetControlMode(actor->controller, 0);
                actor->controller->input.request = 0;
            }
        }
    }
}

void AI_PlaceSidelineActors() {
    SidelineStaging_ForEachStaged([](AI_QBL_ACTOR* actor) {
        KZVECTOR4 spot{0, 0, 0, 1};
        int32_t direction = 0;
        if (AI_GetActorHomeSpot(actor, &spot, &direction)) {
            SidelineStaging_PutOnSpot(actor, spot, direction);
        } else {
            SidelineStaging_TakeOffCourt(actor);
        }
    });
}

void AI_RemoveSidelineActorsWithoutSpot() {
    SidelineStaging_ForEachStaged([](AI_QBL_ACTOR* actor) {
        KZVECTOR4 spot{0, 0, 0, 1};
        int32_t direction = 0;
        if (!AI_GetActorHomeSpot(actor, &spot, &direction)) SidelineStaging_TakeOffCourt(actor);
    });
}

bool GameType_IsInOpeningState() {
    const int32_t state = GameType_GetGameState();
    return (state >= 1 && state <= 4) || state == 21;
}

void AI_PushActorsForDraw() {
    const int32_t reduced = GameType_IsInOpeningState() ? 1 : 0;
    SidelineStaging_DrawGroup(&AI_GetPlayerGroups()[0], reduced);
    SidelineStaging_DrawGroup(&AI_GetOfficialGroups()[0], 0);
    SidelineStaging_DrawKind(AI_KIND_COACH, reduced);
    SidelineStaging_DrawKind(AI_KIND_ASSISTANT_COACH, reduced);
    SidelineStaging_DrawKind(AI_KIND_MASCOT, 0);
    SidelineStaging_DrawKind(AI_KIND_CAMERAMAN, 0);
    SidelineStaging_DrawKind(AI_KIND_MOPBOY, 0);
    SidelineStaging_DrawFirstReporter(reduced);
    SidelineStaging_DrawKind(AI_KIND_CHEERLEADER, 0);
    SidelineStaging_DrawKind(AI_KIND_ANNOUNCER, 0);
    SidelineStaging_DrawExtras();
    SidelineStaging_DrawBalls();
    AI_PushGenericPropsForDraw();
}
