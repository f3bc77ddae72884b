// Inverse kinematics: constraints that ask a node of a kinematic model (a bone
// of a body, a prop an animation carries) to reach a rotation and/or a
// position, in world space or relative to another node, solved together in
// independent groups by weighted stages: full-weight constraints are met
// exactly, weaker ones pulled part of the way.
#pragma once

#include <cstdint>

#include "basketball/ai/solver_math.h"
#include "common/ai/ai_object.h"
#include "kzlibrary/math/kzmath_types.h"

// A node's world rotation and position.
struct alignas(16) ANIM_IK_TRANSFORM {
    KZQUAT rotation;
    KZVECTOR4 position;
};

// Derivatives of a node's world transform with respect to the unknowns of a
// node that moves it: [component][unknown], unknowns beyond the moving node's
// count zero.
struct ANIM_IK_DERIVATIVES {
    float rotation[4][4];
    float unused[4][4];
    float position_by_rotation[4][4];
    float position_by_translation[4][4];
};

// Everything whose pose the solver may change. Unknowns are laid out node by
// node, each node's rotation unknowns first.
class ANIMATION_IK_KINEMATIC_MODEL : public KZBASECLASS {
    KZ_CLASS("ANIMATION_IK_KINEMATIC_MODEL", KZBASECLASS)

    virtual void Prepare() = 0;
    virtual int32_t GetNodeCount() = 0;
    virtual int32_t GetRotationDofCount(int32_t node) = 0;
    virtual int32_t GetTranslationDofCount(int32_t node) = 0;
    virtual int32_t GetParameterCount();
    virtual void GetParameterWeights(float* out) = 0;
    virtual void SetParameters(const float* x) = 0;
    virtual bool IsAncestor(int32_t node, int32_t other) = 0;
    virtual void GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) = 0;
    virtual bool GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) = 0;
    virtual void Apply(const float* x) = 0;

    // The model's first unknown while a solve runs, -1 otherwise.
    int32_t parameter_offset = -1;
};

// Row flags: rotation misalignment of the node's x, y, z axes; position x, y, z.
constexpr uint32_t ANIM_IK_ROTATION_ROWS = 0x07;
constexpr uint32_t ANIM_IK_POSITION_ROWS = 0x38;

class ANIMATION_IK_CONSTRAINT : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("ANIMATION_IK_CONSTRAINT", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    int32_t GetRowCount() const { return row_count; }
    virtual ANIMATION_IK_KINEMATIC_MODEL* GetModelA() const = 0;
    virtual ANIMATION_IK_KINEMATIC_MODEL* GetModelB() const = 0;
    virtual void Evaluate(int32_t first_row, float* residuals, MATH_MATRIX* jacobian) = 0;

    uint32_t flags = 0;
    int32_t row_count = 0;
};

class ANIMATION_IK_CONSTRAINT_WORLD_SPACE : public ANIMATION_IK_CONSTRAINT {
    KZ_CLASS("ANIMATION_IK_CONSTRAINT_WORLD_SPACE", ANIMATION_IK_CONSTRAINT)

    ANIMATION_IK_CONSTRAINT_WORLD_SPACE(ANIMATION_IK_KINEMATIC_MODEL* model, int32_t node,
                                        const KZVECTOR4& target_position, const KZQUAT& target_rotation,
                                        uint32_t flags);
    ANIMATION_IK_KINEMATIC_MODEL* GetModelA() const override { return model; }
    ANIMATION_IK_KINEMATIC_MODEL* GetModelB() const override { return nullptr; }
    void Evaluate(int32_t first_row, float* residuals, MATH_MATRIX* jacobian) override;

    ANIMATION_IK_KINEMATIC_MODEL* model;
    int32_t node;
    KZVECTOR4 target_position;
    KZQUAT target_rotation;
};

class ANIMATION_IK_CONSTRAINT_RELATIVE : public ANIMATION_IK_CONSTRAINT {
    KZ_CLASS("ANIMATION_IK_CONSTRAINT_RELATIVE", ANIMATION_IK_CONSTRAINT)

    // A null target is the identity: node B on node A.
    ANIMATION_IK_CONSTRAINT_RELATIVE(ANIMATION_IK_KINEMATIC_MODEL* model_a, int32_t node_a,
                                     ANIMATION_IK_KINEMATIC_MODEL* model_b, int32_t node_b,
                                     const ANIM_IK_TRANSFORM* target, bool a_adjustable, bool b_adjustable,
                                     uint32_t flags);
    ANIMATION_IK_KINEMATIC_MODEL* GetModelA() const override { return model_a; }
    ANIMATION_IK_KINEMATIC_MODEL* GetModelB() const override { return model_b; }
    void Evaluate(int32_t first_row, float* residuals, MATH_MATRIX* jacobian) override;

    ANIMATION_IK_KINEMATIC_MODEL* model_a;
    int32_t node_a;
    ANIMATION_IK_KINEMATIC_MODEL* model_b;
    int32_t node_b;
    ANIM_IK_TRANSFORM target;
    int32_t a_adjustable;
    int32_t b_adjustable;
};

// The half-angle rotation vector that turns the current rotation onto the
// target, in the node's own frame (w = 0).
KZVECTOR4 AnimIk_RotationError(const KZQUAT& current, const KZQUAT& target);

struct ANIM_IK_CONSTRAINT_ELEMENT {
    ANIM_IK_CONSTRAINT_ELEMENT* previous;
    ANIM_IK_CONSTRAINT_ELEMENT* next;
    ANIMATION_IK_CONSTRAINT* constraint;
    float weight;
};

// Owns its constraints.
class ANIM_IK_CONSTRAINT_LIST {
public:
    ANIM_IK_CONSTRAINT_LIST();
    ~ANIM_IK_CONSTRAINT_LIST();
    ANIM_IK_CONSTRAINT_LIST(const ANIM_IK_CONSTRAINT_LIST&) = delete;
    ANIM_IK_CONSTRAINT_LIST& operator=(const ANIM_IK_CONSTRAINT_LIST&) = delete;

    ANIM_IK_CONSTRAINT_ELEMENT head;
    int32_t count = 0;
};

void AnimIk_AddConstraint(ANIM_IK_CONSTRAINT_LIST* list, ANIMATION_IK_CONSTRAINT* constraint, float weight);
void AnimIk_RemoveConstraint(ANIM_IK_CONSTRAINT_LIST* list, ANIMATION_IK_CONSTRAINT* constraint);
// Solves every independent group of the list; the results are in the models' poses.
void AnimIk_SolveConstraintList(ANIM_IK_CONSTRAINT_LIST* list);
// One group: constraints sorted by weight (largest first), solved in stages.
// Answers the number of stages solved.
int32_t AnimIk_SolveGroup(ANIMATION_IK_KINEMATIC_MODEL** models, ANIMATION_IK_CONSTRAINT** constraints, float* weights,
                          int32_t model_count, int32_t constraint_count);
