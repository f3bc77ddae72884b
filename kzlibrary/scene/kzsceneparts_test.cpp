#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/scene/kzscene.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace {

// Two levels of four draw entries, three parts over three nodes.
class SceneParts : public ::testing::Test {
protected:
    SceneParts() {
        for (auto& level : draws)
            for (KZSCENE_DRAW_ENTRY& entry : level) entry.flags = 0x1 | KZSCENE_DRAW_SELECTED;
        levels[0] = {4, draws[0], 0, nullptr};
        levels[1] = {4, draws[1], 0, nullptr};
        parts[0] = {0, 0, 0x1, 0};
        parts[1] = {1, 1, 0x6, 2};
        parts[2] = {2, 0, 0x8, 3};
        scene.level_count = 2;
        scene.levels = levels;
        scene.part_count = 3;
        scene.parts = parts;
        scene.node_count = 3;
        scene.nodes = nodes;
    }
    std::vector<int> Marked(int level) const {
        std::vector<int> marked;
        for (int d = 0; d < 4; ++d)
            if (draws[level][d].flags & KZSCENE_DRAW_SELECTED) marked.push_back(d);
        return marked;
    }

    KZSCENE_DRAW_ENTRY draws[2][4] = {};
    KZSCENE_LEVEL levels[2] = {};
    KZSCENE_PART parts[3] = {};
    KZSCENE_NODE nodes[3] = {};
    KZSCENE scene;
};

TEST_F(SceneParts, WithoutFiltersEveryPartIsMarkedInEveryLevel) {
    EXPECT_EQ(scene.SelectParts(nullptr, nullptr), 3);
    EXPECT_EQ(Marked(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Marked(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(draws[0][1].flags, 0x1u);  // other flag bits stay
}

TEST_F(SceneParts, BothFiltersMustPass) {
    const uint8_t visible[3] = {1, 1, 0};
    const uint32_t masks[2] = {0x9, 0x4};
    EXPECT_EQ(scene.SelectParts(visible, masks), 2);  // part 2's node is hidden
    EXPECT_EQ(Marked(0), (std::vector<int>{0, 2}));
    const uint32_t none[2] = {0, 0};
    EXPECT_EQ(scene.SelectParts(nullptr, none), 0);
    EXPECT_TRUE(Marked(1).empty());
}

TEST_F(SceneParts, ASceneWithoutPartsSelectsNothingButClearsTheMarks) {
    scene.part_count = 0;
    EXPECT_EQ(scene.SelectParts(nullptr, nullptr), 0);
    EXPECT_TRUE(Marked(0).empty());
    EXPECT_TRUE(Marked(1).empty());
}

TEST_F(SceneParts, PartsAreCountedButNothingMarkedWhenLevel0HasNoDraws) {
    levels[0].draw_count = 0;
    EXPECT_EQ(scene.SelectParts(nullptr, nullptr), 3);
    EXPECT_TRUE(Marked(1).empty());
}

TEST_F(SceneParts, PartsOutsideTheTablesAreNeverMarkedOrVisible) {
    parts[0].draw_entry = 99;
    parts[1].node = 40;
    const uint8_t visible[3] = {1, 1, 1};
    EXPECT_EQ(scene.SelectParts(visible, nullptr), 2);
    EXPECT_EQ(Marked(0), (std::vector<int>{3}));
    EXPECT_EQ(scene.GetPart(3), nullptr);
    EXPECT_EQ(scene.GetPart(-1), nullptr);
    EXPECT_EQ(scene.GetPart(1), &parts[1]);
    EXPECT_EQ(scene.GetPartCount(), 3);
}

TEST_F(SceneParts, MatrixSlotsAreOneMoreThanTheLargestIndex) {
    nodes[0].matrix_index = 0;
    nodes[1].matrix_index = 7;
    nodes[2].matrix_index = 3;
    EXPECT_EQ(scene.GetMatrixSlotCount(), 8);
    scene.node_count = 0;
    EXPECT_EQ(scene.GetMatrixSlotCount(), 0);
}

TEST_F(SceneParts, NodeVectorsAreCopiedAndZeroOutsideTheTable) {
    const float table[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    scene.vectors = table;
    scene.vector_count = 2;
    float out[4] = {9, 9, 9, 9};
    scene.GetNodeVector(1, out);
    EXPECT_EQ(out[3], 8.0f);
    scene.GetNodeVector(2, out);
    EXPECT_EQ(out[0], 0.0f);
}

class SceneDeviceData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, {}, &device_), plat::rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
        for (KZTEXTURE& buffer : buffers)
            ASSERT_EQ(KZTexture_Create(&buffer, 28, 4, 4, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0, 0,
                                       0),
                      1);
        levels[0] = {0, nullptr, 0, &buffers[0]};
        levels[1] = {0, nullptr, 1, &buffers[1]};  // shares another level's buffer
        scene.level_count = 2;
        scene.levels = levels;
    }
    void TearDown() override {
        for (KZTEXTURE& buffer : buffers) buffer.Destroy();
        KZGraphics_SetDevice(nullptr);
    }
    std::unique_ptr<plat::rhi::Device> device_;
    KZTEXTURE buffers[2];
    KZSCENE_LEVEL levels[2] = {};
    KZSCENE scene;
};

TEST_F(SceneDeviceData, OwnBuffersAreDestroyedSharedOnesKept) {
    scene.ReleaseDeviceData();
    EXPECT_EQ(levels[0].buffer, nullptr);
    EXPECT_TRUE(buffers[0].IsInvalid());
    EXPECT_EQ(levels[1].buffer, &buffers[1]);
    EXPECT_FALSE(buffers[1].IsInvalid());
    scene.ReleaseDeviceData();  // again: nothing left to release
}

TEST_F(SceneDeviceData, SharedDeviceDataKeepsEveryBufferUnlessAlsoOwned) {
    scene.flags = KZSCENE_DEVICE_DATA_SHARED;
    scene.ReleaseDeviceData();
    EXPECT_EQ(levels[0].buffer, &buffers[0]);
    scene.flags = KZSCENE_DEVICE_DATA_SHARED | KZSCENE_DEVICE_DATA_OWNED;
    scene.ReleaseDeviceData();
    EXPECT_EQ(levels[0].buffer, nullptr);
}

}  // namespace
