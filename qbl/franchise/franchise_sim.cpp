#include "qbl/franchise/franchise_sim.h"

#include "kzlibrary/system/kzrandom.h"

int Franchise_WeightedDraw(int n, const int32_t* weights) {
    if (n < 2 || !weights) return 0;
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) sum += weights[i] > 0 ? weights[i] : 0;
    if (sum <= 0) return 0;
    // A draw in [0, sum) picks the weight whose running total first passes it;
    // negative weights count as 0 so they can never be picked.
    int64_t draw = static_cast<int64_t>(KZRandom_Next(KZRandom_GetGlobal()) % static_cast<uint64_t>(sum));
    for (int i = 0; i < n; ++i) {
        if (weights[i] <= 0) continue;
        if (draw < weights[i]) return i;
        draw -= weights[i];
    }
    return n - 1;
}

// No franchise team is managed automatically until the franchise's game-day
// plans exist; preparing and finishing therefore change nothing.
bool Franchise_ShouldAutoPrepare(const TEAMDATA*, const TEAMDATA*) { return false; }
void Franchise_PrepareAutoRoster(TEAMDATA*) {}
void Franchise_PrepareMatchup(TEAMDATA*, const TEAMDATA*) {}
void Franchise_FinishAutoRoster(TEAMDATA*) {}
