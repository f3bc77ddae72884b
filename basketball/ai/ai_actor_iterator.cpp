#include "basketball/ai/ai_actor_iterator.h"

#include "basketball/ai/ai_qbl_actor.h"

namespace {
constexpr int32_t kIteratorLastList = AI_LIST_COUNT - 1;
}  // namespace

AI_QBL_ACTOR* AI_ACTOR_ITERATOR::First() {
    list_index = 0;
    next_actor = nullptr;
    while (!next_actor) {
        next_actor = AI_GetFirstActorInList(list_index);
        if (next_actor) break;
        if (++list_index > kIteratorLastList) return nullptr;
    }
    return Next();
}

AI_QBL_ACTOR* AI_ACTOR_ITERATOR::Next() {
    AI_QBL_ACTOR* current = next_actor;
    if (current) StepPast(current);
    return current;
}

// Moves to the actor linked after the given one, crossing into the next
// non-empty list; list 3 is the last examined.
void AI_ACTOR_ITERATOR::StepPast(const AI_QBL_ACTOR* actor) {
    next_actor = AI_NextInList(actor);
    while (!next_actor && list_index < kIteratorLastList) {
        ++list_index;
        next_actor = AI_GetFirstActorInList(list_index);
    }
}
