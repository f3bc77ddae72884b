#include "basketball/specialevents/freethrow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basketball/specialevents/animset.h"
#include "basketball/specialevents/signature.h"
#include "kzlibrary/core/kzcrc.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A game set whose animations are the addresses of the entries' own names.
class FreeThrowAnims : public testing::Test {
protected:
    FreeThrowAnims() {
        Add(FREE_THROW_KEY_ROUTINE);
        Add(FREE_THROW_KEY_SETTING_UP);
        Add(FREE_THROW_KEY_WAIT_LEFT);
        Add(FREE_THROW_KEY_WAIT_RIGHT);
        for (int style = 0; style < FREE_THROW_STYLE_COUNT; ++style) {
            std::string n = std::to_string(style);
            if (style != 2) Add(FREE_THROW_KEY_ROUTINE + n);  // style 2 has no routine of its own
            Add(FREE_THROW_KEY_SETTING_UP + n);
            Add(FREE_THROW_KEY_SET + n);
            Add(FREE_THROW_KEY_SHOOT + n);
        }
        for (size_t i = 0; i < names_.size(); ++i) {
            entries_.push_back({KZString_CrcNarrow(names_[i].c_str(), static_cast<int>(names_[i].size())),
                                reinterpret_cast<const ANIMATION*>(&names_[i])});
        }
        set_ = {static_cast<int32_t>(entries_.size()), entries_.data()};
        FreeThrowAnims_Init(&set_);
    }
    ~FreeThrowAnims() override { FreeThrowAnims_Init(nullptr); }

    void Add(const std::string& name) { names_.push_back(name); }
    const ANIMATION* Named(const std::string& name) const {
        for (const std::string& n : names_) {
            if (n == name) return reinterpret_cast<const ANIMATION*>(&n);
        }
        return nullptr;
    }
    static PLAYERDATA PlayerWithStyle(int style) {
        PLAYERDATA player;
        memset(&player, 0, sizeof player);
        Player_SetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, &player, style);
        return player;
    }

    std::vector<std::string> names_;
    std::vector<ANIMATION_SET_ENTRY> entries_;
    ANIMATION_SET set_ = {};
};

TEST_F(FreeThrowAnims, TimingAndAnimationsByStyle) {
    const int timing[] = {0, 2, 1, 3, 6};
    for (int style = 0; style < FREE_THROW_STYLE_COUNT; ++style) {
        PLAYERDATA player = PlayerWithStyle(style);
        std::string n = std::to_string(style);
        EXPECT_EQ(FreeThrowAnims_GetShotTimingKind(&player), timing[style]) << style;
        EXPECT_EQ(FreeThrowAnims_GetSet(&player), Named(FREE_THROW_KEY_SET + n)) << style;
        EXPECT_EQ(FreeThrowAnims_GetShoot(&player), Named(FREE_THROW_KEY_SHOOT + n)) << style;
        EXPECT_EQ(FreeThrowAnims_GetSettingUp(&player), Named(FREE_THROW_KEY_SETTING_UP + n)) << style;
    }
    PLAYERDATA no_routine = PlayerWithStyle(2);
    EXPECT_EQ(FreeThrowAnims_GetRoutine(&no_routine), Named(FREE_THROW_KEY_ROUTINE));
    PLAYERDATA own_routine = PlayerWithStyle(3);
    EXPECT_EQ(FreeThrowAnims_GetRoutine(&own_routine), Named(std::string(FREE_THROW_KEY_ROUTINE) + "3"));
    // A style beyond the table (from a roster) plays style 0.
    PLAYERDATA odd = PlayerWithStyle(200);
    EXPECT_EQ(FreeThrowAnims_GetStyle(&odd), 0);
    EXPECT_EQ(FreeThrowAnims_GetShotTimingKind(&odd), 0);
}

TEST_F(FreeThrowAnims, TheSetIsKeptForOnePlayerAtATime) {
    PLAYERDATA a = PlayerWithStyle(1), b = PlayerWithStyle(1);
    FreeThrowAnims_GetSet(&a);
    FreeThrowAnims_GetShoot(&a);
    FreeThrowAnims_GetSet(&b);
    EXPECT_EQ(FreeThrowAnims_GetComputeCount(), 2);
    Player_SetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, &b, 4);
    EXPECT_EQ(FreeThrowAnims_GetShotTimingKind(&b), 6);
    EXPECT_EQ(FreeThrowAnims_GetComputeCount(), 3);
}

TEST_F(FreeThrowAnims, WaitForPassFollowsTheHand) {
    PLAYERDATA player = PlayerWithStyle(0);
    EXPECT_EQ(FreeThrowAnims_GetWaitForPass(&player), Named(FREE_THROW_KEY_WAIT_RIGHT));
    player.PositionWord |= 1u << 25;
    EXPECT_EQ(FreeThrowAnims_GetWaitForPass(&player), Named(FREE_THROW_KEY_WAIT_LEFT));
}

}  // namespace
