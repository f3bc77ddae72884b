// The game presentation's part of the full world's frame.
#pragma once

void GamePresentation_UpdateOverlayRequest(float step);

class AI_ACTOR;
struct PLAYERDATA;
// The player record of an actor.
PLAYERDATA* PTSubject_Game_GetActorPlayer(const AI_ACTOR* actor);
