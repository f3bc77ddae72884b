#include "basketball/ai/camera_props.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_replay.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_start.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "common/media/replaytape.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

class CameraProps : public testing::Test {
protected:
    CameraProps() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AI_StartGameWorld(0);
        // The cameramen wait off the court without an arena layout; bring
        // them on so they hold their records.
        while (AI_QBL_ACTOR* cameraman = AI_GetFirstOfKind(AI_KIND_CAMERAMAN, 1)) AI_ReactivateActor(cameraman);
    }
    ~CameraProps() override {
        CameraProps_PlayPacket(nullptr, 0);
        AI_PlaceCameraProps();
        ReplayTape_SetRecording(false);
        AI_EndGameWorld();
        Arena_ResetPropSlots();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    RosterImageBuilder builder_;
};

std::vector<uint8_t> PacketOf(const CAMERA_PROP_RECORD* records) {
    std::vector<uint8_t> packet(CAMERA_PROP_PACKET_SIZE);
    EXPECT_EQ(CameraProps_WriteRecords(packet.data(), CAMERA_PROP_PACKET_SIZE, records), CAMERA_PROP_PACKET_SIZE);
    return packet;
}

TEST_F(CameraProps, ThePlayedTablePlacesTheCamerasOnceAndNoPacketClearsIt) {
    CAMERA_PROP_RECORD records[CAMERA_PROP_RECORD_COUNT];
    for (auto& record : records) record = {-1, {0, 0, 0}, {0, 0, 0}};
    // Cameraman 1 holds the handheld camera turned a quarter about y.
    records[1] = {CAMERA_PROP_HANDHELD_SLOT, {100.0f, 150.0f, -1400.0f}, {0, 23170, 0}};
    const std::vector<uint8_t> packet = PacketOf(records);
    ASSERT_TRUE(CameraProps_PlayPacket(packet.data(), CAMERA_PROP_PACKET_SIZE));
    EXPECT_TRUE(CameraProps_AreFromReplay());
    EXPECT_EQ(CameraProps_GetTable()[1].prop_slot, CAMERA_PROP_HANDHELD_SLOT);
    EXPECT_EQ(CameraProps_GetTable()[0].prop_slot, -1);

    const int32_t placed = Arena_GetPropSlot(CAMERA_PROP_HANDHELD_SLOT)->placed_count;
    AI_PlaceCameraProps();
    const ARENA_PROP_SLOT* slot = Arena_GetPropSlot(CAMERA_PROP_HANDHELD_SLOT);
    EXPECT_EQ(slot->placed_count, placed + 1);
    EXPECT_EQ(slot->position[2], -1400.0f);
    EXPECT_NEAR(slot->orientation[1], 0.70710677f, 1e-4);
    EXPECT_NEAR(slot->orientation[3], 0.70710677f, 1e-4) << "w rebuilt";
    EXPECT_FALSE(CameraProps_AreFromReplay()) << "cleared after the pass";
    AI_PlaceCameraProps();
    EXPECT_EQ(slot->placed_count, placed + 1) << "the animations place the cameras again";

    EXPECT_TRUE(CameraProps_PlayPacket(nullptr, 0));
    EXPECT_TRUE(CameraProps_AreFromReplay());
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) EXPECT_EQ(CameraProps_GetTable()[i].prop_slot, -1) << i;
}

TEST_F(CameraProps, DamagedPacketsPlaceNoCamera) {
    CAMERA_PROP_RECORD records[CAMERA_PROP_RECORD_COUNT];
    for (auto& record : records) record = {CAMERA_PROP_SHOULDER_SLOT, {1, 2, 3}, {0, 0, 0}};
    std::vector<uint8_t> packet = PacketOf(records);
    EXPECT_FALSE(CameraProps_PlayPacket(packet.data(), CAMERA_PROP_PACKET_SIZE - 1)) << "cut short";
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) EXPECT_EQ(CameraProps_GetTable()[i].prop_slot, -1) << i;
    // A record naming any other prop slot is read as no camera.
    const int32_t foreign = 7;
    std::memcpy(packet.data() + 2 * CAMERA_PROP_RECORD_SIZE, &foreign, 4);
    EXPECT_TRUE(CameraProps_PlayPacket(packet.data(), CAMERA_PROP_PACKET_SIZE));
    EXPECT_EQ(CameraProps_GetTable()[2].prop_slot, -1);
    EXPECT_EQ(CameraProps_GetTable()[3].prop_slot, CAMERA_PROP_SHOULDER_SLOT);
    EXPECT_EQ(CameraProps_WriteRecords(packet.data(), CAMERA_PROP_PACKET_SIZE - 1, records), 0u);
}

TEST_F(CameraProps, EachRecordedFrameWritesSixRecordsWhileTheCameramenExist) {
    EXPECT_TRUE(ReplayTape_IsHandlerRegistered(AIREPLAY_CAMERA_HANDLER));
    ReplayTape_SetRecording(true);
    AiReplay_RecordActorFrame();
    ReplayTape_EndFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_CAMERA_HANDLER);
    ASSERT_EQ(packet.size(), CAMERA_PROP_PACKET_SIZE);
    // No animation carries a camera track yet: every record says none.
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) {
        int32_t slot = 0;
        std::memcpy(&slot, packet.data() + i * CAMERA_PROP_RECORD_SIZE, 4);
        EXPECT_EQ(slot, -1) << i;
    }
    ReplayTape_SetRecording(false);
    AI_EndGameWorld();
    EXPECT_FALSE(ReplayTape_IsHandlerRegistered(AIREPLAY_CAMERA_HANDLER)) << "gone with the cameramen";
}

}  // namespace
