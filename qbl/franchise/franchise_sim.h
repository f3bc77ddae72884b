// What the franchise engine does around a simulated game: the weighted draw
// every simulated event goes through, and the automatic roster management of
// franchise teams before and after a game.
#pragma once

#include <cstdint>

struct TEAMDATA;

// Index i with probability weights[i] / sum of the weights, drawn from the
// engine's generator; 0 when the sum is not positive or n < 2.
int Franchise_WeightedDraw(int n, const int32_t* weights);
bool Franchise_ShouldAutoPrepare(const TEAMDATA* team, const TEAMDATA* opponent);
void Franchise_PrepareAutoRoster(TEAMDATA* team);
void Franchise_PrepareMatchup(TEAMDATA* team, const TEAMDATA* opponent);
void Franchise_FinishAutoRoster(TEAMDATA* team);
