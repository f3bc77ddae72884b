#include "qbl/roster/bitstream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FIELD {
    uint64_t value;
    int width;
};

std::vector<uint8_t> Pack(const std::vector<FIELD>& fields, int msb_first) {
    std::vector<uint8_t> buffer(64, 0xEE);
    BITSTREAM_WRITER writer(buffer.data(), static_cast<int>(buffer.size()));
    writer.SetOrder(msb_first);
    for (const FIELD& f : fields) writer.WriteBits(f.value, f.width);
    writer.Finish();
    EXPECT_FALSE(writer.HasOverflowed());
    buffer.resize(static_cast<size_t>(writer.GetLength()));
    return buffer;
}

TEST(BitStream, SmallFieldsPackFromTheTopBitAndPadWithZeros) {
    std::vector<uint8_t> bytes = Pack({{1, 1}, {0b101, 3}}, 1);
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 0b11010000);

    BITSTREAM_READER reader(bytes.data(), 1);
    EXPECT_EQ(reader.ReadBits(1), 1u);
    EXPECT_EQ(reader.ReadBits(3), 5u);
}

TEST(BitStream, WholeWordOnAByteBoundaryInBothOrders) {
    EXPECT_EQ(Pack({{0x12345678, 32}}, 1), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(Pack({{0x12345678, 32}}, 0), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
}

TEST(BitStream, BitsAboveTheWidthNeverReachTheStream) {
    EXPECT_EQ(Pack({{0xFFFF, 4}}, 1), (std::vector<uint8_t>{0xF0}));
    EXPECT_EQ(Pack({{0xFFFF, 4}}, 0), (std::vector<uint8_t>{0x0F}));
}

TEST(BitStream, WidthZeroChangesNothingOnEitherSide) {
    EXPECT_EQ(Pack({{1, 1}, {0xFF, 0}, {1, 1}}, 1), (std::vector<uint8_t>{0xC0}));

    uint8_t byte = 0xA0;
    BITSTREAM_READER reader(&byte, 1);
    EXPECT_EQ(reader.ReadBits(0), 0u);
    EXPECT_EQ(reader.ReadBits(3), 0b101u);
}

TEST(BitStream, MixedWidthsAcrossByteBoundariesRoundTripInBothOrders) {
    const std::vector<FIELD> fields = {{0x55, 7}, {0x1A5, 9}, {0xDEADBEEF, 32}, {1, 1}, {0x13, 5},
                                       {0x1FFFFFFFFFFFFFF, 57}, {0, 3}, {0x7F, 7}};
    for (int order : {1, 0}) {
        std::vector<uint8_t> bytes = Pack(fields, order);
        int64_t bits = 0;
        for (const FIELD& f : fields) bits += f.width;
        EXPECT_EQ(static_cast<int>(bytes.size()), BitStream_BytesForBits(bits));
        BITSTREAM_READER reader(bytes.data(), static_cast<int>(bytes.size()));
        reader.SetOrder(order);
        for (const FIELD& f : fields) EXPECT_EQ(reader.ReadBits(f.width), f.value) << "order " << order;
        EXPECT_FALSE(reader.HasOverflowed());
    }
}

TEST(BitStream, ThirtyTwoBitFieldAtBitOffsetThreeSpansFiveBytes) {
    std::vector<uint8_t> bytes = Pack({{0, 3}, {0xFFFFFFFF, 32}}, 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x1F, 0xFF, 0xFF, 0xFF, 0xE0}));
}

struct FLUSH_LOG {
    std::vector<uint8_t> taken;
};

int TakeThree(uint8_t* buffer, int length, uint64_t user) {
    auto* log = reinterpret_cast<FLUSH_LOG*>(user);
    log->taken.insert(log->taken.end(), buffer, buffer + 3);
    return 3;
}

TEST(BitStream, FlushTakingThreeOfFourMovesTheFourthToTheFront) {
    uint8_t buffer[4] = {};
    FLUSH_LOG log;
    BITSTREAM_WRITER writer(buffer, 4);
    writer.SetFlushCallback(TakeThree, reinterpret_cast<uint64_t>(&log));
    for (uint8_t b : {0x11, 0x22, 0x33, 0x44, 0x55}) writer.WriteBits(b, 8);
    EXPECT_EQ(log.taken, (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(writer.GetLength(), 2);
    EXPECT_EQ(buffer[0], 0x44);
    EXPECT_EQ(buffer[1], 0x55);
    EXPECT_FALSE(writer.HasOverflowed());
}

int DeliverTwo(uint8_t* buffer, int capacity, uint64_t user) {
    int* calls = reinterpret_cast<int*>(user);
    if ((*calls)++ > 0) return 0;
    buffer[0] = 0xAB;
    buffer[1] = 0xCD;
    return 2;
}

TEST(BitStream, RefillOfTwoBytesIsReadFromTheEndOfTheBuffer) {
    uint8_t buffer[8] = {};
    int calls = 0;
    BITSTREAM_READER reader;
    reader.Init(buffer, 8, 0);
    reader.SetRefillCallback(DeliverTwo, reinterpret_cast<uint64_t>(&calls), buffer);
    // The first eight bytes are the buffer as it is; the callback is asked only once they are used up.
    for (int i = 0; i < 8; ++i) reader.ReadBits(8);
    EXPECT_EQ(reader.ReadBits(16), 0xABCDu);
    EXPECT_EQ(buffer[6], 0xAB);
    EXPECT_EQ(buffer[7], 0xCD);
    EXPECT_FALSE(reader.HasOverflowed());
    EXPECT_EQ(reader.ReadBits(8), 0u);
    EXPECT_TRUE(reader.HasOverflowed());
}

TEST(BitStream, FullWriterWithoutFlushDropsBytesInsideItsBuffer) {
    uint8_t storage[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    BITSTREAM_WRITER writer(storage + 1, 2);
    writer.WriteBits(0x123456, 24);
    writer.Finish();
    EXPECT_TRUE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetLength(), 2);
    EXPECT_EQ(storage[0], 0xEE);
    EXPECT_EQ(storage[1], 0x12);
    EXPECT_EQ(storage[2], 0x34);
    EXPECT_EQ(storage[3], 0xEE);
}

TEST(BitStream, ExhaustedReaderAnswersZerosAndFlagsIt) {
    const uint8_t data[2] = {0xFF, 0xFF};
    BITSTREAM_READER reader(data, 2);
    EXPECT_EQ(reader.ReadBits(12), 0xFFFu);
    EXPECT_EQ(reader.ReadBits(12), 0xF00u);
    EXPECT_TRUE(reader.HasOverflowed());
}

TEST(BitStream, WidthsOutsideTheFormatAreRefused) {
    uint8_t buffer[16] = {};
    BITSTREAM_WRITER writer(buffer, 16);
    writer.WriteBits(~uint64_t{0}, 64);
    writer.WriteBits(1, -3);
    EXPECT_TRUE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetLength(), 0);

    BITSTREAM_READER reader(buffer, 16);
    EXPECT_EQ(reader.ReadBits(58), 0u);
    EXPECT_TRUE(reader.HasOverflowed());
}

}  // namespace
