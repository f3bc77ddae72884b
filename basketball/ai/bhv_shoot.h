// The shot behaviour a ball handler gets when he decides to shoot: it asks
// the motion layer for a shot of the given type with the given shot flags.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"

class AI_QBL_ACTOR;

class BHV_SHOOT : public BHV_BASE {
    KZ_CLASS("BHV_SHOOT", BHV_BASE)

    BHV_SHOOT(int32_t flags_of_shot, int32_t type_of_shot) : shot_flags(flags_of_shot), shot_type(type_of_shot) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t shot_flags = 0;
    int32_t shot_type = 0;
};
