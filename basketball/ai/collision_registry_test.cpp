#include "basketball/ai/collision_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/collision_resource.h"
#include "common/main/loadingthread.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzcontextmanager.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

using kzresource_testing::PACKAGE;

const std::vector<COLLISION_BOX> kTwoBoxes = {{{-10, 0, -20}, {10, 50, 20}}, {{100, 0, 100}, {150, 90, 140}}};

// A relocated resource of `count` boxes kept alive by the fixture.
class CollisionRegistry : public ::testing::Test {
protected:
    CollisionRegistry() { Col_ResetCollisionResources(); }
    ~CollisionRegistry() override { Col_ResetCollisionResources(); }

    const uint8_t* Resource(size_t boxes) {
        blocks_.push_back(CollisionResource_BuildBoxes(std::vector<COLLISION_BOX>(boxes, kTwoBoxes[0])));
        std::string& block = blocks_.back();
        auto* bytes = reinterpret_cast<uint8_t*>(block.data());
        EXPECT_TRUE(CollisionResource_Relocate(bytes, block.size()));
        return bytes;
    }

    // Registered resources in iteration order.
    static std::vector<const uint8_t*> Walk() {
        std::vector<const uint8_t*> order;
        COLLISION_RESOURCE_ITERATOR iterator;
        for (bool more = Col_FirstCollisionResource(&iterator); more; more = Col_NextCollisionResource(&iterator))
            order.push_back(iterator.resource);
        return order;
    }

    std::vector<std::string> blocks_;
    KZMATRIX transforms_[COL_REGISTERED_RESOURCE_COUNT + 1]{};
};

TEST(CollisionResourceHandler, IsLinkedIntoTheGlobalListAtStartUp) {
    EXPECT_EQ(KZResource_GetGlobal()->Find(COLLISION_RESOURCE_TYPE), CollisionResourceHandler_Get());
}

TEST(CollisionResourceHandler, RelocatesTheItemOnceAndRefusesMissingOrDamagedItems) {
    std::string damaged = CollisionResource_BuildBoxes(kTwoBoxes);
    const int32_t too_many = 3;
    damaged.replace(0, sizeof(too_many), reinterpret_cast<const char*>(&too_many), sizeof(too_many));
    PACKAGE package(kzresource_testing::DramOnly(),
                    {{KZStringCrcConst("ARENA"), COLLISION_RESOURCE_TYPE, {CollisionResource_BuildBoxes(kTwoBoxes)}},
                     {KZStringCrcConst("EMPTY"), COLLISION_RESOURCE_TYPE, {std::nullopt}},
                     {KZStringCrcConst("BROKEN"), COLLISION_RESOURCE_TYPE, {damaged}}});
    COLLISION_RESOURCE_HANDLER* handler = CollisionResourceHandler_Get();

    ASSERT_EQ(handler->Init(package.record(0), package.header(), nullptr), 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(package.block(0));
    ASSERT_EQ(CollisionResource_GetPrimitiveCount(bytes), 2);
    COLLISION_BOX box{};
    ASSERT_TRUE(CollisionResource_GetBox(CollisionResource_GetPrimitive(bytes, 1), &box));
    EXPECT_EQ(box.max[0], 150.0f);
    EXPECT_EQ(handler->Init(package.record(0), package.header(), nullptr), 1);  // not relocated twice
    EXPECT_EQ(CollisionResource_GetPrimitive(bytes, 1), bytes + COLLISION_HEADER_SIZE + COLLISION_PRIMITIVE_SIZE);

    EXPECT_EQ(handler->Init(package.record(1), package.header(), nullptr), 0);
    EXPECT_EQ(handler->Init(package.record(2), package.header(), nullptr), 0);
}

TEST_F(CollisionRegistry, FixedResourcesComeFirstThenTheRegisteredPairsOnceEach) {
    const uint8_t* arena = Resource(1);
    const uint8_t* prop = Resource(1);
    const uint8_t* stage = Resource(1);
    Col_RegisterCollisionResource(prop, &transforms_[0]);
    Col_RegisterCollisionResource(prop, &transforms_[0]);  // the same pair: one slot
    Col_RegisterCollisionResource(stage, &transforms_[1]);
    Col_RegisterCollisionResource(nullptr, &transforms_[2]);
    Col_RegisterCollisionResource(stage, nullptr);
    Col_SetFixedCollisionResource(2, arena);
    EXPECT_EQ(Walk(), (std::vector<const uint8_t*>{arena, prop, stage}));

    COLLISION_RESOURCE_ITERATOR iterator;
    ASSERT_TRUE(Col_FirstCollisionResource(&iterator));
    EXPECT_EQ(iterator.transform, nullptr);
    EXPECT_EQ(iterator.from_registry, 0);
    ASSERT_TRUE(Col_NextCollisionResource(&iterator));
    EXPECT_EQ(iterator.transform, &transforms_[0]);
    EXPECT_EQ(iterator.from_registry, 1);

    Col_UnregisterCollisionResource(prop, &transforms_[0]);
    Col_ClearFixedCollisionResource(2);
    EXPECT_EQ(Walk(), (std::vector<const uint8_t*>{stage}));
    Col_ResetCollisionResources();
    EXPECT_TRUE(Walk().empty());
}

TEST_F(CollisionRegistry, AFullRegistryDropsTheNextPair) {
    const uint8_t* prop = Resource(1);
    for (KZMATRIX& transform : transforms_) Col_RegisterCollisionResource(prop, &transform);
    EXPECT_EQ(Walk().size(), static_cast<size_t>(COL_REGISTERED_RESOURCE_COUNT));
    // The slot a removal frees takes the dropped pair.
    Col_UnregisterCollisionResource(prop, &transforms_[3]);
    Col_RegisterCollisionResource(prop, &transforms_[COL_REGISTERED_RESOURCE_COUNT]);
    COLLISION_RESOURCE_ITERATOR iterator;
    ASSERT_TRUE(Col_FirstCollisionResource(&iterator));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Col_NextCollisionResource(&iterator));
    EXPECT_EQ(iterator.transform, &transforms_[COL_REGISTERED_RESOURCE_COUNT]);
}

TEST_F(CollisionRegistry, QueryWalksSelectedPrimitivesAcrossResourcesThenTheDynamicShapes) {
    Col_SetFixedCollisionResource(0, Resource(2));
    Col_RegisterCollisionResource(Resource(1), &transforms_[0]);
    Col_SetDynamicSphere(1, {1, 2, 3, 1}, 40.0f, true);
    Col_SetDynamicSphere(3, {4, 5, 6, 1}, 50.0f, true);
    Col_SetDynamicBox(2, -5, -6, 5, 6, true);
    Col_SetDynamicBox(0, 0, 0, 1, 1, false);

    std::vector<std::pair<int32_t, int32_t>> found;  // (kind, index)
    COLLISION_PRIMITIVE_QUERY query;
    const uint32_t mask = (1u << COLLISION_PRIMITIVE_BOX) | COL_QUERY_DYNAMIC_SPHERES | COL_QUERY_DYNAMIC_BOXES;
    for (bool more = Col_FirstCollisionPrimitive(&query, mask); more; more = Col_NextCollisionPrimitive(&query, mask))
        found.push_back({query.kind, query.index});
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {COLLISION_QUERY_PRIMITIVE, 0}, {COLLISION_QUERY_PRIMITIVE, 1}, {COLLISION_QUERY_PRIMITIVE, 0},
        {COLLISION_QUERY_SPHERE, 1},    {COLLISION_QUERY_SPHERE, 3},    {COLLISION_QUERY_BOX, 2}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(query.kind, COLLISION_QUERY_NONE);

    // The registered resource's primitive carries its transform.
    ASSERT_TRUE(Col_FirstCollisionPrimitive(&query, mask));
    EXPECT_EQ(query.transform, nullptr);
    ASSERT_TRUE(Col_NextCollisionPrimitive(&query, mask));
    ASSERT_TRUE(Col_NextCollisionPrimitive(&query, mask));
    EXPECT_EQ(query.transform, &transforms_[0]);
    ASSERT_TRUE(Col_NextCollisionPrimitive(&query, mask));
    EXPECT_EQ(query.radius, 40.0f);
    EXPECT_EQ(query.centre.y, 2.0f);
}

TEST_F(CollisionRegistry, MaskChoosesWhatTheQueryAnswers) {
    Col_SetDynamicSphere(0, {0, 0, 0, 1}, 10.0f, false);
    Col_SetDynamicSphere(2, {7, 0, 0, 1}, 10.0f, true);
    Col_SetDynamicBox(1, -5, -6, 5, 6, true);
    COLLISION_PRIMITIVE_QUERY query;
    // Spheres only, with no resources: the first active sphere, then the end.
    ASSERT_TRUE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_SPHERES));
    EXPECT_EQ(query.index, 2);
    EXPECT_FALSE(Col_NextCollisionPrimitive(&query, COL_QUERY_DYNAMIC_SPHERES));
    // Both families: the boxes follow the spheres.
    ASSERT_TRUE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_SPHERES | COL_QUERY_DYNAMIC_BOXES));
    ASSERT_TRUE(Col_NextCollisionPrimitive(&query, COL_QUERY_DYNAMIC_SPHERES | COL_QUERY_DYNAMIC_BOXES));
    EXPECT_EQ(query.kind, COLLISION_QUERY_BOX);
    EXPECT_EQ(query.corners[0].x, -5.0f);
    EXPECT_EQ(query.corners[1].z, 6.0f);
    // A resource box is not selected by a mask without its kind's bit.
    Col_SetFixedCollisionResource(0, Resource(1));
    ASSERT_TRUE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_BOXES));
    EXPECT_EQ(query.kind, COLLISION_QUERY_BOX);
    EXPECT_FALSE(Col_FirstCollisionPrimitive(&query, 1u << 5));
}

// The game start loads the arena's package through the loading thread; the
// handler relocates it and the resource becomes fixed resource 0.
class ArenaCollisionPackage : public ::testing::Test {
protected:
    ArenaCollisionPackage() : current_("COL:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        LoadingThread_Get()->Init();
        Col_ResetCollisionResources();
    }
    ~ArenaCollisionPackage() override {
        Col_EndGameCollision();
        LoadingThread_Get()->Stop();
    }

    static std::string Package(const std::string& item) {
        KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, COLLISION_RESOURCE_ITEM, 16, false}}, {}};
        package.records.push_back({KZStringCrcConst("ARENA_COLLISION"), COLLISION_RESOURCE_TYPE, {item}});
        std::string bytes;
        KZPackageWriter_Write(package, &bytes);
        return bytes;
    }

    static int32_t CountBoxes() {
        int32_t boxes = 0;
        COLLISION_PRIMITIVE_QUERY query;
        const uint32_t mask = 1u << COLLISION_PRIMITIVE_BOX;
        for (bool more = Col_FirstCollisionPrimitive(&query, mask); more; more = Col_NextCollisionPrimitive(&query, mask))
            ++boxes;
        return boxes;
    }

    kzfile_testing::CURRENT_DEVICE current_;
};

TEST_F(ArenaCollisionPackage, GameStartMakesThePackagesResourceFixedAndTheEndLetsGo) {
    current_.device.files[COL_ARENA_PACKAGE] = Package(CollisionResource_BuildBoxes(kTwoBoxes));
    ASSERT_TRUE(Col_StartGameCollision());
    EXPECT_EQ(CountBoxes(), 2);
    // The benches' four floor boxes are in place as well.
    COLLISION_PRIMITIVE_QUERY query;
    ASSERT_TRUE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_BOXES));
    EXPECT_EQ(query.corners[0].x, 228.6f);
    EXPECT_EQ(query.corners[1].z, 1310.64f);
    Col_EndGameCollision();
    EXPECT_EQ(CountBoxes(), 0);
    EXPECT_FALSE(Col_FirstCollisionPrimitive(&query, COL_QUERY_DYNAMIC_BOXES));
}

TEST_F(ArenaCollisionPackage, AMissingOrDamagedPackageLeavesTheGameWithoutStaticCollision) {
    EXPECT_FALSE(Col_StartGameCollision());
    EXPECT_EQ(CountBoxes(), 0);
    Col_EndGameCollision();
    std::string damaged = CollisionResource_BuildBoxes(kTwoBoxes);
    damaged.resize(COLLISION_HEADER_SIZE + COLLISION_PRIMITIVE_SIZE);  // two boxes claimed, one stored
    current_.device.files[COL_ARENA_PACKAGE] = Package(damaged);
    EXPECT_FALSE(Col_StartGameCollision());
    EXPECT_EQ(CountBoxes(), 0);
}

}  // namespace
