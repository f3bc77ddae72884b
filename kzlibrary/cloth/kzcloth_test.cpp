#include "kzlibrary/cloth/kzcloth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

KZMATRIX IdentityMatrix() {
    KZMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

float Distance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

uint32_t ConstraintWord(uint32_t a, uint32_t offset, uint32_t rest_units) {
    return (rest_units << 22) | (a << 10) | offset;
}

// A template and the arrays its pointers name, plus a clone in aligned memory.
struct ClothFixture {
    std::vector<KZVECTOR4> rest;
    std::vector<CLOTH_CONSTRAINT_BLOCK> distances;
    std::vector<CLOTH_CONSTRAINT_BLOCK> minimum_distances;
    std::vector<CLOTH_SKIN_RECORD> skin;
    std::vector<CLOTH_CAPSULE> capsules;
    std::vector<uint16_t> capsule_vertices;
    std::vector<uint32_t> capsule_pairs;
    CLOTH_INSTANCE templ{};
    std::unique_ptr<unsigned char, decltype(&std::free)> memory{nullptr, &std::free};
    CLOTH_INSTANCE* cloth = nullptr;

    void Build(uint32_t fixed, bool with_capsules = false) {
        templ.rest = rest.data();
        templ.distances = distances.empty() ? nullptr : distances.data();
        templ.minimum_distances = minimum_distances.empty() ? nullptr : minimum_distances.data();
        templ.skin_records = skin.empty() ? nullptr : skin.data();
        templ.capsules = capsules.empty() ? nullptr : capsules.data();
        templ.capsule_vertices = capsule_vertices.empty() ? nullptr : capsule_vertices.data();
        templ.capsule_pairs = capsule_pairs.empty() ? nullptr : capsule_pairs.data();
        templ.counts = static_cast<uint32_t>(rest.size()) | (fixed << CLOTH_COUNTS_FIXED_SHIFT) |
                       (static_cast<uint32_t>(capsules.size()) << CLOTH_COUNTS_CAPSULE_SHIFT) | CLOTH_COUNTS_TEMPLATE;
        templ.distance_blocks = static_cast<uint16_t>(distances.size() << 2);
        templ.minimum_distance_blocks = static_cast<uint16_t>(minimum_distances.size() * 4);
        if (templ.substep_rate == 0.0f) templ.substep_rate = 120.0f;
        templ.gravity_scale = 1.0f;
        templ.minimum_distance_scale = 1.0f;
        for (float& v : templ.velocity_limits) v = 1.0f;
        templ.velocity_limits[2] = templ.velocity_limits[3] = 100.0f;
        const size_t size = Cloth_InstanceSize(&templ, with_capsules);
        memory.reset(static_cast<unsigned char*>(std::aligned_alloc(16, (size + 15) & ~size_t{15})));
        cloth = Cloth_CloneInstance(&templ, memory.get(), with_capsules);
        ASSERT_NE(cloth, nullptr);
    }
};

TEST(ClothLayout, InstanceSizeCountsPositionsAndOwnedCapsules) {
    ClothFixture f;
    f.rest.assign(10, KZVECTOR4{0, 0, 0, 1});
    f.capsules.assign(3, CLOTH_CAPSULE{});
    f.Build(0);
    EXPECT_EQ(Cloth_InstanceSize(&f.templ, false), 192u + 32u * 10u);
    EXPECT_EQ(Cloth_InstanceSize(&f.templ, true), 192u + 32u * 10u + 16u * 3u);
    EXPECT_EQ(Cloth_InstanceSize(nullptr, true), 0u);
}

TEST(ClothLayout, CloneSetsArraysFlagsAndCounts) {
    ClothFixture f;
    f.rest = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}};
    f.capsules = {{0.5f, 0.25f, 0, 0, 0, 0}};
    f.templ.instance_count = 5;
    f.Build(1, true);
    CLOTH_INSTANCE* c = f.cloth;
    auto* base = reinterpret_cast<unsigned char*>(c);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c->current), base + 192);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c->previous), base + 192 + 48);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c->capsules), base + 192 + 96);
    EXPECT_EQ(c->capsules[0].radius_a, 0.5f);
    EXPECT_EQ(c->template_instance, &f.templ);
    EXPECT_EQ(c->instance_count, 0);
    EXPECT_EQ(f.templ.instance_count, 6);
    EXPECT_TRUE(c->counts & CLOTH_COUNTS_CLONE);
    EXPECT_FALSE(c->counts & CLOTH_COUNTS_TEMPLATE);
    EXPECT_TRUE(c->render_flags & CLOTH_RENDER_OWNS_CAPSULES);
    EXPECT_EQ(c->current[2].z, 9.0f);
    Cloth_ReleaseInstance(c);
    EXPECT_EQ(f.templ.instance_count, 5);
}

TEST(ClothLayout, CloneRefusesNullAndMisalignedMemory) {
    ClothFixture f;
    f.rest.assign(4, KZVECTOR4{});
    f.Build(0);
    alignas(16) unsigned char buffer[192 + 32 * 4 + 16];
    EXPECT_EQ(Cloth_CloneInstance(&f.templ, buffer + 4, false), nullptr);
    EXPECT_EQ(Cloth_CloneInstance(&f.templ, buffer + 8, false), nullptr);
    EXPECT_EQ(Cloth_CloneInstance(nullptr, buffer, false), nullptr);
    EXPECT_EQ(Cloth_CloneInstance(&f.templ, nullptr, false), nullptr);
    EXPECT_EQ(f.templ.instance_count, 1);
}

TEST(ClothLayout, CapsuleRadiiNeedOwnedCapsulesAndEditing) {
    ClothFixture shared;
    shared.rest.assign(2, KZVECTOR4{});
    shared.capsules = {{1, 1, 0, 0, 0, 0}};
    shared.Build(0, false);
    shared.cloth->capsule_editing = 1;
    EXPECT_FALSE(Cloth_SetCapsuleRadii(shared.cloth, 0, 2, 3));
    EXPECT_EQ(shared.capsules[0].radius_a, 1.0f);

    ClothFixture owned;
    owned.rest.assign(2, KZVECTOR4{});
    owned.capsules = {{1, 1, 0, 0, 0, 0}};
    owned.Build(0, true);
    EXPECT_FALSE(Cloth_SetCapsuleRadii(owned.cloth, 0, 2, 3));
    owned.cloth->capsule_editing = 1;
    EXPECT_FALSE(Cloth_SetCapsuleRadii(owned.cloth, 1, 2, 3));
    EXPECT_FALSE(Cloth_SetCapsuleRadii(owned.cloth, 0, NAN, 3));
    ASSERT_TRUE(Cloth_SetCapsuleRadii(owned.cloth, 0, 2, 3));
    EXPECT_EQ(owned.cloth->capsules[0].radius_a, 2.0f);
    EXPECT_EQ(owned.cloth->capsules[0].radius_b, 3.0f);
    EXPECT_EQ(owned.capsules[0].radius_a, 1.0f);  // the template is untouched
}

TEST(ClothConstraint, WordFields) {
    const uint32_t word = ConstraintWord(4095, 1023, 1023);
    EXPECT_EQ(Cloth_ConstraintVertexA(word), 4095u);
    EXPECT_EQ(Cloth_ConstraintVertexB(word), 4095u + 1023u);
    EXPECT_FLOAT_EQ(Cloth_ConstraintRestLength(word), 1023.0f * 15.0f / 512.0f);
    const uint32_t small = ConstraintWord(7, 3, 512);
    EXPECT_EQ(Cloth_ConstraintVertexA(small), 7u);
    EXPECT_EQ(Cloth_ConstraintVertexB(small), 10u);
    EXPECT_EQ(Cloth_ConstraintRestLength(small), 15.0f);
}

TEST(ClothSubsteps, CountAndSignedLength) {
    struct Case {
        float rate, dt;
        uint32_t count;
        float length;
    } cases[] = {
        {60.0f, 0.0f, 1, 1.0f / 240.0f},
        {60.0f, -0.0f, 1, -1.0f / 240.0f},
        {60.0f, 0.001f, 1, 1.0f / 240.0f},
        {60.0f, -0.001f, 1, -1.0f / 240.0f},
        {60.0f, 1.0f / 30.0f, 2, 1.0f / 60.0f},
        {120.0f, 0.025f, 3, 0.025f / 3.0f},
        {60.0f, 100.0f, 64, 100.0f / 64.0f},
    };
    for (const Case& c : cases) {
        const CLOTH_SUBSTEPS s = Cloth_Substeps(c.rate, c.dt);
        EXPECT_EQ(s.count, c.count) << c.dt;
        EXPECT_FLOAT_EQ(s.length, c.length) << c.dt;
    }
}

// Two free vertices one distance constraint apart.
struct PairFixture : ClothFixture {
    void Make(float separation, uint32_t rest_units, uint8_t wa, uint8_t wb, bool minimum) {
        rest = {{0, 0, 0, 1}, {separation, 0, 0, 1}};
        CLOTH_CONSTRAINT_BLOCK block{};
        block.words[0] = ConstraintWord(0, 1, rest_units);
        block.weights[0] = wa;
        block.weights[1] = wb;
        (minimum ? minimum_distances : distances).push_back(block);
        Build(0);
    }
};

// Rest 64 x 15/512 = 1.875 in every case.
TEST(ClothConstraint, PairCorrections) {
    struct Case {
        const char* name;
        float separation;
        uint8_t wa, wb;
        bool minimum;
        float x0, x1;  // NAN: only the distance is checked
        float distance;
    } cases[] = {
        {"weights 255/0 move only A", 3.0f, 255, 0, false, 3.0f - 1.875f, 3.0f, 1.875f},
        {"shared weights reach the rest length", 1.0f, 128, 127, false, NAN, NAN, 1.875f},
        {"coincident vertices stay put", 0.0f, 128, 127, false, 0.0f, 0.0f, 0.0f},
        {"exactly at the minimum: not moved", 1.875f, 128, 127, true, 0.0f, 1.875f, 1.875f},
        {"beyond the minimum: not moved", 2.5f, 128, 127, true, 0.0f, 2.5f, 2.5f},
        {"closer than the minimum: pushed apart", 1.0f, 128, 127, true, NAN, NAN, 1.875f},
    };
    for (const Case& c : cases) {
        PairFixture f;
        f.Make(c.separation, 64, c.wa, c.wb, c.minimum);
        if (c.minimum) {
            Cloth_SolveMinimumDistances(f.cloth);
        } else {
            Cloth_SolveDistances(f.cloth);
        }
        const KZVECTOR4* p = f.cloth->current;
        if (!std::isnan(c.x0)) {
            EXPECT_FLOAT_EQ(p[0].x, c.x0) << c.name;
            EXPECT_FLOAT_EQ(p[1].x, c.x1) << c.name;
        }
        EXPECT_NEAR(Distance(p[0], p[1]), c.distance, 1e-5f) << c.name;
    }
}

TEST(ClothConstraint, BlockMeasuresAllFourBeforeMovingInOrder0213) {
    // Constraints 0 and 2 share vertex 1; weights are stored in pair order 0, 2, 1, 3.
    ClothFixture f;
    f.rest = {{0, 0, 0, 1}, {2, 0, 0, 1}, {4, 0, 0, 1}};
    CLOTH_CONSTRAINT_BLOCK block{};
    block.words[0] = ConstraintWord(0, 1, 512 / 15);  // rest ~1
    block.words[2] = ConstraintWord(1, 1, 512 / 15);
    block.weights[0] = 0;    // constraint 0: A share
    block.weights[1] = 255;  // constraint 0: B share (vertex 1)
    block.weights[2] = 255;  // constraint 2: A share (vertex 1)
    block.weights[3] = 0;
    f.distances.push_back(block);
    f.Build(0);
    Cloth_SolveDistances(f.cloth);
    // Both corrections were measured on the original 2-unit gaps: vertex 1 is
    // pulled left by (2 - rest), then right by (2 - rest).
    EXPECT_NEAR(f.cloth->current[1].x, 2.0f, 1e-5f);
    EXPECT_EQ(f.cloth->current[0].x, 0.0f);
    EXPECT_EQ(f.cloth->current[2].x, 4.0f);
}

TEST(ClothReset, WithoutSkeletonSitsAtRestWithIdentity) {
    ClothFixture f;
    f.rest = {{1, 2, 3, 1}, {4, 5, 6, 1}};
    f.Build(0);
    f.cloth->current[0] = {9, 9, 9, 1};
    f.cloth->previous[1] = {8, 8, 8, 1};
    f.cloth->inverse_previous_substep = 60.0f;
    KZMATRIX out{};
    out.m[0][1] = 5.0f;
    Cloth_Reset(f.cloth, nullptr, nullptr, 1.0f / 60.0f, &out);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::memcmp(&f.cloth->current[i], &f.rest[i], sizeof(KZVECTOR4)), 0);
        EXPECT_EQ(std::memcmp(&f.cloth->previous[i], &f.rest[i], sizeof(KZVECTOR4)), 0);
    }
    const KZMATRIX identity = IdentityMatrix();
    EXPECT_EQ(std::memcmp(&out, &identity, sizeof out), 0);
    EXPECT_EQ(f.cloth->inverse_previous_substep, 1.0f);
}

// A row of fixed vertices along x at y = 0 with free vertices hanging below,
// joined by vertical and horizontal distance constraints.
struct CurtainFixture : ClothFixture {
    static constexpr uint32_t kColumns = 4;
    static constexpr uint32_t kRows = 5;
    static constexpr uint32_t kSpacingUnits = 17;  // 17 x 15/512 ~ 0.5

    CLOTH_SKELETON skeleton{};
    float bone[1][3][4] = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    static uint32_t Index(uint32_t row, uint32_t column) { return row * kColumns + column; }

    void Make() {
        const float spacing = kSpacingUnits * 15.0f / 512.0f;
        for (uint32_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < kColumns; ++c) rest.push_back({c * spacing, -(r * spacing), 0, 1});
        std::vector<uint32_t> words;
        for (uint32_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < kColumns; ++c) {
                if (r + 1 < kRows) words.push_back(ConstraintWord(Index(r, c), kColumns, kSpacingUnits));
                if (r > 0 && c + 1 < kColumns) words.push_back(ConstraintWord(Index(r, c), 1, kSpacingUnits));
            }
        while (words.size() % 4) words.push_back(ConstraintWord(0, 0, 0));
        const int order[4] = {0, 2, 1, 3};
        for (size_t i = 0; i < words.size(); i += 4) {
            CLOTH_CONSTRAINT_BLOCK block{};
            for (int k = 0; k < 4; ++k) {
                const uint32_t word = words[i + order[k]];
                block.words[order[k]] = word;
                // The fixed top row only pulls; it is never pulled.
                const bool a_fixed = Cloth_ConstraintVertexA(word) < kColumns;
                block.weights[2 * k] = a_fixed ? 0 : 128;
                block.weights[2 * k + 1] = a_fixed ? 255 : 127;
            }
            distances.push_back(block);
        }
        skin.push_back({});
        for (int k = 0; k < 4; ++k) skin[0].weights[k] = 1023;  // bone 0, weight ~1
        templ.damping = 0.02f;
        Build(kColumns);
        skeleton.root = IdentityMatrix();
        skeleton.bones = bone;
        skeleton.bone_count = 1;
    }
};

TEST(ClothSimulate, HangingClothSettlesUnderGravityWithoutNaN) {
    CurtainFixture f;
    f.Make();
    KZMATRIX out;
    Cloth_Reset(f.cloth, &f.skeleton, nullptr, 1.0f / 60.0f, &out);
    const KZVECTOR4 gravity{0, -9.8f, 0, 0};
    const uint32_t one = 0x3F800000u;
    std::vector<KZVECTOR4> before(f.rest.size());
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 599) std::memcpy(before.data(), f.cloth->current, sizeof(KZVECTOR4) * before.size());
        ASSERT_TRUE(Cloth_Simulate(f.cloth, 1.0f / 60.0f, gravity, f.skeleton, nullptr, one, &out));
    }
    for (size_t i = 0; i < f.rest.size(); ++i) {
        const KZVECTOR4& p = f.cloth->current[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_LT(Distance(p, before[i]), 1e-3f) << i;  // at rest
        if (i < CurtainFixture::kColumns) {
            EXPECT_NEAR(p.x, f.rest[i].x * 1023.0f / 1024.0f, 1e-5f) << i;  // skinned, weight 1023/1024
        }
    }
    // The bottom row hangs straight below the top row, about its length down.
    const uint32_t bottom = CurtainFixture::Index(CurtainFixture::kRows - 1, 1);
    EXPECT_NEAR(f.cloth->current[bottom].x, f.rest[1].x, 0.05f);
    EXPECT_LT(f.cloth->current[bottom].y, -1.5f);
}

TEST(ClothSimulate, ZeroFrameTimeRunsOneShortSubstep) {
    PairFixture f;
    f.Make(1.0f, 0, 0, 0, false);
    f.cloth->substep_rate = 60.0f;
    CLOTH_SKELETON skeleton{IdentityMatrix(), nullptr, 0};
    const uint32_t one = 0x3F800000u;
    ASSERT_TRUE(Cloth_Simulate(f.cloth, 0.0f, KZVECTOR4{0, -10, 0, 0}, skeleton, nullptr, one, nullptr));
    EXPECT_FLOAT_EQ(f.cloth->inverse_previous_substep, 240.0f);
    const float s = 1.0f / 240.0f;
    EXPECT_FLOAT_EQ(f.cloth->current[0].y, -10.0f * 0.5f * s * s);
}

TEST(ClothSimulate, RefusesNonFiniteFrameTime) {
    PairFixture f;
    f.Make(1.0f, 0, 0, 0, false);
    CLOTH_SKELETON skeleton{IdentityMatrix(), nullptr, 0};
    EXPECT_FALSE(Cloth_Simulate(f.cloth, NAN, KZVECTOR4{}, skeleton, nullptr, 0x3F800000u, nullptr));
    EXPECT_FALSE(Cloth_Simulate(f.cloth, INFINITY, KZVECTOR4{}, skeleton, nullptr, 0x3F800000u, nullptr));
    EXPECT_EQ(f.cloth->current[1].x, 1.0f);
}

TEST(ClothIntegrate, FreeVerticesKeepDampedVelocityFixedFollowMotion) {
    ClothFixture f;
    f.rest = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    f.templ.damping = 0.5f;
    f.Build(1);
    f.cloth->previous[1] = {-1, 0, 0, 1};  // moving +1 per substep
    f.cloth->inverse_previous_substep = 10.0f;
    const KZVECTOR4 motion[1] = {{0, 2, 0, 0}};
    Cloth_Integrate(f.cloth, motion, 0.1f, KZVECTOR4{0, 0, 1, 0}, KZVECTOR4{});
    EXPECT_FLOAT_EQ(f.cloth->current[0].y, 2.0f);
    EXPECT_FLOAT_EQ(f.cloth->current[1].x, 0.5f);  // velocity x (1 - damping)
    EXPECT_FLOAT_EQ(f.cloth->current[1].z, 1.0f);
    EXPECT_FLOAT_EQ(f.cloth->previous[1].x, 0.0f);
    EXPECT_FLOAT_EQ(f.cloth->inverse_previous_substep, 10.0f);
}

struct CapsuleCase {
    const char* name;
    float ra, rb;
    KZVECTOR4 a, b;
};

TEST(ClothCapsules, ListedVerticesEndOutsideEveryCapsule) {
    const CapsuleCase cases[] = {
        {"cylinder", 1.0f, 1.0f, {0, 0, 0, 1}, {0, 4, 0, 1}},
        {"cone", 1.5f, 0.5f, {10, 0, 0, 1}, {10, 4, 0, 1}},
        {"sphere inside sphere", 0.2f, 2.0f, {-10, 0, 0, 1}, {-10, 0.5f, 0, 1}},
        {"point capsule", 1.0f, 1.0f, {0, 0, 10, 1}, {0, 0, 10, 1}},
    };
    ClothFixture f;
    std::vector<KZVECTOR4> ends;
    srand(7);
    for (uint32_t c = 0; c < 4; ++c) {
        const CapsuleCase& k = cases[c];
        ends.push_back(k.a);
        ends.push_back(k.b);
        const uint16_t first = static_cast<uint16_t>(f.rest.size());
        for (int i = 0; i < 40; ++i) {
            const float t = (rand() % 1000) / 1000.0f * 1.4f - 0.2f;
            KZVECTOR4 p{k.a.x + (k.b.x - k.a.x) * t, k.a.y + (k.b.y - k.a.y) * t, k.a.z + (k.b.z - k.a.z) * t, 0};
            p.x += (rand() % 1000) / 1000.0f * 2.0f - 1.0f;
            p.z += (rand() % 1000) / 1000.0f * 2.0f - 1.0f;
            if (i == 0) p = k.a;  // exactly on the axis
            f.rest.push_back(p);
            f.capsule_vertices.push_back(static_cast<uint16_t>(f.rest.size() - 1));
        }
        f.capsules.push_back({k.ra, k.rb, 40, first, 0, 0});
    }
    f.Build(0);
    Cloth_CollideCapsules(f.cloth, ends.data());
    for (uint32_t c = 0; c < 4; ++c) {
        const CapsuleCase& k = cases[c];
        for (uint32_t i = 40 * c; i < 40 * (c + 1); ++i) {
            const KZVECTOR4& p = f.cloth->current[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << k.name;
            EXPECT_EQ(p.w, 1.0f);
            // Outside every sphere swept along the axis.
            for (int s = 0; s <= 200; ++s) {
                const float t = s / 200.0f;
                const KZVECTOR4 q{k.a.x + (k.b.x - k.a.x) * t, k.a.y + (k.b.y - k.a.y) * t,
                                  k.a.z + (k.b.z - k.a.z) * t, 1};
                ASSERT_GE(Distance(p, q), k.ra + (k.rb - k.ra) * t - 1e-4f) << k.name << " vertex " << i;
            }
        }
    }
}

TEST(ClothCapsules, VertexOutsideIsOnlyMarked) {
    ClothFixture f;
    f.rest = {{3, 1, 0, 0}};
    f.capsule_vertices = {0};
    f.capsules = {{1, 1, 1, 0, 0, 0}};
    f.Build(0);
    const KZVECTOR4 ends[2] = {{0, 0, 0, 1}, {0, 2, 0, 1}};
    Cloth_CollideCapsules(f.cloth, ends);
    EXPECT_EQ(f.cloth->current[0].x, 3.0f);
    EXPECT_EQ(f.cloth->current[0].w, 1.0f);
}

TEST(ClothCapsules, FixedPairsPushAllThreeNamedVertices) {
    ClothFixture f;
    f.rest.assign(8, KZVECTOR4{0.1f, 1, 0, 1});
    f.capsule_pairs = {2u | (3u << 12) | (5u << 22)};  // vertices 2, 5, 7
    f.capsules = {{1, 1, 0, 0, 1, 0}};
    f.Build(8);
    const KZVECTOR4 ends[2] = {{0, 0, 0, 1}, {0, 2, 0, 1}};
    std::vector<KZVECTOR4> positions(f.rest);
    Cloth_CollideFixedPairs(f.cloth, ends, positions.data(), 8);
    for (uint32_t i = 0; i < 8; ++i) {
        const bool listed = i == 2 || i == 5 || i == 7;
        EXPECT_NEAR(positions[i].x, listed ? 1.0f : 0.1f, 1e-6f) << i;
    }
}

TEST(ClothCapsules, SimulationKeepsClothOffABodyCapsule) {
    CurtainFixture f;
    const uint32_t count = CurtainFixture::kRows * CurtainFixture::kColumns;
    for (uint16_t i = CurtainFixture::kColumns; i < count; ++i) f.capsule_vertices.push_back(i);
    f.capsules = {{0.4f, 0.4f, static_cast<uint16_t>(f.capsule_vertices.size()), 0, 0, 0}};
    f.Make();
    const KZVECTOR4 ends[2] = {{0.75f, -1.0f, -0.5f, 1}, {0.75f, -1.0f, 0.5f, 1}};
    KZMATRIX out;
    Cloth_Reset(f.cloth, &f.skeleton, ends, 1.0f / 60.0f, &out);
    for (int frame = 0; frame < 120; ++frame)
        ASSERT_TRUE(Cloth_Simulate(f.cloth, 1.0f / 60.0f, KZVECTOR4{0, -9.8f, 0, 0}, f.skeleton, ends, 0x3F800000u,
                                   &out));
    for (uint32_t i = CurtainFixture::kColumns; i < count; ++i) {
        const KZVECTOR4& p = f.cloth->current[i];
        const float dy = p.y + 1.0f, dx = p.x - 0.75f;
        const bool within_length = p.z >= -0.5f && p.z <= 0.5f;
        if (within_length) {
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), 0.4f - 1e-4f) << i;
        }
    }
}

TEST(ClothRender, PositionsQuantiseAndSaturate) {
    ClothFixture f;
    f.rest = {{0.5f, -0.25f, 0, 1}, {100, -100, 0, 1}};
    const CLOTH_POSITION_RECORD record{{1, 0, 0xFFFF, 7}};
    f.templ.position_records = &record;
    f.templ.record_counts = 1;
    f.templ.render_flags = 8;
    f.Build(0);
    std::vector<uint8_t> bytes(4 * 8, 0xAB);
    CLOTH_RENDER_ROW row{bytes.data(), 4, 0, {0, 0, 0, 0}, 1.0f};
    ASSERT_TRUE(Cloth_WritePositions(f.cloth, IdentityMatrix(), &row));
    int16_t v[4][4];
    std::memcpy(v, bytes.data(), sizeof v);
    EXPECT_EQ(v[0][0], 32767);
    EXPECT_EQ(v[0][1], -32768);
    EXPECT_EQ(v[1][0], 16384);  // 0.5 x 32767 rounded
    EXPECT_EQ(v[1][1], -8192);
    EXPECT_EQ(bytes[2 * 8], 0xAB);  // 0xFFFF: untouched
    EXPECT_EQ(bytes[3 * 8], 0xAB);  // vertex 7 does not exist
    EXPECT_EQ(bytes[6], 0xAB);      // w untouched

    f.cloth->render_flags = 12;
    EXPECT_FALSE(Cloth_WritePositions(f.cloth, IdentityMatrix(), &row));
}

TEST(ClothRender, NormalsAccumulateAndSaturate) {
    ClothFixture f;
    f.rest = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    const CLOTH_NORMAL_RECORD records[2] = {{{0, 1}, {0, 2}, 0, 0xFFFF, {0, 0}}, {{0, 1}, {0, 2}, 0, 0xFFFF, {0, 0}}};
    f.templ.normal_records = records;
    f.templ.record_counts = 2u << 13;
    f.templ.render_flags = 16;
    f.Build(0);
    std::vector<uint8_t> bytes(16, 0);
    CLOTH_RENDER_ROW row{bytes.data(), 1, 8, {}, 1.0f};
    ASSERT_TRUE(Cloth_AccumulateNormals(f.cloth, IdentityMatrix(), &row));
    int16_t n[3];
    std::memcpy(n, bytes.data() + 8, sizeof n);
    const float one = std::nearbyint(65535.0f * 32767.0f * 0x1p-24f);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[2], static_cast<int16_t>(2 * one));

    row.quantisation_scale = 1000.0f;
    ASSERT_TRUE(Cloth_AccumulateNormals(f.cloth, IdentityMatrix(), &row));
    std::memcpy(n, bytes.data() + 8, sizeof n);
    EXPECT_EQ(n[2], 32767);  // saturated, never wrapped
}

TEST(ClothRender, UpdateUploadsWrittenRowsAndReleaseFreesBuffer) {
    ClothFixture f;
    f.rest = {{0, 0, 0, 1}};
    const CLOTH_POSITION_RECORD record{{0, 0, 0, 0}};
    f.templ.position_records = &record;
    f.templ.record_counts = 1;
    f.templ.render_flags = 16;
    f.Build(0);
    f.cloth->vertex_buffer = 42;
    struct Log {
        size_t size = 0;
        uint64_t released = 0;
    } log;
    CLOTH_RENDER_SINK sink{
        [](void* c, uint64_t, const void*, size_t, size_t size) { static_cast<Log*>(c)->size = size; },
        [](void* c, uint64_t buffer) { static_cast<Log*>(c)->released = buffer; }, &log};
    std::vector<uint8_t> bytes(64, 0);
    CLOTH_RENDER_ROW row{bytes.data(), 4, 8, {}, 1.0f};
    ASSERT_TRUE(Cloth_UpdateRenderData(f.cloth, sink, &row, IdentityMatrix()));
    EXPECT_EQ(log.size, 64u);
    Cloth_ReleaseBuffer(f.cloth, sink);
    EXPECT_EQ(log.released, 42u);
    EXPECT_EQ(f.cloth->vertex_buffer, 0u);
}

}  // namespace

namespace {

// One fixed vertex and one free vertex; the root jumps along +x by one unit.
struct RootJump {
    ClothFixture f;
    CLOTH_SKELETON skeleton{IdentityMatrix(), nullptr, 0};
    float bone[1][3][4] = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    float FreeXAfterJump(float scale, float limit, bool world_space) {
        f.rest = {{0, 0, 0, 1}, {0, -1, 0, 1}};
        f.skin.push_back({{1023, 0, 0, 0}, {0, 0, 0, 0}});
        f.templ.substep_rate = 60.0f;
        f.Build(1);
        f.cloth->velocity_limits[0] = f.cloth->velocity_limits[1] = scale;
        f.cloth->velocity_limits[2] = f.cloth->velocity_limits[3] = limit;
        if (world_space) f.cloth->counts |= CLOTH_COUNTS_WORLD_SPACE;
        skeleton.bones = bone;
        skeleton.bone_count = 1;
        Cloth_Reset(f.cloth, &skeleton, nullptr, 1.0f / 60.0f, nullptr);
        skeleton.root.m[3][0] = 1.0f;
        KZMATRIX out;
        EXPECT_TRUE(Cloth_Simulate(f.cloth, 1.0f / 60.0f, KZVECTOR4{}, skeleton, nullptr, 0, &out));
        EXPECT_EQ(out.m[3][0], 1.0f);  // rendering follows the root
        return f.cloth->current[1].x;
    }
};

}  // namespace

TEST(ClothSimulate, RootMotionIsFeltAsScaledClampedLag) {
    struct Case {
        float scale, limit, lag;
    } cases[] = {
        {0.0f, 100.0f, 0.0f},        // carried along entirely
        {1.0f, 100.0f, -1.0f},       // stays where it was in the world
        {0.5f, 100.0f, -0.5f},
        {1.0f, 6.0f, -6.0f / 60.0f},  // limited to 6 units per second
    };
    for (bool world_space : {false, true}) {
        for (const Case& c : cases) {
            RootJump jump;
            EXPECT_NEAR(jump.FreeXAfterJump(c.scale, c.limit, world_space), c.lag, 1e-5f)
                << c.scale << " " << c.limit << " world " << world_space;
        }
    }
}

TEST(ClothReset, WithSkeletonSkinsFixedAndCarriesFreeVertices) {
    ClothFixture f;
    f.rest = {{1, 0, 0, 1}, {0, -1, 0, 1}};
    f.skin.push_back({{1023u << 10, 0, 0, 0}, {1u << 12, 0, 0, 0}});  // second slot, bone 1
    f.Build(1);
    float bones[2][3][4] = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 2}}};
    CLOTH_SKELETON skeleton{IdentityMatrix(), bones, 2};
    skeleton.root.m[3][1] = 5.0f;
    KZMATRIX out;
    Cloth_Reset(f.cloth, &skeleton, nullptr, 1.0f / 60.0f, &out);
    EXPECT_EQ(out.m[3][1], 5.0f);
    EXPECT_EQ(f.cloth->root_position.y, 5.0f);
    // Bone 1 lifts z by 2 in skeleton space; cloth space is the root's frame.
    const float w = 1023.0f / 1024.0f;
    EXPECT_NEAR(f.cloth->current[0].x, w, 1e-6f);
    EXPECT_NEAR(f.cloth->current[0].y, -5.0f, 1e-5f);
    EXPECT_NEAR(f.cloth->current[0].z, 2.0f * w, 1e-6f);
    EXPECT_EQ(f.cloth->current[1].y, -1.0f);
    EXPECT_EQ(std::memcmp(f.cloth->current, f.cloth->previous, 2 * sizeof(KZVECTOR4)), 0);
}

TEST(ClothSimulate, GravityIsExpressedInClothSpace) {
    // The root turns a quarter about z: its x axis points along world +y.
    KZMATRIX turned{};
    turned.m[0][1] = 1.0f;
    turned.m[1][0] = -1.0f;
    turned.m[2][2] = 1.0f;
    turned.m[3][3] = 1.0f;
    const float s = 1.0f / 240.0f;
    const float fall = -10.0f * 0.5f * s * s;
    for (bool world_space : {false, true}) {
        ClothFixture f;
        f.rest = {{0, 0, 0, 1}};
        f.templ.substep_rate = 60.0f;
        f.Build(0);
        if (world_space) f.cloth->counts |= CLOTH_COUNTS_WORLD_SPACE;
        const CLOTH_SKELETON skeleton{turned, nullptr, 0};
        f.cloth->root_position = {0, 0, 0, 1};
        KZMATRIX out;
        ASSERT_TRUE(Cloth_Simulate(f.cloth, 0.0f, KZVECTOR4{0, -10, 0, 0}, skeleton, nullptr, 0x3F800000u, &out));
        const KZVECTOR4& p = f.cloth->current[0];
        EXPECT_NEAR(p.x, world_space ? 0.0f : fall, 1e-9f) << world_space;
        EXPECT_NEAR(p.y, world_space ? fall : 0.0f, 1e-9f) << world_space;
        EXPECT_EQ(out.m[0][1], world_space ? 0.0f : 1.0f);
    }
}
