// A player's shoe as the shoe creator describes it for one side of the body.
#pragma once

#include <cstdint>

struct PLAYERDATA;

struct SHOE_DESCRIPTION {
    uint32_t ShoeId;
    uint32_t Side;
    int32_t Result;
};

void Shoe_BuildPlayerShoe(SHOE_DESCRIPTION* description, const PLAYERDATA* player, int side);
int Shoe_GetResult(const SHOE_DESCRIPTION* description);
