#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/zlib/kzzlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sample(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("basket ball court "[i % 18] + i / 1000);
    return data;
}

Bytes Deflate(const Bytes& data, int window_bits) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(ZlibInflater, StepsThroughSmallOutputWindows) {
    Bytes data = Sample(50000);
    Bytes packed = Deflate(data, 15);
    auto* inflater = new KZZLIB_INFLATER();
    Bytes out(data.size());
    ASSERT_TRUE(inflater->Init(packed.data(), packed.size(), out.data(), 1000, 0));
    // The output is handed over 1,000 bytes at a time.
    size_t done = 0;
    while (!inflater->IsFinished() && done < out.size()) {
        inflater->SetOutput(out.data() + done, std::min<size_t>(1000, out.size() - done));
        uint64_t before = inflater->GetOutputLeft();
        ASSERT_TRUE(inflater->Step(true));
        done += before - inflater->GetOutputLeft();
    }
    EXPECT_TRUE(inflater->IsFinished());
    EXPECT_EQ(done, data.size());
    EXPECT_EQ(out, data);
    EXPECT_TRUE(inflater->End(false));

    Bytes damaged = packed;
    damaged[10] ^= 0xFF;
    damaged[11] ^= 0xFF;
    ASSERT_TRUE(inflater->Init(damaged.data(), damaged.size(), out.data(), out.size(), 0));
    bool failed = false;
    for (int i = 0; i < 4 && !failed; ++i) failed = !inflater->Step(false);
    EXPECT_TRUE(failed);
    delete inflater;
}

// Hands the input out in small pieces.
struct CHUNKS {
    Bytes data;
    size_t at = 0;
    size_t piece = 7;
};

unsigned TakeChunk(void* context, unsigned char** buffer) {
    auto* chunks = static_cast<CHUNKS*>(context);
    unsigned length = static_cast<unsigned>(std::min(chunks->piece, chunks->data.size() - chunks->at));
    *buffer = chunks->data.data() + chunks->at;
    chunks->at += length;
    return length;
}

TEST(ZlibInflateBack, StreamsThroughCallbacksWithTheHeadersWindow) {
    Bytes data = Sample(30000);
    for (int window_bits : {9, 12, 15}) {
        CHUNKS chunks{Deflate(data, window_bits)};
        Bytes out(data.size());
        KZZLIB_BOUNDED_OUTPUT bounded{out.data(), out.data() + out.size()};
        auto* state = new KZZLIB_INFLATE_BACK_STATE();
        EXPECT_TRUE(KZZlib_InflateBackStream(state, KZZlib_BoundedOutput, &bounded, TakeChunk, &chunks))
            << window_bits;
        EXPECT_EQ(out, data);
        EXPECT_EQ(chunks.at, chunks.data.size()) << "the check value is taken too";
        delete state;
    }
}

TEST(ZlibInflateBack, RefusesBadHeadersAndOutputThatDoesNotFit) {
    Bytes data = Sample(5000);
    auto* state = new KZZLIB_INFLATE_BACK_STATE();
    CHUNKS raw{Deflate(data, -15)};
    Bytes out(data.size());
    KZZLIB_BOUNDED_OUTPUT bounded{out.data(), out.data() + out.size()};
    EXPECT_FALSE(KZZlib_InflateBackStream(state, KZZlib_BoundedOutput, &bounded, TakeChunk, &raw));

    CHUNKS packed{Deflate(data, 15)};
    Bytes small(data.size() - 1);
    KZZLIB_BOUNDED_OUTPUT tight{small.data(), small.data() + small.size()};
    EXPECT_FALSE(KZZlib_InflateBackStream(state, KZZlib_BoundedOutput, &tight, TakeChunk, &packed));
    EXPECT_EQ(tight.next, tight.end);

    CHUNKS empty{Bytes{}};
    EXPECT_FALSE(KZZlib_InflateBackStream(state, KZZlib_BoundedOutput, &bounded, TakeChunk, &empty));
    delete state;
}


// Writes deflate bits: fields least significant bit first, Huffman codes most
// significant bit first.
class BIT_WRITER {
public:
    void Field(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) Bit((value >> i) & 1);
    }
    void Code(uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    Bytes Finish() { return bytes_; }

private:
    void Bit(uint32_t bit) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() |= static_cast<uint8_t>(bit << used_);
        used_ = (used_ + 1) & 7;
    }
    Bytes bytes_;
    int used_ = 0;
};

// A zlib stream of ten literals followed by a copy of 5 bytes from 15 back:
// 5 bytes before anything was written. Plain inflate refuses it.
Bytes StreamReachingBeforeItsStart() {
    BIT_WRITER w;
    w.Field(1, 1);                                      // last block
    w.Field(1, 2);                                      // fixed codes
    for (int i = 0; i < 10; ++i) w.Code(0x30 + 'A', 8);  // literal "A"
    w.Code(3, 7);                                       // length 5 (code 259)
    w.Code(7, 5);                                       // distance 13..16
    w.Field(2, 2);                                      // 15
    w.Code(0, 7);                                       // end of block
    Bytes stream = {0x78, 0x01};
    Bytes body = w.Finish();
    stream.insert(stream.end(), body.begin(), body.end());
    stream.insert(stream.end(), {0, 0, 0, 0});  // the check value is not checked
    return stream;
}

TEST(ZlibInflateBack, ADistanceBeforeTheStartNeverCopiesEarlierMemory) {
    Bytes packed = StreamReachingBeforeItsStart();
    uLongf plain_length = 64;
    Bytes plain(plain_length);
    EXPECT_EQ(uncompress(plain.data(), &plain_length, packed.data(), packed.size()), Z_DATA_ERROR);

    auto* state = new KZZLIB_INFLATE_BACK_STATE();
    std::memset(state->arena, 0xAB, sizeof state->arena);  // whatever the state held before
    CHUNKS chunks{packed, 0, packed.size()};
    Bytes out(64, 0);
    KZZLIB_BOUNDED_OUTPUT bounded{out.data(), out.data() + out.size()};
    bool accepted = KZZlib_InflateBackStream(state, KZZlib_BoundedOutput, &bounded, TakeChunk, &chunks);
    size_t made = static_cast<size_t>(bounded.next - out.data());
    for (size_t i = 0; i < made; ++i) EXPECT_NE(out[i], 0xAB) << "byte " << i << (accepted ? " (accepted)" : "");
    delete state;
}

}  // namespace
