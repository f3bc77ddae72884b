// The event side of the token-reaction table: reactions that report to the
// presentation, the arena, sound, story scenes and controller rumble.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_events.h"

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
