// The animation rows of the AI world's frame: every animated actor ends its
// previous animation frame near the start of the update and advances its
// animator (events, tokens, root motion) where the frame animates.
#pragma once

class ANIMATION_ACTOR;

void AnimWorld_EndFrame();
void AnimWorld_UpdateActors(float step);
// The names the world's frame table used before the animation code existed.
void Anm_BeginActorFrame();
void Anm_UpdateActors(float step);

// The animated actors alive, in creation order; actors join and leave
// themselves as they are made and destroyed.
void AnimWorld_Register(ANIMATION_ACTOR* actor);
void AnimWorld_Unregister(ANIMATION_ACTOR* actor);
int AnimWorld_GetActorCount();
