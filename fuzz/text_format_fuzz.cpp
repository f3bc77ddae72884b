// Fuzzes the text formatters with any format text: the placeholder and the
// printf-style formatters, the number, date and string specs they reach, the
// UTF-8 decoder of the string buffers and the number parsers. Nothing may
// fault, and a fixed buffer must stay terminated within its capacity.
//
// The input's bytes read as 16-bit units are a wide format text (ended at the
// first zero unit); the raw bytes are also decoded as UTF-8 and parsed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/text/kzcrcformat.h"
#include "kzlibrary/text/kznumberformat.h"
#include "kzlibrary/text/kzprintf.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "text_format: %s\n", what);
        std::abort();
    }
}

template <class CHAR>
void CheckTerminated(const CHAR* storage, int32_t capacity, int32_t length) {
    Check(length >= 0 && length < capacity, "length within the capacity");
    Check(storage[length] == 0, "terminated at the length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<kzwchar> format(size / 2 + 1, 0);
    std::memcpy(format.data(), data, size / 2 * 2);

    int32_t i32 = -123456;
    uint32_t u32 = 0xBEEF;
    int64_t i64 = -5000000000LL;
    uint64_t u64 = 18446744073709551615ull;
    kzint128 i128 = -(kzint128(1) << 100);
    kzuint128 u128 = ~kzuint128(0);
    float f = -3.5e-20f;
    double d = 1.2345e300;
    const char* narrow = "narrow";
    const kzwchar* wide = u"wide\u00e9";
    const kzwchar* null_text = nullptr;
    string_crc crc = 0x1A2B;
    int32_t flag = 2;
    int64_t stamp = 212345678901234LL;
    float vector[4] = {1, -2, 0.5f, 1e30f};
    int32_t count = 0;
    int32_t* count_target = &count;
    auto pack = KZFormatArgs(i32, u32, i64, u64, i128, u128, f, d, narrow, wide, null_text, KZArgCrc(crc),
                             KZArgBool(flag), KZArgTime(stamp), KZArgVector4(vector), KZArgCount(count_target));

    kzwchar wide_out[64];
    CheckTerminated(wide_out, 64, KZString_FormatWide(wide_out, 64, format.data(), pack));
    char narrow_out[17];
    CheckTerminated(narrow_out, 17, KZString_FormatNarrow(narrow_out, 17, format.data(), pack));
    CheckTerminated(wide_out, 64, KZString_PrintfWide(wide_out, 64, format.data(), pack));
    CheckTerminated(narrow_out, 17, KZString_PrintfNarrow(narrow_out, 17, format.data(), pack));

    std::vector<char> narrow_format(data, data + size);
    narrow_format.push_back(0);
    CheckTerminated(narrow_out, 17, KZString_PrintfNarrowNarrow(narrow_out, 17, narrow_format.data(), pack));

    if (size < 4096) {
        KZRESIZABLESTRING grown;
        grown.Format(format.data(), pack);
        KZStringBuffer_Printf(&grown, format.data(), pack);
        grown.AppendUtf8(data, static_cast<int32_t>(size), 0);
        KZString_CrcFormatV(format.data(), pack);
        KZString_CrcPrintfV(format.data(), pack);
        KZRESIZABLESTRING dates;
        KZString_AppendDateTime(&dates, 2014, 10, 23, 9, 3, 7, 0.25f, 0, format.data(), nullptr, i32);
    }

    const char* end = nullptr;
    KZString_ParseInt64(narrow_format.data(), &end, static_cast<int32_t>(size));
    Check(end >= narrow_format.data() && end <= narrow_format.data() + size, "parser end within the text");
    KZString_ParseHex64(narrow_format.data(), nullptr, -1);
    KZString_ParseWideUInt64(format.data(), nullptr, -1);
    return 0;
}
