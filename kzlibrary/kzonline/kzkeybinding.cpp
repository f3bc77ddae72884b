#include "kzlibrary/kzonline/kzkeybinding.h"

#include <cstring>

namespace {

struct BINDING {
    uint8_t scan_code;
    uint8_t slot;
};
constexpr BINDING kBuiltIn[] = {
    {1, 15},  {17, 11}, {18, 4},  {19, 12}, {22, 13}, {23, 9},   {24, 14},  {25, 20},  {28, 16},
    {30, 19}, {31, 1},  {32, 5},  {33, 3},  {36, 6},  {37, 10},  {38, 8},   {39, 18},  {45, 2},
    {46, 2},  {50, 7},  {51, 7},  {57, 17}, {200, 24}, {203, 21}, {205, 23}, {208, 22},
};

int32_t g_sets[KZKEYBINDING_SETS][256];
int32_t g_current = -1;

}  // namespace

void KZKeyBinding_Reset() {
    std::memset(g_sets, 0, sizeof g_sets);
    for (const BINDING& b : kBuiltIn) g_sets[0][b.scan_code] = b.slot;
    g_current = -1;
}

const int32_t* KZKeyBinding_GetCurrentSet() {
    if (g_current < 0) {
        KZKeyBinding_Reset();
        for (int32_t s = 1; s < KZKEYBINDING_SETS; ++s) std::memcpy(g_sets[s], g_sets[0], sizeof g_sets[0]);
        g_current = 0;
    }
    return g_sets[g_current];
}

int32_t* KZKeyBinding_GetSet(int32_t set) {
    KZKeyBinding_GetCurrentSet();
    return set >= 0 && set < KZKEYBINDING_SETS ? g_sets[set] : nullptr;
}

void KZKeyBinding_SelectSet(int32_t set) {
    KZKeyBinding_GetCurrentSet();
    if (set >= 0 && set < KZKEYBINDING_SETS) g_current = set;
}
