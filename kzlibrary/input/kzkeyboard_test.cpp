#include "kzlibrary/input/kzkeyboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kzlibrary/graphics/kzscreenevents.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/input/kzinput_testing.h"
#include "platform/input/plat_keylayout.h"

namespace {

using kzinput_testing::InputBench;

constexpr uint32_t kQ = 16, kE = 18, kAcute = 13, kKeyboardSpace = 57, kLeftShift = 42, kF5 = 63, kUp = 200, kA = 30;

// US letters plus a dead acute (shift: dead grave) on the key right of zero.
const plat::KeyLayoutEntry kDeadAcuteLayout[] = {
    {kQ, 'q', 'Q', false}, {kE, 'e', 'E', false}, {kA, 'a', 'A', false},
    {kKeyboardSpace, ' ', ' ', false}, {kAcute, 0xB4, 0x60, true},
};

class Keyboard : public InputBench {
protected:
    void SetUp() override {
        InputBench::SetUp();
        layout_ = plat::KeyLayout_CreateTable(kDeadAcuteLayout, 5);
        KZKeyboard_SetLayout(layout_.get());
        keyboard_ = KZKeyboard_Create();
        Update();
    }
    void Update(double seconds = 0.02) {
        kzinput_testing::g_ticks += KZInput_SecondsToTicks(seconds);
        KZKeyboard_Update(keyboard_);
    }
    void Type(uint32_t scan) {
        Key(scan, true);
        Key(scan, false);
    }
    // Every readable character, in order.
    std::u16string Drain() {
        std::u16string text;
        kzwchar c = 0;
        while (KZKeyboard_ReadEvent(keyboard_, &c, nullptr, nullptr, 0)) text += c;
        return text;
    }
    std::unique_ptr<plat::KeyLayout> layout_;
    KZKEYBOARD* keyboard_ = nullptr;
};

TEST_F(Keyboard, DeadKeysComposeWithTheNextCharacter) {
    struct CASE {
        std::vector<uint32_t> keys;
        std::u16string text;
    };
    const CASE cases[] = {
        {{kAcute, kE}, u"\u00E9"},               // one composed character
        {{kAcute, kKeyboardSpace}, u"\u00B4"},           // the accent itself
        {{kAcute, kQ}, u"\u00B4q"},              // cannot compose: accent, then the letter
        {{kAcute, kAcute}, u"\u00B4\u00B4"},     // two dead keys: both plain
    };
    for (const CASE& c : cases) {
        for (uint32_t k : c.keys) {
            Type(k);
            Update();
        }
        EXPECT_EQ(Drain(), c.text);
    }
}

TEST_F(Keyboard, AWaitingDeadKeyIsUnreadableAndSurvivesClearing) {
    Type(kA);
    Update();
    Type(kAcute);
    Update();
    KZKeyboard_ClearEvents(keyboard_);
    kzwchar c = 0;
    EXPECT_EQ(KZKeyboard_ReadEvent(keyboard_, &c, nullptr, nullptr, 0), 0);
    Type(kE);
    Update();
    EXPECT_EQ(Drain(), u"\u00E9");
}

TEST_F(Keyboard, EventsCarryScanCodesAndModifiers) {
    Key(kLeftShift, true);
    Update();
    kzwchar c = 9;
    uint32_t scan = 0, flags = 0;
    uint8_t scan8 = 0, flags8 = 0;
    // Every key press is queued, a modifier with character 0.
    ASSERT_TRUE(KZKeyboard_ReadEvent(keyboard_, &c, &scan, nullptr, 0));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(scan, kLeftShift);
    Type(kA);
    Update();
    ASSERT_TRUE(KZKeyboard_PeekEvent(keyboard_, &c, &scan8, &flags8));
    EXPECT_EQ(c, u'A');
    EXPECT_EQ(scan8, kA);
    EXPECT_EQ(flags8, KZKEYBOARD_LEFT_SHIFT);
    ASSERT_TRUE(KZKeyboard_ReadEvent(keyboard_, &c, &scan, &flags, 0));
    EXPECT_EQ(flags, KZKEYBOARD_LEFT_SHIFT);
    EXPECT_EQ(keyboard_->key_down[kLeftShift], 1);
}

TEST_F(Keyboard, KeysWithoutACharacterGiveThePrivateCodes) {
    struct CASE {
        uint32_t scan, flags, character;
    };
    const CASE cases[] = {
        {kF5, 0, 0x85},  {kUp, 0, 0x9E},  {203, 0, 0x9C}, {205, 0, 0x9B}, {208, 0, 0x9D}, {59, 0, 0x81},
        {88, 0, 0x8C},   {102, 0, 0x8F},  {1, 0, 0x1B},   {14, 0, 0x08},  {58, 0, 0x9F},  {211, 0, 0x7F},
        {kF5, KZKEYBOARD_LEFT_SHIFT, 0x85},
        {21, KZKEYBOARD_RIGHT_CONTROL, 0x1A},  // not in the layout: the control table
        {71, KZKEYBOARD_NUM_LOCK, '7'},        // keypad 7 with num lock
        {71, 0, 0},                            // keypad 7 without: home, no character
        {55, 0, '*'}, {156, 0, 0x0D}, {300, 0, 0},
    };
    for (const CASE& c : cases) {
        int32_t dead = 1;
        EXPECT_EQ(KZKeyboard_TranslateKey(c.scan, c.flags, &dead), c.character) << c.scan;
        EXPECT_EQ(dead, 0);
    }
    int32_t dead = 0;
    EXPECT_EQ(KZKeyboard_TranslateKey(kAcute, 0, &dead), 0xB4u);
    EXPECT_EQ(dead, 1);
}

TEST_F(Keyboard, TheKeypadTypesDigitsOnlyWithNumLock) {
    // The lock states are taken over once a read finds no key events.
    auto set_num_lock = [this](uint32_t locks) {
        Key(69, true, locks);
        Key(69, false, locks);
        Update();
        Update();
        Drain();
    };
    set_num_lock(plat::kLockNum);
    EXPECT_EQ(keyboard_->lock_keys[2], 1);
    Key(71, true, plat::kLockNum);
    Key(71, false, plat::kLockNum);
    Update();
    EXPECT_EQ(Drain(), u"7");
    set_num_lock(0);
    Key(71, true);
    Key(71, false);
    Update();
    EXPECT_EQ(Drain(), std::u16string(1, u'\0'));
}

TEST_F(Keyboard, FunctionKeysAndArrowsAreQueued) {
    Type(kF5);
    Type(kUp);
    Update();
    EXPECT_EQ(Drain(), u"\u0085\u009E");
}

TEST_F(Keyboard, AHeldKeyRepeatsAfterHalfASecondThenEveryTenth) {
    Key(kA, true);
    Update();
    EXPECT_EQ(Drain(), u"a");
    std::string pattern;
    // Updates every 0.05 s: the first repeat needs more than 0.5 s, then more than 0.1 s.
    for (int i = 0; i < 16; ++i) {
        Update(0.05);
        pattern += Drain().empty() ? '.' : 'a';
    }
    EXPECT_EQ(pattern, "..........a..a..");
    Key(kA, false);
    Update(1.0);
    EXPECT_EQ(Drain(), u"");
}

TEST_F(Keyboard, PressesOfOneKeyWithinOneReadCountOnce) {
    Type(kQ);
    Type(kQ);
    Update();
    EXPECT_EQ(Drain(), u"q");
}

TEST_F(Keyboard, AFullQueueDropsNewCharacters) {
    for (int i = 0; i < KZKEYBOARD_QUEUE_SIZE + 4; ++i) {
        Type(kQ);
        Update();
    }
    EXPECT_EQ(Drain().size(), static_cast<size_t>(KZKEYBOARD_QUEUE_SIZE));
}

TEST_F(Keyboard, LosingTheFocusLeavesTheDeviceNotAcquiredUntilItReturns) {
    EXPECT_EQ(keyboard_->not_acquired, 0);
    EXPECT_TRUE(KZKeyboard_IsPresent());
    Key(kA, true);
    Update();
    Focus(false);
    Update();
    EXPECT_EQ(keyboard_->not_acquired, 1);
    Focus(true);
    Update();
    EXPECT_EQ(keyboard_->not_acquired, 0);
    EXPECT_EQ(keyboard_->key_down[kA], 0);  // released while away
}

TEST_F(Keyboard, ARingOverflowClearsTheKeyFlagsAndReadsOn) {
    Key(kLeftShift, true);
    for (size_t i = 0; i < plat::kKeyRingCapacity + 10; ++i) Key(kQ, i % 2 == 0);
    Update();
    EXPECT_FALSE(Drain().empty());
    EXPECT_EQ(keyboard_->state.key_flags[kLeftShift], 0);
}

}  // namespace

namespace {

TEST_F(Keyboard, TheWindowListenerKeepsTheShortcutChoiceAndCopiesTheLockKeysAfterEachPump) {
    // Before the window opens nothing is saved, so nothing is chosen.
    KZKeyboard_SetSystemShortcuts(0);
    EXPECT_EQ(KZKeyboard_GetSystemShortcutsAllowed(), -1);
    const struct {
        int event;
        uint8_t fullscreen;
        int allowed;
    } steps[] = {
        {KZSCREEN_EVENT_WINDOW_CREATED, 0, 1},     // saved: allowed as the system had them
        {KZSCREEN_EVENT_SWAP_CHAIN_CREATED, 1, 0},  // full screen holds them back
        {KZSCREEN_EVENT_SWAP_CHAIN_CREATED, 0, 1},  // a window allows them again
        {KZSCREEN_EVENT_SWAP_CHAIN_CREATED, 1, 0},
        {KZSCREEN_EVENT_EXIT, 0, 1},                // the exit restores them
    };
    for (const auto& step : steps) {
        const KZSCREEN_SWAP_CHAIN_EVENT record{0, step.fullscreen};
        // The keyboard hears the screen's events through its listener.
        KZScreen_SendEvent(step.event, &record);
        EXPECT_EQ(KZKeyboard_GetSystemShortcutsAllowed(), step.allowed) << step.event;
    }

    // After a pump the update takes the window thread's copy of the lock keys.
    Key(58, true, plat::kLockCaps);
    Key(58, false, plat::kLockCaps);
    KZScreen_SendEvent(KZSCREEN_EVENT_MESSAGES_PUMPED, nullptr);
    EXPECT_EQ(KZKeyboard_GetWindowLockKeys(), plat::kLockCaps);
    Update();
    Update();
    EXPECT_EQ(keyboard_->lock_keys[1], 1);
    EXPECT_EQ(KZKeyboard_OnWindowEvent(99, nullptr), 0);  // other events: nothing
}

}  // namespace

TEST(KeyboardClearState, ZeroesEveryWordAndBothKeyTables) {
    KZKEYBOARD_STATE state;
    std::memset(&state, 0xAB, sizeof(state));
    KZKeyboard_ClearState(&state);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(state), [](unsigned char b) { return b == 0; }));
    KZKeyboard_ClearState(nullptr);
}
