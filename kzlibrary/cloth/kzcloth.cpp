#include "kzlibrary/cloth/kzcloth.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "kzlibrary/math/kzmatrix.h"

namespace {

constexpr size_t kHeaderSize = sizeof(CLOTH_INSTANCE);
constexpr float kRestUnit = 15.0f / 512.0f;
// A frame of several seconds (a stall, a debugger) would otherwise run
// thousands of substeps in one frame and stall the job thread further.
constexpr uint32_t kMaxSubsteps = 64;

KZVECTOR4 Sub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
KZVECTOR4 Add(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
KZVECTOR4 Scale(const KZVECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float Dot3(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KZVECTOR4 Cross(const KZVECTOR4& a, const KZVECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

KZVECTOR4 TransformPoint(const KZVECTOR4& p, const KZMATRIX& m) {
    KZVECTOR4 r;
    r.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    r.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    r.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    r.w = 1.0f;
    return r;
}

KZVECTOR4 TransformDirection(const KZVECTOR4& p, const KZMATRIX& m) {
    KZVECTOR4 r = TransformPoint(p, m);
    r.x -= m.m[3][0];
    r.y -= m.m[3][1];
    r.z -= m.m[3][2];
    r.w = 0.0f;
    return r;
}

KZMATRIX Identity() {
    KZMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

size_t AlignUp16(size_t n) { return (n + 15) & ~size_t{15}; }

uint32_t DistanceBlockCount(const CLOTH_INSTANCE* cloth) { return cloth->distance_blocks >> 2; }
uint32_t MinimumDistanceBlockCount(const CLOTH_INSTANCE* cloth) { return cloth->minimum_distance_blocks / 4u; }
uint32_t PositionRecordCount(const CLOTH_INSTANCE* cloth) { return cloth->record_counts & 0x1FFFu; }
uint32_t NormalRecordCount(const CLOTH_INSTANCE* cloth) { return (cloth->record_counts >> 13) & 0x7FFu; }

// The order the four corrections of a block are applied in, which is also the
// order their weight pairs are stored in.
constexpr int kBlockOrder[4] = {0, 2, 1, 3};

// Measures all four constraints of a block, then applies the corrections; the
// correction factor t comes from the rest length and the measured length.
template <typename Factor>
void SolveBlocks(CLOTH_INSTANCE* cloth, const CLOTH_CONSTRAINT_BLOCK* blocks, uint32_t block_count, Factor factor) {
    if (blocks == nullptr || cloth->current == nullptr) return;
    const uint32_t vertex_count = Cloth_VertexCount(cloth);
    KZVECTOR4* p = cloth->current;
    for (uint32_t b = 0; b < block_count; ++b) {
        const CLOTH_CONSTRAINT_BLOCK& block = blocks[b];
        KZVECTOR4 delta[4];
        float t[4];
        for (int c = 0; c < 4; ++c) {
            const uint32_t ia = Cloth_ConstraintVertexA(block.words[c]);
            const uint32_t ib = Cloth_ConstraintVertexB(block.words[c]);
            t[c] = 0.0f;
            delta[c] = {};
            if (ia >= vertex_count || ib >= vertex_count) continue;
            delta[c] = Sub(p[ib], p[ia]);
            const float length = std::sqrt(Dot3(delta[c], delta[c]));
            // Coincident vertices give no direction to push along.
            if (!(length > 0.0f)) continue;
            t[c] = factor(Cloth_ConstraintRestLength(block.words[c]), length);
        }
        for (int k = 0; k < 4; ++k) {
            const int c = kBlockOrder[k];
            if (t[c] == 0.0f) continue;
            const uint32_t ia = Cloth_ConstraintVertexA(block.words[c]);
            const uint32_t ib = Cloth_ConstraintVertexB(block.words[c]);
            const float wa = block.weights[2 * k] * (1.0f / 255.0f);
            const float wb = block.weights[2 * k + 1] * (1.0f / 255.0f);
            const KZVECTOR4 d = Scale(delta[c], t[c]);
            p[ia] = Sub(p[ia], Scale(d, wa));
            p[ib] = Add(p[ib], Scale(d, wb));
        }
    }
}

// Pushes p out of the round cone between a (radius ra) and b (radius rb). The
// axis point is found along the cone's slanted side, so the push is along the
// surface normal and leaves p on the surface.
void PushOutOfCapsule(KZVECTOR4* p, const KZVECTOR4& a, const KZVECTOR4& b, float ra, float rb) {
    const KZVECTOR4 ab = Sub(b, a);
    const KZVECTOR4 ap = Sub(*p, a);
    const float length_sq = Dot3(ab, ab);
    const float dr = rb - ra;
    const float slant_sq = length_sq - dr * dr;
    float t;
    if (slant_sq <= 0.0f) {
        // One end sphere holds the other: the capsule is the larger sphere.
        t = ra >= rb ? 0.0f : 1.0f;
    } else {
        const float along = Dot3(ap, ab);
        const float off_axis_sq = std::max(0.0f, Dot3(ap, ap) - along * along / length_sq);
        t = (along + dr * std::sqrt(off_axis_sq * length_sq / slant_sq)) / length_sq;
        t = std::clamp(t, 0.0f, 1.0f);
    }
    const float radius = ra + t * dr;
    const KZVECTOR4 q = Add(a, Scale(ab, t));
    KZVECTOR4 out = Sub(*p, q);
    const float dist_sq = Dot3(out, out);
    if (dist_sq >= radius * radius) {
        p->w = 1.0f;
        return;
    }
    float dist = std::sqrt(dist_sq);
    if (!(dist > 0.0f)) {
        // On the axis: any direction off the axis leads out.
        const KZVECTOR4 side = std::fabs(ab.x) < std::fabs(ab.y) ? KZVECTOR4{1, 0, 0, 0} : KZVECTOR4{0, 0, 1, 0};
        out = length_sq > 0.0f ? Cross(ab, side) : KZVECTOR4{0, 1, 0, 0};
        dist = std::sqrt(Dot3(out, out));
    }
    *p = Add(q, Scale(out, radius / dist));
    p->w = 1.0f;
}

uint16_t Saturate16(float v) {
    const float r = std::nearbyint(std::clamp(v, -32768.0f, 32767.0f));
    return static_cast<uint16_t>(static_cast<int16_t>(r));
}

void StoreRestTransformed(CLOTH_INSTANCE* cloth, const KZMATRIX* to_cloth, uint32_t first) {
    const uint32_t count = Cloth_VertexCount(cloth);
    for (uint32_t i = first; i < count; ++i)
        cloth->current[i] = to_cloth ? TransformPoint(cloth->rest[i], *to_cloth) : cloth->rest[i];
}

void CopyCurrentToPrevious(CLOTH_INSTANCE* cloth) {
    std::memcpy(cloth->previous, cloth->current, sizeof(KZVECTOR4) * Cloth_VertexCount(cloth));
}

std::vector<KZVECTOR4> CapsulesInClothSpace(const CLOTH_INSTANCE* cloth, const KZVECTOR4* ends,
                                            const KZMATRIX& to_cloth) {
    std::vector<KZVECTOR4> out;
    if (ends == nullptr) return out;
    const uint32_t n = 2 * Cloth_CapsuleCount(cloth);
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back(TransformPoint(ends[i], to_cloth));
    return out;
}

const KZVECTOR4* EndsOrNull(const std::vector<KZVECTOR4>& ends) { return ends.empty() ? nullptr : ends.data(); }

bool UsableInstance(const CLOTH_INSTANCE* cloth) {
    return cloth != nullptr && cloth->current != nullptr && cloth->previous != nullptr && cloth->rest != nullptr;
}

}  // namespace

uint32_t Cloth_VertexCount(const CLOTH_INSTANCE* cloth) { return cloth->counts & CLOTH_COUNTS_VERTEX_MASK; }
uint32_t Cloth_FixedCount(const CLOTH_INSTANCE* cloth) {
    return std::min((cloth->counts >> CLOTH_COUNTS_FIXED_SHIFT) & 0xFFFu, Cloth_VertexCount(cloth));
}
uint32_t Cloth_CapsuleCount(const CLOTH_INSTANCE* cloth) { return (cloth->counts >> CLOTH_COUNTS_CAPSULE_SHIFT) & 0x1Fu; }

uint32_t Cloth_ConstraintVertexA(uint32_t word) { return (word >> 10) & 0xFFFu; }
uint32_t Cloth_ConstraintVertexB(uint32_t word) { return Cloth_ConstraintVertexA(word) + (word & 0x3FFu); }
float Cloth_ConstraintRestLength(uint32_t word) { return static_cast<float>(word >> 22) * kRestUnit; }

size_t Cloth_InstanceSize(const CLOTH_INSTANCE* cloth_template, bool with_capsules) {
    if (cloth_template == nullptr) return 0;
    size_t size = kHeaderSize + 32u * Cloth_VertexCount(cloth_template);
    if (with_capsules) size += sizeof(CLOTH_CAPSULE) * Cloth_CapsuleCount(cloth_template);
    return size;
}

CLOTH_INSTANCE* Cloth_CloneInstance(CLOTH_INSTANCE* cloth_template, void* memory, bool with_capsules) {
    if (cloth_template == nullptr || memory == nullptr) return nullptr;
    if (reinterpret_cast<uintptr_t>(memory) % 16 != 0) return nullptr;
    if (with_capsules && Cloth_CapsuleCount(cloth_template) != 0 && cloth_template->capsules == nullptr) return nullptr;
    auto* bytes = static_cast<unsigned char*>(memory);
    auto* cloth = static_cast<CLOTH_INSTANCE*>(std::memcpy(memory, cloth_template, kHeaderSize));
    const uint32_t vertex_count = Cloth_VertexCount(cloth);
    const size_t positions_bytes = sizeof(KZVECTOR4) * vertex_count;
    cloth->current = reinterpret_cast<KZVECTOR4*>(bytes + kHeaderSize);
    cloth->previous = reinterpret_cast<KZVECTOR4*>(bytes + kHeaderSize + AlignUp16(positions_bytes));
    if (with_capsules) {
        auto* own = reinterpret_cast<CLOTH_CAPSULE*>(bytes + kHeaderSize + 2 * AlignUp16(positions_bytes));
        const uint32_t capsule_count = Cloth_CapsuleCount(cloth);
        if (capsule_count != 0) std::memcpy(own, cloth_template->capsules, sizeof(CLOTH_CAPSULE) * capsule_count);
        cloth->capsules = own;
        cloth->render_flags |= CLOTH_RENDER_OWNS_CAPSULES;
    } else {
        cloth->render_flags &= static_cast<uint8_t>(~CLOTH_RENDER_OWNS_CAPSULES);
    }
    // A clone starts at rest rather than on whatever the memory held.
    if (cloth->rest != nullptr && vertex_count != 0) {
        std::memcpy(cloth->current, cloth->rest, positions_bytes);
        std::memcpy(cloth->previous, cloth->rest, positions_bytes);
    }
    cloth->template_instance = cloth_template;
    cloth->instance_count = 0;
    cloth->capsule_editing = 0;
    cloth->vertex_buffer = 0;
    cloth->counts = (cloth->counts | CLOTH_COUNTS_CLONE) & ~CLOTH_COUNTS_TEMPLATE;
    cloth_template->instance_count = static_cast<uint8_t>(cloth_template->instance_count + 1);
    return cloth;
}

void Cloth_ReleaseInstance(CLOTH_INSTANCE* cloth) {
    if (cloth == nullptr || cloth->template_instance == nullptr) return;
    CLOTH_INSTANCE* owner = cloth->template_instance;
    if (owner->instance_count != 0) owner->instance_count = static_cast<uint8_t>(owner->instance_count - 1);
    cloth->template_instance = nullptr;
}

bool Cloth_SetCapsuleRadii(CLOTH_INSTANCE* cloth, uint32_t capsule, float radius_a, float radius_b) {
    if (cloth == nullptr || !(cloth->render_flags & CLOTH_RENDER_OWNS_CAPSULES) || !cloth->capsule_editing) return false;
    if (capsule >= Cloth_CapsuleCount(cloth) || cloth->capsules == nullptr) return false;
    if (!std::isfinite(radius_a) || !std::isfinite(radius_b) || radius_a < 0.0f || radius_b < 0.0f) return false;
    cloth->capsules[capsule].radius_a = radius_a;
    cloth->capsules[capsule].radius_b = radius_b;
    return true;
}

void Cloth_ComputeSpace(const CLOTH_INSTANCE* cloth, const CLOTH_SKELETON& skeleton, float dt, CLOTH_SPACE* space) {
    space->inverse_dt = dt != 0.0f ? 1.0f / dt : 0.0f;
    const KZMATRIX& root = skeleton.root;
    space->to_render = root;
    for (int r = 0; r < 3; ++r) space->to_render.m[r][3] = 0.0f;
    space->to_render.m[3][3] = 1.0f;
    // World axes with only the origin following the root, so the cloth feels
    // every turn of the body; a collapsed root has no local frame either.
    const bool local = !(cloth->counts & CLOTH_COUNTS_WORLD_SPACE);
    if (local && KZMatrix_InvertAffine(&space->to_cloth, space->to_render)) return;
    space->to_cloth = Identity();
    space->to_render = Identity();
    for (int c = 0; c < 3; ++c) {
        space->to_cloth.m[3][c] = -root.m[3][c];
        space->to_render.m[3][c] = root.m[3][c];
    }
}

void Cloth_SkinVertices(const CLOTH_INSTANCE* cloth, const CLOTH_SKELETON& skeleton, const KZMATRIX& to_cloth,
                        KZVECTOR4* out) {
    const uint32_t fixed = Cloth_FixedCount(cloth);
    for (uint32_t i = 0; i < fixed; ++i) {
        const KZVECTOR4& rest = cloth->rest[i];
        KZVECTOR4 sum{0, 0, 0, 1};
        if (cloth->skin_records != nullptr) {
            const CLOTH_SKIN_RECORD& record = cloth->skin_records[i / 4];
            const uint32_t weights = record.weights[i % 4];
            const uint32_t bones = record.bones[i % 4];
            for (int j = 0; j < 3; ++j) {
                const float w = static_cast<float>((weights >> (10 * j)) & 0x3FFu) * (1.0f / 1024.0f);
                const uint32_t bone = (bones >> (2 + 10 * j)) & 0x3FFu;
                if (w == 0.0f || skeleton.bones == nullptr || bone >= skeleton.bone_count) continue;
                const float (*m)[4] = skeleton.bones[bone];
                sum.x += w * (m[0][0] * rest.x + m[0][1] * rest.y + m[0][2] * rest.z + m[0][3]);
                sum.y += w * (m[1][0] * rest.x + m[1][1] * rest.y + m[1][2] * rest.z + m[1][3]);
                sum.z += w * (m[2][0] * rest.x + m[2][1] * rest.y + m[2][2] * rest.z + m[2][3]);
            }
        }
        out[i] = TransformPoint(sum, to_cloth);
    }
}

CLOTH_SUBSTEPS Cloth_Substeps(float substep_rate, float dt) {
    const float shortest = 1.0f / (4.0f * substep_rate);
    float magnitude = std::fabs(dt);
    if (magnitude < shortest) magnitude = shortest;
    uint32_t count = static_cast<uint32_t>(std::ceil(substep_rate * magnitude));
    count = std::clamp(count, 1u, kMaxSubsteps);
    return {count, std::copysign(magnitude, dt) / static_cast<float>(count)};
}

void Cloth_Integrate(CLOTH_INSTANCE* cloth, const KZVECTOR4* fixed_motions, float substep,
                     const KZVECTOR4& acceleration, const KZVECTOR4& displacement) {
    std::swap(cloth->current, cloth->previous);
    KZVECTOR4* now = cloth->current;       // receives the new positions
    const KZVECTOR4* last = cloth->previous;  // the positions before this substep
    const float k = substep * (1.0f - cloth->damping) * cloth->inverse_previous_substep;
    const KZVECTOR4 bias = Sub(Add(acceleration, displacement), Scale(cloth->previous_displacement, k));
    const uint32_t fixed = Cloth_FixedCount(cloth);
    const uint32_t count = Cloth_VertexCount(cloth);
    for (uint32_t i = 0; i < fixed; ++i) now[i] = Add(last[i], fixed_motions ? fixed_motions[i] : KZVECTOR4{});
    // 'now' still holds the positions of two substeps ago.
    for (uint32_t i = fixed; i < count; ++i) now[i] = Add(Add(last[i], Scale(Sub(last[i], now[i]), k)), bias);
    for (uint32_t i = 0; i < count; ++i) now[i].w = 1.0f;
    cloth->inverse_previous_substep = 1.0f / substep;
    cloth->previous_displacement = displacement;
}

void Cloth_SolveDistances(CLOTH_INSTANCE* cloth) {
    SolveBlocks(cloth, cloth->distances, DistanceBlockCount(cloth),
                [](float rest, float length) { return rest / length - 1.0f; });
}

void Cloth_SolveMinimumDistances(CLOTH_INSTANCE* cloth) {
    const float scale = cloth->minimum_distance_scale;
    SolveBlocks(cloth, cloth->minimum_distances, MinimumDistanceBlockCount(cloth),
                [scale](float rest, float length) { return std::max(length, rest * scale) / length - 1.0f; });
}

namespace {

// Runs each capsule's listed vertices through the push-out; list_vertices
// calls its sink with every index the capsule lists.
template <typename ListVertices>
void CollideListed(const CLOTH_INSTANCE* cloth, const KZVECTOR4* capsule_ends, KZVECTOR4* positions,
                   uint32_t position_count, ListVertices list_vertices) {
    if (cloth->capsules == nullptr || capsule_ends == nullptr || positions == nullptr) return;
    for (uint32_t c = 0; c < Cloth_CapsuleCount(cloth); ++c) {
        const KZVECTOR4& a = capsule_ends[2 * c];
        const KZVECTOR4& b = capsule_ends[2 * c + 1];
        const CLOTH_CAPSULE& capsule = cloth->capsules[c];
        list_vertices(capsule, [&](uint32_t index) {
            if (index < position_count) PushOutOfCapsule(&positions[index], a, b, capsule.radius_a, capsule.radius_b);
        });
    }
}

}  // namespace

void Cloth_CollideFixedPairs(const CLOTH_INSTANCE* cloth, const KZVECTOR4* capsule_ends, KZVECTOR4* positions,
                             uint32_t position_count) {
    if (cloth->capsule_pairs == nullptr) return;
    CollideListed(cloth, capsule_ends, positions, position_count, [cloth](const CLOTH_CAPSULE& capsule, auto push) {
        for (uint32_t k = 0; k < capsule.pair_list_length; ++k) {
            const uint32_t word = cloth->capsule_pairs[capsule.pair_list_start + k];
            const uint32_t base = word & 0xFFFu;
            push(base);
            push(base + ((word >> 12) & 0x3FFu));
            push(base + (word >> 22));
        }
    });
}

void Cloth_CollideCapsules(CLOTH_INSTANCE* cloth, const KZVECTOR4* capsule_ends) {
    if (cloth->capsule_vertices == nullptr) return;
    CollideListed(cloth, capsule_ends, cloth->current, Cloth_VertexCount(cloth),
                  [cloth](const CLOTH_CAPSULE& capsule, auto push) {
                      for (uint32_t k = 0; k < capsule.vertex_list_length; ++k)
                          push(cloth->capsule_vertices[capsule.vertex_list_start + k]);
                  });
}

void Cloth_Reset(CLOTH_INSTANCE* cloth, const CLOTH_SKELETON* skeleton, const KZVECTOR4* capsule_ends, float dt,
                 KZMATRIX* out_transform) {
    if (!UsableInstance(cloth)) return;
    cloth->inverse_previous_substep = 1.0f;
    cloth->previous_displacement = {};
    if (skeleton == nullptr) {
        StoreRestTransformed(cloth, nullptr, 0);
        CopyCurrentToPrevious(cloth);
        if (out_transform) *out_transform = Identity();
        return;
    }
    cloth->root_position = {skeleton->root.m[3][0], skeleton->root.m[3][1], skeleton->root.m[3][2], 1.0f};
    CLOTH_SPACE space;
    Cloth_ComputeSpace(cloth, *skeleton, dt, &space);
    if (out_transform) *out_transform = space.to_render;
    Cloth_SkinVertices(cloth, *skeleton, space.to_cloth, cloth->current);
    // Free vertices start at rest, carried by the root.
    KZMATRIX rest_to_cloth;
    KZMatrix_Multiply(&rest_to_cloth, skeleton->root, space.to_cloth);
    StoreRestTransformed(cloth, &rest_to_cloth, Cloth_FixedCount(cloth));
    const std::vector<KZVECTOR4> ends = CapsulesInClothSpace(cloth, capsule_ends, space.to_cloth);
    Cloth_CollideFixedPairs(cloth, EndsOrNull(ends), cloth->current, Cloth_FixedCount(cloth));
    Cloth_CollideCapsules(cloth, EndsOrNull(ends));
    Cloth_SolveDistances(cloth);
    Cloth_SolveMinimumDistances(cloth);
    Cloth_SolveDistances(cloth);
    Cloth_CollideCapsules(cloth, EndsOrNull(ends));
    CopyCurrentToPrevious(cloth);
}

bool Cloth_Simulate(CLOTH_INSTANCE* cloth, float dt, const KZVECTOR4& gravity, const CLOTH_SKELETON& skeleton,
                    const KZVECTOR4* capsule_ends, uint32_t gravity_multiplier_bits, KZMATRIX* out_transform) {
    if (!UsableInstance(cloth) || !std::isfinite(dt)) return false;
    if (!(cloth->substep_rate > 0.0f) || !std::isfinite(cloth->substep_rate)) return false;
    CLOTH_SPACE space;
    Cloth_ComputeSpace(cloth, skeleton, dt, &space);
    if (out_transform) *out_transform = space.to_render;

    const uint32_t fixed = Cloth_FixedCount(cloth);
    const std::vector<KZVECTOR4> ends = CapsulesInClothSpace(cloth, capsule_ends, space.to_cloth);
    // Heap rather than stack: 4,095 fixed vertices would take 64 KB of a job
    // thread's stack.
    std::vector<KZVECTOR4> motions(fixed);
    Cloth_SkinVertices(cloth, skeleton, space.to_cloth, motions.data());
    Cloth_CollideFixedPairs(cloth, EndsOrNull(ends), motions.data(), fixed);

    const CLOTH_SUBSTEPS steps = Cloth_Substeps(cloth->substep_rate, dt);
    const float h = 1.0f / static_cast<float>(steps.count);
    const float s = steps.length;
    for (uint32_t i = 0; i < fixed; ++i) motions[i] = Scale(Sub(motions[i], cloth->current[i]), h);

    const KZVECTOR4 root{skeleton.root.m[3][0], skeleton.root.m[3][1], skeleton.root.m[3][2], 1.0f};
    KZVECTOR4 motion = Scale(Sub(root, cloth->root_position), h);
    const float* v = cloth->velocity_limits;
    const float horizontal = v[2] * std::fabs(s);
    const float vertical = v[3] * std::fabs(s);
    motion.x = std::clamp(motion.x * v[0], -horizontal, horizontal);
    motion.z = std::clamp(motion.z * v[0], -horizontal, horizontal);
    motion.y = std::clamp(motion.y * v[1], -vertical, vertical);
    motion.w = 0.0f;
    cloth->root_position = root;

    const float multiplier = std::bit_cast<float>(gravity_multiplier_bits);
    const KZVECTOR4 acceleration =
        Scale(TransformDirection(gravity, space.to_cloth), cloth->gravity_scale * 0.5f * s * s * multiplier);
    // The cloth space follows the root, so the free vertices lag by the
    // root's motion: that lag is the displacement.
    const KZVECTOR4 displacement = Scale(TransformDirection(motion, space.to_cloth), -1.0f);

    for (uint32_t n = 0; n < steps.count; ++n) {
        Cloth_Integrate(cloth, motions.data(), s, acceleration, displacement);
        Cloth_SolveDistances(cloth);
        Cloth_SolveMinimumDistances(cloth);
        Cloth_SolveDistances(cloth);
        Cloth_CollideCapsules(cloth, EndsOrNull(ends));
    }
    return true;
}

bool Cloth_WritePositions(const CLOTH_INSTANCE* cloth, const KZMATRIX& transform, CLOTH_RENDER_ROW* row) {
    const uint32_t stride = cloth->render_flags & CLOTH_RENDER_STRIDE_MASK;
    if (row == nullptr || row->vertices == nullptr || (stride != 8 && stride != 16)) return false;
    if (cloth->position_records == nullptr || cloth->current == nullptr) return false;
    const uint32_t count = Cloth_VertexCount(cloth);
    const float scale = 32767.0f * row->quantisation_scale;
    for (uint32_t r = 0; r < PositionRecordCount(cloth); ++r) {
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t source = cloth->position_records[r].vertices[j];
            const uint32_t target = 4 * r + j;
            if (source >= count || target >= row->vertex_count) continue;
            const KZVECTOR4 p = Sub(TransformPoint(cloth->current[source], transform), row->quantisation_offset);
            const uint16_t q[3] = {Saturate16(p.x * scale), Saturate16(p.y * scale), Saturate16(p.z * scale)};
            std::memcpy(row->vertices + size_t{target} * stride, q, sizeof q);
        }
    }
    return true;
}

bool Cloth_AccumulateNormals(const CLOTH_INSTANCE* cloth, const KZMATRIX& transform, CLOTH_RENDER_ROW* row) {
    const uint32_t stride = cloth->render_flags & CLOTH_RENDER_STRIDE_MASK;
    if (row == nullptr || row->vertices == nullptr || (stride != 8 && stride != 16)) return false;
    if (row->normal_offset + 6 > stride || cloth->current == nullptr) return false;
    if (cloth->normal_records == nullptr) return NormalRecordCount(cloth) == 0;
    const uint32_t count = Cloth_VertexCount(cloth);
    const KZVECTOR4* p = cloth->current;
    for (uint32_t r = 0; r < NormalRecordCount(cloth); ++r) {
        const CLOTH_NORMAL_RECORD& record = cloth->normal_records[r];
        const uint32_t ends[4] = {record.edge0[0], record.edge0[1], record.edge1[0], record.edge1[1]};
        if (std::any_of(ends, ends + 4, [count](uint32_t i) { return i >= count; })) continue;
        if (record.destination >= row->vertex_count) continue;
        const KZVECTOR4 e0 = TransformDirection(Sub(p[ends[1]], p[ends[0]]), transform);
        const KZVECTOR4 e1 = TransformDirection(Sub(p[ends[3]], p[ends[2]]), transform);
        const KZVECTOR4 n = Cross(e0, e1);
        const float length = std::sqrt(Dot3(n, n));
        // A collapsed triangle has no normal to add.
        if (!(length > 0.0f)) continue;
        const float factor =
            static_cast<float>(record.weight) * 32767.0f * 0x1p-24f * row->quantisation_scale / length;
        uint8_t* target = row->vertices + size_t{record.destination} * stride + row->normal_offset;
        int16_t normal[3];
        std::memcpy(normal, target, sizeof normal);
        const float components[3] = {n.x, n.y, n.z};
        for (int c = 0; c < 3; ++c) {
            const float add = std::nearbyint(std::clamp(components[c] * factor, -32768.0f, 32767.0f));
            // Many triangles meet at one vertex: the sum saturates rather than wraps.
            const float sum = std::clamp(static_cast<float>(normal[c]) + add, -32768.0f, 32767.0f);
            normal[c] = static_cast<int16_t>(sum);
        }
        std::memcpy(target, normal, sizeof normal);
    }
    return true;
}

bool Cloth_UpdateRenderData(CLOTH_INSTANCE* cloth, const CLOTH_RENDER_SINK& sink, CLOTH_RENDER_ROW* row,
                            const KZMATRIX& transform) {
    if (cloth == nullptr) return false;
    if (!Cloth_WritePositions(cloth, transform, row)) return false;
    if (!Cloth_AccumulateNormals(cloth, transform, row)) return false;
    const uint32_t stride = cloth->render_flags & CLOTH_RENDER_STRIDE_MASK;
    const size_t written = std::min<size_t>(size_t{4} * PositionRecordCount(cloth), row->vertex_count);
    if (sink.upload != nullptr && written != 0)
        sink.upload(sink.context, cloth->vertex_buffer, row->vertices, 0, written * stride);
    return true;
}

void Cloth_ReleaseBuffer(CLOTH_INSTANCE* cloth, const CLOTH_RENDER_SINK& sink) {
    if (cloth == nullptr || cloth->vertex_buffer == 0) return;
    if (sink.release != nullptr) sink.release(sink.context, cloth->vertex_buffer);
    cloth->vertex_buffer = 0;
}
