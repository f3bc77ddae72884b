#include "kzlibrary/input/kzcontroller.h"

#include <cstring>
#include <string>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/input/kzinput_testing.h"

namespace {

using kzinput_testing::InputBench;

std::u16string Name(const kzwchar* text) { return text ? std::u16string(text) : std::u16string(); }

// ---------------------------------------------------------------- index map

class ControllerIndexMap : public InputBench {};

TEST_F(ControllerIndexMap, WithoutDevicesTheKeyboardComesFirstThenJoysticksThenPads) {
    Start();
    Pass();
    EXPECT_EQ(KZController_GetPortKind(0), KZCONTROLLER_PORT_KEYBOARD_MOUSE);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(KZController_GetPortKind(i), KZCONTROLLER_PORT_DINPUT) << i;
    for (int32_t i = 4; i <= 7; ++i) EXPECT_EQ(KZController_GetPortKind(i), KZCONTROLLER_PORT_XINPUT) << i;
    EXPECT_EQ(KZController_GetKind(0), KZCONTROLLER_KIND_KEYBOARD_MOUSE);
    EXPECT_EQ(Name(KZController_GetName(0)), u"Keyboard/Mouse");
    EXPECT_EQ(KZController_GetPort(4)->port_number, 0);
    EXPECT_EQ(KZController_GetPort(0)->controller_index, 0);
}

TEST_F(ControllerIndexMap, PadsPresentAtStartTakeTheLowestIndicesAndLaterPadsTheReservedOnes) {
    AttachPad();
    AttachPad();
    Start();
    Pass();
    EXPECT_EQ(KZController_GetPortKind(0), KZCONTROLLER_PORT_XINPUT);
    EXPECT_EQ(KZController_GetPort(0)->port_number, 0);
    EXPECT_EQ(KZController_GetPort(1)->port_number, 1);
    EXPECT_EQ(KZController_GetKind(0), KZCONTROLLER_KIND_XINPUT);
    EXPECT_EQ(KZController_GetPortKind(2), KZCONTROLLER_PORT_KEYBOARD_MOUSE);
    for (int32_t i = 3; i <= 5; ++i) EXPECT_EQ(KZController_GetPortKind(i), KZCONTROLLER_PORT_DINPUT) << i;
    EXPECT_EQ(KZController_GetPort(6)->port_number, 2);
    EXPECT_EQ(KZController_GetPort(7)->port_number, 3);
    EXPECT_FALSE(KZController_IsPresent(6));

    AttachPad();
    Pass();
    EXPECT_TRUE(KZController_IsPresent(6));
    EXPECT_EQ(KZController_GetPort(6)->port_number, 2);
    EXPECT_EQ(KZController_GetPort(6)->controller_index, 6);
}

TEST_F(ControllerIndexMap, IndicesOutsideTheRangeReadAsNothing) {
    Start();
    Pass();
    for (int32_t index : {-1, 8}) {
        EXPECT_EQ(KZController_GetPort(index), nullptr);
        EXPECT_EQ(KZController_GetKind(index), 0);
        EXPECT_EQ(Name(KZController_GetName(index)), u"Unknown Device");
        EXPECT_EQ(KZController_GetPortKind(index), 0);
        EXPECT_EQ(KZController_GetButtons(index), 0u);
        EXPECT_EQ(KZController_GetAnalogValue(index, 0), 0.0f);
        EXPECT_EQ(KZController_GetPortTag(index), 0u);
    }
    EXPECT_EQ(Name(KZController_GetName(4)), u"Unknown Device");  // an empty pad port
}

TEST_F(ControllerIndexMap, PortTagsNeedTheSystemAndAPort) {
    EXPECT_EQ(KZController_SetPortTag(0, 5), KZRESULT_CONTROLLER_NOT_STARTED);
    Start();
    EXPECT_EQ(KZController_SetPortTag(3, 77), KZRESULT_SUCCESS);
    EXPECT_EQ(KZController_GetPortTag(3), 77u);
    EXPECT_EQ(KZController_SetPortTag(9, 1), KZRESULT_CONTROLLER_NO_PORT);
}

TEST_F(ControllerIndexMap, ListenersHearAttachAndMayRemoveThemselves) {
    struct LOG {
        std::vector<std::pair<int32_t, int32_t>> events;
        KZCONTROLLER_LISTENER* self;
    } log;
    KZCONTROLLER_LISTENER node{};
    node.callback = [](int32_t event, int32_t index, void* data) {
        auto* l = static_cast<LOG*>(data);
        l->events.emplace_back(event, index);
        if (event == KZCONTROLLER_EVENT_DETACHING) KZController_RemoveListener(l->self);
    };
    node.data = &log;
    log.self = &node;
    Start();
    Pass();  // the keyboard and mouse attach first
    KZController_AddListener(&node);
    int pad = AttachPad();
    Pass();
    DetachVirtual(pad);
    Pass();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].first, KZCONTROLLER_EVENT_ATTACHED);
    EXPECT_EQ(log.events[1].first, KZCONTROLLER_EVENT_DETACHING);
    EXPECT_EQ(log.events[1].second, log.events[0].second);
    EXPECT_EQ(node.next, nullptr);
}

// ---------------------------------------------------------------- latch and repeat

class ControllerLatch : public InputBench {
protected:
    void SetUp() override {
        InputBench::SetUp();
        Start();
        Pass();
    }
    static constexpr uint32_t kEscape = 1;
};

TEST_F(ControllerLatch, RepeatsOnThePressPassAfterTheDelayThenEveryInterval) {
    Key(kEscape, true);
    std::string pattern;
    for (int i = 0; i < 10; ++i) {
        Pass(0.05);
        pattern += (KZController_GetRepeated(0) & KZBUTTON_START) ? 'R' : '.';
        if (i == 0) EXPECT_EQ(KZController_GetPressed(0) & KZBUTTON_START, KZBUTTON_START);
        else EXPECT_EQ(KZController_GetPressed(0) & KZBUTTON_START, 0u);
        EXPECT_EQ(KZController_GetButtons(0) & KZBUTTON_START, KZBUTTON_START);
    }
    // 0.25 s from the press pass's start, then every 0.1 s (two passes).
    EXPECT_EQ(pattern, "R...R.R.R.");
    Key(kEscape, false);
    Pass();
    EXPECT_EQ(KZController_GetReleased(0) & KZBUTTON_START, KZBUTTON_START);
}

TEST_F(ControllerLatch, OneLongPassGivesOneRepeat) {
    Key(kEscape, true);
    Pass(0.05);
    Pass(1.0);
    EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, KZBUTTON_START);
    Pass(0.05);
    EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, 0u);
    Pass(0.05);
    EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, KZBUTTON_START);
}

TEST_F(ControllerLatch, ConsumedRepeatStaysSilentUntilPressedAgain) {
    Key(kEscape, true);
    Pass();
    KZController_ConsumeRepeat(0, KZBUTTON_START);
    EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, 0u);
    for (int i = 0; i < 10; ++i) {
        Pass(0.1);
        EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, 0u) << i;
    }
    Key(kEscape, false);
    Pass();
    Key(kEscape, true);
    Pass();
    EXPECT_EQ(KZController_GetRepeated(0) & KZBUTTON_START, KZBUTTON_START);
}

TEST_F(ControllerLatch, ClearingPressesAndReleasesConsumesThem) {
    Key(kEscape, true);
    Pass();
    KZController_ClearPressed(0, KZBUTTON_START);
    EXPECT_EQ(KZController_GetPressed(0), 0u);
    Key(kEscape, false);
    Pass();
    KZController_ClearReleased(0, KZBUTTON_START);
    EXPECT_EQ(KZController_GetReleased(0), 0u);
}

TEST_F(ControllerLatch, PassesWithoutANewFrameKeepTheHeldWordAndLetRepeatsRun) {
    static uint32_t frame = 0;
    frame = 5;
    KZController_SetFrameSource([]() { return frame; });
    Key(kEscape, true);
    Pass();  // frame 5 polls the keyboard
    EXPECT_EQ(KZController_GetPressed(0) & KZBUTTON_START, KZBUTTON_START);
    Key(kEscape, false);
    std::string pattern;
    for (int i = 0; i < 6; ++i) {
        Pass(0.05);  // no new frame: the release is not seen
        EXPECT_EQ(KZController_GetPressed(0), 0u);
        pattern += (KZController_GetRepeated(0) & KZBUTTON_START) ? 'R' : '.';
    }
    EXPECT_EQ(pattern, "...R.R");
    frame = 6;
    Pass();
    EXPECT_EQ(KZController_GetReleased(0) & KZBUTTON_START, KZBUTTON_START);
    KZController_SetFrameSource(nullptr);
}

TEST_F(ControllerLatch, AKeyHeldWhenTheControllerAttachesIsIgnoredUntilReleased) {
    KZController_ShutdownModule();
    Key(kEscape, true);
    Start();
    Pass();
    Pass();
    EXPECT_EQ(KZController_GetButtons(0), 0u);
    EXPECT_TRUE(KZController_IsRawElementDown(0, 53));
    Key(kEscape, false);
    Pass();
    Key(kEscape, true);
    Pass();
    EXPECT_EQ(KZController_GetPressed(0) & KZBUTTON_START, KZBUTTON_START);
}

TEST_F(ControllerLatch, InstallingAMappingResetsTheEnableMasks) {
    Key(kEscape, true);
    Pass();
    ASSERT_EQ(KZController_GetButtons(0) & KZBUTTON_START, KZBUTTON_START);
    KZCONTROLLER_MAPPING copy;
    ASSERT_TRUE(KZController_CopyMapping(0, &copy));
    ASSERT_TRUE(KZController_SetMapping(0, &copy));
    Pass();
    EXPECT_EQ(KZController_GetButtons(0) & KZBUTTON_START, 0u);
}

TEST_F(ControllerLatch, DeviceInfoAndVibrationOfAControllerWithoutMotors) {
    uint32_t info[5] = {7, 7, 7, 7, 7};
    ASSERT_TRUE(KZController_GetDeviceInfo(0, info));
    const uint32_t keyboard_info[5] = {0, 0, 0, 0, KZCONTROLLER_KIND_KEYBOARD_MOUSE};
    EXPECT_EQ(std::memcmp(info, keyboard_info, sizeof info), 0);
    uint32_t untouched[5] = {7, 7, 7, 7, 7};
    EXPECT_FALSE(KZController_GetDeviceInfo(5, untouched));  // an empty pad port
    EXPECT_EQ(untouched[0], 7u);

    KZCONTROLLER* keyboard = KZController_GetPort(0)->controller;
    KZController_SetVibration(0, 0.5f, 0.5f);
    KZController_SetTriggerVibration(0, 0.5f, 0.5f);
    EXPECT_EQ(keyboard->vibration[0], 0.0f);
    EXPECT_EQ(keyboard->vibration[2], 0.0f);
}

// ---------------------------------------------------------------- mapping

class TEST_CONTROLLER final : public KZCONTROLLER_HARDWARE_HELD {
    KZ_CLASS("TEST_CONTROLLER", KZCONTROLLER_HARDWARE_HELD)
    int32_t GetKind() override { return 99; }
    const kzwchar* GetName() override { return u"test"; }
};

class ControllerMapping : public ::testing::Test {
protected:
    void SetUp() override {
        KZController_InitDefaultMapping(&mapping);
        KZController_MapElement(&mapping, 17, KZBUTTON_RIGHT);
        KZController_MapElement(&mapping, 16, KZBUTTON_LEFT);
        KZController_MapStickThresholds(&mapping);
        for (int32_t e = 0; e < KZCONTROLLER_LOGICAL_BUTTONS; ++e) mapping.element_masks[e] |= int32_t(1u << e);
    }
    // One device poll feeding a single stick value, then a latch.
    uint32_t Feed(float x) {
        controller.BeginFeed();
        KZController_ApplyAnalogElement(&controller, &mapping, x, 0);
        controller.EndFeed();
        controller.Latch(1);
        return controller.held;
    }
    KZCONTROLLER_MAPPING mapping;
    TEST_CONTROLLER controller;
};

TEST_F(ControllerMapping, ThePositiveSideHasAHoldBandAndTheNegativeSideNone) {
    const uint32_t right = KZBUTTON_RIGHT | KZBUTTON_LEFT_STICK_RIGHT, left = KZBUTTON_LEFT | KZBUTTON_LEFT_STICK_LEFT;
    EXPECT_EQ(Feed(0.5f), 0u);  // the hold band does not press
    EXPECT_EQ(Feed(0.7f), right);
    EXPECT_EQ(Feed(0.5f), right);   // kept
    EXPECT_EQ(Feed(0.4f), 0u);      // exactly the hold threshold lets go
    EXPECT_EQ(Feed(0.6f), right);   // exactly the press threshold presses
    EXPECT_EQ(Feed(-0.5f), 0u);
    EXPECT_EQ(Feed(-0.7f), left);
    EXPECT_EQ(Feed(-0.5f), 0u);     // no hold band on the negative side
    EXPECT_EQ(Feed(-0.6f), left);   // exactly minus the press threshold
}

TEST_F(ControllerMapping, AHoldThresholdAboveThePressThresholdLeavesNoBand) {
    mapping.thresholds[0].press = 0.3f;
    mapping.thresholds[0].hold = 0.5f;
    EXPECT_NE(Feed(0.35f), 0u);
    EXPECT_EQ(Feed(0.29f), 0u);
}

TEST_F(ControllerMapping, AnalogRecordsClampScaleAndAdd) {
    KZController_MapAnalogAxis(&mapping, 18, 4, 0.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(&mapping, 18, 5, -1.0f, 0.0f, -1.0f, 0.0f);
    KZController_MapAnalogAxis(&mapping, 20, 20, -1.0f, 1.0f, 0.5f, 0.5f);
    controller.BeginFeed();
    KZController_ApplyAnalogElement(&controller, &mapping, -0.8f, 18);
    KZController_ApplyAnalogElement(&controller, &mapping, 1.0f, 20);
    EXPECT_FLOAT_EQ(controller.analog[4], 0.0f);
    EXPECT_FLOAT_EQ(controller.analog[5], 0.8f);
    EXPECT_FLOAT_EQ(controller.analog[18], -0.8f);
    EXPECT_FLOAT_EQ(controller.analog[20], 1.0f);  // its own slot is overwritten by the scaled value
}

TEST_F(ControllerMapping, ALogicalButtonDrivesItsOwnAxisRecordWhateverSetItAndUpValuesAdd) {
    KZController_MapElement(&mapping, 40, KZBUTTON_A);
    KZController_MapDigitalAxis(&mapping, 2, 6, 1.0f);
    mapping.digital[2].up_value = 0.25f;
    controller.BeginFeed();
    KZController_ApplyDigitalElement(&controller, &mapping, 0x1, 0, 40);
    EXPECT_EQ(controller.held, KZBUTTON_A);
    EXPECT_FLOAT_EQ(controller.analog[6], 1.0f);
    controller.BeginFeed();
    KZController_ApplyDigitalElement(&controller, &mapping, 0x0, 0, 40);
    EXPECT_FLOAT_EQ(controller.analog[6], 0.25f);
}

TEST_F(ControllerMapping, RecordsSpoiledInPlaceAreSkippedNotFollowed) {
    mapping.digital[40].axis = 1000;
    mapping.analog[16][0].axis = -7;
    mapping.thresholds[0].positive = 5000;
    KZController_MapElement(&mapping, 40, KZBUTTON_A);
    controller.BeginFeed();
    KZController_ApplyDigitalElement(&controller, &mapping, 1, 0, 40);
    KZController_ApplyAnalogElement(&controller, &mapping, 0.9f, 16);
    KZController_ApplyAnalogElement(&controller, &mapping, 0.9f, 0);
    KZController_ApplyDigitalElement(&controller, &mapping, 1, 0, 93);
    KZController_ApplyAnalogElement(&controller, &mapping, 0.9f, 59);
    EXPECT_EQ(controller.held, KZBUTTON_A);
}

TEST(ControllerMappingRecord, ItsLayoutIsTheSavedOne) {
    EXPECT_EQ(offsetof(KZCONTROLLER_MAPPING, digital), 372u);
    EXPECT_EQ(offsetof(KZCONTROLLER_MAPPING, analog), 1488u);
    EXPECT_EQ(offsetof(KZCONTROLLER_MAPPING, thresholds), 3848u);
    EXPECT_EQ(offsetof(KZCONTROLLER_MAPPING, initial_delay), 4792u);
    EXPECT_EQ(offsetof(KZCONTROLLER_MAPPING, repeat_interval), 4800u);
    KZCONTROLLER_MAPPING m;
    KZController_InitDefaultMapping(&m);
    EXPECT_EQ(m.initial_delay, KZInput_SecondsToTicks(0.25));
    EXPECT_EQ(m.repeat_interval, KZInput_SecondsToTicks(0.1));
    EXPECT_EQ(m.thresholds[7].positive, KZCONTROLLER_NO_ELEMENT);
    EXPECT_EQ(m.analog[3][1].axis, KZCONTROLLER_NO_AXIS);
}

class ControllerSavedMapping : public InputBench {};

TEST_F(ControllerSavedMapping, RecordsWithOutOfRangeFieldsAreRefusedAndZeroMasksStillSetOwnBits) {
    Start();
    Pass();
    KZCONTROLLER_MAPPING good;
    KZController_InitDefaultMapping(&good);
    ASSERT_TRUE(KZController_SetMapping(0, &good));
    for (int32_t e = 0; e < KZCONTROLLER_LOGICAL_BUTTONS; ++e)
        EXPECT_EQ(KZController_GetMapping(0)->element_masks[e], int32_t(1u << e)) << e;

    struct CASE {
        const char* what;
        void (*spoil)(KZCONTROLLER_MAPPING*);
    };
    const CASE cases[] = {
        {"digital axis", [](KZCONTROLLER_MAPPING* m) { m->digital[40].axis = 59; }},
        {"negative axis", [](KZCONTROLLER_MAPPING* m) { m->analog[16][0].axis = -1; }},
        {"threshold element", [](KZCONTROLLER_MAPPING* m) { m->thresholds[0].positive = 93; }},
        {"negative element", [](KZCONTROLLER_MAPPING* m) { m->thresholds[2].negative = -4; }},
        {"nan scale", [](KZCONTROLLER_MAPPING* m) { m->analog[16][1].scale = std::nanf(""); }},
        {"infinite press", [](KZCONTROLLER_MAPPING* m) { m->thresholds[1].press = INFINITY; }},
    };
    for (const CASE& c : cases) {
        KZCONTROLLER_MAPPING bad = good;
        c.spoil(&bad);
        EXPECT_FALSE(KZController_IsMappingValid(&bad)) << c.what;
        EXPECT_FALSE(KZController_SetMapping(0, &bad)) << c.what;
    }
    EXPECT_FALSE(KZController_SetMapping(0, nullptr));
}

TEST_F(ControllerSavedMapping, PressThresholdsAreSetAndResetPerSlot) {
    Start();
    Pass();
    KZController_SetPressThreshold(0, 1, 0.9f);
    EXPECT_FLOAT_EQ(KZController_GetMapping(0)->thresholds[1].press, 0.9f);
    KZController_ResetPressThreshold(0, 1);
    EXPECT_FLOAT_EQ(KZController_GetMapping(0)->thresholds[1].press, 0.4f);
    KZController_SetPressThreshold(0, 99, 0.9f);  // ignored
}

// ---------------------------------------------------------------- device-change counter

TEST(ControllerDeviceChanges, OnlyRealChangesBumpTheCounterToAnOddValue) {
    struct CASE {
        uint32_t code;
        bool bumps;
    };
    const CASE cases[] = {{0x8004, true}, {0x7, true},     {0x8000, true},  {0x8001, false}, {0x8002, false},
                          {0x17, false},  {0x19, false},   {0x8005, false}, {0x8006, false}, {0xFFFF, false}};
    for (const CASE& c : cases) {
        uint32_t before = KZController_GetDeviceChangeCounter();
        KZCONTROLLER_WINDOW_EVENT_ARGS args{c.code, 0};
        EXPECT_EQ(KZController_OnWindowEvent(0, &args), 0);
        uint32_t expected = c.bumps ? ((before + 1) | 1u) : before;
        EXPECT_EQ(KZController_GetDeviceChangeCounter(), expected) << std::hex << c.code;
    }
    EXPECT_EQ(KZController_OnWindowEvent(0, nullptr), 1);
    EXPECT_EQ(KZController_OnWindowEvent(4, nullptr), 0);
}

}  // namespace
