#include "basketball/ai/mvs_motion_overlay.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/mvs_motion_data.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_motion_test_resource.h"
#include "basketball/ai/mvs_qbl_state.h"

namespace {

// One node list whose first node offers an overlay to DIRECTIONAL (mode 1)
// in tree 5; the first of the three models is a guard model.
MVS_MOTION_SOURCE OverlaySource() {
    MVS_MOTION_SOURCE source;
    MVS_MOTION_SOURCE_NODE node;
    node.flags = 0x20000;
    MVS_MOTION_SOURCE_CANDIDATE plain;
    plain.flags = 1;
    node.trees[0] = {plain};
    MVS_MOTION_SOURCE_CANDIDATE overlay;
    overlay.flags = 16;
    overlay.rate = 1.5f;
    overlay.start = 0.1f;
    overlay.blend = 0.4f;
    node.trees[5] = {overlay};
    source.nodeLists.push_back({node});
    source.models = {{0x102, 0}, {0x2, 0}, {0x3, 0}};
    return source;
}

class MotionOverlay : public ::testing::Test {
protected:
    MotionOverlay() : scene(1), player(scene.players[0]), resource(OverlaySource()) {
        animator = player->animator;
        record = Mvs_GetMotionRecord(player);
        record->current.mode = MVS_MODE_DIRECTIONAL;
        record->current.node = resource.Node(0);
        record->current.candidate = Mvs_Node_Tree(resource.Node(0), 0);
        AI_GetGameClock()->last_step = 1.0f / 60.0f;
    }

    AI_TEST_SCENE scene;
    AI_PLAYER* player;
    LoadedResource resource;
    ANIMATION_ANIMATOR* animator = nullptr;
    MVS_MOTION_RECORD* record = nullptr;
};

TEST(MotionOverlayClass, EachModeReadsItsOwnNodeBit) {
    EXPECT_EQ(Mvs_Motion_OverlayClass(MVS_MODE_FORWARD, 0x40000), 16u);
    EXPECT_EQ(Mvs_Motion_OverlayClass(MVS_MODE_FORWARD, 0x20000), 0u);
    EXPECT_EQ(Mvs_Motion_OverlayClass(MVS_MODE_STATE, 0x10000), 16u) << "STATE shares STAND's bit";
    EXPECT_EQ(Mvs_Motion_OverlayClass(11, 0xffffffffu), 0u) << "no such mode";
}

TEST_F(MotionOverlay, TheNodesOverlayStartsWithItsAuthoredTiming) {
    ASSERT_TRUE(resource.valid_);
    const MVS_MOTION_CANDIDATE* entry = Mvs_Motion_FindOverlay(player, &record->current);
    ASSERT_NE(entry, nullptr);
    Mvs_Motion_UpdateOverlay(player, 0);
    EXPECT_EQ(record->overlay, entry);
    EXPECT_EQ(record->overlayBlend, 1.0f);
    EXPECT_FLOAT_EQ(animator->overlay.rate, 1.5f);
    EXPECT_NEAR(animator->overlay.time, 0.1f, 1.0f / 300.0f);
    EXPECT_NEAR(animator->overlay.blend_time, 0.4f, 1e-6f);
}

TEST_F(MotionOverlay, ARestartOrACallersRequestLeavesTheOverlayAlone) {
    for (uint32_t skip : {0x1u, 0x200u}) {
        Mvs_Motion_UpdateOverlay(player, skip);
        EXPECT_EQ(record->overlay, nullptr) << skip;
    }
}

TEST_F(MotionOverlay, AnOverlayTheNodeNoLongerOffersFadesOutThenStops) {
    Mvs_Motion_UpdateOverlay(player, 0);
    ASSERT_NE(record->overlay, nullptr);
    record->current.mode = MVS_MODE_STAND;  // the node offers STAND nothing
    Mvs_Motion_UpdateOverlay(player, 0);
    EXPECT_NE(record->overlay, nullptr) << "fading, not gone";
    EXPECT_NEAR(record->overlayBlend, -1.0f + 5.0f / 60.0f, 1e-5f) << "no clip: it fades at 5 a second";
    // A fifth of a second to fade (a frame more for rounding).
    for (int32_t frame = 0; frame < 12 && record->overlay; ++frame) Mvs_Motion_UpdateOverlay(player, 0);
    EXPECT_EQ(record->overlay, nullptr);
    EXPECT_EQ(record->overlayBlend, 1.0f);
    EXPECT_EQ(animator->overlay.blend_time, 0.0f) << "the layer stopped";
}

// An interface that holds the guarding hands out at a set weight and heading.
class MotionOverlayHandsInterface : public MOTION_PLAYER_INTERFACE {
public:
    float GetHandTargetWeight(AI_ACTOR*) override { return weight; }
    int32_t GetHandTargetHeading(AI_ACTOR*) override { return heading; }
    float weight = 0.5f;
    int32_t heading = 16384;
};

TEST_F(MotionOverlay, AUsersGuardReachesOutWithBothHands) {
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(Mvs_CreateMotionState(player)), 0);
    ASSERT_TRUE(Mvs_GetCurrentState(player)->IsKindOf(MVS_MOTION_STATE::ClassId));
    MotionOverlayHandsInterface hands;
    MOTION_ACTOR_INTERFACE* own = player->motion_interface;
    player->motion_interface = &hands;
    record->current.model = reinterpret_cast<const MVS_MOTION_MODEL_ENTRY*>(resource.Header()->models);
    record->current.time = 0.5f;
    player->direction = 0;
    player->controller->slot = 0;
    Mvs_Motion_UpdateHandTargets(player);
    KZVECTOR4 target{};
    int32_t owner = -1;
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 0, &target, &owner), 0.5f);
    EXPECT_NEAR(target.x, 15.24f, 1e-3f) << "the hand on the side of the heading reaches furthest";
    EXPECT_NEAR(target.y, -4.572f, 1e-3f);
    EXPECT_FLOAT_EQ(Mvs_GetReachTarget(player, 1, &target, &owner), 0.5f);
    EXPECT_NEAR(target.x, 5.08f, 1e-3f);

    struct Case {
        float weight, time;
        int32_t slot;
    } idle[] = {{0.05f, 0.5f, 0}, {0.5f, 0.4f, 0}, {0.5f, 0.5f, -1}};
    for (const Case& c : idle) {
        Mvs_ClearReachTargets(player, 0, 0);
        hands.weight = c.weight;
        record->current.time = c.time;
        player->controller->slot = c.slot;
        Mvs_Motion_UpdateHandTargets(player);
        EXPECT_EQ(Mvs_GetReachTarget(player, 0, &target, &owner), 0.0f) << c.weight << " " << c.time << " " << c.slot;
    }
    player->controller->slot = -1;
    player->motion_interface = own;
}

}  // namespace
