#include "kzlibrary/texture/kzddsmips.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kzlibrary/texture/kztexturereduce.h"

namespace {

using TEXEL = std::array<uint8_t, 4>;

TEST(KZTextureReduceTest, PairKernelsRoundAsSpecified) {
    struct Case {
        TEXEL a, b, linear, gamma;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {2, 2, 4, 4}, {2, 2, 4, 4}, {2, 2, 4, 4}},
        {{0, 255, 0, 0}, {255, 255, 0, 255}, {128, 255, 0, 128}, {180, 255, 0, 128}},  // sqrt(255²/2) = 180.3
        {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        TEXEL source[2] = {c.a, c.b};
        TEXEL out{};
        KZTexture_Reduce2Linear(out.data(), 1, 4, source, 4);
        EXPECT_EQ(out, c.linear);
        KZTexture_Reduce2Gamma(out.data(), 1, 4, source, 4);
        EXPECT_EQ(out, c.gamma);
    }
}

TEST(KZTextureReduceTest, GridKernelsAverageHorizontalPairsFirst) {
    // Linear: avg(avg(0,1), avg(0,1)) = 1 where the exact mean is 0.5.
    TEXEL source[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 255, 0, 255}};
    TEXEL out{};
    KZTexture_Reduce2x2Linear(out.data(), 1, 1, 4, source, 8);
    EXPECT_EQ(out, (TEXEL{1, 64, 0, 64}));
    KZTexture_Reduce2x2Gamma(out.data(), 1, 1, 4, source, 8);
    EXPECT_EQ(out, (TEXEL{1, 128, 0, 64}));  // sqrt(255²/4) = 127.5 rounds up; alpha 63.75 → 64
}

// An image of one slice whose levels live in one vector each.
struct MIP_FIXTURE {
    std::vector<std::vector<uint8_t>> storage;
    std::vector<KZMIP_SURFACE> surfaces;
    KZMIP_IMAGE image;

    MIP_FIXTURE(uint32_t width, uint32_t height, uint32_t mips, uint32_t format = 28) {
        for (uint32_t m = 0; m < mips; ++m) {
            uint32_t w = std::max(1u, width >> m);
            uint32_t h = std::max(1u, height >> m);
            storage.emplace_back(size_t{4} * w * h, 0xEE);
            surfaces.push_back({storage.back().data(), w, h, uint64_t{4} * w});
        }
        image.format = format;
        image.width = width;
        image.height = height;
        image.mip_count = mips;
        image.surfaces = surfaces.data();
    }
};

TEST(KZDdsMipsTest, ColumnImageReducesDownTheColumn) {
    MIP_FIXTURE f(1, 8, 4);
    for (int i = 0; i < 8; ++i) {
        for (int c = 0; c < 4; ++c) f.storage[0][i * 4 + c] = static_cast<uint8_t>(i * 10 + c);
    }
    ASSERT_EQ(KZDdsImage_GenerateMips(&f.image, 0), 1);
    EXPECT_EQ(f.storage[1], (std::vector<uint8_t>{5, 6, 7, 8, 25, 26, 27, 28, 45, 46, 47, 48, 65, 66, 67, 68}));
    EXPECT_EQ(f.storage[2], (std::vector<uint8_t>{15, 16, 17, 18, 55, 56, 57, 58}));
    EXPECT_EQ(f.storage[3], (std::vector<uint8_t>{35, 36, 37, 38}));
}

TEST(KZDdsMipsTest, SquareImageUsesTheGridAndGammaWhenAsked) {
    MIP_FIXTURE f(2, 2, 2);
    f.storage[0] = {0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    f.surfaces[0].data = f.storage[0].data();
    ASSERT_EQ(KZDdsImage_GenerateMips(&f.image, 0), 1);
    EXPECT_EQ(f.storage[1], (std::vector<uint8_t>{128, 128, 128, 128}));
    for (uint32_t gamma_flag : {2u, 4u, 6u}) {
        ASSERT_EQ(KZDdsImage_GenerateMips(&f.image, gamma_flag), 1);
        EXPECT_EQ(f.storage[1], (std::vector<uint8_t>{180, 180, 180, 128})) << gamma_flag;
    }
}

TEST(KZDdsMipsTest, RowImageAndSlicesEachGetTheirChain) {
    MIP_FIXTURE f(4, 1, 3);
    // Two slices: duplicate the surfaces of the first for a second slice.
    std::vector<std::vector<uint8_t>> second(f.storage);
    second[0] = std::vector<uint8_t>(16, 200);
    for (size_t m = 0; m < 3; ++m) f.surfaces.push_back({second[m].data(), f.surfaces[m].width, 1, f.surfaces[m].row_pitch});
    f.image.surfaces = f.surfaces.data();
    f.image.array_size = 2;
    f.storage[0] = std::vector<uint8_t>(16, 10);
    f.surfaces[0].data = f.storage[0].data();
    ASSERT_EQ(KZDdsImage_GenerateMips(&f.image, 0), 1);
    EXPECT_EQ(f.storage[2], std::vector<uint8_t>(4, 10));
    EXPECT_EQ(second[2], std::vector<uint8_t>(4, 200));
}

TEST(KZDdsMipsTest, RefusalsLeaveTheLevelsAlone) {
    struct Case {
        const char* what;
        uint32_t format;
        uint32_t depth;
        uint32_t flags;
    };
    const Case cases[] = {
        {"volume", 28, 4, 0},
        {"16-bit format", 10, 1, 0},
        {"block format", 71, 1, 0},
        {"generation switched off", 28, 1, 0x80},
    };
    for (const Case& c : cases) {
        MIP_FIXTURE f(4, 4, 3, c.format);
        f.image.depth = c.depth;
        EXPECT_EQ(KZDdsImage_GenerateMips(&f.image, c.flags), 0) << c.what;
        EXPECT_EQ(f.storage[1], std::vector<uint8_t>(16, 0xEE)) << c.what;
    }
    for (uint32_t format : {27u, 28u, 29u, 30u, 87u, 88u, 90u, 91u, 92u, 93u}) {
        EXPECT_TRUE(KZDdsImage_CanGenerateMips(format)) << format;
    }
    MIP_FIXTURE one(4, 4, 1);
    EXPECT_EQ(KZDdsImage_GenerateMips(&one.image, 0), 1);  // nothing to do
}

TEST(KZDdsMipsTest, MissingOrTooSmallSurfacesFail) {
    MIP_FIXTURE missing(4, 4, 3);
    missing.surfaces[2].data = nullptr;
    EXPECT_EQ(KZDdsImage_GenerateMips(&missing.image, 0), 0);
    // A chain longer than the image halves: a 1×1 level cannot feed another.
    MIP_FIXTURE too_long(2, 2, 3);
    EXPECT_EQ(KZDdsImage_GenerateMips(&too_long.image, 0), 0);
    MIP_FIXTURE short_pitch(4, 4, 2);
    short_pitch.surfaces[0].row_pitch = 8;
    EXPECT_EQ(KZDdsImage_GenerateMips(&short_pitch.image, 0), 0);
    EXPECT_EQ(KZDdsImage_GenerateMips(nullptr, 0), 0);
}

}  // namespace
