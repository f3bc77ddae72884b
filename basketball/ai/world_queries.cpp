#include "basketball/ai/world_queries.h"

#include <iterator>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/crowd_intensity.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sideline_actors.h"
#include "common/conversation/gamestate.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kCheerleaderTable = 10;

template <size_t N>
bool InTypes(AI_ACTOR* actor, const int32_t (&types)[N]) {
    return Mvs_IsInStateOfTypes(actor, types, static_cast<int32_t>(N));
}

// Moves every actor of a kind's group into the other group.
void SetKindActive(int32_t kind, bool active) {
    while (AI_QBL_ACTOR* actor = AI_GetFirstOfKind(kind, active ? 1 : 0)) {
        if (active) {
            AI_ReactivateActor(actor);
        } else {
            AI_DeactivateActor(actor);
        }
    }
}

}  // namespace

bool Mvs_IsInStateOfTypes(AI_ACTOR* actor, const int32_t* types, int32_t count) {
    if (!actor || !actor->motion_data) return false;
    // Hold the state while asking: an answer must not outlive it.
    AI_REF_PTR<MVS_STATE> state = actor->motion_data->current_state;
    if (!state.Get()) return false;
    const int32_t type = state->GetStateType();
    for (int32_t i = 0; i < count; ++i) {
        if (types[i] == type) return true;
    }
    return false;
}

#define AI_STATE_PREDICATE(NAME, ...)                  \
    bool NAME(AI_ACTOR* actor) {                       \
        static constexpr int32_t kTypes[] = {__VA_ARGS__}; \
        return InTypes(actor, kTypes);                 \
    }
AI_STATE_PREDICATE(Mvs_IsInTipState, 8)
AI_STATE_PREDICATE(Mvs_IsInAvoidGoaltendState, 9)
AI_STATE_PREDICATE(Mvs_IsInAlleyOopPassState, 12)
AI_STATE_PREDICATE(Mvs_IsInDunkState, 21)
AI_STATE_PREDICATE(Mvs_IsInLayupState, 22)
AI_STATE_PREDICATE(Mvs_IsInFreeThrowRoutineState, 23)
AI_STATE_PREDICATE(Mvs_IsInFreeThrowSetupState, 24)
AI_STATE_PREDICATE(Mvs_IsInFreeThrowSetState, 25)
AI_STATE_PREDICATE(Mvs_IsInFreeThrowShootState, 26)
AI_STATE_PREDICATE(Mvs_IsInFreeThrowState, 26, 25, 24, 23)
AI_STATE_PREDICATE(Mvs_IsInPassOutOfShotState, 29)
AI_STATE_PREDICATE(Mvs_IsInHandoffPassState, 31)
AI_STATE_PREDICATE(Mvs_IsInPickUpBallState, 33)
AI_STATE_PREDICATE(Mvs_IsInPutbackState, 36)
AI_STATE_PREDICATE(Mvs_IsInReboundOrPutbackState, 48, 36)
AI_STATE_PREDICATE(Mvs_IsInJumpShotState, 37)
AI_STATE_PREDICATE(Mvs_IsInStealState, 40)
AI_STATE_PREDICATE(Mvs_IsInStealPassState, 39)
AI_STATE_PREDICATE(Mvs_IsInStealOrStealPassState, 40, 39)
AI_STATE_PREDICATE(Mvs_IsInAnyStealState, 40, 39, 52)
AI_STATE_PREDICATE(Mvs_IsInStealReactionState, 41)
AI_STATE_PREDICATE(Mvs_IsInGetUpState, 44)
AI_STATE_PREDICATE(Mvs_IsInStateType54, 54)
AI_STATE_PREDICATE(Mvs_IsInDropBallState, 56)
AI_STATE_PREDICATE(Mvs_IsInStopTurnState, 59)
AI_STATE_PREDICATE(Mvs_IsInAutoCollisionState, 64)
AI_STATE_PREDICATE(Mvs_IsInCollisionState, 68)
AI_STATE_PREDICATE(Mvs_IsInCutState, 72)
AI_STATE_PREDICATE(Mvs_IsInContactShotDefenseState, 73)
AI_STATE_PREDICATE(Mvs_IsInInjuredState, 74)
AI_STATE_PREDICATE(Mvs_IsInLandingInjuryState, 82)
#undef AI_STATE_PREDICATE

AI_QBL_ACTOR* AI_GetFirstCoach(int32_t group) { return AI_GetFirstOfKind(AI_KIND_COACH, group); }
AI_QBL_ACTOR* AI_GetFirstActorOfList2(int32_t group) { return AI_GetFirstOfKind(AI_KIND_CHEERLEADER, group); }
AI_QBL_ACTOR* AI_GetFirstMascot(int32_t group) { return AI_GetFirstOfKind(AI_KIND_MASCOT, group); }
AI_QBL_ACTOR* AI_GetFirstMopBoy(int32_t group) { return AI_GetFirstOfKind(AI_KIND_MOPBOY, group); }

AI_CHEERLEADER* AI_GetCheerleader(int32_t index) {
    if (index < 0 || index >= kCheerleaderTable) return nullptr;
    for (int32_t group = 0; group < 2; ++group) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstOfKind(AI_KIND_CHEERLEADER, group); actor; actor = AI_NextInGroup(actor)) {
            auto* cheerleader = static_cast<AI_CHEERLEADER*>(actor);
            if (cheerleader->index == index) return cheerleader;
        }
    }
    return nullptr;
}

void Mascots_SetActive(bool active) { SetKindActive(AI_KIND_MASCOT, active); }
void AI_SetCheerleadersActive(bool active) { SetKindActive(AI_KIND_CHEERLEADER, active); }
bool AI_AnyOfficial() { return AI_GetFirstActorOfGroup(0) != nullptr; }

bool AI_IsGameWorldFlag0() {
    const AI_WORLD_FULL* world = AI_GetGameWorld();
    return world && (world->flags & AI_WORLD_FLAG_TEAM_STATE);
}

bool AI_IsGameWorldRunning() {
    const AI_WORLD_FULL* world = AI_GetGameWorld();
    return world && world->running;
}

void AI_UpdateGameWorld(float dt) {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (!world) return;
    world->Update(dt);
    // The crowd follows the game once per game frame, after the world moved.
    if (Game_IsActive()) CrowdIntensity_Update(dt);
}

bool GameMode_IsSpecialCourtMode() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode == 5 || mode == 6 || mode == 12;
}
