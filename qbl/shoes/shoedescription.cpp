#include "qbl/shoes/shoedescription.h"

// The shoe creator fills its descriptions from the shoe library once that
// exists; until then every player wears the default shoe, which answers 0.
void Shoe_BuildPlayerShoe(SHOE_DESCRIPTION* description, const PLAYERDATA* player, int side) {
    (void)player;
    if (!description) return;
    *description = {0, static_cast<uint32_t>(side), 0};
}

int Shoe_GetResult(const SHOE_DESCRIPTION* description) { return description ? description->Result : 0; }
