#include "basketball/ai/anm_world.h"

#include <algorithm>
#include <vector>

#include "basketball/ai/animation_actor.h"

namespace {

std::vector<ANIMATION_ACTOR*>& Actors() {
    static std::vector<ANIMATION_ACTOR*> actors;
    return actors;
}

}  // namespace

void AnimWorld_Register(ANIMATION_ACTOR* actor) { Actors().push_back(actor); }

void AnimWorld_Unregister(ANIMATION_ACTOR* actor) {
    std::vector<ANIMATION_ACTOR*>& actors = Actors();
    actors.erase(std::remove(actors.begin(), actors.end(), actor), actors.end());
}

int AnimWorld_GetActorCount() { return static_cast<int>(Actors().size()); }

void AnimWorld_EndFrame() {
    for (ANIMATION_ACTOR* actor : Actors()) AnimActor_EndFrame(actor);
}

void AnimWorld_UpdateActors(float step) {
    // A receiver may create or destroy actors while its animator advances:
    // walk a copy and skip the ones gone meanwhile.
    const std::vector<ANIMATION_ACTOR*> snapshot = Actors();
    for (ANIMATION_ACTOR* actor : snapshot) {
        const std::vector<ANIMATION_ACTOR*>& live = Actors();
        if (std::find(live.begin(), live.end(), actor) == live.end()) continue;
        AnimActor_Update(actor, step);
    }
}

void Anm_BeginActorFrame() { AnimWorld_EndFrame(); }
void Anm_UpdateActors(float step) { AnimWorld_UpdateActors(step); }
