// The life of the game's full world: the start builds the population class
// by class (which fixes the actor ids) and resets the game subsystems, the
// end undoes it.
#pragma once

#include <cstdint>

struct ACTOR_CENSUS;

// Reseeds the AI's generator from the engine's, creates the game world,
// makes it the game world and starts it.
void AI_StartGameWorld(int32_t parameter);
// Ends and destroys the game world and forgets it.
void AI_EndGameWorld();
int32_t AI_GetGameWorldStartCount();
int32_t AI_GetGameWorldParameter();

// The AI's own random generator, reseeded at every game-world start.
struct KZRANDOM;
KZRANDOM* AI_GetRandom();

// Coaches, assistants and officials a start spawns for the census: none in
// the dunk contest and the three-point shootout.
void AI_AdjustStaffCounts(ACTOR_CENSUS* census);
