#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/datastore/facecapture.h"

namespace {

struct FaceCaptureBlockGuard {
    ~FaceCaptureBlockGuard() { GameDataStore_SetFaceCaptureBlock(nullptr); }
};

TEST(FaceCapture, AnswersNothingBeforeTheBlockExists) {
    GameDataStore_SetFaceCaptureBlock(nullptr);
    EXPECT_EQ(FaceCapture_GetData(), nullptr);
    EXPECT_EQ(FaceCapture_GetDataSize(), 0u);
}

TEST(FaceCapture, PayloadFollowsIdentityAndSizeWord) {
    FaceCaptureBlockGuard guard;
    std::vector<uint8_t> block(FACECAPTURE_BLOCK_SIZE, 0);
    const uint32_t size = 123456;
    std::memcpy(block.data() + FACECAPTURE_SIZE_AT, &size, sizeof size);
    GameDataStore_SetFaceCaptureBlock(block.data());
    EXPECT_EQ(FaceCapture_GetData(), block.data() + 20);
    EXPECT_EQ(FaceCapture_GetDataSize(), size);
}

}  // namespace
