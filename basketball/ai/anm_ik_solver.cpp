#include "basketball/ai/anm_ik_solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kRotationRowScale = 1640.0f;
constexpr float kSmallRotation = 0.00001f;
constexpr float kStageDamping = 0.1f;
const MATH_ROOT_SETTINGS kStageSettings = {10, 0.5f, 0.0001f, 0.001f, 0.0001f};

KZQUAT Mul(const KZQUAT& a, const KZQUAT& b) { return KZQuat_Multiply(a, b); }
KZVECTOR4 Sub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
KZVECTOR4 Add(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
KZVECTOR4 Neg(const KZVECTOR4& a) { return {-a.x, -a.y, -a.z, 0.0f}; }
// q v q* for a vector as a pure quaternion.
KZVECTOR4 Rotate(const KZQUAT& q, const KZVECTOR4& v) {
    const KZQUAT r = Mul(Mul(q, {v.x, v.y, v.z, 0.0f}), KZQuat_Conjugate(q));
    return {r.x, r.y, r.z, 0.0f};
}
// The change of q v q* for a change dq of q.
KZVECTOR4 RotateDerivative(const KZQUAT& q, const KZQUAT& dq, const KZVECTOR4& v) {
    const KZQUAT pure = {v.x, v.y, v.z, 0.0f};
    const KZQUAT r = Add(Mul(Mul(dq, pure), KZQuat_Conjugate(q)), Mul(Mul(q, pure), KZQuat_Conjugate(dq)));
    return {r.x, r.y, r.z, 0.0f};
}

struct ERROR_FRAME {
    KZQUAT d;       // conj(current) x target, on the shorter side
    float sign;     // -1 when d was negated
};

ERROR_FRAME ErrorFrame(const KZQUAT& current, const KZQUAT& target) {
    const KZQUAT d = Mul(KZQuat_Conjugate(current), target);
    return d.w < 0.0f ? ERROR_FRAME{{-d.x, -d.y, -d.z, -d.w}, -1.0f} : ERROR_FRAME{d, 1.0f};
}

KZVECTOR4 ErrorOf(const KZQUAT& d) {
    const float w = std::min(d.w, 1.0f);
    const float s = d.x * d.x + d.y * d.y + d.z * d.z;
    const float m = std::acos(std::max(w, -1.0f));
    const float k = s >= kSmallRotation ? m / std::sqrt(s) : 1.0f + m * m / 6.0f;
    return {d.x * k, d.y * k, d.z * k, 0.0f};
}

// The change of the rotation error for a change of the current rotation.
KZVECTOR4 ErrorDerivative(const KZQUAT& current, const KZQUAT& target, const KZQUAT& d_current) {
    const ERROR_FRAME frame = ErrorFrame(current, target);
    const KZQUAT dd0 = Mul(KZQuat_Conjugate(d_current), target);
    const KZQUAT dd = {dd0.x * frame.sign, dd0.y * frame.sign, dd0.z * frame.sign, dd0.w * frame.sign};
    const KZQUAT& d = frame.d;
    const float w = std::min(d.w, 1.0f);
    const float s = d.x * d.x + d.y * d.y + d.z * d.z;
    const float m = std::acos(std::max(w, -1.0f));
    if (s < kSmallRotation) {
        // R ~ v (1 + m^2/6), and m dm/dw -> -1 near the identity.
        const float k = 1.0f + m * m / 6.0f;
        const float dk_dw = -1.0f / 3.0f;
        return {k * dd.x + d.x * dk_dw * dd.w, k * dd.y + d.y * dk_dw * dd.w, k * dd.z + d.z * dk_dw * dd.w, 0.0f};
    }
    const float root = std::sqrt(s);
    const float k = m / root;
    const float v_dot_dv = d.x * dd.x + d.y * dd.y + d.z * dd.z;
    const float dk_dv = -m / (s * root);  // times v . dv
    const float dm_dw = w < 1.0f ? -1.0f / std::sqrt(std::max(1.0f - w * w, 1e-12f)) : 0.0f;
    const float dk = dk_dv * v_dot_dv + dm_dw / root * dd.w;
    return {k * dd.x + d.x * dk, k * dd.y + d.y * dk, k * dd.z + d.z * dk, 0.0f};
}

// Residual rows in bit order: rotation rows from the error, position rows as given.
void WriteRows(uint32_t flags, const KZVECTOR4& error, const KZVECTOR4& position, float* out) {
    const float values[6] = {kRotationRowScale * (error.y * error.y + error.z * error.z),
                             kRotationRowScale * (error.x * error.x + error.z * error.z),
                             kRotationRowScale * (error.x * error.x + error.y * error.y),
                             position.x, position.y, position.z};
    int32_t row = 0;
    for (int bit = 0; bit < 6; ++bit)
        if (flags >> bit & 1) out[row++] = values[bit];
}

// The same rows' derivatives for a change of the error and of the position rows.
void WriteRowDerivatives(uint32_t flags, const KZVECTOR4& error, const KZVECTOR4& d_error,
                         const KZVECTOR4& d_position, MATH_MATRIX* j, int32_t first_row, int32_t column) {
    const float twice = 2.0f * kRotationRowScale;
    const float values[6] = {twice * (error.y * d_error.y + error.z * d_error.z),
                             twice * (error.x * d_error.x + error.z * d_error.z),
                             twice * (error.x * d_error.x + error.y * d_error.y),
                             d_position.x, d_position.y, d_position.z};
    int32_t row = first_row;
    for (int bit = 0; bit < 6; ++bit)
        if (flags >> bit & 1) j->At(row++, column) += values[bit];
}

int32_t CountRows(uint32_t flags) { return std::popcount(flags & 0x3fu); }

// Visits every unknown of the model's nodes that move `node`, with the change
// of the node's world rotation and position for that unknown.
template <typename VISIT>
void ForEachMovingUnknown(ANIMATION_IK_KINEMATIC_MODEL* model, int32_t node, VISIT visit,
                          bool (*filter)(void*, int32_t) = nullptr, void* user = nullptr) {
    int32_t column = model->parameter_offset;
    for (int32_t i = 0; i < model->GetNodeCount(); ++i) {
        const int32_t rotations = model->GetRotationDofCount(i), translations = model->GetTranslationDofCount(i);
        ANIM_IK_DERIVATIVES d{};
        if (rotations + translations > 0 && (!filter || filter(user, i)) && model->GetNodeDerivatives(node, i, &d)) {
            for (int32_t k = 0; k < rotations; ++k)
                visit(column + k, KZQUAT{d.rotation[0][k], d.rotation[1][k], d.rotation[2][k], d.rotation[3][k]},
                      KZVECTOR4{d.position_by_rotation[0][k], d.position_by_rotation[1][k],
                                d.position_by_rotation[2][k], 0.0f});
            for (int32_t k = 0; k < translations; ++k)
                visit(column + rotations + k, KZQUAT{0, 0, 0, 0},
                      KZVECTOR4{d.position_by_translation[0][k], d.position_by_translation[1][k],
                                d.position_by_translation[2][k], 0.0f});
        }
        column += rotations + translations;
    }
}

void ZeroRows(MATH_MATRIX* j, int32_t first_row, int32_t rows) {
    for (int32_t r = first_row; r < first_row + rows; ++r)
        for (int32_t c = 0; c < j->columns; ++c) j->At(r, c) = 0.0f;
}

}  // namespace

KZVECTOR4 AnimIk_RotationError(const KZQUAT& current, const KZQUAT& target) {
    return ErrorOf(ErrorFrame(current, target).d);
}

int32_t ANIMATION_IK_KINEMATIC_MODEL::GetParameterCount() {
    int32_t count = 0;
    for (int32_t i = 0; i < GetNodeCount(); ++i) count += GetRotationDofCount(i) + GetTranslationDofCount(i);
    return count;
}

ANIMATION_IK_CONSTRAINT_WORLD_SPACE::ANIMATION_IK_CONSTRAINT_WORLD_SPACE(ANIMATION_IK_KINEMATIC_MODEL* model_in,
                                                                         int32_t node_in,
                                                                         const KZVECTOR4& position,
                                                                         const KZQUAT& rotation, uint32_t flags_in)
    : model(model_in), node(node_in), target_position(position), target_rotation(rotation) {
    flags = flags_in;
    row_count = CountRows(flags_in);
}

void ANIMATION_IK_CONSTRAINT_WORLD_SPACE::Evaluate(int32_t first_row, float* residuals, MATH_MATRIX* j) {
    ANIM_IK_TRANSFORM current;
    model->GetNodeTransform(node, &current);
    const KZVECTOR4 error = AnimIk_RotationError(current.rotation, target_rotation);
    WriteRows(flags, error, Sub(target_position, current.position), residuals + first_row);
    if (!j) return;
    ZeroRows(j, first_row, row_count);
    ForEachMovingUnknown(model, node, [&](int32_t column, const KZQUAT& dq, const KZVECTOR4& dp) {
        const KZVECTOR4 d_error = ErrorDerivative(current.rotation, target_rotation, dq);
        WriteRowDerivatives(flags, error, d_error, Neg(dp), j, first_row, column);
    });
}

ANIMATION_IK_CONSTRAINT_RELATIVE::ANIMATION_IK_CONSTRAINT_RELATIVE(
    ANIMATION_IK_KINEMATIC_MODEL* a, int32_t na, ANIMATION_IK_KINEMATIC_MODEL* b, int32_t nb,
    const ANIM_IK_TRANSFORM* target_in, bool a_adjustable_in, bool b_adjustable_in, uint32_t flags_in)
    : model_a(a), node_a(na), model_b(b), node_b(nb), a_adjustable(a_adjustable_in), b_adjustable(b_adjustable_in) {
    target = target_in ? *target_in : ANIM_IK_TRANSFORM{{0, 0, 0, 1}, {0, 0, 0, 0}};
    flags = flags_in;
    row_count = CountRows(flags_in);
}

void ANIMATION_IK_CONSTRAINT_RELATIVE::Evaluate(int32_t first_row, float* residuals, MATH_MATRIX* j) {
    ANIM_IK_TRANSFORM a, b;
    model_a->GetNodeTransform(node_a, &a);
    model_b->GetNodeTransform(node_b, &b);
    const KZQUAT relative = Mul(KZQuat_Conjugate(a.rotation), b.rotation);
    const KZVECTOR4 error = AnimIk_RotationError(relative, target.rotation);
    // The position error in world axes: where B is, less where the target puts it.
    const KZVECTOR4 offset = Sub(Sub(b.position, a.position), Rotate(a.rotation, target.position));
    WriteRows(flags, error, offset, residuals + first_row);
    if (!j) return;
    ZeroRows(j, first_row, row_count);
    const bool same_model = model_a == model_b;
    struct SIDE {
        ANIMATION_IK_KINEMATIC_MODEL* model;
        int32_t other_node;
    };
    // A node of one side that moves only the other end counts when the other
    // side is adjustable inside the same model.
    auto moves = [](void* user, int32_t node) {
        const SIDE* side = static_cast<SIDE*>(user);
        return side->model->GetNodeDerivatives(side->other_node, node, nullptr);
    };
    SIDE side_b{model_a, node_b};
    if (a_adjustable || (same_model && b_adjustable)) {
        ForEachMovingUnknown(
            model_a, node_a,
            [&](int32_t column, const KZQUAT& dq, const KZVECTOR4& dp) {
                const KZQUAT d_relative = Mul(KZQuat_Conjugate(dq), b.rotation);
                const KZVECTOR4 d_error = ErrorDerivative(relative, target.rotation, d_relative);
                const KZVECTOR4 d_offset = Sub(Neg(dp), RotateDerivative(a.rotation, dq, target.position));
                WriteRowDerivatives(flags, error, d_error, d_offset, j, first_row, column);
            },
            a_adjustable ? nullptr : +moves, &side_b);
    }
    SIDE side_a{model_b, node_a};
    if (b_adjustable || (same_model && a_adjustable)) {
        ForEachMovingUnknown(
            model_b, node_b,
            [&](int32_t column, const KZQUAT& dq, const KZVECTOR4& dp) {
                const KZQUAT d_relative = Mul(KZQuat_Conjugate(a.rotation), dq);
                const KZVECTOR4 d_error = ErrorDerivative(relative, target.rotation, d_relative);
                WriteRowDerivatives(flags, error, d_error, dp, j, first_row, column);
            },
            b_adjustable ? nullptr : +moves, &side_a);
    }
}

// ---------------------------------------------------------------------------
// Lists and solving

ANIM_IK_CONSTRAINT_LIST::ANIM_IK_CONSTRAINT_LIST() : head{&head, &head, nullptr, 0.0f} {}

ANIM_IK_CONSTRAINT_LIST::~ANIM_IK_CONSTRAINT_LIST() {
    while (head.next != &head) AnimIk_RemoveConstraint(this, head.next->constraint);
}

void AnimIk_AddConstraint(ANIM_IK_CONSTRAINT_LIST* list, ANIMATION_IK_CONSTRAINT* constraint, float weight) {
    if (!constraint) return;
    ANIM_IK_CONSTRAINT_ELEMENT* element = AI_New<ANIM_IK_CONSTRAINT_ELEMENT>();
    if (!element) {
        delete constraint;
        return;
    }
    *element = {list->head.previous, &list->head, constraint, weight};
    list->head.previous->next = element;
    list->head.previous = element;
    ++list->count;
}

void AnimIk_RemoveConstraint(ANIM_IK_CONSTRAINT_LIST* list, ANIMATION_IK_CONSTRAINT* constraint) {
    for (ANIM_IK_CONSTRAINT_ELEMENT* e = list->head.next; e != &list->head; e = e->next) {
        if (e->constraint != constraint) continue;
        e->previous->next = e->next;
        e->next->previous = e->previous;
        delete e->constraint;
        delete e;
        --list->count;
        return;
    }
}

namespace {

class TARGET_FUNCTION : public MATH_FUNCTION {
public:
    TARGET_FUNCTION(ANIMATION_IK_KINEMATIC_MODEL** models, int32_t model_count, ANIMATION_IK_CONSTRAINT** constraints,
                    int32_t constraint_count, int32_t unknowns)
        : models_(models), constraints_(constraints), model_count_(model_count),
          constraint_count_(constraint_count), unknowns_(unknowns) {
        for (int32_t c = 0; c < constraint_count; ++c) equations_ += constraints[c]->GetRowCount();
    }
    void Evaluate(const float* x, float* f, MATH_MATRIX* j) override {
        for (int32_t m = 0; m < model_count_; ++m) models_[m]->SetParameters(x + models_[m]->parameter_offset);
        int32_t row = 0;
        for (int32_t c = 0; c < constraint_count_; ++c) {
            constraints_[c]->Evaluate(row, f, j);
            row += constraints_[c]->GetRowCount();
        }
    }
    int32_t EquationCount() const override { return equations_; }
    int32_t VariableCount() const override { return unknowns_; }

private:
    ANIMATION_IK_KINEMATIC_MODEL** models_;
    ANIMATION_IK_CONSTRAINT** constraints_;
    int32_t model_count_, constraint_count_, unknowns_, equations_ = 0;
};

bool HoldsModel(ANIMATION_IK_KINEMATIC_MODEL* const* models, int32_t count, ANIMATION_IK_KINEMATIC_MODEL* model) {
    return model && std::find(models, models + count, model) != models + count;
}

void AddModel(std::vector<ANIMATION_IK_KINEMATIC_MODEL*>* models, ANIMATION_IK_KINEMATIC_MODEL* model) {
    if (model && !HoldsModel(models->data(), static_cast<int32_t>(models->size()), model)) models->push_back(model);
}

}  // namespace

int32_t AnimIk_SolveGroup(ANIMATION_IK_KINEMATIC_MODEL** models, ANIMATION_IK_CONSTRAINT** constraints, float* weights,
                          int32_t model_count, int32_t constraint_count) {
    // Largest weight first; equal weights keep their order.
    for (int32_t i = 1; i < constraint_count; ++i)
        for (int32_t k = i; k > 0 && weights[k - 1] < weights[k]; --k) {
            std::swap(weights[k - 1], weights[k]);
            std::swap(constraints[k - 1], constraints[k]);
        }
    int32_t unknowns = 0;
    for (int32_t m = 0; m < model_count; ++m) {
        models[m]->Prepare();
        models[m]->parameter_offset = unknowns;
        unknowns += models[m]->GetParameterCount();
    }
    // Scratch sized by the group: the solution, the previous stage's and the weights.
    std::vector<float> scratch(static_cast<size_t>(unknowns) * 3 + 4, 0.0f);
    float* x = scratch.data();
    float* previous = x + unknowns;
    float* parameter_weights = previous + unknowns;
    for (int32_t m = 0; m < model_count; ++m)
        models[m]->GetParameterWeights(parameter_weights + models[m]->parameter_offset);

    int32_t stages = 0;
    auto solve_stage = [&](int32_t count) {
        TARGET_FUNCTION function(models, model_count, constraints, count, unknowns);
        Math_FindRoot(x, &function, kStageSettings, parameter_weights, kStageDamping, nullptr, nullptr);
        ++stages;
    };
    int32_t remaining = constraint_count;
    if (remaining > 0 && unknowns > 0) {
        solve_stage(remaining);
        float smallest = weights[remaining - 1];
        while (smallest < 1.0f) {
            for (int32_t u = 0; u < unknowns; ++u) x[u] = previous[u] + smallest * (x[u] - previous[u]);
            while (remaining > 0 && weights[remaining - 1] == smallest) --remaining;
            if (remaining == 0) break;
            std::copy(x, x + unknowns, previous);
            for (int32_t c = 0; c < remaining; ++c)
                weights[c] = std::clamp((weights[c] - smallest) / (1.0f - smallest), 0.0f, 1.0f);
            smallest = weights[remaining - 1];
            solve_stage(remaining);
        }
    }
    for (int32_t m = 0; m < model_count; ++m) {
        models[m]->Apply(x + models[m]->parameter_offset);
        models[m]->parameter_offset = -1;
    }
    return stages;
}

void AnimIk_SolveConstraintList(ANIM_IK_CONSTRAINT_LIST* list) {
    std::vector<ANIM_IK_CONSTRAINT_ELEMENT*> elements;
    for (ANIM_IK_CONSTRAINT_ELEMENT* e = list->head.next; e != &list->head; e = e->next) elements.push_back(e);
    std::vector<bool> visited(elements.size(), false);
    for (size_t start = 0; start < elements.size(); ++start) {
        if (visited[start]) continue;
        std::vector<ANIMATION_IK_KINEMATIC_MODEL*> models;
        std::vector<ANIMATION_IK_CONSTRAINT*> constraints;
        std::vector<float> weights;
        auto take = [&](size_t i) {
            visited[i] = true;
            AddModel(&models, elements[i]->constraint->GetModelA());
            AddModel(&models, elements[i]->constraint->GetModelB());
            constraints.push_back(elements[i]->constraint);
            weights.push_back(elements[i]->weight);
        };
        take(start);
        // Join every constraint sharing a model with the group, rescanning
        // from the start after each find.
        for (size_t i = 0; i < elements.size();) {
            const ANIMATION_IK_CONSTRAINT* c = elements[i]->constraint;
            const int32_t count = static_cast<int32_t>(models.size());
            if (!visited[i] && (HoldsModel(models.data(), count, c->GetModelA()) ||
                                HoldsModel(models.data(), count, c->GetModelB()))) {
                take(i);
                i = 0;
                continue;
            }
            ++i;
        }
        AnimIk_SolveGroup(models.data(), constraints.data(), weights.data(), static_cast<int32_t>(models.size()),
                          static_cast<int32_t>(constraints.size()));
    }
}
