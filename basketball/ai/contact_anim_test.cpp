#include "basketball/ai/contact_anim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "basketball/ai/anm_package_testing.h"
#include "common/ai/anm_test_records.h"

namespace {

ANM_TEST_RECORD ContactAnimTestClip(std::vector<ANM_TOKEN_SOURCE> tokens, int keys = 31) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(keys, 60.0f);
    clip.tokens = std::move(tokens);
    std::stable_sort(clip.tokens.begin(), clip.tokens.end(),
                     [](const ANM_TOKEN_SOURCE& a, const ANM_TOKEN_SOURCE& b) { return a.time < b.time; });
    return AnmTest_Build(clip);
}

TEST(ContactAnimPrepare, StartTimeLeadsTheContactWithinTheClip) {
    struct Case {
        std::vector<ANM_TOKEN_SOURCE> tokens;
        float start;
    } cases[] = {
        {{{16, 0.5f, {}}}, 0.25f},                   // a quarter second before the contact
        {{{16, 0.1f, {}}}, 0.0f},                    // never before the clip
        {{{33, 0.3f, {}}, {16, 0.5f, {}}}, 0.2f},    // a tenth before the take-off
        {{{95, 0.15f, {}}, {16, 0.5f, {}}}, 0.15f},  // no later than token 95
    };
    for (const Case& c : cases) {
        ANM_TEST_RECORD clip = ContactAnimTestClip(c.tokens);
        ASSERT_NE(clip.Get(), nullptr);
        ContactAnimEntry row;
        ASSERT_TRUE(ContactAnim_PrepareEntry(&row, clip.Get(), nullptr, CONTACT_TOKEN_CATCH));
        EXPECT_NEAR(row.start_time, c.start, 1e-5f);
        EXPECT_TRUE(row.flags & CONTACT_ROW_HAS_CATCH_TOKEN);
    }
}

TEST(ContactAnimPrepare, TakeOffWindowNeedsTakeOffBeforeAndLandingAfterTheContact) {
    struct Case {
        std::vector<ANM_TOKEN_SOURCE> tokens;
        uint64_t authored;
        bool window;
    } cases[] = {
        {{{33, 0.2f, {}}, {16, 0.5f, {}}, {34, 0.8f, {}}}, 0, true},
        {{{33, 0.2f, {}}, {16, 0.5f, {}}, {34, 0.8f, {}}}, CONTACT_ROW_NO_WINDOW, false},
        {{{33, 0.2f, {}}, {16, 0.5f, {}}}, 0, false},                  // no landing
        {{{16, 0.5f, {}}, {33, 0.6f, {}}, {34, 0.8f, {}}}, 0, false},  // take-off after the contact
    };
    for (const Case& c : cases) {
        ANM_TEST_RECORD clip = ContactAnimTestClip(c.tokens);
        ContactAnimEntry row;
        row.flags = c.authored;
        ASSERT_TRUE(ContactAnim_PrepareEntry(&row, clip.Get(), nullptr, CONTACT_TOKEN_CATCH));
        EXPECT_EQ((row.flags & CONTACT_ROW_HAS_WINDOW) != 0, c.window);
        if (c.window) {
            EXPECT_NEAR(row.rate_factor, 1.0f / 0.3f, 1e-4f);
            EXPECT_NEAR(row.take_off_travel, 60.0f * 0.3f, 0.5f);
        } else {
            EXPECT_NEAR(row.rate_factor, 1.0f / 0.5f, 1e-4f);
        }
    }
}

TEST(ContactAnimPrepare, HandBitsFollowTheStyleTokenBeforeTheContact) {
    struct Case {
        std::vector<ANM_TOKEN_SOURCE> tokens;
        uint64_t hands;
    } cases[] = {
        {{{18, 0.1f, {}}, {16, 0.5f, {}}}, CONTACT_ROW_HAND_LEFT},
        {{{19, 0.1f, {}}, {16, 0.5f, {}}}, CONTACT_ROW_HAND_RIGHT},
        {{{16, 0.5f, {}}, {19, 0.6f, {}}}, CONTACT_ROW_HAND_LEFT | CONTACT_ROW_HAND_RIGHT},
    };
    for (const Case& c : cases) {
        ANM_TEST_RECORD clip = ContactAnimTestClip(c.tokens);
        ContactAnimEntry row;
        ASSERT_TRUE(ContactAnim_PrepareEntry(&row, clip.Get(), nullptr, CONTACT_TOKEN_CATCH));
        EXPECT_EQ(row.flags & (CONTACT_ROW_HAND_LEFT | CONTACT_ROW_HAND_RIGHT), c.hands);
    }
}

TEST(ContactAnimPrepare, BadRowsStayUnusable) {
    ANM_TEST_RECORD clip = ContactAnimTestClip({{16, 0.5f, {}}});
    struct Case {
        float low, high;
        int32_t token;
        bool usable;
    } cases[] = {
        {-30.0f, 30.0f, CONTACT_TOKEN_CATCH, true},  {-181.0f, 30.0f, CONTACT_TOKEN_CATCH, false},
        {-30.0f, 180.5f, CONTACT_TOKEN_CATCH, false}, {40.0f, 30.0f, CONTACT_TOKEN_CATCH, false},
        {-30.0f, 30.0f, CONTACT_TOKEN_BLOCK, false},  // the clip has no block contact
    };
    for (const Case& c : cases) {
        ContactAnimEntry row;
        row.min_angle = c.low;
        row.max_angle = c.high;
        EXPECT_EQ(ContactAnim_PrepareEntry(&row, clip.Get(), nullptr, c.token), c.usable) << c.low << " " << c.high;
        EXPECT_EQ(ContactAnim_IsUsable(row), c.usable);
    }
    ContactAnimEntry unnamed;
    unnamed.animation_name = 0x12345678u;  // resolves to nothing
    EXPECT_FALSE(ContactAnim_InitEntry(&unnamed, CONTACT_TOKEN_CATCH));
    EXPECT_FALSE(ContactAnim_IsUsable(unnamed));
}

TEST(ContactAnimContent, EveryGameRowResolvesFromTheBuiltClips) {
    ANM_TEST_PACKAGE package("CONTACTANIMCONTENT:");
    if (!package.Loaded()) GTEST_SKIP() << "qbl_animations.iff was not built";
    package.LinkToDirectory();
    int32_t catches = 0, blocks = 0;
    ContactAnimEntry* catch_rows = ContactAnim_GetCatchTable(&catches);
    ContactAnimEntry* block_rows = ContactAnim_GetBlockTable(&blocks);
    EXPECT_EQ(ContactAnim_InitGameTables(), catches + blocks);
    float previous_height = 0.0f;
    for (int32_t i = 0; i < catches; ++i) {
        EXPECT_NE(catch_rows[i].mirror, nullptr) << i;
        EXPECT_TRUE(catch_rows[i].flags & CONTACT_ROW_HAS_CATCH_TOKEN) << i;
        EXPECT_GT(catch_rows[i].contact_height, previous_height) << "one row a height band";
        previous_height = catch_rows[i].contact_height;
    }
    ASSERT_EQ(blocks, 1);
    EXPECT_TRUE(block_rows[0].flags & CONTACT_ROW_HAS_WINDOW);
    EXPECT_GT(block_rows[0].contact_time, block_rows[0].take_off_time);
    // The waiting clips of a receiver are found by their hashes.
    for (string_crc waiting : {0x297c708cu, 0x99ba5020u, 0x7431e613u, 0x97aeeb2du})
        EXPECT_NE(ContactAnim_FindClip(waiting), nullptr) << std::hex << waiting;
    // The rows point into the package: leave them unusable once it goes.
    for (int32_t i = 0; i < catches; ++i) catch_rows[i].animation = catch_rows[i].mirror = nullptr;
    block_rows[0].animation = block_rows[0].mirror = nullptr;
}

}  // namespace
