#include "basketball/ai/collision_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The resource's bytes in 8-byte aligned storage, as a package section holds them.
class BLOCK {
public:
    explicit BLOCK(const std::string& bytes) : words_((bytes.size() + 7) / 8), size_(bytes.size()) {
        std::memcpy(words_.data(), bytes.data(), bytes.size());
    }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words_.data()); }
    uint64_t Size() const { return size_; }
    void PutLink(uint64_t at, int64_t value) { std::memcpy(Bytes() + at, &value, sizeof(value)); }

private:
    std::vector<uint64_t> words_;
    uint64_t size_;
};

const std::vector<COLLISION_BOX> kResourceTwoBoxes = {
    {{228.6f, 0, 1066.8f}, {335.28f, 300, 1310.64f}},
    {{-335.28f, 0, -1310.64f}, {-228.6f, 300, -1066.8f}},
};

TEST(CollisionResource, TwoBoxesRelocateAndReadBack) {
    BLOCK block(CollisionResource_BuildBoxes(kResourceTwoBoxes));
    EXPECT_EQ(block.Size(), 16u + 2u * 208u);
    ASSERT_TRUE(CollisionResource_Relocate(block.Bytes(), block.Size()));
    ASSERT_EQ(CollisionResource_GetPrimitiveCount(block.Bytes()), 2);
    COLLISION_BOX box{};
    ASSERT_TRUE(CollisionResource_GetBox(CollisionResource_GetPrimitive(block.Bytes(), 1), &box));
    EXPECT_FLOAT_EQ(box.min[0], -335.28f);
    EXPECT_FLOAT_EQ(box.max[2], -1066.8f);
    EXPECT_EQ(CollisionResource_GetPrimitive(block.Bytes(), 2), nullptr);
    EXPECT_EQ(CollisionResource_GetPrimitive(block.Bytes(), -1), nullptr);
}

TEST(CollisionResource, ABlockIsRelocatedOnce) {
    BLOCK block(CollisionResource_BuildBoxes(kResourceTwoBoxes));
    ASSERT_TRUE(CollisionResource_Relocate(block.Bytes(), block.Size()));
    std::vector<uint8_t> after(block.Bytes(), block.Bytes() + block.Size());
    EXPECT_FALSE(CollisionResource_Relocate(block.Bytes(), block.Size()));
    EXPECT_EQ(std::memcmp(after.data(), block.Bytes(), after.size()), 0);
}

TEST(CollisionResource, DamagedBlocksAreRefusedUnchanged) {
    const std::string good = CollisionResource_BuildBoxes(kResourceTwoBoxes);
    struct CASE {
        const char* what;
        uint64_t size;
        uint64_t link_at;
        int64_t link;
        int32_t count;
    };
    const CASE cases[] = {
        {"shorter than its header", 12, 0, 0, 2},
        {"more records than bytes", good.size(), 0, 0, 3},
        {"a negative count", good.size(), 0, 0, -1},
        {"the array beyond the block", good.size(), 8, 1 << 20, 2},
        {"the array before the block", good.size(), 8, -64, 2},
        {"a misaligned array", good.size(), 8, 5, 2},
        {"a record link outside", good.size(), 16 + 88, 4096, 2},
        {"a record link misaligned", good.size(), 16 + 208 + 200, -3, 2},
    };
    for (const CASE& c : cases) {
        BLOCK block(good);
        std::memcpy(block.Bytes(), &c.count, sizeof(c.count));
        if (c.link_at) block.PutLink(c.link_at, c.link);
        std::vector<uint8_t> before(block.Bytes(), block.Bytes() + block.Size());
        EXPECT_FALSE(CollisionResource_Relocate(block.Bytes(), c.size)) << c.what;
        EXPECT_EQ(std::memcmp(before.data(), block.Bytes(), before.size()), 0) << c.what;
        EXPECT_EQ(CollisionResource_GetPrimitiveCount(block.Bytes()), 0) << c.what;
    }
    EXPECT_FALSE(CollisionResource_Relocate(nullptr, 100));
}

TEST(CollisionResource, RecordLinksInsideTheBlockBecomePointers) {
    BLOCK block(CollisionResource_BuildBoxes(kResourceTwoBoxes));
    // Record 0's first link points at record 1 (16 + 208 from the start).
    const uint64_t at = 16 + 88;
    block.PutLink(at, static_cast<int64_t>(16 + 208 - at) + 1);
    ASSERT_TRUE(CollisionResource_Relocate(block.Bytes(), block.Size()));
    const uint8_t* pointer = nullptr;
    std::memcpy(&pointer, block.Bytes() + at, sizeof(pointer));
    EXPECT_EQ(pointer, CollisionResource_GetPrimitive(block.Bytes(), 1));
    std::memcpy(&pointer, block.Bytes() + 16 + 104, sizeof(pointer));
    EXPECT_EQ(pointer, nullptr);
}

TEST(CollisionResource, BoxesAreReadFromText) {
    std::vector<COLLISION_BOX> boxes;
    std::string error;
    ASSERT_TRUE(CollisionResource_ParseBoxes("# two boxes\nbox 1 2 3 4 5 6\n\nbox -1 -2 -3 0 0 0 # second\n",
                                             &boxes, &error));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FLOAT_EQ(boxes[1].min[2], -3.0f);
    EXPECT_FALSE(CollisionResource_ParseBoxes("box 1 2 3\n", &boxes, &error));
    EXPECT_EQ(error.rfind("line 1", 0), 0u);
}

}  // namespace
