// Text written into a stream in the stream's own character width.
#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzstream.h"

namespace {

// Collects converted characters and hands them to the stream in chunks of at
// most 256 output units.
class TEXT_SINK {
public:
    explicit TEXT_SINK(KZSTREAM* stream) : stream_(stream), code_(stream->GetCharacterSizeCode()) {
        if (code_ < 0 || code_ > 2) code_ = 0;
    }

    void Put(uint32_t code_point) {
        if (fill_ + kLongestUnit > (size_t{256} << code_)) Flush();
        switch (code_) {
            case 2: std::memcpy(chunk_ + fill_, &code_point, 4); fill_ += 4; break;
            case 1:
                if (code_point > 0xFFFF) {
                    PutUnit16(static_cast<kzwchar>(0xD800 | (((code_point - 0x10000) >> 10) & 0x3FF)));
                    PutUnit16(static_cast<kzwchar>(0xDC00 | (code_point & 0x3FF)));
                } else {
                    PutUnit16(static_cast<kzwchar>(code_point));
                }
                break;
            default:
                if (code_point < 0x80) {
                    chunk_[fill_++] = static_cast<unsigned char>(code_point);
                } else {
                    char* end = KZString_EncodeUtf8Char(reinterpret_cast<char*>(chunk_ + fill_), code_point);
                    fill_ = static_cast<size_t>(reinterpret_cast<unsigned char*>(end) - chunk_);
                }
                break;
        }
    }

    // The characters written, in the stream's units.
    uint64_t Finish() {
        Flush();
        return written_ >> code_;
    }

private:
    // Six bytes of UTF-8, two 16-bit units or one 32-bit unit.
    static constexpr size_t kLongestUnit = 6;

    void PutUnit16(kzwchar unit) {
        std::memcpy(chunk_ + fill_, &unit, 2);
        fill_ += 2;
    }

    void Flush() {
        if (fill_) written_ += stream_->Write(chunk_, fill_);
        fill_ = 0;
    }

    KZSTREAM* stream_;
    int32_t code_;
    alignas(4) unsigned char chunk_[256 * 4];
    size_t fill_ = 0;
    uint64_t written_ = 0;
};

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

uint64_t WriteWhole(KZSTREAM* stream, const void* text, uint64_t count, int32_t code) {
    return text ? stream->Write(text, count << code) >> code : 0;
}

}  // namespace

uint64_t KZSTREAM::WriteTextUtf32(const uint32_t* text, uint64_t count) {
    if (GetCharacterSizeCode() == 2) return WriteWhole(this, text, count, 2);
    TEXT_SINK sink(this);
    for (uint64_t i = 0; text && i < count; ++i) sink.Put(text[i]);
    return sink.Finish();
}

uint64_t KZSTREAM::WriteTextUtf16(const kzwchar* text, uint64_t count) {
    if (GetCharacterSizeCode() == 1) return WriteWhole(this, text, count, 1);
    TEXT_SINK sink(this);
    for (uint64_t i = 0; text && i < count; ++i) {
        uint32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(text[i + 1])) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        sink.Put(unit);
    }
    return sink.Finish();
}

uint64_t KZSTREAM::WriteTextUtf8(const char* text, uint64_t count) {
    if (GetCharacterSizeCode() == 0) return WriteWhole(this, text, count, 0);
    TEXT_SINK sink(this);
    // A sequence (or a joined surrogate pair of two) is at most 12 bytes: near
    // the end the decoder reads a zero-padded copy so that it never reads past
    // the given count.
    constexpr uint64_t kLongestPair = 12;
    const char* cursor = text;
    const char* end = text ? text + count : text;
    while (cursor < end) {
        auto lead = static_cast<unsigned char>(*cursor);
        if (lead < 0x80) {
            sink.Put(lead);
            ++cursor;
            continue;
        }
        uint64_t left = static_cast<uint64_t>(end - cursor);
        const char* next = nullptr;
        if (left >= kLongestPair) {
            sink.Put(KZString_DecodeUtf8Char(cursor, &next, 1));
            cursor = next;
        } else {
            char padded[kLongestPair * 2] = {};
            std::memcpy(padded, cursor, left);
            sink.Put(KZString_DecodeUtf8Char(padded, &next, 1));
            cursor += std::min<uint64_t>(left, static_cast<uint64_t>(next - padded));
        }
    }
    return sink.Finish();
}
