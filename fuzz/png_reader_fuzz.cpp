// Fuzzes the PNG reader in both modes.
//
// Any bytes must be refused or read without a fault. What reads is decoded to
// 8-bit and float RGBA; what reads strictly is written back and must read
// strictly again to the same pixels.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/png/kzpng.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "png_reader: %s\n", what);
    std::abort();
}

// Keeps every image the fuzzer can make small.
constexpr uint64_t kSizeLimit = 1 << 20;

bool ReadImage(KZPNG_IMAGE* image, const uint8_t* data, size_t size, bool lenient) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(data), size, 0, false, true, 1, false);
    image->size_limit = kSizeLimit;
    return image->Read(&stream, lenient);
}

bool DecodeBoth(KZPNG_IMAGE* image, std::vector<uint8_t>* rgba) {
    uint64_t pixels = uint64_t(image->GetWidth()) * image->GetHeight();
    if (pixels > kSizeLimit * 8) return false;  // 1-bit images hold 8 pixels a byte
    rgba->assign(pixels * 4, 0);
    bool decoded = image->DecodeRgba8(rgba->data(), uint64_t(image->GetWidth()) * 4);
    std::vector<float> floats(pixels * 4);
    if (decoded != image->DecodeRgbaFloat(floats.data(), uint64_t(image->GetWidth()) * 16, true)) {
        Fail("the two decoders disagree on success");
    }
    return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KZPNG_IMAGE lenient;
    std::vector<uint8_t> rgba;
    if (ReadImage(&lenient, data, size, true)) DecodeBoth(&lenient, &rgba);
    KZPNG_IMAGE strict;
    if (!ReadImage(&strict, data, size, false)) return 0;
    if (!KZPng_Check(data, size, false)) Fail("a strict read passed a failing start");
    std::vector<uint8_t> first;
    if (!DecodeBoth(&strict, &first)) return 0;
    KZMEMORYSTREAM written;
    if (!written.AttachNew(nullptr, 0)) return 0;
    if (!strict.Write(&written, 1, 4096)) Fail("a strictly read image did not write");
    KZPNG_IMAGE again;
    if (!ReadImage(&again, written.buffer, written.size, false)) Fail("written image does not read");
    std::vector<uint8_t> second;
    if (!DecodeBoth(&again, &second) || second != first) Fail("written image decodes differently");
    return 0;
}
