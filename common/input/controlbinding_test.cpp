#include "common/input/controlbinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "common/lockstep/lockstep.h"
#include "kzlibrary/input/kzinput_testing.h"
#include "kzlibrary/kzonline/kzkeybinding.h"

namespace {

DEVICE_PROFILE_ENTRY Entry(int32_t action, int32_t axis, int32_t digital, int32_t digital_element,
                           int32_t analog_element, int32_t key, int32_t side) {
    return {action, axis, digital, digital_element, analog_element, key, side};
}

class ProfileEntries : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(entries, ControlBinding_GetDefaultEntries(), sizeof entries);
        KZController_InitDefaultMapping(&mapping);
    }
    DEVICE_PROFILE_ENTRY entries[CONTROLBINDING_ACTIONS];
    KZCONTROLLER_MAPPING mapping;
};

TEST_F(ProfileEntries, ANegativeActionOnTheNegativeSideDrivesItsAxisUpward) {
    entries[10] = Entry(16, 0, 0, 30, 16, 256, 0);  // left stick left on the X axis's negative side
    ControlBinding_ApplyEntries(&mapping, entries);
    const KZCONTROLLER_ANALOG_AXIS& record = mapping.analog[16][0];
    EXPECT_EQ(record.axis, 0);
    EXPECT_EQ(record.minimum, -1.0f);
    EXPECT_EQ(record.maximum, 0.0f);
    EXPECT_EQ(record.scale, 1.0f);
    EXPECT_EQ(record.offset, 0.0f);
}

TEST_F(ProfileEntries, AnAnalogElementTakesTwoRecordsAndNoMore) {
    entries[10] = Entry(16, 0, 0, 30, 20, 256, 0);
    entries[11] = Entry(17, 0, 0, 30, 20, 256, 1);
    entries[12] = Entry(22, 3, 0, 30, 20, 256, 1);
    ControlBinding_ApplyEntries(&mapping, entries);
    EXPECT_EQ(mapping.analog[20][0].axis, 0);
    EXPECT_EQ(mapping.analog[20][1].axis, 0);
    EXPECT_EQ(mapping.analog[20][1].minimum, 0.0f);
    EXPECT_EQ(mapping.analog[20][1].scale, 1.0f);
}

TEST_F(ProfileEntries, DigitalEntriesSetTheirBitsAndTheDpadTheGenericDirections) {
    entries[18] = Entry(10, 0, 1, 40, 15, 256, 1);  // d-pad up
    entries[17] = Entry(0, 0, 1, 41, 15, 256, 1);   // start
    ControlBinding_ApplyEntries(&mapping, entries);
    EXPECT_EQ(mapping.element_masks[40], (1 << 10) | (1 << 24));
    EXPECT_EQ(mapping.element_masks[41], 1);
    EXPECT_EQ(mapping.element_masks[16], 1 << 26) << "fixed words";
    EXPECT_EQ(mapping.thresholds[1].positive, 18);
    EXPECT_EQ(mapping.thresholds[1].negative, 19);
}

TEST(ControlBindingRange, SensitivityChoosesTheMouseRange) {
    EXPECT_FLOAT_EQ(ControlBinding_AnalogRange(10.0f), 0.01f);
    EXPECT_FLOAT_EQ(ControlBinding_AnalogRange(1.0f), 0.10f);
    EXPECT_FLOAT_EQ(ControlBinding_AnalogRange(3.0f), 0.08f);
    EXPECT_FLOAT_EQ(ControlBinding_AnalogRange(3.9f), 0.08f) << "the whole part counts";
}

TEST(ControlBindingKeys, EscapeAlwaysPausesAfterARebuild) {
    KZKeyBinding_Reset();
    DEVICE_PROFILE_ENTRY entries[CONTROLBINDING_ACTIONS];
    std::memcpy(entries, ControlBinding_GetDefaultEntries(), sizeof entries);
    entries[2].key = 30;  // Y on A's key
    ControlBinding_RebuildKeyTable(entries);
    const int32_t* table = KZKeyBinding_GetCurrentSet();
    EXPECT_EQ(table[1], 15);
    EXPECT_EQ(table[30], 20);
    EXPECT_EQ(table[57], 0) << "nothing else is bound";
    KZKeyBinding_Reset();
}

TEST(ControlBindingKeys, RestoringPutsBackTheKeysLastBuiltFromAProfile) {
    KZKeyBinding_Reset();
    DEVICE_PROFILE_ENTRY entries[CONTROLBINDING_ACTIONS];
    std::memcpy(entries, ControlBinding_GetDefaultEntries(), sizeof entries);
    entries[2].key = 30;
    ControlBinding_RebuildKeyTable(entries);
    // The options screen tries a key out on the live table, then leaves.
    KZKeyBinding_GetSet(1)[30] = 0;
    KZKeyBinding_GetSet(1)[44] = 7;
    Lockstep_SetSlotFrame(3, 0, true, 0x10u);
    Input_RestoreSavedControls();
    const int32_t* table = KZKeyBinding_GetCurrentSet();
    EXPECT_EQ(table[30], 20);
    EXPECT_EQ(table[44], 0);
    EXPECT_EQ(table[1], 15);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(3, 0), 0u) << "a held key is no new press";
    Lockstep_SetSlotFrame(3, 0, false, 0);
    KZKeyBinding_Reset();
}

class ControlBindingBlock : public ::testing::Test {
protected:
    void SetUp() override { ControlBinding_ResetDefaults(); }
    void TearDown() override { ControlBinding_ResetDefaults(); }
    static CONTROL_BINDING_DATA Saved() {
        CONTROL_BINDING_DATA block;
        ControlBinding_Save(&block);
        return block;
    }
};

TEST_F(ControlBindingBlock, ASavedBlockLoadsBackEqual) {
    CONTROL_BINDING_DATA* data = ControlBinding_GetData();
    data->sensitivity = 5.0f;
    data->profile_count = 1;
    std::memcpy(data->profiles[0].entries, ControlBinding_GetDefaultEntries(), sizeof data->profiles[0].entries);
    data->profiles[0].identity[4] = 2;
    data->profiles[0].entries[3].key = 44;
    const CONTROL_BINDING_DATA before = *data;
    const CONTROL_BINDING_DATA saved = Saved();
    // Repeat timings are saved at the fixed rate whatever this machine's ticks are.
    EXPECT_EQ(saved.keyboard_mouse.initial_delay, CONTROLBINDING_SAVED_TICKS_PER_SECOND / 4);
    EXPECT_EQ(saved.keyboard_mouse.repeat_interval, CONTROLBINDING_SAVED_TICKS_PER_SECOND / 10);
    ControlBinding_ResetDefaults();
    ASSERT_TRUE(ControlBinding_Load(&saved, sizeof saved));
    EXPECT_EQ(std::memcmp(ControlBinding_GetData(), &before, sizeof before), 0);
}

TEST_F(ControlBindingBlock, ABlockBreakingAnyRuleLeavesTheDefaults) {
    const CONTROL_BINDING_DATA good = [] {
        CONTROL_BINDING_DATA block = Saved();
        block.profile_count = 1;
        std::memcpy(block.profiles[0].entries, ControlBinding_GetDefaultEntries(), sizeof block.profiles[0].entries);
        return block;
    }();
    ASSERT_TRUE(ControlBinding_Load(&good, sizeof good));
    using BREAK = void (*)(CONTROL_BINDING_DATA&);
    const BREAK breaks[] = {
        [](CONTROL_BINDING_DATA& b) { b.profile_count = 5; },
        [](CONTROL_BINDING_DATA& b) { b.profile_count = -1; },
        [](CONTROL_BINDING_DATA& b) { b.sensitivity = std::numeric_limits<float>::quiet_NaN(); },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].action = 24; },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].axis = 10; },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].digital_element = 93; },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].analog_element = 59; },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].key = 257; },
        [](CONTROL_BINDING_DATA& b) { b.profiles[0].entries[0].side = 2; },
        [](CONTROL_BINDING_DATA& b) { b.keyboard_mouse.analog[20][0].axis = 40; },
        [](CONTROL_BINDING_DATA& b) { b.keyboard_mouse.thresholds[3].press = INFINITY; },
    };
    for (size_t i = 0; i < std::size(breaks); ++i) {
        CONTROL_BINDING_DATA bad = good;
        breaks[i](bad);
        ControlBinding_GetData()->sensitivity = 7.0f;
        EXPECT_FALSE(ControlBinding_Load(&bad, sizeof bad)) << i;
        EXPECT_EQ(ControlBinding_GetData()->sensitivity, 3.0f) << i;
        EXPECT_EQ(ControlBinding_GetData()->profile_count, 0) << i;
    }
    EXPECT_FALSE(ControlBinding_Load(&good, sizeof good - 1)) << "a cut block";
}

// SDL's virtual joysticks start threads that outlive a case: each case runs
// in a process of its own.
// SDL's virtual joysticks start threads that outlive a case: each case runs
// in a process of its own.
class ControlBindingPadsAlone : public kzinput_testing::InputBench {
protected:
    void TearDown() override {
        ControlBinding_GetData()->profile_count = 0;
        InputBench::TearDown();
    }
};

TEST_F(ControlBindingPadsAlone, ADirectInputPadUsesItsProfileOnceItHasOne) {
    AttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0x046D, 0xC216, 6, 12, 1);
    Start(false);
    Pass();
    ASSERT_EQ(KZController_GetKind(0), KZCONTROLLER_KIND_DINPUT);
    ControlBinding_GetData()->profile_count = 0;
    ControlBinding_ApplyToPad(0, false);
    uint32_t identity[5];
    ASSERT_TRUE(KZController_GetDeviceInfo(0, identity));
    const KZCONTROLLER_MAPPING* built_in = ControlBinding_GetBuiltInMapping(identity);
    ASSERT_NE(built_in, nullptr);
    // Elements 0-29 are the port's own buttons: the device's elements from 30 on.
    EXPECT_EQ(std::memcmp(&KZController_GetMapping(0)->element_masks[30], &built_in->element_masks[30],
                          sizeof(int32_t) * 63), 0);
    EXPECT_EQ(std::memcmp(KZController_GetMapping(0)->analog, built_in->analog, sizeof built_in->analog), 0);

    DEVICE_PROFILE* profile = ControlBinding_CreateProfile(0);
    ASSERT_NE(profile, nullptr);
    profile->entries[17] = Entry(0, 0, 1, 45, 15, 256, 1);  // start on button 6
    ControlBinding_ApplyToPad(0, false);
    const KZCONTROLLER_MAPPING* profiled = KZController_GetMapping(0);
    EXPECT_EQ(profiled->element_masks[45] & 1, 1);
    // A profiled pad keeps the repeat timing: a held button does not repeat every pass.
    EXPECT_EQ(profiled->initial_delay, KZInput_SecondsToTicks(0.25));
    EXPECT_EQ(profiled->repeat_interval, KZInput_SecondsToTicks(0.1));
}

TEST_F(ControlBindingPadsAlone, NoFifthProfileIsCreated) {
    AttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0x1234, 0x0001, 6, 12, 1);
    Start(false);
    Pass();
    CONTROL_BINDING_DATA* data = ControlBinding_GetData();
    data->profile_count = 4;
    for (DEVICE_PROFILE& profile : data->profiles) std::memset(profile.identity, 0xEE, sizeof profile.identity);
    EXPECT_EQ(ControlBinding_CreateProfile(0), nullptr);
    EXPECT_EQ(data->profile_count, 4);
}

}  // namespace
