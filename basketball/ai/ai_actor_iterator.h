// A cursor over the court actors of the AI world: lists 0, 1, 2 and 3 in
// this order, each in link order. The cursor always holds the actor after
// the one last returned, so callers may unlink the returned actor.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

struct AI_ACTOR_ITERATOR {
    AI_QBL_ACTOR* next_actor;
    int32_t list_index;

    // The first actor of the lowest non-empty list, or null (index 4) when
    // every list is empty.
    AI_QBL_ACTOR* First();
    // The actor the cursor holds, the cursor stepping past it.
    AI_QBL_ACTOR* Next();

private:
    void StepPast(const AI_QBL_ACTOR* actor);
};
