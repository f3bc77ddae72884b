#include "basketball/ai/anm_ik_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kHalfPi = 1.57079633f;

// Free points: each node moves by three translation unknowns and turns by
// three small-rotation unknowns (q = exp(r) q0, derivatives by differences).
class POINT_MODEL : public ANIMATION_IK_KINEMATIC_MODEL {
public:
    explicit POINT_MODEL(int32_t nodes, bool rotations = false) : nodes_(nodes), rotations_(rotations) {}
    void Prepare() override { ++prepared; }
    int32_t GetNodeCount() override { return nodes_; }
    int32_t GetRotationDofCount(int32_t) override { return rotations_ ? 3 : 0; }
    int32_t GetTranslationDofCount(int32_t) override { return 3; }
    void GetParameterWeights(float* out) override {
        for (int32_t i = 0; i < GetParameterCount(); ++i) out[i] = 1.0f;
    }
    void SetParameters(const float* x) override { std::copy(x, x + GetParameterCount(), current); }
    bool IsAncestor(int32_t, int32_t) override { return false; }
    void GetNodeTransform(int32_t node, ANIM_IK_TRANSFORM* out) override { *out = TransformOf(current, node); }
    bool GetNodeDerivatives(int32_t node, int32_t moving, ANIM_IK_DERIVATIVES* out) override {
        if (node != moving) return false;
        if (!out) return true;
        *out = {};
        const int32_t base = Base(node);
        const ANIM_IK_TRANSFORM at = TransformOf(current, node);
        for (int k = 0; k < (rotations_ ? 3 : 0); ++k) {
            float moved[64];
            std::copy(current, current + GetParameterCount(), moved);
            moved[base + k] += 1e-3f;
            const ANIM_IK_TRANSFORM next = TransformOf(moved, node);
            const float dq[4] = {next.rotation.x - at.rotation.x, next.rotation.y - at.rotation.y,
                                 next.rotation.z - at.rotation.z, next.rotation.w - at.rotation.w};
            for (int c = 0; c < 4; ++c) out->rotation[c][k] = dq[c] / 1e-3f;
        }
        for (int k = 0; k < 3; ++k) out->position_by_translation[k][k] = 1.0f;
        return true;
    }
    void Apply(const float* x) override {
        std::copy(x, x + GetParameterCount(), applied);
        ++applications;
    }
    ANIM_IK_TRANSFORM AppliedTransform(int32_t node) const { return TransformOf(applied, node); }
    float Translation(int32_t node, int axis) const { return applied[Base(node) + (rotations_ ? 3 : 0) + axis]; }

    float current[64] = {};
    float applied[64] = {};
    int prepared = 0;
    int applications = 0;

private:
    int32_t Base(int32_t node) const { return node * (rotations_ ? 6 : 3); }
    ANIM_IK_TRANSFORM TransformOf(const float* x, int32_t node) const {
        const int32_t base = Base(node);
        KZQUAT q = {0, 0, 0, 1};
        int32_t t = base;
        if (rotations_) {
            const float r[3] = {x[base], x[base + 1], x[base + 2]};
            const float n = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            const float k = n > 0 ? std::sin(n) / n : 1.0f;
            q = {r[0] * k, r[1] * k, r[2] * k, std::cos(n)};
            t += 3;
        }
        return {q, {x[t], x[t + 1], x[t + 2], 1.0f}};
    }
    int32_t nodes_;
    bool rotations_;
};

ANIMATION_IK_CONSTRAINT_WORLD_SPACE* At(POINT_MODEL* model, int32_t node, KZVECTOR4 position, uint32_t flags) {
    return new ANIMATION_IK_CONSTRAINT_WORLD_SPACE(model, node, position, {0, 0, 0, 1}, flags);
}

TEST(IkSolver, RotationRowsMeasureEachAxisMisalignment) {
    POINT_MODEL model(1, true);
    ANIMATION_IK_CONSTRAINT_WORLD_SPACE flipped(&model, 0, {0, 0, 0, 1}, {1, 0, 0, 0}, 7);
    ASSERT_EQ(flipped.GetRowCount(), 3);
    float rows[3];
    flipped.Evaluate(0, rows, nullptr);
    EXPECT_NEAR(rows[0], 0.0f, 1e-3f);
    EXPECT_NEAR(rows[1], 1640.0f * kHalfPi * kHalfPi, 0.05f);
    EXPECT_NEAR(rows[2], 1640.0f * kHalfPi * kHalfPi, 0.05f);
    ANIMATION_IK_CONSTRAINT_WORLD_SPACE there(&model, 0, {0, 0, 0, 1}, {0, 0, 0, 1}, 7);
    there.Evaluate(0, rows, nullptr);
    EXPECT_FLOAT_EQ(rows[1], 0.0f);
    const KZVECTOR4 error = AnimIk_RotationError({0, 0, 0, 1}, {1, 0, 0, 0});
    EXPECT_NEAR(error.x, kHalfPi, 1e-5f);
}

TEST(IkSolver, FullWeightSolvesOnceAndMeetsTheTarget) {
    POINT_MODEL model(1);
    ANIM_IK_CONSTRAINT_LIST list;
    AnimIk_AddConstraint(&list, At(&model, 0, {1, 2, -0.5f, 1}, ANIM_IK_POSITION_ROWS), 1.0f);
    AnimIk_SolveConstraintList(&list);
    EXPECT_NEAR(model.Translation(0, 0), 1.0f, 1e-2f);
    EXPECT_NEAR(model.Translation(0, 1), 2.0f, 1e-2f);
    EXPECT_EQ(model.applications, 1);
    EXPECT_EQ(model.parameter_offset, -1);
    EXPECT_EQ(list.count, 1);
}

TEST(IkSolver, WeightsSolveInStages) {
    // 1, 0.5, 0.5: the half-weight rows keep half the way, the full one all of it.
    POINT_MODEL model(1);
    ANIMATION_IK_CONSTRAINT* constraints[3] = {At(&model, 0, {0, 0.8f, 0, 1}, 0x10), At(&model, 0, {2, 0, 0, 1}, 0x08),
                                               At(&model, 0, {0, 0, 1.2f, 1}, 0x20)};
    float weights[3] = {0.5f, 1.0f, 0.5f};
    ANIMATION_IK_KINEMATIC_MODEL* models[1] = {&model};
    EXPECT_EQ(AnimIk_SolveGroup(models, constraints, weights, 1, 3), 2);
    EXPECT_NEAR(model.Translation(0, 0), 2.0f, 5e-3f);
    EXPECT_NEAR(model.Translation(0, 1), 0.4f, 5e-3f);
    EXPECT_NEAR(model.Translation(0, 2), 0.6f, 5e-3f);
    for (ANIMATION_IK_CONSTRAINT* c : constraints) delete c;

    // 0.25 and 0.5: the second stage runs at (0.5 - 0.25) / 0.75 = 1/3.
    POINT_MODEL weak(1);
    ANIMATION_IK_CONSTRAINT* pair[2] = {At(&weak, 0, {0.8f, 0, 0, 1}, 0x08), At(&weak, 0, {0, 0.6f, 0, 1}, 0x10)};
    float pair_weights[2] = {0.25f, 0.5f};
    ANIMATION_IK_KINEMATIC_MODEL* weak_models[1] = {&weak};
    EXPECT_EQ(AnimIk_SolveGroup(weak_models, pair, pair_weights, 1, 2), 2);
    EXPECT_NEAR(pair_weights[0], 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(weak.Translation(0, 0), 0.2f, 5e-3f);
    EXPECT_NEAR(weak.Translation(0, 1), 0.3f, 5e-3f);
    for (ANIMATION_IK_CONSTRAINT* c : pair) delete c;
}

TEST(IkSolver, IndependentModelsFormGroupsUntilARelativeConstraintJoinsThem) {
    POINT_MODEL a(1), b(1);
    {
        ANIM_IK_CONSTRAINT_LIST list;
        AnimIk_AddConstraint(&list, At(&a, 0, {1, 0, 0, 1}, ANIM_IK_POSITION_ROWS), 1.0f);
        AnimIk_AddConstraint(&list, At(&b, 0, {0, 0, 1.5f, 1}, ANIM_IK_POSITION_ROWS), 1.0f);
        AnimIk_SolveConstraintList(&list);
        EXPECT_EQ(a.prepared, 1);
        EXPECT_EQ(b.prepared, 1);
        EXPECT_NEAR(b.Translation(0, 2), 1.5f, 1e-2f);
    }
    {
        // B must sit 0.6 cm along x from A; A is held at 1.
        ANIM_IK_CONSTRAINT_LIST list;
        AnimIk_AddConstraint(&list, At(&a, 0, {1, 0, 0, 1}, ANIM_IK_POSITION_ROWS), 1.0f);
        const ANIM_IK_TRANSFORM offset = {{0, 0, 0, 1}, {0.6f, 0, 0, 0}};
        AnimIk_AddConstraint(&list,
                             new ANIMATION_IK_CONSTRAINT_RELATIVE(&a, 0, &b, 0, &offset, false, true,
                                                                  ANIM_IK_POSITION_ROWS),
                             1.0f);
        AnimIk_SolveConstraintList(&list);
        EXPECT_EQ(a.prepared, 2) << "one group: prepared once more";
        EXPECT_EQ(b.prepared, 2);
        EXPECT_NEAR(a.Translation(0, 0), 1.0f, 1e-2f);
        EXPECT_NEAR(b.Translation(0, 0), 1.6f, 1e-2f);
        EXPECT_NEAR(b.Translation(0, 2), 0.0f, 2e-2f);
    }
}

TEST(IkSolver, RotationTargetsAreReached) {
    POINT_MODEL model(1, true);
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    ANIM_IK_CONSTRAINT_LIST list;
    AnimIk_AddConstraint(&list, new ANIMATION_IK_CONSTRAINT_WORLD_SPACE(&model, 0, {0, 0, 0, 1}, {0, s, 0, c}, 7),
                         1.0f);
    AnimIk_SolveConstraintList(&list);
    const ANIM_IK_TRANSFORM result = model.AppliedTransform(0);
    EXPECT_NEAR(std::fabs(result.rotation.y), s, 0.02f);
    EXPECT_NEAR(std::fabs(result.rotation.w), c, 0.02f);
}

TEST(IkSolver, ListsOwnTheirConstraintsAndIgnoreNull) {
    POINT_MODEL model(1);
    ANIM_IK_CONSTRAINT_LIST list;
    AnimIk_AddConstraint(&list, nullptr, 1.0f);
    EXPECT_EQ(list.count, 0);
    ANIMATION_IK_CONSTRAINT* c = At(&model, 0, {1, 0, 0, 1}, 0);
    AnimIk_AddConstraint(&list, c, 1.0f);
    EXPECT_EQ(c->GetRowCount(), 0);
    AnimIk_SolveConstraintList(&list);  // no rows: the model is prepared and applied unchanged
    EXPECT_FLOAT_EQ(model.Translation(0, 0), 0.0f);
    AnimIk_RemoveConstraint(&list, c);
    EXPECT_EQ(list.count, 0);
    AnimIk_SolveConstraintList(&list);
    EXPECT_EQ(model.applications, 1);
}

}  // namespace
