#include "kzlibrary/graphics/kzstatecache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Released {
    std::vector<uint64_t> objects;
};
void RecordStates(uint64_t object, void* context)
{
    static_cast<Released*>(context)->objects.push_back(object);
}

TEST(StateCacheTest, FindsByBytesAndMakesMissingNodes)
{
    KZSTATECACHE cache{};
    uint32_t descriptions[40][5] = {};
    for (uint32_t i = 0; i < 40; ++i) descriptions[i][0] = i * 7919;
    for (uint32_t i = 0; i < 40; ++i) {
        KZSTATECACHE_NODE* node = KZStateCache_Find(&cache, descriptions[i], 20, true);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->device_object, 0u);
        node->device_object = 100 + i;
    }
    for (uint32_t i = 0; i < 40; ++i) {
        KZSTATECACHE_NODE* node = KZStateCache_Find(&cache, descriptions[i], 20, false);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->device_object, 100 + i);
    }
    // The same bytes with another length are another description.
    EXPECT_EQ(KZStateCache_Find(&cache, descriptions[3], 16, false), nullptr);
    uint32_t unknown[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(KZStateCache_Find(&cache, unknown, 20, false), nullptr);
    uint8_t too_long[KZSTATECACHE_MAX_DESCRIPTION + 1] = {};
    EXPECT_EQ(KZStateCache_Find(&cache, too_long, sizeof too_long, true), nullptr);

    Released released;
    KZStateCache_Free(&cache, RecordStates, &released);
    EXPECT_EQ(released.objects.size(), 40u);
    EXPECT_EQ(cache.root, nullptr);
}

}  // namespace
