// The identity every motion-state class shares: its class id from its own
// name, IsKindOf walking up the base chain, and the owner-taking
// constructor. Written once here so the catalogue's many classes stay alike.
#pragma once

#include "basketball/ai/mvs_state.h"

// The identity every state class shares: class id from its name, IsKindOf
// walking up the base chain, the owner-taking constructor.
#define MVS_STATE_IDENTITY(NAME, BASE)                                            \
public:                                                                           \
    static constexpr KZCLASSID ClassId = KZStringCrcConst(#NAME);                 \
    KZCLASSID* GetClassId(KZCLASSID* out) const override {                        \
        *out = ClassId;                                                           \
        return out;                                                               \
    }                                                                             \
    KZBASECLASS* IsKindOf(KZCLASSID id) override {                                \
        if (id == ClassId) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this); \
        return BASE::IsKindOf(id);                                                \
    }                                                                             \
    explicit NAME(AI_ACTOR* state_owner) : BASE(state_owner) {}
