// The event side of the token-reaction table: reactions that report to the
// presentation, the arena, sound, story scenes and controller rumble.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_events.h"
#include "basketball/ai/mvs_state.h"

// The court actor an animation's owner is; null for other owners.
inline AI_QBL_ACTOR* AnmToken_Actor(ANIMATION_ACTOR* owner) {
    AI_ACTOR* actor = KZ_Cast<AI_ACTOR>(owner);
    return actor ? actor->AsQblActor() : nullptr;
}
// The type of the actor's current motion state; -1 without one.
inline int32_t AnmToken_StateType(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}
// A table callback that hands a court actor's token to a reaction.
template <void (*Reaction)(AI_QBL_ACTOR*, const ANM_TOKEN*, const ANM_ANIMATION*)>
void AnmToken_Dispatch(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* owner,
                       const ANM_TOKEN_REACTION*) {
    AI_QBL_ACTOR* actor = AnmToken_Actor(owner);
    if (actor && token && animation) Reaction(actor, token, animation);
}

struct ANM_TOKEN_EVENT_ROW {
    int16_t type;
    ANM_TOKEN_CALLBACK callback;
};
// The rows the reaction table takes in; count receives their number.
const ANM_TOKEN_EVENT_ROW* Anm_GetTokenEventRows(int32_t* count);

// Story tokens outside a story scene and in-game story moment are reported.
void Anm_StoryModeTokenHandler(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* owner,
                               const ANM_TOKEN_REACTION* table);
// Studio camera tokens need the loading studio; without one they are reported.
void Anm_StudioIsoToggleTokenHandler(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* owner,
                                     const ANM_TOKEN_REACTION* table);
