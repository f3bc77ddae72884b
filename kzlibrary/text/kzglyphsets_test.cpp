#include "kzlibrary/text/kzglyphsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

int32_t g_answers[8];
int32_t g_next = 0;
int32_t g_asked = 0;
int32_t NextAnswer() {
    ++g_asked;
    return g_answers[g_next++];
}

TEST(GlyphSets, RemapOnlyWhenTheInputClassChanges) {
    GameText_ResetGlyphSets();
    const int32_t answers[] = {0, 1, 1, 3, 3, 2, 0};
    std::copy(std::begin(answers), std::end(answers), g_answers);
    g_next = g_asked = 0;
    GameText_SetInputClassSource(NextAnswer);
    const int32_t expected_remaps[] = {0, 1, 1, 2, 2, 3, 4};
    for (int32_t frame = 0; frame < 7; ++frame) {
        GameText_UpdateGlyphSets(1.0f / 60.0f);
        EXPECT_EQ(GameText_GetGlyphClass(), answers[frame]) << frame;
        EXPECT_EQ(GameText_GetGlyphRemapCount(), expected_remaps[frame]) << frame;
    }
    EXPECT_EQ(g_asked, 7);  // once a frame
    GameText_ResetGlyphSets();
}

TEST(GlyphSets, WithoutASourceTheClassStaysNone) {
    GameText_ResetGlyphSets();
    GameText_UpdateGlyphSets(0.016f);
    EXPECT_EQ(GameText_GetGlyphClass(), 0);
    EXPECT_EQ(GameText_GetGlyphRemapCount(), 0);
}

TEST(GlyphSets, TheTablesLoadOnceOnTheXInputFamilyUntilReset) {
    GameText_ResetGlyphSets();
    EXPECT_FALSE(GameText_AreGlyphTablesLoaded());
    EXPECT_TRUE(GameText_InitGlyphTables());
    EXPECT_TRUE(GameText_AreGlyphTablesLoaded());
    EXPECT_EQ(GameText_GetGlyphFamily(), GAMETEXT_FAMILY_XINPUT);
    EXPECT_FALSE(GameText_InitGlyphTables());  // loaded: nothing to do
    GameText_ResetGlyphSets();
    EXPECT_FALSE(GameText_AreGlyphTablesLoaded());
    EXPECT_TRUE(GameText_InitGlyphTables());  // a replaced package loads them again
    GameText_ResetGlyphSets();
}

}  // namespace

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "kzlibrary/kzonline/kzkeybinding.h"
#include "kzlibrary/text/kztext.h"
#include "platform/input/plat_keylayout.h"

namespace {

string_crc Name(const std::string& text) { return KZString_CrcNarrow(text.c_str(), static_cast<int>(text.size())); }

// An icon table in memory: every record's texture name tells which icon it
// was, so a copied slot shows its source.
class GLYPH_TABLE {
public:
    GLYPH_TABLE() {
        const char* roles[15] = {"PRIMARY", "SECONDARY", "ONLINE", "BACK", "L1", "R1", "L2", "R2",
                                 "L3", "R3", "START", "SELECT", "DPAD", "LANALOG", "RANALOG"};
        for (const char* prefix : {"M_", "IG_", "R_", "PC_", "KB_"})
            for (const char* role : roles) Add(std::string(prefix) + role);
        for (const char* name : {"LOADING", "NETWORK_ACTIVE", "R_LOADING1", "R_LOADING2", "R_LOADING3",
                                 "R_NETWORK_ACTIVE1", "R_NETWORK_ACTIVE2", "R_NETWORK_ACTIVE3"})
            Add(name);
        std::sort(icons_.begin(), icons_.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        bytes_.resize(8 + icons_.size() * sizeof(KZUITEXT_ICON));
        const int32_t count = static_cast<int32_t>(icons_.size());
        std::memcpy(bytes_.data(), &count, 4);
        std::memcpy(bytes_.data() + 8, icons_.data(), icons_.size() * sizeof(KZUITEXT_ICON));
    }
    void* data() { return bytes_.data(); }

private:
    void Add(const std::string& name) {
        KZUITEXT_ICON icon{};
        icon.id = Name(name);
        icon.texture_name = Name(name);  // which icon the record shows
        icon.scale = 1.0f;
        icons_.push_back(icon);
    }
    std::vector<KZUITEXT_ICON> icons_;
    std::vector<uint8_t> bytes_;
};

int32_t g_family = 0;
int32_t CurrentFamily() { return g_family; }

class GlyphTables : public ::testing::Test {
protected:
    void SetUp() override {
        GameText_ResetGlyphSets();
        KZKeyBinding_Reset();
        ASSERT_TRUE(GameText_InitGlyphTablesFrom(nullptr, table.data()));
        g_family = GAMETEXT_FAMILY_XINPUT;
        GameText_SetInputClassSource(CurrentFamily);
    }
    void TearDown() override {
        GameText_ResetGlyphSets();
        KZKeyboard_SetLayout(nullptr);
        KZKeyBinding_Reset();
    }
    static string_crc Shows(int32_t slot) { return GameText_GetSlotIcon(slot)->texture_name; }
    GLYPH_TABLE table;
};

TEST(GlyphFamily, TheLargestCountOfTheSlotsInUseWins) {
    struct CASE {
        std::vector<int32_t> kinds;
        int32_t family;
    };
    const CASE cases[] = {
        {{3, 4}, GAMETEXT_FAMILY_XINPUT},    // keyboard and an XInput pad
        {{3, 2}, GAMETEXT_FAMILY_PAD},       // keyboard and a DirectInput pad
        {{3}, GAMETEXT_FAMILY_KEYBOARD},
        {{0}, GAMETEXT_FAMILY_PAD},          // in use without a device
        {{10, 11}, GAMETEXT_FAMILY_XINPUT},
        {{11, -1}, GAMETEXT_FAMILY_NONE},    // unknown kind, no slot
        {{}, GAMETEXT_FAMILY_NONE},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(GameText_FamilyOfKinds(c.kinds.data(), static_cast<int32_t>(c.kinds.size())), c.family)
            << c.kinds.size();
}

TEST_F(GlyphTables, LoadingShowsTheXInputPrimaryAndBack) {
    EXPECT_EQ(GameText_GetGlyphFamily(), GAMETEXT_FAMILY_XINPUT);
    EXPECT_EQ(Shows(0), Name("R_PRIMARY"));
    EXPECT_EQ(GameText_GetIcons()[0].id < GameText_GetIcons()[1].id, true);
    EXPECT_EQ(Shows(3), Name("R_BACK"));
    EXPECT_EQ(GameText_GetSlotSource(1), GAMETEXT_NO_SOURCE);
    // The slot keeps its own id: texts still name it.
    EXPECT_EQ(GameText_GetSlotIcon(0)->id, Name("M_PRIMARY"));
}

TEST_F(GlyphTables, EachFamilyMapsTheRolesToItsOwnIcons) {
    struct CASE {
        int32_t family;
        const char* prefix;
    };
    for (const CASE& c : {CASE{GAMETEXT_FAMILY_KEYBOARD, "KB_"}, CASE{GAMETEXT_FAMILY_PAD, "PC_"},
                          CASE{GAMETEXT_FAMILY_XINPUT, "R_"}}) {
        g_family = c.family == GAMETEXT_FAMILY_XINPUT ? GAMETEXT_FAMILY_PAD : GAMETEXT_FAMILY_XINPUT;
        GameText_UpdateGlyphSets(0);
        g_family = c.family;
        GameText_UpdateGlyphSets(0);
        const std::string prefix = c.prefix;
        EXPECT_EQ(Shows(15), Name(prefix + "PRIMARY")) << prefix;
        EXPECT_EQ(Shows(11), Name(prefix + "SELECT")) << prefix;
        EXPECT_EQ(Shows(27), Name(prefix + "DPAD")) << prefix;
        EXPECT_EQ(Shows(13), Name(prefix + "LANALOG")) << prefix;
        EXPECT_EQ(Shows(29), Name(prefix + "RANALOG")) << prefix;
    }
}

TEST_F(GlyphTables, WithoutAnActivePortTheIconsStayAsTheyWere) {
    g_family = GAMETEXT_FAMILY_KEYBOARD;
    GameText_UpdateGlyphSets(0);
    g_family = GAMETEXT_FAMILY_NONE;
    GameText_UpdateGlyphSets(0);
    EXPECT_EQ(GameText_GetGlyphFamily(), GAMETEXT_FAMILY_NONE);
    EXPECT_EQ(Shows(15), Name("KB_PRIMARY"));
}

TEST_F(GlyphTables, IgPrimaryIsAKeyOnlyUnderTheKeyboardFamily) {
    const string_crc ig_primary = Name("IG_PRIMARY");
    EXPECT_EQ(GameText_GetKeyBindingCode(ig_primary), 0) << "never copied yet";
    for (int32_t family : {GAMETEXT_FAMILY_PAD, GAMETEXT_FAMILY_KEYBOARD, GAMETEXT_FAMILY_XINPUT}) {
        g_family = family;
        GameText_UpdateGlyphSets(0);
        EXPECT_EQ(GameText_GetKeyBindingCode(ig_primary), family == GAMETEXT_FAMILY_KEYBOARD ? 17 : 0) << family;
    }
    EXPECT_EQ(GameText_GetKeyBindingCode(Name("KB_START")), 15);
    EXPECT_EQ(GameText_GetKeyBindingCode(Name("KB_LANALOGLEFT")), 1);
    EXPECT_EQ(GameText_GetKeyBindingCode(Name("NOT_A_GLYPH")), 0);
}

TEST_F(GlyphTables, AOneSecondFrameAdvancesEachAnimationByOnePicture) {
    GameText_UpdateGlyphSets(1.0f);
    EXPECT_EQ(GameText_GetLoadingFrame(), 1);
    EXPECT_EQ(GameText_GetNetworkFrame(), 1);
    EXPECT_EQ(Shows(GAMETEXT_LOADING_SLOT), Name("R_LOADING2"));
    EXPECT_EQ(Shows(GAMETEXT_NETWORK_SLOT), Name("R_NETWORK_ACTIVE2"));
    // The timer restarted from zero: a short frame now moves nothing.
    GameText_UpdateGlyphSets(0.2f);
    EXPECT_EQ(GameText_GetLoadingFrame(), 1);
    GameText_UpdateGlyphSets(0.2f);
    GameText_UpdateGlyphSets(1.0f);
    EXPECT_EQ(GameText_GetLoadingFrame(), 0) << "wraps after the third picture";
    EXPECT_EQ(Shows(GAMETEXT_LOADING_SLOT), Name("R_LOADING1"));
}

TEST_F(GlyphTables, ALayoutChangeClearsTheKeyLabels) {
    std::unique_ptr<plat::KeyLayout> us = plat::KeyLayout_CreateUsTable();
    const plat::KeyLayoutEntry german_y[] = {{21, 'z', 'Z', false}};
    std::unique_ptr<plat::KeyLayout> other = plat::KeyLayout_CreateTable(german_y, 1);
    KZKeyboard_SetLayout(us.get());
    GameText_UpdateGlyphSets(0);
    EXPECT_EQ(GameText_GetKeyLabel(21), u'y');
    EXPECT_EQ(GameText_GetCachedKeyLabel(21), u'y');
    KZKeyboard_SetLayout(other.get());
    GameText_UpdateGlyphSets(0);
    EXPECT_EQ(GameText_GetCachedKeyLabel(21), 0);
    EXPECT_EQ(GameText_GetKeyLabel(21), u'z');
    KZKeyboard_SetLayout(nullptr);
}

TEST_F(GlyphTables, KeypadKeysAreNamedNotLabelled) {
    for (int32_t scan : {55, 71, 83, 156, 181}) {
        EXPECT_EQ(GameText_GetKeyLabel(scan), 0) << scan;
        EXPECT_NE(GameText_GetKeyNameText(scan), 0u) << scan;
    }
    int32_t named = 0;
    for (int32_t scan = 0; scan < 256; ++scan) named += GameText_GetKeyNameText(scan) != 0;
    EXPECT_EQ(named, 57);
}

TEST_F(GlyphTables, ResetEmptiesTheTablesAndCopiesBecomeNoOps) {
    GameText_Reset();
    EXPECT_FALSE(GameText_AreGlyphTablesLoaded());
    EXPECT_EQ(GameText_GetIconCount(), 0);
    EXPECT_EQ(GameText_GetIcons(), nullptr);
    EXPECT_EQ(KZUIText_GetGlobal()->icon_count, 0);
    EXPECT_EQ(GameText_CopyGlyph(0, 0), 0);
    EXPECT_EQ(GameText_CopyGlyph(-1, 0), 0);
    EXPECT_EQ(GameText_CopyGlyph(0, GAMETEXT_SOURCE_COUNT), 0);
}

TEST_F(GlyphTables, TheKeyOfACodeIsTheFirstBoundScanCode) {
    EXPECT_EQ(GameText_FindKeyForCode(15), 1) << "escape starts the game";
    EXPECT_EQ(GameText_FindKeyForCode(2), 45);
    EXPECT_EQ(GameText_FindKeyForCode(0), -1);
    KZKeyBinding_GetSet(0)[25] = 0;
    EXPECT_EQ(GameText_FindKeyForCode(20), -1);
}

}  // namespace
