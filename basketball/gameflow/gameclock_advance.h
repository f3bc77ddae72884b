// Clocks that follow the game clock without running past it.
#pragma once

// clock + dt, but never beyond the elapsed game time at the end of the
// current period (so a clock stopped between periods stays put); never
// less than clock.
float GameClock_AdvanceElapsed(float dt, float clock);
