// The root of the behaviours: what an actor is trying to do (defend a man,
// run a play, celebrate). Behaviours are shared through counting pointers
// and sit on their actor's behaviour stack.
#pragma once

#include "common/ai/ai_object.h"

class BHV_BASE : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("BHV_BASE", AI_REFERENCE_COUNTED_OBJECT)
};
