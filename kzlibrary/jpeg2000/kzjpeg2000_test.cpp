#include "kzlibrary/jpeg2000/kzjpeg2000.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/jpeg2000/kzjpeg2000_testing.h"

namespace {

using namespace kzjpeg2000_testing;

// Decodes through the decoder's steps into 8-bit texels.
std::vector<uint8_t> DecodeRGBA8(const std::vector<uint8_t>& file, uint32_t* width = nullptr) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(file.data()), file.size(), 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.codec_format = KZJpeg2000_Recognise(file.data(), file.size());
    if (!decoder.Open(&stream, 0) || !decoder.ReadHeader() || !decoder.Decode()) return {};
    std::vector<uint8_t> texels(size_t{4} * decoder.GetWidth() * decoder.GetHeight(), 0xCD);
    decoder.ToRGBA8(texels.data(), 4 * decoder.GetWidth());
    if (width) *width = decoder.GetWidth();
    return texels;
}

std::vector<float> DecodeRGBA32F(const std::vector<uint8_t>& file, bool srgb) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(file.data()), file.size(), 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.codec_format = KZJpeg2000_Recognise(file.data(), file.size());
    if (!decoder.Open(&stream, 0) || !decoder.ReadHeader() || !decoder.Decode()) return {};
    std::vector<float> texels(size_t{4} * decoder.GetWidth() * decoder.GetHeight(), -7.0f);
    decoder.ToRGBA32F(texels.data(), 16 * decoder.GetWidth(), srgb);
    return texels;
}

TEST(KZJpeg2000Test, RecognisesCodestreamsAndJp2Brands) {
    std::vector<uint8_t> jp2 = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A,
                                0, 0, 0, 0x14, 'f',  't',  'y',  'p',  'j',  'p',  '2',  ' '};
    std::vector<uint8_t> mj2 = jp2;
    std::memcpy(mj2.data() + 20, "mjp2", 4);
    std::vector<uint8_t> other_brand = jp2;
    std::memcpy(other_brand.data() + 20, "jpx ", 4);
    const uint8_t codestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    EXPECT_EQ(KZJpeg2000_Recognise(codestream, 2), 0);
    EXPECT_EQ(KZJpeg2000_Recognise(jp2.data(), jp2.size()), 2);
    EXPECT_EQ(KZJpeg2000_Recognise(jp2.data(), 23), 2);
    EXPECT_EQ(KZJpeg2000_Recognise(mj2.data(), mj2.size()), 3);
    EXPECT_EQ(KZJpeg2000_DetectFormat(mj2.data(), mj2.size()), 3);
    EXPECT_EQ(KZJpeg2000_Recognise(other_brand.data(), other_brand.size()), -1);
    EXPECT_EQ(KZJpeg2000_Recognise(jp2.data(), 22), -1);   // the brand is cut off
    EXPECT_EQ(KZJpeg2000_Recognise(mj2.data(), 23), -1);
    EXPECT_EQ(KZJpeg2000_Recognise(codestream, 1), -1);
    EXPECT_EQ(KZJpeg2000_Recognise(nullptr, 100), -1);
    const uint8_t png[] = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(KZJpeg2000_Recognise(png, sizeof png), -1);
}

TEST(KZJpeg2000Test, GreyImagesSpreadGreyAndTakeAlphaFromTheSecondComponent) {
    auto grey = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(x * 16 + y); };
    auto alpha = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(255 - x - y * 3); };
    for (OPJ_CODEC_FORMAT codec : {OPJ_CODEC_J2K, OPJ_CODEC_JP2}) {
        std::vector<uint8_t> single = Encode(8, 6, OPJ_CLRSPC_GRAY, {Plan(grey)}, codec);
        std::vector<uint8_t> texels = DecodeRGBA8(single);
        ASSERT_EQ(texels.size(), 8u * 6 * 4);
        for (uint32_t y = 0; y < 6; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const uint8_t* t = &texels[(y * 8 + x) * 4];
                uint8_t g = static_cast<uint8_t>(grey(x, y));
                EXPECT_EQ(std::vector<uint8_t>(t, t + 4), (std::vector<uint8_t>{g, g, g, 255})) << x << "," << y;
            }
        }
        std::vector<float> floats = DecodeRGBA32F(single, false);
        ASSERT_EQ(floats.size(), 8u * 6 * 4);
        EXPECT_FLOAT_EQ(floats[3], 1.0f);
        EXPECT_FLOAT_EQ(floats[4 * 5 + 2], grey(5, 0) / 255.0f);
    }
    std::vector<uint8_t> with_alpha = Encode(8, 6, OPJ_CLRSPC_GRAY, {Plan(grey), Plan(alpha)}, OPJ_CODEC_JP2);
    std::vector<uint8_t> texels = DecodeRGBA8(with_alpha);
    ASSERT_EQ(texels.size(), 8u * 6 * 4);
    for (uint32_t y = 0; y < 6; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const uint8_t* t = &texels[(y * 8 + x) * 4];
            uint8_t g = static_cast<uint8_t>(grey(x, y));
            EXPECT_EQ(std::vector<uint8_t>(t, t + 4),
                      (std::vector<uint8_t>{g, g, g, static_cast<uint8_t>(alpha(x, y))}));
        }
    }
}

TEST(KZJpeg2000Test, RgbImagesMissingComponentsTakeTheirFillValues) {
    auto red = [](uint32_t x, uint32_t) { return static_cast<int32_t>(x * 30); };
    auto green = [](uint32_t, uint32_t y) { return static_cast<int32_t>(y * 40); };
    auto blue = [](uint32_t x, uint32_t y) { return static_cast<int32_t>((x + y) * 7); };
    std::vector<uint8_t> file =
        Encode(5, 4, OPJ_CLRSPC_SRGB, {Plan(red), Plan(green), Plan(blue)}, OPJ_CODEC_JP2);
    std::vector<uint8_t> texels = DecodeRGBA8(file);
    ASSERT_EQ(texels.size(), 5u * 4 * 4);
    const uint8_t* t = &texels[(3 * 5 + 4) * 4];
    EXPECT_EQ(std::vector<uint8_t>(t, t + 4), (std::vector<uint8_t>{120, 120, 49, 255}));
    // Two components of a colour image: blue 0, alpha 255.
    std::vector<uint8_t> two = Encode(5, 4, OPJ_CLRSPC_SRGB, {Plan(red), Plan(green)}, OPJ_CODEC_JP2);
    texels = DecodeRGBA8(two);
    ASSERT_EQ(texels.size(), 5u * 4 * 4);
    t = &texels[(3 * 5 + 4) * 4];
    EXPECT_EQ(std::vector<uint8_t>(t, t + 4), (std::vector<uint8_t>{120, 120, 0, 255}));
}

TEST(KZJpeg2000Test, SubsampledYccImageDoublesChromaAndConvertsToRgb) {
    auto luma = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(60 + x * 10 + y * 5); };
    auto cb = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(100 + x * 20 + y * 3); };
    auto cr = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(200 - x * 25 - y * 7); };
    // Even and odd sizes: halved components of odd images hold one more sample.
    for (auto [width, height] : {std::pair<uint32_t, uint32_t>{8, 8}, {7, 5}}) {
        std::vector<uint8_t> file = Encode(width, height, OPJ_CLRSPC_SYCC,
                                           {Plan(luma), Plan(cb, 8, false, 2, 2), Plan(cr, 8, false, 2, 2)},
                                           OPJ_CODEC_JP2);
        std::vector<uint8_t> texels = DecodeRGBA8(file);
        ASSERT_EQ(texels.size(), size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                double l = luma(x, y);
                double b = cb(x / 2, y / 2) - 128.0;
                double r = cr(x / 2, y / 2) - 128.0;
                auto byte = [](double v) { return static_cast<int>(std::fmin(std::fmax(v, 0.0), 255.0)); };
                const uint8_t* t = &texels[(y * width + x) * 4];
                EXPECT_EQ(t[0], byte(l + 1.40199 * r)) << x << "," << y;
                EXPECT_EQ(t[1], byte(l - 0.344125 * b - 0.714128 * r)) << x << "," << y;
                EXPECT_EQ(t[2], byte(l + 1.77204 * b)) << x << "," << y;
                EXPECT_EQ(t[3], 255);
            }
        }
    }
}

TEST(KZJpeg2000Test, WideAndSignedComponentsScaleByTheirPrecision) {
    auto wide = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(x * 500 + y * 17); };
    std::vector<uint8_t> file = Encode(8, 4, OPJ_CLRSPC_GRAY, {Plan(wide, 12)}, OPJ_CODEC_J2K);
    std::vector<uint8_t> texels = DecodeRGBA8(file);
    ASSERT_EQ(texels.size(), 8u * 4 * 4);
    for (uint32_t x = 0; x < 8; ++x) EXPECT_EQ(texels[(3 * 8 + x) * 4], wide(x, 3) * 255 / 4095) << x;
    std::vector<float> floats = DecodeRGBA32F(file, false);
    EXPECT_FLOAT_EQ(floats[(3 * 8 + 7) * 4], wide(7, 3) / 4095.0f);

    auto signed_sample = [](uint32_t x, uint32_t) { return static_cast<int32_t>(x * 36) - 128; };
    file = Encode(8, 4, OPJ_CLRSPC_GRAY, {Plan(signed_sample, 8, true)}, OPJ_CODEC_J2K);
    texels = DecodeRGBA8(file);
    ASSERT_EQ(texels.size(), 8u * 4 * 4);
    for (uint32_t x = 0; x < 8; ++x) {
        int expected = std::max(0, signed_sample(x, 0) * 255 / 127);
        EXPECT_EQ(texels[x * 4], std::min(expected, 255)) << x;  // negatives clamp to 0, not wrap
    }
    floats = DecodeRGBA32F(file, false);
    EXPECT_FLOAT_EQ(floats[0], -128.0f / 127.0f);
}

TEST(KZJpeg2000Test, FloatTexelsDecodeSrgbExceptGreyGreenAndAlpha) {
    auto value = [](uint32_t x, uint32_t) { return static_cast<int32_t>(x * 60); };
    std::vector<uint8_t> file =
        Encode(4, 4, OPJ_CLRSPC_SRGB, {Plan(value), Plan(value), Plan(value), Plan(value)}, OPJ_CODEC_JP2);
    std::vector<float> floats = DecodeRGBA32F(file, true);
    ASSERT_EQ(floats.size(), 4u * 4 * 4);
    auto linear = [](float v) {
        return v > 0.040449936f ? std::pow((v + 0.055f) * 0.9478673f, 2.4f) : v * 0.07739938f;
    };
    for (uint32_t x = 0; x < 4; ++x) {
        float v = value(x, 0) / 255.0f;
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(floats[x * 4 + c], linear(v)) << x << " " << c;
        EXPECT_FLOAT_EQ(floats[x * 4 + 3], v) << x;
    }
    file = Encode(4, 4, OPJ_CLRSPC_GRAY, {Plan(value), Plan(value)}, OPJ_CODEC_JP2);
    floats = DecodeRGBA32F(file, true);
    ASSERT_EQ(floats.size(), 4u * 4 * 4);
    EXPECT_FLOAT_EQ(floats[3 * 4 + 0], linear(180 / 255.0f));
    EXPECT_FLOAT_EQ(floats[3 * 4 + 3], 180 / 255.0f);  // grey's second component is alpha, never decoded
}

TEST(KZJpeg2000Test, WholeFileDecodeChoosesTheTexelFormat) {
    auto value = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(x + y); };
    KZRGBA_IMAGE image;
    std::vector<uint8_t> narrow = Encode(6, 3, OPJ_CLRSPC_GRAY, {Plan(value)}, OPJ_CODEC_J2K);
    ASSERT_EQ(KZJpeg2000_DecodeImage(narrow.data(), narrow.size(), 0, &image, nullptr), 1);
    EXPECT_EQ(image.format, 28u);
    EXPECT_EQ(image.width, 6u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(image.row_pitch, 24u);
    EXPECT_EQ(static_cast<uint8_t*>(image.texels)[(2 * 6 + 5) * 4], 7);
    KZHeap_Free(image.texels);
    std::vector<uint8_t> wide = Encode(6, 3, OPJ_CLRSPC_GRAY, {Plan(value, 10)}, OPJ_CODEC_J2K);
    ASSERT_EQ(KZJpeg2000_DecodeImage(wide.data(), wide.size(), 0, &image, nullptr), 1);
    EXPECT_EQ(image.format, 2u);
    EXPECT_EQ(image.row_pitch, 96u);
    KZHeap_Free(image.texels);
}

TEST(KZJpeg2000Test, DamagedFilesFailWithoutAnImage) {
    auto value = [](uint32_t x, uint32_t y) { return static_cast<int32_t>((x * 37 + y * 91) & 255); };
    std::vector<uint8_t> file = Encode(32, 32, OPJ_CLRSPC_SRGB, {Plan(value), Plan(value), Plan(value)},
                                       OPJ_CODEC_J2K);
    KZRGBA_IMAGE image;
    for (size_t cut : {size_t{2}, size_t{40}, file.size() / 2, file.size() - 3}) {
        EXPECT_EQ(KZJpeg2000_DecodeImage(file.data(), cut, 0, &image, nullptr), 0) << cut;
        EXPECT_EQ(image.texels, nullptr);
    }
    std::vector<uint8_t> garbage(200, 0x5A);
    garbage[0] = 0xFF;
    garbage[1] = 0x4F;
    EXPECT_EQ(KZJpeg2000_DecodeImage(garbage.data(), garbage.size(), 0, &image, nullptr), 0);
    EXPECT_EQ(KZJpeg2000_DecodeImage(garbage.data() + 2, garbage.size() - 2, 0, &image, nullptr), 0);
    // Steps out of order answer 0.
    KZJPEG2000_DECODER decoder;
    EXPECT_EQ(decoder.ReadHeader(), 0);
    EXPECT_EQ(decoder.Decode(), 0);
    EXPECT_EQ(decoder.Open(nullptr, 0), 0);
}

TEST(KZJpeg2000Test, ResolutionReductionHalvesTheDecodedComponents) {
    auto value = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(x * 8 + y); };
    std::vector<uint8_t> file = Encode(16, 16, OPJ_CLRSPC_GRAY, {Plan(value)}, OPJ_CODEC_J2K);
    KZMEMORYSTREAM stream;
    stream.Attach(file.data(), file.size(), 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.codec_format = 0;
    ASSERT_EQ(decoder.Open(&stream, 1), 1);
    ASSERT_EQ(decoder.ReadHeader(), 1);
    ASSERT_EQ(decoder.Decode(), 1);
    const auto* decoded = static_cast<const opj_image_t*>(decoder.image);
    EXPECT_EQ(decoded->comps[0].w, 8u);
    EXPECT_EQ(decoded->comps[0].h, 8u);
    // A reduction beyond the codestream's resolutions fails; it never decodes garbage.
    KZRGBA_IMAGE image;
    EXPECT_EQ(KZJpeg2000_DecodeImage(file.data(), file.size(), 5, &image, nullptr), 0);
    EXPECT_EQ(image.texels, nullptr);
}

// The limit is the decoded image's, at the reduction asked for; what the
// header claims is refused before the decoder allocates anything for it.
TEST(KZJpeg2000Test, ImagesBeyondAPixelLimitAreRefusedBeforeDecoding) {
    auto value = [](uint32_t x, uint32_t y) { return static_cast<int32_t>(x * 8 + y); };
    const std::vector<uint8_t> file = Encode(16, 16, OPJ_CLRSPC_GRAY, {Plan(value)}, OPJ_CODEC_J2K);
    struct CASE {
        uint32_t reduction;
        uint64_t max_pixels;
        int32_t decoded;
    } cases[] = {{0, 255, 0}, {0, 256, 1}, {1, 63, 0}, {1, 64, 1}};
    for (const CASE& c : cases) {
        KZRGBA_IMAGE image;
        EXPECT_EQ(KZJpeg2000_DecodeImageWithin(file.data(), file.size(), c.reduction, &image, nullptr, c.max_pixels),
                  c.decoded)
            << c.reduction << " " << c.max_pixels;
        EXPECT_EQ(image.texels != nullptr, c.decoded == 1);
        KZHeap_Free(image.texels);
    }
    // Components beyond four per pixel count against the limit too.
    const std::vector<uint8_t> four = Encode(4, 4, OPJ_CLRSPC_UNSPECIFIED, std::vector(4, Plan(value)), OPJ_CODEC_J2K);
    const std::vector<uint8_t> five = Encode(4, 4, OPJ_CLRSPC_UNSPECIFIED, std::vector(5, Plan(value)), OPJ_CODEC_J2K);
    KZRGBA_IMAGE image;
    ASSERT_EQ(KZJpeg2000_DecodeImageWithin(four.data(), four.size(), 0, &image, nullptr, 16), 1);
    KZHeap_Free(image.texels);
    EXPECT_EQ(KZJpeg2000_DecodeImageWithin(five.data(), five.size(), 0, &image, nullptr, 16), 0);
    ASSERT_EQ(KZJpeg2000_DecodeImageWithin(five.data(), five.size(), 0, &image, nullptr, 20), 1);
    KZHeap_Free(image.texels);
}

TEST(KZJpeg2000Test, TailHoldsTheRestOfTheStreamZeroTerminated) {
    std::string bytes = "HEADERtail text";
    KZMEMORYSTREAM stream;
    stream.Attach(bytes.data(), bytes.size(), 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.engine_stream = &stream;
    stream.SetPosition(6);
    ASSERT_EQ(decoder.ReadTail(), 1);
    EXPECT_STREQ(decoder.tail_text, "tail text");
    stream.SetPosition(bytes.size());
    ASSERT_EQ(decoder.ReadTail(), 1);
    EXPECT_STREQ(decoder.tail_text, "");
    decoder.engine_stream = nullptr;  // the stream is not the decoder's
}

TEST(KZJpeg2000Test, MessageHandlersReceiveTheLibrarysErrors) {
    std::vector<std::string> errors;
    std::vector<uint8_t> garbage(64, 0x11);
    garbage[0] = 0xFF;
    garbage[1] = 0x4F;
    KZMEMORYSTREAM stream;
    stream.Attach(garbage.data(), garbage.size(), 0, false, true, 1, false);
    KZJPEG2000_DECODER decoder;
    decoder.codec_format = 0;
    decoder.handler_client = &errors;
    decoder.error_handler = [](const char* message, void* client) {
        static_cast<std::vector<std::string>*>(client)->push_back(message);
    };
    ASSERT_EQ(decoder.Open(&stream, 0), 1);
    EXPECT_EQ(decoder.ReadHeader(), 0);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
