#include "common/frontendscreens/uniformphoto.h"

#include <gtest/gtest.h>

#include <string>

#include "common/main/loadingthread.h"
#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A package that loads but holds no photo (a raw data block only).
std::string UniformPhotoTest_PackageWithoutPhoto() {
    KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 16, false}}, {}};
    package.records.push_back(
        {KZStringCrcConst("NOTES"), KZStringCrcConst("RDAT"), {KZPackageWriter_RawDataBlock("uniform")}});
    std::string bytes;
    KZPackageWriter_Write(package, &bytes);
    return bytes;
}

class UniformPhotos : public ::testing::Test {
protected:
    UniformPhotos() : current_("UNI:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        RawData_RegisterHandler();
        LoadingThread_Get()->Init();
        UniformPhoto_ReleaseAll();
        seven_.UniformId = 7;
        twelve_.UniformId = 12;
    }
    ~UniformPhotos() override {
        UniformPhoto_ReleaseAll();
        LoadingThread_Get()->Stop();
    }
    static void FinishLoads() { LoadingThread_Get()->WaitUntilDone(); }
    bool Opened(const std::string& file) const {
        for (const std::string& line : current_.device.log)
            if (line == "open:" + file) return true;
        return false;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    UNIFORMDATA seven_{};
    UNIFORMDATA twelve_{};
};

TEST(UniformPhotoNames, TheUniformNumberIsThreeDigitsAndTheContextIsNamedAfterTheFile) {
    char file[64];
    char context[96];
    UniformPhoto_FormatFileName(7, file, sizeof file);
    EXPECT_STREQ(file, "uniform_r007_1.iff");
    UniformPhoto_FormatContextName(file, context, sizeof context);
    EXPECT_STREQ(context, "UNIFORM_PHOTO_uniform_r007_1.iff");
    UniformPhoto_FormatFileName(123, file, sizeof file);
    EXPECT_STREQ(file, "uniform_r123_1.iff");
}

TEST(UniformPhotoNames, NullUniformsAndOtherSlotsAnswerNothingAndLoadNothing) {
    UNIFORMDATA uniform{};
    EXPECT_EQ(Uniform_GetSwatchTexture(nullptr, 0), nullptr);
    EXPECT_EQ(Uniform_GetSwatchTexture(&uniform, 2), nullptr);
    EXPECT_EQ(Uniform_GetSwatchTexture(&uniform, -1), nullptr);
    EXPECT_FALSE(UniformPhoto_IsLoading());
    EXPECT_EQ(UniformPhoto_GetSlot(2), nullptr);
}

TEST_F(UniformPhotos, UniformSevenLoadsItsPackageAndAMissingPackageLeavesNoPhoto) {
    EXPECT_EQ(Uniform_GetSwatchTexture(&seven_, 0), nullptr);
    const UniformPhotoSlot* slot = UniformPhoto_GetSlot(0);
    ASSERT_NE(slot->context, nullptr);
    EXPECT_EQ(slot->owner, &seven_);
    FinishLoads();
    EXPECT_TRUE(Opened("uniform_r007_1.iff"));
    EXPECT_FALSE(UniformPhoto_IsLoading());
    EXPECT_EQ(slot->ready, 0) << "the load failed";
    EXPECT_EQ(Uniform_GetSwatchTexture(&seven_, 0), nullptr);
    EXPECT_NE(slot->context, nullptr) << "the slot keeps answering null until it is released";
}

TEST_F(UniformPhotos, OnlyOneLoadRunsTheOtherSlotTriesAgainLater) {
    current_.device.files["uniform_r007_1.iff"] = UniformPhotoTest_PackageWithoutPhoto();
    current_.device.files["uniform_r012_1.iff"] = UniformPhotoTest_PackageWithoutPhoto();
    EXPECT_EQ(Uniform_GetSwatchTexture(&seven_, 0), nullptr);
    EXPECT_EQ(Uniform_GetSwatchTexture(&twelve_, 1), nullptr);
    EXPECT_EQ(UniformPhoto_GetSlot(1)->context, nullptr) << "no second load while the first runs";
    FinishLoads();
    EXPECT_EQ(UniformPhoto_GetSlot(0)->ready, 1);
    EXPECT_EQ(UniformPhoto_GetSlot(0)->photo, nullptr) << "the package holds no photo";
    EXPECT_FALSE(Opened("uniform_r012_1.iff"));
    Uniform_GetSwatchTexture(&twelve_, 1);
    FinishLoads();
    EXPECT_TRUE(Opened("uniform_r012_1.iff"));
    EXPECT_EQ(UniformPhoto_GetSlot(1)->ready, 1);
}

TEST_F(UniformPhotos, AnotherUniformReleasesTheOldPackageInTheFrameUpdateFirst) {
    Uniform_GetSwatchTexture(&seven_, 0);
    FinishLoads();
    EXPECT_EQ(Uniform_GetSwatchTexture(&twelve_, 0), nullptr);
    EXPECT_EQ(UniformPhoto_GetSlot(0)->release, 1);
    EXPECT_EQ(UniformPhoto_GetSlot(0)->owner, &seven_) << "nothing changes before the frame update";
    UniformPhoto_Update();
    EXPECT_EQ(UniformPhoto_GetSlot(0)->context, nullptr);
    EXPECT_EQ(UniformPhoto_GetSlot(0)->owner, nullptr);
    EXPECT_EQ(UniformPhoto_GetSlot(0)->release, 0);
    Uniform_GetSwatchTexture(&twelve_, 0);
    FinishLoads();
    EXPECT_TRUE(Opened("uniform_r012_1.iff"));
    EXPECT_EQ(UniformPhoto_GetSlot(0)->owner, &twelve_);
}

TEST_F(UniformPhotos, SlotsDoNotSharePackagesAndReleaseAllEmptiesBoth) {
    current_.device.files["uniform_r007_1.iff"] = UniformPhotoTest_PackageWithoutPhoto();
    Uniform_GetSwatchTexture(&seven_, 0);
    FinishLoads();
    Uniform_GetSwatchTexture(&seven_, 1);
    EXPECT_NE(UniformPhoto_GetSlot(1)->context, nullptr) << "a second load of the same package";
    EXPECT_NE(UniformPhoto_GetSlot(1)->context, UniformPhoto_GetSlot(0)->context);
    UniformPhoto_ReleaseAll();  // also while the second load is still queued
    EXPECT_FALSE(UniformPhoto_IsLoading());
    for (int32_t i = 0; i < UNIFORM_PHOTO_SLOT_COUNT; ++i) {
        EXPECT_EQ(UniformPhoto_GetSlot(i)->context, nullptr);
        EXPECT_EQ(UniformPhoto_GetSlot(i)->owner, nullptr);
    }
    FinishLoads();
    Uniform_GetSwatchTexture(&seven_, 1);
    EXPECT_TRUE(UniformPhoto_IsLoading()) << "a new load may start after the release";
}

}  // namespace
