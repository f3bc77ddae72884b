// Test stand-ins for behaviour classes that are built elsewhere: a
// behaviour answering to a class name only, for the stack searches and
// type tests that look for it by name.
#pragma once

#include "basketball/ai/bhv_base.h"

template <KZCLASSID CLASS_ID>
class BHV_NAMED_TEST_BEHAVIOUR : public BHV_BASE {
public:
    static constexpr KZCLASSID ClassId = CLASS_ID;
    KZCLASSID* GetClassId(KZCLASSID* out) const override {
        *out = ClassId;
        return out;
    }
    KZBASECLASS* IsKindOf(KZCLASSID id) override { return id == ClassId ? this : BHV_BASE::IsKindOf(id); }
    int32_t Update(AI_QBL_ACTOR* actor) override { return (void)actor, 0; }
};
