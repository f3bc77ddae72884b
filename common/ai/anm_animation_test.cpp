#include "common/ai/anm_animation.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "common/ai/anm_sample.h"
#include "common/ai/anm_test_records.h"

namespace {

TEST(AnmRecordDecoding, SmallestThreeQuaternions) {
    const KZVECTOR4 sixty_about_z = Anm_DecodeSmallestThree(0x16400000u);
    EXPECT_FLOAT_EQ(sixty_about_z.x, 0.0f);
    EXPECT_FLOAT_EQ(sixty_about_z.y, 0.0f);
    EXPECT_NEAR(sixty_about_z.z, 0.499756f, 1e-6f);
    EXPECT_NEAR(sixty_about_z.w, 0.866166f, 1e-6f);

    const KZVECTOR4 identity = Anm_DecodeSmallestThree(0);
    EXPECT_FLOAT_EQ(identity.w, 1.0f);
    EXPECT_FLOAT_EQ(identity.x + identity.y + identity.z, 0.0f);

    // z omitted (index 3): w sits in bits 0-9, x in 10-19, y in 20-29.
    const KZVECTOR4 z_largest = Anm_DecodeSmallestThree(0xC0000000u | 184u | (10u << 10) | (20u << 20));
    EXPECT_NEAR(z_largest.w, 184 * 23.0f / 16384.0f, 1e-6f);
    EXPECT_NEAR(z_largest.x, 10 * 23.0f / 16384.0f, 1e-6f);
    EXPECT_NEAR(z_largest.y, 20 * 23.0f / 16384.0f, 1e-6f);
    EXPECT_GT(z_largest.z, 0.9f);
}

TEST(AnmRecordDecoding, EncodingZeroTranslationUsesItsShift) {
    ANM_ANIMATION header{};
    header.flags = 0;            // encoding 0
    header.flags2 = 3u << 28;    // s1 = 3
    const uint32_t word = 0x641EC050u;
    KZVECTOR4 t;
    Anm_DecodeBoneValue(&header, reinterpret_cast<const uint8_t*>(&word), 0, false, &t);
    EXPECT_FLOAT_EQ(t.x, 10.0f);
    EXPECT_FLOAT_EQ(t.y, -5.0f);
    EXPECT_FLOAT_EQ(t.z, 100.0f);
}

ANM_CLIP_SOURCE TokenClip(std::vector<ANM_TOKEN_SOURCE> tokens) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(4, 0.0f);
    clip.tokens = std::move(tokens);
    return clip;
}

TEST(AnmTokens, ListOfOnlyTheEndEntryAnswersNothing) {
    ANM_TEST_RECORD record = AnmTest_Build(TokenClip({}));
    const ANM_ANIMATION* anim = record.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(Anm_GetFirstToken(anim), nullptr);
    EXPECT_EQ(Anm_GetLastToken(anim), nullptr);
    EXPECT_EQ(Anm_FindToken(anim, 0), nullptr);
    EXPECT_EQ(Anm_FindLastToken(anim, 0), nullptr);
    EXPECT_EQ(Anm_GetFirstTokenAfterTime(anim, -1.0f), nullptr);
    EXPECT_EQ(Anm_GetLastTokenBeforeTime(anim, 10.0f), nullptr);
    EXPECT_EQ(Anm_FindTokenAfterTime(anim, 0, -1.0f), nullptr);
    EXPECT_EQ(Anm_FindLastTokenBeforeTime(anim, 0, 10.0f), nullptr);
    EXPECT_EQ(Anm_GetTokenTime(anim, 0), -FLT_MAX);
}

TEST(AnmTokens, SearchesCompareTimesStrictly) {
    ANM_TEST_RECORD record = AnmTest_Build(TokenClip({{5, 0.2f, {}}, {7, 0.1f, {42}}, {5, 0.3f, {}}, {9, 0.3f, {}}}));
    const ANM_ANIMATION* anim = record.Get();
    ASSERT_NE(anim, nullptr);
    // The writer orders tokens by time.
    const ANM_TOKEN* first = Anm_GetFirstToken(anim);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, 7);
    ASSERT_NE(Anm_GetTokenPayload(first), nullptr);
    EXPECT_EQ(Anm_GetTokenPayload(first)[0], 42u);
    EXPECT_EQ(Anm_GetPrevToken(anim, first), nullptr);
    EXPECT_EQ(Anm_GetLastToken(anim)->type, 9);
    EXPECT_FLOAT_EQ(Anm_GetTokenTime(anim, 5), 0.2f);
    EXPECT_FLOAT_EQ(Anm_FindLastToken(anim, 5)->time, 0.3f);

    // At or before the first token's time nothing is earlier.
    EXPECT_EQ(Anm_GetLastTokenBeforeTime(anim, 0.1f), nullptr);
    EXPECT_EQ(Anm_FindLastTokenBeforeTime(anim, 5, 0.1f), nullptr);
    EXPECT_EQ(Anm_GetLastTokenBeforeTime(anim, 0.2f)->type, 7);
    // The last earlier token is type 5 at 0.2; asking for type 7 walks back.
    EXPECT_EQ(Anm_FindLastTokenBeforeTime(anim, 7, 0.25f)->type, 7);
    // Strictly after 0.2: the next token (0.3, type 5), then further on type 9.
    EXPECT_FLOAT_EQ(Anm_GetFirstTokenAfterTime(anim, 0.2f)->time, 0.3f);
    EXPECT_EQ(Anm_FindTokenAfterTime(anim, 9, 0.2f)->type, 9);
    EXPECT_EQ(Anm_FindTokenAfterTime(anim, 7, 0.1f), nullptr);
    EXPECT_EQ(Anm_FindPrevToken(anim, 7, Anm_GetLastToken(anim))->type, 7);
}

TEST(AnmRecords, BoneReferencesStopAtTheChannelCount) {
    ANM_CLIP_SOURCE clip = TokenClip({});
    clip.references = {{1, 2, 3, 9}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    const KZVECTOR4 v = Anm_BoneReferenceToVector(Anm_GetBoneReference(record.Get(), 0));
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.w, 0.0f);
    EXPECT_EQ(Anm_GetBoneReference(record.Get(), 1), nullptr);
    EXPECT_EQ(Anm_GetBoneReference(nullptr, 0), nullptr);
    EXPECT_FLOAT_EQ(Anm_BoneReferenceToVector(nullptr).x, 0.0f);
}

// Two bones turned about x and moved along x, for the mirror tests.
ANM_CLIP_SOURCE TwoBoneClip() {
    ANM_CLIP_SOURCE clip;
    clip.channel_count = 2;
    clip.rotation_mask = 3;
    clip.translation_mask = 3;
    clip.bone_encoding = 2;
    clip.spacing = {0};
    const KZVECTOR4 turned = {0.0f, 0.6f, 0.0f, 0.8f};
    clip.rotations = {{turned, turned}, {turned, turned}};
    clip.translations = {{{5, 1, 2, 1}, {7, 0, 0, 1}}, {{5, 1, 2, 1}, {7, 0, 0, 1}}};
    clip.root = {{10, 20, 100}, {10, 20, 100}};
    return clip;
}

struct NAMED_RECORDS {
    ANM_ANIMATION* source;
    string_crc name;
};
ANM_ANIMATION* FindNamed(string_crc name, void* user) {
    auto* named = static_cast<NAMED_RECORDS*>(user);
    return name == named->name ? named->source : nullptr;
}

TEST(AnmRecords, HeaderOnlyMirrorSharesItsCompanionsData) {
    ANM_TEST_RECORD source = AnmTest_Write(TwoBoneClip());
    ANM_CLIP_SOURCE mirror_clip = TwoBoneClip();
    mirror_clip.mirrored = true;
    mirror_clip.shares_data_of = 0x1234u;
    ANM_TEST_RECORD mirror = AnmTest_Write(mirror_clip);
    ASSERT_EQ(mirror.size, sizeof(ANM_ANIMATION));
    ASSERT_TRUE(Anm_ValidateAnimation(source.Get(), source.size));
    ASSERT_TRUE(Anm_ValidateAnimation(mirror.Get(), mirror.size));

    NAMED_RECORDS named{source.Get(), 0x1234u};
    // The source is relocated first, through the lookup.
    ASSERT_EQ(Anm_RelocateAnimation(mirror.Get(), FindNamed, &named), 1);
    EXPECT_EQ(Anm_GetData(mirror.Get()), Anm_GetData(source.Get()));
    EXPECT_EQ(Anm_GetCompanion(mirror.Get()), source.Get());
    EXPECT_EQ(Anm_GetCompanion(source.Get()), mirror.Get());
    // A second relocation changes nothing.
    const uint64_t data = mirror.Get()->data;
    ASSERT_EQ(Anm_RelocateAnimation(mirror.Get(), FindNamed, &named), 1);
    ASSERT_EQ(Anm_RelocateAnimation(source.Get(), FindNamed, &named), 1);
    EXPECT_EQ(mirror.Get()->data, data);
    EXPECT_EQ(Anm_GetCompanion(source.Get()), mirror.Get());

    // Slots swap through the map's third column; values reflect through x = 0.
    const ANM_CHANNEL_MAP map[2] = {{0, 0, 1}, {0, 1, 0}};
    ANM_POSE_SLOT plain[2], mirrored[2];
    Anm_SampleAnimation(source.Get(), 0.0f, 1.0f, 3, map, plain, nullptr);
    Anm_SampleAnimation(mirror.Get(), 0.0f, 1.0f, 3, map, mirrored, nullptr);
    EXPECT_FLOAT_EQ(mirrored[1].translation.x, -plain[0].translation.x);
    EXPECT_FLOAT_EQ(mirrored[1].translation.y, plain[0].translation.y);
    EXPECT_FLOAT_EQ(mirrored[0].translation.x, -plain[1].translation.x);
    EXPECT_FLOAT_EQ(mirrored[1].rotation.y, -plain[0].rotation.y);
    EXPECT_FLOAT_EQ(mirrored[1].rotation.w, plain[0].rotation.w);
}

TEST(AnmRecords, HeaderOnlyRecordWithoutItsCompanionIsRefused) {
    ANM_CLIP_SOURCE clip = TwoBoneClip();
    clip.shares_data_of = 0x1234u;
    ANM_TEST_RECORD mirror = AnmTest_Write(clip);
    NAMED_RECORDS nobody{nullptr, 0};
    EXPECT_EQ(Anm_RelocateAnimation(mirror.Get(), FindNamed, &nobody), 0);
    EXPECT_EQ(Anm_GetData(mirror.Get()), nullptr);

    // A companion of another shape would be read with the wrong layout.
    ANM_TEST_RECORD other = AnmTest_Write(AnmTest_RootClip(4, 10.0f));
    NAMED_RECORDS wrong{other.Get(), 0x1234u};
    EXPECT_EQ(Anm_RelocateAnimation(mirror.Get(), FindNamed, &wrong), 0);
}

// Each damage breaks one rule the loader must check before trusting a record.
struct DAMAGE {
    const char* what;
    void (*apply)(ANM_TEST_RECORD* record);
};

uint64_t* OffsetsWord(ANM_TEST_RECORD* r) {
    return reinterpret_cast<uint64_t*>(r->bytes.get() + sizeof(ANM_ANIMATION) + 16);
}

TEST(AnmRecords, DamagedRecordsAreRefused) {
    ANM_CLIP_SOURCE clip = TokenClip({{3, 0.05f, {1, 2}}});
    clip.channel_count = 2;
    clip.weight_tracks = {{{1, 0}, {2, 30}}};
    const DAMAGE damages[] = {
        {"truncated item", [](ANM_TEST_RECORD* r) { r->size -= 16; }},
        {"header only", [](ANM_TEST_RECORD* r) { r->size = sizeof(ANM_ANIMATION) - 1; }},
        {"one key", [](ANM_TEST_RECORD* r) { r->Get()->flags = (r->Get()->flags & 0x1ffffu) | (1u << 17); }},
        {"data link outside", [](ANM_TEST_RECORD* r) { r->Get()->data = 0x100001; }},
        {"data link already an address", [](ANM_TEST_RECORD* r) { r->Get()->data = 0x1000; }},
        {"key count past the blocks", [](ANM_TEST_RECORD* r) { r->Get()->flags += 40u << 17; }},
        {"rotation count against its mask", [](ANM_TEST_RECORD* r) { r->Get()->layout += 1u << 14; }},
        {"bone block offset outside", [](ANM_TEST_RECORD* r) { *OffsetsWord(r) |= 0x7ffffull << 45; }},
        {"spacing before the data",
         [](ANM_TEST_RECORD* r) { *OffsetsWord(r) &= ~(0x7ffull << 4); }},
        {"bone encoding 3", [](ANM_TEST_RECORD* r) { r->Get()->flags |= 3u << 13; }},
    };
    ANM_TEST_RECORD sound = AnmTest_Write(clip);
    ASSERT_TRUE(Anm_ValidateAnimation(sound.Get(), sound.size));
    for (const DAMAGE& damage : damages) {
        ANM_TEST_RECORD record = AnmTest_Write(clip);
        damage.apply(&record);
        EXPECT_FALSE(Anm_ValidateAnimation(record.Get(), record.size)) << damage.what;
    }
}

TEST(AnmRecords, TokenListWithoutItsEndIsRefused) {
    ANM_TEST_RECORD record = AnmTest_Write(TokenClip({{3, 0.05f, {}}}));
    // Every byte after the token list belongs to the spacing and key blocks:
    // the list must end inside the item, so an overwritten end entry is
    // caught unless the bytes that follow happen to look like one.
    const ANM_DATA_LAYOUT layout = Anm_ReadDataLayout(record.Get(), record.bytes.get() + sizeof(ANM_ANIMATION));
    auto* tokens = reinterpret_cast<ANM_TOKEN*>(record.bytes.get() + sizeof(ANM_ANIMATION) + layout.token_offset);
    ASSERT_EQ(tokens[1].payload_offset, ANM_TOKEN_LIST_END);
    for (uint8_t* p = reinterpret_cast<uint8_t*>(&tokens[1]); p < record.bytes.get() + record.size; ++p) *p = 0;
    EXPECT_FALSE(Anm_ValidateAnimation(record.Get(), record.size));

    ANM_TEST_RECORD payload = AnmTest_Write(TokenClip({{3, 0.05f, {7}}}));
    auto* first = reinterpret_cast<ANM_TOKEN*>(payload.bytes.get() + sizeof(ANM_ANIMATION) + layout.token_offset);
    first->payload_offset = 0xfff0;
    EXPECT_FALSE(Anm_ValidateAnimation(payload.Get(), payload.size));
}

TEST(AnmRecords, WeightTrackWithoutTerminatorIsRefused) {
    ANM_CLIP_SOURCE clip = TokenClip({});
    clip.channel_count = 1;
    clip.weight_tracks = {{{1, 0}, {2, 30}}};
    ANM_TEST_RECORD record = AnmTest_Write(clip);
    ASSERT_TRUE(Anm_ValidateAnimation(record.Get(), record.size));
    // Stretch the duration past every entry: the run no longer ends.
    record.Get()->duration = 1000.0f;
    EXPECT_FALSE(Anm_ValidateAnimation(record.Get(), record.size));
}

TEST(AnmRecords, AttachmentTracksAreFoundByName) {
    ANM_CLIP_SOURCE clip = TokenClip({});
    ANM_TRACK_SOURCE ball;
    ball.name = 0xba11u;
    ball.bone = 0;
    ball.keys.assign(4, {{0, 0, 0, 1}, {0, 0, 0, 1}});
    clip.tracks = {ball};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_EQ(Anm_GetAttachmentTrackCount(record.Get()), 1);
    EXPECT_EQ(Anm_FindAttachmentTrack(record.Get(), 0xba11u), 0);
    EXPECT_EQ(Anm_FindAttachmentTrack(record.Get(), 0xba12u), -1);
    EXPECT_EQ(Anm_GetAttachmentTrackName(record.Get(), 1), 0u);
}

TEST(AnmWriter, RefusesDescriptionsThatDoNotFit) {
    std::string error;
    ANM_CLIP_SOURCE one_key = AnmTest_RootClip(2, 0.0f);
    one_key.spacing.clear();
    EXPECT_EQ(AnmTest_Write(one_key, &error).size, 0u);
    EXPECT_FALSE(error.empty());
    ANM_CLIP_SOURCE wide = AnmTest_RootClip(3, 0.0f);
    wide.rotation_mask = 2;  // bone 1 of a one-channel record
    EXPECT_EQ(AnmTest_Write(wide).size, 0u);
    ANM_CLIP_SOURCE short_root = AnmTest_RootClip(3, 0.0f);
    short_root.root.pop_back();
    EXPECT_EQ(AnmTest_Write(short_root).size, 0u);
}

}  // namespace

namespace {

// A multi-actor item: header, participants, then each participant's record.
struct MULTI_ITEM {
    std::vector<uint8_t> bytes;
    ANM_TEST_RECORD aligned;
    ANM_MULTI_ANIMATION* Get() { return reinterpret_cast<ANM_MULTI_ANIMATION*>(aligned.bytes.get()); }
};

MULTI_ITEM BuildMulti(const std::vector<ANM_CLIP_SOURCE>& clips) {
    MULTI_ITEM item;
    item.bytes = AnmTest_WriteMultiItem(clips);
    item.aligned.size = item.bytes.size();
    item.aligned.bytes.reset(static_cast<uint8_t*>(std::aligned_alloc(16, (item.bytes.size() + 15) / 16 * 16)));
    std::memcpy(item.aligned.bytes.get(), item.bytes.data(), item.bytes.size());
    return item;
}

ANM_MULTI_ANIMATION* FindMulti(string_crc, void* user) { return static_cast<ANM_MULTI_ANIMATION*>(user); }

TEST(AnmMultiRecords, ParticipantsRelocateAndBorrowPairwise) {
    MULTI_ITEM source = BuildMulti({AnmTest_RootClip(4, 100.0f), AnmTest_RootClip(4, 200.0f)});
    ASSERT_TRUE(Anm_ValidateMultiAnimation(source.Get(), source.aligned.size));
    ANM_CLIP_SOURCE mirror_a = AnmTest_RootClip(4, 100.0f), mirror_b = AnmTest_RootClip(4, 200.0f);
    mirror_a.shares_data_of = mirror_b.shares_data_of = 0x77u;
    mirror_a.mirrored = mirror_b.mirrored = true;
    MULTI_ITEM borrowing = BuildMulti({mirror_a, mirror_b});
    ASSERT_TRUE(Anm_ValidateMultiAnimation(borrowing.Get(), borrowing.aligned.size));
    ASSERT_EQ(Anm_RelocateMultiAnimation(borrowing.Get(), FindMulti, source.Get()), 1);
    for (int32_t i = 0; i < 2; ++i) {
        ANM_ANIMATION* mine = Anm_GetParticipantAnimation(borrowing.Get(), i);
        ANM_ANIMATION* theirs = Anm_GetParticipantAnimation(source.Get(), i);
        EXPECT_EQ(Anm_GetData(mine), Anm_GetData(theirs)) << i;
        EXPECT_EQ(Anm_GetCompanion(theirs), mine) << i;
    }
    EXPECT_EQ(Anm_GetParticipantAnimation(borrowing.Get(), 2), nullptr);
    // Damage: a participant count past the item, a participant link outside.
    MULTI_ITEM damaged = BuildMulti({AnmTest_RootClip(4, 0.0f)});
    damaged.Get()->participant_count = 1000;
    EXPECT_FALSE(Anm_ValidateMultiAnimation(damaged.Get(), damaged.aligned.size));
    MULTI_ITEM outside = BuildMulti({AnmTest_RootClip(4, 0.0f)});
    outside.Get()->Participants()[0].animation = 0x7ffffffffffffff1ull;
    EXPECT_FALSE(Anm_ValidateMultiAnimation(outside.Get(), outside.aligned.size));
}

}  // namespace
