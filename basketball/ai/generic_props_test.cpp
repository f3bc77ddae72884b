#include "basketball/ai/generic_props.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_replay.h"
#include "basketball/arena/arena_hooks.h"
#include "common/ai/ai_report.h"

namespace {

class GenericProps : public testing::Test {
protected:
    GenericProps() { Arena_ResetPropSlots(); }
    ~GenericProps() override {
        while (AI_GetGenericPropUseCount() > 0) AI_DestroyGenericProps();
        Arena_ResetPropSlots();
    }
};

TEST_F(GenericProps, NestedUsersShareOneSet) {
    EXPECT_EQ(AI_GetGenericProp(0), nullptr);
    AI_CreateGenericProps();
    AI_GENERIC_PROP* first = AI_GetGenericProp(52);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 52);
    EXPECT_EQ(first->hidden, 1);
    AI_CreateGenericProps();
    EXPECT_EQ(AI_GetGenericProp(52), first);
    AI_DestroyGenericProps();
    EXPECT_EQ(AI_GetGenericProp(52), first);
    AI_DestroyGenericProps();
    EXPECT_EQ(AI_GetGenericProp(52), nullptr);
    AI_DestroyGenericProps();  // one destroy too many changes nothing
    EXPECT_EQ(AI_GetGenericPropUseCount(), 0);
}

TEST_F(GenericProps, IndicesOutsideTheSlotsGiveNoProp) {
    AI_CreateGenericProps();
    for (int32_t n : {-1, 53, 1000}) EXPECT_EQ(AI_GetGenericProp(n), nullptr) << n;
}

TEST_F(GenericProps, PropsAttachToActorsAndComeOffAtTheEnd) {
    AI_CreateGenericProps();
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    EXPECT_EQ(AI_FindGenericPropOnActor(&player), nullptr);
    AI_GetGenericProp(7)->AttachPropToActor(&player);
    EXPECT_EQ(AI_FindGenericPropOnActor(&player), AI_GetGenericProp(7));
    EXPECT_EQ(AI_FindGenericPropOnActor(nullptr), nullptr);
    AI_DestroyGenericProps();
    EXPECT_EQ(player.first_prop, nullptr);
}

TEST_F(GenericProps, OnlyShownPropsOfLoadedSlotsAreDrawn) {
    AI_CreateGenericProps();
    AI_ResetReportCount();
    AI_SetGenericPropIsHidden(AI_GetGenericProp(3), 0);  // slot not loaded
    EXPECT_EQ(AI_GetGenericProp(3)->hidden, 1);
    EXPECT_EQ(AI_GetReportCount(), 1);
    Arena_GetPropSlot(3)->active = 1;
    Arena_GetPropSlot(4)->active = 1;
    AI_SetGenericPropIsHidden(AI_GetGenericProp(3), 0);
    EXPECT_EQ(AI_GetGenericProp(3)->hidden, 0);
    AI_GetGenericProp(5)->hidden = 0;  // shown but its slot is not loaded
    AI_PushGenericPropsForDraw();
    EXPECT_EQ(Arena_GetPropSlot(3)->drawn_count, 1);
    EXPECT_EQ(Arena_GetPropSlot(4)->drawn_count, 0);
    EXPECT_EQ(Arena_GetPropSlot(5)->drawn_count, 0);
}

std::vector<uint8_t> RecordProps() {
    std::vector<uint8_t> packet(AIREPLAY_PROP_PACKET_SIZE);
    packet.resize(AiReplay_WriteGenericProps(packet.data(), AIREPLAY_PROP_PACKET_SIZE));
    return packet;
}

void SetSlot(int32_t slot, float x) {
    const float position[3] = {x, 10.0f, -x};
    const float orientation[4] = {0, 0, 0, 1};
    Arena_SetPropTransform(slot, position, orientation);
    Arena_GetPropSlot(slot)->active = 1;
}

TEST_F(GenericProps, ReplayPlacesOnlyPropsRecordedInBothFrames) {
    SetSlot(10, 100.0f);
    const std::vector<uint8_t> earlier = RecordProps();
    SetSlot(10, 200.0f);
    SetSlot(2, 50.0f);  // appears between the frames, below slot 10
    const std::vector<uint8_t> later = RecordProps();
    Arena_ResetPropSlots();
    ASSERT_TRUE(AiReplay_PlayGenericProps(earlier.data(), static_cast<uint32_t>(earlier.size()), later.data(),
                                          static_cast<uint32_t>(later.size()), 0.25f));
    EXPECT_EQ(Arena_GetPropSlot(2)->placed_count, 0);
    EXPECT_EQ(Arena_GetPropSlot(10)->placed_count, 1);
    EXPECT_FLOAT_EQ(Arena_GetPropSlot(10)->position[0], 125.0f);
    EXPECT_FLOAT_EQ(Arena_GetPropSlot(10)->position[2], -125.0f);
    EXPECT_FLOAT_EQ(Arena_GetPropSlot(10)->orientation[3], 1.0f);
}

TEST_F(GenericProps, TheMicrophoneIsLeftToTheReportersHand) {
    SetSlot(AIREPLAY_MICROPHONE_SLOT, 30.0f);
    const std::vector<uint8_t> packet = RecordProps();
    Arena_ResetPropSlots();
    ASSERT_TRUE(AiReplay_PlayGenericProps(packet.data(), static_cast<uint32_t>(packet.size()), packet.data(),
                                          static_cast<uint32_t>(packet.size()), 0.5f));
    EXPECT_EQ(Arena_GetPropSlot(AIREPLAY_MICROPHONE_SLOT)->placed_count, 0);
}

TEST_F(GenericProps, DamagedPropPacketsPlaceNothing) {
    SetSlot(1, 10.0f);
    SetSlot(2, 20.0f);
    std::vector<uint8_t> packet = RecordProps();
    Arena_ResetPropSlots();
    const auto size = static_cast<uint32_t>(packet.size());
    EXPECT_FALSE(AiReplay_PlayGenericProps(packet.data(), size - 1, packet.data(), size, 0.5f));
    std::vector<uint8_t> wild = packet;
    wild[7] = 0x80;  // slot 63
    EXPECT_FALSE(AiReplay_PlayGenericProps(wild.data(), size, packet.data(), size, 0.5f));
    EXPECT_FALSE(AiReplay_PlayGenericProps(nullptr, 0, packet.data(), size, 0.5f));
    EXPECT_EQ(Arena_GetPropSlot(1)->placed_count, 0);
    EXPECT_EQ(Arena_GetPropSlot(2)->placed_count, 0);
}

}  // namespace
