// Particle cloth kernels: Verlet integration of free vertices, skinned fixed
// vertices, packed distance and minimum-distance constraints, capsule
// colliders and the quantised render-data writers.
//
// An instance is one 16-byte aligned block: the 192-byte CLOTH_INSTANCE header,
// then the current positions, the previous positions and (when the instance
// owns them) its capsule records. Everything else (rest positions, skinning,
// constraints, lists, render records) stays in the template and is shared
// read-only by every clone. A template is itself a CLOTH_INSTANCE header whose
// pointers name its arrays; its current/previous pointers may be null.
//
// Vertex order: the fixed vertices come first (indices 0 .. fixed count - 1),
// the free vertices after them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// Four constraints: the words hold vertex A (bits 10-21), the offset from A to
// B (bits 0-9) and the rest length in 15/512 units (bits 22-31); the weights
// (x 1/255) are (A share, B share) pairs for constraints 0, 2, 1, 3.
struct CLOTH_CONSTRAINT_BLOCK {
    uint32_t words[4];
    uint8_t weights[8];
};
static_assert(sizeof(CLOTH_CONSTRAINT_BLOCK) == 24);

// Four fixed vertices: 10-bit weights (x 1/1024) in bits 0-9, 10-19, 20-29 of
// each weight word and bone indices in bits 2-11, 12-21, 22-31 of each bone word.
struct CLOTH_SKIN_RECORD {
    uint32_t weights[4];
    uint32_t bones[4];
};

// The capsule between end points 2i and 2i + 1. Vertex lists index the
// simulated-vertex lists (16-bit vertex indices); pair lists index the pair
// words (base in bits 0-11, base + offsets in bits 12-21 and 22-31).
struct CLOTH_CAPSULE {
    float radius_a;
    float radius_b;
    uint16_t vertex_list_length;
    uint16_t vertex_list_start;
    uint16_t pair_list_length;
    uint16_t pair_list_start;
};
static_assert(sizeof(CLOTH_CAPSULE) == 16);

// A normal contribution: the triangle normal of edges (edge0[0] -> edge0[1]) x
// (edge1[0] -> edge1[1]), scaled by weight, added to the destination vertex.
struct CLOTH_NORMAL_RECORD {
    uint16_t edge0[2];
    uint16_t edge1[2];
    uint16_t destination;
    uint16_t weight;
    uint16_t reserved[2];
};
static_assert(sizeof(CLOTH_NORMAL_RECORD) == 16);

// Render vertex 4r + j receives the position of cloth vertex vertices[j] of
// record r; 0xFFFF leaves that render vertex alone.
struct CLOTH_POSITION_RECORD {
    uint16_t vertices[4];
};

// Packed counts word.
constexpr uint32_t CLOTH_COUNTS_VERTEX_MASK = 0xFFFu;
constexpr uint32_t CLOTH_COUNTS_FIXED_SHIFT = 12;
constexpr uint32_t CLOTH_COUNTS_CLONE = 1u << 24;
constexpr uint32_t CLOTH_COUNTS_TEMPLATE = 1u << 25;
constexpr uint32_t CLOTH_COUNTS_CAPSULE_SHIFT = 26;
constexpr uint32_t CLOTH_COUNTS_WORLD_SPACE = 1u << 31;
// Render byte.
constexpr uint8_t CLOTH_RENDER_STRIDE_MASK = 0x3F;
constexpr uint8_t CLOTH_RENDER_OWNS_CAPSULES = 0x40;

struct alignas(16) CLOTH_INSTANCE {
    KZVECTOR4 root_position;          // w = 1
    KZVECTOR4 previous_displacement;
    KZVECTOR4* current;
    KZVECTOR4* previous;
    const KZVECTOR4* rest;
    const CLOTH_POSITION_RECORD* position_records;
    const CLOTH_SKIN_RECORD* skin_records;
    CLOTH_CAPSULE* capsules;
    const uint32_t* capsule_pairs;
    const CLOTH_CONSTRAINT_BLOCK* distances;
    const CLOTH_CONSTRAINT_BLOCK* minimum_distances;
    const uint16_t* capsule_vertices;
    const CLOTH_NORMAL_RECORD* normal_records;
    // Horizontal scale, vertical scale, horizontal limit, vertical limit of
    // the root motion the cloth feels (limits in units per second).
    float velocity_limits[4];
    float substep_rate;
    float gravity_scale;
    float minimum_distance_scale;
    float damping;
    float inverse_previous_substep;
    uint32_t reserved0;
    CLOTH_INSTANCE* template_instance;
    uint32_t counts;
    uint16_t distance_blocks;          // bits 2-15: block count
    uint16_t minimum_distance_blocks;  // block count x 4
    uint32_t record_counts;            // bits 0-12 positions, 13-23 normals
    uint8_t render_flags;              // stride in bits 0-5, owns capsules bit 6
    uint8_t instance_count;
    uint8_t capsule_editing;
    uint8_t reserved1;
    uint64_t vertex_buffer;            // dynamic vertex buffer handle, 0 = none
};
static_assert(sizeof(CLOTH_INSTANCE) == 192);

// Bone matrices are 3 rows of 4 floats mapping (x, y, z, 1) to a point; the
// root matrix is a row-vector KZMATRIX with the translation in row 3.
struct CLOTH_SKELETON {
    KZMATRIX root;
    const float (*bones)[3][4];
    uint32_t bone_count;
};

// The space the cloth is simulated in, from the skeleton's root this frame.
struct CLOTH_SPACE {
    KZMATRIX to_cloth;   // skeleton space -> cloth space
    KZMATRIX to_render;  // cloth space -> skeleton space, for rendering
    float inverse_dt;
};

uint32_t Cloth_VertexCount(const CLOTH_INSTANCE* cloth);
uint32_t Cloth_FixedCount(const CLOTH_INSTANCE* cloth);
uint32_t Cloth_CapsuleCount(const CLOTH_INSTANCE* cloth);

size_t Cloth_InstanceSize(const CLOTH_INSTANCE* cloth_template, bool with_capsules);
CLOTH_INSTANCE* Cloth_CloneInstance(CLOTH_INSTANCE* cloth_template, void* memory, bool with_capsules);
void Cloth_ReleaseInstance(CLOTH_INSTANCE* cloth);
bool Cloth_SetCapsuleRadii(CLOTH_INSTANCE* cloth, uint32_t capsule, float radius_a, float radius_b);

void Cloth_ComputeSpace(const CLOTH_INSTANCE* cloth, const CLOTH_SKELETON& skeleton, float dt, CLOTH_SPACE* space);
void Cloth_SkinVertices(const CLOTH_INSTANCE* cloth, const CLOTH_SKELETON& skeleton, const KZMATRIX& to_cloth,
                        KZVECTOR4* out);
void Cloth_Reset(CLOTH_INSTANCE* cloth, const CLOTH_SKELETON* skeleton, const KZVECTOR4* capsule_ends, float dt,
                 KZMATRIX* out_transform);
// false (nothing moved) for a non-finite frame time or a non-positive rate.
bool Cloth_Simulate(CLOTH_INSTANCE* cloth, float dt, const KZVECTOR4& gravity, const CLOTH_SKELETON& skeleton,
                    const KZVECTOR4* capsule_ends, uint32_t gravity_multiplier_bits, KZMATRIX* out_transform);

void Cloth_Integrate(CLOTH_INSTANCE* cloth, const KZVECTOR4* fixed_motions, float substep, const KZVECTOR4& acceleration,
                     const KZVECTOR4& displacement);
void Cloth_SolveDistances(CLOTH_INSTANCE* cloth);
void Cloth_SolveMinimumDistances(CLOTH_INSTANCE* cloth);
// Capsule ends are in cloth space.
void Cloth_CollideFixedPairs(const CLOTH_INSTANCE* cloth, const KZVECTOR4* capsule_ends, KZVECTOR4* positions,
                             uint32_t position_count);
void Cloth_CollideCapsules(CLOTH_INSTANCE* cloth, const KZVECTOR4* capsule_ends);

// Fields of a constraint word.
uint32_t Cloth_ConstraintVertexA(uint32_t word);
uint32_t Cloth_ConstraintVertexB(uint32_t word);
float Cloth_ConstraintRestLength(uint32_t word);

// Substep count and signed substep length for a frame time.
struct CLOTH_SUBSTEPS {
    uint32_t count;
    float length;
};
CLOTH_SUBSTEPS Cloth_Substeps(float substep_rate, float dt);

// Render rows: 16-bit positions (x, y, z at bytes 0-5 of each vertex) and
// 16-bit normals (x, y, z at bytes normal_offset .. + 5); stride 8 or 16.
struct CLOTH_RENDER_ROW {
    uint8_t* vertices;
    uint32_t vertex_count;
    uint32_t normal_offset;
    KZVECTOR4 quantisation_offset;
    float quantisation_scale;
};
bool Cloth_WritePositions(const CLOTH_INSTANCE* cloth, const KZMATRIX& transform, CLOTH_RENDER_ROW* row);
bool Cloth_AccumulateNormals(const CLOTH_INSTANCE* cloth, const KZMATRIX& transform, CLOTH_RENDER_ROW* row);

// The graphics side: uploads a changed byte range of the instance's buffer.
struct CLOTH_RENDER_SINK {
    void (*upload)(void* context, uint64_t buffer, const void* bytes, size_t offset, size_t size);
    void (*release)(void* context, uint64_t buffer);
    void* context;
};
bool Cloth_UpdateRenderData(CLOTH_INSTANCE* cloth, const CLOTH_RENDER_SINK& sink, CLOTH_RENDER_ROW* row,
                            const KZMATRIX& transform);
void Cloth_ReleaseBuffer(CLOTH_INSTANCE* cloth, const CLOTH_RENDER_SINK& sink);
