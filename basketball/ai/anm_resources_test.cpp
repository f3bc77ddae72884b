// The three animation handlers prepare their records when a package loads.
#include "basketball/ai/anm_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ai/anm_rootmotion.h"
#include "common/ai/anm_test_records.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;

std::string RecordBytes(const ANM_CLIP_SOURCE& clip) {
    std::vector<uint8_t> item;
    AnmWriter_WriteRecord(clip, &item, nullptr);
    return std::string(item.begin(), item.end());
}

class AnimationHandlers : public ::testing::Test {
protected:
    AnimationHandlers() : current_("ANIMHANDLERS:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        Anm_RegisterResourceHandlers();
    }
    ~AnimationHandlers() override {
        if (loaded_) context_.Unload();
        Anm_UnregisterResourceHandlers();
    }
    bool Load(const std::vector<KZPACKAGEWRITER_RECORD>& records) {
        KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, records};
        std::string bytes;
        EXPECT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["anims.iff"] = bytes;
        KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
        loaded_ = context_.Load(KZStringCrcConst("ANIMTEST"), u"anims.iff", nullptr, &directory->allocators, nullptr,
                                directory, nullptr, 0, 0, 0, 0, nullptr) == 1;
        return loaded_;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    KZSTATICCONTEXT context_;
    bool loaded_ = false;
};

TEST_F(AnimationHandlers, EachKindOfRecordIsPreparedByItsHandler) {
    const std::vector<uint8_t> multi =
        AnmTest_WriteMultiItem({AnmTest_RootClip(4, 100.0f), AnmTest_RootClip(4, 200.0f)});
    ASSERT_TRUE(
        Load({{KZStringCrcConst("walk"), ANM_ANIMATION_TYPE, {RecordBytes(AnmTest_RootClip(4, 50.0f))}},
              {KZStringCrcConst("faces"), ANM_POSE_TABLE_TYPE, {RecordBytes(AnmTest_RootClip(3, 0.0f))}},
              {KZStringCrcConst("handoff"), ANM_MULTI_ANIMATION_TYPE, {std::string(multi.begin(), multi.end())}}}));
    EXPECT_EQ(context_.CountResources(), 3);
    EXPECT_NE(Anm_FindSingleActorAnimation(&context_, KZStringCrcConst("walk")), nullptr);
    const ANM_ANIMATION* faces = Anm_FindPoseTable(&context_, KZStringCrcConst("faces"));
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(Anm_GetKeyCount(faces), 3);
    EXPECT_EQ(Anm_FindSingleActorAnimation(&context_, KZStringCrcConst("faces")), nullptr) << "types stay apart";
    ANM_MULTI_ANIMATION* handoff = Anm_FindMultiActorAnimation(&context_, KZStringCrcConst("handoff"));
    ASSERT_NE(handoff, nullptr);
    ANM_ANIMATION* second = Anm_GetParticipantAnimation(handoff, 1);
    ASSERT_NE(second, nullptr);
    ANM_ROOT_SAMPLE root;
    Anm_GetRootSample(second, 0.1f, &root);
    EXPECT_NEAR(root.z, 20.0f, 1e-3f);
    EXPECT_EQ(Anm_FindMultiActorAnimation(&context_, ANM_NULL_NAME), nullptr);
}

TEST_F(AnimationHandlers, ADamagedMultiActorRecordIsRefused) {
    std::vector<uint8_t> multi = AnmTest_WriteMultiItem({AnmTest_RootClip(4, 0.0f)});
    reinterpret_cast<ANM_MULTI_ANIMATION*>(multi.data())->participant_count = 40;  // runs past the item
    const int refused = Anm_GetMultipleActorHandler()->refused;
    EXPECT_FALSE(
        Load({{KZStringCrcConst("broken"), ANM_MULTI_ANIMATION_TYPE, {std::string(multi.begin(), multi.end())}}}));
    EXPECT_EQ(Anm_GetMultipleActorHandler()->refused, refused + 1);
}

}  // namespace
