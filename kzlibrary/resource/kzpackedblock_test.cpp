#include "kzlibrary/resource/kzpackedblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A plain greedy packer for the tests: matches keep the distance rule
// (d >= 8 or L <= d) and the last group is completed with literals.
Bytes PackLz(const Bytes& data, int k) {
    const size_t max_distance = (size_t{1} << k) - 1;
    const size_t max_length = (0xFFFFu >> k) + 3;
    Bytes stream;
    size_t at = 0;
    while (at < data.size()) {
        size_t control_at = stream.size();
        stream.push_back(0);
        uint8_t control = 0;
        for (int bit = 0; bit < 8; ++bit) {
            size_t best_length = 0, best_distance = 0;
            for (size_t d = 1; d <= std::min(max_distance, at) && d <= 512; ++d) {
                size_t length = 0;
                while (at + length < data.size() && length < max_length && data[at + length] == data[at + length - d]) {
                    ++length;
                }
                if (d < 8) length = std::min(length, d);
                if (length >= 3 && length > best_length) {
                    best_length = length;
                    best_distance = d;
                }
            }
            if (best_length >= 3) {
                uint32_t code = static_cast<uint32_t>((best_length - 3) << k | best_distance);
                stream.push_back(static_cast<uint8_t>(code >> 8));
                stream.push_back(static_cast<uint8_t>(code));
                control |= static_cast<uint8_t>(1 << bit);
                at += best_length;
            } else {
                stream.push_back(at < data.size() ? data[at] : 0);
                ++at;
            }
        }
        stream[control_at] = control;
    }
    return stream;
}

Bytes Block(const Bytes& data, int k) {
    Bytes block = {'L', 'Z', 'L', 'Z'};
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<uint8_t>(data.size() >> shift));
    block.insert(block.end(), 8, 0);
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<uint8_t>(uint32_t(k) >> shift));
    Bytes stream = PackLz(data, k);
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

Bytes Sample(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) {
        data[i] = (generator() % 4 == 0) ? static_cast<uint8_t>(generator()) : static_cast<uint8_t>("abcabcabd"[i % 9]);
    }
    return data;
}

TEST(LzBlock, CodesAndMargins) {
    uint32_t distance = 0, length = 0;
    KZLzBlock_SplitCode(15, 0xFFFF, &distance, &length);
    EXPECT_EQ(distance, 32767u);
    EXPECT_EQ(length, 4u);
    KZLzBlock_SplitCode(1, 0xFFFF, &distance, &length);
    EXPECT_EQ(distance, 1u);
    EXPECT_EQ(length, 32770u);
    struct Case {
        int k;
        uint64_t margin;
    };
    const Case cases[] = {{1, 262160}, {2, 131088}, {8, 2064}, {13, 80}, {14, 48}, {15, 32}};
    for (const Case& c : cases) EXPECT_EQ(KZLzBlock_Margin(c.k), c.margin) << c.k;
}

TEST(LzBlock, LiteralsAndMatchesOfAHandMadeStream) {
    // Group 1: control 0, eight literals. Group 2: bit 0 a match (d 8, L 5),
    // then seven literals. k = 8: code = (L - 3) << 8 | d.
    const Bytes stream = {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                          0x01, 0x02, 0x08, '1', '2', '3', '4', '5', '6', '7'};
    const uint64_t n = 20;
    Bytes out(n + KZLzBlock_Margin(8), 0xEE);
    ASSERT_EQ(KZLzBlock_Decode(stream.data(), stream.size(), out.data(), out.size(), n, 8, nullptr, 0), n);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 20), "abcdefghabcde1234567");
}

TEST(LzBlock, ALiteralGroupIsWholeEvenPastTheEnd) {
    const Bytes stream = {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Bytes out(3 + KZLzBlock_Margin(15), 0xEE);
    ASSERT_EQ(KZLzBlock_Decode(stream.data(), stream.size(), out.data(), out.size(), 3, 15, nullptr, 0), 3u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 8), "abcdefgh");
    EXPECT_EQ(out[8], 0xEE);
}

TEST(LzBlock, EveryVariantRoundTripsDirectAndThroughWindows) {
    const Bytes data = Sample(70000, 5);
    for (int k = 1; k <= 15; ++k) {
        Bytes block = Block(data, k);
        const uint64_t margin = KZLzBlock_Margin(k);
        Bytes direct(data.size() + margin);
        ASSERT_EQ(KZResource_UnpackBlock(block.data(), block.size(), direct.data(), direct.size(), nullptr, 0),
                  data.size())
            << k;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), direct.begin())) << k;

        // A work buffer big enough for one pass, and one smaller than n.
        for (uint64_t work_size : {data.size() + margin, (uint64_t{1} << k) + margin + 4096}) {
            Bytes work(work_size);
            Bytes through(data.size());
            ASSERT_EQ(KZResource_UnpackBlock(block.data(), block.size(), through.data(), through.size(), work.data(),
                                             work.size()),
                      data.size())
                << k << " work " << work_size;
            EXPECT_EQ(through, data) << k << " work " << work_size;
        }
    }
}

TEST(LzBlock, VariantsOutsideOneToFifteenUnpackNothing) {
    Bytes block = Block(Sample(100, 1), 8);
    Bytes out(100 + KZLzBlock_Margin(1), 0xEE);
    for (uint8_t k : {0, 16, 255}) {
        block[19] = k;
        EXPECT_EQ(KZResource_UnpackBlock(block.data(), block.size(), out.data(), out.size(), nullptr, 0), 0u);
        EXPECT_EQ(out[0], 0xEE);
    }
}

TEST(LzBlock, BrokenStreamsAreRefused) {
    const uint64_t room = 64 + KZLzBlock_Margin(8);
    struct Case {
        const char* what;
        Bytes stream;
        uint64_t n;
    };
    const Case cases[] = {
        {"match before the first byte", {0x01, 0x00, 0x05, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, 10},
        {"distance zero", {0xFE, 'a', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 10},
        {"short distance with a longer length",
         {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 0x01, 0x02, '1', '2', '3', '4', '5', '6', '7'}, 20},
        {"group cut short", {0x00, 'a', 'b', 'c'}, 3},
        {"stream ends before n", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 9},
        {"empty stream", {}, 1},
    };
    for (const Case& c : cases) {
        Bytes out(room);
        EXPECT_EQ(KZLzBlock_Decode(c.stream.data(), c.stream.size(), out.data(), out.size(), c.n, 8, nullptr, 0), 0u)
            << c.what;
    }
    // A destination without the margin: the last group's overshoot is refused.
    const Bytes eight = {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Bytes tight(3);
    EXPECT_EQ(KZLzBlock_Decode(eight.data(), eight.size(), tight.data(), tight.size(), 3, 8, nullptr, 0), 0u);
    // k = 1 with code 0xFFFF (distance 1, length 32,770) is no correct match.
    const Bytes wrong = {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0};
    Bytes big(40000 + KZLzBlock_Margin(1));
    EXPECT_EQ(KZLzBlock_Decode(wrong.data(), wrong.size(), big.data(), big.size(), 40000, 1, nullptr, 0), 0u);
}

TEST(LzBlock, InPlaceFromTheTailOfTheDestination) {
    const Bytes data = Sample(50000, 9);
    const int k = 12;
    Bytes block = Block(data, k);
    const uint64_t margin = KZLzBlock_Margin(k);
    // Enough room that the output never reaches the input still to be read.
    Bytes memory(data.size() + margin + block.size());
    std::memcpy(memory.data() + memory.size() - block.size(), block.data(), block.size());
    ASSERT_EQ(KZResource_UnpackBlock(memory.data() + memory.size() - block.size(), block.size(), memory.data(),
                                     memory.size(), nullptr, 0),
              data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), memory.begin()));
    // Output that grows faster than the input is read would overwrite it: refused.
    const Bytes runs(4000, 'q');
    Bytes packed_runs = Block(runs, 15);
    Bytes cramped(packed_runs.size() + 64);
    std::memcpy(cramped.data() + 64, packed_runs.data(), packed_runs.size());
    EXPECT_EQ(KZResource_UnpackBlock(cramped.data() + 64, packed_runs.size(), cramped.data(), cramped.size(),
                                     nullptr, 0),
              0u);
    // Given room, the same block unpacks.
    Bytes roomy(runs.size() + KZLzBlock_Margin(15) + packed_runs.size());
    std::memcpy(roomy.data() + roomy.size() - packed_runs.size(), packed_runs.data(), packed_runs.size());
    EXPECT_EQ(KZResource_UnpackBlock(roomy.data() + roomy.size() - packed_runs.size(), packed_runs.size(),
                                     roomy.data(), roomy.size(), nullptr, 0),
              runs.size());
    EXPECT_TRUE(std::equal(runs.begin(), runs.end(), roomy.begin()));
}

TEST(ZlibBlock, ShortDataReturnsWhatInflateProduced) {
    Bytes data = Sample(5000, 2);
    void* packed = nullptr;
    uint64_t packed_size = 0;
    KZZLIB_ENCODER encoder;
    ASSERT_GT(encoder.CompressAll(&packed, &packed_size, data.data(), data.size(), 6, KZZLIB_FORMAT_CONTAINER, 0), 0u);
    Bytes block(static_cast<uint8_t*>(packed), static_cast<uint8_t*>(packed) + packed_size);
    KZHeap_Free(packed);
    Bytes out(data.size());
    EXPECT_EQ(KZResource_UnpackBlock(block.data(), block.size(), out.data(), out.size(), nullptr, 0), data.size());
    EXPECT_EQ(out, data);
    // A stated length above what the stream holds: the produced length.
    block[4] = 0x00;
    block[5] = 0x01;
    block[6] = 0x00;
    block[7] = 0x00;
    Bytes larger(0x10000);
    EXPECT_EQ(KZResource_UnpackBlock(block.data(), block.size(), larger.data(), larger.size(), nullptr, 0),
              data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), larger.begin()));
    // Damaged data unpacks nothing.
    block[30] ^= 0xFF;
    block[31] ^= 0xFF;
    EXPECT_EQ(KZResource_UnpackBlock(block.data(), block.size(), larger.data(), larger.size(), nullptr, 0), 0u);
}

}  // namespace
