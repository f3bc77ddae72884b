#include "kzlibrary/movie/kzmovieframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class BIT_WRITER {
public:
    void Put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bits_ % 8 == 0) bytes.push_back(0);
            if (value >> i & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    std::vector<uint8_t> bytes;

private:
    uint64_t bits_ = 0;
};

// A stream header: length, first value, symbol count; weights follow.
BIT_WRITER Header(uint32_t length, uint32_t first_value, uint32_t symbols) {
    BIT_WRITER w;
    w.Put(length & 0xFF, 8);
    w.Put(length >> 8 & 0xFF, 8);
    w.Put(length >> 16, 8);
    w.Put(first_value, 8);
    w.Put(symbols, 8);
    return w;
}

std::vector<uint8_t> OneSymbolStream(uint32_t length, uint8_t symbol) {
    BIT_WRITER w = Header(length, symbol, 1);
    w.Put(1, 1);
    w.Put(200, 8);
    return w.bytes;
}

TEST(HuffmanTest, OneSymbolFillsTheOutput) {
    std::vector<uint8_t> stream = OneSymbolStream(1000, 0x5C);
    std::vector<uint8_t> out(1000);
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), stream.data(), stream.size(), nullptr), 1000);
    EXPECT_EQ(out, std::vector<uint8_t>(1000, 0x5C));
}

TEST(HuffmanTest, TreeTakesTheFirstOfEqualWeightsAsChildZero) {
    // Values 0, 1, 2 with weights 1, 1, 2 (value 3 weighs 0 and is left out,
    // so it comes before the last one): 0 and 1 join first (weight 2); then
    // value 2, first in table order among the two of weight 2, takes bit 0.
    BIT_WRITER w = Header(5, 0, 3);
    w.Put(0, 1), w.Put(1, 3);
    w.Put(0, 1), w.Put(1, 3);
    w.Put(0, 1), w.Put(0, 3);   // value 2 weighs 0
    w.Put(1, 1), w.Put(2, 8);   // value 3 weighs 2
    // Codes: 3 → "0", 0 → "10", 1 → "11".
    for (const char* code : {"10", "11", "0", "0", "10"}) {
        for (const char* bit = code; *bit; ++bit) w.Put(*bit - '0', 1);
    }
    std::vector<uint8_t> out(8, 0xEE);
    uint64_t consumed = 0;
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), w.bytes.data(), w.bytes.size(), &consumed), 5);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), (std::vector<uint8_t>{0, 1, 3, 3, 0}));
    EXPECT_EQ(consumed, w.bytes.size());
}

TEST(HuffmanTest, DamagedStreamsFail) {
    std::vector<uint8_t> out(16);
    std::vector<uint8_t> long_stream = OneSymbolStream(17, 1);
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), long_stream.data(), long_stream.size(), nullptr), -1);
    BIT_WRITER none = Header(4, 0, 0);
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), none.bytes.data(), none.bytes.size(), nullptr), -1);
    BIT_WRITER cut = Header(10, 0, 2);
    cut.Put(0, 1), cut.Put(1, 3), cut.Put(0, 1), cut.Put(1, 3);
    cut.Put(0b0101, 4);  // four symbols of ten
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), cut.bytes.data(), cut.bytes.size(), nullptr), -1);
    BIT_WRITER weights_missing = Header(4, 250, 200);
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), weights_missing.bytes.data(), weights_missing.bytes.size(),
                             nullptr), -1);
    EXPECT_EQ(Huffman_Decode(out.data(), out.size(), nullptr, 10, nullptr), -1);
}

// p = 255 everywhere: every bit is 1. p = 0 with a code one below the range: every bit is 0.
std::vector<uint8_t> MaskStream(uint8_t probability, uint8_t code) {
    std::vector<uint8_t> stream = {probability, probability, probability, probability, 0, code};
    stream.insert(stream.end(), 8, code);
    return stream;
}

TEST(BlockMaskTest, CertainProbabilitiesGiveUniformMasks) {
    std::vector<uint8_t> mask(12, 7);
    std::vector<uint8_t> ones = MaskStream(255, 0);
    ASSERT_TRUE(BlockMask_Decode(ones.data(), ones.size(), 4, 3, mask.data()));
    EXPECT_EQ(mask, std::vector<uint8_t>(12, 1));
    std::vector<uint8_t> zeros = MaskStream(0, 0xFF);
    ASSERT_TRUE(BlockMask_Decode(zeros.data(), zeros.size(), 4, 3, mask.data()));
    EXPECT_EQ(mask, std::vector<uint8_t>(12, 0));
    EXPECT_FALSE(BlockMask_Decode(zeros.data(), 5, 4, 3, mask.data()));
}

TEST(BlockMaskTest, ContextsFollowLeftAndAbove) {
    // Context 0 certain 1, every other context certain 0: a 1 is followed by
    // 0s to its right, and the row below sees a 1 above its first block.
    std::vector<uint8_t> stream = {255, 0, 0, 0, 0, 0xFF};
    stream.insert(stream.end(), 8, 0xFF);
    std::vector<uint8_t> mask(6);
    ASSERT_TRUE(BlockMask_Decode(stream.data(), stream.size(), 3, 2, mask.data()));
    EXPECT_EQ(mask, (std::vector<uint8_t>{1, 0, 1, 0, 1, 0}));
}

struct FIELD_FIXTURE : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(MotionField_Setup(&field, 48, 32, 16)); }
    void TearDown() override { MotionField_Release(&field); }
    std::vector<MOVIE_VECTOR> Vectors() const { return {field.current, field.current + 6}; }
    MOTION_FIELD field;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> Length(size_t n) { return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)}; }

bool Same(const std::vector<MOVIE_VECTOR>& vectors, std::vector<std::pair<int, int>> expected) {
    for (size_t i = 0; i < vectors.size(); ++i) {
        if (vectors[i].x != expected[i].first || vectors[i].y != expected[i].second) return false;
    }
    return true;
}

TEST_F(FIELD_FIXTURE, ModeZeroSubtractsTheOffsets) {
    std::vector<uint8_t> x = OneSymbolStream(6, 64 + 2);
    std::vector<uint8_t> y = OneSymbolStream(6, 32 - 1);
    std::vector<uint8_t> stream = Concat({{0}, Length(x.size()), x, y});
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    EXPECT_TRUE(Same(Vectors(), std::vector<std::pair<int, int>>(6, {2, -1})));
    y = OneSymbolStream(6, 64 - 1);  // the vertical-range flag moves the y offset to 64
    stream = Concat({{0}, Length(x.size()), x, y});
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, true));
    EXPECT_TRUE(Same(Vectors(), std::vector<std::pair<int, int>>(6, {2, -1})));
    std::vector<uint8_t> wide = OneSymbolStream(12, 120 + 3);
    stream = Concat({{0x82}, wide});  // mode 2 with the range bit: one stream, x then y
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    EXPECT_TRUE(Same(Vectors(), std::vector<std::pair<int, int>>(6, {3, 3})));
}

TEST_F(FIELD_FIXTURE, MaskedModesAddPreviousOrSpatialPrediction) {
    std::vector<uint8_t> x = OneSymbolStream(6, 64 + 1);
    std::vector<uint8_t> y = OneSymbolStream(6, 32);
    std::vector<uint8_t> all = MaskStream(255, 0);
    std::vector<uint8_t> stream = Concat({{4}, Length(x.size()), Length(y.size()), x, y, all});
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    // First row accumulates to the left; row 1 starts from above, then the median.
    EXPECT_TRUE(Same(Vectors(), {{1, 0}, {2, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}}));
    MotionField_SavePrevious(&field);
    stream[0] = 1;
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    EXPECT_TRUE(Same(Vectors(), {{2, 0}, {3, 0}, {4, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST_F(FIELD_FIXTURE, ModeSevenWithAnEmptyMaskReadsNoVectors) {
    field.current[3] = {9, 9};
    std::vector<uint8_t> none = MaskStream(0, 0xFF);
    std::vector<uint8_t> stream = Concat({{7}, Length(0), none});
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    EXPECT_TRUE(Same(Vectors(), std::vector<std::pair<int, int>>(6, {0, 0})));
    // With every block marked, pairs are read in block order.
    std::vector<uint8_t> pairs = OneSymbolStream(12, 70);
    std::vector<uint8_t> all = MaskStream(255, 0);
    stream = Concat({{7}, Length(pairs.size()), pairs, all});
    ASSERT_TRUE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    EXPECT_TRUE(Same(Vectors(), std::vector<std::pair<int, int>>(6, {6, 38})));
}

TEST_F(FIELD_FIXTURE, ShortOrUnknownStreamsAreHandled) {
    field.current[0] = {5, 5};
    const uint8_t unknown[] = {3, 1, 2, 3};
    EXPECT_TRUE(MotionField_Decode(&field, unknown, sizeof unknown, nullptr, nullptr, false));
    EXPECT_EQ(field.current[0].x, 5);  // left as it was
    const uint8_t short_header[] = {1, 4};
    EXPECT_FALSE(MotionField_Decode(&field, short_header, sizeof short_header, nullptr, nullptr, false));
    std::vector<uint8_t> x = OneSymbolStream(5, 64);  // one vector short
    std::vector<uint8_t> stream = Concat({{0}, Length(x.size()), x, x});
    EXPECT_FALSE(MotionField_Decode(&field, stream.data(), stream.size(), nullptr, nullptr, false));
    const uint8_t lying_length[] = {0, 0xFF, 0xFF, 0, 0};
    EXPECT_FALSE(MotionField_Decode(&field, lying_length, sizeof lying_length, nullptr, nullptr, false));
}

struct FRAME_FIXTURE : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(MovieFrame_Setup(&reference, 32, 32, 16, nullptr));
        ASSERT_TRUE(MovieFrame_Setup(&target, 32, 32, 16, nullptr));
        for (uint32_t y = 0; y < 32; ++y) {
            for (uint32_t x = 0; x < 32; ++x) reference.y[y * reference.stride + x] = Pattern(x, y);
        }
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                reference.u[y * reference.stride + x] = static_cast<uint8_t>(100 + x);
                reference.v[y * reference.stride + x] = static_cast<uint8_t>(200 - y);
            }
        }
        MovieFrame_ExtendBorder(&reference);
        ASSERT_TRUE(MotionField_Setup(&field, 32, 32, 16));
        field.target = &target;
        field.reference = &reference;
    }
    void TearDown() override {
        MotionField_Release(&field);
        MovieFrame_Release(&reference);
        MovieFrame_Release(&target);
    }
    static uint8_t Pattern(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 5 + y * 11); }
    uint8_t Ref(int x, int y) const { return reference.y[y * static_cast<int>(reference.stride) + x]; }
    uint8_t Out(int x, int y) const { return target.y[y * static_cast<int>(target.stride) + x]; }

    MOVIE_FRAME reference;
    MOVIE_FRAME target;
    MOTION_FIELD field;
};

TEST_F(FRAME_FIXTURE, GeometryAndBorderReplication) {
    EXPECT_EQ(reference.stride, 64u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(reference.y) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(reference.u) % 16, 0u);
    EXPECT_GE(reference.y, reference.base + 16 + 16 * 64);
    EXPECT_EQ(reference.v, reference.u + 16 + 16);
    EXPECT_EQ(MovieFrame_BufferSize(32, 32, 16) - 16, 64u * 64 * 3 / 2 + 32);
    EXPECT_EQ(Ref(-16, 5), Pattern(0, 5));
    EXPECT_EQ(Ref(47, 5), Pattern(31, 5));
    EXPECT_EQ(Ref(-16, -16), Pattern(0, 0));
    EXPECT_EQ(Ref(47, 47), Pattern(31, 31));
    EXPECT_EQ(reference.u[-8 * 64 - 8], 100);
    EXPECT_EQ(reference.v[(15 + 8) * 64 + 15 + 8], 200 - 15);
    MOVIE_FRAME odd;
    EXPECT_FALSE(MovieFrame_Setup(&odd, 30, 32, 16, nullptr));
    EXPECT_FALSE(MovieFrame_Setup(&odd, 32, 32, 15, nullptr));
}

TEST_F(FRAME_FIXTURE, HalfSampleVectorsCopyOrAverage) {
    field.current[0] = {-1, -1};  // both positions truncate to (0, 0)
    field.current[1] = {1, 0};    // the second sample is the right neighbour
    field.current[2] = {0, 3};    // rows 1 and 2 of the reference
    field.current[3] = {-20000, 20000};  // far outside: held to the border
    MotionField_Compensate(&field);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(Out(x, y), Ref(x, y));
            EXPECT_EQ(Out(16 + x, y), (Ref(16 + x, y) + Ref(17 + x, y) + 1) / 2);
            EXPECT_EQ(Out(x, 16 + y), (Ref(x, 17 + y) + Ref(x, 18 + y) + 1) / 2);
            EXPECT_EQ(Out(16 + x, 16 + y), Ref(-16 + x, 32 + y));
        }
    }
    EXPECT_EQ(target.u[0], reference.u[0]);
}

TEST_F(FRAME_FIXTURE, PixelLayouts) {
    std::vector<uint8_t> packed(32 * 2 * 32);
    MovieFrame_ToUYVY(&reference, packed.data(), 64);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 64 * 3 + 4, packed.begin() + 64 * 3 + 8),
              (std::vector<uint8_t>{101, Pattern(2, 3), 199, Pattern(3, 3)}));
    MovieFrame_ToYUY2(&reference, packed.data(), 64);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 64 * 3 + 4, packed.begin() + 64 * 3 + 8),
              (std::vector<uint8_t>{Pattern(2, 3), 101, Pattern(3, 3), 199}));
    std::vector<uint32_t> words(32 * 32);
    MovieFrame_ToAVYU(&reference, words.data(), 128);
    EXPECT_EQ(words[3 * 32 + 2], 0xFF000000u | 199u << 16 | uint32_t{Pattern(2, 3)} << 8 | 101u);
    std::vector<uint8_t> luma(32 * 32), chroma(32 * 16);
    MovieFrame_ToNV12(&reference, luma.data(), chroma.data(), 32);
    EXPECT_EQ(luma[5 * 32 + 7], Pattern(7, 5));
    EXPECT_EQ(chroma[2 * 32 + 6], 103);
    EXPECT_EQ(chroma[2 * 32 + 7], 198);
}

TEST_F(FRAME_FIXTURE, RgbUsesTheFixedPointTables) {
    struct Case {
        uint8_t y, u, v;
        uint32_t rgb;
    };
    const Case cases[] = {
        {16, 128, 128, 0xFF000000u},   // black
        {235, 128, 128, 0xFFFFFFFFu},  // white
        {81, 90, 240, 0xFFFF0000u},    // red, within rounding of the tables
    };
    for (const Case& c : cases) {
        std::memset(reference.y, c.y, 16);
        reference.u[0] = c.u;
        reference.v[0] = c.v;
        std::vector<uint32_t> words(32 * 32);
        MovieFrame_ToRGB(&reference, words.data(), 128);
        uint32_t got = words[0];
        for (int shift : {0, 8, 16}) {
            int a = got >> shift & 0xFF, b = c.rgb >> shift & 0xFF;
            EXPECT_NEAR(a, b, 1) << int{c.y} << " " << shift;
        }
        EXPECT_EQ(got >> 24, 0xFFu);
    }
}

TEST(MovieDecoderTest, ResetStateSetsBufferSizesAndCountsDecoders) {
    int32_t before = MovieDecoder_LiveCount();
    MOVIE_DECODER_STATE state;
    MovieDecoder_ResetState(&state);
    EXPECT_EQ(state.buffer_sizes[0], 0x100000u);
    EXPECT_EQ(state.buffer_sizes[1], 0x1800000u);
    EXPECT_EQ(state.buffer_sizes[4], 0x400000u);
    EXPECT_EQ(MovieDecoder_LiveCount(), before + 1);
    MovieDecoder_Shutdown(&state);
    EXPECT_EQ(MovieDecoder_LiveCount(), before);
}

}  // namespace

namespace {

TEST(MovieFrameTest, SettingUpTheSameShapeAgainKeepsStorageAndVectors) {
    MOVIE_FRAME frame;
    ASSERT_TRUE(MovieFrame_Setup(&frame, 32, 16, 8, nullptr));
    uint8_t* base = frame.base;
    frame.y[0] = 77;
    ASSERT_TRUE(MovieFrame_Setup(&frame, 32, 16, 8, nullptr));
    EXPECT_EQ(frame.base, base);
    EXPECT_EQ(frame.y[0], 77);
    // A caller's block is used, never freed.
    std::vector<uint8_t> block(MovieFrame_BufferSize(16, 16, 4));
    ASSERT_TRUE(MovieFrame_Setup(&frame, 16, 16, 4, block.data()));
    EXPECT_FALSE(frame.owns_base);
    EXPECT_GE(frame.y, block.data());
    EXPECT_LE(frame.v + 7 * frame.stride + 8 + 2, block.data() + block.size());
    MovieFrame_Release(&frame);
    EXPECT_EQ(frame.base, nullptr);

    MOTION_FIELD field;
    ASSERT_TRUE(MotionField_Setup(&field, 32, 32, 8));
    field.current[3] = {4, 5};
    ASSERT_TRUE(MotionField_Setup(&field, 32, 32, 8));
    EXPECT_EQ(field.current[3].x, 4);
    ASSERT_TRUE(MotionField_Setup(&field, 48, 32, 8));  // another shape starts cleared
    EXPECT_EQ(field.current[3].x, 0);
    EXPECT_EQ(field.previous, field.current + 6);
    MotionField_Release(&field);
    EXPECT_FALSE(MotionField_Setup(&field, 40, 32, 8));
}

}  // namespace
