#include "common/media/portraitpose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/conversation/gamestate.h"
#include "common/media/portraitservices.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "qbl/roster/rosterrecords.h"

namespace {

using kzresource_testing::PACKAGE;
using kzresource_testing::RECORD;

std::vector<RECORD> AnimationRecords() {
    std::vector<RECORD> records;
    auto add = [&](string_crc name) { records.push_back({name, PORTRAIT_TYPE_ANIMATION, {std::string("anim")}}); };
    add(KZStringCrcConst("portrait"));
    add(0xAF02A00Cu);
    for (int32_t i = 0; i < PORTRAIT_ALTERNATIVE_COUNT; ++i)
        if (PortraitPose_GetAlternative(i) != 0x1D4DA507u) add(PortraitPose_GetAlternative(i));
    add(0x1D4DA507u);
    // Lookups search the records by name hash.
    std::sort(records.begin(), records.end(), [](const RECORD& a, const RECORD& b) { return a.name < b.name; });
    return records;
}

class PortraitPose : public ::testing::Test {
protected:
    PortraitPose() {
        PortraitServices_Reset();
        Game_SetActive(false);
        context_.Load(0xB0B0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
        KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
    }
    ~PortraitPose() override {
        Game_SetActive(false);
        PortraitServices_Reset();
    }
    static const void* Animation(string_crc name) {
        return KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, name, PORTRAIT_TYPE_ANIMATION, nullptr,
                                                    nullptr);
    }
    PACKAGE package_{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM}}, AnimationRecords()};
    kzresource_testing::TEST_CONTEXT context_{&package_};
};

TEST_F(PortraitPose, OutsideAGameThePosePlaysOnThePortraitPlayerAtItsStartTime) {
    for (int32_t kind = 0; kind < PORTRAIT_KIND_COUNT; ++kind) {
        PortraitServices_Reset();
        ASSERT_EQ(PortraitPose_Apply(nullptr, kind, nullptr, nullptr, nullptr), 1) << kind;
        const PORTRAIT_SERVICE_LOG* log = PortraitServices_GetLog();
        EXPECT_EQ(log->played_start_time, kind == 3 ? 1.81f : kind == 5 ? 0.0f : 0.5f) << kind;
        EXPECT_EQ(log->played_word, 83u);
        EXPECT_EQ(log->played_blend_time, 0.2f);
    }
    EXPECT_EQ(PortraitServices_GetLog()->played_animation, Animation(KZStringCrcConst("portrait")));
}

TEST_F(PortraitPose, DuringAGameKindThreeSamplesAtItsStartTimeAndFramesTheHead) {
    Game_SetActive(true);
    PLAYERDATA player{};
    player.StoryFlags = PLAYER_PORTRAIT_FLAG;
    PortraitServices_GetLog()->body_scale = 1.05f;
    KZMATRIX framing{};
    float scale = 0.0f;
    ASSERT_EQ(PortraitPose_Apply(&player, 3, nullptr, &framing, &scale), 1);
    EXPECT_EQ(PortraitServices_GetLog()->posed_time, 1.81f);
    EXPECT_EQ(PortraitServices_GetLog()->posed_animation, Animation(0xAF02A00Cu));
    EXPECT_EQ(PortraitServices_GetLog()->plays, 0);
    EXPECT_EQ(framing.m[3][1], 250.0f);
    EXPECT_EQ(framing.m[0][0], 1.0f);
    EXPECT_EQ(scale, 1.05f);
    EXPECT_EQ(PortraitPose_GetFlaggedPlayer(), &player);
    // Kind 1 without a player does nothing during a game.
    EXPECT_EQ(PortraitPose_Apply(nullptr, 1, nullptr, nullptr, nullptr), 0);
}

TEST_F(PortraitPose, KindOnePicksTheAlternativeFromTheFirstThreeCharactersOfTheName) {
    kzwchar smith[] = u"Smith";
    kzwchar smythe[] = u"Smythe";
    kzwchar short_name[] = u"Li";
    PLAYERDATA a{}, b{}, c{};
    a.LastName = smith;
    b.LastName = smythe;
    c.LastName = short_name;
    const int32_t expected = (u'S' + u'm' + u'i') % 11;
    EXPECT_EQ(PortraitPose_ChooseAlternative(&a), expected);
    EXPECT_EQ(PortraitPose_ChooseAlternative(&c), (u'L' + u'i') % 11);
    kzwchar smi[] = u"Smiley";
    b.LastName = smi;
    EXPECT_EQ(PortraitPose_ChooseAlternative(&b), expected);  // same three characters, same pose
    ASSERT_EQ(PortraitPose_Apply(&a, 1, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(PortraitServices_GetLog()->played_animation, Animation(PortraitPose_GetAlternative(expected)));
}

TEST_F(PortraitPose, KindFiveTakesTheCallersRecordAndAddsTheScaledRootMotion) {
    Game_SetActive(true);
    PLAYERDATA player{};
    PORTRAIT_POSE mine{0xAF02A00Cu, 0, 0.75f, 83, 0.2f, {}};
    PortraitServices_GetLog()->motion = true;
    PortraitServices_GetLog()->root_motion = {10.0f, 0.0f, -4.0f, 0.0f};
    PortraitServices_GetLog()->body_scale = 2.0f;
    ASSERT_EQ(PortraitPose_Apply(&player, 5, &mine, nullptr, nullptr), 1);
    EXPECT_EQ(PortraitServices_GetLog()->posed_time, 0.75f);
    EXPECT_TRUE(PortraitPose_HasMotion());
    EXPECT_EQ(PortraitPose_GetFramingPosition().x, 20.0f);
    EXPECT_EQ(PortraitPose_GetFramingPosition().y, 250.0f);
    EXPECT_EQ(PortraitPose_GetFramingPosition().z, -8.0f);
    PortraitServices_GetLog()->motion = false;
    ASSERT_EQ(PortraitPose_Apply(&player, 5, &mine, nullptr, nullptr), 1);
    EXPECT_FALSE(PortraitPose_HasMotion());
}

TEST_F(PortraitPose, AMissingAnimationOrAnUnknownKindAnswersZero) {
    PORTRAIT_POSE packaged{0xAF02A00Cu, 1, 0.5f, 83, 0.2f, {}};  // no packaged resource of that name
    EXPECT_EQ(PortraitPose_Apply(nullptr, 5, &packaged, nullptr, nullptr), 0);
    PORTRAIT_POSE absent{0x12345u, 0, 0.5f, 83, 0.2f, {}};
    EXPECT_EQ(PortraitPose_Apply(nullptr, 5, &absent, nullptr, nullptr), 0);
    EXPECT_EQ(PortraitPose_Apply(nullptr, 6, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PortraitServices_GetLog()->plays, 0);
}

}  // namespace
